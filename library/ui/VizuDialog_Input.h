#pragma once

#include "library/ui/VizuDialogLinesWindow.h"

#include <cstdint>
#include <QString>

class QPlainTextEdit;

// The window of the input dialog: an icon, a bold message, an explanation, a
// text area in which the user types, up to three buttons (OK, Cancel,
// Alternate) and a never-show-again box. Like the message window it counts
// its labels' text in 15-pixel lines and places its controls itself: the
// text area moves down as the labels gain lines, takes the window's extra
// height and width, and gives up 20 pixels to the box, so the window never
// grows for it. The answer, the box's value and (after OK only) the typed
// text outlive the controls. It opens with the keyboard in the text area and
// the prepared text selected, so what the user types at once is the text and
// only a button the user chooses closes the window; Tab moves the focus out
// of the text area. Main thread only.
class VizuDialog_Input : public VizuDialogLinesWindow
{
    Q_OBJECT

public:
    explicit VizuDialog_Input(QWidget* parent = nullptr);

    QPlainTextEdit* teaInput() const { return m_teaInput; }

    // The text as it stood when OK closed the window; empty after any other end.
    QString GetInput() const;
    // Leaves the explanation as it is.
    void Reset();
    // Puts the text into the area; nothing is kept until OK.
    void SetInput(const QString& text);

protected:
    void ChangeHeight(int32_t delta) override;
    void ChangeWidth(int32_t delta) override;
    void GrowForLines(int32_t pixels) override;
    void MakeRoomForCheckBox(int32_t delta) override;
    // Keeps the typed text, then answers OK.
    void Controls_bbnOK_Action() override;

private:
    void CreateControls();
    void CreateInputArea();

    QPlainTextEdit* m_teaInput = nullptr;
};
