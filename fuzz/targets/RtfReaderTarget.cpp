// The RTF reader on arbitrary bytes. Every event handler looks at the state a
// host would read, pictures are decoded, and the style sheet is turned into
// descriptions at the end, as the editor's import does.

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

protected:
    void Event_AddPicture(const PicturePtr& picture) override
    {
        look(static_cast<size_t>(picture->Width()) * static_cast<size_t>(picture->Height()));
    }
    void Event_TextSegment(const QString& text) override { look(text.size()); }
    void Event_EscapedCharacter(const QString& text) override { look(text.size()); }
    void Event_NewParagraph() override { look(getCurrentParagraphAttributes().tabStops.size()); }
    void Event_SkippedGroup(const QByteArray& group) override { look(group.size()); }
    void Event_EndOfParsing(const RTFDocumentAttributes& page) override
    {
        look(static_cast<size_t>(page.pageWidth));
        look(getParagraphStyles().size() + getCharacterStyles().size());
    }

private:
    void look(size_t n)
    {
        seen += n + static_cast<size_t>(getCurrentStyle().fontSize) + getLastText().size();
    }
};

} // namespace

QM_FUZZ_TARGET(rtf_reader)
{
    FuzzReader reader;
    reader.parse(data.left(static_cast<qsizetype>(maxInput)));
    return {};
}
