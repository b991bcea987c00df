/*
 * Runs each story of the sample packages through a load and a write-back, and expects the output
 * to equal the input with no error logged. The tables and footnotes found at every depth must be
 * valid, and their number is recorded along with the number of stories.
 */
#include "framework/ZipArchive.h"
#include "TableTestSupport.h"
#include "tests/common/TestPaths.h"

#include <QBuffer>
#include <QDir>

using namespace tabletest;
using VizuModule_Log::e_Level;

namespace {

using idmltest::StoryFile;
using idmltest::StoryFiles;

class TableSamplesTest : public NestedStoryTest
{
};

} // namespace

// With tables and footnotes read as objects of their own, every story of the
// real packages still writes back unchanged, those that hold them included.
TEST_F(TableSamplesTest, EveryStoryWritesBackUnchangedWithTablesAndFootnotesRead)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    // A missing samples folder skips the test; a folder that yields no story fails at the count
    // below.
    if (!samples.exists()) GTEST_SKIP() << "no IDML samples";
    int stories = 0;
    int nested = 0;
    for (const QString& package : samples.entryList({QStringLiteral("*.idml")})) {
        for (const StoryFile& file : StoryFiles(samples.filePath(package))) {
            const QString where = package + u'/' + file.name;
            // A new capture for each story, so that an error is reported under the story that
            // caused it.
            VizuModule_Log::TestCapture capture;
            const idmltest::RoundTrip trip = idmltest::LoadAndWriteBack(file.bytes);
            // Has to stop the test, since the story is dereferenced below.
            ASSERT_TRUE(trip.story) << qPrintable(where);
            EXPECT_EQ(trip.output, trip.input) << qPrintable(where);
            EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << qPrintable(where);
            const auto objects = trip.story->GetNestedStoryObjects(true);
            nested += static_cast<int>(objects.size());
            for (const IDML_StoryObjPtr& object : objects)
                EXPECT_TRUE(std::dynamic_pointer_cast<VizuValidObj>(object)->IsValid()) << qPrintable(where);
            trip.story->Destructor();
            ++stories;
        }
    }
    EXPECT_GT(stories, 0);
    RecordProperty("stories", stories);
    RecordProperty("tablesAndFootnotes", nested);
}
