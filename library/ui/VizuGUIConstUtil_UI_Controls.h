#pragma once

#include <cstdint>
#include <QRect>
#include <QString>
#include <QWidget>

// Control helpers of the dialog and control module. The setters change a
// control only when the new state differs from its present one, so repeated
// updates after notifications redraw nothing that did not change. Bevel
// buttons are checkable QToolButtons; text controls are QLabel, QLineEdit,
// QTextEdit and QPlainTextEdit.
namespace VizuGUIConstUtil_UI {

// Deltas in whole pixels, the vertical one first; a missing control is passed over.
void ResizeControl(QWidget* control, int32_t deltaHeight, int32_t deltaWidth);
void ShiftControl(QWidget* control, int32_t deltaTop, int32_t deltaLeft);
// A VizuButton's value, or a bevel button's; any other control is left alone.
void SetButtonValue(QWidget* control, bool value);
// These three require their control or window (NilObjectException).
void SetControlEnabled(QWidget* control, bool enabled);
// The control's own flag, whether or not its window shows.
void SetControlVisible(QWidget* control, bool visible);
// The window's visibility alone; a base window's showing flag stays as it is.
void SetWindowVisible(QWidget* window, bool visible);
// Texts are compared exactly, so a change of letter case shows.
void SetControlText(QWidget* control, const QString& text);

// A control made by a window that places its controls itself: put at its
// rectangle and shown or hidden, handed back as made.
template <class Control> Control* PlaceControl(Control* control, const QRect& geometry, bool visible)
{
    control->setGeometry(geometry);
    control->setVisible(visible);
    return control;
}

} // namespace VizuGUIConstUtil_UI
