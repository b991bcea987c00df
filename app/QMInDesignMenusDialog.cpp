/*
 * Asks the user through the library's message dialog and turns the answer into a number for
 * GetResult: OK gives 1, everything else 2.
 */
#include "app/QMInDesignMenusDialog.h"

#include "library/ui/VizuGUIConstUtil_UI.h"

namespace {

constexpr int32_t kWidth = 450;

} // namespace

void QMInDesignMenusDialog::ShowModal()
{
    using VizuConstUtil_Dialog::e_DialogResult;
    const e_DialogResult answer = VizuGUIConstUtil_UI::ShowDialog(
        kWidth, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("InDesignMenusFirstTime"), true,
        QStringLiteral("Yes"), QString(), QStringLiteral("No"));
    m_Result = answer == e_DialogResult::OK ? 1 : 2;
}
