/*
 * Checks the recursive search of VizuModule_FolderItem: which names and extensions match, how deep
 * it goes, the order of results, links, a missing folder and the progress it reports. The fixture
 * builds a folder tree with an application bundle nested in it and some names with awkward dots.
 * Find() runs a search from its root without progress and returns paths relative to that root, so
 * tests can compare plain lists. Order counts in those comparisons. The progress test passes its
 * own recording object instead.
 */
#include "FolderItemTestSupport.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/ui/VizuLocalizationAlert.h"

using namespace VizuModule_FolderItem;
using fitest::Item;
using fitest::WriteFile;

namespace {

class FolderItemFind : public ::testing::Test
{
protected:
    // The names are picked for the rules on dots: README has none, .hidden has nothing before it,
    // "file." nothing after it, and archive.tar.gz has two. The upper-case APP checks that case is
    // ignored.
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("find"));
        QDir().mkpath(P(QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents")));
        WriteFile(P(QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents/Info.plist")),
                  "<plist/>");
        WriteFile(P(QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents/version.plist")),
                  "<plist/>");
        QDir().mkpath(P(QStringLiteral("InDesign Top.APP")));
        WriteFile(P(QStringLiteral("README")), "r");
        WriteFile(P(QStringLiteral(".hidden")), "h");
        WriteFile(P(QStringLiteral("file.")), "f");
        WriteFile(P(QStringLiteral("archive.tar.gz")), "z");
    }
    QString P(const QString& rel) const { return root + QLatin1Char('/') + rel; }
    QStringList Find(const QStringList& names, const QStringList& extensions, int maxDepth)
    {
        std::vector<FolderItemPtr> results;
        FindFolderItem(nullptr, results, names, extensions, Item(root), maxDepth, 0);
        return Names(results);
    }
    QStringList Names(const std::vector<FolderItemPtr>& items) const
    {
        QStringList out;
        // Cuts off the root and the slash after it, so expected lists do not depend on where the
        // temporary folder lies.
        for (const FolderItemPtr& item : items)
            out << GetPath(item).mid(root.size() + 1);
        return out;
    }

    QString root;
    fitest::LogCapture log;
};

TEST_F(FolderItemFind, BundlesByNameAndExtensionWithinTheDepth)
{
    const QStringList names = {QStringLiteral("indesign")};
    const QStringList apps = {QStringLiteral("app")};
    // "indesign" may stand anywhere in the name and in any case. The folder Adobe InDesign CS5
    // contains it too but has no extension, so only the bundle inside is found.
    EXPECT_EQ(Find(names, apps, 2), QStringList({QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app"),
                                                 QStringLiteral("InDesign Top.APP")}));
    EXPECT_EQ(log.Infos(), QStringList({QStringLiteral("VizuModule_FolderItem.FindFolderItem : Found: ") +
                                            P(QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app")),
                                        QStringLiteral("VizuModule_FolderItem.FindFolderItem : Found: ") +
                                            P(QStringLiteral("InDesign Top.APP"))}));
    // Depth 0 covers just the items directly in the start folder, so the bundle one folder down is
    // out of reach.
    EXPECT_EQ(Find(names, apps, 0), QStringList(QStringLiteral("InDesign Top.APP")));
}

TEST_F(FolderItemFind, ExtensionPartsAlone)
{
    // An empty list of names sets no condition. The plist files lie three folders below the items
    // of the root (Adobe InDesign CS5, the .app, Contents), hence the depth of 3.
    EXPECT_EQ(
        Find({}, {QStringLiteral("plist")}, 3),
        QStringList({QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents/Info.plist"),
                     QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents/version.plist")}));
}

TEST_F(FolderItemFind, NamesWithoutBothSidesOfADotNeverMatch)
{
    // With both lists empty everything could match, so what is absent is left out because of its
    // form alone.
    const QStringList found = Find({}, {}, 0);
    for (const char* never : {"README", ".hidden", "file."})
        EXPECT_FALSE(found.contains(QLatin1String(never))) << never;
    EXPECT_TRUE(found.contains(QStringLiteral("archive.tar.gz")));
    // The extension is what follows the last dot.
    EXPECT_EQ(Find({QStringLiteral("tar")}, {QStringLiteral("gz")}, 0),
              QStringList(QStringLiteral("archive.tar.gz")));
    // Name parts are looked for only before the last dot: in "archive.tar" there is no "gz".
    EXPECT_EQ(Find({QStringLiteral("gz")}, {}, 0), QStringList());
}

TEST_F(FolderItemFind, MatchingFolderComesAfterWhatItHolds)
{
    // A folder's contents are searched before the folder itself is added, so the plist files come
    // ahead of the bundle that holds them. Code that works through the results in order meets
    // inner items first.
    EXPECT_EQ(Find({}, {QStringLiteral("app"), QStringLiteral("plist")}, 3),
              QStringList({QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents/Info.plist"),
                           QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app/Contents/version.plist"),
                           QStringLiteral("Adobe InDesign CS5/Adobe InDesign CS5.app"),
                           QStringLiteral("InDesign Top.APP")}));
}

TEST_F(FolderItemFind, ResultsAreAppended)
{
    std::vector<FolderItemPtr> results;
    // The search neither clears the vector nor drops duplicates, so running it twice lists the
    // same file twice. A caller that wants fresh results has to pass an empty vector.
    FindFolderItem(nullptr, results, {}, {QStringLiteral("gz")}, Item(root), 0, 0);
    FindFolderItem(nullptr, results, {}, {QStringLiteral("gz")}, Item(root), 0, 0);
    EXPECT_EQ(Names(results),
              QStringList({QStringLiteral("archive.tar.gz"), QStringLiteral("archive.tar.gz")}));
}

TEST_F(FolderItemFind, LinksAreNotSearchedInto)
{
    // The link points to its own folder. Followed down to depth 5, it would list the same items
    // again at each level.
    ASSERT_EQ(::symlink(".", P(QStringLiteral("loop.app")).toLocal8Bit().constData()), 0);
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    WriteFile(outside + QStringLiteral("/secret.gz"), "s");
    ASSERT_EQ(
        ::symlink(outside.toLocal8Bit().constData(), P(QStringLiteral("out")).toLocal8Bit().constData()), 0);
    // The link itself matches by its name, but nothing is found through it.
    EXPECT_EQ(Find({QStringLiteral("loop")}, {}, 5), QStringList(QStringLiteral("loop.app")));
    // secret.gz lies only behind the link "out", so its absence shows that the link was not
    // entered.
    EXPECT_EQ(Find({}, {QStringLiteral("gz")}, 5), QStringList(QStringLiteral("archive.tar.gz")));
}

TEST_F(FolderItemFind, MissingFolderAddsNothing)
{
    std::vector<FolderItemPtr> results;
    // Empty lists would match any well-formed name, so an empty result here comes from the missing
    // folder and not from the filter.
    FindFolderItem(nullptr, results, {}, {}, Item(P(QStringLiteral("none"))), 1, 0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(log.Warnings(), QStringList(QStringLiteral(
                                  "VizuModule_FolderItem.FindFolderItem : \"none\" folder does not exist.")));
}

// Records what the search reports.
class RecordingProgress : public VizuProgressObj
{
public:
    // Adds up the shares reported, so the final value shows whether they fill the whole range.
    void IncrementValue(double amount) override { value += amount; }
    double GetValue() override { return value; }
    double GetMaximum() override { return 100; }
    void SetViewer(VizuProgressViewerObj*) override {}
    void SetRangeEnd(double end) override { rangeEnd = end; }
    double GetRangeEnd() override { return rangeEnd; }
    void SetMessage(const QString& text) override { messages << text; }
    QString GetMessage() override { return messages.isEmpty() ? QString() : messages.last(); }

    double value = 0;
    // Starts at the maximum: the search is given the full range from 0 to 100.
    double rangeEnd = 100;
    // Keeps each text in order, not just the latest, so that the test can count them.
    QStringList messages;
};

TEST_F(FolderItemFind, ProgressReachesTheRangeEnd)
{
    // No language is set up here: the message lookup's alert is only collected.
    QStringList alerts;
    VizuLocalizationAlert::SetPresenter(
        [&alerts](const QString&, const QString& message) { alerts << message; });
    // Every folder searched holds items (an empty one leaves its share open).
    WriteFile(P(QStringLiteral("InDesign Top.APP/x.txt")), "x");
    auto progress = std::make_shared<RecordingProgress>();
    std::vector<FolderItemPtr> results;
    FindFolderItem(progress, results, {}, {QStringLiteral("plist")}, Item(root), 3, 0);
    // The value is a sum of fractions in floating point, so it may miss 100 by a rounding error.
    EXPECT_NEAR(progress->value, 100.0, 1e-9);
    // However the search sets the range end while it is in sub-folders, it has to stand at the
    // caller's value when the call returns.
    EXPECT_EQ(progress->rangeEnd, 100.0);
    // One message for each of the two plist files; x.txt is searched past without one.
    ASSERT_EQ(progress->messages.size(), 2);
    EXPECT_TRUE(progress->messages.first().endsWith(QLatin1String("Info.plist")));
    VizuLocalizationAlert::SetPresenter({});
}

} // namespace
