#pragma once

#include <memory>

class VizuGUISessionObj;

// The program's own dialogs (the export options dialog) and the session they
// use. Its least form only keeps and releases the session; the dialogs come
// with the program's dialog windows.
namespace QMConstUtil_UI {

void Setup(const std::shared_ptr<VizuGUISessionObj>& session);
void Takedown();
// Nil before Setup and after Takedown.
std::shared_ptr<VizuGUISessionObj> GetSession();

} // namespace QMConstUtil_UI
