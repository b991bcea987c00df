/*
 * Asks the user to confirm a removal, unless an earlier answer stored under the never-show key
 * settles it. Preferences are consulted first, then the texts are put together and shown, and a
 * ticked box may store the new answer. A RuntimeException on the way is logged and answered with
 * Cancel, so a failure never counts as consent.
 */
#include "library/ui/VizuGUIConstUtil_UI_RemoveLeast.h"

#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

namespace VizuGUIConstUtil_UI {

namespace {

// Matches placeholders with their exact letter case, unlike the input dialog's filling.
QString Filled(QString text, const DictionaryPtr& values)
{
    if (!values) return text;
    for (const auto& [key, value] : *values)
        text.replace(key.ToText(), value.ToText());
    return text;
}

// An object that is null or not a VizuPrintObj gives an empty text, which leaves empty quotes in
// the message.
QString PrintedForm(const ObjectPtr& object)
{
    if (const auto printable = std::dynamic_pointer_cast<VizuPrintObj>(object)) return printable->ToString();
    return {};
}

} // namespace

VizuConstUtil_Dialog::e_DialogResult
ShowOptionalRemoveDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                         const ObjectPtr& object, const QString& neverShowKey, bool hideNeverShowBox,
                         const DictionaryPtr& values, const QString& link)
{
    using VizuConstUtil_Dialog::e_DialogResult;
    const QString method = QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalRemoveDialog");
    try {
        if (!neverShowKey.isEmpty()) {
            const int32_t remembered = VizuModule_Preferences::GetUserPref(neverShowKey, false).ToInt32();
            // 0 counts as no remembered answer; a stored 1 returns OK before any text is looked
            // up.
            if (remembered != 0) return static_cast<e_DialogResult>(remembered);
        }
        DialogRequest request;
        request.width = width;
        request.icon = icon;
        request.textKey = textKey;
        request.title = Filled(VizuConstUtil_Language::GetTextTitle(QStringLiteral("Remove"), false), values);
        // The object's text is added after the values are filled in, so a placeholder inside its
        // name stays as it is. With the message Remove item and an object Foo, the user reads
        // Remove item: and, on the next line, "Foo" ?
        if (object)
            request.message = Filled(VizuConstUtil_Language::GetTextMessage(textKey, false), values) +
                              QStringLiteral(": ") + EndOfLine() + QLatin1Char('"') + PrintedForm(object) +
                              QStringLiteral("\" ?");
        else
            request.message =
                Filled(VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Multi"), false),
                       values) +
                QLatin1Char('?');
        if (showExplanation)
            request.explanation = Filled(
                VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Explanation"), false),
                values);
        request.button1 = QStringLiteral("Remove");
        request.button3 = QStringLiteral("Cancel");
        request.linkAddress = link;
        request.neverShowBox = !neverShowKey.isEmpty() && !hideNeverShowBox;
        const DialogAnswer answer = Present(request);
        // Cancel is not stored, since every later call with this key would then cancel without
        // asking.
        if (request.neverShowBox && answer.shown && answer.neverShowTicked &&
            answer.result != e_DialogResult::Cancel)
            VizuModule_Preferences::SetUserPref(neverShowKey, false, true,
                                                Variant(static_cast<int32_t>(answer.result)));
        return answer.result;
    } catch (const EndException&) {
        // Passed on to the caller instead of being logged and turned into Cancel below.
        throw;
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, method);
    }
    return e_DialogResult::Cancel;
}

} // namespace VizuGUIConstUtil_UI
