#pragma once

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"
#include "library/ui/VizuDialogButtons.h"
#include "library/ui/VizuDialogLogo.h"

#include <cstdint>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

// What the message, input and details windows share: an icon, a bold
// message, the OK, Cancel and Alternate buttons, a never-show-again box in a
// 20-pixel row that each window finds room for in its own way, the answer and
// the box's value (kept in the settings, so they outlive the controls) and the
// opening that brings the window to the front. Each window makes these
// controls at its own places and in its own order, then adds its own. Main
// thread only.
class VizuDialogWindow : public QDialog
{
    Q_OBJECT

public:
    ~VizuDialogWindow() override;

    QLabel* labMessage() const { return m_labMessage; }
    VizuDialogLogo* cnvLogo() const { return m_cnvLogo; }
    QPushButton* bbnCancel() const { return m_bbnCancel; }
    QPushButton* bbnOK() const { return m_bbnOK; }
    QPushButton* bbnAlternate() const { return m_bbnAlternate; }
    QCheckBox* cbxNeverShowAgain() const { return m_cbxNeverShowAgain; }

    // The answer: Cancel until a button stored another.
    VizuConstUtil_Dialog::e_DialogResult GetButton() const;
    // The box's value at its last change.
    bool NeverShow() const;
    // Nil leaves the icon empty.
    void SetBackDrop(const PicturePtr& picture);
    // The label shows the title when the message is empty.
    void SetMessage(const QString& title, const QString& message);
    // Only a change of state makes or gives back the box's row.
    void ShowCheckBox(bool show);
    // A caption wider than its button widens the button, so a long
    // translation is never clipped; which way it grows is the window's choice.
    void SetButtonCaption(QPushButton* button, const QString& caption);
    // The buttons and the box, in the dialog service's order: OK, Alternate,
    // Cancel, then the box.
    void ShowButtons(const VizuDialogButtons& buttons);

protected:
    // The opened line is the info line the window logs when it first shows.
    VizuDialogWindow(QWidget* parent, QString openedLine);

    void CreateMessageLabel(const QRect& geometry);
    void CreateLogo();
    void CreateCancelButton(const QPoint& place);
    void CreateOKButton(const QPoint& place);
    void CreateAlternateButton(const QPoint& place);
    void CreateNeverShowAgain(const QRect& geometry);

    // The box's laid-out visibility under "HasCheckBox".
    void StoreCheckBoxKey();
    // Cancel under "Button" and the box's laid-out value under "NeverShowAgain".
    void StoreAnswerKeys();
    bool HasCheckBox() const;

    // The shown text is in the label; a window that counts lines does so here.
    virtual void MessageShown(const QString& shown);
    // Makes room for the box's row (a negative delta gives it back), before
    // the box shows or hides.
    virtual void MakeRoomForCheckBox(int32_t delta) = 0;
    // OK by default: OK stands at the right and grows toward the left.
    virtual bool GrowsLeftward(const QPushButton* button) const;

    virtual void Controls_bbnOK_Action();
    void Controls_bbnCancelAction();
    void Controls_bbnAlternate_Action();
    void Controls_cbxNeverShowAgain_Action();
    // Stores the answer, then closes the window.
    void Answer(VizuConstUtil_Dialog::e_DialogResult result);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    Dictionary p_Settings;

private:
    QPushButton* CreateButton(const QString& caption, const QPoint& place, bool visible);
    // Shown or hidden, captioned when shown.
    void ShowButton(QPushButton* button, bool show, const QString& caption);
    void ShowCheckBox(bool show, const QString& caption);
    void HandleEvent_Open();

    const QString m_openedLine;
    bool m_opened = false;
    // Counted among the dialogs that progress windows step aside for.
    bool m_showing = false;

    QLabel* m_labMessage = nullptr;
    VizuDialogLogo* m_cnvLogo = nullptr;
    QPushButton* m_bbnCancel = nullptr;
    QPushButton* m_bbnOK = nullptr;
    QPushButton* m_bbnAlternate = nullptr;
    QCheckBox* m_cbxNeverShowAgain = nullptr;
};
