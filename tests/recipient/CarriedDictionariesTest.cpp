// The carried Parcelmate brings the spelling dictionaries of its two
// languages where the program looks after the system's folder, each one
// whole and readable, with its package's licence text.

#include "framework/SpellDictionary.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace {

const QString kCarried = qmtest::paths::CarriedParcelmate();

TEST(CarriedDictionaries, BothLanguagesTravelWithTheirLicences)
{
    if (!QFileInfo::exists(kCarried)) GTEST_SKIP() << "no carried Parcelmate in " << kCarried.toStdString();
    struct Case
    {
        const char* name;
        const char* known;
        const char* sourcePackage; // licences are named by Debian source package
    };
    const Case cases[] = {{"en_US", "word", "scowl"}, {"de_DE", "Straße", "igerman98"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto dictionary =
            SpellDictionary::Open(kCarried + QStringLiteral("/share/parcelmate/Resources/Dictionaries"),
                                  QString::fromLatin1(c.name), &error);
        ASSERT_NE(dictionary, nullptr) << error.toStdString();
        EXPECT_TRUE(dictionary->Check(QString::fromUtf8(c.known)));
        EXPECT_TRUE(
            QFileInfo(kCarried + QStringLiteral("/licenses/%1.txt").arg(QString::fromLatin1(c.sourcePackage)))
                .isFile());
    }
}

} // namespace
