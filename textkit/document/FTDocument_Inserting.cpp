// Putting content in at the caret: text, IDML line endings, tabs, page
// breaks, inline objects and the empty run that carries a typing style.
#include "FTDocument.h"
#include "idml/IDML_Global.h"
#include "library/core/VizuConstUtil_Char.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTException.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

constexpr int32_t kLineBreak = IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::LineBreak);
constexpr int32_t kParagraphBreak =
    IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::ParagraphBreak);
const QString kLineFeed = QString(QChar(10));
const QString kCarriageReturnLineFeed = QStringLiteral("\r\n");
// The forced line break as other programs copy it and the stories hold it.
const QString kLineSeparator = QString(QChar(QChar::LineSeparator));
const QString kTab = QString(QChar(9));

// A chunk of text that ends a line alone: one CR, one LF or one line separator.
bool IsLoneLineEnding(const QString& chunk)
{
    return VizuConstUtil_Char::IsEOL(chunk) || chunk == kLineSeparator;
}

// A chunk of text that ends a line: a lone ending or a CR LF pair.
bool IsLineEnding(const QString& chunk)
{
    return IsLoneLineEnding(chunk) || chunk == kCarriageReturnLineFeed;
}

// A line feed or a line separator is a forced line break, anything else a paragraph break.
int32_t LineEndingType(const QString& chunk)
{
    return chunk == kLineFeed || chunk == kLineSeparator ? kLineBreak : kParagraphBreak;
}

// The paragraph breaks the text holds (CR LF as one).
size_t LineEndingCount(const QString& text)
{
    size_t count = 0;
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text.at(at) == u'\r' || text.at(at) == QChar::LineSeparator ||
            (text.at(at) == u'\n' && (at == 0 || text.at(at - 1) != u'\r')))
            ++count;
    return count;
}

} // namespace

FTDocument::ParagraphsSetAside::ParagraphsSetAside(FTDocument& document, int32_t after) : m_document(document)
{
    std::vector<FTParagraphPtr>& list = document.paragraphs;
    const auto from = list.begin() + std::clamp<std::ptrdiff_t>(after + 1, 0, std::ssize(list));
    if (from == list.end()) return;
    m_behind.assign(std::make_move_iterator(from), std::make_move_iterator(list.end()));
    list.erase(from, list.end());
    document.paragraphListMoved();
}

FTDocument::ParagraphsSetAside::~ParagraphsSetAside()
{
    if (m_behind.empty()) return;
    std::vector<FTParagraphPtr>& list = m_document.paragraphs;
    const auto start = static_cast<int32_t>(list.size());
    list.insert(list.end(), std::make_move_iterator(m_behind.begin()),
                std::make_move_iterator(m_behind.end()));
    m_document.paragraphListMoved();
    m_document.updateParagraphIndexes(start);
}

void FTDocument::replaceSelection()
{
    if (!isSelected(false)) return;
    // What replaces the selection goes exactly where it began, even when
    // what met there joined into one character (a letter before a mark).
    const ExactPositions exact(*this);
    deleteSelected();
}

FTParagraphPtr FTDocument::splitAtCaret(int32_t type, int32_t styleId)
{
    FTParagraph& paragraph =
        FTRequire(insertionPoint->getCurrentParagraph(), QStringLiteral("FTDocument: the caret's paragraph"));
    const int32_t oldType = QMModule_FTC::GetLineEnding(paragraph);
    const int32_t oldStyleId = QMModule_FTC::GetLineEndingStyle(paragraph);
    QMModule_FTC::SetLineEnding(paragraph, type, styleId);
    const FTParagraphPtr second = insertNewParagraph(paragraph, caretPosition()->offset);
    QMModule_FTC::SetLineEnding(*second, oldType, oldStyleId);
    return second;
}

void FTDocument::insertString(const QString& text, const FTCharacterStyle* style)
{
    if (text.isEmpty()) return;
    const QString prepared = FTUtilities::prepareText(text);
    if (!insertionPoint->getCurrentParagraph()) return;
    const int32_t styleId = style ? style->getId() : -1;
    if (IsLoneLineEnding(prepared)) {
        replaceSelection();
        VizuModule_Log::LogWarning(
            QStringLiteral("FTDocument.insertString : Inserting a line ending via insertString isn't fully "
                           "supported. Use insertLineEnding instead."));
        splitAtCaret(LineEndingType(prepared), styleId)->setPageBreak(false);
    } else if (prepared == kTab) {
        replaceSelection();
        insertTabCharacter(*caretPosition());
    } else {
        {
            // Piece by piece exactly where the last one ended, as one text.
            const ExactPositions exact(*this);
            // Before the paragraphs behind are set aside (a text that prepares
            // to nothing replaces nothing).
            if (!prepared.isEmpty()) replaceSelection();
            const size_t breaks = LineEndingCount(prepared);
            // The list grows once by the paragraphs the text brings, not by doubling.
            paragraphs.reserve(paragraphs.size() + breaks);
            dirtyIndexes.reserve(paragraphs.size() + breaks);
            std::optional<ParagraphsSetAside> behind;
            if (breaks > 0) behind.emplace(*this, caretPosition()->paragraph);
            forEachSegment(prepared, [&](const QString& chunk) {
                replaceSelection();
                if (IsLineEnding(chunk)) {
                    VizuModule_Log::LogWarning(
                        QStringLiteral("FTDocument.insertString : Inserting a segment line ending via "
                                       "insertString isn't fully supported. Use insertLineEnding instead."));
                    const FTParagraphPtr second = splitAtCaret(LineEndingType(chunk), styleId);
                    insertStyleAtInsertion(*second, 0, style);
                    return true;
                }
                const FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph();
                if (!paragraph) return false;
                const FTInsertionOffsetPtr position = caretPosition();
                insertStyleAtInsertion(*paragraph, position->offset, style);
                paragraph->insertString(FTParagraphOffset(position->offset), chunk);
                paragraph->setComposeLinesHint(FTParagraphOffset(position->offset));
                position->offset += static_cast<int32_t>(chunk.size());
                // A caret typed from a line's start does not stay there.
                position->bias = false;
                insertionPoint->setInsertionPoint(position.get(), true);
                paragraph->updatePositions(false);
                return true;
            });
        }
        // The caret follows the text behind the whole character it ends in:
        // a letter typed before a combining mark takes the mark in.
        const FTInsertionOffsetPtr caret = insertionPoint->getOffset();
        if (const FTParagraphPtr paragraph = caret->getParagraph()) {
            const int32_t behind = paragraph->wholeCharacterOffset(FTParagraphOffset(caret->offset), 1).value;
            if (behind != caret->offset) {
                caret->offset = behind;
                insertionPoint->setInsertionPoint(caret.get(), true);
            }
        }
    }
    markDirtyParagraphsForSpellCheck();
}

void FTDocument::insertLineEnding(int32_t type, const FTCharacterStyle* style)
{
    if (!insertionPoint->getCurrentParagraph()) return;
    replaceSelection();
    const FTParagraphPtr second = splitAtCaret(type, style ? style->getId() : -1);
    second->setPageBreak(false);
    insertStyleAtInsertion(*second, 0, style);
    markDirtyParagraphsForSpellCheck();
}

void FTDocument::insertTabCharacter(const FTInsertionOffset& position)
{
    FTParagraph& paragraph = FTRequire(getParagraph(position.paragraph),
                                       QStringLiteral("FTDocument.insertTabCharacter: paragraph"));
    paragraph.insertTabCharacter(FTParagraphOffset(position.offset));
    setInsertionPoint(&paragraph, position.offset + 1, true);
}

void FTDocument::insertPageBreak(const FTInsertionOffset& position)
{
    const FTParagraphPtr second = insertNewParagraph(position);
    if (!second) return;
    second->setPageBreak(true);
    markDirtyParagraphsForSpellCheck();
}

bool FTDocument::insertObject(const FTObjectPtr& object)
{
    if (!object || !insertionPoint->getCurrentParagraph()) return false;
    replaceSelection();
    const FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph();
    if (!paragraph) return false;
    const int32_t offset = caretPosition()->offset;
    const int32_t before = paragraph->getLength();
    // Taken first: the paragraph may merge a neighbouring run into it.
    const int32_t characters = object->getLength();
    if (const auto tab = std::dynamic_pointer_cast<FTTab>(object))
        // A tab comes as typed: typing after it keeps the format before it.
        paragraph->insertTab(FTParagraphOffset(offset), tab, false);
    else
        paragraph->insertObjects(FTParagraphOffset(offset), {object});
    paragraph->updatePositions(false);
    // A refused object leaves the caret where it was, before a real character.
    if (paragraph->getLength() <= before) return false;
    paragraph->setComposeLinesHint(FTParagraphOffset(offset));
    // Past it: a run copy (as an undo puts one back) may hold more than one character.
    setInsertionPoint(paragraph.get(), offset + characters, false);
    return true;
}

void FTDocument::insertPicture(const FTPicturePtr& /*picture*/)
{
    // Pictures come in through insertObject.
}

void FTDocument::insertPicture(const QImage& picture)
{
    if (picture.isNull()) return;
    insertPicture(std::make_shared<FTPicture>(parentControl(), picture, true, false));
}

void FTDocument::insertStyleAtInsertion(FTParagraph& paragraph, int32_t offset, const FTCharacterStyle* style)
{
    if (!style) return;
    paragraph.updatePositions(false);
    const auto* run = dynamic_cast<const FTStyleRun*>(
        paragraph.getItem(paragraph.findItem(FTParagraphOffset(offset), true)).get());
    if (!run) return;
    auto empty = run->cloneAs<FTStyleRun>();
    empty->setText(QString(), 0);
    empty->setSaveState(true);
    empty->updateWithStyle(style);
    paragraph.insertObjects(FTParagraphOffset(offset), {empty});
}
