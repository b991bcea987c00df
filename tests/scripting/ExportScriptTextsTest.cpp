// The exact texts of the export files function, the two export actions and
// the PDF and preview export (golden files).
#include "GoldenText.h"
#include "scripting/QMModule_Extendscript.h"

#include <gtest/gtest.h>
#include <utility>

namespace QM = QMModule_Extendscript;

namespace {

TEST(ExportScriptTextsTest, GoldenTexts)
{
    const std::pair<const char*, QString (*)()> functions[] = {
        {"SaveExportFiles", QM::GetFunction_SaveExportFiles},
        {"CreateFrettleSetAction", QM::GetFunction_CreateFrettleSetAction},
        {"SaveAssignment_Action", QM::GetFunction_SaveAssignment_Action},
        {"SavePDF", QM::GetFunction_SavePDF},
        {"SavePreviews", QM::GetFunction_SavePreviews},
    };
    for (const auto& [name, generator] : functions)
        qmtest::ExpectGolden(QString::fromLatin1(name) + QStringLiteral(".js"), generator());
}

} // namespace
