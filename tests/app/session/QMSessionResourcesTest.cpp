// What a package carries for its recipient: the program's own documents and
// program zip under the names of the text tables, in English and German, the
// document and its PDF when the user asks for them, and the missing Windows
// build left out with a logged line. The read-me pages name what the packages
// hold.
#include "app/SessionTestSupport.h"
#include "common/ProgramLanguages.h"
#include "common/ReadMeNames.h"
#include "framework/AppBundle.h"
#include "library/localization/QMLanguage_German.h"
#include "model/base/QMPackageSystems.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSysInfo>

using namespace sessiontest;

namespace {

QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class PackageResources : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        for (const char* name : {"Documentation", "Parcelmate"}) {
            const QString from = AppBundle::Resources()->Child(QString::fromLatin1(name))->NativePath();
            ASSERT_TRUE(VizuModule_FolderItem::CopyVizu(
                FolderItem::FromPath(from),
                FolderItem::FromPath(Path(QStringLiteral("resources/")) + QString::fromLatin1(name)), true,
                true, true));
        }
        session = NewSession();
        WriteText(Path(QStringLiteral("sets/Summer.indd")), QStringLiteral("document"));
        WriteText(Path(QStringLiteral("sets/Summer.pdf")), QStringLiteral("pdf"));
    }
    QStringList Install(bool forMac, bool forWin)
    {
        const QString staging = qmtest::MakeTempFolder(QStringLiteral("staging"));
        session->InstallResourceFiles(FolderItem::FromPath(staging), forMac, forWin,
                                      FolderItem::FromPath(Path(QStringLiteral("sets/Summer.indd"))),
                                      FolderItem::FromPath(Path(QStringLiteral("sets/Summer.pdf"))));
        return FilesBelow(staging);
    }
    std::shared_ptr<QMSession> session;
};

TEST_F(PackageResources, EachChoiceOfSystemsGetsItsNamedDocumentsInEnglishAndGerman)
{
    struct Case
    {
        const char* language;
        bool forMac;
        bool forWin;
        bool documents;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"en_US",
         true,
         false,
         false,
         {"1) Read me first.pdf", "2) Unzip me and run Parcelmate.zip",
          "Extra - Help Documents/Parcelmate Read Me.pdf",
          "Extra - Help Documents/Parcelmate walkthrough for Linux.pdf"}},
        {"en_US",
         false,
         false,
         true,
         {"Extra - Original Documents/Summer.indd", "Extra - Original Documents/Summer.pdf"}},
        {"de_DE",
         false,
         false,
         true,
         {"Zusatz - Originaldokumente/Summer.indd", "Zusatz - Originaldokumente/Summer.pdf"}},
        {"de_DE",
         true,
         false,
         false,
         {"1) Bitte zuerst lesen.pdf", "2) Dies entpacken und Parcelmate starten.zip",
          "Zusatz - Hilfe-Seiten/Parcelmate-Liesmich.pdf",
          "Zusatz - Hilfe-Seiten/Parcelmate-Anleitung für Linux.pdf"}},
        {"de_DE",
         true,
         true,
         false,
         {"1) Bitte zuerst lesen.html/index.html",
          "2) Dies entpacken und Parcelmate starten (für Linux-Anwender).zip",
          "Zusatz - Hilfe-Seiten/Parcelmate-Anleitung für Linux.pdf",
          "Zusatz - Hilfe-Seiten/Parcelmate-Anleitung für Windows.pdf",
          "Zusatz - Hilfe-Seiten/Parcelmate-Liesmich.html/ParcelmateReadMe.html",
          "Zusatz - Hilfe-Seiten/Parcelmate-Liesmich.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language takes effect at a start only: the tables are set up anew.
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(QString::fromLatin1(c.language));
        for (const char* key : {"QM1.2.2_Assignment_Include_PDFDoc", "QM1.2.2_Assignment_Include_IDDoc"})
            VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, true, Variant(c.documents));
        log.Clear();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(Install(c.forMac, c.forWin), expected);
        // No Windows build here: its entry is left out, logged.
        EXPECT_EQ(log.Messages().filter(QStringLiteral("Parcelmate-Win.zip")).isEmpty(), !c.forWin)
            << log.Messages().join("\n").toStdString();
    }
}

// The package names the system its Parcelmate runs on, the one this
// installation runs on, in every language; the systems chosen by default are
// the ones the installation can fill, so a default export warns of nothing.
TEST_F(PackageResources, ThePackageNamesTheSystemItsParcelmateRunsOn)
{
    const QString system = QSysInfo::kernelType();
    ASSERT_FALSE(system.isEmpty());
    const QMPackageSystems::Choice chosen = QMPackageSystems::Chosen();
    EXPECT_TRUE(chosen.forOwnSystem);
    EXPECT_TRUE(session->MissingRecipientPrograms(chosen.forOwnSystem, chosen.forWin).isEmpty());
    EXPECT_EQ(QMPackageSystems::PackageExtension(chosen), QLatin1Char('.') + system + QStringLiteral(".zip"));
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        qmtest::UseProgramLanguages(QString::fromLatin1(code));
        const QStringList both = Install(true, true);
        const QStringList named = both.filter(QRegularExpression(QStringLiteral("\\(|für|for ")));
        // The program zip of this system and its walkthrough, and the Windows walkthrough.
        EXPECT_EQ(named.filter(system, Qt::CaseInsensitive).size(), 2) << both.join('\n').toStdString();
        for (const QString& file : both + Install(true, false))
            EXPECT_FALSE(file.contains(QStringLiteral("Mac"))) << file.toStdString();
    }
}

// A recipient reads the part in their own language, whatever the language of
// the sender's program, which names the package's entries: every entry a
// read-me page names is held by a package made in one of the languages, and
// each part of the first read-me names every part of a package made in any.
TEST_F(PackageResources, TheReadMesNameWhatThePackagesHold)
{
    const std::pair<const char*, const char*> languages[] = {{"en_US", "en"}, {"de_DE", "de"}};
    // The assignment's own folder, which its export writes beside these.
    QStringList held{QStringLiteral("Assignment")};
    QStringList parts;
    for (const auto& [code, language] : languages) {
        qmtest::UseProgramLanguages(QString::fromLatin1(code));
        for (const char* key : {"QM1.2.2_Assignment_Include_PDFDoc", "QM1.2.2_Assignment_Include_IDDoc"})
            VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, true, Variant(true));
        for (const auto& [forMac, forWin] : {std::pair{true, false}, std::pair{true, true}})
            for (const QString& file : Install(forMac, forWin)) {
                for (QString path = file; !path.isEmpty(); path = path.section(QLatin1Char('/'), 0, -2))
                    held << path;
                if (!file.startsWith(QLatin1String("1) "))) parts << file.section(QLatin1Char('/'), 0, 0);
            }
    }
    const QString documentation = Path(QStringLiteral("resources/Documentation/"));
    const QStringList pages = qmtest::ReadMePages(documentation);
    ASSERT_TRUE(pages.contains(QStringLiteral("ParcelmateQuickStart.html/index.html")));
    for (const auto& [code, language] : languages) {
        SCOPED_TRACE(language);
        for (const QString& page : pages)
            for (const QString& name : qmtest::ReadMeNames(
                     documentation + page, QString::fromLatin1(language), QStringLiteral("entry")))
                EXPECT_TRUE(held.contains(name)) << page.toStdString() << ": " << name.toStdString();
        const QStringList first =
            qmtest::ReadMeNames(documentation + QStringLiteral("ParcelmateQuickStart.html/index.html"),
                                QString::fromLatin1(language), QStringLiteral("entry"));
        for (const QString& part : parts)
            EXPECT_TRUE(first.contains(part)) << part.toStdString();
    }
}

} // namespace
