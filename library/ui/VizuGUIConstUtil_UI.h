#pragma once

#include "framework/Dictionary.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"
#include "library/ui/VizuDialogButtons.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class VizuGUISessionObj;
class VizuMessageDialogProperties;
class VizuPrintObj;

// The dialog service: message and details dialogs built from text keys,
// optional dialogs whose answer the user may have remembered under a
// never-show key, the remove and save confirmations, and the dialogs that
// tasks ask for in their request records (the input dialog's calls are in
// VizuGUIConstUtil_UI_Input.h). Every dialog and alert opens on the main
// thread: a call from another thread is carried there, and a modal one waits
// for the answer. A dialog that cannot be shown answers Cancel. Errors are
// not caught here.
namespace VizuGUIConstUtil_UI {

// The standard icons and the width of alerts, stored by the library set-up;
// nil and 0 until then.
extern PicturePtr g_Icon_Info;
extern PicturePtr g_Icon_Warning;
extern PicturePtr g_Icon_Error;
extern int32_t g_AlertWidth;

// The session whose start-up screen every dialog hides first; the optional
// dialogs refuse without one. Takedown forgets only the session.
void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
void Takedown();
std::shared_ptr<VizuGUISessionObj> GetSession();

// The dialog of a text key: its title, message and (when asked) explanation
// from the text tables, a button for each non-empty key captioned by its action
// text, the values put in place of their placeholders in the three texts (not
// in the captions), and a link to the URL when one is given.
VizuConstUtil_Dialog::e_DialogResult ShowDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                                bool showExplanation, const QString& okKey,
                                                const QString& altKey, const QString& cancelKey,
                                                const DictionaryPtr& values = {}, const QString& url = {});

// Shows finished texts and answers; the box's value comes back in neverShowAgain.
VizuConstUtil_Dialog::e_DialogResult
GetDialogResult(int32_t width, int32_t height, const PicturePtr& icon, const QString& title,
                const QString& message, const QString& explanation, bool showOK, const QString& okCaption,
                bool showAlternate, const QString& alternateCaption, bool showCancel,
                const QString& cancelCaption, bool showCheckBox, const QString& checkBoxCaption,
                bool& neverShowAgain, const DictionaryPtr& values, const QString& url);

// As ShowDialog, with a never-show key: an answer the user remembered (1 or 3)
// comes back without a dialog, and a ticked box remembers any answer but
// Cancel. Force show ignores the remembered answer and offers no box. Without
// a session (when a key is given) the answer is Cancel.
VizuConstUtil_Dialog::e_DialogResult ShowOptionalDialog(int32_t width, const PicturePtr& icon,
                                                        const QString& textKey, bool showExplanation,
                                                        const QString& okKey, const QString& altKey,
                                                        const QString& cancelKey, const QString& neverShowKey,
                                                        bool forceShow, const DictionaryPtr& values = {},
                                                        const QString& url = {});

// Remove / Cancel about the object, named in quotes on a line of its own; without
// an object the text key's "_Multi" message. Always needs a session.
VizuConstUtil_Dialog::e_DialogResult
ShowOptionalRemoveDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                         const std::shared_ptr<VizuPrintObj>& object, const QString& neverShowKey,
                         bool forceShow, const DictionaryPtr& values = {}, const QString& url = {});

// Save / Don't Save (Alternate) / Cancel about the object; without an object
// the answer is Cancel at once. Always needs a session.
VizuConstUtil_Dialog::e_DialogResult
ShowOptionalSaveDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                       const std::shared_ptr<VizuPrintObj>& object, const QString& neverShowKey,
                       bool forceShow, const DictionaryPtr& values = {}, const QString& url = {});

// The details dialog of a text key: its title and message (no explanation)
// above the lines, one a row, shown as they are (the values replace their
// placeholders in the title and the message only); a button for each
// non-empty key. Never offers the box.
VizuConstUtil_Dialog::e_DialogResult ShowDetailsDialog(int32_t width, const PicturePtr& icon,
                                                       const QString& textKey, const QStringList& details,
                                                       const QString& okKey, const QString& altKey,
                                                       const QString& cancelKey,
                                                       const DictionaryPtr& values = {});

// As ShowDetailsDialog with a height and a never-show key, remembered as
// ShowOptionalDialog remembers. Always needs a session: without one the
// answer is Cancel.
VizuConstUtil_Dialog::e_DialogResult
ShowOptionalDetailsDialog(int32_t width, int32_t height, const PicturePtr& icon, const QString& textKey,
                          const QStringList& details, const QString& okKey, const QString& altKey,
                          const QString& cancelKey, const QString& neverShowKey, bool forceShow,
                          const DictionaryPtr& values = {});

// Shows finished texts above the lines and answers; the box's value comes back in neverShowAgain.
VizuConstUtil_Dialog::e_DialogResult
GetDetailsDialogResult(int32_t width, int32_t height, const PicturePtr& icon, const QString& title,
                       const QString& message, const QStringList& details, bool showOK,
                       const QString& okCaption, bool showAlternate, const QString& alternateCaption,
                       bool showCancel, const QString& cancelCaption, bool showCheckBox,
                       const QString& checkBoxCaption, bool& neverShowAgain, const DictionaryPtr& values);

// Shows the dialog that a request record describes (optional before details
// before plain); writes nothing into it.
VizuConstUtil_Dialog::e_DialogResult ShowDialog(const VizuMessageDialogProperties& record);

// What the message or details window shows: finished texts and captions.
struct DialogRequest : VizuDialogButtons
{
    // A dialog and an alert open in the message window, details in the details window.
    enum class e_Kind { Dialog, Alert, Details };
    e_Kind kind = e_Kind::Dialog;
    int32_t width = 0;
    int32_t height = 0;
    PicturePtr icon;
    // The text key the texts came from; empty for alerts.
    QString textKey;
    QString title;
    QString message;
    QString explanation;
    // An empty URL shows no link; an empty link text shows the URL.
    QString url;
    QString linkText;
    // The rows of a details dialog.
    QStringList details;
    // A modeless window (an alert) returns at once and deletes itself when closed.
    bool modal = true;
};

struct DialogAnswer
{
    VizuConstUtil_Dialog::e_DialogResult result = VizuConstUtil_Dialog::e_DialogResult::Cancel;
    bool neverShowAgain = false;
    // False: the dialog could not be shown (the answer is then Cancel).
    bool shown = true;
};

// Shows the window on the main thread; every dialog and alert but the input
// dialog passes here. A dialog, not an alert, hides the start-up screen first.
// What was told to be shown later and waits is shown first, each window
// read in the order they were told.
DialogAnswer Present(const DialogRequest& request);
// A modal window the event loop shows next, from any thread; the caller goes
// on at once (it may hold what the window's own loop would wait for).
void PresentLater(const DialogRequest& request);
// Whether a modal window is on screen, or one told to be shown later still
// waits: it has not been read yet.
bool IsWaitingToBeRead();

namespace Testing {

// Answers dialogs in place of the user (called on the main thread instead of
// opening a window); an empty function restores real dialogs.
using DialogScript = std::function<DialogAnswer(const DialogRequest&)>;
void SetDialogScript(DialogScript script);

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
