#pragma once

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"
#include "library/ui/VizuDialogLogo.h"

#include <cstdint>
#include <functional>
#include <QDialog>
#include <QString>

class QCheckBox;
class QFont;
class QLabel;
class QPushButton;
class VizuLink;

// The window of every message dialog and alert: an icon at the left, a bold
// message, a smaller explanation, an optional never-show-again box and link,
// and up to three buttons (OK, Cancel, Alternate). It places its controls
// itself and counts its text in 15-pixel lines, so its height follows the text;
// its width is the caller's, never below 360. Its answer and the box's value
// outlive the controls, so they can be read after the window has closed.
// Main thread only.
class VizuDialog_Message : public QDialog
{
    Q_OBJECT

public:
    explicit VizuDialog_Message(QWidget* parent = nullptr);

    QLabel* labMessage() const { return m_labMessage; }
    VizuDialogLogo* cnvLogo() const { return m_cnvLogo; }
    QPushButton* bbnCancel() const { return m_bbnCancel; }
    QLabel* labExplanation() const { return m_labExplanation; }
    QPushButton* bbnOK() const { return m_bbnOK; }
    QPushButton* bbnAlternate() const { return m_bbnAlternate; }
    QCheckBox* cbxNeverShowAgain() const { return m_cbxNeverShowAgain; }
    VizuLink* linkURL() const { return m_linkURL; }

    // The answer: Cancel until a button stored another.
    VizuConstUtil_Dialog::e_DialogResult GetButton() const;
    // The box's value at its last change.
    bool NeverShow() const;
    void Reset();
    // Nil leaves the icon empty.
    void SetBackDrop(const PicturePtr& picture);
    // Each at least the window's minimum; the controls below and at the right follow.
    void SetDimensions(int32_t width, int32_t height);
    // Lines are counted at the labels' present width, so the size comes first.
    void SetExplanation(const QString& explanation);
    // The label shows the title when the message is empty.
    void SetMessage(const QString& title, const QString& message);
    void ShowCheckBox(bool show);
    // An empty URL hides the link; a link already shown keeps its address.
    void ShowURL(const QString& url, const QString& text);
    // A caption wider than its button widens the button, so a long
    // translation is never clipped: OK and Cancel toward the left, Alternate
    // (beside the icon) toward the right.
    void SetButtonCaption(QPushButton* button, const QString& caption);

    // The height in pixels that a paragraph takes in the font, wrapped at the width.
    using LineMeasure = std::function<double(const QFont& font, int32_t wrapWidth, const QString& paragraph)>;
    // Tests put a fixed measure in place of the text measure; an empty function restores it.
    static void SetLineMeasure(LineMeasure measure);
    // The 15-pixel lines the text needs in the label, at its width and in its
    // font (a bold one at its width divided by 1.07): each paragraph as many
    // as it wraps to, an empty one one, an empty text none. The input window
    // counts its lines the same way.
    static int32_t _CalcLines(const QLabel* label, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ChangeHeight(int32_t delta);
    void ChangeWidth(int32_t delta);
    // The window's height and minimum height change together.
    void AddHeight(int32_t delta);
    void ApplySize(int32_t width, int32_t height, int32_t minimumHeight);
    void Controls_bbnOK_Action();
    void Controls_bbnCancelAction();
    void Controls_bbnAlternate_Action();
    void Controls_cbxNeverShowAgain_Action();
    void Answer(VizuConstUtil_Dialog::e_DialogResult result);
    void SetMessageLines(int32_t lines);
    void SetExplanationLines(int32_t lines);
    // Room for the label's lines, as far as the three-line minimum allows;
    // answers the pixels the label grew by.
    int32_t GiveLines(const QString& key, int32_t lines);
    void StackRows();
    void HandleEvent_Open();

    Dictionary p_Settings;
    bool m_opened = false;

    QLabel* m_labMessage = nullptr;
    VizuDialogLogo* m_cnvLogo = nullptr;
    QPushButton* m_bbnCancel = nullptr;
    QLabel* m_labExplanation = nullptr;
    QPushButton* m_bbnOK = nullptr;
    QPushButton* m_bbnAlternate = nullptr;
    QCheckBox* m_cbxNeverShowAgain = nullptr;
    VizuLink* m_linkURL = nullptr;
};
