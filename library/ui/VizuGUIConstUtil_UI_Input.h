#pragma once

// The input dialog calls of the dialog service.

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"
#include "library/ui/VizuDialogButtons.h"

#include <cstdint>
#include <functional>
#include <QString>

namespace VizuGUIConstUtil_UI {

// The input dialog of a text key: its title, message and (when asked) the
// message of key + "_Explanation", a text area that starts with initialText,
// and a button for each non-empty key captioned by its action text: OK
// answers 1, cancel 2, alternate 3. The typed text comes back in input after
// OK, unchanged; after any other answer input is emptied. The values replace
// their placeholders in the message, the explanation, the initial text and
// the title. Shown on the main thread whichever thread asks.
VizuConstUtil_Dialog::e_DialogResult ShowInputDialog(int32_t width, int32_t height, const PicturePtr& icon,
                                                     const QString& textKey, bool showExplanation,
                                                     const QString& okKey, const QString& alternateKey,
                                                     const QString& cancelKey, QString& input,
                                                     const QString& initialText, const DictionaryPtr& values);

// Shows finished texts and answers; input and neverShowAgain are written whatever the answer.
VizuConstUtil_Dialog::e_DialogResult
GetInputDialogResult(int32_t width, int32_t height, const PicturePtr& icon, const QString& title,
                     const QString& message, const QString& explanation, bool showOK,
                     const QString& okCaption, bool showAlternate, const QString& alternateCaption,
                     bool showCancel, const QString& cancelCaption, QString& input,
                     const QString& initialText, bool showCheckBox, const QString& checkBoxCaption,
                     bool& neverShowAgain, const DictionaryPtr& values);

// One input dialog as it is put on screen, texts already localized.
struct InputDialogRequest : VizuDialogButtons
{
    int32_t width = 0;
    int32_t height = 0;
    PicturePtr icon;
    // The text key the texts came from; empty for finished texts.
    QString textKey;
    QString title;
    QString message;
    QString explanation;
    QString initialText;
};

struct InputDialogAnswer
{
    VizuConstUtil_Dialog::e_DialogResult result = VizuConstUtil_Dialog::e_DialogResult::Cancel;
    // The text in the area when the dialog closed; kept only after OK.
    QString input;
    bool neverShowAgain = false;
};

namespace Testing {

// Answers input dialogs in place of the user (on the main thread); an empty
// function restores the real dialog.
using InputDialogScript = std::function<InputDialogAnswer(const InputDialogRequest&)>;
void SetInputDialogScript(InputDialogScript script);

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
