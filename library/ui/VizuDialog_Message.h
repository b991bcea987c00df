#pragma once

#include "library/ui/VizuDialogLinesWindow.h"

#include <cstdint>
#include <QString>

class QPushButton;
class VizuLink;

// The window of every message dialog and alert: an icon at the left, a bold
// message, a smaller explanation, an optional never-show-again box and link,
// and up to three buttons (OK, Cancel, Alternate). It places its controls
// itself and counts its text in 15-pixel lines, so its height follows the text;
// its width is the caller's, never below 360. The box and the link each add a
// row to the window. Its answer and the box's value outlive the controls, so
// they can be read after the window has closed. Main thread only.
class VizuDialog_Message : public VizuDialogLinesWindow
{
    Q_OBJECT

public:
    explicit VizuDialog_Message(QWidget* parent = nullptr);

    VizuLink* linkURL() const { return m_linkURL; }

    void Reset();
    // An empty URL hides the link; a link already shown keeps its address.
    void ShowURL(const QString& url, const QString& text);

protected:
    void ChangeHeight(int32_t delta) override;
    void ChangeWidth(int32_t delta) override;
    void MakeRoomForCheckBox(int32_t delta) override;
    // OK and Cancel grow toward the left, Alternate (beside the icon) toward the right.
    bool GrowsLeftward(const QPushButton* button) const override;

private:
    void CreateControls();
    void StackRows();

    VizuLink* m_linkURL = nullptr;
};
