// Parcelmate's file and folder script functions: the same texts as Quillmate's
// but for the global names and its own script temp folder.
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

namespace VE = VizuModule_Extendscript;

namespace {

TEST(ExtendscriptRecipientTest, OnlyTheProgramNameDiffers)
{
    const std::pair<const char*, QString (*)()> functions[] = {
        {"GetTempFolder", VE::GetFunction_GetTempFolder},
        {"GetRandomTempFolder", VE::GetFunction_GetRandomTempFolder},
        {"NewFolder", VE::GetFunction_NewFolder},
    };
    for (const auto& [name, generator] : functions) {
        QFile golden(qmtest::paths::TestData(u"/scripting/") + QString::fromLatin1(name) +
                     QStringLiteral(".js"));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name;
        const QString quillmate = QString::fromUtf8(golden.readAll());
        EXPECT_EQ(generator(),
                  QString(quillmate).replace(QStringLiteral("Quillmate"), QStringLiteral("Parcelmate")))
            << name;
    }
    EXPECT_TRUE(VE::GetFunction_GetTempFolder().contains(
        QStringLiteral("\"Kelderan\" + \"/\" + \"Parcelmate\" + \"_Extendscript\"")));
}

} // namespace
