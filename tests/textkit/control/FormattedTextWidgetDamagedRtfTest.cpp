// RTF that is damaged, hostile or not RTF at all, through every way the
// control and its document read it: each gives what could be read, or an
// empty document, with an error logged when something was lost, and leaves a
// document to edit with the caret at its start. Pasted or dropped, RTF is
// never read: the plain text beside it goes in, and RTF alone changes nothing.

#include "ControlTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/undo/FTCUndoManager.h"

#include <functional>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

using namespace controltest;

// Treats unit as a C string, so a NUL inside it would end the unit early.
QByteArray Repeat(const char* unit, int count)
{
    return QByteArray(unit).repeated(count);
}

// A PNG of one pixel, as hexadecimal digits.
const char* const kPixel =
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c63f8cfc0f01f0005000201a3b2b4b40000000049454e44ae426082";

// One row of input with what reading it must give. The paste and drop test uses only the name and
// the bytes, since the text expected there is the same for every row.
struct Damage
{
    const char* name;
    // Built from a plain literal, the bytes end at the first NUL. The row with NUL bytes therefore
    // passes its length, 18, and its expected text the length 6.
    QByteArray rtf;
    // The paragraphs read, joined by "|"; the empty paragraph the reader
    // leaves after a last paragraph mark is not counted.
    QString text;
    // Something of the text was lost or repaired, and an error says so.
    bool logged;
};

const Damage kDamages[] = {
    {"no bytes", QByteArray(), "", false},
    {"an opening brace", "{", "", true},
    {"a closing brace", "}", "", true},
    {"a backslash", "\\", "\\", false},
    {"nesting beyond any document", "{\\rtf1 " + Repeat("{", 200000) + "x" + Repeat("}", 200000) + "}", "",
     true},
    {"nesting that never closes", "{\\rtf1 " + Repeat("{\\b ", 200000), "", true},
    {"binary data longer than the text", "{\\rtf1 a{\\pict\\pngblip\\bin4294967296 bc}d}", "a", true},
    {"binary data of a giant size", "{\\rtf1 a{\\pict\\pngblip\\bin99999999999999999999 bc}d}", "a", true},
    {"cut in the middle of a word", "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0 the ferry le", "the ferry le",
     true},
    {"cut in a control word", "{\\rtf1\\ansi the ferry\\pa", "the ferry", true},
    {"unicode with no fallback", "{\\rtf1\\uc0\\u252 ber}", "über", false},
    {"unicode with a fallback longer than the text", "{\\rtf1\\uc9\\u252 ab}", "ü", true},
    {"unicode with a negative fallback count", "{\\rtf1\\uc-3\\u252 ber}", "über", false},
    {"unicode with a giant fallback count", "{\\rtf1\\uc99999999999\\u252 ber}", "ü", true},
    {"unicode beyond the range", "{\\rtf1\\uc0\\u99999999 x}", "\uFFFDx", true},
    {"a font table that never closes", "{\\rtf1{\\fonttbl{\\f0 Times;}\\f0 text\\par more", "", true},
    {"a style sheet that never closes", "{\\rtf1{\\stylesheet{\\s1 Heading;}\\s1 text\\par more", "", true},
    {"a picture of broken hexadecimal digits", "{\\rtf1 a{\\pict\\pngblip 89504zz0g47}b}", "ab", true},
    {"a picture of an odd count of digits", "{\\rtf1 a{\\pict\\pngblip 895}b}", "ab", true},
    {"a picture whose data is cut",
     QByteArray("{\\rtf1 a{\\pict\\pngblip ") + QByteArray(kPixel).left(60) + "}b}", "ab", true},
    {"a picture that never closes", QByteArray("{\\rtf1 a{\\pict\\pngblip ") + kPixel, "a", true},
    {"NUL bytes", QByteArray("{\\rtf1 a\0b\\par c\0}", 18), QString::fromUtf16(u"a\0b|c\0", 6), false},
    {"UTF-8 where Latin-1 stands",
     "{\\rtf1\\ansi Gr\xc3\xbc\xc3\x9f"
     "e}",
     "Grüße", false},
    {"bytes that are no UTF-8",
     "{\\rtf1\\ansi a\xff\xfe"
     "b}",
     "a\uFFFD\uFFFDb", false},
    {"no RTF at all", "the ferry left at eight", "the ferry left at eight", false},
    {"a single word of a megabyte", "{\\rtf1 " + Repeat("w", 1 << 20) + "}", QString(1 << 20, u'w'), false},
    {"a control word of a megabyte", "{\\rtf1 a\\" + Repeat("x", 1 << 20) + " b}", "ab", false},
    {"a number of a megabyte", "{\\rtf1 a\\fs" + Repeat("9", 1 << 20) + " b}", "ab", true},
    {"nesting just within the limit", "{\\rtf1 " + Repeat("{", 998) + "x" + Repeat("}", 998) + "}", "x",
     false},
    {"unicode with escaped fallbacks", "{\\rtf1\\uc2\\u252\\'fc\\'fcber}", "über", false},
    {"a fallback count that ends with its group", "{\\rtf1{\\uc2\\u252 xx}\\u252?ber}", "üüber", false},
    {"a surrogate pair as negative numbers", "{\\rtf1\\uc1\\u-10179?\\u-8704?}", "\U0001F600", false},
    {"a high surrogate alone", "{\\rtf1\\uc0\\u-10179 x}", "\uFFFDx", true},
    {"a low surrogate alone", "{\\rtf1\\uc0\\u-8704 x}", "\uFFFDx", true},
    {"a code page of its own with UTF-8 beside",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'e0 Gr\xc3\xbc\xc3\x9f"
     "e}",
     "\u0430 Grüße", false},
    {"a skipped group that never closes", "{\\rtf1 a{\\*\\x " + Repeat("y", 1 << 20), "a", true},
};

// Each test runs all its rows on one control, so every row first sets the text anew.
class FormattedTextWidgetDamagedRtfTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(400, 300); }

    // Gives the paragraphs in the joined form that Damage::text is written in, so the two compare
    // directly.
    QString Paragraphs() const { return ParagraphTexts(*control->getDoc()); }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetDamagedRtfTest, EveryWayInReadsWhatCanBeReadAndSaysWhatWasLost)
{
    // The three ways share one expectation per row, so bytes and text must read alike.
    const struct
    {
        const char* name;
        std::function<void(TestControl&, const QByteArray&)> read;
    } ways[] = {
        {"the document's bytes",
         [](TestControl& c, const QByteArray& rtf) {
             // Removes "before" ahead of the read. The control's own setRTF gets no such help and
             // has to replace the text itself.
             c.getDoc()->deleteAll();
             c.getDoc()->setRTF(rtf);
         }},
        {"the document's text",
         [](TestControl& c, const QByteArray& rtf) {
             c.getDoc()->deleteAll();
             // The decoding already turns bytes that are no UTF-8 into U+FFFD, one each for \xff
             // and \xfe, so the reader of bytes has to arrive at the same two marks.
             c.getDoc()->setRTF(QString::fromUtf8(rtf));
         }},
        {"the control", [](TestControl& c, const QByteArray& rtf) { c.setRTF(QString::fromUtf8(rtf)); }},
    };
    for (const auto& way : ways) {
        for (const Damage& damage : kDamages) {
            const std::string where = std::string(way.name) + ", " + damage.name;
            // Text that no row expects, so a read that leaves the old content in place fails even
            // where the result should be empty.
            control->setText(QStringLiteral("before"));
            // Made anew for each row and after setText, so that an error counted below comes from
            // this row's read.
            VizuModule_Log::TestCapture log;
            way.read(*control, damage.rtf);
            // Taken before the XML round trip and the typing, whose messages must not count as the
            // read's.
            const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error);
            EXPECT_EQ(Paragraphs(), damage.text) << where;
            // Fails both ways: on a loss that goes unlogged and on an error for input that was
            // read whole.
            EXPECT_EQ(!errors.isEmpty(), damage.logged)
                << where << ": " << errors.join(QLatin1Char('\n')).toStdString();
            const FTInsertionOffset& caret = *control->getDoc()->getInsertionOffset();
            EXPECT_EQ(caret.paragraph, 0) << where;
            EXPECT_EQ(caret.offset, 0) << where;
            // The document is one to save and edit on.
            const QString read = Paragraphs();
            // Writes the document out and loads it back into the same control; what was read, NUL
            // characters included, must survive this.
            EXPECT_NO_THROW(control->setXML(control->getDoc()->getXML())) << where;
            EXPECT_EQ(Paragraphs(), read) << where << ": its kit XML";
            // Goes in at the caret, so finding "z" in front also shows that the caret is still at
            // the start after the reload.
            control->insertText(QStringLiteral("z"));
            EXPECT_TRUE(Paragraphs().startsWith(QLatin1Char('z'))) << where;
        }
    }
}

TEST_F(FormattedTextWidgetDamagedRtfTest, APasteOrADropTakesThePlainTextBesideAndNeverTheRtf)
{
    const struct
    {
        const char* name;
        // Takes over the data: the caller allocates it and doesn't delete it.
        std::function<void(TestControl&, QMimeData*)> put;
    } ways[] = {
        {"a paste",
         [](TestControl& c, QMimeData* data) {
             // The clipboard becomes the owner of the data.
             QGuiApplication::clipboard()->setMimeData(data);
             c.editPasteAction();
         }},
        {"a drop",
         [](TestControl& c, QMimeData* data) {
             // The drop leaves ownership here, so the data is freed once the call returns.
             const std::unique_ptr<QMimeData> owned(data);
             // The point lies in the top left corner, so the text should land before "ab", as it
             // does with the paste at the caret.
             c.callDropObject(data, Qt::CopyAction, 1, 1);
         }},
    };
    for (const auto& way : ways) {
        for (const Damage& damage : kDamages) {
            for (const bool withText : {true, false}) {
                const std::string where =
                    std::string(way.name) + ", " + damage.name + (withText ? "" : " alone");
                // Must also leave nothing to undo from the row before, or the check for RTF alone
                // would find that older step.
                control->setText(QStringLiteral("ab"));
                // Places the paste; the drop goes by its own point.
                control->setInsertionPoint(0, 0, true);
                auto* data = new QMimeData;
                data->setData(QStringLiteral("text/rtf"), damage.rtf);
                if (withText) data->setText(QStringLiteral("plain "));
                way.put(*control, data);
                EXPECT_EQ(Paragraphs(), withText ? QStringLiteral("plain ab") : QStringLiteral("ab"))
                    << where;
                // RTF alone must not even leave an empty undo step behind.
                EXPECT_EQ(control->getUndoManager()->isUndoable(), withText) << where;
            }
        }
    }
}

} // namespace
