// Typing at the very start of a story whose text opens inside a tagged
// element, behind an empty range outside it (as the tagged sample's article
// does): however the caret got there, the saved package holds the typed text
// inside the element, in front of its first text, and the story otherwise as
// it was read.
#include "EditFieldTestSupport.h"
#include "model/ModelTestSupport.h"
#include "tests/common/TextPoints.h"

#include <functional>
#include <ostream>
#include <QRegularExpression>
#include <QTest>

using namespace editfieldtest;

namespace {

const QString kStoryEntry = QStringLiteral("Stories/Story_ufb.xml");
// The lookbehind keeps the tag's opening out of the match and group 1 holds the attributes before
// the flag, so replacing with \1 drops the flag alone.
const QRegularExpression kEditedMark(QStringLiteral("(?<=<Story )([^>]*?) Frettled=\"True\""));

QByteArray StoryEntry(const QString& package)
{
    for (const modeltest::PackageEntry& entry : modeltest::PackageEntries(package))
        if (entry.name == kStoryEntry) return entry.bytes;
    // A package without the entry gives an empty array, which the test's count of the opening text
    // rejects for the sample.
    return {};
}

struct Way
{
    const char* name;
    std::function<void(QMEditField&)> go;
};

// GoogleTest finds this by argument-dependent lookup and prints the way's name for the parameter
// instead of its raw bytes.
void PrintTo(const Way& way, std::ostream* os)
{
    *os << way.name;
}

const Way kWays[] = {
    {"Ctrl+Home from the end",
     [](QMEditField& field) {
         // Fill leaves the caret at 0, 0, so it goes to the end first to give Ctrl+Home a real
         // move.
         QTest::keyClick(&field, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClick(&field, Qt::Key_Home, Qt::ControlModifier);
     }},
    {"a click at the first line's start",
     [](QMEditField& field) {
         QTest::mouseClick(&field, Qt::LeftButton, {}, qmtest::GapPoint(field, 0, 0));
     }},
    {"Home after a click in the first line",
     [](QMEditField& field) {
         QTest::mouseClick(&field, Qt::LeftButton, {}, qmtest::GapPoint(field, 0, 9));
         QTest::keyClick(&field, Qt::Key_Home);
     }},
    {"Left from the second character",
     [](QMEditField& field) {
         field.setInsertionPoint(0, 1, true);
         QTest::keyClick(&field, Qt::Key_Left);
     }},
};

class EditFieldStoryStart : public EditFieldFixture, public ::testing::WithParamInterface<Way>
{
protected:
    // Set in the constructor because the base SetUp copies this package into the test folder.
    EditFieldStoryStart() { sample = qmtest::SamplePath(QStringLiteral("article-nested-xml.idml")); }
    void SetUp() override
    {
        EditFieldFixture::SetUp();
        // A failed assertion or a skip in the base SetUp returns only from that function; going on
        // could use a host that was never created.
        if (HasFatalFailure() || IsSkipped()) return;
        Stories()->SelectStoryByID(Variant(QStringLiteral("ufb")));
        ASSERT_TRUE(Stories()->GetCurrentStory());
        // The base SetUp filled the fields with the first story that has text, so they are filled
        // again after the selection.
        host->Fill();
    }
};

TEST_P(EditFieldStoryStart, TextTypedAtTheStartGoesInsideTheElementOfTheFirstText)
{
    QMEditField& field = *host->edited;
    field.setFocus();
    GetParam().go(field);
    // Checked before typing, so that a caret that went astray is not taken for text stored in the
    // wrong element.
    ASSERT_EQ(field.getDoc()->getInsertionOffset()->offset, 0);
    ASSERT_EQ(field.getDoc()->getInsertionOffset()->paragraph, 0);
    QTest::keyClicks(&field, QStringLiteral("Neu "));
    ASSERT_TRUE(field.getDoc()->getText().startsWith(QStringLiteral("Neu While oceanographer")));
    field.callLostFocus();
    Stories()->SaveChanges();
    {
        VizuModule_Log::TestCapture log;
        ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join(QLatin1Char('\n')).toStdString();
    }

    QString written = QString::fromUtf8(StoryEntry(Path("Frettled.idml")));
    written.replace(kEditedMark, QStringLiteral("\\1"));
    QString expected = QString::fromUtf8(StoryEntry(sample));
    // replace changes every occurrence: two would put the typed text in twice, and none would
    // leave the expected story without it.
    ASSERT_EQ(expected.count(QStringLiteral("<Content>While oceanographer")), 1);
    expected.replace(QStringLiteral("<Content>While oceanographer"),
                     QStringLiteral("<Content>Neu While oceanographer"));
    EXPECT_EQ(written, expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, EditFieldStoryStart, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             // Test names take only letters, digits and underscores, so "Ctrl+Home
                             // from the end" becomes Ctrl_Home_from_the_end; the results must stay
                             // distinct.
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

} // namespace
