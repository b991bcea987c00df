// The trash at the top of another disk than the home's, where every user may
// put a folder of the trash's name: a file goes only into the user's own.
#include "framework/Trash.h"

#include "common/FileContents.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A disk of its own that every user may write at its top, as /tmp often is.
const QString kSharedDisk = QStringLiteral("/dev/shm");

TEST(Trash, OnAnotherDiskAFileGoesOnlyIntoATrashThatIsTheUsersOwnFolder)
{
    const QStorageInfo disk(kSharedDisk);
    if (!disk.isValid() || disk.rootPath() != kSharedDisk || disk == QStorageInfo(QDir::home()) ||
        !QFileInfo(kSharedDisk).isWritable())
        GTEST_SKIP() << "no writable disk of its own at " << kSharedDisk.toStdString();
    const QString trash = kSharedDisk + QStringLiteral("/.Trash-") + QString::number(::getuid());
    // A trash there is the user's, not the test's to change.
    if (QFileInfo(trash).exists() || QFileInfo(trash).isSymLink() ||
        QFileInfo::exists(kSharedDisk + QStringLiteral("/.Trash")))
        GTEST_SKIP() << "a trash stands in " << kSharedDisk.toStdString();
    QTemporaryDir files(kSharedDisk + QStringLiteral("/qmtest-trash-XXXXXX"));
    ASSERT_TRUE(files.isValid());
    const QString elsewhere = files.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    const struct
    {
        const char* what;
        bool root; // needs the right to give a folder away
        std::function<bool()> make;
        bool moved;
    } cases[] = {
        {"the user's own folder", false, [&] { return QDir().mkdir(trash); }, true},
        {"a link to a folder elsewhere", false, [&] { return QFile::link(elsewhere, trash); }, false},
        {"another user's folder", true,
         [&] {
             return QDir().mkdir(trash) && ::chmod(QFile::encodeName(trash).constData(), 0777) == 0 &&
                    ::chown(QFile::encodeName(trash).constData(), 65534, 65534) == 0;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.root && ::geteuid() != 0) continue;
        const QString file = files.filePath(QStringLiteral("Back.qmas"));
        ASSERT_TRUE(qmtest::WriteBytes(file, "returned"));
        ASSERT_TRUE(c.make());
        EXPECT_EQ(Trash::MoveToTrash(file), c.moved);
        EXPECT_EQ(QFileInfo::exists(file), !c.moved);
        if (!c.moved) {
            EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/files")));
        }
        if (QFileInfo(trash).isSymLink())
            QFile::remove(trash);
        else
            QDir(trash).removeRecursively();
        QFile::remove(file);
    }
}

} // namespace
