#pragma once

#include <QSet>
#include <QString>
#include <vector>

class QAbstractButton;
class QRect;
class QWidget;

// What a dialog does for the keyboard once its controls stand and their
// captions are set, just before it first shows.
namespace VizuModule_DialogKeys {

// Tab visits the shown controls that take the focus as they read: row by
// row from the top, each row from the left.
void TabInReadingOrder(QWidget* window);
// Those controls below the area (a window, a page), in that order.
std::vector<QWidget*> ControlsInReadingOrder(QWidget* area);

// Every shown button, check box and option whose caption marks no letter gets
// one (push buttons first, in tab order), so Alt and the letter presses it in
// every language: the first letter of one of its words that no other control
// of the window marks, else any free letter; none when all are taken. The
// letters of the window's shown menu bar stay the bar's: Alt and a letter
// both claimed would press neither. A page of a tab panel shows alone, so
// its controls share letters only with the controls outside the pages.
// Run again after a caption changes: marked letters are kept.
void GiveMnemonics(QWidget* window);

// The caption with "&" before the first free letter, word starts first;
// unchanged when it marks a letter already or none is free. "&&" is a shown
// ampersand. The marked letter joins the taken ones, folded to lower case.
QString WithMnemonic(const QString& caption, QSet<QChar>& taken);

// Both, then, when asked, the keyboard focus: in the first shown text area
// that takes typing, its whole text selected, so that what the user types at
// once replaces the program's text and no key presses a button; in a window
// without one, on the shown default button.
void Prepare(QWidget* window, bool placeFocus);

// For a window that is no dialog of the toolkit: Return and Enter that no
// control takes press its shown, enabled default push button, Escape its
// cancel button (none: Escape does nothing).
void AnswerReturnAndEscape(QWidget* window, QAbstractButton* cancel);

// The style's focus frame over the rect of the control, as the style draws
// it for a focused push button; called from the control's paint event.
void PaintFocusFrame(QWidget* control, const QRect& rect);

} // namespace VizuModule_DialogKeys
