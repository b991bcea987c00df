/*
 * Draws a push or toggle button from pictures and turns the mouse and the Space key into looks and
 * an Action signal. Input handlers go through the HandleEvent methods, which choose a state, and
 * SetState stores it and asks for a repaint. Painting picks the picture for that state, which is
 * made on first need and kept in p_Icons beside the source icons, under the state's own number. A
 * toggle keeps its lasting value in p_Value, apart from the state shown at the moment.
 */
#include "library/ui/VizuButton.h"

#include "framework/ContextualClick.h"
#include "framework/Graphics.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"

#include <functional>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using e_State = VizuButton::e_State;

const QString kIconsLabel = QStringLiteral("Icons Dictionary");

// How each look is made; indexed by the look's number, 2 to 7.
struct IconLook
{
    // Names the source picture the look is made from, either the plain icon or the toggled one.
    e_State icon;
    uint32_t overlay;
    uint32_t maskGrey;
};
struct ShadowLook
{
    e_State icon;
    uint32_t overlay;
    int32_t opacity;
};
// Has no source icon, since the picture is made from the button's text in the face colour.
struct TextLook
{
    uint32_t face;
    uint32_t overlay;
    uint32_t maskGrey;
};

// Used in constexpr tables, so GetUIColor has to remain callable at compile time.
constexpr uint32_t kUI = VizuModule_Graphics::GetUIColor();
// Row order is the order of the state numbers: the first row is look 2, the last look 7. The two
// rows that use IconToggled are looks 5 and 7. The other two tables follow the same order, so a
// change to the numbering touches all three.
constexpr IconLook kBevelLooks[] = {
    {e_State::Icon, 0xFFFFFF, 0xFFFFFF}, {e_State::Icon, 0x000000, 0xAAAAAA},
    {e_State::Icon, 0xFFFFFF, 0x888888}, {e_State::IconToggled, 0x0073EA, 0xAAAAAA},
    {e_State::Icon, kUI, 0x555555},      {e_State::IconToggled, 0x0073EA, 0xAAAAAA},
};
constexpr ShadowLook kShadowLooks[] = {
    {e_State::Icon, 0xFFFFFF, 0},        {e_State::Icon, 0x000000, 20}, {e_State::Icon, 0xFFFFFF, 15},
    {e_State::IconToggled, 0xFFFFFF, 0}, {e_State::Icon, 0xDDDDDD, 40}, {e_State::IconToggled, 0xFFFFFF, 0},
};
constexpr TextLook kTextLooks[] = {
    {kUI, 0xFFFFFF, 0xFFFFFF}, {0x779CC3, 0xFFFFFF, 0xFFFFFF}, {0xA3C9E5, 0xFFFFFF, 0xFFFFFF},
    {kUI, 0x9AD5CF, 0xAAAAAA}, {kUI, kUI, 0x555555},           {kUI, 0x9AD5CF, 0xAAAAAA},
};

int Key(e_State state)
{
    return static_cast<int>(state);
}

// Taking the array by reference with its size makes a table with more or fewer than six rows fail
// to compile.
template <typename Look> const Look& LookOf(const Look (&table)[6], e_State state)
{
    // Normal is 2, so it reads row 0, and look 5 reads row 3. There is no range check: pass only
    // looks, not the keys of the source icons.
    return table[Key(state) - Key(e_State::Normal)];
}

} // namespace

VizuButton::VizuButton(QWidget* parent) : QWidget(parent) {}

PicturePtr VizuButton::IconPicture(const QString& getter, e_State key) const
{
    // A missing entry gives an empty picture instead of reading a key that is not there.
    if (!VizuConstUtil_Dictionary::CheckDictKey(getter, p_Icons, Key(key))) return {};
    return p_Icons->Value(Key(key)).ToObjectAs<Picture>();
}

void VizuButton::SetIconPicture(const QString& setter, const PicturePtr& icon,
                                std::initializer_list<e_State> keys)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(setter, Variant(p_Icons), kIconsLabel, false)) return;
    for (const e_State key : keys)
        p_Icons->SetValue(Key(key), Variant(icon));
}

PicturePtr VizuButton::cp_Icon() const
{
    return IconPicture(QStringLiteral("VizuButton.cp_Icon.Get"), e_State::Icon);
}

void VizuButton::cp_Icon(const PicturePtr& icon)
{
    // Fills both keys, so one icon serves the toggled looks too. A separate toggled icon must be
    // set after this call, or it is overwritten.
    SetIconPicture(QStringLiteral("VizuButton.cp_Icon.Set"), icon, {e_State::Icon, e_State::IconToggled});
}

PicturePtr VizuButton::cp_IconToggled() const
{
    return IconPicture(QStringLiteral("VizuButton.cp_IconToggled.Get"), e_State::IconToggled);
}

void VizuButton::cp_IconToggled(const PicturePtr& icon)
{
    SetIconPicture(QStringLiteral("VizuButton.cp_IconToggled.Set"), icon, {e_State::IconToggled});
}

void VizuButton::cp_Toggle(bool toggle)
{
    p_Toggle = toggle;
    // Toggles are drawn with the bevel and its border; turning the toggle off goes back to the
    // shadow look.
    p_BevelButton = toggle;
}

void VizuButton::Value(bool value)
{
    // A push button holds no value, so the call changes nothing there.
    if (!p_Toggle) return;
    p_Value = value;
    SetState(value ? e_State::Toggled : e_State::Normal);
}

void VizuButton::Destructor()
{
    if (p_Icons) p_Icons->Clear();
    // A paint that comes after this finds no dictionary and draws no picture.
    p_Icons.reset();
}

// ---- Mouse -----------------------------------------------------------------------------

bool VizuButton::Inside(const QPoint& point) const
{
    // The far edges count as inside: with a width of 20, x = 20 still hits and x = 21 does not.
    return point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height();
}

void VizuButton::mousePressEvent(QMouseEvent* event)
{
    if (IsContextualClick(*event)) {
        // An ignored event goes on to the parent widget, which can then handle the contextual
        // click.
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    // Remembers that the press began on this button; moves and releases without it are dropped.
    m_pressed = Inside(point);
    if (m_pressed) HandleEvent_Down();
}

void VizuButton::mouseMoveEvent(QMouseEvent* event)
{
    // While the button is held, leaving it shows the resting look and coming back shows the
    // pressed one, so the user can see whether letting go will click.
    if (!m_pressed) return;
    if (Inside(event->position().toPoint()))
        HandleEvent_Down();
    else
        HandleEvent_Normal();
}

void VizuButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) return;
    // Cleared even when the pointer is outside, so a press dragged off the button ends without an
    // action.
    m_pressed = false;
    if (Inside(event->position().toPoint())) HandleEvent_Click();
}

void VizuButton::enterEvent(QEnterEvent*)
{
    HandleEvent_Hover();
}

void VizuButton::leaveEvent(QEvent*)
{
    HandleEvent_Normal();
}

// ---- Keys --------------------------------------------------------------------------------

void VizuButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        // The base class ignores keys it does not use, so they travel on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // A held Space sends repeated presses; they are swallowed here, so one hold makes one click.
    if (!event->isAutoRepeat()) {
        m_spaceDown = true;
        HandleEvent_Down();
    }
}

void VizuButton::keyReleaseEvent(QKeyEvent* event)
{
    // Modifiers are not tested on release, so a press begun with plain Space still ends if Shift
    // has gone down meanwhile.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // A Space pressed in another widget and let go here clicks nothing.
    if (!m_spaceDown) return;
    m_spaceDown = false;
    HandleEvent_Click();
    // A click leaves a push button in the hover look, which suits the mouse but not a key. A
    // toggle already got its look from Value.
    if (!p_Toggle) HandleEvent_Normal();
}

void VizuButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus frame is drawn in paintEvent, so gaining focus needs a repaint.
    update();
}

void VizuButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Space let go elsewhere presses nothing.
    if (m_spaceDown) {
        m_spaceDown = false;
        HandleEvent_Normal();
    }
    update();
}

void VizuButton::SetState(e_State state)
{
    p_State = state;
    update();
}

void VizuButton::HandleEvent_Down()
{
    if (!isEnabled()) return;
    // A toggle shows Toggled while pressed, but p_Value stays as it was, so dragging off lets
    // HandleEvent_Normal restore the look of the real value.
    SetState(p_Toggle ? e_State::Toggled : e_State::Down);
}

void VizuButton::HandleEvent_Hover()
{
    if (!isEnabled()) return;
    SetState(p_Toggle && p_Value ? e_State::HoverToggled : e_State::Hover);
}

void VizuButton::HandleEvent_Normal()
{
    // Works on a disabled button too, so its stored state can settle; the paint shows the disabled
    // look in any case.
    SetState(p_Toggle && p_Value ? e_State::Toggled : e_State::Normal);
}

void VizuButton::HandleEvent_Click()
{
    if (!isEnabled()) return;
    if (p_Toggle)
        Value(!p_Value);
    else
        SetState(e_State::Hover);
    // Sent last, so a receiver that reads the button finds the new value and state.
    emit Action();
}

// ---- Pictures and paint ----------------------------------------------------------------

PicturePtr VizuButton::GetBevelIcon(e_State state)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuButton.GetBevelIcon"), Variant(p_Icons),
                                              kIconsLabel, false))
        return {};
    // Text wins over icons: a bevel button with text needs no source icon.
    if (!p_Text.isEmpty()) return GetBevelTextIcon(state);
    if (!p_Icons->HasKey(Key(e_State::Icon))) return {};
    const IconLook& look = LookOf(kBevelLooks, state);
    return Cached(state, [&] {
        return VizuModule_Graphics::GetBevelIconPicture(p_Icons->Value(Key(look.icon)).ToObjectAs<Picture>(),
                                                        width(), height(), VizuModule_Graphics::GetUIColor(),
                                                        look.overlay, look.maskGrey, GetRounding());
    });
}

PicturePtr VizuButton::GetShadowIcon(e_State state)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuButton.GetShadowIcon"), Variant(p_Icons),
                                              kIconsLabel, false))
        return {};
    if (!p_Icons->HasKey(Key(e_State::Icon))) return {};
    const ShadowLook& look = LookOf(kShadowLooks, state);
    return Cached(state, [&] {
        return VizuModule_Graphics::GetShadowIconPicture(p_Icons->Value(Key(look.icon)).ToObjectAs<Picture>(),
                                                         width(), height(), look.overlay, look.opacity);
    });
}

PicturePtr VizuButton::GetBevelTextIcon(e_State state)
{
    const QString method = QStringLiteral("VizuButton.GetBevelTextIcon");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Icons), kIconsLabel, false)) return {};
    if (!VizuModule_Strings::CheckString(method, p_Text, QStringLiteral("Icon Text"))) return {};
    const TextLook& look = LookOf(kTextLooks, state);
    return Cached(state, [&] {
        // The text picture is made two smaller each way, the very size at which the bevel is
        // painted: a 100 by 30 button gets 98 by 28 and is drawn unscaled.
        return VizuModule_Graphics::GetBevelTextIconPicture(p_Text, width() - 2, height() - 2, 0x000000,
                                                            look.face, look.overlay, look.maskGrey,
                                                            GetRounding());
    });
}

PicturePtr VizuButton::Cached(e_State state, const std::function<PicturePtr()>& make)
{
    // The make function runs only while the look has no picture; later paints take the stored one.
    if (!p_Icons->HasKey(Key(state))) {
        // A size too small for a picture makes none; a later paint tries again.
        if (const PicturePtr made = make()) p_Icons->SetValue(Key(state), Variant(made));
    }
    return p_Icons->Value(Key(state)).ToObjectAs<Picture>();
}

void VizuButton::paintEvent(QPaintEvent*)
{
    {
        // The inner block ends this painter before the focus frame is drawn, because a widget
        // takes only one active painter at a time.
        Graphics g(*this);
        HandleEvent_Paint(g);
    }
    if (hasFocus()) VizuModule_DialogKeys::PaintFocusFrame(this, rect());
}

void VizuButton::HandleEvent_Paint(Graphics& g)
{
    // Disabled is worked out at paint time and not stored, so enabling the button again brings
    // back its own state.
    const e_State state = isEnabled() ? p_State : e_State::Disabled;
    const PicturePtr picture = p_BevelButton ? GetBevelIcon(state) : GetShadowIcon(state);
    // Without a picture the border is left out as well.
    if (!picture) return;
    const int w = g.Width();
    const int h = g.Height();
    if (!p_BevelButton) {
        g.DrawPicture(*picture, 0, 0, w, h);
        return;
    }
    // The inset of one leaves room for the border. On a 100 by 30 button the picture fills 98 by
    // 28 from (1, 1).
    g.DrawPicture(*picture, 1, 1, w - 2, h - 2);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.SetForeColor(isEnabled() ? 0x666666 : 0xAAAAAA);
    // The border runs one pixel outside the picture on each side, so its corners are rounded by
    // two more: a rounding of 8 becomes 10.
    g.DrawRoundRect(0, 0, w, h, GetRounding() + 2, GetRounding() + 2);
}
