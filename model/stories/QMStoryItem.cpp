/*
 * Builds story items from typed content, line endings, markers, style runs and tabs, and answers
 * queries about the result. Every factory makes an empty item and runs the matching Constructor
 * overload, which works out a content type and value and hands them to SetContent and SetStyle.
 * SetContent keeps the plain type and value and wraps the content in a hyperlink when the
 * information allows it. SetStyle looks the style up in the registry and copies its four IDs,
 * helped by a small cache per thread. The two fail independently, so an item can have content
 * without a style or a style without content.
 */
#include "model/stories/QMStoryItem.h"

#include "idml/IDML_Contents.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <array>

namespace {

using CT = IDML_Global::e_IDML_ContentType;
using Kind = QMTypes::e_SpecialCharType;

const QString kConstructor = QStringLiteral("QMStoryItem.Constructor : ");
// U+2028, the Unicode line separator: a forced line break travels as one character of ordinary
// text, not as a break content.
const QString kForcedLineBreak = QString(QChar(0x2028));
const QString kTab = QStringLiteral("\t");

} // namespace

// ---- Factories ---------------------------------------------------------------------

QMStoryItemPtr QMStoryItem::New(e_ContentType type, const Variant& value, const DictionaryPtr& hyperlinkInfo,
                                int32_t styleID, const CombStylesPtr& combStyles,
                                const IDML_ContentPtr& source)
{
    // The factories return an item even when its Constructor gave up, never null for bad input, so
    // callers have to ask IsValid before using the content.
    auto item = std::make_shared<QMStoryItem>();
    item->Constructor(type, value, hyperlinkInfo, styleID, combStyles, source);
    return item;
}

QMStoryItemPtr QMStoryItem::NewLineEnding(int32_t lineEnding, const DictionaryPtr& hyperlinkInfo,
                                          int32_t styleID, const CombStylesPtr& combStyles)
{
    auto item = std::make_shared<QMStoryItem>();
    item->Constructor(lineEnding, hyperlinkInfo, styleID, combStyles);
    return item;
}

QMStoryItemPtr QMStoryItem::New(FTSpecialChar& marker, const Variant& value, const CombStylesPtr& combStyles,
                                const IDML_ContentPtr& source)
{
    auto item = std::make_shared<QMStoryItem>();
    item->Constructor(marker, value, combStyles, source);
    return item;
}

QMStoryItemPtr QMStoryItem::New(FTStyleRun& run, const CombStylesPtr& combStyles)
{
    auto item = std::make_shared<QMStoryItem>();
    item->Constructor(run, combStyles);
    return item;
}

QMStoryItemPtr QMStoryItem::New(FTTab& tab, const CombStylesPtr& combStyles)
{
    auto item = std::make_shared<QMStoryItem>();
    item->Constructor(tab, combStyles);
    return item;
}

// ---- Constructors ------------------------------------------------------------------

void QMStoryItem::Constructor(e_ContentType type, const Variant& value, const DictionaryPtr& hyperlinkInfo,
                              int32_t styleID, const CombStylesPtr& combStyles, const IDML_ContentPtr& source)
{
    // A style missing from the registry does not undo the content: the item then stays valid with
    // a combined style ID of 0.
    SetContent(type, value, hyperlinkInfo);
    SetStyle(styleID, combStyles);
    p_SourceContent = source;
}

void QMStoryItem::Constructor(int32_t lineEnding, const DictionaryPtr& hyperlinkInfo, int32_t styleID,
                              const CombStylesPtr& combStyles)
{
    // Set before the code is examined, so an item with an unknown line ending still has its style.
    SetStyle(styleID, combStyles);
    using IDML_Global::LineEndingCode;
    using LE = IDML_Global::e_IDML_LineEndingType;
    // Three outcomes: text, a paragraph break, or a special break found by offset. In the last,
    // ColumnBreak itself has offset 0 and gives NextColumnBreak, and a code two higher gives the
    // type two higher. Both enumerations must therefore stay consecutive and in step.
    if (lineEnding == LineEndingCode(LE::LineBreak)) {
        SetContent(CT::Text, Variant(kForcedLineBreak), hyperlinkInfo);
    } else if (lineEnding == LineEndingCode(LE::ParagraphBreak)) {
        SetContent(CT::ParagraphBreak, Variant(lineEnding), hyperlinkInfo);
    } else if (lineEnding >= LineEndingCode(LE::ColumnBreak) &&
               lineEnding <= LineEndingCode(LE::EvenPageBreak)) {
        // The special breaks follow the column to even-page line endings in the same order.
        SetContent(static_cast<CT>(static_cast<int32_t>(CT::NextColumnBreak) + lineEnding -
                                   LineEndingCode(LE::ColumnBreak)),
                   Variant(lineEnding), hyperlinkInfo);
    } else {
        // SetContent is not reached here, so p_ContentSet stays false and IsValid refuses the
        // item.
        VizuModule_Log::LogError(kConstructor + QStringLiteral("Unprocessed Line Ending: ") +
                                 QString::number(lineEnding));
    }
}

void QMStoryItem::Constructor(FTSpecialChar& marker, const Variant& value, const CombStylesPtr& combStyles,
                              const IDML_ContentPtr& source)
{
    const Kind kind = marker.GetType();
    const auto kindNumber = QString::number(static_cast<int32_t>(kind));
    // This and the other early returns below come before SetContent and SetStyle, so a refused
    // marker leaves content, style and source all unset.
    if (value.IsNil()) {
        VizuModule_Log::LogError(kConstructor + QStringLiteral("No value for special char type: ") +
                                 kindNumber);
        return;
    }
    // Tests only the kind of value and its length, without parsing any XML: with a least length of
    // 5, "<a/>" fails at 4 characters and "<ab/>" passes.
    const auto isText = [&value](qsizetype least) {
        return value.GetType() == Variant::Type::Text && value.ToText().size() >= least;
    };
    // A placeholder: each case that goes on to SetContent assigns the type first.
    CT type = static_cast<CT>(0);
    switch (kind) {
    case Kind::PAGEITEM:
        if (!isText(5)) {
            VizuModule_Log::LogError(kConstructor +
                                     QStringLiteral("String value isn't a pageitem XML object."));
            return;
        }
        type = CT::PageItem;
        break;
    case Kind::FOOTNOTE:
        if (!value.ToObjectAs<IDML_Footnote>()) {
            VizuModule_Log::LogError(kConstructor + QStringLiteral("Contents value isn't an IDML_Footnote."));
            return;
        }
        type = CT::Footnote;
        break;
    case Kind::TABLE:
        if (!value.ToObjectAs<IDML_Table>()) {
            VizuModule_Log::LogError(kConstructor + QStringLiteral("Contents value isn't an IDML_Table."));
            return;
        }
        type = CT::Table;
        break;
    case Kind::IDMLCHAR:
        // Here the marker itself names the content type. Only a text variable has its value
        // checked; other types take any value that is not nil.
        type = marker.GetContentType();
        if (type == CT::TextVariable && !isText(5)) {
            VizuModule_Log::LogError(kConstructor +
                                     QStringLiteral("String value isn't a valid textvariable XML object."));
            return;
        }
        break;
    default:
        VizuModule_Log::LogError(kConstructor + QStringLiteral("Unknown special char type: ") + kindNumber);
        return;
    }
    SetContent(type, value, marker.GetHyperlinkInfo());
    SetStyle(marker.GetStyleID(), combStyles);
    p_SourceContent = source;
}

void QMStoryItem::Constructor(FTStyleRun& run, const CombStylesPtr& combStyles)
{
    // The run's style number goes in as it is; SetStyle raises anything below 1 to 1.
    SetStyle(run.getCharacterStyle(), combStyles);
    const QString text = run.getText(false);
    if (text == QLatin1String("\r") || text == QLatin1String("\n"))
        VizuModule_Log::LogError(kConstructor + QStringLiteral("Text is EOL!"));
    // A run with no tag has no hyperlink: asking would make it an empty tag.
    SetContent(CT::Text, Variant(text), run.tag().IsNil() ? nullptr : QMModule_FTC::GetHyperlinkInfo(run));
}

void QMStoryItem::Constructor(FTTab& tab, const CombStylesPtr& combStyles)
{
    SetContent(CT::Text, Variant(kTab), tab.tag().IsNil() ? nullptr : QMModule_FTC::GetHyperlinkInfo(tab));
    SetStyle(QMModule_FTC::GetStyleID(tab), combStyles);
}

// ---- Content and style ---------------------------------------------------------------

void QMStoryItem::SetContent(e_ContentType type, const Variant& value, const DictionaryPtr& hyperlinkInfo)
{
    // Recorded before any wrapping, so GetInnerType and GetInnerValue still give the text or
    // object when GetType reports a hyperlink.
    p_InnerType = type;
    p_InnerValue = value;
    // Cleared first so that both early returns below leave no dictionary from an earlier content
    // behind.
    p_HyperlinkInfo.reset();
    p_Content = IDML_Content::New(type, value);
    // Set before the hyperlink is considered: content kept plain for want of "Self" still counts
    // as valid.
    p_ContentSet = true;
    if (!hyperlinkInfo) return;
    // Without "Self" the hyperlink could not be made and would lose the text.
    if (!hyperlinkInfo->HasKey(Variant(QStringLiteral("Self")))) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMStoryItem.SetContent : Hyperlink info has no Self; kept as plain content."));
        return;
    }
    // The plain content becomes the only entry of a new list, that list the body of the hyperlink,
    // and the hyperlink the value of the content that replaces p_Content.
    const auto contents = IDML_Contents::New(nullptr);
    contents->AddContent(p_Content);
    p_Content = IDML_Content::New(CT::Hyperlink, Variant(IDML_Hyperlink::New(hyperlinkInfo, contents)));
    p_HyperlinkInfo = hyperlinkInfo;
}

void QMStoryItem::SetStyle(int32_t styleID, const CombStylesPtr& combStyles)
{
    static const QString method = QStringLiteral("QMStoryItem.SetStyle");
    // IDs start at 1: -1 and 0 both become 1, while 7 stays 7.
    const int32_t id = std::max(styleID, 1);
    const QString label = QStringLiteral("Combination Style #") + QString::number(id);
    if (!combStyles) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), label, true);
        return;
    }
    const auto style = std::dynamic_pointer_cast<QMCombStyle>(combStyles->GetDataByID(Variant(id)));
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(style), label, true)) return;
    // Stored ahead of the cache search because a hit returns early and the cache entries do not
    // hold the ID.
    p_CombStyleID = id;
    // A story's items take few styles, each many times: the four IDs of the
    // styles met last are kept with the record they were read from.
    struct Known
    {
        // Weak, so the cache keeps no style alive. An expired entry locks to null and cannot
        // match, even if a new style is allocated at the old address.
        std::weak_ptr<QMCombStyle> record;
        QString character, characterManual, paragraph, paragraphManual;
    };
    // One cache per thread, shared by all items built on it, so no lock is needed. Entries are
    // matched by record rather than by ID, which keeps equal IDs from different registries apart.
    thread_local std::array<Known, 4> known;
    thread_local std::size_t next = 0;
    for (const Known& entry : known) {
        // A hit copies the stored strings without reading the record again, so it relies on a
        // record's four IDs staying as they were when first read.
        if (entry.record.lock() != style) continue;
        p_CharacterStyleID = entry.character;
        p_CharacterManualStyleID = entry.characterManual;
        p_ParagraphStyleID = entry.paragraph;
        p_ParagraphManualStyleID = entry.paragraphManual;
        return;
    }
    p_CharacterStyleID = style->cp_CharacterStyleID();
    p_CharacterManualStyleID = style->cp_CharacterManualStyleID();
    p_ParagraphStyleID = style->cp_ParagraphStyleID();
    p_ParagraphManualStyleID = style->cp_ParagraphManualStyleID();
    known[next] = {style, p_CharacterStyleID, p_CharacterManualStyleID, p_ParagraphStyleID,
                   p_ParagraphManualStyleID};
    // Slots are filled in turn, 0, 1, 2, 3 and then 0 again: a fifth style replaces the first one
    // stored. A hit does not move the position.
    next = (next + 1) % known.size();
}

// ---- Queries ---------------------------------------------------------------------------

std::shared_ptr<IDML_Hyperlink> QMStoryItem::GetHyperlink() const
{
    return p_Content && p_Content->GetType() == CT::Hyperlink ? p_Content->GetHyperlink() : nullptr;
}

QString QMStoryItem::GetHyperlinkID() const
{
    return p_Content ? p_Content->GetHyperlinkID() : QString();
}

DictionaryPtr QMStoryItem::GetHyperlinkInfo() const
{
    return p_Content ? p_Content->GetHyperlinkInfo() : nullptr;
}

QMStoryItem::e_ContentType QMStoryItem::GetType() const
{
    // Without content the type is 0, the same value p_InnerType starts with.
    return p_Content ? p_Content->GetType() : static_cast<e_ContentType>(0);
}

Variant QMStoryItem::GetValue() const
{
    // For an item in a hyperlink this is the outer content's value; GetInnerValue gives what lies
    // inside.
    return p_Content ? p_Content->GetValue() : Variant();
}

bool QMStoryItem::IsHyperlink() const
{
    return p_Content && p_Content->IsHyperlink();
}

bool QMStoryItem::IsPageNumber() const
{
    return p_Content && p_Content->IsPageNumber(false);
}

bool QMStoryItem::IsParagraphBreak() const
{
    return p_Content && p_Content->IsParagraphBreak();
}

bool QMStoryItem::IsTextVariable() const
{
    return p_Content && p_Content->IsTextVariable();
}

bool QMStoryItem::IsValid()
{
    // Looks at the content only; a missing style has to be found through GetCombStyleID, which is
    // then 0.
    if (!p_ContentSet) VizuModule_Log::LogError(QStringLiteral("QMStoryItem.IsValid : Content isn't set"));
    return p_ContentSet;
}

QString QMStoryItem::ToString()
{
    return p_Content ? p_Content->ToString() : QString();
}
