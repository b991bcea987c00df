#pragma once

#include "textkit/layout/FTScrollBar.h"

#include <cstdint>
#include <QPointer>
#include <QScrollBar>

class FormattedTextWidget;

// A scroll bar the host places for a text control and hands over through
// GetHorizontalScrollbar or GetVerticalScrollbar. Bound to its control, each
// change of its value scrolls the control (a horizontal bar across, any other
// down) and is then passed on to the host as ValueChanged. The document
// reaches the vertical bar through FTScrollBar.
class FTScrollbar : public QScrollBar, public FTScrollBar
{
    Q_OBJECT

public:
    explicit FTScrollbar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Binds the bar to the control (nil: to none).
    void setTarget(FormattedTextWidget* target);
    FormattedTextWidget* getTarget() const { return m_target; }
    // Whether the bar scrolls across; its orientation decides.
    bool isHorizontalScroll() const { return orientation() == Qt::Horizontal; }

    // Raised once, when the bar is first shown.
    void Event_Open();
    // The bar closes with its control: Closed is raised, then the bar lets go
    // of the control and scrolls nothing more.
    void Event_Close();

    int32_t getMaximum() const override { return maximum(); }
    int32_t getValue() const override { return value(); }
    void setValue(int32_t value) override { QScrollBar::setValue(value); }

signals:
    void Opened();
    void Closed();
    // After the control has scrolled to the value.
    void ValueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Event_ValueChanged(int value);

    QPointer<FormattedTextWidget> m_target;
    bool m_opened = false;
};
