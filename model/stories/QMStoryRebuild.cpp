/*
 * Turns the editor's flat list of items back into a story's nested style ranges, reusing what was
 * read wherever it still fits. Story and items are both flattened to units, one per character or
 * marker, and lined up by a shortest edit script; each new unit then joins a range that continues
 * one read, or a new one. Content the editor doesn't show is placed beside its surviving
 * neighbours, the content lists are written, and the ranges are grouped into paragraph and
 * hyperlink ranges. Plan runs these steps in a fixed order; Commit then writes the result into the
 * story.
 */
#include "model/stories/QMStoryRebuild.h"

#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Story.h"
#include "library/files/VizuModule_Log.h"
#include "model/styles/QMCombStyleMemo.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using CT = IDML_Global::e_IDML_ContentType;

// Codes of the units that are no text: kItem plus the content type.
constexpr uint32_t kItem = 0x10000;
// The work the alignment may do in all, in compared units.
constexpr int64_t kBudget = 40'000'000;
const QString kMethod = QStringLiteral("QMStory.Update");

// Marker codes start above 0xFFFF, the largest UTF-16 code unit, so a marker can't compare equal
// to a character and one test against kItem tells the two apart.
uint32_t ItemCode(CT type)
{
    return kItem + static_cast<uint32_t>(type);
}

// Meant for marker codes: for a character the unsigned subtraction would wrap, so callers test the
// code against kItem first.
CT TypeOf(uint32_t code)
{
    return static_cast<CT>(code - kItem);
}

// A range test on the enum: the special breaks have to stay contiguous between these two values,
// and a type inserted among them counts as a break too.
bool IsSpecialBreak(CT type)
{
    return type >= CT::NextColumnBreak && type <= CT::NextEvenPageBreak;
}

// These four share one counter in a planned range (pageNumbers), so placing one keeps a second of
// any of them out, unless the range is intact and was read with several.
bool IsPageNumber(CT type)
{
    return type == CT::NextPageNumber || type == CT::PrevPageNumber || type == CT::TextVariableNumber ||
           type == CT::TextVariable;
}

// Units of these types match by the content object itself and not just by type, because two tables
// have the same code without being interchangeable. Other markers match on the code alone.
bool IsObject(CT type)
{
    return type == CT::PageItem || type == CT::Footnote || type == CT::Table || type == CT::TextVariable;
}

// What the editor shows as one unit of its own (a character or a marker).
bool IsVisibleItem(CT type)
{
    if (IDML_Global::IsSpecialCharacter(type) || IsSpecialBreak(type)) return true;
    return type == CT::ParagraphBreak || type == CT::PageItem || type == CT::Footnote || type == CT::Table;
}

// Where the alignment cuts the units into lines; the break belongs to the line it ends. The last
// test relies on ItemCode keeping the order of the enum.
bool IsLineEnd(uint32_t code)
{
    return code == 0x2028 || code == ItemCode(CT::ParagraphBreak) ||
           (code >= ItemCode(CT::NextColumnBreak) && code <= ItemCode(CT::NextEvenPageBreak));
}

// Compares style IDs, so IDs that differ in case alone count as one paragraph style when ranges
// are grouped.
bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The leaves of one style and hyperlink range share a key.
int64_t ClassKey(int32_t comb, int32_t runLink)
{
    // The combined style fills the upper half and the hyperlink the lower. Adding 1 turns "no
    // hyperlink" (-1) into 0: style 5 without one gives 5 << 32, style 5 with hyperlink 2 gives (5
    // << 32) | 3.
    return (static_cast<int64_t>(comb) << 32) | static_cast<uint32_t>(runLink + 1);
}

// The pairs (i, j), in order, of one shortest edit script between two
// sequences of the lengths given that equal(i, j) compares; false when it
// needs more than maxEdits edits or more work than the budget holds.
template <typename Equal>
bool ShortestEdit(int na, int nb, const Equal& equal, int maxEdits, int64_t& budget,
                  std::vector<std::pair<int, int>>& pairs)
{
    // Dropping all of one sequence and inserting all of the other takes na + nb edits, so no more
    // rounds than that are ever needed.
    const int limit = std::min(na + nb, maxEdits);
    const int offset = limit + 1;
    // One slot for each diagonal from -limit to limit and a spare one at both ends, as a round
    // reads k - 1 and k + 1. The zeros also start round 0, where k = 0 reads slot 1 and gets x =
    // 0.
    std::vector<int> v(2 * static_cast<std::size_t>(limit) + 3, 0);
    std::vector<std::vector<int>> trace; // trace[d][k + d]: the furthest x on diagonal k after d edits
    for (int d = 0; d <= limit; ++d) {
        for (int k = -d; k <= d; k += 2) {
            // A step down takes in a unit of the second sequence and leaves x alone; a step right
            // drops one of the first and adds 1 to x. The neighbour that got further wins, and the
            // outermost diagonals have one neighbour to come from. As k moves by 2, round d reads
            // just what round d - 1 left.
            const bool down = k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset]);
            int x = down ? v[k + 1 + offset] : v[k - 1 + offset] + 1;
            int y = x - k;
            while (x < na && y < nb && equal(x, y)) {
                ++x;
                ++y;
            }
            // A diagonal costs one plus the length of the equal run it followed, so long equal
            // stretches are charged too and not just the edits.
            budget -= 1 + (x - (down ? v[k + 1 + offset] : v[k - 1 + offset] + 1));
            v[k + offset] = x;
        }
        // Looked at once a round, so the budget may end below zero. It belongs to the caller: what
        // is spent here is missing for the stretches compared later.
        if (budget < 0) return false;
        // Round d reaches diagonals -d to d, so its row holds 2d + 1 values. The trace therefore
        // grows with the square of the edits and not with the length of the text.
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        const int end = v[na - nb + offset];
        if (std::abs(na - nb) > d || (na - nb + d) % 2 != 0 || end < na) continue;

        // Back from the end: the diagonal runs of each step are the pairs.
        const std::size_t first = pairs.size();
        // For "ab" against "b", round 1 steps right to x = 1, y = 0 and runs along the equal "b"
        // to (2, 1). The way back starts there, finds that the run began at x = 1 and records the
        // pair (1, 0); round 0 adds nothing.
        int x = na;
        int y = nb;
        const auto at = [&](int row, int diagonal) { return trace[row][diagonal + row]; };
        for (int step = d; step >= 0; --step) {
            const int k = x - y;
            int startX = 0;
            int previousX = 0;
            int previousK = 0;
            if (step > 0) {
                // The same choice as in the forward pass, ties included, read from the row of the
                // round before. If the two rules drifted apart, the way back would leave the path
                // that was found.
                const bool down = k == -step || (k != step && at(step - 1, k - 1) < at(step - 1, k + 1));
                previousK = down ? k + 1 : k - 1;
                previousX = at(step - 1, previousK);
                startX = down ? previousX : previousX + 1;
            }
            for (int i = 0; x - i > startX; ++i)
                pairs.emplace_back(x - 1 - i, y - 1 - i);
            if (step > 0) {
                x = previousX;
                y = previousX - previousK;
            }
        }
        // The pairs were collected from the end, while callers walk them from the start. Reversing
        // from first on leaves pairs already in the list where they were.
        std::reverse(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end());
        return true;
    }
    return false;
}

} // namespace

// ---- Paragraph and hyperlink groups -----------------------------------------------------

struct QMStoryRebuild::ParagraphGroup
{
    // The run that will stand in the story: the one read, or a fresh one when isNew is set.
    std::shared_ptr<IDML_ParagraphStyleRun> run;
    // The range read that the group stands for (itself, or the one it was
    // split from); nil for a new one.
    std::shared_ptr<IDML_ParagraphStyleRun> home;
    bool isNew = false;
    // The style IDs that a new range's own are compared with when it may join this group.
    QString id;
    QString manualID;
    // The children wanted, in order. The run's actual list stays as it is until Commit.
    std::vector<std::shared_ptr<IDML_StyleRun>> children;
};

namespace {

// The counterpart of ParagraphGroup for a hyperlink range within a paragraph range. It lives as
// long as the Grouper; what has to outlast it goes into p_ChildLists.
struct LinkGroup
{
    std::shared_ptr<IDML_HyperlinkStyleRun> run;
    std::shared_ptr<IDML_HyperlinkStyleRun> home;
    bool isNew = false;
    int32_t link = -1;
    std::vector<std::shared_ptr<IDML_StyleRun>> children;
};

// The upper bound is the last index, hence the inclusive loop; -1 gives an empty list. The result
// is a copy that can be compared with a planned list.
std::vector<std::shared_ptr<IDML_StyleRun>> ChildrenOf(IDML_StyleRun& run)
{
    std::vector<std::shared_ptr<IDML_StyleRun>> children;
    for (int32_t i = 0; i <= run.GetStyleRunsUbound(); ++i)
        children.push_back(run.GetStyleRun(i));
    return children;
}

} // namespace

// ---- Set-up -------------------------------------------------------------------------------

QMStoryRebuild::QMStoryRebuild(std::shared_ptr<IDML_Story> story, std::shared_ptr<QMCombStyles> combStyles,
                               std::shared_ptr<QMStyles> styles)
    : p_Story(std::move(story)), p_CombStyles(std::move(combStyles)), p_Styles(std::move(styles)),
      p_Memo(std::make_unique<QMCombStyleMemo>(p_CombStyles))
{
}

// Defaulted here and not in the class, because destroying the unique_ptrs to ParagraphGroup needs
// the complete type, which is defined in this file.
QMStoryRebuild::~QMStoryRebuild() = default;

// Numbers hyperlinks from 0 in the order they are met, one number for each Self value, so that the
// story's and the items' hyperlinks can be compared as integers. The first info met for a Self is
// the one kept, and as the story is read before the items, that is the story's. An empty Self
// means no hyperlink, -1.
int32_t QMStoryRebuild::LinkOf(const QString& self, const DictionaryPtr& info)
{
    if (self.isEmpty()) return -1;
    const auto found = p_Links.constFind(self);
    if (found != p_Links.constEnd()) return *found;
    const auto id = static_cast<int32_t>(p_LinkInfo.size());
    p_Links.insert(self, id);
    p_LinkInfo.push_back(info);
    p_RunLinks.push_back(0);
    return id;
}

// Tells a hyperlink that the story holds as a range of its own (marked in ReadLeaf) from one
// inside a range's contents. Just the first kind decides which range a unit may join; for the
// second the answer is -1.
int32_t QMStoryRebuild::RunLinkOf(int32_t link) const
{
    return link >= 0 && p_RunLinks.at(static_cast<std::size_t>(link)) ? link : -1;
}

// May be called again for each unit of the same hyperlink; the set keeps it to one warning.
void QMStoryRebuild::DropLink(int32_t link)
{
    if (p_DroppedLinks.contains(link)) return;
    VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : The text of hyperlink ") + p_Links.key(link) +
                               QStringLiteral(" is written without it where it no longer joins the rest."));
    p_DroppedLinks.insert(link);
}

// ---- Reading the story and the items --------------------------------------------------------

void QMStoryRebuild::ReadStory()
{
    // Leaves are collected in story order, hyperlink ranges opened up in place. Later steps
    // compare leaf indices as positions in the text, so this order must hold.
    for (int32_t p = 0; p <= p_Story->GetStyleRunsUbound(); ++p) {
        const auto child = p_Story->GetStyleRun(p);
        p_StoryChildren.push_back(child);
        const auto paragraph = std::dynamic_pointer_cast<IDML_ParagraphStyleRun>(child);
        if (!paragraph) continue;
        const auto addLeaf = [&](const IDML_StyleRunPtr& run,
                                 const std::shared_ptr<IDML_HyperlinkStyleRun>& link) {
            const auto range = std::dynamic_pointer_cast<IDML_CharacterStyleRun>(run);
            if (!range) return;
            Leaf leaf;
            leaf.run = range;
            leaf.paragraph = paragraph;
            leaf.link = link;
            p_Leaves.push_back(std::move(leaf));
        };
        for (int32_t c = 0; c <= paragraph->GetStyleRunsUbound(); ++c) {
            const auto run = paragraph->GetStyleRun(c);
            if (const auto link = std::dynamic_pointer_cast<IDML_HyperlinkStyleRun>(run)) {
                for (int32_t r = 0; r <= link->GetStyleRunsUbound(); ++r)
                    addLeaf(link->GetStyleRun(r), link);
            } else {
                addLeaf(run, nullptr);
            }
        }
    }
    // Read in a second pass, once p_Leaves has its final size, as ReadLeaf is handed references
    // into that vector.
    for (int32_t i = 0; i < static_cast<int32_t>(p_Leaves.size()); ++i)
        ReadLeaf(p_Leaves.at(static_cast<std::size_t>(i)), i);
}

void QMStoryRebuild::ReadLeaf(Leaf& leaf, int32_t leafIndex)
{
    leaf.comb = p_Memo->StyleID(leaf.paragraph->cp_ID(), leaf.paragraph->GetManualStyleID(),
                                leaf.run->cp_ID(), leaf.run->GetManualStyleID());
    if (leaf.link) {
        const DictionaryPtr info = leaf.link->GetInfo();
        leaf.runLink = LinkOf(info ? info->Value(Variant(QStringLiteral("Self"))).ToText() : QString(), info);
        // Marks the hyperlink as one of range level. RunLinkOf depends on this, so the story has
        // to be read before units are placed.
        if (leaf.runLink >= 0) p_RunLinks.at(static_cast<std::size_t>(leaf.runLink)) = 1;
    }
    leaf.contents = leaf.run->GetContents();
    // firstUnit and endUnit enclose the leaf's units in p_Old, the end not included. A leaf
    // without visible units has both equal, which later steps take as the sign of an empty range.
    leaf.firstUnit = static_cast<int32_t>(p_Old.size());
    // A generated page item waits here for the footnote or table after it. Being local to the
    // leaf, it can't be given to a marker in another range.
    IDML_ContentPtr generated;
    if (leaf.contents) ReadContents(leaf.contents, leafIndex, leaf.runLink, leaf, generated);
    leaf.endUnit = static_cast<int32_t>(p_Old.size());
}

// Gives each character, marker and unseen thing of the leaf one place, counted on through nested
// hyperlinks. placeUnit maps a place to an index in p_Old, or to -1 - h for entry h of p_Hidden. A
// first leaf "a\nb" gets the places 0, 1, 2 and placeUnit {0, -1, 1}.
void QMStoryRebuild::ReadContents(const IDML_ContentsPtr& contents, int32_t leafIndex, int32_t link,
                                  Leaf& leaf, IDML_ContentPtr& generated)
{
    const auto hide = [&](Hidden hidden) {
        hidden.leaf = leafIndex;
        hidden.place = leaf.places++;
        // Taken before the push, so the size is the index the entry is about to get. The code is
        // undone by the same formula, -1 - entry: -1 is hidden entry 0, -5 is entry 4.
        leaf.placeUnit.push_back(-1 - static_cast<int32_t>(p_Hidden.size()));
        p_Hidden.push_back(std::move(hidden));
    };
    const auto unit = [&](uint32_t code, const IDML_ContentPtr& item) {
        OldUnit old;
        old.key.code = code;
        old.comb = leaf.comb;
        old.link = link;
        old.leaf = leafIndex;
        old.place = leaf.places++;
        if (item) {
            old.item = static_cast<int32_t>(p_OldItems.size());
            OldItem read{item, nullptr};
            // Makes the unit equal just to an item from the editor that still carries this very
            // content object as its source.
            if (IsObject(item->GetType())) old.key.object = item.get();
            // Hands the waiting page item over and empties the variable, so one generated item
            // goes to one marker. FinalWriter puts it back in front of that marker.
            if (item->GetType() == CT::Footnote || item->GetType() == CT::Table)
                read.generated = std::exchange(generated, {});
            p_OldItems.push_back(std::move(read));
        }
        leaf.placeUnit.push_back(static_cast<int32_t>(p_Old.size()));
        p_Old.push_back(std::move(old));
    };
    const auto text = [&](const QString& value) {
        for (const QChar ch : value) {
            // The editor drops line ends inside text: they stay unseen.
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                Hidden hidden;
                hidden.kind = Hidden::Kind::Character;
                hidden.character = ch;
                hide(hidden);
                continue;
            }
            unit(ch.unicode(), nullptr);
        }
    };

    const int32_t bound = contents->GetBound();
    for (int32_t i = 0; i <= bound; ++i) {
        const IDML_ContentPtr item = contents->GetContent(i);
        if (!item) continue;
        const CT type = item->GetType();
        switch (type) {
        case CT::Text:
            text(item->GetValue().ToText());
            break;
        case CT::FootnoteText: {
            // The mark and its text are taken apart: the mark stays unseen, the text becomes
            // ordinary units the editor can change. WriteHidden puts the mark back as an item
            // without text.
            Hidden mark;
            mark.kind = Hidden::Kind::FootnoteMark;
            hide(mark);
            text(item->GetValue().ToText());
            break;
        }
        case CT::PageItemGenerated:
            generated = item;
            break;
        case CT::Hyperlink: {
            const auto hyperlink = item->GetHyperlink();
            const IDML_ContentsPtr inner = hyperlink ? hyperlink->GetContents() : nullptr;
            if (!inner) break;
            const DictionaryPtr info = hyperlink->GetInfo();
            // The hyperlink takes no place itself; its number goes to the units inside. An inner
            // hyperlink replaces the outer one for its own text, and one without a Self leaves the
            // outer one in force.
            const int32_t innerLink =
                LinkOf(info ? info->Value(Variant(QStringLiteral("Self"))).ToText() : QString(), info);
            ReadContents(inner, leafIndex, innerLink >= 0 ? innerLink : link, leaf, generated);
            break;
        }
        default:
            if (IsVisibleItem(type)) {
                unit(ItemCode(type), item);
            } else {
                // Whatever the editor can't show is kept as an item with a place, so that it can
                // be put back beside the text it stood next to.
                Hidden hidden;
                hidden.item = item;
                hide(hidden);
            }
            break;
        }
    }
}

// Flattens the editor's items the way ReadContents flattened the story, so the two lists can be
// lined up. Units carry the style and hyperlink they have now, and these may differ from those of
// the old unit they match.
void QMStoryRebuild::ReadItems(const QList<QMStoryItemPtr>& items)
{
    // As many units as the story had, give or take the edits.
    p_New.reserve(p_Old.size() + p_Old.size() / 8 + 16);
    for (const QMStoryItemPtr& item : items) {
        if (!item) continue;
        const CT type = item->GetInnerType();
        const DictionaryPtr info = item->GetGivenHyperlinkInfo();
        const int32_t link = info ? LinkOf(info->Value(Variant(QStringLiteral("Self"))).ToText(), info) : -1;
        const int32_t comb = item->GetCombStyleID();
        if (type == CT::Text) {
            const QString text = item->GetInnerValue().ToText();
            NewUnit unit;
            unit.comb = comb;
            unit.link = link;
            for (const QChar ch : text) {
                unit.key.code = ch.unicode();
                p_New.push_back(unit);
            }
            continue;
        }
        NewUnit unit;
        unit.key.code = ItemCode(type);
        unit.comb = comb;
        unit.link = link;
        const IDML_ContentPtr& source = item->GetSourceContent();
        // An object without a source keeps a null pointer in its key. Old objects have a non-null
        // one, so an object new to the story can't match an old one.
        if (source && IsObject(type)) unit.key.object = source.get();
        IDML_ContentPtr content;
        // The item's own source goes first, then the first content of its hyperlink, then its
        // content; a fresh item of the type is made when none of these gives one. The hyperlink
        // itself isn't lost, as unit.link already holds it.
        if (source) {
            content = source;
        } else if (const auto hyperlink = item->GetHyperlink()) {
            content = hyperlink->GetContents() ? hyperlink->GetContents()->GetContent(0) : nullptr;
        } else {
            content = item->GetContent();
        }
        if (!content) content = IDML_Content::New(type, item->GetInnerValue());
        unit.item = static_cast<int32_t>(p_NewItems.size());
        p_NewItems.push_back(std::move(content));
        p_New.push_back(unit);
    }
    // A hyperlink's text is one stretch: what stands between two stretches of it
    // without a hyperlink of its own (a paragraph end typed in it, pasted text)
    // belongs to it.
    int32_t lastLink = -1;
    // Gaps are filled between two stretches of one hyperlink with no other between them: links 3,
    // -1, -1, 3 become 3, 3, 3, 3, while 3, -1, 4, -1, 3 stays as it is. Text before the first
    // hyperlink is left alone because lastLink starts at -1.
    std::size_t gapStart = 0;
    for (std::size_t n = 0; n < p_New.size(); ++n) {
        const int32_t link = p_New[n].link;
        if (link < 0) continue;
        if (link == lastLink)
            for (std::size_t g = gapStart; g < n; ++g)
                p_New[g].link = link;
        lastLink = link;
        gapStart = n + 1;
    }
}

// ---- Lining up the old and the new units ------------------------------------------------------

void QMStoryRebuild::Align()
{
    const auto no = static_cast<int32_t>(p_Old.size());
    const auto nn = static_cast<int32_t>(p_New.size());
    // The two tables mirror each other: -1 means deleted on the old side and typed on the new one.
    // Matches are made in rising order on both sides, so matched units never cross, and later
    // steps rely on that.
    p_MatchOld.assign(static_cast<std::size_t>(no), -1);
    p_MatchNew.assign(static_cast<std::size_t>(nn), -1);
    const auto match = [&](int32_t o, int32_t n) {
        p_MatchOld[static_cast<std::size_t>(o)] = n;
        p_MatchNew[static_cast<std::size_t>(n)] = o;
    };
    const auto equal = [&](int32_t o, int32_t n) {
        // Style and hyperlink are left out on purpose: a character that was merely restyled still
        // matches, which keeps its marker item and the places beside it. Kept looks at the style
        // afterwards.
        return p_Old[static_cast<std::size_t>(o)].key == p_New[static_cast<std::size_t>(n)].key;
    };
    // One budget for the line pass and all character passes together, so many costly stretches
    // can't each use the full amount.
    int64_t budget = kBudget;

    // One stretch character by character, its unchanged ends first.
    const auto units = [&](int32_t o0, int32_t o1, int32_t n0, int32_t n1) {
        // Equal ends are matched without the edit script. Where letters repeat, the start wins:
        // "aab" against "aaab" matches "aa" from the front and "b" from the back, and the third
        // "a" counts as typed.
        while (o0 < o1 && n0 < n1 && equal(o0, n0))
            match(o0++, n0++);
        while (o0 < o1 && n0 < n1 && equal(o1 - 1, n1 - 1))
            match(--o1, --n1);
        if (o0 == o1 || n0 == n1) return;
        std::vector<std::pair<int, int>> pairs;
        // When the script gives up, the middle of the stretch stays unmatched and is treated as
        // deleted and typed anew; the ends matched above remain.
        if (!ShortestEdit(
                o1 - o0, n1 - n0, [&](int i, int j) { return equal(o0 + i, n0 + j); }, kMaxEdits, budget,
                pairs))
            return;
        for (const auto& [i, j] : pairs)
            match(o0 + i, n0 + j);
    };

    // Trims the whole text first. After an ordinary edit in one spot little is left between the
    // two ends, and the lines below are made from that rest alone.
    int32_t o0 = 0;
    int32_t n0 = 0;
    int32_t o1 = no;
    int32_t n1 = nn;
    while (o0 < o1 && n0 < n1 && equal(o0, n0))
        match(o0++, n0++);
    while (o0 < o1 && n0 < n1 && equal(o1 - 1, n1 - 1))
        match(--o1, --n1);
    if (o0 == o1 || n0 == n1) return;

    // Paragraphs first, then the characters of the stretches between those
    // that stayed: many small edits far apart cost little.
    struct Line
    {
        int32_t start;
        int32_t end;
        uint64_t hash;
    };
    const auto lines = [](int32_t from, int32_t to, const auto& keyAt) {
        std::vector<Line> result;
        uint64_t hash = 1469598103934665603ULL;
        int32_t start = from;
        for (int32_t i = from; i < to; ++i) {
            const Key& key = keyAt(i);
            hash = (hash ^ key.code) * 1099511628211ULL;
            hash = (hash ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key.object))) * 1099511628211ULL;
            // The last line may end without a break, so the end of the stretch closes it too.
            if (IsLineEnd(key.code) || i + 1 == to) {
                result.push_back({start, i + 1, hash});
                hash = 1469598103934665603ULL;
                start = i + 1;
            }
        }
        return result;
    };
    const std::vector<Line> oldLines =
        lines(o0, o1, [&](int32_t i) -> const Key& { return p_Old[static_cast<std::size_t>(i)].key; });
    const std::vector<Line> newLines =
        lines(n0, n1, [&](int32_t i) -> const Key& { return p_New[static_cast<std::size_t>(i)].key; });
    std::vector<std::pair<int, int>> pairs;
    // Lines help when both sides have at least two; otherwise the character pass below does the
    // same work directly.
    const bool lined = oldLines.size() > 1 && newLines.size() > 1 &&
                       ShortestEdit(
                           static_cast<int>(oldLines.size()), static_cast<int>(newLines.size()),
                           [&](int i, int j) {
                               const Line& a = oldLines[static_cast<std::size_t>(i)];
                               const Line& b = newLines[static_cast<std::size_t>(j)];
                               // The hash and the length rule out most unequal lines cheaply.
                               // Equal hashes prove nothing, so the units are still compared one
                               // by one.
                               if (a.hash != b.hash || a.end - a.start != b.end - b.start) return false;
                               for (int32_t k = 0; k < a.end - a.start; ++k)
                                   if (!equal(a.start + k, b.start + k)) return false;
                               return true;
                           },
                           kMaxEdits, budget, pairs);
    // No line pairing, either because there was a single line or because the script gave up: the
    // whole stretch goes by characters with what is left of the budget.
    if (!lined) {
        units(o0, o1, n0, n1);
        return;
    }
    // Lines that stayed are anchors. The stretch before each one is compared by characters, then
    // the line is matched whole and both positions jump behind it; the last stretch follows after
    // the loop. With old lines A B C and new A X C, just B against X is compared in detail.
    int32_t oldAt = o0;
    int32_t newAt = n0;
    for (const auto& [i, j] : pairs) {
        const Line& a = oldLines[static_cast<std::size_t>(i)];
        const Line& b = newLines[static_cast<std::size_t>(j)];
        units(oldAt, a.start, newAt, b.start);
        for (int32_t k = 0; k < a.end - a.start; ++k)
            match(a.start + k, b.start + k);
        oldAt = a.end;
        newAt = b.end;
    }
    units(oldAt, o1, newAt, n1);
}

// ---- Ranges for the new units -------------------------------------------------------------------

bool QMStoryRebuild::Kept(int32_t n) const
{
    // MarkKept stores the answers once; before that they are worked out from the match.
    if (!p_Kept.empty()) return p_Kept[static_cast<std::size_t>(n)] != 0;
    const int32_t o = p_MatchNew[static_cast<std::size_t>(n)];
    if (o < 0) return false;
    const OldUnit& old = p_Old[static_cast<std::size_t>(o)];
    const NewUnit& unit = p_New[static_cast<std::size_t>(n)];
    // Kept is stricter than matched: the unit must also have the combined style and the hyperlink
    // it was read with, or it can't stay in its old range.
    return old.comb == unit.comb && old.link == unit.link;
}

bool QMStoryRebuild::Fits(const Final& final, const NewUnit& unit) const
{
    // Characters always fit; the limits concern markers. TextVariable counts among the page
    // numbers, so it is limited with them.
    if (unit.key.code < kItem) return true;
    const CT type = TypeOf(unit.key.code);
    // A range element states one special break and one page number kind.
    if (IsSpecialBreak(type)) return final.breaks == 0;
    if (IsPageNumber(type)) return final.pageNumbers == 0;
    return true;
}

bool QMStoryRebuild::Accepts(const Final& final, const NewUnit& unit) const
{
    // A range read with two breaks or page numbers of one kind takes nothing new.
    if (final.breaks > 1 || final.pageNumbers > 1) return false;
    // The unit's hyperlink is compared at range level. A hyperlink inside the contents doesn't
    // keep a unit out, as the writer makes a group for it within the range.
    return final.comb == unit.comb && final.runLink == RunLinkOf(unit.link) && Fits(final, unit);
}

// Opens a planned range, either as a share of a leaf or, with oldLeaf -1, as a new one. A leaf's
// shares are listed in the order they are opened.
int32_t QMStoryRebuild::NewFinal(int32_t oldLeaf, int32_t comb, int32_t runLink)
{
    Final final;
    final.oldLeaf = oldLeaf;
    final.comb = comb;
    final.runLink = runLink;
    const auto index = static_cast<int32_t>(p_Finals.size());
    if (oldLeaf >= 0) {
        Leaf& leaf = p_Leaves[static_cast<std::size_t>(oldLeaf)];
        // The first share goes on with the leaf's own run object and later ones get a new run of
        // its style, so one run can't end up in two places.
        final.firstShare = leaf.shares.empty();
        leaf.shares.push_back(index);
    }
    // The push may move the vector, so a reference into p_Finals must not be held across this
    // call; callers keep the index.
    p_Finals.push_back(std::move(final));
    return index;
}

// Keeps three things in step: the range's unit list, the way back from a unit to its range and
// index, and the counters Fits reads. Units have to be added through here, or Survivor and
// MapPlace point to the wrong spot.
void QMStoryRebuild::AddUnit(int32_t final, int32_t n)
{
    Final& target = p_Finals[static_cast<std::size_t>(final)];
    p_FinalOf[static_cast<std::size_t>(n)] = final;
    p_IndexInFinal[static_cast<std::size_t>(n)] = static_cast<int32_t>(target.units.size());
    target.units.push_back(n);
    const uint32_t code = p_New[static_cast<std::size_t>(n)].key.code;
    if (code >= kItem && IsSpecialBreak(TypeOf(code))) ++target.breaks;
    if (code >= kItem && IsPageNumber(TypeOf(code))) ++target.pageNumbers;
}

void QMStoryRebuild::Assign()
{
    // Each step needs the one before: placing reads the kept and intact marks, ordering reads the
    // leaves' shares and adds ranges for empty leaves, and the last step compares shares that are
    // complete by then.
    MarkKept();
    PlaceUnits();
    PutInDocumentOrder(DocumentOrder());
    MarkUntouched();
}

void QMStoryRebuild::MarkKept()
{
    const auto nn = static_cast<int32_t>(p_New.size());
    // Filled aside and moved in at the end: Kept answers from p_Kept as soon as that isn't empty,
    // so filling it in place would make it read its own unfinished entries.
    std::vector<char> kept(static_cast<std::size_t>(nn), 0);
    for (int32_t n = 0; n < nn; ++n)
        kept[static_cast<std::size_t>(n)] = Kept(n) ? 1 : 0;
    p_Kept = std::move(kept);

    // A leaf is intact when its units all stayed, in its style, side by side.
    for (Leaf& leaf : p_Leaves) {
        // An empty leaf isn't intact; MarkUntouched has a case of its own for it.
        leaf.intact = leaf.endUnit > leaf.firstUnit;
        for (int32_t o = leaf.firstUnit; o < leaf.endUnit && leaf.intact; ++o) {
            const int32_t n = p_MatchOld[static_cast<std::size_t>(o)];
            // The second part demands that neighbours are still neighbours, so a single character
            // typed in the middle ends the leaf's being intact even though all its own units
            // stayed.
            leaf.intact = n >= 0 && Kept(n) &&
                          (o == leaf.firstUnit || p_MatchOld[static_cast<std::size_t>(o - 1)] == n - 1);
        }
    }
}

// For each new unit, the leaf of the next kept unit from it on. The extra last entry is the last
// leaf, for text typed after everything that stayed. With four leaves and units kept in leaf 0,
// none, none, leaf 2, the result is 0, 2, 2, 2, 3.
std::vector<int32_t> QMStoryRebuild::NextKeptLeaves() const
{
    const auto nn = static_cast<int32_t>(p_New.size());
    const auto leaves = static_cast<int32_t>(p_Leaves.size());
    std::vector<int32_t> nextKeptLeaf(static_cast<std::size_t>(nn) + 1, leaves - 1);
    for (int32_t n = nn - 1; n >= 0; --n)
        nextKeptLeaf[static_cast<std::size_t>(n)] =
            Kept(n) ? p_Old[static_cast<std::size_t>(p_MatchNew[static_cast<std::size_t>(n)])].leaf
                    : nextKeptLeaf[static_cast<std::size_t>(n) + 1];
    return nextKeptLeaf;
}

// Leaves are added by rising index, so each list is sorted, which the binary search in IdleTaker
// needs.
QMStoryRebuild::LeafClasses QMStoryRebuild::LeavesByClass() const
{
    LeafClasses leavesByClass;
    for (int32_t l = 0; l < static_cast<int32_t>(p_Leaves.size()); ++l) {
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(l)];
        leavesByClass[ClassKey(leaf.comb, leaf.runLink)].push_back(l);
    }
    return leavesByClass;
}

// Looks among the leaves after lastLeaf and up to high, that one included, for one of the unit's
// style and hyperlink that nothing has used yet. Staying within these bounds keeps the ranges in
// the order of the leaves. high is the leaf of the next kept unit, so typed text can open the very
// range it precedes.
int32_t QMStoryRebuild::IdleTaker(const LeafClasses& leavesByClass, const NewUnit& unit, int32_t lastLeaf,
                                  int32_t high) const
{
    const auto found = leavesByClass.constFind(ClassKey(unit.comb, RunLinkOf(unit.link)));
    if (found == leavesByClass.constEnd()) return -1;
    const std::vector<int32_t>& candidates = *found;
    // A range that never held text gives way to a later one that did, such
    // as the range of the text the unit comes before: what is typed at the
    // start of a story whose text opens inside a tagged element goes into
    // that element, not into an empty range left outside it.
    int32_t neverHeld = -1;
    for (auto at = std::lower_bound(candidates.begin(), candidates.end(), lastLeaf + 1);
         at != candidates.end() && *at <= high; ++at) {
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(*at)];
        if (!leaf.shares.empty()) continue;
        if (leaf.endUnit > leaf.firstUnit) return *at;
        if (neverHeld < 0) neverHeld = *at;
    }
    return neverHeld;
}

// Walks the new units once, with one range open at a time. A kept unit goes to its own leaf;
// another one tries the open range, then an unused leaf of its style, then a new range. As kept
// units don't cross, the leaves named by p_Finals never go backwards, and DocumentOrder builds on
// that.
void QMStoryRebuild::PlaceUnits()
{
    const auto nn = static_cast<int32_t>(p_New.size());
    p_FinalOf.assign(static_cast<std::size_t>(nn), -1);
    p_IndexInFinal.assign(static_cast<std::size_t>(nn), -1);
    const std::vector<int32_t> nextKeptLeaf = NextKeptLeaves();
    const LeafClasses leavesByClass = LeavesByClass();

    int32_t current = -1;
    int32_t lastLeaf = -1;
    for (int32_t n = 0; n < nn; ++n) {
        const NewUnit& unit = p_New[static_cast<std::size_t>(n)];
        if (Kept(n)) {
            const int32_t leaf =
                p_Old[static_cast<std::size_t>(p_MatchNew[static_cast<std::size_t>(n)])].leaf;
            // A leaf interrupted by another range goes on as a further share. With "bc" of the
            // leaf "abcd" restyled, the result is "a" from the leaf, "bc" as a new range, and "d"
            // from the leaf again.
            const bool same = current >= 0 && p_Finals[static_cast<std::size_t>(current)].oldLeaf == leaf;
            // Intact is asked first: a range read with two page numbers has to stay whole when
            // unchanged, and Fits alone would cut it at the second.
            if (!same || !(p_Leaves[static_cast<std::size_t>(leaf)].intact ||
                           Fits(p_Finals[static_cast<std::size_t>(current)], unit))) {
                const Leaf& read = p_Leaves[static_cast<std::size_t>(leaf)];
                current = NewFinal(leaf, read.comb, read.runLink);
            }
            lastLeaf = leaf;
            AddUnit(current, n);
            continue;
        }
        if (current >= 0 && Accepts(p_Finals[static_cast<std::size_t>(current)], unit)) {
            AddUnit(current, n);
            continue;
        }
        // An item whose combined style is unknown stays with what stands before it.
        if (unit.comb <= 0 && current >= 0) {
            VizuModule_Log::LogError(
                kMethod + QStringLiteral(" : Styles differ but the current style run isn't empty!"));
            AddUnit(current, n);
            continue;
        }
        // A later range of its own that lost its text, up to the range of the next unit that stayed.
        const int32_t taker =
            IdleTaker(leavesByClass, unit, lastLeaf, nextKeptLeaf[static_cast<std::size_t>(n)]);
        if (taker >= 0) {
            const Leaf& read = p_Leaves[static_cast<std::size_t>(taker)];
            current = NewFinal(taker, read.comb, read.runLink);
            // Moves the lower bound on, so a later typed unit can't go back to a leaf before this
            // one.
            lastLeaf = taker;
        } else {
            current = NewFinal(-1, unit.comb, RunLinkOf(unit.link));
        }
        AddUnit(current, n);
    }
}

// Lists the ranges in their final order and gives each unused empty leaf a range where it stood.
// With leaves 0 (text), 1 (empty) and 2 (text), ranges 0 and 1 exist for leaves 0 and 2, leaf 1
// gets range 2, and the order is 0, 2, 1. Leaves that had units and lost them all aren't listed,
// and so drop out.
std::vector<int32_t> QMStoryRebuild::DocumentOrder()
{
    // Leaves that had no units and took none stay where they stood.
    const auto leaves = static_cast<int32_t>(p_Leaves.size());
    std::vector<int32_t> order;
    order.reserve(p_Finals.size() + p_Leaves.size());
    std::vector<int32_t> idle;
    for (int32_t l = 0; l < leaves; ++l) {
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(l)];
        if (leaf.firstUnit == leaf.endUnit && leaf.shares.empty()) idle.push_back(l);
    }
    // Counted before the loop, because emitIdleBefore appends to p_Finals while it runs and those
    // ranges are already in the order.
    const auto finals = static_cast<int32_t>(p_Finals.size());
    std::size_t nextIdle = 0;
    const auto emitIdleBefore = [&](int32_t leaf) {
        while (nextIdle < idle.size() && idle[nextIdle] < leaf) {
            const int32_t l = idle[nextIdle++];
            const Leaf& read = p_Leaves[static_cast<std::size_t>(l)];
            order.push_back(NewFinal(l, read.comb, read.runLink));
        }
    };
    for (int32_t f = 0; f < finals; ++f) {
        const int32_t leaf = p_Finals[static_cast<std::size_t>(f)].oldLeaf;
        // A new range has no leaf to measure against, so it doesn't pull empty leaves ahead of
        // itself; they follow with the next range that has one, or at the end.
        if (leaf >= 0) emitIdleBefore(leaf);
        order.push_back(f);
    }
    emitIdleBefore(leaves);
    // All text deleted: the first range stays, emptied, with the styles new
    // text would take and whatever the story keeps unseen.
    if (order.empty() && leaves > 0) {
        const Leaf& first = p_Leaves.front();
        order.push_back(NewFinal(0, first.comb, first.runLink));
    }
    return order;
}

void QMStoryRebuild::PutInDocumentOrder(const std::vector<int32_t>& order)
{
    // Units and leaves refer to the new indices.
    std::vector<Final> sorted;
    sorted.reserve(order.size());
    // From old index to new. The order has to name each range exactly once: one left out would
    // stay at -1 and its units would point nowhere. The order 0, 2, 1 turns range 2 into 1 and
    // range 1 into 2.
    std::vector<int32_t> renumber(p_Finals.size(), -1);
    for (const int32_t f : order) {
        renumber[static_cast<std::size_t>(f)] = static_cast<int32_t>(sorted.size());
        sorted.push_back(std::move(p_Finals[static_cast<std::size_t>(f)]));
    }
    p_Finals = std::move(sorted);
    for (int32_t& f : p_FinalOf)
        f = renumber[static_cast<std::size_t>(f)];
    for (Leaf& leaf : p_Leaves)
        for (int32_t& f : leaf.shares)
            f = renumber[static_cast<std::size_t>(f)];
}

void QMStoryRebuild::MarkUntouched()
{
    // Untouched: the one share of an intact leaf holding just its own units.
    for (Final& final : p_Finals) {
        if (final.oldLeaf < 0) continue;
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(final.oldLeaf)];
        // An empty leaf that stayed empty needs no new list either.
        const bool idleLeaf = leaf.firstUnit == leaf.endUnit && final.units.empty();
        // Comparing the counts catches text typed at the edge of an intact leaf: all old units are
        // there side by side, but the range holds more than those. PlaceHidden can still set
        // rebuilt later, when unseen content moves.
        final.rebuilt = !(leaf.shares.size() == 1 &&
                          (idleLeaf || (leaf.intact && static_cast<int32_t>(final.units.size()) ==
                                                           leaf.endUnit - leaf.firstUnit)));
    }
}

void QMStoryRebuild::Promote()
{
    // A hyperlink inside a range whose text now spans several ranges (part of
    // it took another style) becomes a hyperlink range around just its text:
    // one source for it, as IDML wants.
    struct Span
    {
        int32_t first = -1;
        int32_t last = -1;
        int32_t firstFinal = -1;
        int32_t lastFinal = -1;
    };
    QHash<int32_t, Span> spans;
    // Notes for each hyperlink inside the contents its first and last unit and the ranges they are
    // in. Units whose hyperlink is already that of their range are skipped.
    for (int32_t f = 0; f < static_cast<int32_t>(p_Finals.size()); ++f) {
        const Final& final = p_Finals[static_cast<std::size_t>(f)];
        for (const int32_t n : final.units) {
            const int32_t link = p_New[static_cast<std::size_t>(n)].link;
            if (link < 0 || link == final.runLink) continue;
            Span& span = spans[link];
            if (span.first < 0) {
                span.first = n;
                span.firstFinal = f;
            }
            span.last = n;
            span.lastFinal = f;
        }
    }
    QList<std::pair<int32_t, Span>> promoted;
    std::vector<char> cutBefore(p_New.size() + 1, 0);
    for (auto span = spans.cbegin(); span != spans.cend(); ++span) {
        // Within one range the writer can group the text itself, so nothing has to be promoted.
        if (span->firstFinal == span->lastFinal) continue;
        // A range already in another hyperlink range can't be put in a second one, so a single
        // such range in the span rules the promotion out.
        bool free = true;
        for (int32_t f = span->firstFinal; f <= span->lastFinal && free; ++f)
            free = p_Finals[static_cast<std::size_t>(f)].runLink < 0;
        if (!free) continue;
        promoted.append({span.key(), span.value()});
        // With the hyperlink on units 6 to 11 and ranges of units 0-9 and 10-12, cuts come before
        // 6 and before 12. That makes 0-5, 6-9, 10-11 and 12, of which the middle two become the
        // hyperlink's. The extra slot in cutBefore serves a hyperlink that ends with the text.
        cutBefore[static_cast<std::size_t>(span->first)] = 1;
        cutBefore[static_cast<std::size_t>(span->last) + 1] = 1;
    }
    if (promoted.isEmpty()) return;

    // The ranges cut where a promoted hyperlink's text starts and ends.
    std::vector<Final> cut;
    cut.reserve(p_Finals.size() + 2 * static_cast<std::size_t>(promoted.size()));
    for (Final& final : p_Finals) {
        std::vector<int32_t> units = std::move(final.units);
        final.units.clear();
        // Set back to zero because AddUnit counts them again for each piece further down.
        final.breaks = 0;
        final.pageNumbers = 0;
        cut.push_back(std::move(final));
        for (std::size_t k = 0; k < units.size(); ++k) {
            const int32_t n = units[k];
            // A cut at a range's first unit needs no split, hence k > 0; without it an empty piece
            // would be left in front.
            if (k > 0 && cutBefore[static_cast<std::size_t>(n)]) {
                Final share;
                share.oldLeaf = cut.back().oldLeaf;
                share.comb = cut.back().comb;
                share.runLink = cut.back().runLink;
                cut.back().rebuilt = true;
                cut.push_back(std::move(share));
            }
            cut.back().units.push_back(n);
        }
    }
    p_Finals = std::move(cut);
    for (Leaf& leaf : p_Leaves)
        leaf.shares.clear();
    for (int32_t f = 0; f < static_cast<int32_t>(p_Finals.size()); ++f) {
        Final& final = p_Finals[static_cast<std::size_t>(f)];
        // Moved out first, since AddUnit appends to this same range's list while the loop runs.
        // Adding the units again also renews p_FinalOf and p_IndexInFinal, which the cuts made
        // stale.
        const std::vector<int32_t> units = std::move(final.units);
        final.units.clear();
        for (const int32_t n : units)
            AddUnit(f, n);
        if (final.oldLeaf < 0) continue;
        Leaf& leaf = p_Leaves[static_cast<std::size_t>(final.oldLeaf)];
        final.firstShare = leaf.shares.empty();
        final.rebuilt = final.rebuilt || !leaf.shares.empty();
        // Once a leaf has a second share, its first no longer holds all that was read, so it must
        // be rebuilt as well.
        if (!leaf.shares.empty()) p_Finals[static_cast<std::size_t>(leaf.shares.front())].rebuilt = true;
        leaf.shares.push_back(f);
    }

    // Every range from the hyperlink's first to its last stands in it.
    for (const auto& [link, span] : std::as_const(promoted)) {
        // Taken from p_FinalOf and not from the span, whose range numbers date from before the
        // cuts.
        const int32_t first = p_FinalOf[static_cast<std::size_t>(span.first)];
        const int32_t last = p_FinalOf[static_cast<std::size_t>(span.last)];
        for (int32_t f = first; f <= last; ++f) {
            Final& final = p_Finals[static_cast<std::size_t>(f)];
            if (final.runLink >= 0) continue;
            // The units' hyperlink now equals that of their range, so WriteUnit no longer makes a
            // group for it inside the contents.
            final.runLink = link;
            final.rebuilt = true;
        }
    }
}

// ---- Places of what stays unseen -----------------------------------------------------------------

std::pair<int32_t, int32_t> QMStoryRebuild::Survivor(int32_t leafIndex, int32_t place, bool after) const
{
    // after: the nearest survivor before the place (the place comes after it);
    // else the nearest from the place on. A survivor is a unit that stayed
    // (in any range) or something unseen already placed. The answer is a
    // final range and the gap before one of its units (a slot), or -1.
    const Leaf& leaf = p_Leaves[static_cast<std::size_t>(leafIndex)];
    // Translates an entry of placeUnit into a slot; behind adds 1 to stand after a unit. A unit
    // counts when it is matched, even if restyled, so unseen content follows its text into another
    // range.
    const auto slotOf = [&](int32_t entry, bool behind) -> std::pair<int32_t, int32_t> {
        if (entry >= 0) {
            const int32_t n = p_MatchOld[static_cast<std::size_t>(entry)];
            if (n < 0) return {-1, 0};
            return {p_FinalOf[static_cast<std::size_t>(n)],
                    p_IndexInFinal[static_cast<std::size_t>(n)] + (behind ? 1 : 0)};
        }
        const Hidden& hidden = p_Hidden[static_cast<std::size_t>(-1 - entry)];
        // Hidden entries are placed in reading order, so one further back has its slot already and
        // one further on has none yet.
        if (hidden.final < 0) return {-1, 0};
        return {hidden.final, hidden.slot};
    };
    if (after) {
        for (int32_t q = place - 1; q >= 0; --q) {
            const auto slot = slotOf(leaf.placeUnit[static_cast<std::size_t>(q)], true);
            if (slot.first >= 0) return slot;
        }
        return {-1, 0};
    }
    for (int32_t q = place; q < leaf.places; ++q) {
        const auto slot = slotOf(leaf.placeUnit[static_cast<std::size_t>(q)], false);
        if (slot.first >= 0) return slot;
    }
    return {-1, 0};
}

// For a leaf that left nothing behind: the end of the nearest earlier leaf with a survivor, else
// the start of the nearest later one, else the start of the first range. -1 comes back just when
// there are no ranges at all.
std::pair<int32_t, int32_t> QMStoryRebuild::WhereLeafWas(int32_t leafIndex) const
{
    if (const auto known = p_WhereCache.constFind(leafIndex); known != p_WhereCache.constEnd()) return *known;
    const auto answer = [&](std::pair<int32_t, int32_t> slot) {
        p_WhereCache.insert(leafIndex, slot);
        return slot;
    };
    for (int32_t l = leafIndex - 1; l >= 0; --l) {
        const auto slot = Survivor(l, p_Leaves[static_cast<std::size_t>(l)].places, true);
        if (slot.first >= 0) return answer(slot);
    }
    for (int32_t l = leafIndex + 1; l < static_cast<int32_t>(p_Leaves.size()); ++l) {
        const auto slot = Survivor(l, 0, false);
        if (slot.first >= 0) return answer(slot);
    }
    if (!p_Finals.empty()) return answer({0, 0});
    return answer({-1, 0});
}

void QMStoryRebuild::PlaceHidden()
{
    for (int32_t h = 0; h < static_cast<int32_t>(p_Hidden.size()); ++h) {
        Hidden& hidden = p_Hidden[static_cast<std::size_t>(h)];
        // Tries the nearest thing before it, then the nearest behind, then the leaf's own first
        // range, then where the leaf was. In "a\nb" with "a" deleted, the line end finds nothing
        // before it and takes the slot in front of "b".
        std::pair<int32_t, int32_t> slot = Survivor(hidden.leaf, hidden.place, true);
        if (slot.first < 0) slot = Survivor(hidden.leaf, hidden.place + 1, false);
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(hidden.leaf)];
        if (slot.first < 0 && !leaf.shares.empty()) slot = {leaf.shares.front(), 0};
        if (slot.first < 0) slot = WhereLeafWas(hidden.leaf);
        hidden.final = slot.first;
        hidden.slot = slot.second;
        if (slot.first >= 0) p_Finals[static_cast<std::size_t>(slot.first)].hidden.push_back(h);
    }
    // A leaf whose own unseen content went elsewhere, or that took another's, is rebuilt.
    for (int32_t f = 0; f < static_cast<int32_t>(p_Finals.size()); ++f) {
        Final& final = p_Finals[static_cast<std::size_t>(f)];
        // The range now holds something its leaf didn't, so the list as read can't serve.
        for (const int32_t h : final.hidden)
            if (p_Hidden[static_cast<std::size_t>(h)].leaf != final.oldLeaf) final.rebuilt = true;
    }
    for (const Hidden& hidden : p_Hidden) {
        if (hidden.final < 0) continue;
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(hidden.leaf)];
        // The leaf's content went to another range, so those of its shares that didn't get it
        // can't go on with the old list, which still has it.
        for (const int32_t f : leaf.shares)
            if (f != hidden.final) p_Finals[static_cast<std::size_t>(f)].rebuilt = true;
    }
}

// For each place the nearest survivor before it and the nearest from it on, worked out in two
// sweeps and stored, as MapPlace may ask for many places of one leaf. With four places and
// survivors at 1 and 2, before is -1, -1, 1, 2, 2 and from is 1, 1, 2, -1, -1. Hidden entries must
// be placed by then, or the stored answer misses them.
const QMStoryRebuild::Survivors& QMStoryRebuild::SurvivorsOf(int32_t leafIndex) const
{
    if (const auto known = p_SurvivorCache.constFind(leafIndex); known != p_SurvivorCache.constEnd())
        return *known;
    const Leaf& leaf = p_Leaves[static_cast<std::size_t>(leafIndex)];
    const auto survives = [&](int32_t entry) {
        if (entry >= 0) return p_MatchOld[static_cast<std::size_t>(entry)] >= 0;
        return p_Hidden[static_cast<std::size_t>(-1 - entry)].final >= 0;
    };
    Survivors survivors;
    survivors.before.assign(static_cast<std::size_t>(leaf.places) + 1, -1);
    survivors.from.assign(static_cast<std::size_t>(leaf.places) + 1, -1);
    for (int32_t q = 0; q < leaf.places; ++q)
        survivors.before[static_cast<std::size_t>(q) + 1] =
            survives(leaf.placeUnit[static_cast<std::size_t>(q)])
                ? q
                : survivors.before[static_cast<std::size_t>(q)];
    for (int32_t q = leaf.places - 1; q >= 0; --q)
        survivors.from[static_cast<std::size_t>(q)] = survives(leaf.placeUnit[static_cast<std::size_t>(q)])
                                                          ? q
                                                          : survivors.from[static_cast<std::size_t>(q) + 1];
    return *p_SurvivorCache.insert(leafIndex, std::move(survivors));
}

// Translates a place in a leaf as read into a range and an offset in its new list. keepBefore ties
// the place to what stands before it, otherwise to what follows. It needs the offsets that Build
// fills in, so it can't be used earlier.
std::pair<int32_t, int32_t> QMStoryRebuild::MapPlace(int32_t leafIndex, int32_t place, bool keepBefore) const
{
    const Leaf& leaf = p_Leaves[static_cast<std::size_t>(leafIndex)];
    place = std::clamp(place, 0, leaf.places);
    // The offset right behind (or before) what stands at a place of the leaf.
    const auto offsetAt = [&](int32_t q, bool behind) -> std::pair<int32_t, int32_t> {
        const int32_t entry = leaf.placeUnit[static_cast<std::size_t>(q)];
        if (entry >= 0) {
            const int32_t n = p_MatchOld[static_cast<std::size_t>(entry)];
            const int32_t f = p_FinalOf[static_cast<std::size_t>(n)];
            const Final& final = p_Finals[static_cast<std::size_t>(f)];
            return {f,
                    final.unitOffset[static_cast<std::size_t>(p_IndexInFinal[static_cast<std::size_t>(n)])] +
                        (behind ? 1 : 0)};
        }
        const Hidden& hidden = p_Hidden[static_cast<std::size_t>(-1 - entry)];
        return {hidden.final, hidden.offset + (behind ? 1 : 0)};
    };
    // A place at the leaf's very start or end with the text beside it kept:
    // what was typed on its open side, next to that text, was typed where
    // the place was seen, so the place moves over it. Text typed before a
    // range's first character goes inside an element it opens and after a
    // hidden reference; text typed after its last, inside an element it
    // closes. Text typed over text that stood there is not moved over.
    const auto overTyped = [&](std::pair<int32_t, int32_t> slot, bool ahead) {
        const Final& final = p_Finals[static_cast<std::size_t>(slot.first)];
        const auto offsetOf = [&](int32_t k) { return final.unitOffset[static_cast<std::size_t>(k)]; };
        const auto typed = [&](int32_t k) {
            return p_MatchNew[static_cast<std::size_t>(final.units[static_cast<std::size_t>(k)])] < 0;
        };
        // The first unit at or behind the slot; the search works because unit offsets rise within
        // a range.
        auto k = static_cast<int32_t>(
            std::lower_bound(final.unitOffset.begin(), final.unitOffset.end(), slot.second) -
            final.unitOffset.begin());
        if (ahead) {
            // With "xy" typed before "abc" the offsets are x 0, y 1, a 2. The place before "a"
            // starts at 2 and moves over "y" to 1 and over "x" to 0. An unseen item in between
            // breaks the row of offsets and stops it.
            for (; k > 0 && typed(k - 1) && offsetOf(k - 1) + 1 == slot.second; --k)
                slot.second = offsetOf(k - 1);
        } else {
            for (; k < static_cast<int32_t>(final.units.size()) && typed(k) && offsetOf(k) == slot.second;
                 ++k)
                slot.second = offsetOf(k) + 1;
        }
        return slot;
    };
    const Survivors& survivors = SurvivorsOf(leafIndex);
    const int32_t before = survivors.before[static_cast<std::size_t>(place)];
    const int32_t from = survivors.from[static_cast<std::size_t>(place)];
    // Reached for an edge other than End. It stays right behind the text it followed, so text
    // typed after that comes after the place.
    if (keepBefore && before >= 0) return offsetAt(before, true);
    if (from >= 0)
        return keepBefore && place == 0 ? overTyped(offsetAt(from, false), true) : offsetAt(from, false);
    if (before >= 0)
        return place == leaf.places ? overTyped(offsetAt(before, true), false) : offsetAt(before, true);
    // Nothing of the leaf survived, but a range still stands for it: the place goes to that
    // range's start.
    if (!leaf.shares.empty()) return {leaf.shares.front(), 0};
    const auto slot = WhereLeafWas(leafIndex);
    if (slot.first < 0) return slot;
    const Final& final = p_Finals[static_cast<std::size_t>(slot.first)];
    // WhereLeafWas answers in units, while the caller needs an offset that counts unseen things
    // too. A slot behind the last unit becomes the length of the list.
    if (slot.second < static_cast<int32_t>(final.unitOffset.size()))
        return {slot.first, final.unitOffset[static_cast<std::size_t>(slot.second)]};
    return {slot.first, final.length};
}

// ---- Building the new content lists ----------------------------------------------------------------

void QMStoryRebuild::Build()
{
    for (Final& final : p_Finals) {
        if (final.rebuilt) {
            BuildFinal(final);
            continue;
        }
        // Untouched: its list and its places as read.
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(final.oldLeaf)];
        final.run = leaf.run;
        final.contents = leaf.contents;
        // The offsets of a list left alone are the places it was read with, as reading and writing
        // both count one for each unit and each unseen thing.
        final.length = leaf.places;
        for (const int32_t n : final.units)
            final.unitOffset.push_back(
                p_Old[static_cast<std::size_t>(p_MatchNew[static_cast<std::size_t>(n)])].place);
        for (const int32_t h : final.hidden) {
            Hidden& hidden = p_Hidden[static_cast<std::size_t>(h)];
            hidden.offset = hidden.place;
        }
    }
}

// Writes a rebuilt range's content list: its units and what it keeps unseen,
// in order, the hyperlinks inside it each a group of its own.
struct QMStoryRebuild::FinalWriter
{
    // An open hyperlink inside the range.
    struct Group
    {
        int32_t link;
        IDML_ContentsPtr contents;
    };

    // Inserting again replaces the value, so what remains for each hyperlink is the last unit that
    // carries it.
    FinalWriter(QMStoryRebuild& rebuild, Final& final) : rebuild(rebuild), final(final)
    {
        for (int32_t k = 0; k < static_cast<int32_t>(final.units.size()); ++k)
            lastOf.insert(
                rebuild.p_New[static_cast<std::size_t>(final.units[static_cast<std::size_t>(k)])].link, k);
    }

    void Write()
    {
        // Sorted by slot for a single pass beside the units. The sort is stable so that things
        // sharing a slot keep the order they were read in.
        std::vector<int32_t> hidden = final.hidden;
        std::stable_sort(hidden.begin(), hidden.end(),
                         [this](int32_t a, int32_t b) { return HiddenAt(a).slot < HiddenAt(b).slot; });
        std::size_t nextHidden = 0;
        const auto units = static_cast<int32_t>(final.units.size());
        final.unitOffset.assign(static_cast<std::size_t>(units), 0);
        // Runs one step past the last unit, so that unseen things behind all text are written too.
        // Those of slot k come before unit k, while the hyperlink of unit k - 1 is still open, and
        // so land in its group.
        for (int32_t k = 0; k <= units; ++k) {
            while (nextHidden < hidden.size() && HiddenAt(hidden[nextHidden]).slot <= k)
                WriteHidden(HiddenAt(hidden[nextHidden++]));
            if (k < units) WriteUnit(k);
        }
        while (!groups.empty())
            CloseGroup();
        FlushText();
        final.length = offset;
        final.contents = contents;
    }

    Hidden& HiddenAt(int32_t h) const { return rebuild.p_Hidden[static_cast<std::size_t>(h)]; }

    // New content goes to the innermost open hyperlink, or to the range's own list when none is
    // open.
    const IDML_ContentsPtr& Target() const { return groups.empty() ? contents : groups.back().contents; }

    void Add(const IDML_ContentPtr& item) const
    {
        const IDML_ContentsPtr& list = Target();
        // A range element states one special break and one page number kind:
        // the plan keeps them apart, so this only guards.
        if ((item->IsParagraphBreak() && list->HasParagraphBreak()) ||
            (item->IsPageNumber(false) && list->HasPageNumber()))
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : A range cannot hold a second ") +
                                     IDML_Global::ContentTypeToString(item->GetType()) + QStringLiteral("."));
        list->AddContent(item);
    }

    // Gathers neighbouring characters into one text item. It has to run before another item is
    // added and before a group opens or closes, or the text would end up behind the item or in the
    // wrong list.
    void FlushText()
    {
        if (text.isEmpty()) return;
        Target()->AddContent(IDML_Content::New(CT::Text, Variant(text)));
        text.clear();
    }

    void CloseGroup()
    {
        // The text still waiting belongs inside the group, so it is written before the group is
        // taken off; the finished hyperlink then goes to the list around it.
        FlushText();
        const Group group = groups.back();
        groups.pop_back();
        const DictionaryPtr info = rebuild.p_LinkInfo[static_cast<std::size_t>(group.link)];
        Target()->AddContent(
            IDML_Content::New(CT::Hyperlink, Variant(IDML_Hyperlink::New(info, group.contents))));
    }

    // Outermost first: a hyperlink met inside another that goes on after it nests in it.
    void Enter(int32_t link, int32_t k)
    {
        // With hyperlinks A, A, B, A on four units, A is still needed at unit 3, so B opens inside
        // it at unit 2; at unit 3 A is found open and just B is closed.
        const auto open = std::find_if(groups.begin(), groups.end(),
                                       [link](const Group& group) { return group.link == link; });
        if (link >= 0 && open != groups.end()) {
            while (groups.back().link != link)
                CloseGroup();
            return;
        }
        // Close what does not go on past here.
        while (!groups.empty() && lastOf.value(groups.back().link, -1) < k)
            CloseGroup();
        if (link < 0) {
            while (!groups.empty())
                CloseGroup();
            return;
        }
        // A hyperlink has one source: one written already keeps the text it has.
        if (rebuild.p_EmittedLinks.contains(link)) {
            rebuild.DropLink(link);
            return;
        }
        FlushText();
        rebuild.p_EmittedLinks.insert(link);
        groups.push_back({link, IDML_Contents::New(nullptr)});
    }

    void WriteHidden(Hidden& unseen)
    {
        // Each unseen thing counts as one place, a single character included; MapPlace reads this
        // offset.
        unseen.offset = offset++;
        switch (unseen.kind) {
        case Hidden::Kind::Character:
            text += unseen.character;
            break;
        case Hidden::Kind::FootnoteMark:
            FlushText();
            Target()->AddContent(IDML_Content::New(CT::FootnoteText, Variant(QString())));
            break;
        case Hidden::Kind::Item:
            FlushText();
            Target()->AddContent(unseen.item);
            break;
        }
    }

    void WriteUnit(int32_t k)
    {
        const int32_t n = final.units[static_cast<std::size_t>(k)];
        const NewUnit& unit = rebuild.p_New[static_cast<std::size_t>(n)];
        // A hyperlink the whole range stands in isn't repeated inside its contents.
        const int32_t contentLink = unit.link != final.runLink ? unit.link : -1;
        // Enter runs when the hyperlink changes, so a plain run of text never looks for groups.
        // Units of a dropped hyperlink differ from the open group each time and come through here
        // one by one.
        if (groups.empty() ? contentLink >= 0 : groups.back().link != contentLink) Enter(contentLink, k);
        final.unitOffset[static_cast<std::size_t>(k)] = offset++;
        if (unit.key.code < kItem) {
            text += QChar(static_cast<char16_t>(unit.key.code));
            return;
        }
        FlushText();
        // A marker read keeps its item and the generated page item before it.
        const int32_t o = rebuild.p_MatchNew[static_cast<std::size_t>(n)];
        const OldUnit* old = o >= 0 ? &rebuild.p_Old[static_cast<std::size_t>(o)] : nullptr;
        const OldItem* read =
            old && old->item >= 0 ? &rebuild.p_OldItems[static_cast<std::size_t>(old->item)] : nullptr;
        // The item read wins over the editor's, even when the marker was restyled and moved to
        // another range, so what the story's own item holds stays with it.
        const IDML_ContentPtr item = read ? read->item
                                     : unit.item >= 0
                                         ? rebuild.p_NewItems[static_cast<std::size_t>(unit.item)]
                                         : nullptr;
        const IDML_ContentPtr generated = read ? read->generated : nullptr;
        if (generated) Target()->AddContent(generated);
        if (item) Add(item);
        // Remembers which leaf the marker came from: Commit shares that leaf's sources with the
        // list the marker is in now. Text units returned above and lend nothing.
        if (old) final.lenders.push_back(old->leaf);
    }

    QMStoryRebuild& rebuild;
    Final& final;
    const IDML_ContentsPtr contents = IDML_Contents::New(nullptr);
    std::vector<Group> groups;
    QString text;
    // Where each hyperlink of the range is met last.
    QHash<int32_t, int32_t> lastOf;
    // The running count of places written; at the end it is the length of the list.
    int32_t offset = 0;
};

void QMStoryRebuild::BuildFinal(Final& final)
{
    final.run = RunFor(final);
    FinalWriter(*this, final).Write();
}

std::shared_ptr<IDML_CharacterStyleRun> QMStoryRebuild::RunFor(const Final& final) const
{
    // The leaf read for its first share, else a new one of the style.
    if (final.oldLeaf >= 0) {
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(final.oldLeaf)];
        // Later shares copy the leaf's style IDs and not those of the combined style, so a split
        // range keeps exactly the style it was read with.
        return final.firstShare
                   ? leaf.run
                   : IDML_CharacterStyleRun::New(leaf.run->cp_ID(), leaf.run->GetManualStyle(), nullptr);
    }
    const auto style = std::dynamic_pointer_cast<QMCombStyle>(p_CombStyles->GetDataByID(Variant(final.comb)));
    const QString id = style ? style->cp_CharacterStyleID() : QString();
    const QString manualID = style ? style->cp_CharacterManualStyleID() : QString();
    const IDML_StylePtr manual =
        manualID.isEmpty() || !p_Styles ? IDML_StylePtr() : p_Styles->GetStyleByID(Variant(manualID));
    return IDML_CharacterStyleRun::New(id, manual, nullptr);
}

// ---- Paragraph and hyperlink ranges ------------------------------------------------------------------

// Puts the ranges, in order, into paragraph and hyperlink ranges: each into
// the ones it was read in where it can, else into a neighbour's of its kind or
// a new one.
struct QMStoryRebuild::Grouper
{
    // A paragraph range's kind: its style and manual style.
    using Kind = std::pair<QString, QString>;

    explicit Grouper(QMStoryRebuild& rebuild) : rebuild(rebuild) {}

    void Place()
    {
        const auto finals = static_cast<int32_t>(rebuild.p_Finals.size());
        std::vector<Kind> kinds;
        kinds.reserve(rebuild.p_Finals.size());
        for (const Final& final : rebuild.p_Finals)
            kinds.push_back(KindOf(final));
        // Worked out ahead of the loop because a new range may have to open the paragraph range of
        // a range that comes after it.
        const std::vector<int32_t> reach = Reach(kinds);
        for (int32_t f = 0; f < finals; ++f) {
            const Final& final = rebuild.p_Finals[static_cast<std::size_t>(f)];
            const Leaf* leaf = LeafOf(final);
            const int32_t ahead = reach[static_cast<std::size_t>(f)];
            const Leaf* nextLeaf =
                ahead >= 0 ? LeafOf(rebuild.p_Finals[static_cast<std::size_t>(ahead)]) : nullptr;
            PlaceInParagraph(leaf, nextLeaf, kinds[static_cast<std::size_t>(f)]);
            PlaceInLink(final, leaf, nextLeaf);
        }
    }

    const Leaf* LeafOf(const Final& final) const
    {
        return final.oldLeaf >= 0 ? &rebuild.p_Leaves[static_cast<std::size_t>(final.oldLeaf)] : nullptr;
    }

    Kind KindOf(const Final& final) const
    {
        // A range read takes its kind from its own paragraph range; the combined style is asked
        // for new ranges, and an unknown one gives two empty IDs.
        if (const Leaf* leaf = LeafOf(final))
            return {leaf->paragraph->cp_ID(), leaf->paragraph->GetManualStyleID()};
        const auto style =
            std::dynamic_pointer_cast<QMCombStyle>(rebuild.p_CombStyles->GetDataByID(Variant(final.comb)));
        if (!style) return {};
        return {style->cp_ParagraphStyleID(), style->cp_ParagraphManualStyleID()};
    }

    // For a new range: the next range read, reached over new ranges of the
    // same paragraph style and hyperlink only; a new range before it joins
    // its paragraph and hyperlink range at their start. -1 when none.
    std::vector<int32_t> Reach(const std::vector<Kind>& kinds) const
    {
        const auto& finals = rebuild.p_Finals;
        std::vector<int32_t> reach(finals.size(), -1);
        // Goes backwards, so a row of new ranges hands the answer on: for new, new, read of one
        // kind the reach is 2, 2, -1. A new range of another kind or hyperlink ends the row.
        for (int32_t f = static_cast<int32_t>(finals.size()) - 2; f >= 0; --f) {
            const Final& next = finals[static_cast<std::size_t>(f) + 1];
            if (next.oldLeaf >= 0) {
                reach[static_cast<std::size_t>(f)] = f + 1;
                continue;
            }
            const Kind& a = kinds[static_cast<std::size_t>(f)];
            const Kind& b = kinds[static_cast<std::size_t>(f) + 1];
            if (SameText(a.first, b.first) && SameText(a.second, b.second) &&
                next.runLink == finals[static_cast<std::size_t>(f)].runLink)
                reach[static_cast<std::size_t>(f)] = reach[static_cast<std::size_t>(f) + 1];
        }
        return reach;
    }

    // The one read (or what stands for it since a split), else a neighbour's of its style.
    void PlaceInParagraph(const Leaf* leaf, const Leaf* nextLeaf, const Kind& kind)
    {
        if (leaf) {
            const auto& home = leaf->paragraph;
            // Comparing home and not run also finds a group that replaced the paragraph range
            // after a split, so its remaining ranges gather there.
            if (currentParagraph && currentParagraph->home == home) return;
            // A paragraph range read can open once. If a range of another style came between its
            // children A and B, A stays in it and B goes into a new one of the same style with the
            // same home.
            if (!openedParagraphs.contains(home.get()))
                OpenParagraph(home, home, false, kind);
            else
                NewParagraph(kind, home);
            return;
        }
        if (currentParagraph && SameText(currentParagraph->id, kind.first) &&
            SameText(currentParagraph->manualID, kind.second))
            return;
        // The new range becomes the first child of the next paragraph range, provided nothing has
        // opened that one yet.
        if (nextLeaf && !openedParagraphs.contains(nextLeaf->paragraph.get()) &&
            SameText(nextLeaf->paragraph->cp_ID(), kind.first) &&
            SameText(nextLeaf->paragraph->GetManualStyleID(), kind.second))
            OpenParagraph(nextLeaf->paragraph, nextLeaf->paragraph, false, kind);
        else
            NewParagraph(kind, nullptr);
    }

    // Its hyperlink range, when its text is a hyperlink's of the paragraph level.
    void PlaceInLink(const Final& final, const Leaf* leaf, const Leaf* nextLeaf)
    {
        if (final.runLink < 0) {
            currentLink = nullptr;
            currentParagraph->children.push_back(final.run);
            return;
        }
        // An open hyperlink range just takes the next child; the rest is for a hyperlink that
        // starts here.
        if (!currentLink || currentLink->link != final.runLink) {
            // A hyperlink has one source: text that no longer joins it is written without it.
            if (linksOpened.contains(final.runLink)) {
                rebuild.DropLink(final.runLink);
                currentLink = nullptr;
                currentParagraph->children.push_back(final.run);
                return;
            }
            // Keyed by hyperlink number, which covers new ranges too, whereas openedLinks knows
            // just the runs that were read.
            linksOpened.insert(final.runLink);
            const auto unopened = [&](const Leaf* of) {
                return of && of->link && of->runLink == final.runLink &&
                       !openedLinks.contains(of->link.get());
            };
            if (unopened(leaf)) {
                OpenLink(leaf->link, leaf->link, false, final.runLink);
            } else if (!leaf && unopened(nextLeaf)) {
                OpenLink(nextLeaf->link, nextLeaf->link, false, final.runLink);
            } else {
                // No range read can serve, for instance after Promote made the hyperlink one of
                // range level, so a new one is made from the info LinkOf stored.
                const DictionaryPtr info = rebuild.p_LinkInfo[static_cast<std::size_t>(final.runLink)];
                OpenLink(IDML_HyperlinkStyleRun::New(info, nullptr), leaf ? leaf->link : nullptr, true,
                         final.runLink);
            }
        }
        currentLink->children.push_back(final.run);
    }

    void OpenParagraph(const std::shared_ptr<IDML_ParagraphStyleRun>& run,
                       const std::shared_ptr<IDML_ParagraphStyleRun>& home, bool isNew, const Kind& kind)
    {
        auto group = std::make_unique<ParagraphGroup>();
        group->run = run;
        group->home = home;
        group->isNew = isNew;
        group->id = kind.first;
        group->manualID = kind.second;
        // The group is owned through a unique_ptr, so this pointer stays good when p_Groups grows.
        currentParagraph = group.get();
        // A hyperlink range is a child of one paragraph range, so it can't stay open across the
        // change.
        currentLink = nullptr;
        if (!isNew) openedParagraphs.insert(run.get(), 1);
        rebuild.p_Groups.push_back(std::move(group));
    }

    void NewParagraph(const Kind& kind, const std::shared_ptr<IDML_ParagraphStyleRun>& like)
    {
        IDML_StylePtr manual;
        if (like) {
            manual = like->GetManualStyle();
        } else if (!kind.second.isEmpty() && rebuild.p_Styles) {
            manual = rebuild.p_Styles->GetStyleByID(Variant(kind.second));
        }
        OpenParagraph(IDML_ParagraphStyleRun::New(kind.first, manual, nullptr), like, true, kind);
    }

    void OpenLink(const std::shared_ptr<IDML_HyperlinkStyleRun>& run,
                  const std::shared_ptr<IDML_HyperlinkStyleRun>& home, bool isNew, int32_t link)
    {
        auto group = std::make_unique<LinkGroup>();
        group->run = run;
        group->home = home;
        group->isNew = isNew;
        group->link = link;
        currentLink = group.get();
        if (!isNew) openedLinks.insert(run.get(), 1);
        // The hyperlink range joins the open paragraph's children here, so PlaceInParagraph has to
        // run first for each range.
        currentParagraph->children.push_back(run);
        links.push_back(std::move(group));
    }

    // What changed: the story's list, and each range's list.
    void NoteChanges()
    {
        std::vector<std::shared_ptr<IDML_StyleRun>> storyChildren;
        for (const auto& group : rebuild.p_Groups)
            storyChildren.push_back(group->run);
        // Compares the run objects and their order, not their contents: a paragraph range that
        // merely holds other text doesn't count as a change of the story's list.
        rebuild.p_StoryChildrenChanged = storyChildren != rebuild.p_StoryChildren;
        rebuild.p_StoryChildren = std::move(storyChildren);
        // Lists that come out the same are left off, so Commit doesn't empty and refill ranges
        // whose children stayed.
        for (const auto& group : rebuild.p_Groups)
            if (group->isNew || ChildrenOf(*group->run) != group->children)
                rebuild.p_ChildLists.emplace_back(group->run, group->children);
        for (const auto& group : links)
            if (group->isNew || ChildrenOf(*group->run) != group->children)
                rebuild.p_ChildLists.emplace_back(group->run, group->children);
    }

    QMStoryRebuild& rebuild;
    QHash<const IDML_ParagraphStyleRun*, int> openedParagraphs;
    QHash<const IDML_HyperlinkStyleRun*, int> openedLinks;
    std::vector<std::unique_ptr<LinkGroup>> links;
    ParagraphGroup* currentParagraph = nullptr;
    LinkGroup* currentLink = nullptr;
    QSet<int32_t> linksOpened;
};

void QMStoryRebuild::Group()
{
    Grouper grouper(*this);
    grouper.Place();
    grouper.NoteChanges();
}

// ---- Plan and commit ---------------------------------------------------------------------------------

void QMStoryRebuild::Plan(const QList<QMStoryItemPtr>& items)
{
    if (!p_Story) throw NilObjectException(kMethod + QStringLiteral(" : Frettled Story Is nil."));
    if (!p_CombStyles) throw NilObjectException(kMethod + QStringLiteral(" : Combined Styles Is nil."));
    // Meant for one run per object, as the steps append to lists that aren't cleared in between.
    // Promote must come before PlaceHidden, because its cuts renumber the ranges and units that
    // slots refer to, and Group comes after Build, which sets the runs it hands out.
    ReadStory();
    ReadItems(items);
    Align();
    Assign();
    Promote();
    PlaceHidden();
    Build();
    Group();
    p_Changes = p_StoryChildrenChanged || !p_ChildLists.empty();
    for (const Final& final : p_Finals)
        p_Changes = p_Changes || final.rebuilt;
    // A leaf without a share has gone from the story, which is a change even when no other range
    // was touched.
    for (const Leaf& leaf : p_Leaves)
        p_Changes = p_Changes || leaf.shares.empty();
}

void QMStoryRebuild::Commit()
{
    if (!p_Changes) return;
    // What the ranges keep unseen follows their text, wherever it went.
    for (int32_t l = 0; l < static_cast<int32_t>(p_Leaves.size()); ++l) {
        const Leaf& leaf = p_Leaves[static_cast<std::size_t>(l)];
        // The leaf goes on with its own list, so what that list keeps stays in place there.
        const bool untouched =
            leaf.shares.size() == 1 && !p_Finals[static_cast<std::size_t>(leaf.shares.front())].rebuilt;
        if (untouched || !leaf.contents || !leaf.contents->HasKeptNodes()) continue;
        // Has to run before the next loop, which may clear a range's new list and put the old one
        // in its place. Just the End edge ties itself to what follows; the others stay behind what
        // precedes them. Without any range the answer is a null list.
        leaf.contents->DistributeKeptNodes([this, l](int32_t place, IDML_Contents::Anchor::Edge edge) {
            const auto [f, offset] = MapPlace(l, place, edge != IDML_Contents::Anchor::Edge::End);
            if (f < 0) return std::pair<IDML_ContentsPtr, int32_t>(nullptr, place);
            return std::pair<IDML_ContentsPtr, int32_t>(p_Finals[static_cast<std::size_t>(f)].contents,
                                                        offset);
        });
    }
    for (Final& final : p_Finals) {
        if (!final.rebuilt) continue;
        // Sorted first because unique removes equal neighbours only; each lending leaf is then
        // asked once.
        std::sort(final.lenders.begin(), final.lenders.end());
        final.lenders.erase(std::unique(final.lenders.begin(), final.lenders.end()), final.lenders.end());
        // A range that keeps its run takes only what changed into the list it
        // has: an edit in a long range costs what it changes.
        const IDML_ContentsPtr& own =
            final.firstShare ? p_Leaves[static_cast<std::size_t>(final.oldLeaf)].contents : nullptr;
        // When the old list takes the new items, it stays the range's list and the built one is
        // emptied. If not, the built list is set on the run below.
        if (own && final.run->GetContents() == own && own->TakeItemsOf(final.contents)) {
            final.contents->Clear();
            final.contents = own;
        }
        for (const int32_t lender : final.lenders)
            if (const auto& from = p_Leaves[static_cast<std::size_t>(lender)].contents)
                from->ShareSourcesWith(final.contents);
        if (final.run->GetContents() != final.contents) final.run->SetContents(final.contents);
    }
    // Lists first emptied, then filled: a run that moves has one parent at a time.
    if (p_StoryChildrenChanged)
        for (int32_t i = p_Story->GetStyleRunsUbound(); i >= 0; --i)
            p_Story->RemoveStyleRun(i);
    // Removes from the last index down, so the indices still to come stay valid.
    for (const auto& [parent, children] : p_ChildLists)
        for (int32_t i = parent->GetStyleRunsUbound(); i >= 0; --i)
            parent->RemoveStyleRun(i);
    for (const auto& [parent, children] : p_ChildLists)
        for (const auto& child : children)
            parent->AddStyleRun(child);
    // The story takes its paragraph ranges last, when the changed ones already have their
    // children.
    if (p_StoryChildrenChanged)
        for (const auto& child : p_StoryChildren)
            p_Story->AddStyleRun(child);
}
