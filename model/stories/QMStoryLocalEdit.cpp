#include "model/stories/QMStoryLocalEdit.h"

#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Story.h"
#include "library/files/VizuModule_Log.h"
#include "model/styles/QMCombStyleMemo.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <utility>

namespace {

using CT = IDML_Global::e_IDML_ContentType;

constexpr int32_t kForcedLineBreakEnding = 100;
constexpr int32_t kParagraphBreakEnding = 101;
const QString kForcedLineBreak = QString(QChar(0x2028));
const QString kItemsMethod = QStringLiteral("QMStory.GetStoryItems");

bool HoldsLineEnd(QStringView text)
{
    // Qt's search for a character goes many characters a step.
    return text.contains(u'\n') || text.contains(u'\r');
}

// The text of a story item that the walk takes as text; none for any other
// item. The editor shows no line end inside text (the rebuild keeps those
// unseen), and two texts side by side are joined by the rebuild.
const QString* PlainTextAt(const QList<IDML_ContentPtr>& items, qsizetype item)
{
    const IDML_ContentPtr& content = items.at(item);
    if (!content || content->Type() != CT::Text) return nullptr;
    const QString* text = content->Value().TextIf();
    if (!text || text->isEmpty() || HoldsLineEnd(*text)) return nullptr;
    if (item > 0 && (!items.at(item - 1) || items.at(item - 1)->Type() == CT::Text)) return nullptr;
    return text;
}

// The break a paragraph's ending stands for; 0 for one the walk does not take.
int32_t TakenEnding(const QMModule_FTC::LineEndingInfo& info)
{
    const int32_t ending = info.ending == 0 ? kParagraphBreakEnding : info.ending;
    if ((ending != kParagraphBreakEnding && ending != kForcedLineBreakEnding) || info.hyperlink) return 0;
    return ending;
}

// Tabs and markers are no runs. Runs are asked for by the item, so the exact
// kind is tried before the cast.
FTStyleRun* RunOf(FTObject* item)
{
    if (!item) return nullptr;
    if (typeid(*item) == typeid(FTStyleRun)) return static_cast<FTStyleRun*>(item);
    return dynamic_cast<FTStyleRun*>(item);
}

// Whether the walk takes the run's text: one of a style, outside hyperlinks.
bool TakesRun(FTStyleRun& run)
{
    return run.getCharacterStyle() > 0 && (run.tag().IsNil() || !QMModule_FTC::GetHyperlinkInfo(run));
}

} // namespace

namespace {

// The piece at the place on one side (a range or paragraph at a time), the
// place moved on to the unit it starts with; none at the end or where the
// side refuses an item.
template <typename Side, typename Place> auto PieceAt(Side& side, Place& place)
{
    while (side.Valid() && place.part < side.Parts()) {
        if (place.item > side.LastItem(place.part)) {
            place = {place.part + 1, 0, 0};
            continue;
        }
        auto piece = side.PieceOf(place.part, place.item);
        if (!side.Valid()) break;
        if (piece && (piece->isBreak ? place.offset == 0 : place.offset < piece->text.size())) {
            piece->text = piece->text.mid(place.offset);
            return piece;
        }
        place = {place.part, place.item + 1, 0};
    }
    return decltype(side.PieceOf(0, 0))();
}

// The piece before the place, the place after a unit then (an offset of -1
// the end of its item); none at the start.
template <typename Side, typename Place> auto PieceBefore(Side& side, Place& place)
{
    while (side.Valid() && place.part >= 0) {
        if (place.item < 0) {
            if (--place.part < 0) break;
            place = {place.part, side.LastItem(place.part), -1};
            continue;
        }
        auto piece = side.PieceOf(place.part, place.item);
        if (!side.Valid()) break;
        if (piece) {
            if (place.offset < 0)
                place.offset = piece->isBreak ? 1 : static_cast<int32_t>(piece->text.size());
            if (place.offset > 0) {
                piece->text = piece->text.left(place.offset);
                return piece;
            }
        }
        place = {place.part, place.item - 1, -1};
    }
    return decltype(side.PieceOf(0, 0))();
}

} // namespace

bool QMStoryLocalEdit::Place::operator<(const Place& other) const
{
    return std::tie(part, item, offset) < std::tie(other.part, other.item, other.offset);
}

// ---- The story's side: its ranges' text and breaks ------------------------------------------

class QMStoryLocalEdit::StorySide
{
public:
    explicit StorySide(QMStoryLocalEdit& edit) : m_edit(edit) {}

    bool Valid() const { return m_valid; }

    int32_t Parts() const { return static_cast<int32_t>(m_edit.p_Ranges.size()); }
    int32_t LastItem(int32_t part) { return Count(part) - 1; }

    int32_t Count(int32_t part)
    {
        const IDML_ContentsPtr& contents = m_edit.ContentsOf(part);
        return contents ? contents->GetBound() + 1 : 0;
    }

    // The piece of one item: a text with no line end in it, or a paragraph break.
    std::optional<Piece> PieceOf(int32_t part, int32_t item)
    {
        if (part == m_part && item == m_item) return m_piece;
        Range& range = m_edit.p_Ranges[static_cast<std::size_t>(part)];
        const IDML_ContentPtr& content = m_edit.ContentsOf(part)->Items().at(item);
        if (!content) return Refuse();
        if (range.comb < 0)
            range.comb = m_edit.p_Memo->StyleID(range.paragraph->cp_ID(), range.paragraph->GetManualStyleID(),
                                                range.run->cp_ID(), range.run->GetManualStyleID());
        if (range.comb <= 0) return Refuse();
        Piece piece;
        piece.comb = range.comb;
        if (content->Type() == CT::ParagraphBreak) {
            piece.isBreak = true;
        } else {
            const QString* text = PlainTextAt(m_edit.ContentsOf(part)->Items(), item);
            if (!text) return Refuse();
            piece.text = *text;
        }
        m_part = part;
        m_item = item;
        m_piece = piece;
        return piece;
    }

private:
    std::nullopt_t Refuse()
    {
        m_valid = false;
        return std::nullopt;
    }

    QMStoryLocalEdit& m_edit;
    bool m_valid = true;
    int32_t m_part = -1;
    int32_t m_item = -1;
    Piece m_piece;
};

// ---- The document's side: its runs and line endings ------------------------------------------

class QMStoryLocalEdit::DocumentSide
{
public:
    explicit DocumentSide(QMStoryLocalEdit& edit)
        : m_edit(edit), m_paragraphs(edit.p_Document.getParagraphCount())
    {
    }

    bool Valid() const { return m_valid; }

    int32_t Parts() const { return m_paragraphs; }
    // The item index of the paragraph's line ending; the last paragraph has none.
    int32_t LastItem(int32_t part)
    {
        const FTParagraph* paragraph = Paragraph(part);
        if (!paragraph) return -1;
        return paragraph->getItemCount() - (part + 1 == m_paragraphs ? 1 : 0);
    }

    // A run met gives its style to remembered: a paragraph end without a
    // style of its own takes it, as the story's items give it.
    static void Remember(const Piece& piece, int32_t& remembered)
    {
        if (piece.raw > 0) remembered = piece.raw;
    }
    // False, and the side refused, when there is no style to take.
    bool Resolve(Piece& piece, int32_t remembered)
    {
        if (!piece.styleless) return true;
        if (remembered >= 0) {
            VizuModule_Log::LogWarning(kItemsMethod + QStringLiteral(" : User inserted new paragraph!"));
            piece.comb = m_edit.CombOf(remembered);
            piece.styleless = false;
        }
        if (piece.comb > 0) return true;
        m_valid = false;
        return false;
    }

    // The piece of a run (none for an empty one) or of the paragraph's end.
    // A paragraph end without a style of its own matches nothing (its comb
    // is 0) until resolved.
    std::optional<Piece> PieceOf(int32_t part, int32_t item)
    {
        if (part == m_part && item == m_item) return m_piece;
        FTParagraph* paragraph = Paragraph(part);
        if (!paragraph) return Refuse();
        std::optional<Piece> piece =
            item == paragraph->getItemCount() ? EndOf(*paragraph) : RunAt(*paragraph, item);
        m_part = part;
        m_item = item;
        m_piece = piece;
        return piece;
    }

private:
    FTParagraph* Paragraph(int32_t part)
    {
        if (part != m_paragraphIndex) {
            m_paragraph = m_edit.p_Document.paragraphAt(part);
            m_paragraphIndex = part;
            if (!m_paragraph) m_valid = false;
        }
        return m_paragraph;
    }

    std::optional<Piece> RunAt(FTParagraph& paragraph, int32_t item)
    {
        FTStyleRun* run = RunOf(paragraph.itemAt(item));
        if (!run) return Refuse();
        if (run->isEmpty(true)) return std::nullopt;
        if (!TakesRun(*run)) return Refuse();
        const int32_t raw = run->getCharacterStyle();
        Piece piece;
        piece.raw = raw;
        piece.comb = m_edit.CombOf(raw);
        if (piece.comb <= 0) return Refuse();
        // The run outlives the comparison: the document is not changed on the way.
        piece.text = run->textView();
        return piece;
    }

    std::optional<Piece> EndOf(FTParagraph& paragraph)
    {
        const QMModule_FTC::LineEndingInfo info = QMModule_FTC::GetLineEndingInfo(paragraph);
        const int32_t ending = TakenEnding(info);
        const int32_t style = info.style;
        if (ending == 0) return Refuse();
        Piece piece;
        piece.isBreak = ending == kParagraphBreakEnding;
        if (!piece.isBreak) piece.text = kForcedLineBreak;
        piece.styleless = style < 0;
        piece.comb = piece.styleless ? 0 : m_edit.CombOf(style);
        if (!piece.styleless && piece.comb <= 0) return Refuse();
        return piece;
    }

    std::nullopt_t Refuse()
    {
        m_valid = false;
        return std::nullopt;
    }

    QMStoryLocalEdit& m_edit;
    const int32_t m_paragraphs;
    FTParagraph* m_paragraph = nullptr;
    int32_t m_paragraphIndex = -1;
    // The piece read last.
    int32_t m_part = -1;
    int32_t m_item = -1;
    std::optional<Piece> m_piece;
    bool m_valid = true;
};

// ---- The edit ---------------------------------------------------------------------------------

QMStoryLocalEdit::QMStoryLocalEdit(FTDocument& document, IDML_Story& story,
                                   std::shared_ptr<QMCombStyles> combStyles,
                                   const std::vector<std::shared_ptr<FTSpecialChar>>& markers)
    : p_Document(document), p_Story(story), p_CombStyles(std::move(combStyles)), p_Markers(markers),
      p_Memo(std::make_unique<QMCombStyleMemo>(p_CombStyles))
{
}

QMStoryLocalEdit::~QMStoryLocalEdit() = default;

int32_t QMStoryLocalEdit::CombOf(int32_t raw)
{
    // Runs of one style follow each other.
    if (p_HasLast && raw == p_LastRaw) return p_LastComb;
    p_HasLast = true;
    p_LastRaw = raw;
    p_LastComb = CombOfUnseen(raw);
    return p_LastComb;
}

int32_t QMStoryLocalEdit::CombOfUnseen(int32_t raw)
{
    if (const auto known = p_Combs.constFind(raw); known != p_Combs.constEnd()) return *known;
    // As a story item takes it: 1 at least, and 0 when the registry lacks it.
    const int32_t id = std::max(raw, 1);
    const bool held =
        std::dynamic_pointer_cast<QMCombStyle>(p_CombStyles->GetDataByID(Variant(id))) != nullptr;
    p_Combs.insert(raw, held ? id : 0);
    return held ? id : 0;
}

const IDML_ContentsPtr& QMStoryLocalEdit::ContentsOf(int32_t part)
{
    Range& range = p_Ranges[static_cast<std::size_t>(part)];
    if (!range.contentsRead) {
        range.contents = range.run->GetContents();
        range.contentsRead = true;
    }
    return range.contents;
}

bool QMStoryLocalEdit::ReadRanges()
{
    const int32_t paragraphs = p_Story.GetStyleRunsUbound() + 1;
    p_Ranges.reserve(static_cast<std::size_t>(paragraphs));
    for (int32_t p = 0; p < paragraphs; ++p) {
        const auto paragraph = std::dynamic_pointer_cast<IDML_ParagraphStyleRun>(p_Story.GetStyleRun(p));
        // What the rebuild would regroup is left to it.
        if (!paragraph || paragraph->GetStyleRunsUbound() < 0) return false;
        for (int32_t c = 0; c <= paragraph->GetStyleRunsUbound(); ++c) {
            Range range;
            range.run = std::dynamic_pointer_cast<IDML_CharacterStyleRun>(paragraph->GetStyleRun(c));
            if (!range.run) return false;
            range.paragraph = paragraph;
            p_Ranges.push_back(std::move(range));
        }
    }
    return !p_Ranges.empty();
}

bool QMStoryLocalEdit::SameText(int32_t part, int32_t item, int32_t paragraph, int32_t& raw)
{
    const Range& range = p_Ranges[static_cast<std::size_t>(part)];
    const IDML_ContentsPtr& contents = ContentsOf(part);
    if (range.comb <= 0 || !contents || item < 0 || item >= contents->Items().size()) return false;
    const QString* text = PlainTextAt(contents->Items(), item);
    const FTParagraph* line = p_Document.paragraphAt(paragraph);
    if (!text || !line || line->getItemCount() != 1) return false;
    FTStyleRun* run = RunOf(line->itemAt(0));
    if (!run || run->isEmpty(true) || !TakesRun(*run)) return false;
    raw = run->getCharacterStyle();
    return CombOf(raw) == range.comb && run->textView() == *text;
}

bool QMStoryLocalEdit::SameBreak(int32_t part, int32_t item, int32_t paragraph)
{
    const Range& range = p_Ranges[static_cast<std::size_t>(part)];
    const IDML_ContentsPtr& contents = ContentsOf(part);
    if (range.comb <= 0 || !contents || item < 0 || item >= contents->Items().size()) return false;
    const IDML_ContentPtr& content = contents->Items().at(item);
    // The document's last paragraph ends without a break.
    FTParagraph* line = p_Document.paragraphAt(paragraph);
    if (!content || content->Type() != CT::ParagraphBreak || !line ||
        paragraph + 1 >= p_Document.getParagraphCount())
        return false;
    const QMModule_FTC::LineEndingInfo info = QMModule_FTC::GetLineEndingInfo(*line);
    return TakenEnding(info) == kParagraphBreakEnding && info.style >= 0 && CombOf(info.style) == range.comb;
}

namespace {

constexpr std::size_t kCacheLine = 64;

// Asks for the memory of the given extent, a cache line at a time.
void FetchBytes(const void* at, std::size_t size)
{
    const auto first = reinterpret_cast<std::uintptr_t>(at) / kCacheLine;
    const auto last = (reinterpret_cast<std::uintptr_t>(at) + size - 1) / kCacheLine;
    for (std::uintptr_t line = first; line <= last; ++line)
        __builtin_prefetch(reinterpret_cast<const void*>(line * kCacheLine));
}

// What the kit keeps in a tag's dictionary, about.
constexpr std::size_t kTagDictionarySize = 3 * kCacheLine;

} // namespace

void QMStoryLocalEdit::FetchAhead(int32_t part, int32_t item, int32_t paragraph, int32_t step)
{
    // What the walk reads of a line lies in chains, each link found through
    // the one before it and apart from it in memory: a paragraph, its list
    // of items and its tag, its run and the tag's dictionary, the run's
    // text; a story item, its text. Each link is asked for this many lines
    // after the one it is found through, by when that one has come.
    constexpr int32_t kLead = 3;
    const auto paragraphAhead = [&](int32_t links) {
        return p_Document.paragraphAt(paragraph + links * kLead * step);
    };
    if (const FTParagraph* ahead = paragraphAhead(4)) FetchBytes(ahead, sizeof(FTParagraph));
    if (const FTParagraph* ahead = paragraphAhead(3)) {
        __builtin_prefetch(ahead->itemData());
        __builtin_prefetch(&ahead->tag());
    }
    if (const FTParagraph* ahead = paragraphAhead(2)) {
        // Most items of a line are runs.
        if (const FTObject* first = ahead->itemAt(0)) FetchBytes(first, sizeof(FTStyleRun));
        if (const Object* dictionary = ahead->tag().ObjectIf()) FetchBytes(dictionary, kTagDictionarySize);
    }
    if (const FTParagraph* ahead = paragraphAhead(1))
        if (const FTStyleRun* run = RunOf(ahead->itemAt(0))) __builtin_prefetch(run->textView().data());
    // Two items a line: a text and its break.
    const QList<IDML_ContentPtr>& items = ContentsOf(part)->Items();
    const qsizetype itemAhead = item + 2 * 2 * kLead * step;
    if (itemAhead >= 0 && itemAhead < items.size() && items.at(itemAhead))
        FetchBytes(items.at(itemAhead).get(), sizeof(IDML_Content));
    const qsizetype textAhead = item + 2 * kLead * step;
    if (textAhead >= 0 && textAhead < items.size() && items.at(textAhead))
        if (const QString* text = items.at(textAhead)->Value().TextIf())
            __builtin_prefetch(text->constData());
}

void QMStoryLocalEdit::SkipSameLinesForward(Place& o, Place& n)
{
    // Right after a break both sides start a line: the story's at the item
    // after the break, the document's in the next paragraph.
    int32_t paragraph = n.part + 1;
    int32_t raw = 0;
    while (SameText(o.part, o.item, paragraph, raw) && SameBreak(o.part, o.item + 1, paragraph)) {
        FetchAhead(o.part, o.item, paragraph, 1);
        p_Remembered = raw;
        p_OldLastKept = {o.part, o.item + 1, 0};
        o = {o.part, o.item + 2, 0};
        n = {paragraph, 2, 0};
        ++paragraph;
    }
}

void QMStoryLocalEdit::SkipSameLinesBackward(Place& o, Place& n)
{
    // Right after a break from the end, each side ends a line: the story's
    // at the item before the break, the document's in the paragraph that
    // break ended. Never into the unchanged start.
    if (p_OldAtEnd || p_NewAtEnd) return;
    int32_t raw = 0;
    while (n.item == 0 && n.part > 0) {
        const FTParagraph* before = p_Document.paragraphAt(n.part - 1);
        if (!before) return;
        // The break ending that paragraph stands after its items.
        const Place oldBreak{o.part, o.item - 1, 0};
        const Place newBreak{n.part - 1, before->getItemCount(), 0};
        if (oldBreak < p_OldFrom || newBreak < p_NewFrom || !SameText(o.part, o.item, n.part, raw) ||
            !SameBreak(o.part, o.item - 1, n.part - 1))
            return;
        FetchAhead(o.part, o.item, n.part, -1);
        p_OldTo = oldBreak;
        p_NewTo = newBreak;
        o = {o.part, o.item - 2, -1};
        n = {newBreak.part, newBreak.item - 1, -1};
    }
}

bool QMStoryLocalEdit::ComparePrefix()
{
    Place o;
    Place n;
    std::optional<Piece> a = PieceAt(*p_Old, o);
    std::optional<Piece> b = PieceAt(*p_New, n);
    while (a && b) {
        DocumentSide::Remember(*b, p_Remembered);
        if (a->comb != b->comb || a->isBreak != b->isBreak) break;
        if (a->isBreak) {
            p_OldLastKept = o;
            p_HasKeptStart = true;
            o = {o.part, o.item + 1, 0};
            n = {n.part, n.item + 1, 0};
            SkipSameLinesForward(o, n);
        } else {
            const qsizetype common = std::min(a->text.size(), b->text.size());
            qsizetype same = common;
            if (a->text.left(common) != b->text.left(common))
                same = std::mismatch(a->text.begin(), a->text.begin() + common, b->text.begin()).first -
                       a->text.begin();
            if (same > 0) {
                p_OldLastKept = {o.part, o.item, o.offset + static_cast<int32_t>(same) - 1};
                p_HasKeptStart = true;
            }
            o.offset += static_cast<int32_t>(same);
            n.offset += static_cast<int32_t>(same);
            if (same < common) break;
        }
        a = PieceAt(*p_Old, o);
        b = PieceAt(*p_New, n);
    }
    if (!p_Old->Valid() || !p_New->Valid()) return false;
    p_OldFrom = o;
    p_NewFrom = n;
    p_OldAtEnd = !a;
    p_NewAtEnd = !b;
    return true;
}

bool QMStoryLocalEdit::CompareSuffix()
{
    Place o{static_cast<int32_t>(p_Ranges.size()), 0, 0};
    Place n{p_Document.getParagraphCount(), 0, 0};
    o.item = -1;
    n.item = -1;
    // Back to the first unit after the unchanged start, and no further.
    const auto open = [](const Place& end, const Place& from, bool fromAtEnd) {
        return !fromAtEnd && !(Place{end.part, end.item, end.offset - 1} < from);
    };
    std::optional<Piece> a = PieceBefore(*p_Old, o);
    std::optional<Piece> b = PieceBefore(*p_New, n);
    while (a && b && open(o, p_OldFrom, p_OldAtEnd) && open(n, p_NewFrom, p_NewAtEnd)) {
        if (a->comb != b->comb || a->isBreak != b->isBreak) break;
        if (a->isBreak) {
            p_OldTo = {o.part, o.item, 0};
            p_NewTo = {n.part, n.item, 0};
            p_HasKeptEnd = true;
            o = {o.part, o.item - 1, -1};
            n = {n.part, n.item - 1, -1};
            SkipSameLinesBackward(o, n);
        } else {
            // Not into the unchanged start.
            qsizetype common = std::min(a->text.size(), b->text.size());
            if (o.part == p_OldFrom.part && o.item == p_OldFrom.item)
                common = std::min<qsizetype>(common, o.offset - p_OldFrom.offset);
            if (n.part == p_NewFrom.part && n.item == p_NewFrom.item)
                common = std::min<qsizetype>(common, n.offset - p_NewFrom.offset);
            const QStringView x = a->text.right(common);
            const QStringView y = b->text.right(common);
            qsizetype same = common;
            if (x != y) {
                same = 0;
                while (same < common && x.at(common - 1 - same) == y.at(common - 1 - same))
                    ++same;
            }
            o.offset -= static_cast<int32_t>(same);
            n.offset -= static_cast<int32_t>(same);
            if (same > 0) {
                p_OldTo = o;
                p_NewTo = n;
                p_HasKeptEnd = true;
            }
            if (same < common || common < std::min(a->text.size(), b->text.size())) break;
        }
        a = PieceBefore(*p_Old, o);
        b = PieceBefore(*p_New, n);
    }
    return p_Old->Valid() && p_New->Valid();
}

bool QMStoryLocalEdit::WriteStretch(QList<IDML_ContentPtr>& written, int32_t& first, int32_t& last)
{
    const int32_t changed = p_OldLastKept.part;
    const Range& range = p_Ranges[static_cast<std::size_t>(changed)];
    const IDML_ContentsPtr& contents = ContentsOf(changed);
    if (!contents || contents->HasKeptNodes()) return false;
    const QList<IDML_ContentPtr>& own = contents->Items();
    // Text and breaks only, never two texts side by side: the rebuild would
    // write nothing else the same.
    for (qsizetype i = 0; i < own.size(); ++i) {
        const CT type = own.at(i)->Type();
        if (type != CT::ParagraphBreak && (type != CT::Text || (i > 0 && own.at(i - 1)->Type() == CT::Text)))
            return false;
    }
    // The story's changed units all lie in that range, right after the unit
    // kept last; the ranges after it that hold none are passed over.
    const auto nextHolding = [&](int32_t part) {
        while (part < static_cast<int32_t>(p_Ranges.size()) && p_Old->Count(part) == 0)
            ++part;
        return part;
    };
    if (!p_OldAtEnd && p_OldFrom.part != changed) {
        const bool nothingChanged = p_HasKeptEnd && p_OldTo.part == p_OldFrom.part &&
                                    p_OldTo.item == p_OldFrom.item && p_OldTo.offset == p_OldFrom.offset;
        if (!nothingChanged) return false;
    }
    if (p_HasKeptEnd) {
        if (p_OldTo.part != changed &&
            (p_OldTo.item != 0 || p_OldTo.offset != 0 || nextHolding(changed + 1) != p_OldTo.part))
            return false;
    } else if (nextHolding(changed + 1) != static_cast<int32_t>(p_Ranges.size())) {
        return false;
    }

    // The items from the one holding the unit kept last (when text) to the
    // one holding the first unit kept at the end (when text) are made anew.
    QString text;
    const std::optional<Piece> kept = p_Old->PieceOf(changed, p_OldLastKept.item);
    if (!kept) return false;
    first = kept->isBreak ? p_OldLastKept.item + 1 : p_OldLastKept.item;
    if (!kept->isBreak) text = kept->text.left(p_OldLastKept.offset + 1).toString();
    QString after;
    last = static_cast<int32_t>(own.size()) - 1;
    if (p_HasKeptEnd && p_OldTo.part == changed) {
        const std::optional<Piece> end = p_Old->PieceOf(changed, p_OldTo.item);
        if (!end) return false;
        last = end->isBreak ? p_OldTo.item - 1 : p_OldTo.item;
        if (!end->isBreak) after = end->text.mid(p_OldTo.offset).toString();
    }
    // What the story held there is taken as the rebuild would read it.
    for (int32_t i = first; i <= last; ++i)
        if (!p_Old->PieceOf(changed, i)) return false;

    const auto flush = [&] {
        if (text.isEmpty()) return;
        written.append(IDML_Content::New(CT::Text, Variant(text)));
        text.clear();
    };
    Place n = p_NewFrom;
    while (!p_NewAtEnd) {
        if (p_HasKeptEnd && !(n < p_NewTo)) break;
        std::optional<Piece> piece = PieceAt(*p_New, n);
        if (!piece) {
            if (!p_New->Valid() || p_HasKeptEnd) return false;
            break;
        }
        if (p_HasKeptEnd && !(n < p_NewTo)) break;
        DocumentSide::Remember(*piece, p_Remembered);
        if (!p_New->Resolve(*piece, p_Remembered)) return false;
        // The runs kept were compared with text that holds no line end.
        if (piece->comb != range.comb || HoldsLineEnd(piece->text)) return false;
        if (piece->isBreak) {
            flush();
            written.append(IDML_Content::New(CT::ParagraphBreak, Variant(kParagraphBreakEnding)));
            n = {n.part, n.item + 1, 0};
            continue;
        }
        qsizetype take = piece->text.size();
        if (p_HasKeptEnd && n.part == p_NewTo.part && n.item == p_NewTo.item)
            take = p_NewTo.offset - n.offset;
        text += piece->text.left(take);
        n.offset += static_cast<int32_t>(take);
    }
    text += after;
    flush();
    return true;
}

bool QMStoryLocalEdit::Take(const QList<IDML_ContentPtr>& written, int32_t first, int32_t last)
{
    // What IDML_Contents::TakeItemsOf makes of the rebuilt list, whose items
    // before first and after last are the range's own.
    const IDML_ContentsPtr& contents = ContentsOf(p_OldLastKept.part);
    const QList<IDML_ContentPtr>& own = contents->Items();
    const auto mine = static_cast<int32_t>(own.size());
    const auto made = static_cast<int32_t>(written.size());
    const int32_t count = first + made + (mine - last - 1);
    const auto theirs = [&](int32_t i) -> const IDML_ContentPtr& {
        if (i < first) return own.at(i);
        if (i < first + made) return written.at(i - first);
        return own.at(i - first - made + last + 1);
    };
    const auto same = &IDML_Contents::WritesAsSame;
    int32_t head = first;
    while (head < mine && head < count &&
           same(own.at(head), theirs(head), head > 0 ? &theirs(head - 1) : nullptr))
        ++head;
    int32_t tail = std::min({mine - last - 1, mine - head, count - head});
    while (tail < mine - head && tail < count - head &&
           same(own.at(mine - 1 - tail), theirs(count - 1 - tail),
                count - 2 - tail >= 0 ? &theirs(count - 2 - tail) : nullptr))
        ++tail;
    QList<IDML_ContentPtr> taken;
    taken.reserve(count - head - tail);
    for (int32_t i = head; i < count - tail; ++i)
        taken.append(theirs(i));
    if (head == mine - tail && taken.isEmpty()) return true;
    return contents->ReplaceContents(head, mine - head - tail, taken);
}

bool QMStoryLocalEdit::Apply()
{
    // Markers the document must give back are the items' to match.
    if (std::any_of(p_Markers.cbegin(), p_Markers.cend(), [](const std::shared_ptr<FTSpecialChar>& marker) {
            return marker && !marker->CanDelete();
        }))
        return false;
    if (!p_CombStyles || !ReadRanges()) return false;
    p_Old = std::make_unique<StorySide>(*this);
    p_New = std::make_unique<DocumentSide>(*this);
    if (!ComparePrefix()) return false;
    if (p_OldAtEnd && p_NewAtEnd) return true;
    if (!p_HasKeptStart || !CompareSuffix()) return false;
    QList<IDML_ContentPtr> written;
    int32_t first = 0;
    int32_t last = -1;
    return WriteStretch(written, first, last) && Take(written, first, last);
}
