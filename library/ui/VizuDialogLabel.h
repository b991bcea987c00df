#pragma once

#include <QLabel>
#include <QTextOption>

// The text label of the dialog windows: plain text, drawn wrapped exactly as
// the windows count its lines, so a counted line is a drawn line. A text
// longer than the label's room (the fixed labels of the details and progress
// windows) shows its whole lines, the last one ending in an ellipsis.
class VizuDialogLabel : public QLabel
{
public:
    VizuDialogLabel(const QString& text, QWidget* parent);

    // Wraps at word boundaries, and inside a word only when the word alone is
    // wider than the label (a long name without blanks), so no text runs out of it.
    static QTextOption WrapOption();

protected:
    void paintEvent(QPaintEvent* event) override;
};
