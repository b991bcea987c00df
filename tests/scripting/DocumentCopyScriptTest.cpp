// SaveDocumentCopy runs in the layout host: what it returns, which file the
// document is bound to afterwards, its window and unsaved changes, and what
// it reports.
#include "DocumentRunSupport.h"

#include <vector>

namespace {

const QString kPreferences = QStringLiteral("Resources/Preferences.xml");

class DocumentCopyScriptTest : public qmtest::DocumentRunTest
{
protected:
    void SetUp() override
    {
        DocumentRunTest::SetUp();
        Package(QStringLiteral("doc.indd"));
        Package(QStringLiteral("new.idml"));
        m_original = qmtest::PackageEntryBytes(Path(QStringLiteral("doc.indd")), kPreferences);
    }

    QByteArray m_original;
};

// After the call: the result, the open documents, and the state of the
// document that was passed in.
const QString kOutcome =
    QStringLiteral("[result === doc, app.documents.length, doc.name, doc.saved, doc.modified, doc.visible,\n"
                   " File(dir + \"copies/copy.indd\").exists].join(\"|\");");

TEST_F(DocumentCopyScriptTest, OutcomeByDocumentAndThirdArgument)
{
    QDir().mkpath(Path(QStringLiteral("copies")));
    struct Case
    {
        const char* open;  // the document as it is opened and changed
        const char* third; // the call's third argument, as written
        const char* outcome;
    };
    const QString change = QStringLiteral("doc.viewPreferences.rulerOrigin = RulerOrigin.SPINE_ORIGIN;\n");
    const std::vector<Case> cases{
        // Kept open: the document stays on its own file, window and changes as they were.
        {"app.open(File(dir + \"doc.indd\"), false)", "", "true|1|doc.indd|true|true|false|true"},
        {"app.open(File(dir + \"doc.indd\"), false)", ", null", "true|1|doc.indd|true|true|false|true"},
        {"app.open(File(dir + \"doc.indd\"), true)", ", true", "true|1|doc.indd|true|true|true|true"},
        // Not kept open: the document is saved as the copy and is bound to it.
        {"app.open(File(dir + \"doc.indd\"), false)", ", false", "true|1|copy.indd|true|false|false|true"},
        // Never saved: saved as the copy, whatever the third argument.
        {"app.open(File(dir + \"new.idml\"), false)", ", true", "true|1|copy.indd|true|false|false|true"},
    };
    for (const Case& c : cases) {
        CloseAll();
        QFile::remove(Path(QStringLiteral("copies/copy.indd")));
        const QString lines =
            QStringLiteral("var doc = ") + QString::fromUtf8(c.open) + QStringLiteral(";\n") + change +
            QStringLiteral("var result = %SaveDocumentCopy%(doc, File(dir + \"copies/copy.indd\")") +
            QString::fromUtf8(c.third) + QStringLiteral(");\n") + kOutcome;
        EXPECT_EQ(Value(lines), QString::fromUtf8(c.outcome)) << c.open << c.third;
        EXPECT_TRUE(TakeReports().isEmpty()) << c.open << c.third;
        // The document's own file is never written.
        EXPECT_EQ(qmtest::PackageEntryBytes(Path(QStringLiteral("doc.indd")), kPreferences), m_original);
        // The copy holds the unsaved change and opens again as a document of its own.
        EXPECT_TRUE(qmtest::PackageEntryBytes(Path(QStringLiteral("copies/copy.indd")), kPreferences)
                        .contains("RulerOrigin=\"SpineOrigin\""))
            << c.open << c.third;
    }
}

TEST_F(DocumentCopyScriptTest, TheCopyOpensAgainBesideTheDocument)
{
    EXPECT_EQ(
        Value(QStringLiteral("var doc = app.open(File(dir + \"doc.indd\"));\n"
                             "doc.viewPreferences.horizontalMeasurementUnits = MeasurementUnits.POINTS;\n"
                             "%SaveDocumentCopy%(doc, File(dir + \"copy.indd\"), true);\n"
                             "var copy = app.open(File(dir + \"copy.indd\"), false);\n"
                             "[copy === doc, app.documents.length, copy.name, copy.modified,\n"
                             " copy.viewPreferences.horizontalMeasurementUnits == MeasurementUnits.POINTS,\n"
                             " %GetDocumentTitle%(app.activeDocument)].join(\"|\");")),
        QStringLiteral("false|2|copy.indd|false|true|doc"));
    const std::vector<qmtest::PackageEntry> original = qmtest::ReadPackage(Path(QStringLiteral("doc.indd")));
    const std::vector<qmtest::PackageEntry> copy = qmtest::ReadPackage(Path(QStringLiteral("copy.indd")));
    ASSERT_EQ(copy.size(), original.size());
    for (size_t i = 0; i < copy.size(); ++i) {
        EXPECT_EQ(copy[i].name, original[i].name);
        EXPECT_EQ(copy[i].bytes == original[i].bytes, copy[i].name != kPreferences)
            << copy[i].name.toStdString();
    }
}

TEST_F(DocumentCopyScriptTest, AFailingSaveGivesNullAndOneReport)
{
    for (const char* third : {"true", "false"}) {
        CloseAll();
        EXPECT_EQ(Value(QStringLiteral(
                            "var doc = app.open(File(dir + \"doc.indd\"), false);\n"
                            "var result = %SaveDocumentCopy%(doc, File(dir + \"missing/copy.indd\"), %1);\n"
                            "[result, doc.name, app.documents.length].join(\"|\");")
                            .arg(QString::fromLatin1(third))),
                  QStringLiteral("|doc.indd|1"))
            << third;
        EXPECT_EQ(TakeReports(), QStringList{"-10000;;SaveDocumentCopy : Failed to save document.;;0"})
            << third;
    }
}

TEST_F(DocumentCopyScriptTest, ChecksOfTheDocumentAndTheSavedFile)
{
    struct Case
    {
        const char* document;
        const char* result;
        const char* report;
    };
    const std::vector<Case> cases{
        {"null", "null", "SaveDocumentCopy : Document is null."},
        {"undefined", "null", "SaveDocumentCopy : Document is null."},
        {"NothingEnum.nothing", "null", "SaveDocumentCopy : Document is NothingEnum.nothing."},
        // A save that returns although no file was written.
        {"{ saved: true, saveACopy: function () {}, name: \"stub\" }", "stub",
         "SaveDocumentCopy : Saved document doesn't exist."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(QStringLiteral("var result = %SaveDocumentCopy%(%1, File(dir + \"copy.indd\"));\n"
                                       "result == null ? \"null\" : result.name;")
                            .arg(QString::fromUtf8(c.document))),
                  QString::fromUtf8(c.result))
            << c.document;
        EXPECT_EQ(TakeReports(),
                  QStringList{QStringLiteral("-10000;;%1;;0").arg(QString::fromUtf8(c.report))})
            << c.document;
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("copy.indd"))));
}

} // namespace
