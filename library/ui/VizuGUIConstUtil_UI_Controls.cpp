/*
 * Brings widgets to a wanted state and leaves them alone when they are already in it, so the same
 * update can be repeated cheaply. The setters read the present state before they write. Size and
 * position work by deltas instead, so repeating such a call moves or grows the control again.
 */
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"

#include "framework/Exceptions.h"
#include "library/ui/VizuButton.h"

#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace VizuGUIConstUtil_UI {

namespace {

void Require(const QWidget* control, const char* method)
{
    if (!control)
        throw NilObjectException(QStringLiteral("VizuGUIConstUtil_UI.") + QLatin1String(method) +
                                 QStringLiteral(" : Control Is nil."));
}

// The text of a text control, or nothing for any other control.
std::optional<QString> TextOf(const QWidget* control)
{
    // No value, rather than an empty string, marks a control without text, so an empty label is
    // still told from a plain widget. A null control ends there too, as qobject_cast passes null
    // through.
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) return field->text();
    if (const auto* area = qobject_cast<const QTextEdit*>(control)) return area->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->toPlainText();
    return std::nullopt;
}

void SetTextOf(QWidget* control, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
    if (auto* field = qobject_cast<QLineEdit*>(control)) field->setText(text);
    if (auto* area = qobject_cast<QTextEdit*>(control)) area->setPlainText(text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->setPlainText(text);
}

} // namespace

void ResizeControl(QWidget* control, int32_t deltaHeight, int32_t deltaWidth)
{
    if (!control) return;
    // A 100 by 20 control with deltaHeight 5 and deltaWidth -10 becomes 90 by 25.
    control->resize(control->width() + deltaWidth, control->height() + deltaHeight);
}

void ShiftControl(QWidget* control, int32_t deltaTop, int32_t deltaLeft)
{
    if (!control) return;
    control->move(control->x() + deltaLeft, control->y() + deltaTop);
}

void SetButtonValue(QWidget* control, bool value)
{
    if (auto* button = qobject_cast<VizuButton*>(control)) {
        if (button->Value() == value) return;
        button->Value(value);
        button->update();
        return;
    }
    if (auto* bevel = qobject_cast<QToolButton*>(control); bevel && bevel->isChecked() != value) {
        bevel->setChecked(value);
        bevel->update();
    }
}

void SetControlEnabled(QWidget* control, bool enabled)
{
    Require(control, "SetControlEnabled");
    if (control->isEnabled() == enabled) return;
    control->setEnabled(enabled);
    // Qt has no choice of erasing first: the canvas button and every other
    // control ask for the same repaint.
    control->update();
}

void SetControlVisible(QWidget* control, bool visible)
{
    Require(control, "SetControlVisible");
    // isHidden is the opposite of visible, so unequal values mean nothing to do: not hidden
    // (false) and wanted visible (true) returns here. isVisible would not serve, being false for a
    // shown control whose window is still closed.
    if (control->isHidden() != visible) return;
    control->setVisible(visible);
    if (visible) control->update();
}

void SetWindowVisible(QWidget* window, bool visible)
{
    Require(window, "SetWindowVisible");
    if (window->isVisible() != visible) window->setVisible(visible);
}

void SetControlText(QWidget* control, const QString& text)
{
    const std::optional<QString> present = TextOf(control);
    // Writing an equal text would still reset the cursor and undo history of an edit field.
    if (!present || *present == text) return;
    SetTextOf(control, text);
    control->update();
}

} // namespace VizuGUIConstUtil_UI
