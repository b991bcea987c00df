#pragma once

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"
#include "library/ui/VizuDialogLogo.h"

#include <cstdint>
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class VizuEdgeAnchors;

// The window of the details dialog: an icon, a bold message, a list of
// lines (one row each, never split or cut), up to three buttons (OK, Cancel,
// Alternate) and a never-show-again box. The user may resize it; its controls
// keep their distances to the window's edges, so it counts no lines. The list
// is one column without a header, as wide as its widest row, and scrolls
// sideways when that is wider than the list. The box takes its row from the
// list. The answer and the box's value outlive the controls. Main thread only.
class VizuDialog_Details : public QDialog
{
    Q_OBJECT

public:
    explicit VizuDialog_Details(QWidget* parent = nullptr);

    QLabel* labMessage() const { return m_labMessage; }
    VizuDialogLogo* cnvLogo() const { return m_cnvLogo; }
    QPushButton* bbnCancel() const { return m_bbnCancel; }
    QPushButton* bbnOK() const { return m_bbnOK; }
    QPushButton* bbnAlternate() const { return m_bbnAlternate; }
    QCheckBox* cbxNeverShowAgain() const { return m_cbxNeverShowAgain; }
    QTreeWidget* lsbDetails() const { return m_lsbDetails; }

    // The answer: Cancel until a button stored another.
    VizuConstUtil_Dialog::e_DialogResult GetButton() const;
    // The box's value at its last change.
    bool NeverShow() const;
    void Reset();
    // Nil leaves the icon empty.
    void SetBackDrop(const PicturePtr& picture);
    // Replaces the rows; the column is at least as wide as the widest row
    // plus 10 pixels, in the list's font.
    void SetDetails(const QStringList& details);
    // Each at least the minimum (480 × 165); the controls follow their edges.
    void SetDimensions(int32_t width, int32_t height);
    // The label shows the title when the message is empty; it keeps its height.
    void SetMessage(const QString& title, const QString& message);
    // The box takes its row from the list; the window keeps its size.
    void ShowCheckBox(bool show);
    // A caption wider than its button widens the button: OK toward the left,
    // Cancel and Alternate toward the right.
    void SetButtonCaption(QPushButton* button, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void Controls_bbnOK_Action();
    void Controls_bbnCancelAction();
    void Controls_bbnAlternate_Action();
    void Controls_cbxNeverShowAgain_Action();
    void Answer(VizuConstUtil_Dialog::e_DialogResult result);
    void HandleEvent_Open();

    Dictionary p_Settings;
    bool m_opened = false;
    VizuEdgeAnchors* m_anchors = nullptr;

    QLabel* m_labMessage = nullptr;
    VizuDialogLogo* m_cnvLogo = nullptr;
    QPushButton* m_bbnCancel = nullptr;
    QPushButton* m_bbnOK = nullptr;
    QPushButton* m_bbnAlternate = nullptr;
    QCheckBox* m_cbxNeverShowAgain = nullptr;
    QTreeWidget* m_lsbDetails = nullptr;
};
