/*
 * Checks that work done through a directory handle stays inside its folder and never follows a
 * symbolic link out of it. Each test gets a fresh pair of sibling folders: the handle is opened on
 * one, which holds links to the other and to a file in it. The operations report errno values,
 * with 0 for success, and the tests look at the disk with std::filesystem to see what really
 * happened.
 */
#include "framework/DirectoryHandle.h"

#include "common/TestHome.h"
#include "tests/common/FileContents.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Kind = DirectoryHandle::Kind;

// Makes missing parent folders and replaces an existing file. The stream is a temporary, so the
// text is flushed and the file closed when the statement ends.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class DirectoryHandleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path base = qmtest::MakeTempFolder(QStringLiteral("handle")).toStdString();
        inside = base / "inside";
        outside = base / "outside";
        Write(outside / "secret.txt", "secret");
        fs::create_directories(inside);
        fs::create_symlink(outside, inside / "folder-link");
        fs::create_symlink(outside / "secret.txt", inside / "file-link");
        int error = 0;
        handle = DirectoryHandle::Open(inside, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // handle without checking it.
        ASSERT_TRUE(handle) << error;
    }

    fs::path inside, outside;
    std::optional<DirectoryHandle> handle;
};

// The cases share one fixture and run in order: the folder link must still exist for the first and
// is removed by the third.
TEST_F(DirectoryHandleTest, NothingIsDoneThroughALink)
{
    const fs::path source = inside.parent_path() / "source.txt";
    Write(source, "new");
    const struct
    {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a link opened as a folder",
         [&] {
             int error = 0;
             EXPECT_FALSE(handle->Folder("folder-link", true, error));
             EXPECT_EQ(error, ELOOP);
         }},
        {"a file copied over a link",
         [&] {
             // The link itself is replaced by a regular file. Had the copy followed it, secret.txt
             // would now read "new".
             EXPECT_EQ(handle->CopyFileIn("file-link", source), 0);
             EXPECT_EQ(handle->KindOf("file-link"), Kind::File);
             EXPECT_EQ(qmtest::ReadBytes(QString::fromStdString((inside / "file-link").string())), "new");
         }},
        {"a link removed",
         [&] {
             EXPECT_EQ(handle->Remove("folder-link"), 0);
             EXPECT_EQ(handle->KindOf("folder-link"), Kind::Missing);
         }},
        {"a folder holding a link removed",
         [&] {
             // The link lies two levels down, so the recursive removal has to delete it as an
             // entry and not descend into its target.
             fs::create_directories(inside / "tree" / "deeper");
             fs::create_symlink(outside, inside / "tree" / "deeper" / "link");
             EXPECT_EQ(handle->Remove("tree"), 0);
             EXPECT_EQ(handle->KindOf("tree"), Kind::Missing);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(qmtest::ReadBytes(QString::fromStdString((outside / "secret.txt").string())), "secret");
        // The count also catches a file newly made through a link, which the check of the secret's
        // text would miss.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    }
}

TEST_F(DirectoryHandleTest, FoldersAreMadeAndCopiesKeepDateAndMode)
{
    int error = 0;
    const std::optional<DirectoryHandle> made = handle->Folder("made", true, error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->Path(), inside / "made");
    const fs::path source = inside.parent_path() / "source.txt";
    Write(source, "data");
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Two days back, so a copy that merely got the current time cannot match.
    const auto when = fs::last_write_time(source) - std::chrono::hours(48);
    fs::last_write_time(source, when);

    EXPECT_EQ(made->CopyFileIn("copy.txt", source), 0);
    EXPECT_EQ(fs::last_write_time(inside / "made" / "copy.txt"), when);
    EXPECT_EQ(fs::status(inside / "made" / "copy.txt").permissions(), fs::status(source).permissions());
    // Uses the name of the existing copy on purpose, so that the next check can show the old
    // contents survived.
    EXPECT_EQ(made->CopyFileIn("copy.txt", inside / "missing"), ENOENT);
    EXPECT_EQ(qmtest::ReadBytes(QString::fromStdString((inside / "made" / "copy.txt").string())), "data")
        << "a failed copy leaves the old file";
    EXPECT_EQ(handle->CopyFileIn("made", source), EISDIR) << "a folder is never replaced by a file";
    // Counted after one successful and one failed copy into this folder, so leftovers of either
    // would show.
    EXPECT_EQ(std::distance(fs::directory_iterator(inside / "made"), fs::directory_iterator()), 1)
        << "no temporary file is left";
}

} // namespace
