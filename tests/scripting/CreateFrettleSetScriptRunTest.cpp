// The create-Frettle-Set script, as the program script module assembles it,
// runs in the layout host: what "Base" holds, the labels that "Original.idml"
// carries and the copy does not, the report lines, documents never saved,
// documents the user has open, and what is left after a failure.
#include "ExportRunSupport.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <string>
#include <vector>

namespace {

using qmtest::PackageEntryBytes;

// Equals the base name of Brochure.indd, from which Create takes the title for the preferences.
// The document label key is built from it, so the two have to change together.
const QString kTitle = QStringLiteral("Brochure");

// An editable colour whose value cannot be converted: its copy fails half way.
std::vector<qmtest::PackageEntry> WithBrokenColour(std::vector<qmtest::PackageEntry> entries)
{
    // The second component of the colour value is no number, which makes the conversion fail.
    // QByteArray::replace acts on every match, so the single "Broken" swatch expected below
    // depends on the package holding one Ink line with a tab before it.
    qmtest::FindEntry(entries, QStringLiteral("Resources/Graphic.xml"))
        ->bytes.replace("\t<Ink ", "\t<Color Self=\"Color/Broken\" Model=\"Process\" Space=\"CMYK\" "
                                   "ColorValue=\"10 x 20 0\" ColorOverride=\"Normal\" Name=\"Broken\" "
                                   "ColorEditable=\"true\" ColorRemovable=\"true\"/>\n\t<Ink ");
    return entries;
}

// Shared pattern of these tests: SetUp writes the source documents, Create builds the script text
// for one set, the test arranges open documents, blockers or recorded exports around it, and
// RunScript runs it. The results are then read from the set's "Base" folder, the report lines and
// the globals that the recording exports leave in the engine.
class CreateFrettleSetScriptRunTest : public qmtest::ExportRunTest
{
protected:
    void SetUp() override
    {
        ExportRunTest::SetUp();
        // The label "IMPORTED" is a marker: after a run, "Original.idml" has to read "RE-EXPORTED"
        // while this file and its copy still read "IMPORTED", which shows which file was labelled.
        Write(QStringLiteral("Brochure.indd"),
              qmtest::WithDocumentLabel(WithBrokenColour(qmtest::SwatchPackageEntries()),
                                        qmtest::DocumentLabelKey(kTitle), "IMPORTED"));
        // Stands for a document never saved: it is opened from IDML and so has no document file of
        // its own. It carries neither the label nor the broken colour.
        Write(QStringLiteral("Fresh.idml"), qmtest::SwatchPackageEntries());
    }

    // Only builds the script; nothing runs until the text is passed to a host. The title is the
    // file name without its last suffix, so "Fresh.idml" gives "Fresh".
    QString Create(const QString& set = QStringLiteral("Brochure.qmts"),
                   const QString& document = QStringLiteral("Brochure.indd"))
    {
        return CreateScript(document, set, Prefs(QFileInfo(document).completeBaseName()));
    }
    QString InBase(const QString& set, const QString& name) const
    {
        return Path(set + QStringLiteral("/Base/") + name);
    }
    // Opens the document in a window and changes its ruler origin, so it has an unsaved change.
    // The variable "user" stays in the engine, and later scripts use it to look at the same
    // document object.
    void OpenForTheUser()
    {
        Value(QStringLiteral("var user = app.open(File(dir + \"Brochure.indd\"), true);\n"
                             "user.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN; 1"));
    }
};

// Gives one "name=rgb" entry for each swatch in the order read, with nothing after the equals sign
// when there is no label: "Leaf=0 128 0" but "Black=".
QStringList Labels(const QString& package)
{
    QStringList labels;
    for (const qmtest::SwatchLabel& swatch : qmtest::ReadSwatchLabels(package))
        labels << swatch.name + QLatin1Char('=') + swatch.rgb;
    return labels;
}

TEST_F(CreateFrettleSetScriptRunTest, BaseHoldsTheCopyAndTheLabelledIdmlPackage)
{
    // Read before the run, so that the comparison at the end can show a change to the chosen file.
    const QByteArray source =
        PackageEntryBytes(Path(QStringLiteral("Brochure.indd")), QStringLiteral("Resources/Graphic.xml"));
    RunScript(Create());

    const QString copy = InBase(QStringLiteral("Brochure.qmts"), QStringLiteral("Brochure.indd"));
    const QString original = InBase(QStringLiteral("Brochure.qmts"), QStringLiteral("Original.idml"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    ASSERT_TRUE(QFileInfo::exists(original));
    // The two problem helpers describe what is wrong with a package, so an empty text means that
    // it passed.
    EXPECT_EQ(qmtest::UnzipTestProblem(original), QString());
    EXPECT_EQ(qmtest::MimetypeHeaderProblem(original), QString());

    const QString key = QString::fromUtf8(qmtest::DocumentLabelKey(kTitle));
    EXPECT_EQ(qmtest::ReadDocumentLabel(original, key), QStringLiteral("RE-EXPORTED"));
    // The copy keeps the label of the source, so the new label has to reach the IDML export
    // without reaching the copy.
    EXPECT_EQ(qmtest::ReadDocumentLabel(copy, key), QStringLiteral("IMPORTED"));
    // The colour that cannot be converted gets no label, and no copy of it is left behind.
    // The others hold their colour-managed values: CMYK through the press profile, LAB under D50.
    EXPECT_EQ(Labels(original), QStringList({"Black=", "Ocean=0 105 145", "Paper=", "Leaf=0 128 0",
                                             "Registration=", "Sand=218 194 161", "Broken=", "None="}));
    // The copy has the same swatches in the same order but no colour labels. A duplicate left over
    // from a conversion would show as an extra entry.
    EXPECT_EQ(
        Labels(copy),
        QStringList({"Black=", "Ocean=", "Paper=", "Leaf=", "Registration=", "Sand=", "Broken=", "None="}));

    // The chosen file, the open documents and the script temp folder are as before.
    EXPECT_EQ(
        PackageEntryBytes(Path(QStringLiteral("Brochure.indd")), QStringLiteral("Resources/Graphic.xml")),
        source);
    EXPECT_EQ(qmtest::ReadDocumentLabel(Path(QStringLiteral("Brochure.indd")), key),
              QStringLiteral("IMPORTED"));
    // The host lists the names of its open documents, so an empty text means the script closed all
    // it had opened.
    EXPECT_EQ(OpenDocuments(), QString());
    EXPECT_FALSE(ScriptTempFiles().contains(QStringLiteral("Brochure.indd")));
}

// Repeats the package and label checks on real documents, where the swatches are not known
// beforehand, so the expectation comes from each swatch's editable flag.
TEST_F(CreateFrettleSetScriptRunTest, TheSamplesGiveSoundPackagesWithEveryEditableColourLabelled)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList names = samples.entryList({QStringLiteral("*.idml")});
    if (names.isEmpty()) GTEST_SKIP() << "no IDML samples here";
    static const QRegularExpression kRgb(QStringLiteral("^(\\d+) (\\d+) (\\d+)$"));
    for (const QString& name : names) {
        const QString title = QFileInfo(name).completeBaseName();
        // QFile::copy refuses to overwrite, so this also fails if two samples share a base name.
        ASSERT_TRUE(QFile::copy(samples.filePath(name), Path(title + QStringLiteral(".indd"))));
        const QString set = title + QStringLiteral(".qmts");
        RunScript(Create(set, title + QStringLiteral(".indd")));

        const QString original = InBase(set, QStringLiteral("Original.idml"));
        ASSERT_TRUE(QFileInfo::exists(InBase(set, title + QStringLiteral(".indd")))) << title.toStdString();
        EXPECT_EQ(qmtest::UnzipTestProblem(original), QString()) << title.toStdString();
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(original), QString()) << title.toStdString();
        int labelled = 0;
        for (const qmtest::SwatchLabel& swatch : qmtest::ReadSwatchLabels(original)) {
            const QRegularExpressionMatch rgb = kRgb.match(swatch.rgb);
            // Works both ways: an editable swatch without three numbers fails, and so does a label
            // on a swatch that is not editable.
            EXPECT_EQ(rgb.hasMatch(), swatch.editable)
                << title.toStdString() << ": " << swatch.name.toStdString() << " = "
                << swatch.rgb.toStdString();
            // Group 0 is the whole match, so the components are groups 1 to 3. The pattern admits
            // no minus sign, which leaves only the upper bound to check; without a match the loop
            // does not run.
            for (int i = 1; rgb.hasMatch() && i <= 3; ++i)
                EXPECT_LE(rgb.captured(i).toInt(), 255)
                    << title.toStdString() << ": " << swatch.name.toStdString();
            if (swatch.name == QLatin1String("None") || swatch.name == QLatin1String("Registration")) {
                EXPECT_TRUE(swatch.rgb.isEmpty()) << title.toStdString();
            }
            labelled += rgb.hasMatch() ? 1 : 0;
        }
        // Without this, a sample whose swatches could not be read, or that has no editable colour,
        // would pass with nothing checked.
        EXPECT_GT(labelled, 0) << title.toStdString();
        for (const qmtest::SwatchLabel& swatch :
             qmtest::ReadSwatchLabels(InBase(set, title + QStringLiteral(".indd"))))
            EXPECT_TRUE(swatch.rgb.isEmpty()) << title.toStdString() << ": " << swatch.name.toStdString();
        EXPECT_EQ(OpenDocuments(), QString()) << title.toStdString();
    }
}

// Runs the script with different stories, limits and leftovers, and compares the full report list
// each time, so an extra, missing or misplaced line fails.
TEST_F(CreateFrettleSetScriptRunTest, ReportLinesInTheirOrderWithTheirProgress)
{
    Write(QStringLiteral("Empty.indd"), qmtest::WithoutStories(qmtest::SwatchPackageEntries()));
    // The cases fix the limit for short stories: with 11 characters, a minimum of 20 gives the
    // -11007 warning and a minimum of 11 does not, so only a story below the minimum counts as
    // short. IncludeShortStories silences the warning, and a document with no story gets -11006
    // instead.
    struct Case
    {
        const char* document;
        // Set on top of the usual preferences before the script is built from them.
        std::vector<std::pair<const char*, const char*>> extraPrefs;
        // When true, a file with other content is put where the copy goes, which must add a
        // warning but not stop the run.
        bool copyExists;
        std::vector<const char*> warnings; // between 1030 and 1025, oldest first
    };
    // The one story holds 11 characters.
    const std::vector<Case> cases{
        {"Brochure.indd", {}, false, {}},
        {"Empty.indd", {}, false, {"-11006;;;;0"}},
        {"Brochure.indd", {{"MinStoryLength", "20"}}, false, {"-11007;;;;0"}},
        {"Brochure.indd", {{"MinStoryLength", "11"}}, false, {}},
        {"Brochure.indd", {{"MinStoryLength", "20"}, {"IncludeShortStories", "true"}}, false, {}},
        {"Empty.indd", {}, true, {"-11006;;;;0", "-10000;;Document at export location already exists.;;0"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        const QString title = QFileInfo(QString::fromUtf8(c.document)).completeBaseName();
        const DictionaryPtr prefs = Prefs(title);
        for (const auto& [key, value] : c.extraPrefs)
            prefs->SetValue(QString::fromUtf8(key), QString::fromUtf8(value));
        // Every round has a set of its own, so files from an earlier round cannot satisfy the
        // checks of a later one.
        const QString set = QStringLiteral("Case%1.qmts").arg(++round);
        const QString script = WithRecordingExports(CreateScript(QString::fromUtf8(c.document), set, prefs));
        const QString copy = InBase(set, title + QStringLiteral(".indd"));
        // The file can be opened only if "Base" exists, because QFile creates no folders. This
        // step therefore has to come after the script was built.
        if (c.copyExists) {
            QFile old(copy);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an older copy");
        }
        // Drops any pending lines, so the comparison below sees this run alone.
        TakeReports();
        RunScript(script);

        // Newest first: the run starts with 1030 at 0, then come the warnings, then 1025, 1028,
        // 1026 and 1027 with progress rising from 1 to 71.
        QStringList expected{"1027;;;;71", "1026;;;;51", "1028;;;;31", "1025;;;;1"};
        // The warnings are written oldest first and the reports come newest first, hence the
        // reverse walk. In the last case the "already exists" line lands before -11006, and 1030
        // follows both.
        for (auto warning = c.warnings.rbegin(); warning != c.warnings.rend(); ++warning)
            expected << QString::fromUtf8(*warning);
        expected << QStringLiteral("1030;;;;0");
        // An existing copy is replaced all the same.
        EXPECT_EQ(qmtest::MimetypeHeaderProblem(copy), QString()) << round;
        EXPECT_EQ(TakeReports(), expected) << c.document << " " << round;
        // The recorded PDF call is five fields joined by bars; the third is the PDF path and the
        // fourth the path of the exported document. Passing both paths to one arg call fills the
        // markers in a single pass, so a percent sign in a path is not taken for a marker.
        EXPECT_EQ(Global(QStringLiteral("t_pdf")),
                  QStringLiteral("true|true|%1|%2|true")
                      .arg(InBase(set, title + QStringLiteral(".pdf")), Path(QString::fromUtf8(c.document))))
            << round;
        EXPECT_EQ(Global(QStringLiteral("t_previews")),
                  QStringLiteral("true|%1|20").arg(InBase(set, QStringLiteral("Previews"))))
            << round;
        EXPECT_TRUE(QFileInfo::exists(InBase(set, QStringLiteral("Original.idml")))) << round;
    }
}

TEST_F(CreateFrettleSetScriptRunTest, InCopyWritesNeitherPdfNorPreviews)
{
    // The constants block keeps a constant that the engine holds already.
    Value(VizuModule_Extendscript::GetExtendscriptTitle(QStringLiteral("k_isInCopy")) +
          QStringLiteral(" = true; 1"));
    TakeReports();
    RunScript(WithRecordingExports(Create()));
    // Compared with the ordinary run, 1026 and 1027 are absent while the remaining lines keep
    // their progress values.
    EXPECT_EQ(TakeReports(), QStringList({"1028;;;;31", "1025;;;;1", "1030;;;;0"}));
    // typeof gives "undefined" even for a name never declared, where reading the variable would
    // raise. The two answers are joined with no separator.
    EXPECT_EQ(Global(QStringLiteral("typeof t_pdf + typeof t_previews")),
              QStringLiteral("undefinedundefined"));
    EXPECT_TRUE(QFileInfo::exists(InBase(QStringLiteral("Brochure.qmts"), QStringLiteral("Original.idml"))));
}

TEST_F(CreateFrettleSetScriptRunTest, ADocumentNeverSavedIsExportedThroughATemporaryCopy)
{
    // The temp folder may already hold other files, so the test compares with this list instead of
    // expecting an empty folder.
    const QStringList before = ScriptTempFiles();
    const QString temp = Value(QStringLiteral("%GetTempFolder%().fsName;"));
    RunScript(WithRecordingExports(Create(QStringLiteral("Fresh.qmts"), QStringLiteral("Fresh.idml"))));

    const QStringList reports = TakeReports();
    // Stops here if there are fewer than two lines, since the next check counts back from the end
    // of the list.
    ASSERT_GE(reports.size(), 2);
    // The list is newest first, so its last two entries are the first two reports: the start of
    // the run, then the note that the document needs to be saved.
    EXPECT_EQ(reports.mid(reports.size() - 2),
              QStringList({"1;;Document needs to be saved.;;0", "1030;;;;0"}));
    // The export worked on the copy in the script temp folder, which is gone now.
    const QStringList pdf = Global(QStringLiteral("t_pdf")).split(QLatin1Char('|'));
    ASSERT_EQ(pdf.size(), 5);
    // The slash is added so that a neighbouring folder whose name merely begins like the temp
    // folder does not match.
    EXPECT_TRUE(pdf[3].startsWith(temp + QLatin1Char('/'))) << pdf[3].toStdString();
    EXPECT_EQ(pdf[4], QStringLiteral("true"));
    EXPECT_FALSE(QFileInfo::exists(pdf[3]));
    EXPECT_EQ(ScriptTempFiles(), before);
    EXPECT_EQ(OpenDocuments(), QString());
    // The chosen file was an .idml, yet the copy in "Base" is named .indd.
    EXPECT_TRUE(QFileInfo::exists(InBase(QStringLiteral("Fresh.qmts"), QStringLiteral("Fresh.indd"))));
    EXPECT_TRUE(QFileInfo::exists(InBase(QStringLiteral("Fresh.qmts"), QStringLiteral("Original.idml"))));
}

// The user's document has an unsaved change and a visible window, so the script may neither close,
// save nor label it, and has to work on a copy.
TEST_F(CreateFrettleSetScriptRunTest, AChosenDocumentTheUserHasOpenStaysOpenAndUnchanged)
{
    const QByteArray file =
        PackageEntryBytes(Path(QStringLiteral("Brochure.indd")), QStringLiteral("designmap.xml"));
    OpenForTheUser();
    // Taken after the document was opened, so anything that opening it puts in the temp folder
    // belongs to the starting state.
    const QStringList before = ScriptTempFiles();
    RunScript(WithRecordingExports(Create()));

    EXPECT_EQ(OpenDocuments(), QStringLiteral("Brochure.indd"));
    // The strict comparison shows that the open document is still the same object, not one closed
    // and opened again. The ruler origin is the user's own change, and the expected text ends in a
    // bar because "Leaf" must have no label here.
    EXPECT_EQ(Value(QStringLiteral(
                        "[user === app.documents[0], user.modified, user.visible,\n"
                        " user.viewPreferences.rulerOrigin == RulerOrigin.SPINE_ORIGIN,\n"
                        " user.viewPreferences.horizontalMeasurementUnits == MeasurementUnits.MILLIMETERS,\n"
                        " user.extractLabel(\"%1\"), "
                        "user.colors.itemByName(\"Leaf\").extractLabel(\"QM_RGB_VAL\")].join(\"|\");")
                        .arg(QString::fromUtf8(qmtest::DocumentLabelKey(kTitle)))),
              QStringLiteral("true|true|true|true|true|IMPORTED|"));
    EXPECT_EQ(PackageEntryBytes(Path(QStringLiteral("Brochure.indd")), QStringLiteral("designmap.xml")),
              file);
    // The export ran on a copy, which is gone again.
    const QStringList pdf = Global(QStringLiteral("t_pdf")).split(QLatin1Char('|'));
    ASSERT_EQ(pdf.size(), 5);
    EXPECT_NE(pdf[3], Path(QStringLiteral("Brochure.indd")));
    EXPECT_EQ(ScriptTempFiles(), before);
    const QString original = InBase(QStringLiteral("Brochure.qmts"), QStringLiteral("Original.idml"));
    // The new label still reaches the exported package, although the open document keeps
    // "IMPORTED".
    EXPECT_EQ(qmtest::ReadDocumentLabel(original, QString::fromUtf8(qmtest::DocumentLabelKey(kTitle))),
              QStringLiteral("RE-EXPORTED"));
}

// Makes the PDF export raise for each way a document can reach the script, because each leaves
// something different to clean up: a document opened by the script, a temporary copy, or a
// document that must stay open.
TEST_F(CreateFrettleSetScriptRunTest, AnExportThatRaisesLeavesNothingOpenAndNoTemporaryFile)
{
    struct Case
    {
        const char* label;
        const char* document;
        bool userHasItOpen;
    };
    const std::vector<Case> cases{
        {"saved", "Brochure.indd", false},
        {"never saved", "Fresh.idml", false},
        {"open by the user", "Brochure.indd", true},
    };
    // One list serves all rounds, so a file left by one round also fails the rounds after it.
    const QStringList before = ScriptTempFiles();
    int round = 0;
    for (const Case& c : cases) {
        // Closes what the round before left open, so that the list of open documents reflects this
        // round only.
        CloseAll();
        if (c.userHasItOpen) OpenForTheUser();
        TakeReports();
        const QString set = QStringLiteral("Raising%1.qmts").arg(++round);
        // The second argument makes the recording PDF export raise, with the text "no PDF here"
        // expected below.
        RunScript(WithRecordingExports(Create(set, QString::fromUtf8(c.document)), true));

        const QStringList reports = TakeReports();
        ASSERT_FALSE(reports.isEmpty()) << c.label;
        // The newest line comes first, so the error has to be the last thing reported, with no
        // progress or clean-up line after it.
        EXPECT_TRUE(reports.first().startsWith(QStringLiteral("-1;;Error: no PDF here;;"))) << c.label;
        // The anchored pattern needs the separators right after -1, so codes such as -1022 are not
        // counted. A second match would mean that the same failure was reported twice.
        EXPECT_EQ(reports.filter(QRegularExpression(QStringLiteral("^-1;;"))).size(), 1) << c.label;
        EXPECT_EQ(OpenDocuments(), c.userHasItOpen ? QStringLiteral("Brochure.indd") : QString()) << c.label;
        EXPECT_EQ(ScriptTempFiles(), before) << c.label;
        if (c.userHasItOpen) {
            EXPECT_EQ(Value(QStringLiteral("[user.modified, user.visible].join();")),
                      QStringLiteral("true,true"));
        }
    }
}

TEST_F(CreateFrettleSetScriptRunTest, ACopyThatCannotBeWrittenStopsWithCouldNotSaveDocument)
{
    const QString temp = Value(QStringLiteral("%GetTempFolder%().fsName;"));
    // The flag selects which of the two copies fails: with the document open by the user the
    // temporary copy is blocked, otherwise the one in "Base".
    struct Case
    {
        const char* label;
        bool userHasItOpen; // then the action's own copy is blocked, else the copy in "Base"
    };
    for (const Case& c : {Case{"copy in Base", false}, Case{"temporary copy", true}}) {
        CloseAll();
        TakeReports();
        const QString set = c.userHasItOpen ? QStringLiteral("Temp.qmts") : QStringLiteral("Base.qmts");
        const QString script = Create(set);
        // A folder where the copy would go.
        const QString blocker = c.userHasItOpen ? temp + QStringLiteral("/Brochure.indd")
                                                : InBase(set, QStringLiteral("Brochure.indd"));
        // A file cannot be written where a folder has the same name, so the save fails without any
        // change to access rights.
        ASSERT_TRUE(QDir().mkpath(blocker));
        if (c.userHasItOpen) OpenForTheUser();
        RunScript(script);

        const QStringList reports = TakeReports();
        // The failure has its own code, reported once.
        EXPECT_EQ(reports.filter(QStringLiteral("-1022;;;;")).size(), 1) << c.label;
        // Neither a general error nor the 1026 and 1028 progress lines may appear, so the run has
        // to end at the failed copy instead of carrying on with the exports.
        EXPECT_TRUE(reports.filter(QRegularExpression(QStringLiteral("^(-1|1026|1028);;"))).isEmpty())
            << c.label << ": " << reports.join(QStringLiteral(" / ")).toStdString();
        EXPECT_FALSE(QFileInfo::exists(InBase(set, QStringLiteral("Original.idml")))) << c.label;
        EXPECT_EQ(OpenDocuments(), c.userHasItOpen ? QStringLiteral("Brochure.indd") : QString()) << c.label;
        // The script's clean-up must not remove a folder that it did not create.
        EXPECT_TRUE(QFileInfo(blocker).isDir()) << c.label;
        // One of the blockers lies in the script temp folder, where it would stand in the way of
        // the next copy with this name.
        QDir(blocker).removeRecursively();
    }
}

// A title and a set folder with percent signs, blanks and escapes in them.
TEST_F(CreateFrettleSetScriptRunTest, NamesWithPercentSignsReachTheFilesNamed)
{
    // If the path were decoded as a URI, this name would turn into "50 off A.indd". "%41" also has
    // the form of a QString::arg marker.
    const QString document = QStringLiteral("50%20off %41.indd");
    // Mixes a valid escape with a lone percent sign, which script URI decoding rejects as
    // malformed.
    const QString set = QStringLiteral("A b%20c 100%.qmts");
    Write(document, qmtest::SwatchPackageEntries());
    RunScript(WithRecordingExports(Create(set, document)));

    // The whole folder is listed, so a file written under a decoded name would show up as an extra
    // or a missing entry.
    EXPECT_EQ(QDir(Path(set + QStringLiteral("/Base"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({document, QStringLiteral("Original.idml"), QStringLiteral("Previews")}));
    // section counts from zero, so 2 to 3 picks the PDF path and the document path out of the
    // recorded call.
    EXPECT_EQ(Global(QStringLiteral("t_pdf")).section(QLatin1Char('|'), 2, 3),
              InBase(set, QStringLiteral("50%20off %41.pdf")) + QLatin1Char('|') + Path(document));
    EXPECT_EQ(Global(QStringLiteral("t_previews")),
              QStringLiteral("true|%1|20").arg(InBase(set, QStringLiteral("Previews"))));
    EXPECT_EQ(OpenDocuments(), QString());
}

// On a host that answers as on Mac OS X, with a volume named as the test
// folder's first folder, the set's folders are repaired onto the root volume.
TEST_F(CreateFrettleSetScriptRunTest, OnMacOsXTheSetLandsInTheChosenFolder)
{
    const QString volumes = qmtest::MakeTempFolder(QStringLiteral("volumes"));
    // The path begins with a slash, so field 0 is empty and field 1 is the first folder: for
    // "/tmp/run" the volume is named "tmp". That makes the start of the test path look like a
    // volume name.
    ASSERT_TRUE(QDir().mkpath(volumes + QLatin1Char('/') + m_folder.section(QLatin1Char('/'), 1, 1)));
    // The volumes folder is a start-up argument, so this test needs a host process of its own
    // beside the one from the fixture.
    qmtest::LayoutHostProcess mac(QProcessEnvironment::systemEnvironment(),
                                  {QStringLiteral("--test-mac-volumes"), volumes});
    ASSERT_TRUE(mac.IsReady());
    // The script goes straight to this host and not through RunScript, so success and alerts are
    // checked by hand here.
    const qmtest::HostReply reply = mac.Run(WithRecordingExports(Create()));
    EXPECT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();

    EXPECT_EQ(
        QDir(Path(QStringLiteral("Brochure.qmts/Base"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({"Brochure.indd", "Original.idml", "Previews"}));
    EXPECT_EQ(
        qmtest::ReadDocumentLabel(InBase(QStringLiteral("Brochure.qmts"), QStringLiteral("Original.idml")),
                                  QString::fromUtf8(qmtest::DocumentLabelKey(kTitle))),
        QStringLiteral("RE-EXPORTED"));
    // The volumes folder still holds just the one folder made above and, by the next check, that
    // folder is empty: nothing was written to the false volume instead of the chosen folder.
    EXPECT_EQ(QDir(volumes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    EXPECT_EQ(QDir(volumes + QLatin1Char('/') + m_folder.section(QLatin1Char('/'), 1, 1))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

// The engine keeps its colour objects between runs: twenty runs in one host
// still give every editable colour its label and leave no copy behind.
TEST_F(CreateFrettleSetScriptRunTest, TwentyRunsInOneHostLeaveTheSameSetEachTime)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList names = samples.entryList({QStringLiteral("*.idml")});
    if (names.isEmpty()) GTEST_SKIP() << "no IDML samples here";
    for (const QString& name : names) {
        const QString title = QFileInfo(name).completeBaseName();
        ASSERT_TRUE(QFile::copy(samples.filePath(name), Path(title + QStringLiteral(".indd"))));
        // Holds the labels of the first run, with which all later runs on the same sample are
        // compared.
        QStringList first;
        for (int run = 1; run <= 20; ++run) {
            SCOPED_TRACE(title.toStdString() + " run " + std::to_string(run));
            const QString set = QStringLiteral("%1-%2.qmts").arg(title).arg(run);
            RunScript(WithRecordingExports(Create(set, title + QStringLiteral(".indd"))));
            const QString original = InBase(set, QStringLiteral("Original.idml"));
            // An editable swatch must have a label and any other must not, in the twentieth run as
            // in the first.
            for (const qmtest::SwatchLabel& swatch : qmtest::ReadSwatchLabels(original))
                EXPECT_EQ(swatch.rgb.isEmpty(), !swatch.editable) << swatch.name.toStdString();
            const QStringList labels = Labels(original);
            if (run == 1) first = labels;
            EXPECT_EQ(labels, first);
            // Labels puts the equals sign right after the name, so this finds names that end in "
            // copy", such as a leftover "Leaf copy=0 128 0", and not names that merely contain the
            // word.
            EXPECT_EQ(labels.filter(QStringLiteral(" copy=")), QStringList());
        }
    }
}

} // namespace
