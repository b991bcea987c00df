/*
 * Checks the update check against Sparkle feeds on three levels: the ordering of version texts,
 * the parsing of a feed into items, and a whole check from feed address to notice. The whole
 * checks run through a fixture whose updater subclass records its hooks in order, while a
 * presenter shared by the AppcastUpdater class collects what a user would be shown. Both records
 * grow over a test, so a test that runs several cases must clear them before each one. Feeds come
 * from files in a temporary folder or from a local HTTP server.
 */
#include "framework/AppcastUpdater.h"

#include "SetupTestSupport.h"

#include <QTest>
#include <QUrl>

namespace {

// Builds one feed item per version, in the given order, with link, download address and signature
// derived from the version. "2.0.1" thus gives the signature "sig-2.0.1", which lets a test tell
// which item was picked.
QString Feed(std::initializer_list<const char*> versions)
{
    QString items;
    for (const char* version : versions)
        items += QStringLiteral(
                     "<item><title>Release %1</title><link>https://example.com/release/%1</link>"
                     "<sparkle:version>%1</sparkle:version>"
                     "<enclosure url=\"https://example.com/get/%1.tar.gz\" sparkle:edSignature=\"sig-%1\" "
                     "length=\"10\" type=\"application/octet-stream\"/></item>")
                     .arg(QString::fromLatin1(version));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
               "<channel><title>Updates</title>") +
           items + QStringLiteral("</channel></rss>");
}

TEST(AppcastVersions, CompareLikeReleaseNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    // A trailing letter part makes a version older than the same number without it, so "1.9.7"
    // beats "1.9.7b", while an extra number makes it newer, as in "1.0.0" against "1.0". Number
    // parts compare by value: "1.10" beats "1.9" and "010" beats "9". The 21-digit number does not
    // fit into 64 bits and must still win over "2".
    const Case cases[] = {
        {"1.9.7b", "1.9.7b", 0},
        {"1.9.7", "1.9.7b", 1},
        {"1.9.8", "1.9.7b", 1},
        {"1.9.6", "1.9.7b", -1},
        {"1.10", "1.9", 1},
        {"2.0", "1.99.9", 1},
        {"1.0.0", "1.0", 1},
        {"1.0a1", "1.0a2", -1},
        {"1.0b1", "1.0a9", 1},
        {"010", "9", 1},
        {"1.0 beta", "1.0", -1},

        {"123456789012345678901", "2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Appcast::CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order);
        // Swapping the arguments must flip the sign, so each row covers both directions and 0
        // stays 0.
        EXPECT_EQ(Appcast::CompareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order);
    }
}

TEST(AppcastFeedText, ItemsAndTheirFields)
{
    // The first item carries its version as an enclosure attribute, the last as an element of its
    // own; both forms must be read. The middle item has no version and must be dropped, which
    // leaves two of three.
    const QByteArray xml = QByteArrayLiteral(
        "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><title>T</title>"
        "<item><title>Two</title><link>https://example.com/two</link>"
        "<enclosure url=\"https://example.com/two.zip\" sparkle:version=\"2.0\" "
        "sparkle:shortVersionString=\"2.0 final\" sparkle:dsaSignature=\"dsa\"/></item>"
        "<item><title>No version</title></item>"
        "<item><title>One</title><sparkle:version>1.0</sparkle:version></item>"
        "</channel></rss>");
    AppcastFeed feed;
    QString error;
    ASSERT_TRUE(Appcast::ParseFeed(xml, feed, error)) << error.toStdString();
    EXPECT_EQ(feed.title, QStringLiteral("T"));
    ASSERT_EQ(feed.items.size(), 2u);
    EXPECT_EQ(feed.items[0].title, QStringLiteral("Two"));
    EXPECT_EQ(feed.items[0].version, QStringLiteral("2.0"));
    EXPECT_EQ(feed.items[0].displayVersion, QStringLiteral("2.0 final"));
    EXPECT_EQ(feed.items[0].signature, QStringLiteral("dsa"));
    EXPECT_EQ(feed.items[0].downloadURL, QUrl(QStringLiteral("https://example.com/two.zip")));
    EXPECT_EQ(feed.items[0].infoURL, QUrl(QStringLiteral("https://example.com/two")));
    // Without a short version text the display version falls back to the plain version.
    EXPECT_EQ(feed.items[1].displayVersion, QStringLiteral("1.0"));

    // The result is compared by address: it points into feed.items rather than at a copy, so it is
    // valid only as long as the feed and its item list stay unchanged.
    EXPECT_EQ(Appcast::FindNewerItem(feed, QStringLiteral("1.5")), &feed.items[0]);
    EXPECT_EQ(Appcast::FindNewerItem(feed, QStringLiteral("2.0")), nullptr);
}

TEST(AppcastFeedText, BrokenFeedsAreRefused)
{
    // The second text is well-formed XML but no feed; it must be refused just like the truncated,
    // empty and plain texts, each with an error message.
    for (const char* xml : {"<rss><channel><item>", "<html><body/></html>", "", "not xml at all"}) {
        SCOPED_TRACE(xml);
        AppcastFeed feed;
        QString error;
        EXPECT_FALSE(Appcast::ParseFeed(QByteArray(xml), feed, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// Records the events of a check.
class RecordingUpdater : public AppcastUpdater
{
public:
    using AppcastUpdater::AppcastUpdater;
    QStringList events;
    // Keeps the last item found. Clearing the events leaves it in place, so it only tells
    // something about a check that recorded "found".
    AppcastItem found;

protected:
    void DidFinishLoadingAppcast(const AppcastFeed&) override { events << QStringLiteral("loaded"); }
    void DidFindValidUpdate(const AppcastItem& item) override
    {
        events << QStringLiteral("found");
        found = item;
    }
    void DidNotFindUpdate() override { events << QStringLiteral("none"); }
    void DidAbortWithError(const QString&) override { events << QStringLiteral("failed"); }
};

// Gives each test an updater that runs as version 1.9.7b, with its settings in a fresh temporary
// folder.
class AppcastCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qmtest::MakeTempFolder(QStringLiteral("appcast"));
        updater = std::make_unique<RecordingUpdater>(QStringLiteral("1.9.7b"),
                                                     folder + QStringLiteral("/updater.ini"));
        // The presenter is static and captures this fixture, so TearDown has to remove it;
        // otherwise a later notice would call into a destroyed object.
        AppcastUpdater::SetPresenter(
            [this](const AppcastUpdater::Notice& notice) { notices.push_back(notice); });
    }
    void TearDown() override { AppcastUpdater::SetPresenter({}); }

    // Writes the text to a new file on each call, feed-1.xml, feed-2.xml and so on, so that
    // several feeds can exist side by side within one test.
    QString FeedFile(const QString& text)
    {
        const QString path =
            folder + QStringLiteral("/feed-") + QString::number(++m_feeds) + QStringLiteral(".xml");
        sttest::WriteText(path, text);
        return QUrl::fromLocalFile(path).toString();
    }
    bool RunCheck(const QString& url, bool background)
    {
        updater->SetFeedURL(url);
        if (background)
            updater->CheckForUpdatesInBackground();
        else
            updater->CheckForUpdates();
        // The check finishes asynchronously, so the event loop runs until the updater is idle.
        // False means that it was still busy after 10 seconds, and events and notices can't be
        // judged yet.
        return QTest::qWaitFor([this] { return !updater->UpdateInProgress(); }, 10000);
    }

    QString folder;
    std::unique_ptr<RecordingUpdater> updater;
    std::vector<AppcastUpdater::Notice> notices;

private:
    int m_feeds = 0;
};

TEST_F(AppcastCheck, OlderEqualAndNewerVersions)
{
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> versions;
        bool found;
    };
    const Case cases[] = {
        {"older", {"1.9.6", "1.9.5"}, false},
        {"equal", {"1.9.7b", "1.9.6"}, false},
        {"newer", {"1.9.6", "2.0.1", "1.9.8"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        updater->events.clear();
        notices.clear();
        ASSERT_TRUE(RunCheck(FeedFile(Feed(c.versions)), false));
        EXPECT_EQ(updater->events, QStringList({QStringLiteral("loaded"),
                                                c.found ? QStringLiteral("found") : QStringLiteral("none")}));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].outcome,
                  c.found ? AppcastUpdater::e_Outcome::UpdateFound : AppcastUpdater::e_Outcome::UpToDate);
        EXPECT_EQ(notices[0].currentVersion, QStringLiteral("1.9.7b"));
        if (c.found) {
            EXPECT_EQ(updater->found.version, QStringLiteral("2.0.1"));
            EXPECT_EQ(updater->found.signature, QStringLiteral("sig-2.0.1"));
            EXPECT_EQ(notices[0].item.infoURL, QUrl(QStringLiteral("https://example.com/release/2.0.1")));
        }
    }
}

TEST_F(AppcastCheck, BackgroundCheckShowsOnlyAFoundUpdate)
{
    ASSERT_TRUE(RunCheck(FeedFile(Feed({"1.0"})), true));
    EXPECT_TRUE(notices.empty());
    ASSERT_TRUE(RunCheck(FeedFile(Feed({"3.0"})), true));
    // The notices are not cleared between the two checks, so one entry proves both that the first
    // stayed silent and that the second was shown.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].outcome, AppcastUpdater::e_Outcome::UpdateFound);
}

TEST_F(AppcastCheck, FailedChecksAreReported)
{
    sttest::LocalHttpServer refusing(500);
    // A missing file, a truncated feed, an HTTP error, a plain http address on another host and an
    // empty address all have to end the same way: "failed" alone, without "loaded" before it, and
    // one notice.
    const QString cases[] = {
        QUrl::fromLocalFile(folder + QStringLiteral("/missing.xml")).toString(),
        FeedFile(QStringLiteral("<rss><channel>")),
        refusing.BaseAddress() + QStringLiteral("appcast.xml"),
        QStringLiteral("http://example.com/appcast.xml"),
        QString(),
    };
    for (const QString& url : cases) {
        SCOPED_TRACE(url.toStdString());
        updater->events.clear();
        notices.clear();
        ASSERT_TRUE(RunCheck(url, false));
        EXPECT_EQ(updater->events, QStringList{QStringLiteral("failed")});
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].outcome, AppcastUpdater::e_Outcome::Failed);
    }
}

TEST_F(AppcastCheck, FeedFromALocalServer)
{
    // 1.9.7 counts as newer than the running 1.9.7b, so the final release is offered to users of
    // the beta.
    sttest::LocalHttpServer server(200, Feed({"1.9.7", "1.9.6"}).toUtf8());
    ASSERT_TRUE(RunCheck(server.BaseAddress() + QStringLiteral("appcast.xml"), false));
    EXPECT_EQ(updater->found.version, QStringLiteral("1.9.7"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, QByteArray("GET"));
}

TEST_F(AppcastCheck, SettingsAreKeptBetweenUpdaters)
{
    // The date is valid before any check has run.
    const QDateTime firstStart = updater->LastUpdateCheckDate();
    EXPECT_TRUE(firstStart.isValid());
    EXPECT_FALSE(updater->AutomaticallyChecksForUpdates());
    updater->SetAutomaticallyChecksForUpdates(true);
    ASSERT_TRUE(RunCheck(FeedFile(Feed({"1.0"})), true));

    // The second updater opens the same settings file while the first still exists, so the
    // settings must be available without the first being destroyed.
    RecordingUpdater again(QStringLiteral("1.9.7b"), folder + QStringLiteral("/updater.ini"));
    EXPECT_TRUE(again.AutomaticallyChecksForUpdates());
    EXPECT_GE(again.LastUpdateCheckDate(), firstStart);
}

} // namespace
