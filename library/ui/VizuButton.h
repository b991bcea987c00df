#pragma once

#include "framework/Dictionary.h"
#include "framework/Picture.h"

#include <cstdint>
#include <functional>
#include <QString>
#include <QWidget>

class Graphics;

// The toolbar button: a control that draws itself from pictures made out of
// its icons (or a short text), as a push or a toggle button, and raises Action
// when it is clicked. Each of its six looks is made the first time it is
// painted, at the size the button has then, and kept for the button's life:
// icons, text, style and size are set before the first paint. Where it takes
// the keyboard focus (its owner's choice; none by default, as in a toolbar)
// it shows the style's focus frame and Space presses it.
class VizuButton : public QWidget
{
    Q_OBJECT

public:
    // The looks; the same numbers key the icons and pictures.
    enum class e_State : int32_t {
        Icon = 0,
        IconToggled = 1,
        Normal = 2,
        Down = 3,
        Hover = 4,
        HoverToggled = 5,
        Disabled = 6,
        Toggled = 7
    };

    explicit VizuButton(QWidget* parent = nullptr);

    // The icon; setting it sets the toggled icon too.
    PicturePtr cp_Icon() const;
    void cp_Icon(const PicturePtr& icon);
    PicturePtr cp_IconToggled() const;
    void cp_IconToggled(const PicturePtr& icon);
    // A toggle button is drawn in the bevel style; push buttons in the shadow style.
    bool cp_Toggle() const { return p_Toggle; }
    void cp_Toggle(bool toggle);
    // Whether a toggle button is on. Setting it resets the look, repaints and
    // raises no Action; a push button ignores it.
    bool Value() const { return p_Value; }
    void Value(bool value);
    bool cp_BevelButton() const { return p_BevelButton; }
    void cp_BevelButton(bool bevel) { p_BevelButton = bevel; }
    // Kept for the owner; never drawn.
    QString cp_Caption() const { return p_Caption; }
    void cp_Caption(const QString& caption) { p_Caption = caption; }
    // Drawn in place of the icon in the bevel style.
    QString cp_Text() const { return p_Text; }
    void cp_Text(const QString& text) { p_Text = text; }

    // The look the mouse last chose; a disabled button draws Disabled whatever it is.
    e_State State() const { return p_State; }

    // Drops every icon and picture; the button draws nothing afterwards.
    void Destructor();

signals:
    void Action();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HandleEvent_Click();
    void HandleEvent_Down();
    void HandleEvent_Hover();
    void HandleEvent_Normal();
    void HandleEvent_Paint(Graphics& g);
    void SetState(e_State state);
    bool Inside(const QPoint& point) const;
    static int32_t GetRounding() { return 10; }
    PicturePtr GetBevelIcon(e_State state);
    PicturePtr GetShadowIcon(e_State state);
    PicturePtr GetBevelTextIcon(e_State state);
    // The picture kept for the look, made first when there is none.
    PicturePtr Cached(e_State state, const std::function<PicturePtr()>& make);
    PicturePtr IconPicture(const QString& getter, e_State key) const;
    void SetIconPicture(const QString& setter, const PicturePtr& icon, std::initializer_list<e_State> keys);

    DictionaryPtr p_Icons = std::make_shared<Dictionary>();
    e_State p_State = e_State::Normal;
    bool p_Toggle = false;
    bool p_Value = false;
    bool p_BevelButton = false;
    QString p_Caption;
    QString p_Text;
    // A press was taken, so its drags and its release belong to the button.
    bool m_pressed = false;
    // Space went down on the focused button; its release presses it.
    bool m_spaceDown = false;
};
