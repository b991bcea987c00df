#pragma once

#include <cstdint>

// The offer to install the program's menus into the layout applications: the
// "InDesignMenusFirstTime" texts with Yes and No, shown modally. Its least
// form is the library's message dialog; the program's own window comes with
// the menu dialogs.
class QMInDesignMenusDialog
{
public:
    void ShowModal();
    // 1 after Yes, 2 after No, 0 before the dialog was answered.
    int32_t GetResult() const { return m_Result; }

private:
    int32_t m_Result = 0;
};
