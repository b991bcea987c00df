// The save-assignment script, as the program script module assembles it, runs
// in the layout host: the documents it refuses, a successful export after
// which the user's document is still open with its unsaved changes, and what
// is left when the export raises.
#include "ExportRunSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Relative name of the assignment folder. Path turns it into the full path wherever the tests look
// at the files.
const QString kFolder = QStringLiteral("Assignment");

// Runs the assembled script against a small document and looks at the result from four sides: the
// reports the script sent, the documents still open in the host, the files in the assignment
// folder and the temporary files left behind.
class SaveAssignmentScriptRunTest : public qmtest::ExportRunTest
{
protected:
    void SetUp() override
    {
        ExportRunTest::SetUp();
        // Both files get the same entries; what differs is how the host opens them. The .idml
        // opens as a new document, "Untitled-1", which supplies the case of a document that was
        // never saved.
        Write(QStringLiteral("Brochure.indd"), qmtest::SwatchPackageEntries());
        Write(QStringLiteral("Fresh.idml"), qmtest::SwatchPackageEntries());
    }

    // The title is the document the preferences ask for, and it has to equal the open document's
    // name without its extension. The exports are replaced by recording ones, so a test can read
    // what they were called with.
    QString Save(const QString& title = QStringLiteral("Brochure"))
    {
        return WithRecordingExports(SaveScript(kFolder, Prefs(title)));
    }
    QStringList AssignmentFiles() const
    {
        // Sorted by name so that the lists can be compared directly. A folder that was never
        // created gives an empty list too.
        return QDir(Path(kFolder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    void OpenForTheUser()
    {
        // Changing the ruler origin gives the document an unsaved change that can be found again
        // later. The variable user stays defined in the host, and the tests use it afterwards to
        // ask about this same document.
        Value(QStringLiteral("var user = app.open(File(dir + \"Brochure.indd\"), true);\n"
                             "user.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN; 1"));
    }
};

TEST_F(SaveAssignmentScriptRunTest, DocumentsItRefuses)
{
    struct Case
    {
        const char* label;
        const char* open; // script lines that open the documents
        const char* title;
        const char* report;
        const char* documents; // open afterwards
    };
    // A report has three parts separated by ";;". An invisible document is reported like none at
    // all, yet stays open. In the last case "brochure" does not match "Brochure", so letter case
    // counts, and the text part carries the open document's title.
    const std::vector<Case> cases{
        {"none open", "", "Brochure", "-1;;SaveAssignment : No open visible documents.;;0", ""},
        {"none visible", "app.open(File(dir + \"Brochure.indd\"), false);", "Brochure",
         "-1;;SaveAssignment : No open visible documents.;;0", "Brochure.indd"},
        {"never saved", "app.open(File(dir + \"Fresh.idml\"), true);", "Untitled-1",
         "-10000;;SaveAssignment : Document has not been saved.;;0", "Untitled-1"},
        {"title in other letter case", "app.open(File(dir + \"Brochure.indd\"), true);", "brochure",
         "-1024;;Brochure;;0", "Brochure.indd"},
    };
    // Compared as before and after, since the temporary folder need not be empty when the test
    // begins.
    const QStringList before = ScriptTempFiles();
    for (const Case& c : cases) {
        CloseAll();
        // The added 1 keeps the script from being empty in the case that opens nothing.
        Value(QString::fromUtf8(c.open) + QStringLiteral(" 1"));
        // Drops the reports collected so far, so that the single report expected below belongs to
        // this run.
        TakeReports();
        RunScript(Save(QString::fromUtf8(c.title)));
        EXPECT_EQ(TakeReports(), QStringList{QString::fromUtf8(c.report)}) << c.label;
        EXPECT_EQ(OpenDocuments(), QString::fromUtf8(c.documents)) << c.label;
        EXPECT_TRUE(AssignmentFiles().isEmpty()) << c.label;
        EXPECT_EQ(ScriptTempFiles(), before) << c.label;
    }
}

TEST_F(SaveAssignmentScriptRunTest, TheUsersDocumentStaysOpenWithItsChangesAndNoCopyIsLeft)
{
    // The saved preferences as they are on disk before the run. Comparing them afterwards shows
    // that the script did not save the user's document to get at its changes.
    const QByteArray file = qmtest::PackageEntryBytes(Path(QStringLiteral("Brochure.indd")),
                                                      QStringLiteral("Resources/Preferences.xml"));
    OpenForTheUser();
    const QStringList before = ScriptTempFiles();
    const QString temp = Value(QStringLiteral("%GetTempFolder%().fsName;"));
    TakeReports();
    RunScript(Save());

    // The last part falls from 71 to 0 over five reports, and the text part stays empty, unlike in
    // the refusals.
    EXPECT_EQ(TakeReports(),
              QStringList({"1027;;;;71", "1026;;;;51", "1028;;;;31", "1025;;;;1", "1030;;;;0"}));
    EXPECT_EQ(OpenDocuments(), QStringLiteral("Brochure.indd"));
    EXPECT_EQ(Value(QStringLiteral("[user === app.documents[0], user.modified, user.visible,\n"
                                   " user.viewPreferences.rulerOrigin == RulerOrigin.SPINE_ORIGIN].join();")),
              QStringLiteral("true,true,true,true"));
    EXPECT_EQ(qmtest::PackageEntryBytes(Path(QStringLiteral("Brochure.indd")),
                                        QStringLiteral("Resources/Preferences.xml")),
              file);
    // The export ran on the temporary copy, which is gone.
    EXPECT_EQ(Global(QStringLiteral("t_pdf")), QStringLiteral("true|true|%1|%2|true")
                                                   .arg(Path(kFolder + QStringLiteral("/Brochure.pdf")),
                                                        temp + QStringLiteral("/Brochure.indd")));
    EXPECT_EQ(ScriptTempFiles(), before);
    // Brochure.pdf is missing from the list because the recording export only notes its call and
    // writes no file.
    EXPECT_EQ(AssignmentFiles(), QStringList({"Brochure.indd", "Original.idml"}));
    // The copy holds the unsaved change; the labels are only in the IDML package.
    EXPECT_TRUE(qmtest::PackageEntryBytes(Path(kFolder + QStringLiteral("/Brochure.indd")),
                                          QStringLiteral("Resources/Preferences.xml"))
                    .contains("RulerOrigin=\"SpineOrigin\""));
    QStringList labelled;
    // Swatches without an RGB label are passed over; the names that remain keep the order in which
    // they were read.
    for (const qmtest::SwatchLabel& swatch :
         qmtest::ReadSwatchLabels(Path(kFolder + QStringLiteral("/Original.idml"))))
        if (!swatch.rgb.isEmpty()) labelled << swatch.name;
    EXPECT_EQ(labelled, QStringList({"Ocean", "Leaf", "Sand"}));
}

TEST_F(SaveAssignmentScriptRunTest, AnExportThatRaisesClosesTheCopyAndRemovesIt)
{
    OpenForTheUser();
    const QStringList before = ScriptTempFiles();
    TakeReports();
    // The second argument makes the recording export raise, which Save has no way to ask for, so
    // the script is put together here.
    RunScript(WithRecordingExports(SaveScript(kFolder, Prefs(QStringLiteral("Brochure"))), true));

    const QStringList reports = TakeReports();
    // Asserted because the next check reads the first report.
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral("-1;;Error: no PDF here;;")));
    EXPECT_EQ(OpenDocuments(), QStringLiteral("Brochure.indd"));
    // The user's document must survive a failed run just as it does a good one: still visible and
    // still with its unsaved change.
    EXPECT_EQ(Value(QStringLiteral("[user.modified, user.visible].join();")), QStringLiteral("true,true"));
    EXPECT_EQ(ScriptTempFiles(), before);
}

} // namespace
