/*
 * Takes the stories of each sample package through Load, Fill and Store and compares what is
 * written with the bytes read. Without packages the test skips; with them, the two counts at the
 * end keep it from passing on no stories or on none with an XMLElement.
 */
#include "model/StoryTestSupport.h"
#include "tests/common/TestPaths.h"

using namespace storytest;
using VizuModule_Log::e_Level;

namespace {

// No SetUp loads styles here, because each package brings its own.
class StoryRoundTrip : public StoryFixture
{
};

} // namespace

// Filled, turned into items and stored without an edit, every sample story
// comes back byte for byte, wrappers and all.
TEST_F(StoryRoundTrip, EverySampleStoryComesBackByteForByte)
{
    const QList<SamplePackage> packages = SamplePackages();
    if (packages.isEmpty())
        GTEST_SKIP() << "no sample packages in " << qmtest::paths::Samples(u"/idml").toStdString();
    int stories = 0;
    int wrapped = 0;
    for (const SamplePackage& package : packages) {
        SCOPED_TRACE(package.name.toStdString());
        const AssignmentOfSession fresh;
        owner = fresh;
        QMModule_LoadInfo::Clear();
        LoadStyles(package.graphic, package.styles);
        for (const auto& [name, bytes] : package.stories) {
            SCOPED_TRACE(name.toStdString());
            // One capture per story, so a logged error is reported under the name of the story
            // that caused it.
            VizuModule_Log::TestCapture capture;
            const LoadedStory loaded = Load(bytes);
            Fill(loaded);
            ASSERT_TRUE(Store(loaded));
            EXPECT_EQ(QString::fromUtf8(Written(loaded)), QString::fromUtf8(bytes));
            EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());
            ++stories;
            if (bytes.contains("<XMLElement")) ++wrapped;
        }
    }
    EXPECT_GT(stories, 0);
    EXPECT_GT(wrapped, 0);
    RecordProperty("stories", stories);
    RecordProperty("wrapped", wrapped);
}
