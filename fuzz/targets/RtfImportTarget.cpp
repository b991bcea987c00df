// RTF from other programs read into a small editor document. The document
// keeps a paragraph with the caret in it and a page with room for text, and
// what the document then writes as RTF reads into another document with the
// same paragraphs.
#include "framework/Exceptions.h"
#include "FuzzTarget.h"
#include "KitEditor.h"

#include <string>

namespace {

using qmfuzz::Editor;

// Inputs beyond this are cut: larger ones only slow the search down.
constexpr qsizetype maxInput = 64 * 1024;

std::string Whole(const FTDocument& document, const char* what)
{
    if (std::string broken = qmfuzz::Whole(document, what); !broken.empty()) return broken;
    if (!(document.getMarginWidth() > 0.0) || !(document.getMarginHeight() > 0.0))
        return std::string(what) + " left no text area on the page";
    return {};
}

} // namespace

QM_FUZZ_TARGET(rtf_import)
{
    qmfuzz::UseFakeMeasurer();
    Editor editor;
    try {
        editor.document->setRTF(data.left(maxInput));
    } catch (const RuntimeException&) {
        if (editor.document->getParagraphCount() != 1) return "a failed import did not leave one paragraph";
        return {};
    }
    if (std::string broken = Whole(*editor.document, "an import"); !broken.empty()) return broken;

    const QString written = editor.document->getRTF();
    Editor reader;
    if (!reader.document->setRTF(written)) return "the document's own RTF was given up";
    if (std::string broken = Whole(*reader.document, "reading the document's RTF"); !broken.empty())
        return broken;
    if (reader.document->getParagraphCount() != editor.document->getParagraphCount())
        return "the document's own RTF read back to another number of paragraphs";
    return {};
}
