// RTF written by our writer and by pandoc reads back to the same text,
// emphasis and paragraphs.

#include "../base/KitTestSupport.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFReader.h"
#include "textkit/rtf/RTFWriter.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Collects paragraphs as text in which bold runs stand between "**" and
// italic runs between "_".
class ParagraphReader : public RTFReader
{
public:
    ParagraphReader() : RTFReader(false) {}

    // The markers close in reverse order of opening, so a run with both attributes comes out as
    // "**_both_**".
    QStringList paragraphs() const
    {
        QStringList out;
        for (const auto& runs : m_paragraphs) {
            QString text;
            for (const Run& run : runs) {
                const QString bold = run.bold ? QStringLiteral("**") : QString();
                const QString italic = run.italic ? QStringLiteral("_") : QString();
                text += bold + italic + run.text + italic + bold;
            }
            out << text;
        }
        // A paragraph break at the very end opens one more entry that gets no text. Only such
        // trailing entries are dropped; an unexpected empty paragraph at the start or in the
        // middle still fails the comparison.
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

protected:
    void Event_TextSegment(const QString& text) override { add(text); }
    void Event_EscapedCharacter(const QString& text) override { add(text); }
    void Event_NewParagraph() override { m_paragraphs.emplace_back(); }

private:
    struct Run
    {
        QString text;
        bool bold;
        bool italic;
    };

    // Extends the last run while bold and italic stay the same, because the reader may deliver one
    // run in pieces. Kept apart, an italic "a" followed by an italic "é" would read "_a__é_"
    // instead of "_aé_". Font and size are not compared, so a change in them alone starts no new
    // run.
    void add(const QString& text)
    {
        const RTFStyleAttributes& style = getCurrentStyle();
        auto& runs = m_paragraphs.back();
        if (!runs.empty() && runs.back().bold == style.bold && runs.back().italic == style.italic) {
            runs.back().text += text;
        } else {
            runs.push_back({text, style.bold, style.italic});
        }
    }

    // Starts with one empty paragraph and only grows, so add() can use back() even for text that
    // comes before the first paragraph break.
    std::vector<std::vector<Run>> m_paragraphs{1};
};

QStringList ReadBack(const QByteArray& rtf)
{
    ParagraphReader reader;
    EXPECT_TRUE(reader.parse(rtf));
    return reader.paragraphs();
}

// The group confines font, size and emphasis to this run, so the next call starts plain without
// switching anything off.
void WriteRun(RTFWriter& writer, const QString& text, bool bold = false, bool italic = false)
{
    writer.startGroup();
    writer.setFont(QStringLiteral("Helvetica"));
    writer.setFontSize(12);
    if (bold) writer.setBold();
    if (italic) writer.setItalic();
    writer.setText(text);
    writer.endGroup();
}

TEST(RTFReaderRoundTripTest, WhatTheWriterWritesReadsBack)
{
    RTFWriter writer;
    auto body = std::make_shared<RTFParagraphStyle>(QStringLiteral("Body"));
    body->setFontSize(11);
    body->setFontName(QStringLiteral("Caf\u00E9 Sans"));
    writer.addParagraphStyle(body);

    writer.newParagraph();
    writer.setParagraphStyle(QStringLiteral("Body"));
    WriteRun(writer, QStringLiteral("Plain "));
    WriteRun(writer, QStringLiteral("bold"), true);
    WriteRun(writer, QStringLiteral(" and "));
    WriteRun(writer, QStringLiteral("italic \u00E9\u20AC\u0085\u4E2D\U0001F600"), false, true);
    writer.newParagraph();
    WriteRun(writer, QStringLiteral("Tab\there {braces} \\ back"));
    writer.newParagraph();
    WriteRun(writer, QStringLiteral("both"), true, true);
    WriteRun(writer, QStringLiteral(" end \u00FC"));

    // Characters beyond Latin-1, such as U+20AC or U+4E2D, would be lost in this conversion. The
    // comparison below can hold only if the writer has already spelled them as RTF escapes.
    const QByteArray rtf = writer.getRTF().toLatin1();
    ParagraphReader reader;
    ASSERT_TRUE(reader.parse(rtf));
    EXPECT_EQ(
        reader.paragraphs(),
        (QStringList{QStringLiteral("Plain **bold** and _italic \u00E9\u20AC\u0085\u4E2D\U0001F600_"),
                     QStringLiteral("Tab\there {braces} \\ back"), QStringLiteral("**_both_** end \u00FC")}));

    const auto styles = reader.getParagraphStyles();
    // Stops here on a wrong count, since the lines below index the first style.
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0]->getStyleName(), QStringLiteral("Body"));
    EXPECT_EQ(styles[0]->getFontSize(), 11);
    EXPECT_EQ(styles[0]->getFontName(), QStringLiteral("Caf\u00E9 Sans"));
}

TEST(RTFReaderRoundTripTest, WhatPandocWritesReadsBack)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty()) GTEST_SKIP() << "pandoc is not installed";

    QProcess process;
    // "-s" asks pandoc for a whole document with its header instead of a bare fragment.
    process.start(pandoc, {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("markdown"),
                           QStringLiteral("-t"), QStringLiteral("rtf")});
    ASSERT_TRUE(process.waitForStarted(30000));
    // The four backslashes in the literal are two in the Markdown, which is one escaped backslash
    // and so a single one in the expected text.
    process.write(QStringLiteral("Plain **bold** and *italic \u00E9\u20AC\U0001F600*\n\n"
                                 "Braces {x} and \\\\ back\n\n***both*** end \u00FC\n")
                      .toUtf8());
    // pandoc reads its input to the end; with the channel left open it would go on waiting and the
    // next step would time out.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    EXPECT_EQ(
        ReadBack(process.readAllStandardOutput()),
        (QStringList{QStringLiteral("Plain **bold** and _italic \u00E9\u20AC\U0001F600_"),
                     QStringLiteral("Braces {x} and \\ back"), QStringLiteral("**_both_** end \u00FC")}));
}

} // namespace
