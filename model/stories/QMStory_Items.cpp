// The edited document as story items: every run, tab, marker and paragraph
// end in document order, each marker with the content it stood for.
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Contents.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <optional>
#include <QHash>
#include <QSet>

namespace {

using CT = IDML_Global::e_IDML_ContentType;
using Kind = QMTypes::e_SpecialCharType;

const QString kMethod = QStringLiteral("QMStory.GetStoryItems");

// The content items a story's own runs hold (hyperlinks looked into), with
// the combined style and hyperlink of each; nested stories are not entered.
struct StoryContent
{
    IDML_ContentPtr content;
    int32_t styleID = 0;
    DictionaryPtr hyperlinkInfo;
};

bool IsObject(CT type)
{
    return type == CT::PageItem || type == CT::Footnote || type == CT::Table || type == CT::TextVariable;
}

QList<StoryContent> StoryObjects(IDML_Story& story, QMCombStyles& combStyles)
{
    QList<StoryContent> found;
    for (const auto& paragraph : story.GetParargaphStyleRuns()) {
        const QString paragraphID = paragraph->cp_ID();
        const QString paragraphManualID = paragraph->GetManualStyleID();
        for (const auto& range : paragraph->GetCharacterStyleRuns()) {
            const IDML_ContentsPtr contents = range->GetContents();
            if (!contents) continue;
            std::optional<int32_t> styleID;
            DictionaryPtr rangeLink;
            bool rangeLinkRead = false;
            const auto note = [&](const IDML_ContentPtr& content, const DictionaryPtr& link) {
                if (!styleID) {
                    const QMCombStylePtr style = combStyles.GetStyle(
                        paragraphID, paragraphManualID, range->cp_ID(), range->GetManualStyleID());
                    styleID = style ? style->cp_ID() : 0;
                }
                if (!rangeLinkRead) {
                    rangeLinkRead = true;
                    if (const auto run =
                            std::dynamic_pointer_cast<IDML_HyperlinkStyleRun>(range->GetCurrentParent()))
                        rangeLink = run->GetInfo();
                }
                found.append({content, *styleID, link ? link : rangeLink});
            };
            for (int32_t i = 0; i <= contents->GetBound(); ++i) {
                const IDML_ContentPtr content = contents->GetContent(i);
                if (!content) continue;
                if (IsObject(content->GetType())) {
                    note(content, nullptr);
                    continue;
                }
                if (content->GetType() != CT::Hyperlink) continue;
                const auto hyperlink = content->GetHyperlink();
                const IDML_ContentsPtr inner = hyperlink ? hyperlink->GetContents() : nullptr;
                if (!inner) continue;
                for (int32_t j = 0; j <= inner->GetBound(); ++j) {
                    const IDML_ContentPtr item = inner->GetContent(j);
                    if (item && IsObject(item->GetType())) note(item, hyperlink->GetInfo());
                }
            }
        }
    }
    return found;
}

// The combined style of the first styled item (run, tab or protected
// marker) of the document; none when it has none.
std::optional<int32_t> FirstStyledItem(FTDocument& document)
{
    for (int32_t p = 0; p < document.getParagraphCount(); ++p) {
        const FTParagraphPtr paragraph = document.getParagraph(p);
        for (int32_t i = 0; paragraph && i < paragraph->getItemCount(); ++i) {
            const FTObjectPtr item = paragraph->getItem(i);
            if (auto* marker = dynamic_cast<FTSpecialChar*>(item.get())) {
                if (!marker->CanDelete()) return marker->GetStyleID();
            } else if (auto* tab = dynamic_cast<FTTab*>(item.get())) {
                return QMModule_FTC::GetStyleID(*tab);
            } else if (auto* run = dynamic_cast<FTStyleRun*>(item.get())) {
                if (!run->isEmpty(true) && run->getCharacterStyle() > 0) return run->getCharacterStyle();
            }
        }
    }
    return std::nullopt;
}

// The combined style of the first marker, tab or styled run of the paragraph
// from the item on; 0 when none follows.
int32_t StyleAfter(FTParagraph& paragraph, int32_t from)
{
    for (int32_t i = from; i < paragraph.getItemCount(); ++i) {
        const FTObjectPtr item = paragraph.getItem(i);
        if (auto* marker = dynamic_cast<FTSpecialChar*>(item.get())) return marker->GetStyleID();
        if (auto* tab = dynamic_cast<FTTab*>(item.get())) return QMModule_FTC::GetStyleID(*tab);
        auto* run = dynamic_cast<FTStyleRun*>(item.get());
        if (run && run->getCharacterStyle() > 0 && !run->isEmpty(true)) return run->getCharacterStyle();
    }
    return 0;
}

// The combined style of the story's first character range; -1 without one.
int32_t FirstRangeStyle(IDML_Story& story, QMCombStyles& combStyles)
{
    for (const auto& paragraph : story.GetParargaphStyleRuns()) {
        for (const auto& range : paragraph->GetCharacterStyleRuns()) {
            const QMCombStylePtr style = combStyles.GetStyle(
                paragraph->cp_ID(), paragraph->GetManualStyleID(), range->cp_ID(), range->GetManualStyleID());
            return style ? style->cp_ID() : -1;
        }
    }
    return -1;
}

using CombStylesPtr = QMStory::CombStylesPtr;
using Markers = std::vector<std::shared_ptr<FTSpecialChar>>;

// Collects an edited document's story items in order. The recorded markers
// that cannot be deleted wait to be matched to the document's, by identity or
// else by equality, and bring back the content each stood for.
class ItemCollector
{
public:
    ItemCollector(FTDocument& document, const Markers& markers, const QList<IDML_ContentPtr>& markerContents,
                  const std::shared_ptr<IDML_Story>& story, CombStylesPtr combStyles)
        : p_Document(document), p_Markers(markers), p_MarkerContents(markerContents), p_Story(story),
          p_CombStyles(std::move(combStyles)), p_Taken(markers.size(), 0)
    {
        for (qsizetype i = 0; i < static_cast<qsizetype>(p_Markers.size()); ++i) {
            const auto& marker = p_Markers.at(static_cast<std::size_t>(i));
            if (!marker || marker->CanDelete()) continue;
            p_Recorded.insert(marker.get(), i);
            ++p_Untaken;
        }
    }

    QList<QMStoryItemPtr> Collect()
    {
        const int32_t paragraphs = p_Document.getParagraphCount();
        for (int32_t p = 0; p < paragraphs; ++p) {
            const FTParagraphPtr paragraph = p_Document.getParagraph(p);
            if (!paragraph) continue;
            CollectParagraph(*paragraph);
            if (p < paragraphs - 1) CollectLineEnding(*paragraph);
        }
        CollectDeletedMarkers();
        CollectUnmarkedObjects();
        return p_Items;
    }

private:
    bool Append(const QMStoryItemPtr& item)
    {
        if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(item), QStringLiteral("StoryItem"), true))
            return false;
        p_Items << item;
        return true;
    }

    IDML_ContentPtr SourceOf(qsizetype entry) const
    {
        return entry < p_MarkerContents.size() ? p_MarkerContents.at(entry) : IDML_ContentPtr();
    }

    // What the recorded marker stands for: what its content held, or for an
    // IDML character other than a text variable empty text.
    Variant ValueOf(qsizetype entry, FTSpecialChar& marker) const
    {
        if (marker.GetType() == Kind::IDMLCHAR && marker.GetContentType() != CT::TextVariable)
            return Variant(QString());
        const IDML_ContentPtr source = SourceOf(entry);
        return source ? source->GetValue() : Variant();
    }

    QMStoryItemPtr TakeEntry(qsizetype entry, FTSpecialChar& marker)
    {
        p_Taken[static_cast<std::size_t>(entry)] = 1;
        --p_Untaken;
        const IDML_ContentPtr source = SourceOf(entry);
        if (source) p_TakenContents.insert(source.get());
        return QMStoryItem::New(marker, ValueOf(entry, marker), p_CombStyles, source);
    }

    bool Waiting(qsizetype entry) const
    {
        const auto& marker = p_Markers.at(static_cast<std::size_t>(entry));
        return marker && !marker->CanDelete() && !p_Taken[static_cast<std::size_t>(entry)];
    }

    // The recorded entry of a marker of the document; -1 when none waits for it.
    qsizetype EntryOf(const std::shared_ptr<FTSpecialChar>& marker) const
    {
        if (const auto found = p_Recorded.constFind(marker.get());
            found != p_Recorded.constEnd() && !p_Taken[static_cast<std::size_t>(*found)])
            return *found;
        if (p_Untaken == 0) return -1;
        // A marker the list lacks: the first recorded one still waiting that equals it.
        for (qsizetype i = 0; i < static_cast<qsizetype>(p_Markers.size()); ++i)
            if (Waiting(i) && p_Markers.at(static_cast<std::size_t>(i))->Equals(marker)) return i;
        return -1;
    }

    std::optional<int32_t> FirstStyled()
    {
        if (!p_FirstStyled) p_FirstStyled = FirstStyledItem(p_Document);
        return *p_FirstStyled;
    }

    int32_t StoryFirstRangeStyle() const
    {
        return p_Story && p_CombStyles ? FirstRangeStyle(*p_Story, *p_CombStyles) : -1;
    }

    void CollectParagraph(FTParagraph& paragraph)
    {
        // The style of the last marker, tab or styled run of this paragraph so far.
        int32_t paragraphStyle = 0;
        for (int32_t i = 0; i < paragraph.getItemCount(); ++i) {
            const FTObjectPtr object = paragraph.getItem(i);
            if (const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(object)) {
                paragraphStyle = marker->GetStyleID();
                CollectMarker(marker);
            } else if (auto* tab = dynamic_cast<FTTab*>(object.get())) {
                paragraphStyle = QMModule_FTC::GetStyleID(*tab);
                if (Append(QMStoryItem::New(*tab, p_CombStyles)))
                    p_Remembered = QMModule_FTC::GetStyleID(*tab);
            } else if (auto* run = dynamic_cast<FTStyleRun*>(object.get())) {
                if (run->isEmpty(true)) continue;
                if (run->getCharacterStyle() > 0) {
                    paragraphStyle = run->getCharacterStyle();
                    if (Append(QMStoryItem::New(*run, p_CombStyles))) p_Remembered = run->getCharacterStyle();
                    continue;
                }
                paragraphStyle = CollectUnstyledRun(*run, paragraph, i, paragraphStyle);
            } else {
                VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : Unknown Paragraph Item."));
                p_Remembered = 0;
            }
        }
    }

    void CollectMarker(const std::shared_ptr<FTSpecialChar>& marker)
    {
        if (marker->CanDelete()) {
            Append(QMStoryItem::New(*marker, Variant(QString()), p_CombStyles));
            return;
        }
        const qsizetype entry = EntryOf(marker);
        if (entry < 0) {
            VizuModule_Log::LogError(
                kMethod + (p_Untaken > 0
                               ? QStringLiteral(" : Detected unknown special char.")
                               : QStringLiteral(" : New story has more special chars than the old story.")));
            return;
        }
        if (Append(TakeEntry(entry, *marker))) p_Remembered = marker->GetStyleID();
    }

    // Text typed where no style stood (an empty paragraph, behind a marker)
    // takes the style beside it; combined style 1 would be any story's first.
    // Answers the paragraph's style from here on.
    int32_t CollectUnstyledRun(FTStyleRun& run, FTParagraph& paragraph, int32_t at, int32_t paragraphStyle)
    {
        int32_t style = paragraphStyle > 0 ? paragraphStyle : StyleAfter(paragraph, at + 1);
        if (style <= 0) style = p_Remembered;
        if (style <= 0) {
            if (const auto first = FirstStyled()) style = *first;
        }
        if (style <= 0 && p_Story && p_CombStyles) style = StoryFirstRangeStyle();
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : Text without a combined style takes the "
                                                            "style beside it."));
        if (Append(QMStoryItem::New(CT::Text, Variant(run.getText(false)),
                                    QMModule_FTC::GetHyperlinkInfo(run), style, p_CombStyles)))
            p_Remembered = style;
        return style;
    }

    void CollectLineEnding(FTParagraph& paragraph)
    {
        int32_t ending = QMModule_FTC::GetLineEnding(paragraph);
        int32_t style = QMModule_FTC::GetLineEndingStyle(paragraph);
        const DictionaryPtr link = QMModule_FTC::GetHyperlinkInfo(paragraph);
        // Without a stored break the paragraphs would join.
        if (ending == 0)
            ending = IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::ParagraphBreak);
        if (style < 0) {
            VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : User inserted new paragraph!"));
            style = p_Remembered;
        }
        if (style < 0) {
            // Nothing styled before it: the style of what follows, else of the story's first range.
            if (const auto first = FirstStyled()) {
                style = *first;
            } else if (p_Story && p_CombStyles) {
                style = StoryFirstRangeStyle();
            }
        }
        if (style < 0)
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : Couldn't get the last style ID."));
        Append(QMStoryItem::NewLineEnding(ending, link, style, p_CombStyles));
    }

    // Markers deleted from the document are not lost: they follow at the end.
    void CollectDeletedMarkers()
    {
        if (p_Untaken <= 0) return;
        VizuModule_Log::LogError(kMethod + QStringLiteral(" : Detected deleted special char(s)."));
        for (qsizetype i = 0; i < static_cast<qsizetype>(p_Markers.size()); ++i)
            if (Waiting(i)) Append(TakeEntry(i, *p_Markers.at(static_cast<std::size_t>(i))));
    }

    // What no marker stood for (its marker could not be made) is not lost either.
    void CollectUnmarkedObjects()
    {
        if (!p_Story || !p_CombStyles) return;
        for (const StoryContent& object : StoryObjects(*p_Story, *p_CombStyles)) {
            if (p_TakenContents.contains(object.content.get())) continue;
            const CT type = object.content->GetType();
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : No marker stood for the ") +
                                     IDML_Global::ContentTypeToString(type) +
                                     QStringLiteral("; it is written back at the story's end."));
            Append(QMStoryItem::New(type, object.content->GetValue(), object.hyperlinkInfo, object.styleID,
                                    p_CombStyles, object.content));
        }
    }

    FTDocument& p_Document;
    const Markers& p_Markers;
    const QList<IDML_ContentPtr>& p_MarkerContents;
    const std::shared_ptr<IDML_Story>& p_Story;
    const CombStylesPtr p_CombStyles;
    QList<QMStoryItemPtr> p_Items;
    // The recorded markers by identity, and which of them are taken.
    QHash<const FTSpecialChar*, qsizetype> p_Recorded;
    std::vector<char> p_Taken;
    qsizetype p_Untaken = 0;
    QSet<const IDML_Content*> p_TakenContents;
    // Looked for once, when first wanted.
    std::optional<std::optional<int32_t>> p_FirstStyled;
    int32_t p_Remembered = -1;
};

} // namespace

QList<QMStoryItemPtr> QMStory::GetStoryItems(const CombStylesPtr& combStyles)
{
    const auto present = p_Document ? Variant(true) : Variant();
    if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, present, QStringLiteral("Story Document"), true))
        return {};
    return ItemCollector(*p_Document, p_SpecialChars, p_SpecialCharContents, p_FrettledIDMLStory, combStyles)
        .Collect();
}
