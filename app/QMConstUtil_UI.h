#pragma once

#include "library/ui/VizuConstUtil_Dialog.h"

#include <functional>
#include <memory>
#include <QString>

class VizuGUISessionObj;

// The program's own dialogs (the export options dialog) and the session they
// use. Its least form only keeps and releases the session; the dialogs come
// with the program's dialog windows.
namespace QMConstUtil_UI {

void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
void Takedown();
// Nil before Setup and after Takedown.
std::shared_ptr<VizuGUISessionObj> GetSession();

// The export-options dialog (QMConstUtil_UI_Export.cpp): unless forced, a
// non-zero answer stored under the never-show key comes back unasked; else
// the dialog is shown, its OK stores the three options (target systems, PDF,
// document) and a ticked never-show box stores the answer. OK or Cancel.
VizuConstUtil_Dialog::e_DialogResult ShowOptionalExportDialog(const QString& neverShowKey, bool force);

// The window that asks for the options and stores them on OK, registered by
// the windows' layer; until then a least form confirms the stored options.
// The function answers OK or Cancel and whether the box was ticked.
using ExportDialog =
    std::function<VizuConstUtil_Dialog::e_DialogResult(bool offerNeverShow, bool& neverShow)>;
void SetExportDialog(ExportDialog dialog);

} // namespace QMConstUtil_UI
