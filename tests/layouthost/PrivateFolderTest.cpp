// The check that keeps the scripts' temporary folder private to the user.
#include "layouthost/HostFiles.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using layouthost::HostFiles;

namespace {

// Builds one path per case in a temporary folder and checks the text PrivateFolderProblem returns
// for it, where empty text means that the folder passes. The expected owner is an argument, so a
// foreign owner is tested by asking for me + 1, with no need to change the folder's real owner.
TEST(PrivateFolderTest, OnlyARealFolderOfTheOwnerWithMode0700Passes)
{
    const QString base = qmtest::MakeTempFolder();
    const auto makeFolder = [](const QString& path, mode_t mode) {
        // The mode is set by a separate chmod because the umask would otherwise take bits away
        // from a newly made folder.
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> make;
        uid_t owner;
        const char* problem;
    };
    const uid_t me = ::geteuid();
    // The link points to a folder that would pass, so the check must look at the link itself and
    // not follow it. The plain file does not have mode 0700 either, yet its kind is what must be
    // reported.
    const Case cases[] = {
        {"private", [&](const QString& p) { makeFolder(p, 0700); }, me, ""},
        {"open to the group", [&](const QString& p) { makeFolder(p, 0750); }, me,
         "its mode is 0750, not 0700"},
        {"open to all", [&](const QString& p) { makeFolder(p, 0777); }, me, "its mode is 0777, not 0700"},
        {"another owner's", [&](const QString& p) { makeFolder(p, 0700); }, me + 1,
         "it belongs to another user"},
        {"a link to a private folder",
         [&](const QString& p) {
             makeFolder(p + QStringLiteral("-target"), 0700);
             QFile::link(p + QStringLiteral("-target"), p);
         },
         me, "it is a symbolic link"},
        {"a file",
         [](const QString& p) {
             QFile file(p);
             file.open(QIODevice::WriteOnly);
         },
         me, "it is not a folder"},
        {"missing", [](const QString&) {}, me, "it cannot be read: No such file or directory"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const QString path = base + QStringLiteral("/case") + QString::number(index++);
        c.make(path);
        EXPECT_EQ(HostFiles::PrivateFolderProblem(path, c.owner), QString::fromUtf8(c.problem)) << c.name;
    }
}

} // namespace
