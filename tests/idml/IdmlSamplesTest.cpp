#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/TestPaths.h"

#include <QDir>

using namespace idmltest;
using VizuModule_Log::e_Level;

// Every story of the real packages loads and, written back unedited, gives
// back its input byte for byte.
TEST(IdmlSamples, EveryStoryWritesBackUnchanged)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    if (!samples.exists()) GTEST_SKIP() << "no IDML samples";
    int stories = 0;
    int withRanges = 0;
    for (const QString& package : samples.entryList({QStringLiteral("*.idml")})) {
        for (const StoryFile& file : StoryFiles(samples.filePath(package))) {
            const QString where = package + u'/' + file.name;
            VizuModule_Log::TestCapture capture;
            const RoundTrip trip = LoadAndWriteBack(file.bytes);
            ASSERT_TRUE(trip.story) << qPrintable(where);
            EXPECT_TRUE(trip.story->IsValid()) << qPrintable(where);
            EXPECT_EQ(QStringLiteral("Story_") + trip.story->cp_ID() + QStringLiteral(".xml"),
                      file.name.mid(QStringLiteral("Stories/").size()))
                << qPrintable(where);
            EXPECT_EQ(trip.output, trip.input) << qPrintable(where);
            EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << qPrintable(where);
            EXPECT_TRUE(trip.output.toUtf8() == file.bytes) << qPrintable(where);
            if (trip.story->GetStyleRunsUbound() >= 0) ++withRanges;
            ++stories;
        }
    }
    EXPECT_EQ(stories, 22);
    EXPECT_GT(withRanges, 0);
}

// Tagged documents wrap most of their text in XML elements, at the level of
// paragraphs, of ranges and inside ranges: the model reads all of it, in the
// order the file holds it.
TEST(IdmlSamples, EveryStoryReadsAllItsTextInOrder)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    if (!samples.exists()) GTEST_SKIP() << "no IDML samples";
    int wrapped = 0;
    for (const QString& package : samples.entryList({QStringLiteral("*.idml")})) {
        for (const StoryFile& file : StoryFiles(samples.filePath(package))) {
            const QString where = package + u'/' + file.name;
            const XmlDocumentPtr doc = LoadXml(file.bytes);
            const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
            const auto story = IDML_Story::New(element);
            EXPECT_EQ(story->ToString(), ContentTextOf(element)) << qPrintable(where);
            if (!FindElement(element, QStringLiteral("XMLElement")).IsNull()) ++wrapped;
        }
    }
    EXPECT_EQ(wrapped, 17);
}
