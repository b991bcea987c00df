// The recipient's read-me pages name Parcelmate's buttons as its windows show
// them (their lines joined), in English and in German.
#include "common/ProgramLanguages.h"
#include "common/ReadMeNames.h"
#include "library/localization/VizuModule_Localization.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>

namespace {

// The check runs in both directions: a control name in the pages must be one of the six captions,
// and the caption of the send-back button must turn up in the pages. The first catches a renamed
// button, the second a missing instruction.
TEST(RecipientReadMes, NameTheButtonsAsParcelmateShowsThem)
{
    const QString documentation = qmtest::paths::TestData(u"/../../resources/Documentation/");
    const QStringList pages = qmtest::ReadMePages(documentation);
    // A wrong folder stops the test here; with no pages the name check below would have nothing to
    // compare.
    ASSERT_FALSE(pages.isEmpty());
    // The buttons of the preview window that the pages may send the reader to.
    const QStringList buttons{QStringLiteral("SaveAssignment"), QStringLiteral("SendBackAssignment"),
                              QStringLiteral("AddNote"),        QStringLiteral("FrettleStory"),
                              QStringLiteral("NextSpread"),     QStringLiteral("ZoomToFit")};
    qmtest::SetupProgramLocalization();
    for (const auto& [code, language] : {std::pair{"en_US", "en"}, std::pair{"de_DE", "de"}}) {
        SCOPED_TRACE(code);
        qmtest::UseBothTextSystems(QString::fromLatin1(code));
        QStringList captions;
        // A caption may be broken over lines; simplified() turns a break into one blank, so
        // "Zoom\nTo Fit" compares as "Zoom To Fit".
        for (const QString& button : buttons)
            captions
                << VizuModule_Localization::GetLocalizedButtonCaption(button, true, QString()).simplified();
        QStringList named;
        for (const QString& page : pages)
            for (const QString& name : qmtest::ReadMeNames(
                     documentation + page, QString::fromLatin1(language), QStringLiteral("control"))) {
                named << name;
                EXPECT_TRUE(captions.contains(name))
                    << page.toStdString() << ": " << name.toStdString() << " in "
                    << captions.join(QLatin1Char('|')).toStdString();
            }
        // The captions keep the order of the button list, so index 1 is SendBackAssignment;
        // reordering that list means changing this index.
        EXPECT_TRUE(named.contains(captions.at(1))) << "the pages tell how the work is sent back";
    }
    qmtest::TakedownProgramLocalization();
    VizuLanguages::Clear();
}

} // namespace
