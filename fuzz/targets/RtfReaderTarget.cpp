// The RTF reader on arbitrary bytes. Every event handler looks at the state a
// host would read, pictures are decoded, and the style sheet is turned into
// descriptions at the end, as the editor's import does. A text reads as the
// same text with its line breaks written as the words they stand for.

#include "FuzzTarget.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFReader.h"

#include <algorithm>
#include <QByteArray>

namespace {

// Inputs beyond this are cut: the reader is linear, so larger inputs only
// slow the search down.
constexpr size_t maxInput = 256 * 1024;

class FuzzReader : public RTFReader
{
public:
    FuzzReader() : RTFReader(true) {}
    size_t seen = 0;
    // What the events delivered, in order.
    QByteArray events;

protected:
    void Event_AddPicture(const PicturePtr& picture) override
    {
        look(static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Height()));
        events += "pic:" + QByteArray::number(picture->Width()) + 'x' + QByteArray::number(picture->Height());
    }
    void Event_CommandSegment(const QByteArray& word, const QByteArray& parameter) override
    {
        events += "cmd:" + word + parameter;
    }
    void Event_TextSegment(const QString& text) override
    {
        look(text.size());
        events += "text:" + text.toUtf8() + QByteArray::number(getCurrentStyle().fontSize);
    }
    void Event_EscapedCharacter(const QString& text) override
    {
        look(text.size());
        events += "esc:" + text.toUtf8();
    }
    void Event_GroupStart() override { events += '{'; }
    void Event_GroupEnd() override { events += '}'; }
    void Event_InfoGroupSegment(const QByteArray& group) override { events += "info:" + group; }
    void Event_NewParagraph() override
    {
        look(getCurrentParagraphAttributes().tabStops.size());
        events += "par:" + QByteArray::number(getCurrentParagraphAttributes().tabStops.size());
    }
    void Event_SkippedGroup(const QByteArray& group) override
    {
        look(group.size());
        events += "skipped:" + group;
    }
    void Event_EndOfParsing(const RTFDocumentAttributes& page) override
    {
        look(static_cast<size_t>(page.pageWidth));
        look(getParagraphStyles().size() + getCharacterStyles().size());
        events += "end:" + dump().toUtf8();
    }

private:
    void look(size_t n)
    {
        seen += n + static_cast<size_t>(getCurrentStyle().fontSize) + getLastText().size();
    }
};

// The text trimmed, each line break after a backslash written with it as
// "\par ", every other one as "\null ".
QByteArray WrittenOut(const QByteArray& data)
{
    const QByteArray text = data.trimmed();
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        const bool escaped = i > 0 && text.at(i - 1) == '\\';
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
        if (escaped) out.chop(1);
        out += escaped ? "\\par " : "\\null ";
    }
    return out;
}

} // namespace

QM_FUZZ_TARGET(rtf_reader)
{
    const QByteArray text = data.left(static_cast<qsizetype>(maxInput));
    FuzzReader reader;
    const bool read = reader.parse(text);
    // "\bin" data and symbol fields are taken as they stand, line breaks and all.
    const QByteArray lower = text.toLower();
    if (lower.contains("\\bin") || lower.contains("\\fldinst")) return {};
    FuzzReader written;
    if (written.parse(WrittenOut(text)) != read || written.events != reader.events)
        return "a line break is read otherwise than the word it stands for";
    return {};
}
