// RTF from the writer, read back by programs that share no code with it.
// Each reader is skipped with a message when it is not installed; the
// install step puts all three on CI's machines.

#include "../KitTestSupport.h"
#include "textkit/rtf/RTFWriter.h"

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
        QStringList result;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            for (const QString& line : block.text().split(QChar::LineSeparator))
                if (!line.trimmed().isEmpty()) result << line.simplified();
        return result;
    }

    // The format of the fragment that holds the text; invalid when none does.
    QTextCharFormat formatOf(const QString& text) const
    {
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
    const char* name;
    const char* executable;
    // Converts the RTF file into HTML text in the folder; empty on failure.
    std::function<QString(const QString& program, const QString& rtfFile, const QDir& folder)> convert;
    // Whether the reader joins a surrogate pair of "\u" words into one character.
    bool joinsSurrogatePairs;
    // Whether text right after a "\u" word survives (unrtf 0.21 drops it).
    bool keepsTextAfterUnicodeWords;
};

void PrintTo(const Reader& reader, std::ostream* os)
{
    *os << reader.name;
}

QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish in " << timeoutMs / 1000 << " s";
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
         const QString profile = QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString();
         RunTool(program,
                 {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                  QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"),
                  folder.filePath(QStringLiteral("out")), rtfFile},
                 180'000);
         QFile html(folder.filePath(QStringLiteral("out/document.html")));
         return html.open(QIODevice::ReadOnly) ? QString::fromUtf8(html.readAll()) : QString();
     },
     true, true},
};

class RTFIndependentReaderTest : public testing::TestWithParam<Reader>
{
};

TEST_P(RTFIndependentReaderTest, ReadsTheWritersDocument)
{
    const Reader& reader = GetParam();
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(reader.executable));
    if (program.isEmpty())
        GTEST_SKIP() << reader.name << " (" << reader.executable
                     << ") is not installed here; tools/install-deps.sh installs it";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString rtfFile = folder.filePath(QStringLiteral("document.rtf"));
    QFile file(rtfFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SmallDocument().toLatin1()); // RTF is 7-bit text
    file.close();

    const QString html = reader.convert(program, rtfFile, QDir(folder.path()));
    ASSERT_FALSE(html.isEmpty()) << reader.name << " gave no HTML";
    const ReadBack read(html);

    const QStringList lines = read.lines();
    ASSERT_EQ(lines.size(), 3) << reader.name
                               << " paragraphs: " << lines.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Plain start, bold words, italic words."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("underlined and coloured"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("after the tab"))) << lines[1].toStdString();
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
    EXPECT_FALSE(read.formatOf(QStringLiteral("Plain start")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(read.formatOf(QStringLiteral("italic words")).fontItalic());
    EXPECT_FALSE(read.formatOf(QStringLiteral("Plain start")).fontItalic());
    EXPECT_TRUE(read.formatOf(QStringLiteral("underlined")).fontUnderline());
}

INSTANTIATE_TEST_SUITE_P(Readers, RTFIndependentReaderTest, testing::ValuesIn(readers),
                         [](const testing::TestParamInfo<Reader>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
