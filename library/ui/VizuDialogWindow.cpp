/*
 * Gives the dialog windows their common controls, their answer and their opening and closing
 * steps. The Create methods come first, then the Store methods, which read the check box and fill
 * p_Settings. From then on the settings hold the state: a button's click goes through Answer,
 * which records the result and ends the dialog, and GetButton and NeverShow read it back. Showing
 * and hiding are reported to VizuProgressDialog in pairs, with m_showing as the guard.
 */
#include "library/ui/VizuDialogWindow.h"

#include "framework/KeyboardReturn.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuProgressDialog.h"
#include "library/ui/VizuPushButton.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

constexpr int32_t kRowHeight = 20;

const QString kHasCheckBox = QStringLiteral("HasCheckBox");
const QString kButton = QStringLiteral("Button");
const QString kNeverShowAgain = QStringLiteral("NeverShowAgain");

QFont PlainFont()
{
    return VizuModule_Graphics::LabelFont(11, false);
}

} // namespace

// CustomizeWindowHint turns off the default window hints and only the title is asked for again, so
// the title bar gets no close button from these flags.
VizuDialogWindow::VizuDialogWindow(QWidget* parent, QString openedLine)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_openedLine(std::move(openedLine))
{
    setSizeGripEnabled(false);
    // Modeless alerts too.
    KeyboardReturn::Follow(this);
}

void VizuDialogWindow::CreateMessageLabel(const QRect& geometry)
{
    m_labMessage = VizuGUIConstUtil_UI::PlaceControl(new VizuDialogLabel(QStringLiteral("Message"), this),
                                                     geometry, true);
    m_labMessage->setFont(VizuModule_Graphics::LabelFont(12, true));
}

void VizuDialogWindow::CreateLogo()
{
    m_cnvLogo = VizuGUIConstUtil_UI::PlaceControl(new VizuDialogLogo(this), QRect(15, 15, 100, 100), true);
}

QPushButton* VizuDialogWindow::CreateButton(const QString& caption, const QPoint& place, bool visible)
{
    auto* button = VizuGUIConstUtil_UI::PlaceControl(new VizuPushButton(caption, this),
                                                     QRect(place, QSize(100, 20)), visible);
    button->setFont(PlainFont());
    return button;
}

void VizuDialogWindow::CreateCancelButton(const QPoint& place)
{
    m_bbnCancel = CreateButton(QStringLiteral("Cancel"), place, false);
    // A push button in a QDialog is auto-default unless told otherwise and would become the
    // default while focused; this leaves that role with OK.
    m_bbnCancel->setAutoDefault(false);
    connect(m_bbnCancel, &QPushButton::clicked, this, [this] { Controls_bbnCancelAction(); });
}

void VizuDialogWindow::CreateOKButton(const QPoint& place)
{
    m_bbnOK = CreateButton(QStringLiteral("OK"), place, true);
    m_bbnOK->setDefault(true);
    connect(m_bbnOK, &QPushButton::clicked, this, [this] { Controls_bbnOK_Action(); });
}

void VizuDialogWindow::CreateAlternateButton(const QPoint& place)
{
    m_bbnAlternate = CreateButton(QStringLiteral("Alt"), place, false);
    m_bbnAlternate->setAutoDefault(false);
    connect(m_bbnAlternate, &QPushButton::clicked, this, [this] { Controls_bbnAlternate_Action(); });
}

void VizuDialogWindow::CreateNeverShowAgain(const QRect& geometry)
{
    m_cbxNeverShowAgain =
        VizuGUIConstUtil_UI::PlaceControl(new QCheckBox(QStringLiteral("CheckBox"), this), geometry, true);
    m_cbxNeverShowAgain->setFont(PlainFont());
    connect(m_cbxNeverShowAgain, &QCheckBox::toggled, this, [this] { Controls_cbxNeverShowAgain_Action(); });
}

// Asks isHidden and not isVisible, because a child of a window that is not shown yet is not
// visible even when nothing has hidden it.
void VizuDialogWindow::StoreCheckBoxKey()
{
    p_Settings.SetValue(kHasCheckBox, !m_cbxNeverShowAgain->isHidden());
}

// Cancel is stored before any click, so a window that closes without passing through Answer still
// reads as cancelled.
void VizuDialogWindow::StoreAnswerKeys()
{
    p_Settings.SetValue(kButton, static_cast<int32_t>(e_DialogResult::Cancel));
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
}

bool VizuDialogWindow::HasCheckBox() const
{
    return p_Settings.Value(kHasCheckBox).ToBool();
}

e_DialogResult VizuDialogWindow::GetButton() const
{
    return VizuConstUtil_Dialog::DialogResultFromVariant(p_Settings.Value(kButton));
}

bool VizuDialogWindow::NeverShow() const
{
    return p_Settings.Value(kNeverShowAgain).ToBool();
}

void VizuDialogWindow::SetBackDrop(const PicturePtr& picture)
{
    m_cnvLogo->SetBackDrop(picture);
}

// An empty message shows the title in its place. MessageShown runs after the label has its text
// and gets the text really shown, so that a derived window can fit its size to it.
void VizuDialogWindow::SetMessage(const QString& title, const QString& message)
{
    VizuModule_WindowManager::SetTitle(this, title);
    const QString shown = message.isEmpty() ? title : message;
    m_labMessage->setText(shown);
    m_labMessage->update();
    MessageShown(shown);
}

void VizuDialogWindow::MessageShown(const QString&) {}

// The stored flag makes repeated calls harmless to the layout: showing the box twice asks for 20
// pixels once, and hiding it gives the same 20 back. StoreCheckBoxKey must therefore have recorded
// the starting state.
void VizuDialogWindow::ShowCheckBox(bool show)
{
    if (show == HasCheckBox()) return;
    p_Settings.SetValue(kHasCheckBox, show);
    MakeRoomForCheckBox(show ? kRowHeight : -kRowHeight);
    m_cbxNeverShowAgain->setVisible(show);
}

void VizuDialogWindow::ShowCheckBox(bool show, const QString& caption)
{
    ShowCheckBox(show);
    if (show) m_cbxNeverShowAgain->setText(caption);
}

// A hidden button keeps its former caption and width.
void VizuDialogWindow::ShowButton(QPushButton* button, bool show, const QString& caption)
{
    button->setVisible(show);
    if (show) SetButtonCaption(button, caption);
}

void VizuDialogWindow::ShowButtons(const VizuDialogButtons& buttons)
{
    ShowButton(m_bbnOK, buttons.showOK, buttons.okCaption);
    ShowButton(m_bbnAlternate, buttons.showAlternate, buttons.alternateCaption);
    ShowButton(m_bbnCancel, buttons.showCancel, buttons.cancelCaption);
    ShowCheckBox(buttons.showCheckBox, buttons.checkBoxCaption);
}

bool VizuDialogWindow::GrowsLeftward(const QPushButton* button) const
{
    return button == m_bbnOK;
}

// Widens the button when the caption needs it and never narrows it again. A button 100 wide at x
// 300 that needs 130 moves to x 270 if it grows leftward, keeping its right edge at 400; otherwise
// it stays at 300 and ends at 430.
void VizuDialogWindow::SetButtonCaption(QPushButton* button, const QString& caption)
{
    if (!button) return;
    button->setText(caption);
    const int needed = button->sizeHint().width();
    if (needed <= button->width()) return;
    const int left = GrowsLeftward(button) ? button->x() - (needed - button->width()) : button->x();
    button->setGeometry(left, button->y(), needed, button->height());
}

// The answer is stored before done, which hides the window and ends a running exec, so whoever
// continues then finds it in GetButton. The number is also the QDialog result: OK is 1, the same
// as Accepted, while Cancel is 2 and not Rejected, so done raises finished for it but not
// rejected.
void VizuDialogWindow::Answer(e_DialogResult result)
{
    p_Settings.SetValue(kButton, static_cast<int32_t>(result));
    done(static_cast<int>(result));
}

void VizuDialogWindow::Controls_bbnOK_Action()
{
    Answer(e_DialogResult::OK);
}

void VizuDialogWindow::Controls_bbnCancelAction()
{
    Answer(e_DialogResult::Cancel);
}

void VizuDialogWindow::Controls_bbnAlternate_Action()
{
    Answer(e_DialogResult::Alternate);
}

// Recorded at each toggle, so NeverShow holds the latest mark whichever button ends the dialog.
void VizuDialogWindow::Controls_cbxNeverShowAgain_Action()
{
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
}

void VizuDialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored, and
    // are not counted as openings. m_showing lets one DialogOpened be matched by one DialogClosed.
    if (!m_showing && !event->spontaneous()) {
        m_showing = true;
        VizuProgressDialog::DialogOpened();
    }
    // The steps below run at the first show only; a window hidden and shown again skips them.
    if (m_opened) return;
    m_opened = true;
    VizuModule_DialogKeys::Prepare(this, true);
    HandleEvent_Open();
}

VizuDialogWindow::~VizuDialogWindow()
{
    // A window destroyed while showing gets no hide event of its own.
    if (m_showing) VizuProgressDialog::DialogClosed();
}

void VizuDialogWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide leaves m_showing set, so the dialog still counts as open while it is
    // minimized.
    if (!m_showing || event->spontaneous()) return;
    m_showing = false;
    VizuProgressDialog::DialogClosed();
}

void VizuDialogWindow::HandleEvent_Open()
{
    VizuModule_Log::LogInfo(m_openedLine);
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    VizuModule_WindowManager::BringToForeground(this);
}
