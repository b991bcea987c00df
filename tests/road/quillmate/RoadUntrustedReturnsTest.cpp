// Returned files nobody should trust, each imported with the Import button of
// window kMain into a copy of the road's Frettle Set (the road's own set stays for
// its import step). Every one is made from the recipient's real ".qmas": an
// entry that climbs out, an absolute entry, a link entry with a file behind
// it, a cut-off archive, a return of another set. Each is refused with a
// message the user sees, and no file changes anywhere: not in the member, the
// set, the road's folder beside the returned file or the program's temporary
// folder. A returned preference naming a file outside the member is never
// followed.
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/LayoutInstallationsSupport.h"
#include "common/FileContents.h"
#include "common/GuiTestHelpers.h"
#include "common/IdmlPackages.h"
#include "common/ProgramLanguages.h"
#include "common/TextFit.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "road/quillmate/QuillmateRoad.h"
#include "road/RoadFolder.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <map>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

namespace {

namespace WM = VizuModule_WindowManager;
using VizuModule_Tasks::e_TaskResult;

// Every file below the folder, links included, with the digest of its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QCryptographicHash::hash(qmtest::ReadBytes(path), QCryptographicHash::Md5);
    }
    return files;
}

// The snapshot without what lies below the folder.
std::map<QString, QByteArray> Outside(std::map<QString, QByteArray> files, const QString& folder)
{
    std::erase_if(files, [&](const auto& file) { return file.first.startsWith(folder + QLatin1Char('/')); });
    return files;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An entry put into a copy of the returned file; a link's bytes are its target.
struct Entry
{
    QByteArray name;
    QByteArray bytes;
    bool link = false;
};

// A copy of the returned file with the entries added, or put in place of
// those of the same name.
bool ReturnWith(const QString& returned, const QString& copy, const std::vector<Entry>& entries)
{
    QFile::remove(copy);
    if (!QFile::copy(returned, copy)) return false;
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(copy).constData(), 0, &error);
    if (!archive) return false;
    for (const Entry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(),
                                                 static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE)
                   : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (entry.link)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    return zip_close(archive) == 0;
}

class RoadUntrustedReturns : public roadtest::QuillmateRoad
{
protected:
    // Imports the file with the button, the question whether to remove it
    // answered No; the alerts the user was shown.
    std::vector<VizuGUIConstUtil_UI::DialogRequest> Import(const QString& file, e_TaskResult expected)
    {
        dialogs.clear();
        const QString removeQuestion = QStringLiteral("RemoveImportedAssignment");
        answerTo = {{removeQuestion, VizuConstUtil_Dialog::e_DialogResult::Alternate}};
        opened = file;
        EXPECT_EQ(ClickToEnd(window->bbnImportAssignment(), QStringLiteral("ImportAssignment")), expected);
        windowtest::FlushEvents();
        // Only a return that was taken is offered for removal.
        EXPECT_EQ(DialogKeys().contains(removeQuestion), expected == e_TaskResult::Succeeded)
            << DialogKeys().join(QLatin1Char(',')).toStdString();
        std::vector<VizuGUIConstUtil_UI::DialogRequest> alerts;
        for (const auto& request : dialogs)
            if (request.kind == VizuGUIConstUtil_UI::DialogRequest::e_Kind::Alert) alerts.push_back(request);
        return alerts;
    }
};

TEST_F(RoadUntrustedReturns, HostileReturnsAreRefusedWithAMessageAndChangeNoFile)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    const QString returned = roadtest::In(QStringLiteral("Return.qmas"));
    const QString place = roadtest::In(QStringLiteral("untrusted"));
    ASSERT_TRUE(QDir(place).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(place + QStringLiteral("/returns")));
    ASSERT_TRUE(QDir().mkpath(place + QStringLiteral("/outside")));
    const QString copy = place + QStringLiteral("/Road.qmts");
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                {QStringLiteral("-a"), roadtest::In(QStringLiteral("Road.qmts")), copy}),
              0);
    OpenSet(copy);
    auto member = MemberNamed(QStringLiteral("Road"));
    ASSERT_TRUE(member);
    ASSERT_TRUE(member->IsExported()) << "the road's own import comes after this step";
    const QString memberFolder = member->GetFolder()->NativePath();
    const QString temp = VizuModule_FolderItem::g_TempFolder->NativePath();

    // The returned file as the recipient made it, and its preferences.
    std::map<QString, QByteArray> sent;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(returned))
        sent[entry.name] = entry.bytes;
    ASSERT_TRUE(sent.count(QStringLiteral("Preferences.qmp")));
    const QByteArray prefs = sent.at(QStringLiteral("Preferences.qmp"));
    // Another set's return carries the digest of its own document.
    const QString otherDocument = place + QStringLiteral("/outside/Other.idml");
    ASSERT_TRUE(qmtest::WriteSmallPackage(otherDocument));
    const QByteArray digest =
        VizuModule_FolderItem::GetMD5(member->GetFolderItem(QStringLiteral("DocumentFile")));
    const QByteArray otherDigest = VizuModule_FolderItem::GetMD5(FolderItem::FromPath(otherDocument));
    ASSERT_FALSE(digest.isEmpty());
    ASSERT_NE(digest, otherDigest);
    ASSERT_TRUE(prefs.contains(digest));
    const QByteArray absolute = QFile::encodeName(place + QStringLiteral("/outside/absolute.txt"));
    const QByteArray linkTarget = QFile::encodeName(place + QStringLiteral("/outside"));
    const QByteArray half = qmtest::ReadBytes(returned).left(qmtest::ReadBytes(returned).size() / 2);

    struct Case
    {
        QString name;
        std::vector<Entry> entries; // added to the returned file; none for the cut-off one
        QString why;                // what the log says of the refusal
        QString told;               // the key of the message the user sees
    };
    const QString unreadable = QStringLiteral("AssignmentImport_ReadError");
    const std::vector<Case> cases = {
        {QStringLiteral("Climbing.qmas"),
         {{"../x", "climbed out"}},
         QStringLiteral("Refusing entry \"../x\""),
         unreadable},
        {QStringLiteral("Absolute.qmas"),
         {{absolute, "written anywhere"}},
         QStringLiteral("Refusing entry \"") + QFile::decodeName(absolute) + QLatin1Char('"'),
         unreadable},
        {QStringLiteral("Linked.qmas"),
         {{"Previews/outside", linkTarget, true}, {"Previews/outside/planted.txt", "through the link"}},
         QStringLiteral("Refusing entry \"Previews/outside\" since it is a symbolic link"),
         unreadable},
        {QStringLiteral("Truncated.qmas"), {}, QStringLiteral("Bad Zip File"), unreadable},
        {QStringLiteral("OtherSet.qmas"),
         {{"Preferences.qmp", QByteArray(prefs).replace(digest, otherDigest)}},
         QStringLiteral("Imported Assignment has incorrect checksum."),
         QStringLiteral("AssignmentImport_MatchCheckSumError")},
    };
    const auto memberBefore = Snapshot(memberFolder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = place + QStringLiteral("/returns/") + c.name;
        if (c.entries.empty())
            ASSERT_TRUE(WriteBytes(file, half));
        else
            ASSERT_TRUE(ReturnWith(returned, file, c.entries));
        const auto road = Snapshot(roadtest::Folder());
        const auto programTemp = Snapshot(temp);

        const qsizetype logged = log.Messages().size();
        const auto alerts = Import(file, e_TaskResult::Failed);
        EXPECT_TRUE(log.Messages().mid(logged).join(QLatin1Char('\n')).contains(c.why));
        ASSERT_EQ(alerts.size(), 1u) << DialogTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(alerts.front().message.isEmpty());
        EXPECT_TRUE(VizuConstUtil_Language::GetTextMessage(c.told, false).startsWith(alerts.front().message))
            << alerts.front().message.toStdString();
        EXPECT_EQ(Snapshot(memberFolder), memberBefore);
        EXPECT_EQ(Snapshot(roadtest::Folder()), road);
        EXPECT_EQ(Snapshot(temp), programTemp) << "the unpack folder goes, and nothing beside it comes";
        member = set()->GetAssignmentByID(member->GetID());
        ASSERT_TRUE(member);
        EXPECT_TRUE(member->IsExported());
    }
    Refresh();
    windowtest::FlushEvents();
    windowtest::SaveWindowScreenshot(*window, QStringLiteral("road_untrusted_returns_refused_en"));
    EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());

    // A returned file name that climbs out of the member: the default name
    // is taken, with a warning, and only the member takes the return.
    QByteArray climbing = prefs;
    ASSERT_EQ(climbing.count("Frettled.idml"), 1);
    climbing.replace("Frettled.idml", "../../Base/Original.idml");
    const QString file = place + QStringLiteral("/returns/ClimbingName.qmas");
    ASSERT_TRUE(ReturnWith(returned, file, {{"Preferences.qmp", climbing}}));
    const auto road = Snapshot(roadtest::Folder());
    const auto alerts = Import(file, e_TaskResult::Succeeded);
    EXPECT_TRUE(alerts.empty()) << DialogTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(windowtest::WaitFor([&] {
        const auto now = set()->GetAssignmentByID(member->GetID());
        return Idle() && now && !now->IsExported();
    }));
    EXPECT_FALSE(
        Lines(VizuModule_Log::e_Level::Warning)
            .filter(QStringLiteral("The preference FrettledFile names \"../../Base/Original.idml\", "
                                   "which is not one name inside the folder; using \"Frettled.idml\"."))
            .isEmpty())
        << Lines(VizuModule_Log::e_Level::Warning).join(QLatin1Char('\n')).toStdString();
    member = set()->GetAssignmentByID(member->GetID());
    EXPECT_EQ(member->GetPref(QStringLiteral("FrettledFile")).ToText(), QStringLiteral("Frettled.idml"));
    EXPECT_EQ(qmtest::ReadBytes(memberFolder + QStringLiteral("/Frettled.idml")),
              sent.at(QStringLiteral("Frettled.idml")));
    EXPECT_EQ(Outside(Snapshot(roadtest::Folder()), memberFolder), Outside(road, memberFolder));
}

} // namespace
