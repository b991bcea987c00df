// IDML packages held by the layout host: read whole, written back entry by
// entry with unchanged entries as they were, "mimetype" first and stored, and
// never a damaged target when a write fails.
#include "layouthost/HostPackage.h"

#include "tests/common/FileContents.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using layouthost::HostPackage;
using qmtest::PackageEntry;

namespace {

// Loads packages with HostPackage, saves them under another name and compares the two files entry
// by entry through the test helpers, which read the archives on their own. The fixture provides a
// small package that loads; other tests vary its entries to get one that is ordered differently or
// has to be refused. The last test makes a save fail and checks that the target and its folder are
// as before. WriteBytes puts down files that are no packages at all.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void ExpectSameEntries(const std::vector<PackageEntry>& expected, const std::vector<PackageEntry>& actual,
                       const QString& where)
{
    // Entries are compared by position, so their order counts too. Unequal sizes end the
    // comparison here, before the loop could index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << where.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << where.toStdString();
        // Compares inside EXPECT_TRUE so that a failure prints the entry's index and not the full
        // contents of both entries.
        EXPECT_TRUE(actual[i].bytes == expected[i].bytes) << where.toStdString() << ": " << i;
    }
}

class HostPackageTest : public ::testing::Test
{
protected:
    QString m_folder = qmtest::MakeTempFolder(QStringLiteral("package"));
    // Built from m_folder, which therefore has to be declared first: members are initialized in
    // the order of their declaration.
    QString m_small = m_folder + QStringLiteral("/small.indd");

    // A fatal failure here keeps the test's body from running, so the tests can rely on the
    // package being there.
    void SetUp() override { ASSERT_TRUE(qmtest::WriteSmallPackage(m_small)); }
};

TEST_F(HostPackageTest, SamplesAndTheSmallPackageComeBackEntryForEntry)
{
    // The small package is always checked; the samples are added where the folder has any. A size
    // of 1 below means there were none, which is printed but is no failure.
    QStringList packages{m_small};
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    for (const QString& name : samples.entryList({QStringLiteral("*.idml")}))
        packages << samples.filePath(name);
    if (packages.size() == 1) std::printf("no IDML samples here; only the small package is checked\n");

    for (const QString& path : packages) {
        QString error;
        const auto package = HostPackage::Load(path, &error);
        ASSERT_TRUE(package) << path.toStdString() << ": " << error.toStdString();
        // The same name for every package, so from the second one on the save also replaces an
        // existing file.
        const QString saved = m_folder + QStringLiteral("/saved.idml");
        ASSERT_TRUE(package->Save(saved, &error)) << error.toStdString();
        ExpectSameEntries(qmtest::ReadPackage(path), qmtest::ReadPackage(saved), path);
        // An empty text means that no problem was found in the header.
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(saved), QString());
    }
}

TEST_F(HostPackageTest, AMimetypeFoundLaterIsWrittenFirstAndStored)
{
    std::vector<PackageEntry> entries = qmtest::SmallPackageEntries();
    // Moves the first entry to the end and keeps the others in order: a, b, c becomes b, c, a.
    std::rotate(entries.begin(), entries.begin() + 1, entries.end()); // "mimetype" last, deflated
    const QString path = m_folder + QStringLiteral("/late.indd");
    ASSERT_TRUE(qmtest::WritePackage(path, entries));
    QString error;
    const auto package = HostPackage::Load(path, &error);
    ASSERT_TRUE(package) << error.toStdString();
    const QString saved = m_folder + QStringLiteral("/early.indd");
    ASSERT_TRUE(package->Save(saved, &error)) << error.toStdString();
    // Compared with the order before the rotation: only "mimetype" may move, and the other entries
    // keep their sequence.
    ExpectSameEntries(qmtest::SmallPackageEntries(), qmtest::ReadPackage(saved), saved);
    EXPECT_EQ(qmtest::MimetypeHeaderProblem(saved), QString());
}

TEST_F(HostPackageTest, AChangedEntryIsWrittenFromItsDocumentAndNothingElseChanges)
{
    QString error;
    const auto package = HostPackage::Load(m_small, &error);
    ASSERT_TRUE(package) << error.toStdString();
    // Finds the entry's path by the name of its part. The path is then the key for Root and
    // MarkChanged, and the assertion below makes sure the right document is edited.
    const QString preferences = package->PartEntry("Preferences");
    ASSERT_EQ(preferences, QStringLiteral("Resources/Preferences.xml"));
    package->Root(preferences).child("ViewPreference").attribute("RulerOrigin").set_value("SpreadOrigin");
    package->MarkChanged(preferences);
    const QString saved = m_folder + QStringLiteral("/changed.indd");
    ASSERT_TRUE(package->Save(saved, &error)) << error.toStdString();

    // The expectation is made by replacing the one attribute in the original bytes. The changed
    // entry must therefore be written with everything around that attribute just as it was, and
    // the other entries must match byte for byte.
    std::vector<PackageEntry> expected = qmtest::SmallPackageEntries();
    for (PackageEntry& entry : expected)
        if (entry.name == preferences)
            entry.bytes.replace("RulerOrigin=\"PageOrigin\"", "RulerOrigin=\"SpreadOrigin\"");
    ExpectSameEntries(expected, qmtest::ReadPackage(saved), saved);
}

TEST_F(HostPackageTest, WhatIsNoIdmlPackageIsRefusedWithItsReason)
{
    const auto without = [](const QString& name) {
        std::vector<PackageEntry> entries = qmtest::SmallPackageEntries();
        std::erase_if(entries, [&](const PackageEntry& e) { return e.name == name; });
        return entries;
    };
    const auto replaced = [](const QString& name, const QByteArray& bytes) {
        std::vector<PackageEntry> entries = qmtest::SmallPackageEntries();
        for (PackageEntry& entry : entries)
            if (entry.name == name) entry.bytes = bytes;
        return entries;
    };
    // The entry's content is harmless XML; it is the name alone that has to be refused.
    const auto with = [](const QString& name) {
        std::vector<PackageEntry> entries = qmtest::SmallPackageEntries();
        entries.push_back({name, "<Planted/>"});
        return entries;
    };
    // Many stories, large enough to be parsed on several threads, two of them broken.
    const auto longWithTwoBroken = [] {
        std::vector<PackageEntry> entries = qmtest::SmallPackageEntries();
        // 23 characters 2,000 times make 46,000 bytes for each whole story, about 2.7 MB for the
        // 58 of them.
        const QByteArray filler = QByteArray("<Content>text</Content>").repeated(2000);
        for (int i = 0; i < 60; ++i) {
            // Stories 17 and 45 break off after their opening tags. The error has to name 17, the
            // earlier one in the package, whichever of the two is found broken first.
            const QByteArray story = i == 17 || i == 45
                                         ? "<idPkg:Story><Story>"
                                         : "<idPkg:Story><Story>" + filler + "</Story></idPkg:Story>";
            entries.push_back({QStringLiteral("Stories/Story_long%1.xml").arg(i), story});
        }
        return entries;
    };
    struct Case
    {
        const char* what;
        std::vector<PackageEntry> entries; // empty: the file holds plain text
        const char* reason;
    };
    // Each reason quotes the entry at fault, so a refusal for some other cause does not pass. In
    // the row with backslashes the first ".." only leaves "Resources" and the second climbs above
    // the package, so backslashes must count as separators too.
    const std::vector<Case> cases{
        {"plain text", {}, "not a zip archive"},
        {"no mimetype", without(QStringLiteral("mimetype")), "\"mimetype\""},
        {"another mimetype", replaced(QStringLiteral("mimetype"), "application/zip"), "\"mimetype\""},
        {"no designmap", without(QStringLiteral("designmap.xml")), "\"designmap.xml\""},
        {"designmap of another root", replaced(QStringLiteral("designmap.xml"), "<Other/>"),
         "\"designmap.xml\""},
        {"a broken story", replaced(QStringLiteral("Stories/Story_u1.xml"), "<idPkg:Story><Story>"),
         "\"Stories/Story_u1.xml\" is not well-formed XML"},
        {"the first of two broken stories", longWithTwoBroken(),
         "\"Stories/Story_long17.xml\" is not well-formed XML"},
        {"an entry above the folder", with(QStringLiteral("../../x.xml")), "\"../../x.xml\" leads out"},
        {"an absolute entry", with(QStringLiteral("/tmp/x.xml")), "\"/tmp/x.xml\" leads out"},
        {"an entry above the folder by backslashes", with(QStringLiteral("Resources\\..\\..\\x.xml")),
         "\"Resources\\..\\..\\x.xml\" leads out"},
    };
    for (const Case& c : cases) {
        const QString path = m_folder + QStringLiteral("/case.indd");
        // Each case uses the same path, so the file of the case before is removed first.
        QFile::remove(path);
        if (c.entries.empty())
            WriteBytes(path, "Some notes, not a package.");
        else
            ASSERT_TRUE(qmtest::WritePackage(path, c.entries)) << c.what;
        QString error;
        EXPECT_FALSE(HostPackage::Load(path, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.what << ": " << error.toStdString();
    }
    QString error;
    // A file that does not exist has to give a reason as well, though its wording is left open.
    EXPECT_FALSE(HostPackage::Load(m_folder + QStringLiteral("/missing.indd"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(HostPackageTest, AFailedSaveLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    // Passes no place for an error text, which Load accepts.
    const auto package = HostPackage::Load(m_small, nullptr);
    ASSERT_TRUE(package);
    const QString target = m_folder + QStringLiteral("/target.indd");
    WriteBytes(target, "the file the save would replace");
    QString error;
    {
        // Stands in for a disk that fills up while the package is written. The limit is in force
        // only in this block, so that it does not affect the checks and the second save below.
        const qmtest::FileSizeLimit fullDisk(200);
        EXPECT_FALSE(package->Save(target, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(qmtest::ReadBytes(target), QByteArray("the file the save would replace"));
    // Compares the whole list of names, so an extra file left in the folder by the failed save
    // would show.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("small.indd"), QStringLiteral("target.indd")}));

    // Save does not create a missing folder; it reports failure.
    EXPECT_FALSE(package->Save(m_folder + QStringLiteral("/no such folder/target.indd"), &error));
}

} // namespace
