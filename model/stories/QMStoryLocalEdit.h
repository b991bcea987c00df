#pragma once

#include "idml/IDML_Content.h"
#include "idml/IDML_Contents.h"

#include <cstdint>
#include <memory>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

class FTDocument;
class FTSpecialChar;
class IDML_CharacterStyleRun;
class IDML_ParagraphStyleRun;
class IDML_Story;
class QMCombStyleMemo;
class QMCombStyles;

// Takes an edit of plain text inside one character range straight into that
// range's list, without the story's items and their rebuild: the document
// and the story are compared from both ends, and only what lies between is
// made anew, as QMStoryRebuild would make it (the range keeps its run, and
// its list takes the changed stretch only). An edit in a long range then
// costs what it changes.
//
// It applies to stories of character ranges holding text and paragraph
// breaks only, edited within one range in that range's style: documents of
// styled runs and paragraph ends, no tabs, markers or hyperlinks. Anything
// else is left to the rebuild.
class QMStoryLocalEdit
{
public:
    QMStoryLocalEdit(FTDocument& document, IDML_Story& story, std::shared_ptr<QMCombStyles> combStyles,
                     const std::vector<std::shared_ptr<FTSpecialChar>>& markers);
    ~QMStoryLocalEdit();
    QMStoryLocalEdit(const QMStoryLocalEdit&) = delete;
    QMStoryLocalEdit& operator=(const QMStoryLocalEdit&) = delete;

    // Whether the story is up to date with the document now (the edit taken,
    // or there was none); false, and nothing changed, when the rebuild has to
    // do it.
    bool Apply();

private:
    // One character range of the story as the rebuild reads it.
    struct Range
    {
        std::shared_ptr<IDML_CharacterStyleRun> run;
        std::shared_ptr<IDML_ParagraphStyleRun> paragraph;
        // Both read when first wanted.
        IDML_ContentsPtr contents;
        bool contentsRead = false;
        int32_t comb = -1;
    };
    // A place before one unit (a character or a paragraph break): a range
    // or a paragraph, an item in it (a paragraph's line ending comes after
    // its items) and a character in that item's text.
    struct Place
    {
        int32_t part = 0;
        int32_t item = 0;
        int32_t offset = 0;
        bool operator<(const Place& other) const;
    };
    // What stands at a place: text from the offset on, or a break.
    struct Piece
    {
        QStringView text;
        bool isBreak = false;
        int32_t comb = 0;
        // A run's style as the document holds it; -1 for a paragraph end.
        int32_t raw = -1;
        // A paragraph end without a style of its own (typed anew).
        bool styleless = false;
    };
    class StorySide;
    class DocumentSide;

    bool ReadRanges();
    const IDML_ContentsPtr& ContentsOf(int32_t part);
    bool ComparePrefix();
    bool CompareSuffix();
    // Whether the story's item in the range is a text the walk takes and the
    // paragraph one run of that text in the range's style (raw the run's
    // style then); and whether the item is a paragraph break and the
    // paragraph ends in one of that style.
    bool SameText(int32_t part, int32_t item, int32_t paragraph, int32_t& raw);
    bool SameBreak(int32_t part, int32_t item, int32_t paragraph);
    // Past the lines both sides hold alike, a text and its break against a
    // paragraph of one run, from the places right after a break the walk
    // from the start (or from the end) took; where it would have come to
    // one unit at a time, with what it kept on the way.
    void SkipSameLinesForward(Place& o, Place& n);
    void SkipSameLinesBackward(Place& o, Place& n);
    // Asks the memory for what those walks read of the lines ahead of the
    // range's item and the paragraph, step -1 on a walk from the end.
    void FetchAhead(int32_t part, int32_t item, int32_t paragraph, int32_t step);
    // The items of the changed stretch of the range, as the rebuild writes
    // them; false when the stretch is not one this class takes.
    bool WriteStretch(QList<IDML_ContentPtr>& written, int32_t& first, int32_t& last);
    bool Take(const QList<IDML_ContentPtr>& written, int32_t first, int32_t last);
    int32_t CombOf(int32_t raw);
    int32_t CombOfUnseen(int32_t raw);

    FTDocument& p_Document;
    IDML_Story& p_Story;
    std::shared_ptr<QMCombStyles> p_CombStyles;
    const std::vector<std::shared_ptr<FTSpecialChar>>& p_Markers;
    std::unique_ptr<QMCombStyleMemo> p_Memo;
    std::unique_ptr<StorySide> p_Old;
    std::unique_ptr<DocumentSide> p_New;
    QHash<int32_t, int32_t> p_Combs;
    // The style asked for last and its answer.
    bool p_HasLast = false;
    int32_t p_LastRaw = 0;
    int32_t p_LastComb = 0;
    std::vector<Range> p_Ranges;
    // The first unit after the unchanged start on each side, the last unit
    // of that start on the story's side; the first unit of the unchanged end.
    Place p_OldFrom;
    Place p_NewFrom;
    Place p_OldLastKept;
    bool p_HasKeptStart = false;
    bool p_OldAtEnd = false;
    bool p_NewAtEnd = false;
    Place p_OldTo;
    Place p_NewTo;
    bool p_HasKeptEnd = false;
    // The raw style the document's last styled run before the change had.
    int32_t p_Remembered = -1;
};
