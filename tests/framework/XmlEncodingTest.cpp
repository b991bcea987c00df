/*
 * Draws random notes from a fixed seed, writes them out in one of four encodings, and checks that
 * the bytes come back as the same notes. Each round compares three results with what was drawn:
 * the document loaded straight from the bytes, the decoded text, and the UTF-8 copy parsed as
 * plain text. A second test covers a declared encoding that cannot be decoded.
 */
#include "framework/XmlEncoding.h"

#include "framework/XmlDocument.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

namespace {

// The texts and attribute values of the notes, in their order.
QStringList NoteTexts(const XmlDocumentPtr& document)
{
    // Every note adds exactly two entries, attribute first, so the list lines up with the expected
    // one. An element without children adds a null string, which QString compares equal to an
    // empty one.
    QStringList texts;
    for (const XmlNode& note : document->DocumentElement().Children()) {
        if (note.Type() != XmlNodeType::Element) continue;
        texts << note.GetAttribute(QStringLiteral("by"));
        const XmlNode text = note.FirstChild();
        texts << (text.IsNull() ? QString() : text.Value());
    }
    return texts;
}

struct Form
{
    const char* what;
    const char* declared;
    // Limits the draw to characters toLatin1 can carry; the euro sign, for instance, would be lost
    // in writing and the comparison would fail.
    bool latin1Only;
    QByteArray (*write)(const QString& text);
};

// Random notes written back in another encoding, as another program may
// write them, read as they were written; their copy in UTF-8 reads the same
// to a reader that takes every file as UTF-8, and declares UTF-8.
TEST(XmlEncoding, NotesInAnyEncodingReadAsWrittenAndTheirUtf8CopyReadsTheSame)
{
    const Form forms[] = {
        {"UTF-16 with a byte-order mark", "UTF-16", false,
         [](const QString& text) {
             // The encoder is stateful and writes the mark only at the start of its output, so
             // each call makes a new one.
             QStringEncoder encode(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
             return QByteArray(encode(text));
         }},
        {"UTF-16 big-endian without one", "UTF-16BE", false,
         [](const QString& text) {
             // With no mark, the bytes open with 00 3C, the big-endian form of "<".
             QStringEncoder encode(QStringConverter::Utf16BE);
             return QByteArray(encode(text));
         }},
        {"ISO-8859-1", "ISO-8859-1", true, [](const QString& text) { return text.toLatin1(); }},
        {"UTF-8 with a byte-order mark", "UTF-8", false,
         [](const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }},
    };
    const QString wide = QStringLiteral("ab <>&\"'é ÄÖÜß€漢字") + QString::fromUcs4(U"\U0001F600");
    const QString latin1 = QStringLiteral("ab <>&\"'é ÄÖÜßÿ");
    for (quint32 seed = 1; seed <= 200; ++seed) {
        // The seed alone decides the form and the texts, so the number in a failure's trace is
        // enough to repeat that round.
        QRandomGenerator random(seed);
        const Form& form = forms[random.bounded(int{std::size(forms)})];
        SCOPED_TRACE(std::to_string(seed) + " " + form.what);
        const QString& characters = form.latin1Only ? latin1 : wide;
        const auto some = [&] {
            QString text;
            // Draws 0 to 11 times. Landing on a low surrogate adds nothing, so a text can be
            // shorter than its number of draws, or empty.
            for (int n = random.bounded(12); n > 0; --n) {
                const int at = random.bounded(int(characters.size()));
                // A character of two UTF-16 units is taken whole.
                const int length = characters.at(at).isHighSurrogate()  ? 2
                                   : characters.at(at).isLowSurrogate() ? 0
                                                                        : 1;
                text += characters.mid(at, length);
            }
            return text;
        };
        QStringList expected;
        const auto escaped = [](const QString& text) { return text.toHtmlEscaped(); };
        QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Notes>")
                               .arg(QLatin1String(form.declared));
        for (int n = random.bounded(1, 6); n > 0; --n) {
            const QString by = some();
            const QString text = some();
            expected << by << (text.isEmpty() ? QString() : text);
            document += QStringLiteral("<Note by=\"%1\">%2</Note>").arg(escaped(by), escaped(text));
        }
        document += QStringLiteral("</Notes>");
        const QByteArray bytes = form.write(document);

        const XmlDocumentPtr read = XmlDocument::Create();
        // A drawn text may consist of spaces alone and is still expected back unchanged.
        read->SetPreserveWhitespace(true);
        read->LoadXml(bytes);
        EXPECT_EQ(NoteTexts(read), expected);
        // The document string holds no byte-order mark, so decoding must drop it, yet must leave
        // the declared encoding name as written.
        EXPECT_EQ(XmlEncoding::Decode(bytes), document);

        const std::optional<QByteArray> copy = XmlEncoding::AsUtf8(bytes);
        // Stops the whole test, remaining seeds included, because the lines below dereference the
        // copy.
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Notes>"))
            << copy->left(60).toStdString();
        EXPECT_EQ(NoteTexts(XmlDocument::Create(QString::fromUtf8(*copy))), expected);
    }
}

TEST(XmlEncoding, AnEncodingNoReaderKnowsCannotBeRead)
{
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"x-no-such-encoding\"?><Notes/>";
    // The declared name is still reported as it stands; only the conversions come back without a
    // value.
    EXPECT_EQ(XmlEncoding::Of(bytes), "x-no-such-encoding");
    EXPECT_FALSE(XmlEncoding::Decode(bytes));
    EXPECT_FALSE(XmlEncoding::AsUtf8(bytes));
}

} // namespace
