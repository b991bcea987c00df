// The editor document filled from one of the pair's IDML stories: one
// character style per combined style, paragraphs of runs, tabs and markers,
// and the IDML data the editor cannot show kept in the kit objects' tags.
#include "framework/XmlDocument.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Contents.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyleMemo.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

namespace {

using CT = IDML_Global::e_IDML_ContentType;

const QString kHyperlinkInfo = QStringLiteral("HyperlinkInfo");
const Variant kSelf(QStringLiteral("Self"));
// Unicode's line separator. PopulateText splits text at it and also uses it as an imagined last
// character to close the final part.
constexpr char16_t kForcedLineBreak = 0x2028;
constexpr char16_t kTab = 0x0009;

// How the editor shows a combined style: its resolved look, or a plain
// "Helvetica" 14 under its ID.
RTFCharacterStylePtr Description(QMCombStyle& style, bool styleDetails, int32_t minimumFontSize, bool darken)
{
    // May yield null, in which case Populate_Document adds no style for this combined style.
    if (styleDetails) return style.GetRTFCharacterStyle(minimumFontSize, darken);
    auto plain = std::make_shared<RTFCharacterStyle>(QString::number(style.cp_ID()));
    // The plain style carries the combined style's ID both as its name and as its number, so
    // styles that all look alike can still be told apart.
    plain->setStyleNumber(style.cp_ID());
    plain->setFontName(QStringLiteral("Helvetica"));
    plain->setFontSize(14);
    return plain;
}

// Kit objects are no framework objects: only their presence is checked.
template <typename T> Variant Present(const std::shared_ptr<T>& object)
{
    return object ? Variant(true) : Variant();
}

} // namespace

void QMStory::Populate_OriginalDocument(const CombStylesPtr& combStyles, const FTDocumentPtr& document,
                                        bool styleDetails, int32_t minimumFontSize, bool darken)
{
    // The markers of this fill describe no document the pair stores from.
    std::vector<std::shared_ptr<FTSpecialChar>> markers;
    QList<IDML_ContentPtr> contents;
    p_FillMarkers = &markers;
    p_FillContents = &contents;
    Populate_Document(p_OriginalIDMLStory, combStyles, document, styleDetails, minimumFontSize, darken);
    // Both lists are local to this call, so the pointers must be dropped before the lists go out
    // of scope. AddMarker tests each pointer and records nothing when it is null.
    p_FillMarkers = nullptr;
    p_FillContents = nullptr;
}

void QMStory::Populate_FrettledDocument(const CombStylesPtr& combStyles, const FTDocumentPtr& document,
                                        bool styleDetails, int32_t minimumFontSize, bool darken)
{
    // Here the lists are members, so after the fill p_SpecialChars and p_SpecialCharContents still
    // hold each accepted marker and, at the same index, the content it stands for.
    p_FillMarkers = &p_SpecialChars;
    p_FillContents = &p_SpecialCharContents;
    Populate_Document(p_FrettledIDMLStory, combStyles, document, styleDetails, minimumFontSize, darken);
    p_FillMarkers = nullptr;
    p_FillContents = nullptr;
}

// Empties the document, adds the styles, then walks paragraph ranges, their character ranges and
// the contents of those. Text is gathered and written by PopulateText; everything else goes
// through PopulateContent. Both append to the document's last paragraph, so the walk has to follow
// story order.
void QMStory::Populate_Document(const std::shared_ptr<IDML_Story>& story, const CombStylesPtr& combStyles,
                                const FTDocumentPtr& document, bool styleDetails, int32_t minimumFontSize,
                                bool darken)
{
    static const QString method = QStringLiteral("QMStory.Populate_Document");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Present(document), QStringLiteral("Story Document"),
                                              true))
        return;
    // Refilling starts from empty lists, so markers of an earlier fill don't mix with the new
    // ones. A missing document returns before this point and leaves the lists as they were.
    if (p_FillMarkers) p_FillMarkers->clear();
    if (p_FillContents) p_FillContents->clear();
    // Unusable until the fill is complete.
    MarkUnusable(document, true);
    // PopulateText reuses p_FillValues while the hyperlink pointer stays the same, so values left
    // from an earlier fill must not be taken for current ones.
    p_FillLink.reset();
    p_FillValues.reset();
    VizuModule_Log::Guard(method, [&] {
        document->deleteAll();
        document->clearParagraphStyles();
        document->clearCharacterStyles();
        FormattedText* const control = document->parentControl();

        // By now the document is emptied and marked unusable. Throwing here skips the line that
        // lifts the mark, so a fill without styles doesn't pass for a finished one.
        if (!combStyles) throw NilObjectException(method + QStringLiteral(" : Combined Styles Is nil."));
        for (const VizuDataObjPtr& data : combStyles->GetDataValues()) {
            const auto style = std::dynamic_pointer_cast<QMCombStyle>(data);
            if (!style) continue;
            const RTFCharacterStylePtr description =
                Description(*style, styleDetails, minimumFontSize, darken);
            if (!description) continue;
            document->addCharacterStyle(std::make_shared<FTCharacterStyle>(control, *description));
            // Each described style becomes a character style, but only the one with ID 1 also
            // becomes a paragraph style, which is then selected for the document.
            if (style->cp_ID() == 1) {
                document->addParagraphStyle(std::make_shared<FTParagraphStyle>(control, *description));
                document->setParagraphStyle(1);
            }
        }
        // The paragraph the emptied document starts with doesn't come from New_Paragraph, so it
        // gets its setup here.
        SetupParagraph(document->getParagraph(document->getParagraphCount() - 1));

        if (!story) throw NilObjectException(method + QStringLiteral(" : IDML Story Is nil."));
        QMCombStyleMemo memo(combStyles);
        // Text of one style and hyperlink in a row is one run however many
        // items and ranges hold it, as the paragraph would join it: it is
        // gathered first and made into runs once.
        QString pending;
        int32_t pendingStyle = 0;
        DictionaryPtr pendingLink;
        QString pendingSelf;
        // An empty pending string means no run is open, and the pending style, link and Self count
        // only while it holds text. For example, "ab" and "cd" in style 5 without a link reach
        // PopulateText once as "abcd".
        const auto flush = [&] {
            if (pending.isEmpty()) return;
            PopulateText(pending, document, pendingStyle, pendingLink);
            pending.clear();
        };
        std::shared_ptr<IDML_HyperlinkStyleRun> lastLink;
        DictionaryPtr lastLinkInfo;
        const auto walkRange = [&](const QString& paragraphID, const QString& paragraphManualID,
                                   const std::shared_ptr<IDML_CharacterStyleRun>& range,
                                   const std::shared_ptr<IDML_HyperlinkStyleRun>& link) {
            const int32_t styleID =
                memo.StyleID(paragraphID, paragraphManualID, range->cp_ID(), range->GetManualStyleID());
            // GetInfo is asked once per hyperlink range, not once per character range inside it.
            // The ranges then share one dictionary, which also lets PopulateText recognise the
            // link by its pointer.
            if (link != lastLink) {
                lastLink = link;
                lastLinkInfo = link ? link->GetInfo() : nullptr;
            }
            const DictionaryPtr& hyperlinkInfo = lastLinkInfo;
            const QString self = hyperlinkInfo ? hyperlinkInfo->Value(kSelf).ToText() : QString();
            const IDML_ContentsPtr contents = range->GetContents();
            const int32_t bound = contents ? contents->GetBound() : -1;
            for (int32_t i = 0; i <= bound; ++i) {
                const IDML_ContentPtr content = contents->GetContent(i);
                if (!content) continue;
                const CT type = content->GetType();
                if (type == CT::Text || type == CT::FootnoteText) {
                    // Text joins the open run only if the style matches, both or neither have a
                    // hyperlink, and the Self values agree. Dictionaries are compared by Self
                    // rather than by pointer, so two of them with the same Self join, and the run
                    // keeps the first one.
                    if (!pending.isEmpty() &&
                        (pendingStyle != styleID || (pendingLink != nullptr) != (hyperlinkInfo != nullptr) ||
                         pendingSelf != self))
                        flush();
                    // Also reached when only empty strings came before, so the run takes its style
                    // and link from the item that opens it last, not from an empty predecessor.
                    if (pending.isEmpty()) {
                        pendingStyle = styleID;
                        pendingLink = hyperlinkInfo;
                        pendingSelf = self;
                    }
                    pending += content->GetValue().ToText();
                    continue;
                }
                // Gathered text precedes this item in the story. Without the flush, a marker or
                // break would land in the document ahead of it.
                flush();
                PopulateContent(content, type, content->GetValue(), document, styleID, hyperlinkInfo);
            }
        };
        for (int32_t p = 0; p <= story->GetStyleRunsUbound(); ++p) {
            const auto paragraph = std::dynamic_pointer_cast<IDML_ParagraphStyleRun>(story->GetStyleRun(p));
            if (!paragraph) continue;
            const QString paragraphID = paragraph->cp_ID();
            const QString paragraphManualID = paragraph->GetManualStyleID();
            // Character ranges directly in the paragraph range or inside its hyperlink ranges.
            for (int32_t c = 0; c <= paragraph->GetStyleRunsUbound(); ++c) {
                const IDML_StyleRunPtr child = paragraph->GetStyleRun(c);
                if (const auto range = std::dynamic_pointer_cast<IDML_CharacterStyleRun>(child)) {
                    walkRange(paragraphID, paragraphManualID, range, nullptr);
                } else if (const auto link = std::dynamic_pointer_cast<IDML_HyperlinkStyleRun>(child)) {
                    // The link is passed along with each inner range, which is how its text and
                    // markers receive the hyperlink data. Children of other kinds are skipped.
                    for (int32_t r = 0; r <= link->GetStyleRunsUbound(); ++r)
                        if (const auto inner =
                                std::dynamic_pointer_cast<IDML_CharacterStyleRun>(link->GetStyleRun(r)))
                            walkRange(paragraphID, paragraphManualID, inner, link);
                }
            }
        }
        // Text at the story's end has no later item to flush it and would otherwise be lost.
        flush();
        // Each paragraph numbers its items once, as adding them all at once would.
        for (int32_t p = 0; p < document->getParagraphCount(); ++p)
            if (const FTParagraphPtr paragraph = document->getParagraph(p)) paragraph->updatePositions(false);
        // Reached only when the whole walk ran without an exception; a fill that breaks off leaves
        // the document marked unusable.
        MarkUnusable(document, false);
        p_FillLink.reset();
        p_FillValues.reset();
    });
}

void QMStory::Populate_DocumentContent(IDML_Global::e_IDML_ContentType type, const Variant& value,
                                       const FTDocumentPtr& document, int32_t styleID,
                                       const DictionaryPtr& hyperlinkInfo)
{
    // No source content is known here, so if a fill list is active, a marker made this way is
    // recorded with a null content.
    PopulateContent(nullptr, type, value, document, styleID, hyperlinkInfo);
}

// Appends one content item to the last paragraph. Breaks close that paragraph and open another,
// hyperlinks recurse into their contents, and items the editor can't show as text become markers
// whose source AddMarker records.
void QMStory::PopulateContent(const IDML_ContentPtr& content, IDML_Global::e_IDML_ContentType type,
                              const Variant& value, const FTDocumentPtr& document, int32_t styleID,
                              const DictionaryPtr& hyperlinkInfo)
{
    static const QString method = QStringLiteral("QMStory.Populate_DocumentContent");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Present(document), QStringLiteral("Story Document"),
                                              true))
        return;
    // The last paragraph is fetched by count minus one, so at least one must exist.
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, document->getParagraphCount(),
                                                   QStringLiteral("Paragraph Count"), 1, -1))
        return;
    VizuModule_Log::Guard(method, [&] {
        const FTParagraphPtr paragraph = document->getParagraph(document->getParagraphCount() - 1);
        FormattedText* const control = document->parentControl();
        switch (type) {
        case CT::Text:
        case CT::FootnoteText:
            PopulateText(value.ToText(), document, styleID, hyperlinkInfo);
            return;
        case CT::ParagraphBreak:
        case CT::NextColumnBreak:
        case CT::NextFrameBreak:
        case CT::NextPageBreak:
        case CT::NextOddPageBreak:
        case CT::NextEvenPageBreak: {
            using IDML_Global::LineEndingCode;
            using LE = IDML_Global::e_IDML_LineEndingType;
            // The special breaks carry the line endings ColumnBreak to EvenPageBreak in the same order.
            const int32_t ending = type == CT::ParagraphBreak
                                       ? LineEndingCode(LE::ParagraphBreak)
                                       : LineEndingCode(LE::ColumnBreak) + static_cast<int32_t>(type) -
                                             static_cast<int32_t>(CT::NextColumnBreak);
            // The ending belongs to the paragraph being closed, and the new one opens after it.
            // NextColumnBreak adds 0 to the ColumnBreak code, and each later break adds its
            // distance from NextColumnBreak, so changing the order of either enum would shift the
            // codes. A story that ends in a break leaves an empty last paragraph.
            QMModule_FTC::SetLineEnding(*paragraph, ending, styleID);
            QMModule_FTC::SetHyperlinkInfo(*paragraph, hyperlinkInfo);
            New_Paragraph(document);
            return;
        }
        case CT::Hyperlink: {
            // A nested hyperlink is reported but still filled; its contents take the inner link's
            // info in place of the parent's.
            if (hyperlinkInfo)
                VizuModule_Log::LogWarning(method + QStringLiteral(" : Hyperlink has a parent hyperlink!."));
            const auto hyperlink = value.ToObjectAs<IDML_Hyperlink>();
            if (!hyperlink) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : Contents value isn't an IDML_Hyperlink."));
                return;
            }
            const DictionaryPtr info = hyperlink->GetInfo();
            const IDML_ContentsPtr inner = hyperlink->GetContents();
            const int32_t bound = inner ? inner->GetBound() : -1;
            for (int32_t i = 0; i <= bound; ++i) {
                const IDML_ContentPtr item = inner->GetContent(i);
                // Items go straight through PopulateContent, not through the gathering in
                // Populate_Document, so neighbouring text items inside this hyperlink are handed
                // to PopulateText separately.
                if (item) PopulateContent(item, item->GetType(), item->GetValue(), document, styleID, info);
            }
            return;
        }
        case CT::PageItem: {
            const QString xml = value.ToText();
            if (xml.size() < 5) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : String value isn't a pageitem XML object."));
                return;
            }
            const XmlDocumentPtr parsed = XmlDocument::Create();
            parsed->SetPreserveWhitespace(true);
            parsed->LoadXml(xml);
            // The marker is given only the ParentStory attribute of the root element. The rest of
            // the page item's XML stays with the content that AddMarker records beside the marker.
            const QString storyID = parsed->DocumentElement().GetAttribute(QStringLiteral("ParentStory"));
            AddMarker(FTSpecialChar::CreatePageItemSpecialChar(hyperlinkInfo, styleID, control, storyID),
                      content, *paragraph);
            return;
        }
        case CT::Footnote: {
            const auto footnote = value.ToObjectAs<IDML_Footnote>();
            if (!footnote) {
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : Contents value isn't an IDML_Footnote."));
                return;
            }
            // The marker carries only the footnote's ID; the footnote's own text isn't walked
            // here.
            AddMarker(
                FTSpecialChar::CreateFootnoteSpecialChar(hyperlinkInfo, styleID, control, footnote->cp_ID()),
                content, *paragraph);
            return;
        }
        case CT::Table: {
            const auto table = value.ToObjectAs<IDML_Table>();
            if (!table) {
                VizuModule_Log::LogError(method + QStringLiteral(" : Contents value isn't an IDML_Table."));
                return;
            }
            const auto marker =
                FTSpecialChar::CreateTableSpecialChar(hyperlinkInfo, styleID, control, *table);
            // The table then comes back at the story's end (logged there).
            if (!marker)
                VizuModule_Log::LogError(method +
                                         QStringLiteral(" : No marker could be made for the table."));
            else
                AddMarker(marker, content, *paragraph);
            return;
        }
        // Left out on purpose of the document and the log: it gets neither a marker nor a message.
        case CT::PageItemGenerated:
            return;
        default:
            if (IDML_Global::IsSpecialCharacter(type)) {
                AddMarker(FTSpecialChar::CreateIDMLSpecialChar(hyperlinkInfo, styleID, control, type),
                          content, *paragraph);
                return;
            }
            // An unknown type adds nothing to the document, so this warning is its only trace.
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown content type: ") +
                                       QString::number(static_cast<int32_t>(type)));
            return;
        }
    });
}

// Splits text into runs, tabs and line ends. "A", tab, "B", U+2028, "C" gives run A, a tab and run
// B in the current paragraph, closes it with a LineBreak ending, and puts run C in a new one.
void QMStory::PopulateText(const QString& text, const FTDocumentPtr& document, int32_t styleID,
                           const DictionaryPtr& hyperlinkInfo)
{
    // The tag values: the hyperlink alone (a run without one takes the defaults).
    if (hyperlinkInfo != p_FillLink) {
        p_FillLink = hyperlinkInfo;
        p_FillValues.reset();
        if (hyperlinkInfo) {
            p_FillValues = std::make_shared<Dictionary>();
            p_FillValues->SetValue(kHyperlinkInfo, Variant(hyperlinkInfo));
        }
    }
    const DictionaryPtr& values = p_FillValues;
    FormattedText* const control = document->parentControl();
    FTParagraphPtr paragraph = document->getParagraph(document->getParagraphCount() - 1);

    // Lines at every forced line break, parts at every tab: one walk over the text.
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype at = 0; at <= size; ++at) {
        // The loop goes one step past the end and sees a line break there, so the last part is
        // written by the same code: for "ab" the run is made at index 2.
        const char16_t c = at < size ? text.at(at).unicode() : kForcedLineBreak;
        if (c != kTab && c != kForcedLineBreak) continue;
        // Empty parts make no run, so two tabs in a row give two tab objects with nothing between
        // them.
        if (at > start) {
            auto run = std::make_shared<FTStyleRun>(control, true);
            if (values) QMModule_FTC::SetPrefs(*run, values);
            run->appendText(text.mid(start, at - start));
            run->changeCharacterStyle(styleID);
            paragraph->addObject(run);
        }
        start = at + 1;
        // The break at the end is only imagined, so leave before it closes the paragraph. A real
        // U+2028 as last character comes one step earlier and does open a new, empty paragraph.
        if (at == size) break;
        if (c == kTab) {
            auto tab = std::make_shared<FTTab>(control, true);
            if (values) QMModule_FTC::SetPrefs(*tab, values);
            QMModule_FTC::SetStyleID(*tab, styleID);
            paragraph->addObject(tab);
            continue;
        }
        // A forced line break also ends a kit paragraph. Only the stored LineBreak code tells it
        // apart from a true paragraph break, so it must be set before moving on.
        QMModule_FTC::SetLineEnding(
            *paragraph, IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::LineBreak), styleID);
        QMModule_FTC::SetHyperlinkInfo(*paragraph, hyperlinkInfo);
        // Later runs and tabs must go to the new paragraph, so the local pointer moves with it.
        paragraph = New_Paragraph(document);
        if (!paragraph) return;
    }
}

void QMStory::AddMarker(const std::shared_ptr<FTSpecialChar>& marker, const IDML_ContentPtr& source,
                        FTParagraph& paragraph)
{
    if (!marker) return;
    // The count alone wouldn't prove that this marker was the object added, so the last item is
    // compared with it as well.
    const int32_t before = paragraph.getItemCount();
    paragraph.addObject(marker);
    // A control that takes no pictures takes no marker either: the content
    // then comes back at the story's end (logged there).
    if (paragraph.getItemCount() == before || paragraph.getItem(paragraph.getItemCount() - 1) != marker) {
        VizuModule_Log::LogError(QStringLiteral(
            "QMStory.Populate_DocumentContent : The document refused a marker; does its control "
            "allow pictures?"));
        return;
    }
    // Marker and source are appended together, even when the source is null, so that equal indexes
    // in the two lists belong together.
    if (p_FillMarkers) p_FillMarkers->push_back(marker);
    if (p_FillContents) p_FillContents->append(source);
}

FTParagraphPtr QMStory::New_Paragraph(const FTDocumentPtr& document)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMStory.New_Paragraph"), Present(document),
                                              QStringLiteral("FTDocument"), true))
        return nullptr;
    // The paragraph is added at once and then set up, so callers that ask for the last paragraph
    // afterwards get this one.
    FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
    SetupParagraph(paragraph);
    return paragraph;
}

void QMStory::SetupParagraph(const FTParagraphPtr& paragraph)
{
    static const QString method = QStringLiteral("QMStory.SetupParagraph");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Present(paragraph), QStringLiteral("FTParagraph"),
                                              true))
        return;
    VizuModule_Log::Guard(method, [&] {
        // Clearing would destroy content, so a paragraph with two or more items is reported and
        // left alone; one with a single item or none is cleared.
        if (paragraph->getItemCount() >= 2) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Paragraph already contains style runs."));
            return;
        }
        paragraph->clear();
        // Spacing is zeroed because forced line breaks also become paragraphs here, and space
        // around them would show as gaps between lines.
        paragraph->setAfterSpace(0.0);
        paragraph->setBeforeSpace(0.0);
    });
}
