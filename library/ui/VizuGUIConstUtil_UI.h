#pragma once

// Interim: the least of the dialogs module that tasks and alerts need, until that module is built.

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class VizuGUISessionObj;
class VizuMessageDialogProperties;

// Modal message dialogs built from localized texts, optional dialogs whose
// answer the user may have remembered under a never-show key, and plain
// alerts. Dialogs are shown on the main thread only: a call from another
// thread is carried over to the main thread and waits there for the answer.
// A dialog that cannot be shown answers Cancel.
namespace VizuGUIConstUtil_UI {

// The dialog icons; nil until Setup has run with a window system.
extern PicturePtr g_Icon_Info;
extern PicturePtr g_Icon_Warning;
extern PicturePtr g_Icon_Error;
// The width of alerts, in pixels.
extern int32_t g_AlertWidth;

// Stores the session the dialog operations use and makes the icons; Takedown
// releases them.
void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
void Takedown();

// Title and message are the localized texts of the text key; the explanation
// is the message of the text key followed by "_Explanation". An empty button
// key leaves its button out. Each placeholder of values in the texts is
// replaced by its value.
VizuConstUtil_Dialog::e_DialogResult ShowDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                                bool showExplanation, const QString& okKey,
                                                const QString& altKey, const QString& cancelKey,
                                                const DictionaryPtr& values = {},
                                                const QString& lastText = {});

// Answers 0 without a dialog when a never-show key is given and no session is
// set up. Unless forceShow, a non-zero answer remembered under the key is
// returned without a dialog; a ticked never-show box remembers any answer but
// Cancel.
VizuConstUtil_Dialog::e_DialogResult ShowOptionalDialog(int32_t width, const PicturePtr& icon,
                                                        const QString& textKey, bool showExplanation,
                                                        const QString& okKey, const QString& altKey,
                                                        const QString& cancelKey, const DictionaryPtr& values,
                                                        const QString& lastText, const QString& neverShowKey,
                                                        bool forceShow);

// Shows the dialog that a request record describes; writes nothing into it.
VizuConstUtil_Dialog::e_DialogResult ShowDialog(const VizuMessageDialogProperties& record);

// One dialog as it is put on screen: the texts already localized.
struct DialogRequest
{
    enum class e_Kind { Dialog, Alert };
    e_Kind kind = e_Kind::Dialog;
    int32_t width = 0;
    PicturePtr icon;
    // The text key of a dialog; empty for alerts.
    QString textKey;
    QString title;
    QString message;
    QString explanation;
    // The action keys of the OK, alternate and cancel buttons; empty: no button.
    QString button1;
    QString button2;
    QString button3;
    QStringList details;
    QString linkAddress;
    QString linkCaption;
    bool modal = true;
    bool neverShowBox = false;
};

struct DialogAnswer
{
    VizuConstUtil_Dialog::e_DialogResult result = VizuConstUtil_Dialog::e_DialogResult::Cancel;
    bool neverShowTicked = false;
    // False: the dialog could not be shown.
    bool shown = true;
};

// Shows the dialog on the main thread and answers; every dialog and alert
// passes here.
DialogAnswer Present(const DialogRequest& request);

namespace Testing {

// Answers dialogs in place of the user (called on the main thread instead of
// opening a window); an empty function restores real dialogs.
using DialogScript = std::function<DialogAnswer(const DialogRequest&)>;
void SetDialogScript(DialogScript script);

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
