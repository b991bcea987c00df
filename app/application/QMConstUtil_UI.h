#pragma once

#include "library/ui/VizuConstUtil_Dialog.h"

#include <memory>
#include <QString>

class VizuGUISessionObj;

// The program's own dialog decisions and the session they use: whether the
// export options dialog is shown before a package is written, and the answer
// it leaves behind. The dialog itself is made through QMModule_WindowFactory.
namespace QMConstUtil_UI {

void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
void Takedown();
// Nil before Setup and after Takedown.
std::shared_ptr<VizuGUISessionObj> GetSession();

// The export options before a package is written: 1 OK, 2 Cancel. With a
// key and without alwaysShow, a non-zero answer stored under the key is
// answered at once; an OK with the never-show box ticked is stored there and
// the user preferences written at once. Without a valid session the answer
// is Cancel, so the export stops rather than writing options nobody chose.
VizuConstUtil_Dialog::e_DialogResult ShowOptionalExportDialog(const QString& neverShowKey, bool alwaysShow);

} // namespace QMConstUtil_UI
