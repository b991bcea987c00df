// Files staged ahead and put in place later: they take the place of the file
// named in the folder they were staged in (its mode kept), are refused over
// what is no regular file and anywhere else with what stands there untouched,
// and leave nothing behind when never placed.
#include "framework/StagedFile.h"

#include "common/TestHome.h"
#include "tests/common/FileContents.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void Write(const QString& path, const char* text)
{
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

class StagedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qmtest::MakeTempFolder(QStringLiteral("staged"));
        other = folder + QStringLiteral("/other");
        ASSERT_TRUE(QDir().mkpath(other));
    }

    // Every file of a folder, hidden ones too.
    static QStringList Held(const QString& in)
    {
        return QDir(in).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString folder;
    QString other;
};

} // namespace

TEST_F(StagedFileTest, TakesThePlaceOfTheFileKeepingItsModeOnce)
{
    const QString path = folder + QStringLiteral("/page.jpg");
    Write(path, "old");
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0640), 0);
    std::unique_ptr<StagedFile> staged = StagedFile::Write(folder, "new");
    ASSERT_TRUE(staged);
    EXPECT_EQ(qmtest::ReadBytes(path), "old");
    EXPECT_EQ(Held(folder).size(), 2);

    EXPECT_TRUE(staged->PlaceAt(path));
    EXPECT_EQ(qmtest::ReadBytes(path), "new");
    struct stat info = {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_FALSE(staged->PlaceAt(folder + QStringLiteral("/again.jpg")));
    staged.reset();
    EXPECT_EQ(Held(folder), QStringList{QStringLiteral("page.jpg")});
}

// Nothing but a regular file is replaced: neither a link (nor its target),
// nor a FIFO, which a write would block on or feed.
TEST_F(StagedFileTest, WhatIsNoRegularFileStaysAsItIs)
{
    const QString target = folder + QStringLiteral("/target.jpg");
    const QString link = folder + QStringLiteral("/link.jpg");
    const QString fifo = folder + QStringLiteral("/fifo.jpg");
    Write(target, "old");
    fs::create_symlink(target.toStdString(), link.toStdString());
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {link, fifo}) {
        std::unique_ptr<StagedFile> staged = StagedFile::Write(folder, "new");
        ASSERT_TRUE(staged);
        EXPECT_FALSE(staged->PlaceAt(path)) << path.toStdString();
        staged.reset();
        EXPECT_EQ(Held(folder).size(), 3) << path.toStdString();
    }
    EXPECT_TRUE(fs::is_symlink(link.toStdString()));
    EXPECT_TRUE(fs::is_fifo(fifo.toStdString()));
    EXPECT_EQ(qmtest::ReadBytes(target), "old");
}

TEST_F(StagedFileTest, ElsewhereTheFileStaysAndNothingIsLeftBehind)
{
    Write(other + QStringLiteral("/page.jpg"), "old");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/a-folder.jpg")));
    for (const QString& path :
         {other + QStringLiteral("/page.jpg"), other + QStringLiteral("/new.jpg"),
          folder + QStringLiteral("/a-folder.jpg"), QStringLiteral("relative.jpg"), QString()}) {
        std::unique_ptr<StagedFile> staged = StagedFile::Write(folder, "new");
        ASSERT_TRUE(staged);
        EXPECT_FALSE(staged->PlaceAt(path)) << path.toStdString();
        staged.reset();
        EXPECT_TRUE(Held(folder).isEmpty()) << path.toStdString();
    }
    EXPECT_EQ(Held(other), QStringList{QStringLiteral("page.jpg")});
    EXPECT_EQ(qmtest::ReadBytes(other + QStringLiteral("/page.jpg")), "old");
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/a-folder.jpg")).isDir());
    // A folder that is not there takes nothing.
    EXPECT_FALSE(StagedFile::Write(folder + QStringLiteral("/missing"), "new"));
    EXPECT_FALSE(StagedFile::Write(QString(), "new"));
}
