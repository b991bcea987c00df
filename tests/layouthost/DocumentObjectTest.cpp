// Documents of the layout host as scripts see them: opening with and without
// a window, the open documents and the active one, look-ups, view
// preferences, styles, saving, copies and closing.
#include "InProcessHost.h"
#include "tests/common/IdmlPackages.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <vector>

using layouthost::ScriptResult;

namespace {

// Each test starts with four small packages on disk and drives the host with scripts that reach
// them as dir plus the file name. Run gives back a script's result as text and Fail its error
// message. Globals declared in one Run call are still there for later Run and Fail calls of the
// same test, which is why a test can open a document once and go on using its variable.
class DocumentObjectTest : public qmtest::InProcessHostTest
{
protected:
    DocumentObjectTest() : InProcessHostTest(QStringLiteral("documents"), QStringLiteral("documents")) {}

    // The same writer makes all four files, so a difference in how small.idml opens comes from its
    // extension and not from its content. The assertion is a fatal one: if a package can't be
    // written, googletest skips the test body instead of letting it fail on missing files.
    void SetUp() override
    {
        for (const char* name : {"a.indd", "b.indd", "c.indd", "small.idml"})
            ASSERT_TRUE(qmtest::WriteSmallPackage(Path(QString::fromLatin1(name))));
    }

    // Reads the preferences entry from the file on disk, not from the open document. This lets a
    // test tell a change held in memory from one that a save has written.
    QByteArray Preferences(const QString& name) const
    {
        return qmtest::PackageEntryBytes(Path(name), QStringLiteral("Resources/Preferences.xml"));
    }
};

TEST_F(DocumentObjectTest, OpenedWithAndWithoutAWindow)
{
    // open takes a File or a plain path, and shows a window unless the second argument is false.
    // The first six values belong to the windowless document a, the rest to b. Documents are
    // indexed in the order they were opened, and the === checks need the host to hand out the same
    // script object each time it returns the same document.
    EXPECT_EQ(Run(QStringLiteral(
                  "var a = app.open(File(dir + \"a.indd\"), false);\n"
                  "var b = app.open(dir + \"b.indd\");\n"
                  "[app.documents.length, a.name, a.visible, a.saved, a.modified, a.fullName.fsName == dir + "
                  "\"a.indd\",\n"
                  " b.name, b.visible, app.activeDocument === b, app.documents[0] === a, "
                  "app.documents.item(1) === b].join(\"|\");")),
              QStringLiteral("2|a.indd|false|true|false|true|b.indd|true|true|true|true"));
}

TEST_F(DocumentObjectTest, AnIdmlFileOpensAsAnUntitledDocumentWithoutAFile)
{
    // Unlike an .indd file, the same .idml file opened twice gives two separate documents,
    // numbered Untitled-1 and Untitled-2. Neither is bound to the file it came from, so saved is
    // false and asking for fullName raises an error.
    EXPECT_EQ(Run(QStringLiteral("var d = app.open(File(dir + \"small.idml\"));\n"
                                 "var e = app.open(File(dir + \"small.idml\"));\n"
                                 "[d.name, d.saved, e.name, d === e].join(\"|\");")),
              QStringLiteral("Untitled-1|false|Untitled-2|false"));
    EXPECT_TRUE(
        Fail(QStringLiteral("app.documents[0].fullName;")).contains(QStringLiteral("has not been saved")));
}

TEST_F(DocumentObjectTest, OpeningAnOpenFileGivesTheOpenDocumentAndBringsItToTheFront)
{
    // The second open spells the path as "./a.indd", so the match has to be made on the file meant
    // and not on the text of the path. The inner array front is turned into text with commas
    // inside the outer join, which gives "b.indd,a.indd" as the third field.
    EXPECT_EQ(Run(QStringLiteral("var a = app.open(File(dir + \"a.indd\"));\n"
                                 "var b = app.open(File(dir + \"b.indd\"));\n"
                                 "var front = [app.activeDocument.name];\n"
                                 "var again = app.open(File(dir + \"./a.indd\"));\n"
                                 "front.push(app.activeDocument.name);\n"
                                 "[again === a, app.documents.length, front].join(\"|\");")),
              QStringLiteral("true|2|b.indd,a.indd"));
}

TEST_F(DocumentObjectTest, TheActiveDocumentIsTheFrontmostWithAWindow)
{
    EXPECT_TRUE(Fail(QStringLiteral("app.activeDocument;")).contains(QStringLiteral("no active document")));
    Run(QStringLiteral("app.open(File(dir + \"a.indd\"), false);"));
    // A document is open by now, but without a window, so it doesn't count as active.
    EXPECT_TRUE(Fail(QStringLiteral("app.activeDocument;")).contains(QStringLiteral("no active document")));
    // c.indd is opened last and without a window, so b.indd stays the active document. Taking the
    // newest document instead would give c.indd here.
    EXPECT_EQ(Run(QStringLiteral("app.open(File(dir + \"b.indd\"));\n"
                                 "app.open(File(dir + \"c.indd\"), false);\n"
                                 "app.activeDocument.name;")),
              QStringLiteral("b.indd"));
}

TEST_F(DocumentObjectTest, LookUps)
{
    Run(QStringLiteral("app.open(File(dir + \"a.indd\"));"));
    struct Case
    {
        const char* expression;
        const char* value; // nullptr: reading it raises
    };
    // A missing name gives null from itemByName, while reading a name through item or an index out
    // of range raises an error. Indices start at 0: with one document open, 1 is already out of
    // range, and with three paragraph styles 2 is Body and 3 is past the end.
    const std::vector<Case> cases{
        {"app.documents.itemByName(\"a.indd\").name", "a.indd"},
        {"app.documents.item(\"a.indd\").name", "a.indd"},
        {"app.documents.itemByName(\"z.indd\") === null", "true"},
        {"app.documents.item(\"z.indd\").name", nullptr},
        {"app.documents.item(1).name", nullptr},
        {"app.documents[1].name", nullptr},
        {"var d = app.documents[0]; [d.characterStyles.length, d.paragraphStyles.length].join()", "2,3"},
        {"app.documents[0].characterStyles.item(0).name", "[No character style]"},
        {"app.documents[0].paragraphStyles[2].name", "Body"},
        {"app.documents[0].characterStyles.item(\"Emphasis\").name", "Emphasis"},
        {"app.documents[0].characterStyles.itemByName(\"Strong\") === null", "true"},
        {"app.documents[0].characterStyles.item(\"Strong\").name", nullptr},
        {"app.documents[0].paragraphStyles.item(3).name", nullptr},
    };
    for (const Case& c : cases) {
        // Calls the host directly because a case may either succeed or fail, and the full
        // ScriptResult carries both the value and the error.
        const ScriptResult result = m_host.Run(QString::fromUtf8(c.expression));
        if (c.value) {
            EXPECT_TRUE(result.ok) << c.expression << ": " << result.error.toStdString();
            EXPECT_EQ(result.result, QString::fromUtf8(c.value)) << c.expression;
        } else {
            EXPECT_FALSE(result.ok) << c.expression;
            EXPECT_TRUE(result.error.contains(QStringLiteral("Invalid object")))
                << result.error.toStdString();
        }
    }
}

TEST_F(DocumentObjectTest, AClosedDocumentRaisesOnEveryUse)
{
    // The variable a outlives its document. Every later use of it has to raise, a second close
    // included, rather than return old values or do nothing.
    Run(QStringLiteral("var a = app.open(File(dir + \"a.indd\")); a.close(SaveOptions.NO);"));
    for (const char* use : {"a.name", "a.visible", "a.viewPreferences", "a.characterStyles", "a.save()",
                            "a.close(SaveOptions.NO)"})
        EXPECT_TRUE(Fail(QString::fromUtf8(use)).contains(QStringLiteral("Invalid object"))) << use;
    EXPECT_EQ(Run(QStringLiteral("app.documents.length;")), QStringLiteral("0"));
}

TEST_F(DocumentObjectTest, AFileThatIsNoPackageFailsToOpenAndTheHostGoesOn)
{
    QFile text(Path(QStringLiteral("notes.indd")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain notes");
    text.close();
    EXPECT_TRUE(Fail(QStringLiteral("app.open(File(dir + \"notes.indd\"));"))
                    .contains(QStringLiteral("not a zip archive")));
    EXPECT_TRUE(Fail(QStringLiteral("app.open(File(dir + \"gone.indd\"));"))
                    .contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(Fail(QStringLiteral("app.open(Folder(dir));")).contains(QStringLiteral("folder")));
    // The left operand is evaluated first, so the leading 0 shows that the three failed calls left
    // no document behind. The a.indd after it shows that the host can still open a good package.
    EXPECT_EQ(Run(QStringLiteral("app.documents.length + app.open(File(dir + \"a.indd\")).name;")),
              QStringLiteral("0a.indd"));
}

TEST_F(DocumentObjectTest, ViewPreferencesAreReadAndChangedInThePackage)
{
    // Enumerators have an upper-case and a camel-case spelling that compare equal, such as POINTS
    // and points. Assigning the ruler origin its present value leaves modified false, the fourth
    // field; only the real changes after it turn modified true. The last two values are read
    // through a fresh a.viewPreferences, so they show that the document itself changed and not
    // just the object p.
    EXPECT_EQ(
        Run(QStringLiteral(
            "var a = app.open(File(dir + \"a.indd\"));\n"
            "var p = a.viewPreferences;\n"
            "var read = [p.horizontalMeasurementUnits == MeasurementUnits.MILLIMETERS,\n"
            "            p.verticalMeasurementUnits == MeasurementUnits.picas,\n"
            "            p.rulerOrigin == RulerOrigin.PAGE_ORIGIN];\n"
            "p.rulerOrigin = RulerOrigin.pageOrigin;\n"
            "read.push(a.modified);\n"
            "p.horizontalMeasurementUnits = MeasurementUnits.POINTS;\n"
            "p.rulerOrigin = RulerOrigin.SPREAD_ORIGIN;\n"
            "read.push(a.modified, a.viewPreferences.horizontalMeasurementUnits == MeasurementUnits.points,\n"
            "          a.viewPreferences.rulerOrigin == RulerOrigin.spreadOrigin);\n"
            "read.join(\"|\");")),
        QStringLiteral("true|true|true|false|true|true|true"));

    // A value from another enumeration is refused, and the check after it shows that the property
    // still holds picas.
    const QString refused = Fail(QStringLiteral("app.documents[0].viewPreferences.verticalMeasurementUnits = "
                                                "RulerOrigin.SPREAD_ORIGIN;"));
    EXPECT_TRUE(refused.contains(QStringLiteral("Invalid value for set property 'verticalMeasurementUnits'")))
        << refused.toStdString();
    EXPECT_EQ(Run(QStringLiteral("app.documents[0].viewPreferences.verticalMeasurementUnits == "
                                 "MeasurementUnits.PICAS;")),
              QStringLiteral("true"));
}

TEST_F(DocumentObjectTest, SavingBindsTheDocumentToTheNewFileAndACopyDoesNot)
{
    const QByteArray original = Preferences(QStringLiteral("a.indd"));
    struct Case
    {
        const char* call;
        const char* target;
        const char* after; // name|saved|modified|visible, and whether the call gave the document back
    };
    // After save the document takes the new name and is no longer modified, and the call returns
    // the document itself. After saveACopy it keeps its name and its unsaved change, and the call
    // returns something else. Both stay invisible, since saving doesn't open a window.
    const std::vector<Case> cases{
        {"save", "new.indd", "new.indd|true|false|false|true"},
        {"saveACopy", "copy.indd", "a.indd|true|true|false|false"},
    };
    for (const Case& c : cases) {
        // Closing without saving makes the next case read a.indd afresh from disk. Index 0 is used
        // each time because the collection shrinks with every close.
        Run(QStringLiteral("while (app.documents.length > 0) app.documents[0].close(SaveOptions.NO);"));
        EXPECT_EQ(Run(QStringLiteral("var a = app.open(File(dir + \"a.indd\"), false);\n"
                                     "a.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN;\n"
                                     "var given = a.%1(File(dir + \"%2\"));\n"
                                     "[a.name, a.saved, a.modified, a.visible, given === a].join(\"|\");")
                          .arg(QString::fromLatin1(c.call), QString::fromLatin1(c.target))),
                  QString::fromLatin1(c.after))
            << c.call;
        // The edit goes only to the target file: a.indd keeps its bytes even when the document was
        // opened from it and then saved elsewhere.
        EXPECT_EQ(Preferences(QStringLiteral("a.indd")), original) << c.call;
        EXPECT_TRUE(Preferences(QString::fromLatin1(c.target)).contains("RulerOrigin=\"SpineOrigin\""))
            << c.call;
    }

    // An untitled document becomes a document of its file.
    EXPECT_EQ(
        Run(QStringLiteral("var u = app.open(File(dir + \"small.idml\"));\n"
                           "u.save(File(dir + \"from idml.indd\"));\n"
                           "[u.name, u.saved, u.fullName.fsName == dir + \"from idml.indd\"].join(\"|\");")),
        QStringLiteral("from idml.indd|true|true"));
}

TEST_F(DocumentObjectTest, ARefusedOrFailedSaveLeavesTheDocumentAsItWas)
{
    Run(QStringLiteral("var a = app.open(File(dir + \"a.indd\"));\n"
                       "app.open(File(dir + \"b.indd\"));\n"
                       "a.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN;"));
    // Taken after the edit but before any save, so these are the bytes on disk that every refused
    // call below must leave alone.
    const QByteArray aPreferences = Preferences(QStringLiteral("a.indd"));
    const QByteArray bPreferences = Preferences(QStringLiteral("b.indd"));
    EXPECT_TRUE(Fail(QStringLiteral("a.save(File(dir + \"b.indd\"));"))
                    .contains(QStringLiteral("open as the document \"b.indd\"")));
    // A copy never replaces the file of an open document, its own included.
    EXPECT_TRUE(
        Fail(QStringLiteral("a.saveACopy(File(dir + \"a.indd\"));")).contains(QStringLiteral("is open")));
    EXPECT_TRUE(
        Fail(QStringLiteral("a.saveACopy(File(dir + \"b.indd\"));")).contains(QStringLiteral("is open")));
    // The directory "missing" doesn't exist, so this save fails on writing and not on a rule about
    // open documents. Afterwards a must still be named a.indd and be modified, not half bound to
    // the new path.
    EXPECT_TRUE(Fail(QStringLiteral("a.save(File(dir + \"missing/a.indd\"));"))
                    .contains(QStringLiteral("Cannot save")));
    EXPECT_TRUE(Fail(QStringLiteral("app.open(File(dir + \"small.idml\")).save();"))
                    .contains(QStringLiteral("has no file yet")));
    EXPECT_EQ(Run(QStringLiteral("[a.name, a.modified].join(\"|\");")), QStringLiteral("a.indd|true"));
    EXPECT_EQ(Preferences(QStringLiteral("a.indd")), aPreferences);
    EXPECT_EQ(Preferences(QStringLiteral("b.indd")), bPreferences);
}

TEST_F(DocumentObjectTest, ClosingSavesDiscardsOrRefusesAsTold)
{
    const QByteArray original = Preferences(QStringLiteral("a.indd"));
    // The template ends in a semicolon so that three filled-in copies can be joined into one
    // script.
    const QString change = QStringLiteral("app.open(File(dir + \"%1\")).viewPreferences.rulerOrigin = "
                                          "RulerOrigin.SPINE_ORIGIN;");
    Run(change.arg(QStringLiteral("a.indd")) + change.arg(QStringLiteral("b.indd")) +
        change.arg(QStringLiteral("c.indd")));

    // Nobody can be asked: a document with unsaved changes stays open.
    EXPECT_TRUE(Fail(QStringLiteral("app.documents.itemByName(\"a.indd\").close();"))
                    .contains(QStringLiteral("unsaved changes")));
    EXPECT_TRUE(Fail(QStringLiteral("app.documents.itemByName(\"a.indd\").close(SaveOptions.ASK);"))
                    .contains(QStringLiteral("unsaved changes")));
    EXPECT_TRUE(Fail(QStringLiteral("app.documents.itemByName(\"a.indd\").close(42);"))
                    .contains(QStringLiteral("Invalid value")));
    // Three ways to close a changed document: NO drops the edit, YES writes it to the document's
    // own file, and a close without an argument is accepted once save has cleared the change. The
    // refused calls above have to come first, as they look up a.indd while it is still open.
    Run(QStringLiteral("app.documents.itemByName(\"a.indd\").close(SaveOptions.NO);\n"
                       "app.documents.itemByName(\"b.indd\").close(SaveOptions.YES);\n"
                       "var c = app.documents.itemByName(\"c.indd\"); c.save(); c.close();"));
    EXPECT_EQ(Preferences(QStringLiteral("a.indd")), original);
    EXPECT_TRUE(Preferences(QStringLiteral("b.indd")).contains("RulerOrigin=\"SpineOrigin\""));
    EXPECT_TRUE(Preferences(QStringLiteral("c.indd")).contains("RulerOrigin=\"SpineOrigin\""));
    EXPECT_EQ(Run(QStringLiteral("app.documents.length;")), QStringLiteral("0"));

    EXPECT_TRUE(Fail(QStringLiteral("app.open(File(dir + \"small.idml\")).close(SaveOptions.YES);"))
                    .contains(QStringLiteral("no file")));
}

TEST_F(DocumentObjectTest, EveryEngineSeesTheSameDocuments)
{
    Run(QStringLiteral("var kept = app.open(File(dir + \"a.indd\"));"));
    // The direct calls to m_host stand for an engine beside the one that holds kept. Documents
    // belong to the host, so closing one there makes the variable in the first engine invalid too.
    EXPECT_EQ(m_host.Run(QStringLiteral("app.documents[0].name;")).result, QStringLiteral("a.indd"));
    EXPECT_TRUE(m_host.Run(QStringLiteral("app.documents[0].close(SaveOptions.NO);")).ok);
    EXPECT_TRUE(Fail(QStringLiteral("kept.name;")).contains(QStringLiteral("Invalid object")));
}

} // namespace
