// The editor's kit XML from the clipboard or a drop: any bytes taken as the
// control takes "FTCx" data (UTF-8, NUL characters removed), pasted at the
// caret of a small document and loaded as a whole document. A paste that
// fails changes nothing; every document keeps a paragraph and its caret;
// what the writer writes reads back to the same text (tab stops at one
// position may come back in another order).
#include "framework/Exceptions.h"
#include "FuzzTarget.h"
#include "KitEditor.h"

#include <QRegularExpression>
#include <QStringList>
#include <string>

namespace {

using qmfuzz::Editor;
using qmfuzz::Whole;

// Inputs beyond this are cut: larger ones only slow the search down.
constexpr qsizetype maxInput = 64 * 1024;

// The text with every tab-stop list's entries in one order.
QString Canonical(QString text)
{
    static const QRegularExpression lists(QStringLiteral("ts=\"([^\"]*)\""));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : lists.globalMatch(text)) {
        QStringList entries = match.captured(1).split(QLatin1Char(' '));
        entries.sort();
        result += text.mid(last, match.capturedStart(1) - last) + entries.join(QLatin1Char(' '));
        last = match.capturedEnd(1);
    }
    return result + text.mid(last);
}

// The document's kit XML, read by another document, is written the same.
std::string ReadsBack(FTDocument& document, const char* what)
{
    const QString written = document.getXML();
    Editor reader;
    try {
        reader.document->setXML(written);
    } catch (const RuntimeException& e) {
        return std::string(what) + ": the writer's text did not load: " + e.Message().toStdString();
    }
    if (Canonical(reader.document->getXML()) != Canonical(written))
        return std::string(what) + ": the writer's text read back to another text";
    return {};
}

std::string Paste(const QString& text, bool applySingle, bool force)
{
    Editor editor;
    editor.document->setXML(
        QStringLiteral("<root><Paragraphs><FTParagraph><FTStyleRun t=\"abc\"/></FTParagraph>"
                       "<FTParagraph><FTStyleRun t=\"def\"/></FTParagraph></Paragraphs></root>"));
    editor.document->setInsertionPoint(0, 1, false);
    const QString before = editor.document->getXML();
    try {
        editor.document->insertXmlString(text, applySingle, force);
    } catch (const RuntimeException&) {
        if (editor.document->getXML() != before) return "a paste that failed changed the document";
        return {};
    }
    if (std::string broken = Whole(*editor.document, "a paste"); !broken.empty()) return broken;
    return ReadsBack(*editor.document, "after a paste");
}

std::string Load(const QString& text)
{
    Editor editor;
    try {
        editor.document->setXML(text);
    } catch (const RuntimeException&) {
        if (editor.document->getParagraphCount() != 1) return "a failed load did not leave one paragraph";
        return {};
    }
    if (std::string broken = Whole(*editor.document, "a load"); !broken.empty()) return broken;
    return ReadsBack(*editor.document, "after a load");
}

} // namespace

QM_FUZZ_TARGET(kit_xml)
{
    qmfuzz::UseFakeMeasurer();
    const QString text = QString::fromUtf8(data.left(maxInput)).remove(QChar(0));
    // The flags the paste, the undo records and appending pass, one pair per input.
    const int pair = static_cast<int>(data.size() % 3);
    if (std::string broken = Paste(text, pair > 0, pair > 1); !broken.empty()) return broken;
    return Load(text);
}
