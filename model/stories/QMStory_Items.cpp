// The edited document as story items: every run, tab, marker and paragraph
// end in document order, each marker with the content it stood for.
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Contents.h"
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

} // namespace

QList<QMStoryItemPtr> QMStory::GetStoryItems(const CombStylesPtr& combStyles)
{
    QList<QMStoryItemPtr> items;
    const auto present = p_Document ? Variant(true) : Variant();
    if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, present, QStringLiteral("Story Document"), true))
        return items;
    FTDocument& document = *p_Document;
    const auto append = [&items](const QMStoryItemPtr& item) {
        if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(item), QStringLiteral("StoryItem"), true))
            return false;
        items << item;
        return true;
    };

    // The recorded markers by identity; the protected ones wait to be matched.
    QHash<const FTSpecialChar*, qsizetype> recorded;
    std::vector<char> taken(p_SpecialChars.size(), 0);
    qsizetype untaken = 0;
    for (qsizetype i = 0; i < static_cast<qsizetype>(p_SpecialChars.size()); ++i) {
        const auto& marker = p_SpecialChars.at(static_cast<std::size_t>(i));
        if (!marker || marker->CanDelete()) continue;
        recorded.insert(marker.get(), i);
        ++untaken;
    }
    QSet<const IDML_Content*> takenContents;
    // The value a recorded marker stands for: what its content held, or for
    // an IDML character other than a text variable empty text.
    const auto valueOf = [&](qsizetype entry, FTSpecialChar& marker) {
        const IDML_ContentPtr source =
            entry < p_SpecialCharContents.size() ? p_SpecialCharContents.at(entry) : IDML_ContentPtr();
        if (marker.GetType() == Kind::IDMLCHAR && marker.GetContentType() != CT::TextVariable)
            return Variant(QString());
        return source ? source->GetValue() : Variant();
    };
    const auto takeEntry = [&](qsizetype entry, FTSpecialChar& marker) {
        taken[static_cast<std::size_t>(entry)] = 1;
        --untaken;
        const IDML_ContentPtr source =
            entry < p_SpecialCharContents.size() ? p_SpecialCharContents.at(entry) : IDML_ContentPtr();
        if (source) takenContents.insert(source.get());
        return QMStoryItem::New(marker, valueOf(entry, marker), combStyles, source);
    };
    // A marker the list lacks: the first recorded one still waiting that equals it.
    const auto findEqual = [&](const std::shared_ptr<FTSpecialChar>& marker) -> qsizetype {
        for (qsizetype i = 0; i < static_cast<qsizetype>(p_SpecialChars.size()); ++i) {
            const auto& entry = p_SpecialChars.at(static_cast<std::size_t>(i));
            if (!entry || entry->CanDelete() || taken[static_cast<std::size_t>(i)]) continue;
            if (entry->Equals(marker)) return i;
        }
        return -1;
    };

    std::optional<std::optional<int32_t>> firstStyled;
    int32_t remembered = -1;
    const int32_t paragraphs = document.getParagraphCount();
    for (int32_t p = 0; p < paragraphs; ++p) {
        const FTParagraphPtr paragraph = document.getParagraph(p);
        if (!paragraph) continue;
        // The style of the last marker, tab or styled run of this paragraph so far.
        int32_t paragraphStyle = 0;
        for (int32_t i = 0; i < paragraph->getItemCount(); ++i) {
            const FTObjectPtr object = paragraph->getItem(i);
            if (const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(object)) {
                paragraphStyle = marker->GetStyleID();
                if (marker->CanDelete()) {
                    append(QMStoryItem::New(*marker, Variant(QString()), combStyles));
                    continue;
                }
                qsizetype entry = -1;
                if (const auto found = recorded.constFind(marker.get());
                    found != recorded.constEnd() && !taken[static_cast<std::size_t>(*found)])
                    entry = *found;
                if (entry < 0 && untaken > 0) entry = findEqual(marker);
                if (entry < 0) {
                    VizuModule_Log::LogError(
                        kMethod +
                        (untaken > 0
                             ? QStringLiteral(" : Detected unknown special char.")
                             : QStringLiteral(" : New story has more special chars than the old story.")));
                    continue;
                }
                if (append(takeEntry(entry, *marker))) remembered = marker->GetStyleID();
            } else if (auto* tab = dynamic_cast<FTTab*>(object.get())) {
                paragraphStyle = QMModule_FTC::GetStyleID(*tab);
                if (append(QMStoryItem::New(*tab, combStyles))) remembered = QMModule_FTC::GetStyleID(*tab);
            } else if (auto* run = dynamic_cast<FTStyleRun*>(object.get())) {
                if (run->isEmpty(true)) continue;
                if (run->getCharacterStyle() > 0) {
                    paragraphStyle = run->getCharacterStyle();
                    if (append(QMStoryItem::New(*run, combStyles))) remembered = run->getCharacterStyle();
                    continue;
                }
                // Text typed where no style stood (an empty paragraph, behind a marker) takes the
                // style beside it; combined style 1 would be any story's first.
                int32_t style = paragraphStyle > 0 ? paragraphStyle : StyleAfter(*paragraph, i + 1);
                if (style <= 0) style = remembered;
                if (style <= 0) {
                    if (!firstStyled) firstStyled = FirstStyledItem(document);
                    if (*firstStyled) style = **firstStyled;
                }
                if (style <= 0 && p_FrettledIDMLStory && combStyles)
                    style = FirstRangeStyle(*p_FrettledIDMLStory, *combStyles);
                VizuModule_Log::LogWarning(kMethod +
                                           QStringLiteral(" : Text without a combined style takes the "
                                                          "style beside it."));
                paragraphStyle = style;
                if (append(QMStoryItem::New(CT::Text, Variant(run->getText(false)),
                                            QMModule_FTC::GetHyperlinkInfo(*run), style, combStyles)))
                    remembered = style;
            } else {
                VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : Unknown Paragraph Item."));
                remembered = 0;
            }
        }
        if (p == paragraphs - 1) break;

        int32_t ending = QMModule_FTC::GetLineEnding(*paragraph);
        int32_t style = QMModule_FTC::GetLineEndingStyle(*paragraph);
        const DictionaryPtr link = QMModule_FTC::GetHyperlinkInfo(*paragraph);
        // Without a stored break the paragraphs would join.
        if (ending == 0) ending = 101;
        if (style < 0) {
            VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : User inserted new paragraph!"));
            style = remembered;
        }
        if (style < 0) {
            // Nothing styled before it: the style of what follows, else of the story's first range.
            if (!firstStyled) firstStyled = FirstStyledItem(document);
            if (*firstStyled) {
                style = **firstStyled;
            } else if (p_FrettledIDMLStory && combStyles) {
                style = FirstRangeStyle(*p_FrettledIDMLStory, *combStyles);
            }
        }
        if (style < 0)
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : Couldn't get the last style ID."));
        append(QMStoryItem::NewLineEnding(ending, link, style, combStyles));
    }

    if (untaken > 0) {
        VizuModule_Log::LogError(kMethod + QStringLiteral(" : Detected deleted special char(s)."));
        for (qsizetype i = 0; i < static_cast<qsizetype>(p_SpecialChars.size()); ++i) {
            const auto& marker = p_SpecialChars.at(static_cast<std::size_t>(i));
            if (!marker || marker->CanDelete() || taken[static_cast<std::size_t>(i)]) continue;
            append(takeEntry(i, *marker));
        }
    }

    // What no marker stood for (its marker could not be made) is not lost either.
    if (p_FrettledIDMLStory && combStyles) {
        for (const StoryContent& object : StoryObjects(*p_FrettledIDMLStory, *combStyles)) {
            if (takenContents.contains(object.content.get())) continue;
            const CT type = object.content->GetType();
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : No marker stood for the ") +
                                     IDML_Global::ContentTypeToString(type) +
                                     QStringLiteral("; it is written back at the story's end."));
            append(QMStoryItem::New(type, object.content->GetValue(), object.hyperlinkInfo, object.styleID,
                                    combStyles, object.content));
        }
    }
    return items;
}
