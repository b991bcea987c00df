#pragma once

#include <QSet>
#include <QString>

class QWidget;

// What a dialog does for the keyboard once its controls stand and their
// captions are set, just before it first shows.
namespace VizuModule_DialogKeys {

// Tab visits the shown controls that take the focus as they read: row by
// row from the top, each row from the left.
void TabInReadingOrder(QWidget* window);

// Every shown button, check box and option whose caption marks no letter gets
// one (push buttons first, in tab order), so Alt and the letter presses it in
// every language: the first letter of one of its words that no other control
// of the window marks, else any free letter; none when all are taken.
void GiveMnemonics(QWidget* window);

// The caption with "&" before the first free letter, word starts first;
// unchanged when it marks a letter already or none is free. "&&" is a shown
// ampersand. The marked letter joins the taken ones, folded to lower case.
QString WithMnemonic(const QString& caption, QSet<QChar>& taken);

// Both, then, when asked, the keyboard focus on the shown default button.
void Prepare(QWidget* window, bool focusDefault);

} // namespace VizuModule_DialogKeys
