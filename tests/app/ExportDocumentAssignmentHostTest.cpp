// A document assignment exported from the document open in a real layout
// host (task 6): the package's name and listing for each choice of systems,
// in English and in German, what its assignment folder holds, and that an
// old package stays until a new one replaces it.
#include "common/IdmlPackages.h"
#include "framework/AppBundle.h"
#include "LayoutInstallationsSupport.h"
#include "library/tasks/VizuTask.h"

#include <map>
#include <QProcess>
#include <thread>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

QString UnzipTestProblem(const QString& archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    if (!unzip.waitForFinished(60000)) return QStringLiteral("unzip did not finish");
    const QString output = QString::fromUtf8(unzip.readAll());
    return unzip.exitCode() == 0 && output.contains(QStringLiteral("No errors detected")) ? QString()
                                                                                          : output;
}

QStringList EntryNames(const QString& archive)
{
    QStringList names;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(archive))
        names << entry.name;
    names.sort();
    return names;
}

class ExportDocumentAssignmentHostTest : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        // The program's own resources: read-me, help documents, the recipient's zip.
        VizuModule_FolderItem::g_AppResourcesFolder = AppBundle::Resources();
        bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("8.0.0"));
        list = ScannedList();
        session = sessions.front();
        entry = EntryOf(list, bundle);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(Run(entry));
        session->AttachListener(&listener);
        QDir().mkpath(Path(QStringLiteral("docs")));
        QDir().mkpath(Path(QStringLiteral("out")));
        document = Path(QStringLiteral("docs/Brochure.indd"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_SAMPLES_DIR "/idml/four-pages-layers.idml"), document));
        // Open and in front, as when the user chooses the host's menu item.
        ASSERT_EQ(HostValue(QStringLiteral("app.open(File(\"%1\")); app.documents.length;").arg(document)),
                  QStringLiteral("1"));
    }
    void TearDown() override
    {
        session->DetachListener(&listener);
        Quit();
        InstallationsFixture::TearDown();
    }

    QString HostValue(const QString& script)
    {
        const ScriptResult reply = ScriptClient::Send(ScriptSocket::NameForBundle(bundle),
                                                      ScriptProtocol::Request(script, 120000), 130000);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return reply.result;
    }
    void SetPref(const char* key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, true, value);
    }
    // The export as the host's command asks for it; the task's result.
    VizuModule_Tasks::e_TaskResult Export(const QString& packagePath)
    {
        const qsizetype before = listener.messages.count(QStringLiteral("Finished Task"));
        if (!session->ExportAssignmentPackage(QStringLiteral("8.0.0.421"), QStringLiteral("Brochure"),
                                              packagePath))
            return VizuModule_Tasks::e_TaskResult::None;
        EXPECT_TRUE(sessiontest::WaitFor(
            [&] { return listener.messages.count(QStringLiteral("Finished Task")) > before; }, 240000));
        return VizuTask::GetLastTaskResult();
    }

    QString bundle;
    std::shared_ptr<QMInDesignExecutables> list;
    QMInDesignExecutablePtr entry;
    std::shared_ptr<QMSession> session;
    sessiontest::RecordingListener listener{QStringLiteral("window")};
    QString document;
};

TEST_F(ExportDocumentAssignmentHostTest, EachChoiceOfSystemsAndLanguageGivesItsPackage)
{
    struct Case
    {
        bool german;
        int systems;
        bool documents;
        const char* extension;
        QStringList extra;
    };
    const QString en = QStringLiteral("Extra - Help Documents/");
    const QString de = QStringLiteral("Zusatz - Hilfe-Seiten/");
    const std::vector<Case> cases = {
        {false,
         2,
         true,
         ".zip",
         {"1) Read me first.html/index.html", "2) Unzip me and run Parcelmate (if you are on Mac OS X).zip",
          en + "Parcelmate Read Me.pdf", en + "Parcelmate Read Me.html/ParcelmateReadMe.html",
          en + "Parcelmate walkthrough for Mac OS X.pdf", en + "Parcelmate walkthrough for Windows.pdf",
          "Extra - Original Documents/Brochure.pdf", "Extra - Original Documents/Brochure.indd"}},
        {false,
         0,
         false,
         ".mac.zip",
         {"1) Read me first.pdf", "2) Unzip me and run Parcelmate.zip", en + "Parcelmate Read Me.pdf",
          en + "Parcelmate walkthrough for Mac OS X.pdf"}},
        {false,
         1,
         false,
         ".win.zip",
         {"1) Read me first.html/index.html", en + "Parcelmate Read Me.html/ParcelmateReadMe.html",
          en + "Parcelmate walkthrough for Windows.pdf"}},
        {true,
         0,
         true,
         ".mac.zip",
         {"1) ReadMe.pdf", "2) Dies entpacken, und Parcelmate starten..zip", de + "Parcelmate ReadMe.pdf",
          de + "Parcelmate Komplettlösung für Mac OS X.pdf", "Zusatz - Originale Dokumenten/Brochure.pdf",
          "Zusatz - Originale Dokumenten/Brochure.indd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systems);
        SCOPED_TRACE(c.german ? "German" : "English");
        qmtest::UseProgramLanguages(c.german);
        SetPref("QM1.3.0_Assignment_ExportOS", Variant(c.systems));
        SetPref("QM1.2.2_Assignment_Include_PDFDoc", Variant(c.documents));
        SetPref("QM1.2.2_Assignment_Include_IDDoc", Variant(c.documents));
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("packages"));
        dialogs.clear();
        ASSERT_EQ(Export(folder + QStringLiteral("/Brochure")), VizuModule_Tasks::e_TaskResult::Succeeded)
            << log.Messages().join("\n").toStdString();
        const QString package = folder + QStringLiteral("/Brochure") + QString::fromLatin1(c.extension);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(package).fileName()});
        EXPECT_EQ(UnzipTestProblem(package), QString());

        QStringList expected = c.extra;
        QStringList assignment;
        for (const QString& name : EntryNames(package))
            if (name.startsWith(QLatin1String("Assignment/"))) assignment << name;
        EXPECT_TRUE(assignment.contains(QStringLiteral("Assignment/Preferences.qmp")));
        EXPECT_TRUE(assignment.contains(QStringLiteral("Assignment/Original.idml")));
        EXPECT_EQ(assignment.filter(QStringLiteral("Assignment/Previews/")).size(), 6)
            << "four pages and two master pages";
        EXPECT_TRUE(assignment.filter(QStringLiteral("Brochure.")).isEmpty())
            << "the document and its PDF only among the extras";
        expected << assignment;
        expected.sort();
        EXPECT_EQ(EntryNames(package), expected);
        const QString prefs = QString::fromUtf8(
            qmtest::PackageEntryBytes(package, QStringLiteral("Assignment/Preferences.qmp")));
        EXPECT_TRUE(prefs.contains(QStringLiteral("\nMD5=")) || prefs.startsWith(QStringLiteral("MD5=")));
        EXPECT_TRUE(prefs.contains(QStringLiteral("QuillmateVersion=1.9.7b\n")));
        EXPECT_TRUE(prefs.contains(QStringLiteral("ShowMasterStories=false\n")));
        EXPECT_EQ(DialogKeys().filter(QStringLiteral("AssignmentExportComplete")).size(), 1);
    }
}

TEST_F(ExportDocumentAssignmentHostTest, AnOldPackageStaysUntilANewOneReplacesIt)
{
    SetPref("QM1.3.0_Assignment_ExportOS", Variant(0));
    const QString package = Path(QStringLiteral("out/Brochure.mac.zip"));
    sessiontest::WriteText(package, QStringLiteral("the old package"));

    // Closing the question is no consent.
    answers = {e_DialogResult::Cancel};
    EXPECT_EQ(Export(Path(QStringLiteral("out/Brochure"))), VizuModule_Tasks::e_TaskResult::None);
    EXPECT_EQ(qmtest::ReadText(package), QStringLiteral("the old package"));

    // A failed export (the document closed in the host) leaves it too.
    HostValue(QStringLiteral("while (app.documents.length) app.documents[0].close(SaveOptions.NO); 1;"));
    answers = {e_DialogResult::OK};
    EXPECT_EQ(Export(Path(QStringLiteral("out/Brochure"))), VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_EQ(qmtest::ReadText(package), QStringLiteral("the old package"));

    HostValue(QStringLiteral("app.open(File(\"%1\")); 1;").arg(document));
    answers = {e_DialogResult::OK};
    EXPECT_EQ(Export(Path(QStringLiteral("out/Brochure"))), VizuModule_Tasks::e_TaskResult::Succeeded);
    EXPECT_EQ(UnzipTestProblem(package), QString());
    EXPECT_EQ(
        QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Brochure.mac.zip"});
    // No working folder is left in the program's temp folder.
    EXPECT_TRUE(QDir(Path(QStringLiteral("temp/Brochure.mac.zip.contents")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ExportDocumentAssignmentHostTest, ATitleOrPlaceFromACommandFileThatIsNoPlainNameIsRefused)
{
    struct Case
    {
        const char* title;
        QString path;
    };
    const std::vector<Case> cases = {
        {"../x", Path(QStringLiteral("out/x"))},
        {"a/b", Path(QStringLiteral("out/a/b"))},
        {"Brochure", Path(QStringLiteral("missing/folder/Brochure"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        log.Clear();
        EXPECT_FALSE(session->ExportAssignmentPackage(QStringLiteral("8.0.0.421"),
                                                      QString::fromLatin1(c.title), c.path));
        EXPECT_EQ(log.Messages(sessiontest::Level::Error).filter(QStringLiteral("Didn't export")),
                  QStringList{"QMSession.ExportAssignmentPackage : Didn't export Assignment."});
    }
    EXPECT_TRUE(
        QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("InDesignTask")));
}

} // namespace
