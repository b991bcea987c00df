// The export-options dialog in its least form: the stored options listed and
// confirmed in the program's message window, stored again on OK. The
// windows' layer registers the dialog with its own controls in its place.
#include "app/QMConstUtil_UI.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

#include <mutex>

using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

namespace QMConstUtil_UI {

namespace {

const QString kSystems = QStringLiteral("QM1.3.0_Assignment_ExportOS");
const QString kPDF = QStringLiteral("QM1.2.2_Assignment_Include_PDFDoc");
const QString kDocument = QStringLiteral("QM1.2.2_Assignment_Include_IDDoc");

std::mutex g_DialogLock;
ExportDialog g_Dialog;

Variant Pref(const QString& key)
{
    return VizuModule_Preferences::GetUserPref(key, false);
}

// Runs only while no dialog is registered. It offers no controls for the options, so OK just
// confirms the values listed as details.
e_DialogResult LeastExportDialog(bool offerNeverShow, bool& neverShow)
{
    VizuGUIConstUtil_UI::DialogRequest request;
    request.kind = VizuGUIConstUtil_UI::DialogRequest::e_Kind::Details;
    request.width = 450;
    request.icon = VizuGUIConstUtil_UI::g_Icon_Info;
    request.textKey = QStringLiteral("ExportOptions");
    request.title = VizuConstUtil_Language::GetTextCaption(QStringLiteral("ExportOptions"), false);
    request.message = VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("ExportAssignmentOS"), false);
    request.details = {kSystems + QStringLiteral(": ") + Pref(kSystems).ToText(),
                       kPDF + QStringLiteral(": ") + Pref(kPDF).ToText(),
                       kDocument + QStringLiteral(": ") + Pref(kDocument).ToText()};
    request.SetButtons(true, VizuConstUtil_Language::GetTextAction(QStringLiteral("OK"), false), false,
                       QString(), true,
                       VizuConstUtil_Language::GetTextAction(QStringLiteral("Cancel"), false));
    request.showCheckBox = offerNeverShow;
    request.checkBoxCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("NeverShowAgain"), false);
    const VizuGUIConstUtil_UI::DialogAnswer answer = VizuGUIConstUtil_UI::Present(request);
    // The tick is handed back whatever the answer was; ShowOptionalExportDialog decides whether it
    // counts.
    neverShow = answer.neverShowAgain;
    if (answer.result != e_DialogResult::OK) return e_DialogResult::Cancel;
    // Each value is read again here, after the window has closed, so a preference changed
    // meanwhile is kept and not replaced by the one listed.
    for (const QString& key : {kSystems, kPDF, kDocument})
        VizuModule_Preferences::SetUserPref(key, false, false, Pref(key));
    return e_DialogResult::OK;
}

} // namespace

// An empty function brings the least form back, since ShowOptionalExportDialog tests the copy
// before calling it.
void SetExportDialog(ExportDialog dialog)
{
    const std::lock_guard lock(g_DialogLock);
    g_Dialog = std::move(dialog);
}

e_DialogResult ShowOptionalExportDialog(const QString& neverShowKey, bool force)
{
    if (!force && !neverShowKey.isEmpty()) {
        const int32_t stored = Pref(neverShowKey).ToInt32();
        // A stored 2 comes back as Cancel, while 1 or any other non-zero number comes back as OK;
        // 0 goes on to the dialog.
        if (stored != 0) return stored == 2 ? e_DialogResult::Cancel : e_DialogResult::OK;
    }
    // The dialog is copied under the lock and called after its release. A modal window may stay
    // open for long, and one that called SetExportDialog itself would otherwise deadlock on the
    // mutex.
    ExportDialog dialog;
    {
        const std::lock_guard lock(g_DialogLock);
        dialog = g_Dialog;
    }
    bool neverShow = false;
    const bool offer = !force && !neverShowKey.isEmpty();
    const e_DialogResult answer = dialog ? dialog(offer, neverShow) : LeastExportDialog(offer, neverShow);
    // Cancel is not stored even with the box ticked, so the question comes again next time.
    if (offer && neverShow && answer != e_DialogResult::Cancel)
        VizuModule_Preferences::SetUserPref(neverShowKey, false, true, Variant(static_cast<int32_t>(answer)));
    return answer;
}

} // namespace QMConstUtil_UI
