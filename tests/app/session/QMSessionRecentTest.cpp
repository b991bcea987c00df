// The recent Frettle Sets: additions, the cut of a full list, the file of
// title and path lines read back, and the stored entries a windowless session
// keeps.

#include "app/SessionTestSupport.h"

#include <random>

using namespace sessiontest;

namespace {

using RecentFrettleSets = SessionFixture;

// Drops the folders and keeps the order of the list, so first() is the front entry, which is the
// newest after additions and the file's first pair after a load.
QStringList Titles(const std::vector<std::pair<QString, FolderItemPtr>>& entries)
{
    QStringList titles;
    for (const auto& [title, folder] : entries)
        titles << title;
    return titles;
}

// A file of pairs as the program writes it.
QString PairsText(const QList<std::pair<QString, QString>>& pairs)
{
    // Every line ends in LF, the last one too, so text split at LF has one empty string behind the
    // last path. No pairs give an empty text.
    QString text;
    for (const auto& [title, path] : pairs)
        text += title + QLatin1Char('\n') + path + QLatin1Char('\n');
    return text;
}

TEST_F(RecentFrettleSets, AFullListGivesWayToTheNewestAddition)
{
    const auto session = NewSession();
    // The 25 titles all differ, so no addition replaces an earlier one and only the limit can
    // shorten the list.
    for (int i = 0; i < 25; ++i)
        session->AddRecentFrettleSet(QStringLiteral("Set %1").arg(i),
                                     MakeFolder(QStringLiteral("Set%1.qmts").arg(i)));
    const auto entries = session->GetRecentFrettleSets();
    // Additions are cut at 22 entries, while a load stops at 20, as a later test checks. Of Set 0
    // to Set 24, Set 0, Set 1 and Set 2 are gone.
    ASSERT_EQ(entries.size(), 22U);
    // The newest first; the three added longest ago gave way.
    EXPECT_EQ(Titles(entries).first(), QStringLiteral("Set 24"));
    EXPECT_EQ(Titles(entries).last(), QStringLiteral("Set 3"));
    const QStringList lines = RecentLines();
    // 22 entries of two lines make 44. The 45th string is the empty rest behind the last LF.
    ASSERT_EQ(lines.size(), 45); // 44 lines, each ended by LF
    EXPECT_EQ(lines.last(), QString());
    // Titles stand at even indexes and their paths at the odd ones that follow, newest entry
    // first, as in the list itself.
    EXPECT_EQ(lines[0], QStringLiteral("Set 24"));
    EXPECT_EQ(lines[1], Path(QStringLiteral("sets/Set24.qmts")));
}

TEST_F(RecentFrettleSets, TheSameTitleAgainKeepsOneEntryWithTheNewFolder)
{
    const auto session = NewSession();
    session->AddRecentFrettleSet(QStringLiteral("Letters"), MakeFolder(QStringLiteral("Old/Letters.qmts")));
    session->AddRecentFrettleSet(QStringLiteral("Proofs"), MakeFolder(QStringLiteral("Proofs.qmts")));
    // Titles compare without letter case.
    session->AddRecentFrettleSet(QStringLiteral("LETTERS"), MakeFolder(QStringLiteral("New/Letters.qmts")));
    const auto entries = session->GetRecentFrettleSets();
    // Three additions leave two entries: the third takes the place of the first, moves to the
    // front, and brings its own spelling of the title and its own folder.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].first, QStringLiteral("LETTERS"));
    EXPECT_EQ(entries[0].second->NativePath(), Path(QStringLiteral("sets/New/Letters.qmts")));
    // Two entries make four lines and the empty rest. A sixth or seventh string would mean that
    // the replaced entry is still in the file.
    EXPECT_EQ(RecentLines().size(), 5);
}

TEST_F(RecentFrettleSets, TheFileIsReadUpToTwentyGoodPairs)
{
    struct Case
    {
        const char* name;
        int pairs;
        // Adds a title without a path line at the end of the file.
        bool oddLastLine;
        // Index of the pair whose folder is removed before the file is written, or -1 to keep them
        // all.
        int deleted;
        int expected;
    };
    // In the third row pairs 0 to 20 are written and pair 4 has no folder, so 0 to 3 and 5 to 20
    // load, which is 20. If the missing one counted towards the limit, reading would stop at pair
    // 19 and only 19 would load.
    for (const Case& test :
         std::vector<Case>{{"30 pairs load 20", 30, false, -1, 20},
                           {"an odd last line is ignored", 3, true, -1, 3},
                           {"a deleted folder is skipped and not counted", 21, false, 4, 20},
                           {"an empty file loads nothing", 0, false, -1, 0}}) {
        SCOPED_TRACE(test.name);
        QList<std::pair<QString, QString>> pairs;
        for (int i = 0; i < test.pairs; ++i) {
            const FolderItemPtr folder = MakeFolder(QStringLiteral("Read%1.qmts").arg(i));
            // The directory goes but its path is still written below, as when a user deletes a set
            // that the file remembers.
            if (i == test.deleted) QDir(folder->NativePath()).removeRecursively();
            pairs.append({QStringLiteral("Read %1").arg(i), folder->NativePath()});
        }
        WriteText(RecentFile(),
                  PairsText(pairs) + (test.oddLastLine ? QStringLiteral("Orphan\n") : QString()));
        const auto session = NewSession();
        // Cleared after the session is set up, so the warnings counted below come from the load
        // alone.
        log.Clear();
        session->LoadRecentFrettleSets();
        const QStringList titles = Titles(session->GetRecentFrettleSets());
        EXPECT_EQ(titles.size(), test.expected);
        EXPECT_FALSE(titles.contains(QStringLiteral("Orphan")));
        // "Read 4" is a valid entry in the row with 30 pairs, so its absence is demanded only
        // where its folder was deleted.
        EXPECT_FALSE(titles.contains(QStringLiteral("Read 4")) && test.deleted == 4);
        if (test.expected > 0) {
            // A load keeps the order of the file: the first pair becomes the front entry.
            EXPECT_EQ(titles.first(), QStringLiteral("Read 0"));
        }
        // Only the deleted folder is worth a warning. The odd last line and the pairs beyond the
        // twentieth are passed over without one.
        EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("QMSession.LoadRecentFrettleSets")).size(),
                  test.deleted >= 0 ? 1 : 0);
        // Loading never writes.
        EXPECT_EQ(qmtest::ReadText(RecentFile()),
                  PairsText(pairs) + (test.oddLastLine ? QStringLiteral("Orphan\n") : QString()));
        // Each row needs a session of its own, so this one is taken down before the next file is
        // written.
        session->Destructor();
        sessions.clear();
        MenuBarAsSetUp();
    }
}

// Folders whose names begin or end with a blank, the last in the file too,
// read back as the file system holds them.
TEST_F(RecentFrettleSets, FoldersNamedWithBlanksAtTheirEndsReadBackAsTheyAre)
{
    const FolderItemPtr proofs = MakeFolder(QStringLiteral(" Proofs.qmts"));
    // One blank ends the parent folder's name and another the path itself. As the last line of the
    // file, this path would also lose its blank if the whole text were trimmed.
    const FolderItemPtr letters = MakeFolder(QStringLiteral("Kunde /Letters.qmts "));
    WriteText(RecentFile(), PairsText({{QStringLiteral("Proofs"), proofs->NativePath()},
                                       {QStringLiteral("Letters"), letters->NativePath()}}));
    const auto session = NewSession();
    session->LoadRecentFrettleSets();
    const auto entries = session->GetRecentFrettleSets();
    // A trimmed path would name a folder that does not exist, and a load skips those, so a lost
    // blank already shows in this count.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].second->NativePath(), proofs->NativePath());
    EXPECT_EQ(entries[1].second->NativePath(), letters->NativePath());
}

TEST_F(RecentFrettleSets, AWindowlessSessionsAdditionKeepsTheStoredEntries)
{
    const FolderItemPtr stored = MakeFolder(QStringLiteral("Stored.qmts"));
    WriteText(RecentFile(), PairsText({{QStringLiteral("Stored"), stored->NativePath()}}));
    const auto session = NewSession(false);
    session->Start();
    // A windowless start leaves the list in memory empty, so the stored pair expected below can
    // only come from the file.
    EXPECT_TRUE(session->GetRecentFrettleSets().empty());
    session->AddRecentFrettleSet(QStringLiteral("Made by a command"),
                                 MakeFolder(QStringLiteral("Command.qmts")));
    // The new pair goes in front of the stored one. Writing just the list in memory would have
    // lost "Stored".
    EXPECT_EQ(RecentLines(), (QStringList{"Made by a command", Path(QStringLiteral("sets/Command.qmts")),
                                          "Stored", stored->NativePath(), ""}));
}

TEST_F(RecentFrettleSets, ClearingWritesAnEmptyFileThatLoadsNothing)
{
    const auto session = NewSession();
    session->AddRecentFrettleSet(QStringLiteral("Letters"), MakeFolder(QStringLiteral("Letters.qmts")));
    session->ClearRecentFrettleSets();
    // Clearing leaves an empty file in place and does not delete it.
    EXPECT_TRUE(QFile::exists(RecentFile()));
    EXPECT_TRUE(qmtest::ReadText(RecentFile()).isEmpty());
    session->LoadRecentFrettleSets();
    EXPECT_TRUE(session->GetRecentFrettleSets().empty());
}

TEST_F(RecentFrettleSets, WhatWouldShiftTheLinesOrIsGoneIsLeftOutOfTheFile)
{
    const auto session = NewSession();
    session->AddRecentFrettleSet(QStringLiteral("Plain"), MakeFolder(QStringLiteral("Plain.qmts")));
    // Written as it is, this title would fill two lines, and "Lines" would be read as its path,
    // with each later pair shifted by one line.
    session->AddRecentFrettleSet(QStringLiteral("Two\nLines"), MakeFolder(QStringLiteral("Two.qmts")));
    session->AddRecentFrettleSet(QStringLiteral("Path"), MakeFolder(QStringLiteral("Odd\nPath.qmts")));
    const FolderItemPtr gone = MakeFolder(QStringLiteral("Gone.qmts"));
    // The item outlives its directory, so the session is handed a folder that no longer exists.
    QDir(gone->NativePath()).removeRecursively();
    session->AddRecentFrettleSet(QStringLiteral("Gone"), gone);
    EXPECT_EQ(RecentLines(), (QStringList{"Plain", Path(QStringLiteral("sets/Plain.qmts")), ""}));
    EXPECT_FALSE(LinesContaining(Level::Warning, QStringLiteral("holds a line break")).isEmpty());
    // They stay in memory.
    EXPECT_EQ(session->GetRecentFrettleSets().size(), 4U);
    // What the file holds reads back as it was written.
    session->LoadRecentFrettleSets();
    // A load replaces the list in memory and does not add to it: four entries become the one that
    // the file holds.
    EXPECT_EQ(Titles(session->GetRecentFrettleSets()), QStringList{"Plain"});
}

TEST_F(RecentFrettleSets, TasksAddFromTheirThreads)
{
    const auto session = NewSession();
    // All folders are made before the first thread starts, so the threads only read this vector.
    std::vector<FolderItemPtr> folders;
    for (int i = 0; i < 8; ++i)
        folders.push_back(MakeFolder(QStringLiteral("Thread%1.qmts").arg(i)));
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing it. The references
    // stay valid because all threads are joined before the test ends.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Thread t starts at title t * 2 and walks round the eight titles, so 20 steps meet
            // each title at least twice. With t = 3 and i = 5 the title is (6 + 5) % 8 = 3. The
            // threads thus keep replacing each other's entries.
            for (int i = 0; i < 20; ++i)
                session->AddRecentFrettleSet(QStringLiteral("Thread %1").arg((t * 2 + i) % 8),
                                             folders[(t * 2 + i) % 8]);
        });
    for (std::thread& thread : threads)
        thread.join();
    // 80 additions of eight titles must leave eight entries: fewer would be lost ones, more would
    // be doubles. The file then has 16 lines and the empty rest.
    EXPECT_EQ(session->GetRecentFrettleSets().size(), 8U);
    EXPECT_EQ(RecentLines().size(), 17);
}

TEST_F(RecentFrettleSets, NothingHappensOnASessionNotSetUp)
{
    // Made directly and not through NewSession, so none of the set-up has run.
    const auto session = std::make_shared<QMSession>();
    session->AddRecentFrettleSet(QStringLiteral("Letters"), MakeFolder(QStringLiteral("Letters.qmts")));
    session->ClearRecentFrettleSets();
    session->LoadRecentFrettleSets();
    // Neither the addition nor the clearing may create the file.
    EXPECT_FALSE(QFile::exists(RecentFile()));
    EXPECT_TRUE(session->GetRecentFrettleSets().empty());
}

// Random additions (new titles, known titles in another letter case, titles
// and folder names with a line break), deleted folders and clearings, each
// checked against a plain model of the list; the file then reads back as the
// list holds it, less what could not be written, up to twenty entries.
TEST_F(RecentFrettleSets, WhatTheListHoldsReadsBackFromTheFile)
{
    struct Entry
    {
        QString title;
        FolderItemPtr folder;
    };
    // Asked after the last step, so a folder deleted after its entry was written also counts as
    // unwritable: its lines may still be in the file, but the load skips them.
    const auto writable = [](const Entry& entry) {
        const QString path = entry.folder->NativePath();
        return QDir(path).exists() && !entry.title.contains(QLatin1Char('\n')) &&
               !path.contains(QLatin1Char('\n'));
    };
    // Fixed seeds give the same steps in every run, so a failure can be repeated from the seed and
    // the step in its message.
    for (const unsigned seed : {11U, 29U, 47U, 83U}) {
        SCOPED_TRACE(seed);
        QFile::remove(RecentFile());
        std::mt19937 random(seed);
        const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
        const auto session = NewSession();
        std::vector<Entry> model;
        // Numbers new titles and all folders. With seed 11 and made at 7, a new title is "Set 7"
        // and its folder "11-7.qmts". It rises with each addition, so a known title also gets a
        // new folder.
        int made = 0;
        for (int step = 0; step < 80; ++step) {
            // 0 to 4 clears, 5 to 11 deletes a folder, 12 to 29 adds a known title again and 30 to
            // 99 adds a new one. While the model is empty, 5 to 29 adds a new title too.
            const int roll = static_cast<int>(random() % 100);
            if (roll < 5) {
                session->ClearRecentFrettleSets();
                model.clear();
                continue;
            }
            if (roll < 12 && !model.empty()) {
                // Only the directory goes. The entry stays in the model, as the session also keeps
                // it in memory.
                QDir(model[random() % model.size()].folder->NativePath()).removeRecursively();
                continue;
            }
            QString title;
            if (roll < 30 && !model.empty()) {
                title = model[random() % model.size()].title;
                title = chance(50) ? title.toUpper() : title.toLower();
            } else {
                title = QStringLiteral("Set %1").arg(made);
                if (chance(8)) title += QStringLiteral("\nsecond line");
            }
            const QString name = QStringLiteral("%1-%2%3.qmts")
                                     .arg(seed)
                                     .arg(made++)
                                     .arg(chance(5) ? QStringLiteral("\nodd") : QString());
            const FolderItemPtr folder = MakeFolder(name);
            session->AddRecentFrettleSet(title, folder);
            // The old entry goes before the cut. In a full list of 22, a known title leaves 21, so
            // nothing else is pushed out.
            std::erase_if(model, [&](const Entry& entry) {
                return entry.title.compare(title, Qt::CaseInsensitive) == 0;
            });
            // Cutting to 21 leaves room for the insertion below, which brings the list to 22 at
            // most.
            if (model.size() > 21) model.resize(21);
            model.insert(model.begin(), {title, folder});

            const auto entries = session->GetRecentFrettleSets();
            // Ends the test when the sizes differ, since the loop below indexes both lists by the
            // model's size.
            ASSERT_EQ(entries.size(), model.size()) << step;
            for (size_t i = 0; i < model.size(); ++i) {
                EXPECT_EQ(entries[i].first, model[i].title) << step;
                EXPECT_EQ(entries[i].second->NativePath(), model[i].folder->NativePath()) << step;
            }
        }
        QStringList expected;
        // Entries that cannot be read back do not use up the limit: with 22 entries and one of
        // them unwritable, the first 20 of the other 21 are expected.
        for (const Entry& entry : model)
            if (writable(entry) && expected.size() < 20) expected << entry.title;
        session->LoadRecentFrettleSets();
        EXPECT_EQ(Titles(session->GetRecentFrettleSets()), expected);
        session->Destructor();
        sessions.clear();
        MenuBarAsSetUp();
    }
}

} // namespace
