/*
 * Sets custom icons on files and folders and opens pictures, then checks the outcome on real
 * temporary folders. The icon tests call SetIcon, read the stored data and flags back through
 * CustomIcon, and compare the captured log lines, so the wording and order of those lines are part
 * of what is fixed here. The picture tests tell a file read in place from one copied out of a
 * virtual volume by looking for the copy below the global g_TempFolder, which their fixture sets
 * before each test and clears after it.
 */
#include "common/AccessRights.h"
#include "common/TestHome.h"
#include "framework/CustomIcon.h"
#include "framework/Picture.h"
#include "framework/VirtualVolume.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Icons.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace VizuModule_FolderItem;
using Level = VizuModule_Log::e_Level;

// QChar(13) is a carriage return, so the name has five characters and ends in a control character.
// Lookups with Child and stat need this exact name; "icon" alone would be a different file.
const QString kIconName = QStringLiteral("icon") + QChar(13);
const QString kPrefix = QStringLiteral("VizuModule_FolderItem.SetIcon : ");

// One solid colour in a format with alpha: after a lossless PNG round trip any pixel can be
// compared exactly.
QImage RedSquare()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// item is built from folder, so folder has to stay declared before it. GoogleTest makes a new
// fixture object for each test, which gives each one its own folder and its own log.
class SetIconTest : public ::testing::Test
{
protected:
    QString folder = qmtest::MakeTempFolder(QStringLiteral("Frettle Set"));
    FolderItemPtr item = FolderItem::FromPath(folder);
    VizuModule_Log::TestCapture log;
};

TEST_F(SetIconTest, FolderGetsTheIconFileAndTheCustomIconFlag)
{
    // A Variant holding a Picture ends up as PNG bytes in the icon file. The other tests pass text
    // instead, whose bytes are stored as they are, which makes them easy to compare.
    SetIcon(item, Variant(std::make_shared<Picture>(RedSquare())), false);
    const FolderItemPtr iconFile = item->Child(kIconName);
    ASSERT_TRUE(iconFile->Exists());
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(CustomIcon::CustomIconData(*iconFile), "PNG"));
    EXPECT_EQ(stored.pixelColor(3, 3), QColor(Qt::red));
    // The flag belongs to the folder that shows the icon. The icon file inside merely holds the
    // data and must not carry the flag itself.
    EXPECT_TRUE(CustomIcon::GetFolderFlags(*item) & CustomIcon::kHasCustomIcon);
    EXPECT_FALSE(CustomIcon::GetFolderFlags(*iconFile) & CustomIcon::kHasCustomIcon);
    EXPECT_EQ(log.Messages(), (QStringList{kPrefix + QStringLiteral("Removing folderitem custom icon"),
                                           kPrefix + QStringLiteral("Adding folder icon.")}))
        << "a folder without an icon before writes no removal error";
}

TEST_F(SetIconTest, ExistingIconFileIsReusedAndTheDateCanStay)
{
    // The first call creates the icon file and leaves the folder's date free to change. The second
    // call passes true, which saves the date before the work and puts it back at the end.
    SetIcon(item, Variant(QStringLiteral("first icon")), false);
    struct stat before
    {
    };
    // The inode number identifies the file behind the name. If it is the same after the second
    // call, the file was rewritten in place and not deleted and made anew.
    ASSERT_EQ(::stat((folder + QLatin1Char('/') + kIconName).toLocal8Bit().constData(), &before), 0);
    // A fixed date in the past cannot be mistaken for the current time, so a date touched by the
    // second call would show up.
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1300000000);
    ASSERT_TRUE(item->SetModificationDate(date));
    // Drops the lines of the first call, so the exact comparison below covers the second call
    // alone.
    log.Clear();

    SetIcon(item, Variant(QStringLiteral("second icon")), true);
    struct stat after
    {
    };
    ASSERT_EQ(::stat((folder + QLatin1Char('/') + kIconName).toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the icon file is not made again";
    EXPECT_EQ(CustomIcon::CustomIconData(*item->Child(kIconName)), "second icon");
    EXPECT_EQ(item->ModificationDate(), date);
    EXPECT_EQ(log.Messages(), (QStringList{kPrefix + QStringLiteral("Saving folderitem mod date: ") +
                                               Variant::NumberToText(1300000000.0),
                                           kPrefix + QStringLiteral("Removing folderitem custom icon"),
                                           kPrefix + QStringLiteral("Adding folder icon."),
                                           kPrefix + QStringLiteral("Restoring folderitem mod date.")}))
        << log.Messages().join('\n').toStdString();
}

TEST_F(SetIconTest, FileGetsItsOwnIcon)
{
    const FolderItemPtr file = item->Child(QStringLiteral("doc.txt"));
    // Opening for writing and closing again creates the empty file that the icon is attached to.
    QFile f(file->NativePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An older icon is attached first, so the test shows that new data replaces it. For a file the
    // data sit on the file itself and no separate icon file is involved.
    CustomIcon::AddCustomIcon(*file, *IconFamily::FromData("old"));
    SetIcon(file, Variant(QStringLiteral("raw icon data")), false);
    EXPECT_EQ(CustomIcon::CustomIconData(*file), "raw icon data");
    EXPECT_EQ(log.Messages(), (QStringList{kPrefix + QStringLiteral("Removing folderitem custom icon"),
                                           kPrefix + QStringLiteral("Adding file icon.")}));
}

TEST_F(SetIconTest, IconThatCannotBeStoredIsLoggedWithItsCode)
{
    // A pipe cannot carry the icon: the code is logged, nothing else breaks.
    const FolderItemPtr link = item->Child(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(link->Path().c_str(), 0600), 0);
    SetIcon(link, Variant(QStringLiteral("icon")), false);
    const QStringList errors = log.Messages(Level::Error);
    // Removing the old icon and adding the new one fail separately, and the failed removal does
    // not stop the attempt to add. The codes are negative, hence the minus sign that ends each
    // expected text; the number after it is left open.
    ASSERT_EQ(errors.size(), 2) << log.Messages().join('\n').toStdString();
    EXPECT_TRUE(errors[0].startsWith(kPrefix + QStringLiteral("Error removing folderitem custom icon: -")));
    EXPECT_TRUE(errors[1].startsWith(kPrefix + QStringLiteral("Error adding file icon: -")));
}

TEST_F(SetIconTest, NilItemChangesNothing)
{
    // The nil check comes before everything else: although the date is to be kept, no info line
    // about saving it appears.
    SetIcon(nullptr, Variant(QStringLiteral("icon")), true);
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{QStringLiteral("VizuModule_FolderItem.SetIcon : folderitem is nil.")});
    EXPECT_TRUE(log.Messages(Level::Info).isEmpty());
}

TEST_F(SetIconTest, ReadOnlyFolderIsLeftAlone)
{
    // A user such as root may write despite missing write permission, and the test would prove
    // nothing there.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    SetIcon(item, Variant(QStringLiteral("icon")), false);
    // Write permission comes back before the checks, so the temporary folder can be cleared away
    // whatever they find.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(item->Child(kIconName)->Exists());
    // value(0) gives an empty string when there is no warning, so the check fails instead of
    // reading past the end of the list.
    EXPECT_TRUE(
        log.Messages(Level::Warning).value(0).contains(QStringLiteral(" is not writable, permissions:")));
}

// g_TempFolder is shared by the whole process. SetUp points it at a folder of this test and
// TearDown resets it, so a later test does not write into a folder that is not its own.
class OpenAsPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp = qmtest::MakeTempFolder(QStringLiteral("apptemp"));
        g_TempFolder = FolderItem::FromPath(temp);
    }
    void TearDown() override { g_TempFolder.reset(); }

    QString temp;
    QString dir = qmtest::MakeTempFolder(QStringLiteral("pictures"));
};

TEST_F(OpenAsPictureTest, PlainFileIsReadInPlace)
{
    ASSERT_TRUE(RedSquare().save(dir + QStringLiteral("/page.png")));
    const PicturePtr picture = OpenAsPictureVizu(FolderItem::FromPath(dir + QStringLiteral("/page.png")));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 16);
    // The folder TempPictures appears when a picture has to be copied out. Its absence shows that
    // the file was read where it stands.
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/TempPictures")));

    QFile text(dir + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // Contents that are no image give a null picture, so callers have to test the result before
    // using it.
    EXPECT_FALSE(OpenAsPictureVizu(FolderItem::FromPath(dir + QStringLiteral("/notes.txt"))));
}

TEST_F(OpenAsPictureTest, PictureInsideAVirtualVolumeIsCopiedOutFirst)
{
    auto volume = VirtualVolume::Create(FolderItem::FromPath(dir + QStringLiteral("/set.vol")));
    ASSERT_TRUE(volume);
    // The native path of the volume's root is a real folder on disk. Qt can therefore write into
    // it like any other folder, and the same path leads FolderItem back to the item in the volume.
    const QString inside = volume->Root()->NativePath() + QStringLiteral("/Previews/page1.png");
    QDir().mkpath(QFileInfo(inside).path());
    ASSERT_TRUE(RedSquare().save(inside));
    const PicturePtr picture = OpenAsPictureVizu(FolderItem::FromPath(inside));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().pixelColor(0, 0), QColor(Qt::red));
    // The copy bears the bare file name; the Previews part of the path inside the volume is
    // dropped.
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("/TempPictures/page1.png")));
}

} // namespace
