/*
 * Checks that a folder tree packed into one volume file comes back from it, and that damaged files
 * are refused. A test creates or opens a volume, works with plain file calls in the folder that
 * Root() names, and lets Flush or the release of the volume write the tree back. What was written
 * is judged by opening the file again or by reading its bytes and date. Handles are therefore
 * scoped with care: a volume still held has not yet been through the write at release. VolumeBytes
 * builds files by hand, so that their records can contradict each other.
 */
#include "framework/VirtualVolume.h"

#include "common/FileSizeLimit.h"
#include "common/TestHome.h"
#include "tests/common/FileContents.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// ASSERT_TRUE returns from this helper alone, so after a failed open the calling test runs on with
// its failure recorded.
void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void SetDate(const QString& path, const QDateTime& when)
{
    ASSERT_TRUE(FolderItem::FromPath(path)->SetModificationDate(when));
}

// A volume file written record by record, to build damaged and hostile ones.
QByteArray VolumeBytes(const QList<std::pair<QByteArray, QByteArray>>& files, qint64 endCount)
{
    // The length is given because the header holds a NUL, at which a constructor without one would
    // stop after six bytes.
    QByteArray bytes("QMVVOL\0\1", 8);
    QDataStream s(&bytes, QIODevice::Append);
    s.setVersion(QDataStream::Qt_6_0);
    for (const auto& [name, data] : files) {
        // The name's length is written by hand and its bytes raw, as writeRawData puts no length
        // of its own before them.
        s << quint8('F') << quint32(name.size());
        s.writeRawData(name.constData(), int(name.size()));
        s << qint64(0) << qint64(data.size());
        s.writeRawData(data.constData(), int(data.size()));
    }
    // The count comes from the caller and not from files.size(), so that a test can give a wrong
    // one.
    s << quint8('E') << endCount;
    return bytes;
}

class VirtualVolumeTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, and each of these three needs the
    // one before it.
    QString dir = qmtest::MakeTempFolder(QStringLiteral("vvol"));
    QString volumePath = dir + QStringLiteral("/Set.qmvol");
    FolderItemPtr volumeFile = FolderItem::FromPath(volumePath);
};

TEST_F(VirtualVolumeTest, TreeRoundTripsWithNamesContentsAndDates)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1500000000);
    {
        // The block releases this volume before the file is opened again, so what is read below
        // comes from the file and not from a working folder still in use.
        auto volume = VirtualVolume::Create(volumeFile);
        ASSERT_TRUE(volume);
        const QString root = volume->Root()->NativePath();
        WriteFile(root + QStringLiteral("/a.txt"), "alpha");
        WriteFile(root + QStringLiteral("/.hidden"), "h");
        WriteFile(root + QStringLiteral("/Sub dir/Ünïcode €.bin"), QByteArray(250000, '\x7f'));
        WriteFile(root + QStringLiteral("/Sub dir/empty"), QByteArray());
        QDir().mkpath(root + QStringLiteral("/Empty"));
        SetDate(root + QStringLiteral("/a.txt"), when);
        SetDate(root + QStringLiteral("/Sub dir/Ünïcode €.bin"), when.addDays(3));
        // Set last, because creating files in a folder changes the folder's own date.
        SetDate(root + QStringLiteral("/Sub dir"), when.addDays(5));
        ASSERT_TRUE(volume->Flush());
    }
    auto volume = VirtualVolume::Open(volumeFile);
    ASSERT_TRUE(volume);
    const QString root = volume->Root()->NativePath();
    EXPECT_EQ(qmtest::ReadBytes(root + QStringLiteral("/a.txt")), "alpha");
    EXPECT_EQ(qmtest::ReadBytes(root + QStringLiteral("/.hidden")), "h");
    EXPECT_EQ(qmtest::ReadBytes(root + QStringLiteral("/Sub dir/Ünïcode €.bin")), QByteArray(250000, '\x7f'));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Sub dir/empty")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Empty")).isDir());
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/a.txt")).lastModified(), when);
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/Sub dir/Ünïcode €.bin")).lastModified(), when.addDays(3));
    // Unpacking files into the folder moves its date too, so it must be set after they are there.
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/Sub dir")).lastModified(), when.addDays(5));
}

TEST_F(VirtualVolumeTest, ItemsKnowTheirVolumeAndTheirPlaceInIt)
{
    auto volume = VirtualVolume::Create(volumeFile);
    ASSERT_TRUE(volume);
    const FolderItemPtr root = volume->Root();
    EXPECT_EQ(volume->Root(), root) << "the root is the same item on every call";
    // Neither Sub nor x.txt is ever created: an item's volume and place are told without anything
    // on disk.
    const FolderItemPtr inner = root->Child(QStringLiteral("Sub"))->Child(QStringLiteral("x.txt"));
    EXPECT_EQ(VirtualVolume::Of(inner), volume);
    EXPECT_EQ(VirtualVolume::Of(root), volume);
    EXPECT_EQ(volume->PathInVolume(*root), QStringLiteral("/"));
    EXPECT_EQ(volume->PathInVolume(*inner), QStringLiteral("/Sub/x.txt"));
    EXPECT_FALSE(VirtualVolume::Of(volumeFile));
    // This path begins with the root's text yet lies beside it, so a bare prefix comparison would
    // wrongly match.
    EXPECT_FALSE(VirtualVolume::Of(FolderItem::FromPath(root->NativePath() + QStringLiteral("-other"))));
    EXPECT_FALSE(VirtualVolume::Of(FolderItemPtr()));
    const QString rootPath = root->NativePath();
    // The items root and inner are still held here, and do not keep the volume alive.
    volume.reset();
    EXPECT_FALSE(QFileInfo::exists(rootPath)) << "the working folder goes with the volume";
    EXPECT_FALSE(VirtualVolume::Of(FolderItem::FromPath(rootPath + QStringLiteral("/Sub"))));
}

TEST_F(VirtualVolumeTest, ChangesAreWrittenWhenReleasedAndAnUnchangedVolumeIsNotRewritten)
{
    // The returned volume is released at once, leaving a file for Open to find.
    VirtualVolume::Create(volumeFile);
    {
        auto volume = VirtualVolume::Open(volumeFile);
        ASSERT_TRUE(volume);
        WriteFile(volume->Root()->NativePath() + QStringLiteral("/late.txt"), "late");
    }
    // A date long past serves as a marker: a rewrite at the next release would replace it with the
    // present time.
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1400000000);
    SetDate(volumePath, old);
    {
        auto volume = VirtualVolume::Open(volumeFile);
        ASSERT_TRUE(volume);
        EXPECT_EQ(qmtest::ReadBytes(volume->Root()->NativePath() + QStringLiteral("/late.txt")), "late");
    }
    EXPECT_EQ(QFileInfo(volumePath).lastModified(), old);
}

TEST_F(VirtualVolumeTest, DamagedOrForeignFilesGiveNoVolume)
{
    // If VolumeBytes itself were wrong, all the refusals below would pass for the wrong reason, so
    // the sound form is opened first.
    WriteFile(volumePath, VolumeBytes({{"a.txt", "alpha"}}, 1));
    ASSERT_TRUE(VirtualVolume::Open(volumeFile)) << "the hand-made file itself is sound";

    const QByteArray good = VolumeBytes({{"a.txt", "alpha"}}, 1);
    // The end record takes 9 bytes, a tag of 1 and a count of 8. Cutting 9 thus removes exactly
    // that record, while cutting 12 also takes the last 3 bytes of "alpha" and leaves "al" where 5
    // bytes are announced.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not a volume", "PK\3\4 this is something else"},
        {"empty file", QByteArray()},
        {"truncated in the data", good.left(good.size() - 12)},
        {"no end record", good.left(good.size() - 9)},
        {"wrong record count", VolumeBytes({{"a.txt", "alpha"}}, 7)},
        {"parent climbing name", VolumeBytes({{"../escaped.txt", "x"}}, 1)},
        {"absolute name", VolumeBytes({{"/tmp/escaped.txt", "x"}}, 1)},
        {"dot part", VolumeBytes({{"./a.txt", "x"}}, 1)},
    };
    for (const auto& c : cases) {
        WriteFile(volumePath, c.bytes);
        EXPECT_FALSE(VirtualVolume::Open(volumeFile)) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/escaped.txt")));
    EXPECT_FALSE(VirtualVolume::Open(FolderItem::FromPath(dir + QStringLiteral("/missing"))));
    EXPECT_FALSE(VirtualVolume::Open(FolderItem::FromPath(dir)));
}

TEST_F(VirtualVolumeTest, SymbolicLinksInTheTreeAreNotPacked)
{
    WriteFile(dir + QStringLiteral("/outside.txt"), "secret");
    {
        auto volume = VirtualVolume::Create(volumeFile);
        ASSERT_TRUE(volume);
        const QString root = volume->Root()->NativePath();
        ASSERT_TRUE(QFile::link(dir + QStringLiteral("/outside.txt"), root + QStringLiteral("/link.txt")));
        // This link leads to the folder that holds the volume file, so following it would pack the
        // volume into itself.
        ASSERT_TRUE(QFile::link(dir, root + QStringLiteral("/linkdir")));
        // Links are passed over without making the flush fail.
        ASSERT_TRUE(volume->Flush());
    }
    auto volume = VirtualVolume::Open(volumeFile);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->Root()->Count(), 0);
}

TEST_F(VirtualVolumeTest, AFlushThatCannotBeWrittenFailsAndKeepsTheFile)
{
    auto volume = VirtualVolume::Create(volumeFile);
    ASSERT_TRUE(volume);
    const QByteArray empty = qmtest::ReadBytes(volumePath);
    // Written before the limit is set. Its 200000 bytes are stored as they are, so the packed file
    // cannot fit into 100000.
    WriteFile(volume->Root()->NativePath() + QStringLiteral("/big.bin"), QByteArray(200000, 'b'));
    bool flushed = true;
    {
        const qmtest::FileSizeLimit limit(100000);
        // The result is kept and checked after the block, when the limit no longer touches what
        // the test itself does.
        flushed = volume->Flush();
    }
    EXPECT_FALSE(flushed);
    EXPECT_EQ(qmtest::ReadBytes(volumePath), empty);
    // The change is still unwritten, and a release could write it now that the limit is gone, so
    // the volume is discarded first.
    volume->Discard();
}

} // namespace
