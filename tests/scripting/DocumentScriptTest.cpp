// The document and document check functions run in the layout host: visible
// documents, titles and extensions, opening by path, closing the documents
// without a window, valid references and the application's version.
#include "DocumentRunSupport.h"
#include "tests/common/TestPaths.h"

#include <vector>

namespace {

using qmtest::HostReply;

// Each test writes small packages into its folder, runs script lines in which %Name% stands for a
// library function, and compares the text of the last line with an expected string. Several
// results are joined with "|" so that one run checks them together. The host keeps its documents
// open from one run to the next within a test, so a case that needs an empty start calls CloseAll
// first. The report file is carried over in the same way: TakeReports reads it and removes it, and
// an empty list shows that the calls since the last reading reported nothing.
class DocumentScriptTest : public qmtest::DocumentRunTest
{
};

TEST_F(DocumentScriptTest, HasActiveDocumentLooksForAnyDocumentWithAWindow)
{
    // The names are numbers because the loop over the cases builds them from the position in the
    // list: entry 0 opens "1.indd".
    for (const char* name : {"1.indd", "2.indd", "3.indd"})
        Package(QString::fromLatin1(name));
    struct Case
    {
        std::vector<bool> windows; // one document per entry, opened in this order
        const char* expected;
    };
    // The one visible document stands first, in the middle and last in turn, so an answer taken
    // from a single fixed position would fail at least one case.
    const std::vector<Case> cases{
        {{}, "false"},
        {{false}, "false"},
        {{false, false, false}, "false"},
        {{true}, "true"},
        {{true, false, false}, "true"},
        {{false, true, false}, "true"},
        {{false, false, true}, "true"},
    };
    for (const Case& c : cases) {
        // A visible document left over from the case before would turn an expected "false" into
        // "true".
        CloseAll();
        QString lines;
        // For {true, false, false} this gives three lines, opening "1.indd" with true and "2.indd"
        // and "3.indd" with false as the window argument.
        for (size_t i = 0; i < c.windows.size(); ++i)
            lines += QStringLiteral("app.open(File(dir + \"%1.indd\"), %2);\n")
                         .arg(i + 1)
                         .arg(c.windows[i] ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(Value(lines + QStringLiteral("String(%HasActiveDocument%());")),
                  QString::fromUtf8(c.expected))
            << c.windows.size() << " documents";
    }
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, SamplePackagesOpenWithAndWithoutAWindow)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList packages = samples.entryList({QStringLiteral("*.idml")});
    if (packages.isEmpty()) GTEST_SKIP() << "no IDML samples";
    for (const QString& package : packages) {
        CloseAll();
        // Only the last extension is cut off, so "a.b.idml" gives the title "a.b".
        const QString title = QFileInfo(package).completeBaseName();
        // QFile::copy does not overwrite, so a file already under this name would make the copy
        // fail.
        QFile::remove(Path(title + QStringLiteral(".indd")));
        ASSERT_TRUE(QFile::copy(samples.filePath(package), Path(title + QStringLiteral(".indd"))));
        // The sample is opened twice: first from its own path without a window, where it counts as
        // converted and unsaved, then as the ".indd" copy with the window argument left out, which
        // gives a visible document. HasActiveDocument is asked after each opening and has to
        // change from false to true.
        const QString lines =
            QStringLiteral("var sample = \"") + samples.filePath(package) +
            QStringLiteral("\";\n"
                           "var converted = app.open(File(sample), false);\n"
                           "var seen = [%HasActiveDocument%(), converted.saved,\n"
                           "            %GetDefaultCharacterStyle%(converted).name,\n"
                           "            %GetDefaultParagraphStyle%(converted).name];\n"
                           "var doc = app.open(File(dir + \"TITLE.indd\"));\n"
                           "seen.push(%HasActiveDocument%(), %GetDocumentTitle%(app.activeDocument),\n"
                           "          %IsValidDocument%(doc));\n"
                           "var copy = %SaveDocumentCopy%(doc, File(dir + \"copy.indd\"));\n"
                           "seen.push(copy === doc, doc.name);\n"
                           "seen.join(\"|\");");
        // For "Plan.idml" the parts from the fifth on are true, "Plan", true, true and
        // "Plan.indd". The last two show that saving a copy returns the same document and leaves
        // its name alone instead of moving it to "copy.indd".
        EXPECT_EQ(Value(QString(lines).replace(QStringLiteral("TITLE"), title)),
                  QStringLiteral("false|false|[No character style]|[No paragraph style]|true|") + title +
                      QStringLiteral("|true|true|") + title + QStringLiteral(".indd"))
            << package.toStdString();
        const std::vector<qmtest::PackageEntry> original = qmtest::ReadPackage(samples.filePath(package));
        const std::vector<qmtest::PackageEntry> copy = qmtest::ReadPackage(Path(QStringLiteral("copy.indd")));
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(copy.size(), original.size()) << package.toStdString();
        // Entries are compared by position, so their order in the package has to survive the copy
        // as well as their names and bytes.
        for (size_t i = 0; i < copy.size(); ++i)
            EXPECT_TRUE(copy[i].name == original[i].name && copy[i].bytes == original[i].bytes)
                << package.toStdString() << ": " << original[i].name.toStdString();
    }
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, TitleAndExtensionOfADocumentsName)
{
    struct Case
    {
        const char* file;
        const char* title;
        const char* extension;
    };
    // "small.idml" opens untitled: its name is "Untitled-1".
    const std::vector<Case> cases{
        {"Brochure.indd", "Brochure", "indd"},
        {"a.b.indd", "a.b", "indd"},
        {".indd", "", "indd"},
        {"name.", "name.", ""},
        {"name", "name", ""},
        {"small.idml", "Untitled-1", ""},
    };
    // The documents are not closed between the cases; the check on a closed document further down
    // takes one of those left open here.
    for (const Case& c : cases) {
        Package(QString::fromUtf8(c.file));
        // The name is split at its last dot, so "a.b.indd" gives "a.b" and "indd". A dot at the
        // very end does not split: "name." stays whole as the title and the extension is empty.
        EXPECT_EQ(Value(QStringLiteral("var doc = app.open(File(dir + \"%1\"), false);\n"
                                       "%GetDocumentTitle%(doc) + \"|\" + %GetDocumentExtension%(doc);")
                            .arg(QString::fromUtf8(c.file))),
                  QString::fromUtf8(c.title) + QLatin1Char('|') + QString::fromUtf8(c.extension))
            << c.file;
    }
    // Neither checks its document: the failed read of the name reaches the script.
    EXPECT_TRUE(ErrorReachingTheScript(QStringLiteral("%GetDocumentTitle%(null);"))
                    .startsWith(QStringLiteral("Script failed with error: TypeError")));
    // The reference is still held after the close, but reading the name through it fails, and that
    // error is what the script sees.
    EXPECT_TRUE(ErrorReachingTheScript(QStringLiteral("var doc = app.documents[0];\n"
                                                      "doc.close(SaveOptions.NO);\n"
                                                      "%GetDocumentExtension%(doc);"))
                    .contains(QStringLiteral("Invalid object")));
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, CloseInvisibleDocumentsClosesThoseWithoutAWindowUnsaved)
{
    // With nothing open the call has to pass without an error and leave the count at 0.
    EXPECT_EQ(Value(QStringLiteral("%CloseInvisibleDocuments%(); app.documents.length;")),
              QStringLiteral("0"));
    for (const char* name : {"first.indd", "middle.indd", "last.indd"})
        Package(QString::fromLatin1(name));
    // Read before any script runs, as the state that the package must still have at the end.
    const QByteArray original = qmtest::PackageEntryBytes(Path(QStringLiteral("first.indd")),
                                                          QStringLiteral("Resources/Preferences.xml"));
    EXPECT_EQ(Value(QStringLiteral("app.open(File(dir + \"middle.indd\"));\n"
                                   "%CloseInvisibleDocuments%();\n"
                                   "app.documents.length;")),
              QStringLiteral("1"));
    // "middle.indd" is still open with its window and would add to the count of the next run.
    CloseAll();
    // Hidden documents lie on both sides of the visible one, and each close shortens
    // app.documents, so a walk that loses its place would leave one behind. The changed ruler
    // origin gives "first.indd" an unsaved change.
    EXPECT_EQ(Value(QStringLiteral("var first = app.open(File(dir + \"first.indd\"), false);\n"
                                   "first.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN;\n"
                                   "var middle = app.open(File(dir + \"middle.indd\"), true);\n"
                                   "app.open(File(dir + \"last.indd\"), false);\n"
                                   "%CloseInvisibleDocuments%();\n"
                                   "[app.documents.length, app.documents[0] === middle].join(\"|\");")),
              QStringLiteral("1|true"));
    // Equal bytes show that the changed ruler origin was dropped on closing and not written to the
    // package.
    EXPECT_EQ(qmtest::PackageEntryBytes(Path(QStringLiteral("first.indd")),
                                        QStringLiteral("Resources/Preferences.xml")),
              original);
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, OpenDocumentOpensThePathWithAWindowAndReturnsNothing)
{
    Package(QStringLiteral("by path.indd"));
    Package(QStringLiteral("by file.indd"));
    // The argument may be a path text or a File. Both calls return undefined, which join writes as
    // empty text, hence the two leading bars; the document opened last is the active one.
    EXPECT_EQ(Value(QStringLiteral("var byPath = %OpenDocument%(dir + \"by path.indd\");\n"
                                   "var byFile = %OpenDocument%(File(dir + \"by file.indd\"));\n"
                                   "[byPath, byFile, app.documents.length, app.activeDocument.name,\n"
                                   " app.documents[0].visible].join(\"|\");")),
              QStringLiteral("||2|by file.indd|true"));

    // The library's own complete script for opening a document.
    const QString name = QStringLiteral("by \"script\" 100%.indd");
    Package(name);
    // This script is complete, so it goes straight to the host without the "var dir" line. The
    // quotes and the percent sign in the name must reach the host unchanged through the script
    // text.
    const HostReply reply = m_host.Run(VizuModule_Extendscript::GetExtendscript_OpenDocument(Path(name)));
    EXPECT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.alerts, QStringList());
    // A separate run can ask for the name because the document stays open in the same host.
    EXPECT_EQ(Value(QStringLiteral("app.activeDocument.name;")), name);
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, OpenDocumentWithNullReportsAndOpensNothing)
{
    // String() makes the undefined result visible; join or plain output could hide it as empty
    // text.
    EXPECT_EQ(Value(QStringLiteral("String(%OpenDocument%(null)) + \"|\" + app.documents.length;")),
              QStringLiteral("undefined|0"));
    // Taking the report here also empties it, so the check at the end covers the missing file
    // alone.
    EXPECT_EQ(TakeReports(), QStringList{"-10000;;OpenDocument : The doc file is null.;;0"});

    // A missing file is handed on unchecked; the error reaches the script.
    EXPECT_TRUE(ErrorReachingTheScript(QStringLiteral("%OpenDocument%(dir + \"missing.indd\");"))
                    .contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, IsValidDocumentTellsUsableReferences)
{
    Package(QStringLiteral("open.indd"));
    Package(QStringLiteral("closed.indd"));
    Package(QStringLiteral("converted.idml"));
    // The first five are unusable: three empty values, a closed document and a name that is not
    // open. The other four are valid, among them a document without a window and a plain object,
    // so true does not prove that the value is a document.
    EXPECT_EQ(Value(QStringLiteral(
                  "var closed = app.open(File(dir + \"closed.indd\"));\n"
                  "closed.close(SaveOptions.NO);\n"
                  "[%IsValidDocument%(null), %IsValidDocument%(undefined), "
                  "%IsValidDocument%(NothingEnum.nothing),\n"
                  " %IsValidDocument%(closed), %IsValidDocument%(app.documents.item(\"gone.indd\")),\n"
                  " %IsValidDocument%(app.open(File(dir + \"open.indd\"), false)),\n"
                  " %IsValidDocument%(app.open(File(dir + \"converted.idml\"))),\n"
                  " %IsValidDocument%(app.activeDocument), %IsValidDocument%({})].join(\"|\");")),
              QStringLiteral("false|false|false|false|false|true|true|true|true"));
    EXPECT_TRUE(TakeReports().isEmpty());
}

TEST_F(DocumentScriptTest, CheckInDesignVersionComparesTheLeadingNumbers)
{
    // The host's version is 7.0.4.553.
    struct Case
    {
        // Script source, inserted without added quotes: "\"7.0\"" passes a text, "7" a number and
        // "undefined" the bare value.
        const char* expected;
        const char* result;
        const char* report; // nullptr: none
    };
    const std::vector<Case> cases{
        {"\"7.0\"", "true", nullptr},
        {"7", "true", nullptr},
        {"7.00", "true", nullptr},
        {"\"7.0.4.1\"", "true", nullptr},
        {"8", "false", "CheckInDesignVersion : InDesign version is 7 but was expected to be 8"},
        {"\"7.5\"", "false", "CheckInDesignVersion : InDesign version is 7 but was expected to be 7.5"},
        {"undefined", "false", "CheckInDesignVersion : InDesign version is 7 but was expected to be NaN"},
        {"\"seven\"", "false", "CheckInDesignVersion : InDesign version is 7 but was expected to be NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Value(QStringLiteral("String(%CheckInDesignVersion%(%1));").arg(QString::fromUtf8(c.expected))),
            QString::fromUtf8(c.result))
            << c.expected;
        const QStringList expectedReports =
            c.report ? QStringList{QStringLiteral("-10000;;%1;;0").arg(QString::fromUtf8(c.report))}
                     : QStringList();
        // Reading the reports empties the file, so each case sees its own line and not those of
        // the cases before.
        EXPECT_EQ(TakeReports(), expectedReports) << c.expected;
    }
}

} // namespace
