#pragma once

// The input dialog of the dialog service, a plain Qt dialog.

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <cstdint>
#include <functional>
#include <QString>

namespace VizuGUIConstUtil_UI {

// A modal dialog with the title and message of the text key (and the message
// of key + "_Explanation" when asked for), a text field that starts with
// initialText, and buttons captioned by the action texts of the non-empty keys:
// OK answers 1, cancel 2, alternate 3. The typed text comes back in input after
// OK, the empty text after any other answer. The values replace their keys in
// the texts and the initial text. Shown on the main thread whichever thread asks.
VizuConstUtil_Dialog::e_DialogResult ShowInputDialog(int32_t width, int32_t height, const PicturePtr& icon,
                                                     const QString& textKey, bool showExplanation,
                                                     const QString& okKey, const QString& alternateKey,
                                                     const QString& cancelKey, QString& input,
                                                     const QString& initialText, const DictionaryPtr& values);

// One input dialog as it is put on screen, texts already localized.
struct InputDialogRequest
{
    int32_t width = 0;
    int32_t height = 0;
    PicturePtr icon;
    QString textKey;
    QString title;
    QString message;
    QString explanation;
    // Button captions; empty: no such button.
    QString okCaption;
    QString alternateCaption;
    QString cancelCaption;
    QString initialText;
};

struct InputDialogAnswer
{
    VizuConstUtil_Dialog::e_DialogResult result = VizuConstUtil_Dialog::e_DialogResult::Cancel;
    QString input;
};

namespace Testing {

// Answers input dialogs in place of the user (on the main thread); an empty
// function restores the real dialog.
using InputDialogScript = std::function<InputDialogAnswer(const InputDialogRequest&)>;
void SetInputDialogScript(InputDialogScript script);

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
