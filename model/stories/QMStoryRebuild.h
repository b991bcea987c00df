#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Contents.h"
#include "model/stories/QMStoryItem.h"

#include <cstdint>
#include <memory>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

class IDML_CharacterStyleRun;
class IDML_HyperlinkStyleRun;
class IDML_ParagraphStyleRun;
class IDML_Story;
class IDML_StyleRun;
class QMCombStyleMemo;
class QMCombStyles;
class QMStyles;

// Brings an edited IDML story up to date with the story items of its editor
// document, in place. The story's text as it stands and the items' text are
// lined up character by character (a marker is one character: the content it
// stood for); what lines up stays in the range it was read from, new text
// joins a neighbouring range of its combined style and hyperlink, and a new
// range is made only where no range of its own takes it: next to its
// neighbour, in the same paragraph range and XML element wrapper. A range
// whose text is unchanged is not touched; a changed one takes a new content
// list. Whatever the ranges keep unseen (kept nodes, comments, the footnote
// number marker) follows the characters it stood between, into whichever
// range now holds them.
//
// Plan works everything out aside, without changing the story; Commit then
// puts it in place. A story whose items did not change needs no Commit.
class QMStoryRebuild
{
public:
    QMStoryRebuild(std::shared_ptr<IDML_Story> story, std::shared_ptr<QMCombStyles> combStyles,
                   std::shared_ptr<QMStyles> styles);
    ~QMStoryRebuild();
    QMStoryRebuild(const QMStoryRebuild&) = delete;
    QMStoryRebuild& operator=(const QMStoryRebuild&) = delete;

    // May raise run-time errors; the story is unchanged then.
    void Plan(const QList<QMStoryItemPtr>& items);
    // Whether the items differ from the story.
    bool Changes() const { return p_Changes; }
    void Commit();

    // Most edits the character alignment traces inside one changed stretch;
    // beyond it the stretch counts as replaced. Shared with the tests.
    static constexpr int kMaxEdits = 1000;

private:
    struct Key
    {
        uint32_t code = 0; // a UTF-16 unit, or kItem plus the content type
        const void* object = nullptr;
        bool operator==(const Key& other) const { return code == other.code && object == other.object; }
    };
    // One character or marker of the story as it stands; a marker's content
    // items in p_OldItems.
    struct OldUnit
    {
        Key key;
        int32_t comb = 0;
        int32_t link = -1;
        int32_t leaf = 0;
        int32_t place = 0;
        int32_t item = -1;
    };
    struct OldItem
    {
        IDML_ContentPtr item;
        // The generated page item read before a table or footnote.
        IDML_ContentPtr generated;
    };
    // One character or marker of the items; a marker's content in p_NewItems.
    struct NewUnit
    {
        Key key;
        int32_t comb = 0;
        int32_t link = -1;
        int32_t item = -1;
    };
    // What a range keeps unseen, at its place among the range's units.
    struct Hidden
    {
        enum class Kind : uint8_t { Item, Character, FootnoteMark };
        Kind kind = Kind::Item;
        IDML_ContentPtr item;
        QChar character;
        int32_t leaf = 0;
        int32_t place = 0;
        // Where it goes: a final range and the gap before that range's unit,
        // then its offset in that range's text.
        int32_t final = -1;
        int32_t slot = 0;
        int32_t offset = 0;
    };
    struct Leaf
    {
        std::shared_ptr<IDML_CharacterStyleRun> run;
        std::shared_ptr<IDML_ParagraphStyleRun> paragraph;
        std::shared_ptr<IDML_HyperlinkStyleRun> link;
        IDML_ContentsPtr contents;
        int32_t comb = 0;
        int32_t runLink = -1;
        int32_t firstUnit = 0;
        int32_t endUnit = 0;
        int32_t places = 0;
        std::vector<int32_t> placeUnit; // each place: an old unit, or -1 - hidden index
        bool intact = false;
        std::vector<int32_t> shares;
    };
    // A range of the new state: an old one (or a share of one split in two)
    // or a new one.
    struct Final
    {
        int32_t oldLeaf = -1;
        bool firstShare = false;
        int32_t comb = 0;
        int32_t runLink = -1;
        std::vector<int32_t> units;
        int32_t breaks = 0;
        int32_t pageNumbers = 0;
        std::vector<int32_t> hidden;
        // Built by Build: the run, its list, each unit's offset in its text
        // and the text's length; the leaves that lent it items read.
        std::shared_ptr<IDML_CharacterStyleRun> run;
        IDML_ContentsPtr contents;
        std::vector<int32_t> unitOffset;
        int32_t length = 0;
        std::vector<int32_t> lenders;
        bool rebuilt = true;
    };
    // For each place of a leaf the nearest place before it, and the nearest
    // from it on, that holds a unit that stayed or placed unseen content.
    struct Survivors
    {
        std::vector<int32_t> before;
        std::vector<int32_t> from;
    };
    struct ParagraphGroup;
    struct FinalWriter;
    struct Grouper;
    // The leaves of each style and hyperlink range, in order.
    using LeafClasses = QHash<int64_t, std::vector<int32_t>>;

    void ReadStory();
    void ReadLeaf(Leaf& leaf, int32_t leafIndex);
    void ReadContents(const IDML_ContentsPtr& contents, int32_t leafIndex, int32_t link, Leaf& leaf,
                      IDML_ContentPtr& generated);
    void ReadItems(const QList<QMStoryItemPtr>& items);
    void Align();
    // Gives each new unit a final range: the one it was read in where it
    // stayed, else a neighbour's or an emptied one of its kind, else a new one.
    void Assign();
    void MarkKept();
    void PlaceUnits();
    // The final ranges in document order, idle leaves among them.
    std::vector<int32_t> DocumentOrder();
    void PutInDocumentOrder(const std::vector<int32_t>& order);
    void MarkUntouched();
    // The leaf of the next kept unit from each unit on; the last leaf when none follows.
    std::vector<int32_t> NextKeptLeaves() const;
    LeafClasses LeavesByClass() const;
    // A later leaf of the unit's kind that lost its text, up to the leaf high; -1 when none.
    int32_t IdleTaker(const LeafClasses& leavesByClass, const NewUnit& unit, int32_t lastLeaf,
                      int32_t high) const;
    void Promote();
    void PlaceHidden();
    void Build();
    void BuildFinal(Final& final);
    std::shared_ptr<IDML_CharacterStyleRun> RunFor(const Final& final) const;
    void Group();

    int32_t LinkOf(const QString& self, const DictionaryPtr& info);
    int32_t RunLinkOf(int32_t link) const;
    // Warns, once for each hyperlink, that text of it is written without it.
    void DropLink(int32_t link);
    bool Kept(int32_t n) const;
    bool Fits(const Final& final, const NewUnit& unit) const;
    bool Accepts(const Final& final, const NewUnit& unit) const;
    int32_t NewFinal(int32_t oldLeaf, int32_t comb, int32_t runLink);
    void AddUnit(int32_t final, int32_t n);
    // Where a place between a leaf's units now lies: a final range and an
    // offset in its text; keepBefore when it keeps to the unit before it.
    std::pair<int32_t, int32_t> MapPlace(int32_t leaf, int32_t place, bool keepBefore) const;
    std::pair<int32_t, int32_t> Survivor(int32_t leaf, int32_t place, bool after) const;
    std::pair<int32_t, int32_t> WhereLeafWas(int32_t leaf) const;
    const Survivors& SurvivorsOf(int32_t leaf) const;

    std::shared_ptr<IDML_Story> p_Story;
    std::shared_ptr<QMCombStyles> p_CombStyles;
    std::shared_ptr<QMStyles> p_Styles;
    std::unique_ptr<QMCombStyleMemo> p_Memo;

    std::vector<Leaf> p_Leaves;
    std::vector<OldUnit> p_Old;
    std::vector<OldItem> p_OldItems;
    std::vector<IDML_ContentPtr> p_NewItems;
    // Whether each new unit stayed in its style and hyperlink (Kept).
    std::vector<char> p_Kept;
    std::vector<Hidden> p_Hidden;
    std::vector<NewUnit> p_New;
    std::vector<int32_t> p_MatchOld;
    std::vector<int32_t> p_MatchNew;
    std::vector<Final> p_Finals;
    std::vector<int32_t> p_FinalOf; // each new unit's final range
    std::vector<int32_t> p_IndexInFinal;
    QHash<QString, int32_t> p_Links;
    // Hyperlinks inside ranges written so far, and those some text lost.
    QSet<int32_t> p_EmittedLinks;
    QSet<int32_t> p_DroppedLinks;
    std::vector<DictionaryPtr> p_LinkInfo;
    std::vector<char> p_RunLinks; // whether a link is that of a hyperlink range
    std::vector<std::unique_ptr<ParagraphGroup>> p_Groups;
    std::vector<std::pair<std::shared_ptr<IDML_StyleRun>, std::vector<std::shared_ptr<IDML_StyleRun>>>>
        p_ChildLists;
    mutable QHash<int32_t, std::pair<int32_t, int32_t>> p_WhereCache;
    mutable QHash<int32_t, Survivors> p_SurvivorCache;
    std::vector<std::shared_ptr<IDML_StyleRun>> p_StoryChildren;
    bool p_StoryChildrenChanged = false;
    bool p_Changes = false;
};
