#pragma once

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"
#include "library/ui/VizuDialogLogo.h"

#include <cstdint>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window of the input dialog: an icon, a bold message, an explanation, a
// text area in which the user types, up to three buttons (OK, Cancel,
// Alternate) and a never-show-again box. Like the message window it counts
// its labels' text in 15-pixel lines and places its controls itself: the
// text area moves down as the labels gain lines, takes the window's extra
// height and width, and gives up 20 pixels to the box, so the window never
// grows for it. The answer, the box's value and (after OK only) the typed
// text outlive the controls. Tab moves the focus out of the text area.
// Main thread only.
class VizuDialog_Input : public QDialog
{
    Q_OBJECT

public:
    explicit VizuDialog_Input(QWidget* parent = nullptr);

    QLabel* labMessage() const { return m_labMessage; }
    VizuDialogLogo* cnvLogo() const { return m_cnvLogo; }
    QPushButton* bbnCancel() const { return m_bbnCancel; }
    QPushButton* bbnOK() const { return m_bbnOK; }
    QPushButton* bbnAlternate() const { return m_bbnAlternate; }
    QPlainTextEdit* teaInput() const { return m_teaInput; }
    QCheckBox* cbxNeverShowAgain() const { return m_cbxNeverShowAgain; }
    QLabel* labExplanation() const { return m_labExplanation; }

    // The answer: Cancel until a button stored another.
    VizuConstUtil_Dialog::e_DialogResult GetButton() const;
    // The text as it stood when OK closed the window; empty after any other end.
    QString GetInput() const;
    // The box's value at its last change.
    bool NeverShow() const;
    // Leaves the explanation as it is.
    void Reset();
    // Nil leaves the icon empty.
    void SetBackDrop(const PicturePtr& picture);
    // Puts the text into the area; nothing is kept until OK.
    void SetInput(const QString& text);
    // The label shows the title when the message is empty.
    void SetMessage(const QString& title, const QString& message);
    // The box takes its row from the text area; the window keeps its size.
    void ShowCheckBox(bool show);
    // Each at least the window's minimum; the area and the controls below and
    // at the right follow.
    void SetDimensions(int32_t width, int32_t height);
    // Lines are counted at the label's present width, so the size comes first.
    void SetExplanation(const QString& explanation);
    // A caption wider than its button widens the button: OK toward the left,
    // Cancel and Alternate toward the right.
    void SetButtonCaption(QPushButton* button, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ApplySize(int32_t width, int32_t height, int32_t minimumHeight);
    void Controls_bbnOK_Action();
    void Controls_bbnCancelAction();
    void Controls_bbnAlternate_Action();
    void Controls_cbxNeverShowAgain_Action();
    void Answer(VizuConstUtil_Dialog::e_DialogResult result);
    void SetMessageLines(int32_t lines);
    void SetExplanationLines(int32_t lines);
    // Room for the label's lines, as far as the two-line minimum allows;
    // answers the pixels the window grew by.
    int32_t GiveLines(const QString& key, int32_t lines);
    void ChangeHeight(int32_t delta);
    void ChangeWidth(int32_t delta);
    void HandleEvent_Open();

    Dictionary p_Settings;
    bool m_opened = false;

    QLabel* m_labMessage = nullptr;
    VizuDialogLogo* m_cnvLogo = nullptr;
    QPushButton* m_bbnCancel = nullptr;
    QPushButton* m_bbnOK = nullptr;
    QPushButton* m_bbnAlternate = nullptr;
    QPlainTextEdit* m_teaInput = nullptr;
    QCheckBox* m_cbxNeverShowAgain = nullptr;
    QLabel* m_labExplanation = nullptr;
};
