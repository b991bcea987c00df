// RTF from the writer and from a kit document, read back by programs that
// share no code with it, and RTF those programs write read into a kit
// document. Each program is skipped with a message when it is not
// installed; the install step puts all three on CI's machines.

#include "../base/KitTestSupport.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

using RTFUtilities::RTFAlignment;

namespace {

const QString astral = QString::fromUcs4(U"\U0001F600");

struct Run
{
    QString text;
    // Left empty for a run without emphasis; SmallDocument tests for that before the call, since
    // calling an empty std::function throws.
    std::function<void(RTFWriter&)> format = {};
};

// Three paragraphs as the editor writes them: paragraph words first, then one
// group per run or tab.
QString SmallDocument()
{
    RTFWriter writer;
    auto body = std::make_shared<RTFParagraphStyle>(QStringLiteral("Body Style"));
    body->setAfterSpace(0.1);
    // Only a size: pandoc 2.17 takes a character style's words for paragraph
    // style 0 as well, so a bold one would make its paragraphs bold.
    auto small = std::make_shared<RTFCharacterStyle>(QStringLiteral("Small Style"));
    small->setFontSize(9);
    writer.addParagraphStyle(body);
    // No run below uses this style; it is there so that readers meet a character style in the
    // style sheet.
    writer.addCharacterStyle(small);
    writer.setPageSize(8.5, 11);
    writer.setDocumentMargins(1, 1, 1, 1);

    const std::vector<std::pair<RTFAlignment, std::vector<Run>>> paragraphs = {
        {RTFAlignment::Left,
         {{QStringLiteral("Plain start, ")},
          {QStringLiteral("bold words"), [](RTFWriter& w) { w.setBold(); }},
          {QStringLiteral(", ")},
          {QStringLiteral("italic words"), [](RTFWriter& w) { w.setItalic(); }},
          {QStringLiteral(".")}}},
        {RTFAlignment::Full,
         {{QStringLiteral("underlined"), [](RTFWriter& w) { w.setUnderline(); }},
          {QStringLiteral(" and ")},
          {QStringLiteral("coloured"), [](RTFWriter& w) { w.setForegroundColor(0xCC0000); }},
          {QStringLiteral("\t")},
          {QStringLiteral("after the tab")}}},
        {RTFAlignment::Left,
         {{QStringLiteral("Caf\u00E9 \u20AC5 \u4E2D\u6587 ") + astral + QStringLiteral(" \u00FCber")}}},
    };
    for (const auto& [alignment, runs] : paragraphs) {
        writer.newParagraph();
        writer.setParagraphStyle(QStringLiteral("Body Style"));
        writer.setAlignment(alignment);
        writer.setLineSpacing(1);
        writer.setParagraphBackgroundColor(0xFFFFFF);
        for (const Run& run : runs) {
            // The group confines the run's formatting: without it the bold of "bold words" would
            // carry on into the ", " after it.
            writer.startGroup();
            writer.setFont(QStringLiteral("Helvetica"));
            writer.setFontSize(12);
            if (run.format) run.format(writer);
            writer.setText(run.text);
            writer.endGroup();
        }
    }
    return writer.getRTF();
}

// What a reader made of the document, read through Qt's HTML parser so that
// every reader's markup compares alike.
class ReadBack
{
public:
    explicit ReadBack(const QString& html) { m_document.setHtml(html); }

    // The text cut at paragraph ends and line breaks, empty lines dropped.
    QStringList lines() const
    {
        // Qt keeps a line break inside a block as a LineSeparator character, so a reader that ends
        // paragraphs with breaks gives the same lines as one that uses paragraph tags.
        // simplified() also turns a tab or a row of blanks into one space, so tabs cannot be
        // compared through these lines.
        QStringList result;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            for (const QString& line : block.text().split(QChar::LineSeparator))
                if (!line.trimmed().isEmpty()) result << line.simplified();
        return result;
    }

    // The format of the fragment that holds the text; invalid when none does.
    QTextCharFormat formatOf(const QString& text) const
    {
        // Qt starts a new fragment where the format changes, so the wanted text has to lie within
        // one format and must not begin or end with a blank. The first match wins. With no match
        // the result is neither bold nor italic, so a check that some text lacks emphasis needs
        // the comparison of the lines beside it.
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().simplified().contains(text)) return it.fragment().charFormat();
        return {};
    }

private:
    QTextDocument m_document;
};

struct Reader
{
    // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* executable;
    // Converts the RTF file into HTML text in the folder; empty on failure.
    std::function<QString(const QString& program, const QString& rtfFile, const QDir& folder)> convert;
    // Whether the reader joins a surrogate pair of "\u" words into one character.
    bool joinsSurrogatePairs;
    // Whether text right after a "\u" word survives (unrtf 0.21 drops it).
    bool keepsTextAfterUnicodeWords;
};

// GoogleTest finds this by argument type when it prints the parameter; without it the struct would
// be shown as raw bytes. It has to stay in the namespace of Reader.
void PrintTo(const Reader& reader, std::ostream* os)
{
    *os << reader.name;
}

// Gives the program's standard output. A failure is recorded with ADD_FAILURE and an empty string
// returned, because the ASSERT macros work only in functions that return void. The caller goes on
// and has to deal with the empty result.
QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // The arguments go to the program as a list, with no shell between, so a path with blanks
    // needs no quoting.
    process.start(program, arguments);
    // Also false when the program could not be started at all, so that case is reported with the
    // same message.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // kill() does not wait. This lets the process end before its QProcess object is destroyed.
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish in " << timeoutMs / 1000 << " s";
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A failed ASSERT leaves only this function; a caller that must stop as well wraps the call in
// ASSERT_NO_FATAL_FAILURE. The file is closed on return, so its bytes are written out before a
// tool is started on it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing gives empty bytes, which is how a conversion that produced nothing
// reaches the tests.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString OfficeProfile(const QDir& folder)
{
    // The office program expects a URL for this setting, not a plain path. The profile lies in the
    // test's temporary folder and is deleted with it.
    return QStringLiteral("-env:UserInstallation=") +
           QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
}

// The two flags at the end of each row are joinsSurrogatePairs and keepsTextAfterUnicodeWords, in
// that order. pandoc and unrtf print their HTML, while LibreOffice writes a file.
const Reader readers[] = {
    {"pandoc", "pandoc",
     [](const QString& program, const QString& rtfFile, const QDir&) {
         return RunTool(program,
                        {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                         QStringLiteral("html"), rtfFile},
                        60'000);
     },
     false, true},
    {"unrtf", "unrtf",
     [](const QString& program, const QString& rtfFile, const QDir&) {
         return RunTool(program, {QStringLiteral("--html"), rtfFile}, 60'000);
     },
     true, false},
    {"LibreOffice", "soffice",
     [](const QString& program, const QString& rtfFile, const QDir& folder) {
         // A profile of its own, so no running office and no user profile is touched.
         RunTool(program,
                 {OfficeProfile(folder), QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("html"), QStringLiteral("--outdir"), folder.filePath(QStringLiteral("out")),
                  rtfFile},
                 180'000);
         // The output file is named after the input, so this works only while the tests call their
         // file document.rtf.
         return QString::fromUtf8(ReadFile(folder.filePath(QStringLiteral("out/document.html"))));
     },
     true, true},
};

// Finds the tool's program, skipping the test when it is not installed, and
// makes a folder for its files.
template <typename Tool> class IndependentToolTest : public testing::TestWithParam<Tool>
{
protected:
    void SetUp() override
    {
        // The base class depends on the template parameter, so GetParam is found only through
        // this->.
        const Tool& tool = this->GetParam();
        program = QStandardPaths::findExecutable(QString::fromLatin1(tool.executable));
        // Skipping in SetUp also keeps the test body from running, so the tests can rely on a
        // program path that is not empty.
        if (program.isEmpty())
            GTEST_SKIP() << tool.name << " (" << tool.executable
                         << ") is not installed here; tools/install-deps.sh installs it";
        ASSERT_TRUE(folder.isValid());
    }

    QString program;
    // Each test has a fixture of its own, so the fixed file names used in here cannot clash
    // between tools. The folder is removed along with the fixture.
    QTemporaryDir folder;
};

// Gives TEST_P a plain class name to work with, and gives the readers a suite apart from the
// writers'.
class RTFIndependentReaderTest : public IndependentToolTest<Reader>
{
};

TEST_P(RTFIndependentReaderTest, ReadsTheWritersDocument)
{
    const Reader& reader = GetParam();
    const QString rtfFile = folder.filePath(QStringLiteral("document.rtf"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(rtfFile, SmallDocument().toLatin1())); // RTF is 7-bit text

    const QString html = reader.convert(program, rtfFile, QDir(folder.path()));
    ASSERT_FALSE(html.isEmpty()) << reader.name << " gave no HTML";
    const ReadBack read(html);

    const QStringList lines = read.lines();
    // Has to be an ASSERT: the checks below index three lines, and fewer would run past the end of
    // the list.
    ASSERT_EQ(lines.size(), 3) << reader.name
                               << " paragraphs: " << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Plain start, bold words, italic words."));
    // Only the two ends are compared, which leaves open what a reader makes of the tab between
    // them.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("underlined and coloured"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("after the tab"))) << lines[1].toStdString();
    // Holds for all the readers: the characters beyond ASCII must be there and in order. The gaps
    // allow for a reader that loses the "5" after the euro sign or does not join the emoji.
    static const QRegularExpression inOrder(QStringLiteral("^Caf\u00E9 \u20AC.*\u4E2D\u6587.*\u00FCber$"));
    EXPECT_TRUE(inOrder.match(lines[2]).hasMatch()) << lines[2].toStdString();
    if (reader.keepsTextAfterUnicodeWords) {
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Caf\u00E9 \u20AC5 \u4E2D\u6587 ")))
            << lines[2].toStdString();
        EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" \u00FCber"))) << lines[2].toStdString();
    }
    if (reader.joinsSurrogatePairs) {
        EXPECT_TRUE(lines[2].contains(astral)) << lines[2].toStdString();
    }

    EXPECT_TRUE(read.formatOf(QStringLiteral("bold words")).fontWeight() >= QFont::Bold);
    // The negative checks show that emphasis stays inside its group and does not reach the start
    // of the paragraph.
    EXPECT_FALSE(read.formatOf(QStringLiteral("Plain start")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(read.formatOf(QStringLiteral("italic words")).fontItalic());
    EXPECT_FALSE(read.formatOf(QStringLiteral("Plain start")).fontItalic());
    EXPECT_TRUE(read.formatOf(QStringLiteral("underlined")).fontUnderline());
}

// A kit document of three paragraphs with bold, italic, a tab and characters
// beyond ASCII, written by the document itself.
class KitDocument
{
public:
    KitDocument()
    {
        control.setDefaultFontSize(12);
        control.setDefaultFont(QStringLiteral("Helvetica"));
        // The document is given the control and the control is then given the document, so each
        // can reach the other.
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
    }

    // A paragraph of runs ("*" bold, "/" italic in front) and tabs ("\t").
    void add(const QStringList& items)
    {
        const FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
        // Whatever a new paragraph starts out with is removed, so that it holds exactly the items
        // given.
        paragraph->clearItems(-1);
        for (QString text : items) {
            if (text == QLatin1String("\t")) {
                paragraph->addObjectFast(std::make_shared<FTTab>(&control, true));
                continue;
            }
            auto run = std::make_shared<FTStyleRun>(&control, QString(), true, -1);
            run->bold = text.startsWith(QLatin1Char('*'));
            if (run->bold) text.remove(0, 1);
            run->italic = text.startsWith(QLatin1Char('/'));
            if (run->italic) text.remove(0, 1);
            run->setText(text, -1);
            paragraph->addObjectFast(run);
        }
        // Done once, after the last item is in, so the positions cover the whole paragraph.
        paragraph->updatePositions(true);
    }

    // Each paragraph's runs and tabs, neighbours of the same emphasis joined
    // ("*" bold, "/" italic, "|" between stretches); empty paragraphs at the
    // end dropped.
    QStringList emphasis() const
    {
        // The first paragraph of KitDocumentRtf comes out as "Plain start, |*bold words|, |/italic
        // words|.". Joining neighbours makes the result independent of how the text is cut into
        // runs, which may change on the way through RTF.
        QStringList paragraphs;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            const FTParagraphPtr paragraph = document->getParagraph(index);
            QStringList stretches;
            QString last;
            for (int32_t item = 0; item < paragraph->getItemCount(); ++item) {
                const auto* run = dynamic_cast<const FTStyleRun*>(paragraph->getItem(item).get());
                // An item that is not a style run is taken to be a tab; add() makes no other kind.
                const QString text = run ? run->getText(false) : QStringLiteral("\t");
                // An empty run is passed over before its mark is looked at, so it cannot split the
                // stretch around it.
                if (text.isEmpty()) continue;
                const QString mark = run ? QString(run->bold ? QStringLiteral("*") : QString()) +
                                               (run->italic ? QStringLiteral("/") : QString())
                                         : QString();
                // The mark of plain text is empty, just as last is at the start, so the list has
                // to be tested too or the first plain run would be added to a stretch that does
                // not exist. A tab has the empty mark as well and joins plain text beside it.
                if (!stretches.isEmpty() && mark == last) {
                    stretches.last() += text;
                } else {
                    stretches << mark + text;
                    last = mark;
                }
            }
            paragraphs << stretches.join(QLatin1Char('|'));
        }
        // Only the end is trimmed. An empty paragraph between others stays in the list and counts
        // in comparisons.
        while (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
            paragraphs.removeLast();
        return paragraphs;
    }

    // Members are built in this order and destroyed in reverse: the document pointer is let go
    // before the control it was created with, and the fake measurer outlasts both.
    kittest::FakeMeasurerScope measurer;
    FTHeadlessControl control;
    FTDocumentPtr document;
};

const QString nonAscii = QStringLiteral("Caf\u00E9 \u20AC5 \u00FCber \u4E2D\u6587");

QString KitDocumentRtf()
{
    KitDocument kit;
    kit.add({QStringLiteral("Plain start, "), QStringLiteral("*bold words"), QStringLiteral(", "),
             QStringLiteral("/italic words"), QStringLiteral(".")});
    kit.add({QStringLiteral("before the tab"), QStringLiteral("\t"), QStringLiteral("after the tab")});
    kit.add({nonAscii});
    return kit.document->getRTF();
}

TEST_P(RTFIndependentReaderTest, ReadsAKitDocumentsRtf)
{
    const Reader& reader = GetParam();
    const QString rtfFile = folder.filePath(QStringLiteral("document.rtf"));
    const QString rtf = KitDocumentRtf();
    // The kit must escape whatever lies beyond ASCII. Otherwise toLatin1() below would replace
    // characters such as the Chinese ones and the readers would be tested on damaged input.
    ASSERT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](QChar c) { return c.unicode() < 128; }));
    WriteFile(rtfFile, rtf.toLatin1());

    const ReadBack read(reader.convert(program, rtfFile, QDir(folder.path())));
    const QStringList lines = read.lines();
    ASSERT_EQ(lines.size(), 3) << reader.name << ": " << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Plain start, bold words, italic words."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("before the tab"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("after the tab"))) << lines[1].toStdString();
    if (reader.keepsTextAfterUnicodeWords) {
        EXPECT_EQ(lines[2], nonAscii);
    }
    EXPECT_TRUE(read.formatOf(QStringLiteral("bold words")).fontWeight() >= QFont::Bold);
    EXPECT_FALSE(read.formatOf(QStringLiteral("Plain start")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(read.formatOf(QStringLiteral("italic words")).fontItalic());
    // Bold and italic are told apart here, not just emphasis from plain text.
    EXPECT_FALSE(read.formatOf(QStringLiteral("bold words")).fontItalic());
}

// Plain text keeps the tab as a character, so the second paragraph can be compared in full, which
// the HTML route does not allow. With a single program there is no parameter, so this test does
// the search and the skipping itself.
TEST(RTFIndependentTextReaderTest, OfficeTextOfAKitDocumentsRtf)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty()) GTEST_SKIP() << "soffice is not installed here; tools/install-deps.sh installs it";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString rtfFile = folder.filePath(QStringLiteral("document.rtf"));
    WriteFile(rtfFile, KitDocumentRtf().toLatin1());
    // The returned output is not needed, since the result is a file. The filter named in the
    // arguments asks for UTF-8, which the decoding below relies on.
    RunTool(program,
            {OfficeProfile(QDir(folder.path())), QStringLiteral("--headless"), QStringLiteral("--convert-to"),
             QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
             folder.filePath(QStringLiteral("out")), rtfFile},
            180'000);
    QString text = QString::fromUtf8(ReadFile(folder.filePath(QStringLiteral("out/document.txt"))));
    // Takes out the byte order mark that can stand at the start of the text file; it would make
    // the first line differ.
    text.remove(QChar(0xFEFF));
    // The longer line end is tried first, so no carriage return is left at the end of a line.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // A line end after the last paragraph leaves an empty piece behind it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Plain start, bold words, italic words."),
                                  QStringLiteral("before the tab\tafter the tab"), nonAscii}));
}

// RTF that another program writes for a small text, read into a kit document.
struct Writer
{
    // Used in the test's name, under the same limits as a reader's name.
    const char* name;
    const char* executable;
    // The RTF text; empty on failure.
    std::function<QByteArray(const QString& program, const QDir& folder)> write;
};

void PrintTo(const Writer& writer, std::ostream* os)
{
    *os << writer.name;
}

// An OpenDocument text in a single XML file, with bold and italic coming from the automatic styles
// B and I. Its words must match the HTML below and the lists expected by the test. The accented
// and Chinese characters stand in the literal directly, so it has to be compiled as UTF-8 to agree
// with the XML header.
const char* const flatOdt = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p>Plain start, <text:span text:style-name="B">bold words</text:span>, <text:span text:style-name="I">italic words</text:span>.</text:p>
<text:p>Second paragraph</text:p>
<text:p>Café €5 über 中文</text:p>
</office:text></office:body></office:document>
)";

const char* const html = "<p>Plain start, <b>bold words</b>, <i>italic words</i>.</p>"
                         "<p>Second paragraph</p><p>Café €5 über 中文</p>";

const Writer writers[] = {
    {"LibreOffice", "soffice",
     [](const QString& program, const QDir& folder) {
         const QString source = folder.filePath(QStringLiteral("document.fodt"));
         WriteFile(source, flatOdt);
         RunTool(program,
                 {OfficeProfile(folder), QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("rtf"), QStringLiteral("--outdir"), folder.filePath(QStringLiteral("out")),
                  source},
                 180'000);
         // Named after document.fodt above; an empty result, when no file was written, fails the
         // test's check for the RTF header.
         return ReadFile(folder.filePath(QStringLiteral("out/document.rtf")));
     }},
    {"pandoc", "pandoc",
     [](const QString& program, const QDir& folder) {
         const QString source = folder.filePath(QStringLiteral("document.html"));
         WriteFile(source, html);
         // -s asks for a complete document. Without it pandoc writes a fragment that lacks the
         // {\rtf header the test looks for.
         return RunTool(program,
                        {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("html"),
                         QStringLiteral("-t"), QStringLiteral("rtf"), source},
                        60'000)
             .toUtf8();
     }},
};

class RTFIndependentWriterTest : public IndependentToolTest<Writer>
{
};

TEST_P(RTFIndependentWriterTest, ItsRtfReadsIntoAKitDocument)
{
    const Writer& writer = GetParam();
    const QByteArray rtf = writer.write(program, QDir(folder.path()));
    // Stops here on empty output too, so a failed conversion is not read into the kit.
    ASSERT_TRUE(rtf.startsWith("{\\rtf")) << writer.name << " gave no RTF";

    KitDocument kit;
    // One paragraph with an empty run gives the insertion point set on the next line a place to
    // be.
    kit.add({QString()});
    kit.document->setInsertionPoint(0, 0, false);
    EXPECT_TRUE(kit.document->setRTF(rtf));
    // emphasis() drops empty paragraphs at the end, so one left over after the reading would not
    // count as a difference.
    EXPECT_EQ(kit.emphasis(), (QStringList{QStringLiteral("Plain start, |*bold words|, |/italic words|."),
                                           QStringLiteral("Second paragraph"), nonAscii}))
        << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Writers, RTFIndependentWriterTest, testing::ValuesIn(writers),
                         [](const testing::TestParamInfo<Writer>& info) {
                             // Puts the tool's name at the end of the test's name in place of an
                             // index, so a failure or a skip shows which program it concerns.
                             return std::string(info.param.name);
                         });

// Needs no outside program, so it runs on machines where the tests above are skipped.
TEST(RTFKitRoundTripTest, KitToRtfToKitKeepsTextAndEmphasis)
{
    KitDocument kit;
    kit.add({QStringLiteral("Plain start, "), QStringLiteral("*bold words"), QStringLiteral(", "),
             QStringLiteral("/italic words"), QStringLiteral("*/ both.")});
    kit.add({QStringLiteral("before the tab"), QStringLiteral("\t"), QStringLiteral("after the tab")});
    // An empty paragraph between two filled ones must survive, since emphasis() trims only those
    // at the end.
    kit.add({QString()});
    kit.add({nonAscii + QString::fromUcs4(U" \U0001F600")});
    const QString rtf = kit.document->getRTF();

    KitDocument read;
    read.add({QString()});
    read.document->setInsertionPoint(0, 0, false);
    EXPECT_TRUE(read.document->setRTF(rtf));
    // Counted separately because emphasis() would hide an extra empty paragraph at the end, such
    // as the one this document started with.
    EXPECT_EQ(read.document->getParagraphCount(), 4);
    EXPECT_EQ(read.emphasis(), kit.emphasis()) << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readers, RTFIndependentReaderTest, testing::ValuesIn(readers),
                         [](const testing::TestParamInfo<Reader>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
