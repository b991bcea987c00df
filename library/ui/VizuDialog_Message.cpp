/*
 * Lays out a message window whose optional rows change its height. The never-show-again box and
 * the link are created at the same place, and each one shown adds 20 pixels to the window and
 * pushes the lower controls down. StackRows then separates the two, so it has to run after every
 * such change. Whether the link has its row is remembered in the settings, not read from the
 * control.
 */
#include "library/ui/VizuDialog_Message.h"

#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuLink.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int32_t kMinimumWidth = 360;
constexpr int32_t kRowHeight = 20;

const QString kHasURL = QStringLiteral("HasURL");

} // namespace

VizuDialog_Message::VizuDialog_Message(QWidget* parent)
    : VizuDialogLinesWindow(parent,
                            QStringLiteral("VizuDialog_Message.HandleEvent_Open : Showing Message Dialog"),
                            kMinimumWidth, 145)
{
    CreateControls();

    StoreCheckBoxKey();
    // isHidden reads the link's own flag. isVisible would be false for any control here, because
    // the window itself is not shown yet.
    p_Settings.SetValue(kHasURL, !m_linkURL->isHidden());
    // The message label is 30 pixels high, two lines of 15, and the explanation 15, one line,
    // which makes three.
    StoreLineKeys(2, 1, 3);
    StoreAnswerKeys();
    Reset();
}

void VizuDialog_Message::CreateControls()
{
    CreateMessageLabel({135, 25, 200, 30});
    CreateLogo();
    CreateCancelButton({130, 110});
    CreateExplanationLabel({135, 60, 200, 15});
    CreateOKButton({240, 110});
    CreateAlternateButton({125, 110});
    CreateNeverShowAgain({135, 80, 200, 20});

    m_linkURL = VizuGUIConstUtil_UI::PlaceControl(new VizuLink(this), QRect(135, 80, 200, 20), false);
    m_linkURL->setFocusPolicy(Qt::NoFocus);

    setTabOrder(bbnOK(), bbnCancel());
    setTabOrder(bbnCancel(), cbxNeverShowAgain());
    setTabOrder(cbxNeverShowAgain(), bbnAlternate());
}

void VizuDialog_Message::Reset()
{
    SetDimensions(minimumWidth(), minimumHeight());
    ShowCheckBox(false);
    SetMessage(QString(), QString());
    SetExplanation(QString());
}

void VizuDialog_Message::ChangeHeight(int32_t delta)
{
    // Hidden controls move along too, so a row or button shown later already stands at the right
    // height.
    for (QWidget* control : std::initializer_list<QWidget*>{cbxNeverShowAgain(), m_linkURL, bbnAlternate(),
                                                            bbnCancel(), bbnOK()})
        VizuGUIConstUtil_UI::ShiftControl(control, delta, 0);
}

void VizuDialog_Message::ChangeWidth(int32_t delta)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{labMessage(), labExplanation(), cbxNeverShowAgain(), m_linkURL})
        VizuGUIConstUtil_UI::ResizeControl(control, 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(bbnCancel(), 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(bbnOK(), 0, delta);
}

void VizuDialog_Message::MakeRoomForCheckBox(int32_t delta)
{
    AddHeight(delta);
    ChangeHeight(delta);
    StackRows();
}

void VizuDialog_Message::ShowURL(const QString& url, const QString& text)
{
    const bool show = !url.isEmpty();
    // Without this check, a second call with an address would add another 20 pixels, and a second
    // empty one would take away 20 that were never added.
    if (show == p_Settings.Value(kHasURL).ToBool()) return;
    p_Settings.SetValue(kHasURL, show);
    const int32_t delta = show ? kRowHeight : -kRowHeight;
    AddHeight(delta);
    ChangeHeight(delta);
    m_linkURL->setVisible(show);
    m_linkURL->URL(url);
    // Without a text of its own the link shows its address.
    m_linkURL->Text(text.isEmpty() ? url : text);
    m_linkURL->update();
    StackRows();
}

void VizuDialog_Message::StackRows()
{
    // With both rows shown the link takes the upper one, so the two never overlap.
    const bool both = HasCheckBox() && p_Settings.Value(kHasURL).ToBool();
    // The box's place is the reference, so it must already have moved. If the link joins a box at
    // 80, ChangeHeight puts the box at 100 and the link goes to 80. Without the box, the link
    // takes the box's own place.
    m_linkURL->move(m_linkURL->x(), cbxNeverShowAgain()->y() - (both ? kRowHeight : 0));
}

bool VizuDialog_Message::GrowsLeftward(const QPushButton* button) const
{
    return button != bbnAlternate();
}
