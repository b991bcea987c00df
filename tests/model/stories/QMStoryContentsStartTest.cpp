// The beginning of a story's text as the story list shows it: read no
// further than needed, yet the same characters as the whole text cut, for
// every sample story and a story of every feature (tables, footnotes,
// anchored frames, line breaks).

#include "model/StoryTestSupport.h"
#include "tests/common/TestPaths.h"

using namespace storytest;

namespace {

class StoryContentsStart : public StoryFixture
{
protected:
    void ExpectSameStart(const QByteArray& bytes)
    {
        const LoadedStory loaded = Load(bytes);
        for (const bool lineEnds : {false, true}) {
            const QString whole = loaded.pair->GetContents(lineEnds);
            for (const int32_t count : {0, 1, 7, 40, 100, 1000, 100000})
                EXPECT_EQ(loaded.pair->GetContentsStart(lineEnds, count), whole.left(count))
                    << count << (lineEnds ? " with line ends" : "");
        }
        EXPECT_EQ(loaded.pair->GetContentsStart(true, -1), QString());
    }
};

TEST_F(StoryContentsStart, IsTheWholeTextCutForEverySampleStory)
{
    const QList<SamplePackage> packages = SamplePackages();
    if (packages.isEmpty())
        GTEST_SKIP() << "no sample packages in " << qmtest::paths::Samples(u"/idml").toStdString();
    for (const SamplePackage& package : packages) {
        SCOPED_TRACE(package.name.toStdString());
        owner = AssignmentOfSession();
        QMModule_LoadInfo::Clear();
        LoadStyles(package.graphic, package.styles);
        VizuModule_Log::TestCapture quiet;
        for (const auto& [name, bytes] : package.stories) {
            SCOPED_TRACE(name.toStdString());
            ExpectSameStart(bytes);
        }
    }
}

TEST_F(StoryContentsStart, IsTheWholeTextCutForAStoryOfEveryFeature)
{
    LoadStyles();
    VizuModule_Log::TestCapture quiet;
    ExpectSameStart(StoryFile(Tabbed(kRichStory)).toUtf8());
}

} // namespace
