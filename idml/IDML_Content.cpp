/*
 * Holds one item of a content list as a kind and a value, and turns it into plain text on request.
 * The value may start as a pending XML element, whose text GetValue makes once and then caches. An
 * item knows the lists that hold it through weak links: the first has its own field, and later
 * ones go into a separate block, allocated on demand, that also carries the pending element. Items
 * are made singly by New or in blocks by a Pool, whose memory lasts until the pool and the
 * pointers to its items are gone.
 */
#include "idml/IDML_Content.h"

#include "idml/IDML_Contents.h"
#include "idml/IDML_Hyperlink.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

using CT = IDML_Global::e_IDML_ContentType;

constexpr char16_t kLineFeed = 0x000A;
constexpr char16_t kCarriageReturn = 0x000D;
constexpr char16_t kForcedLineBreak = 0x2028;
constexpr char16_t kDiscretionaryHyphen = 0x00AD;
constexpr char16_t kHyphen = 0x2010;
// This and the next three markers stand in ToString's result for items that have no plain text of
// their own.
constexpr char16_t kBreakMarker = 0x02C6;
constexpr char16_t kPageItemMarker = 0x22A0;
constexpr char16_t kTableMarker = 0x229E;
constexpr char16_t kSpecialMarker = 0x22A1;

// The ordinary space U+0020 is not among these, so NormalisedText copies it as it is and does not
// merge it with its neighbours.
bool IsSpecialSpace(char16_t c)
{
    switch (c) {
    case 0x00A0:
    case 0x202F:
    case 0x200A:
    case 0x2009:
    case 0x2006:
    case 0x2005:
    case 0x2004:
    case 0x2002:
    case 0x2003:
    case 0x2008:
    case 0x2007:
    case 0x2001:
    case 0x200B:
    case 0x200C:
        return true;
    default:
        return false;
    }
}

// Forced line breaks become line feeds, discretionary hyphens hyphens, and each
// run of special spaces one plain space.
QString NormalisedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Set while inside a run of special spaces, so only the first of them writes a space. An em
    // space followed by a thin space gives one space, but an ordinary space followed by an em
    // space gives two.
    bool inSpaces = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (IsSpecialSpace(c)) {
            if (!inSpaces) out += QLatin1Char(' ');
            inSpaces = true;
            continue;
        }
        inSpaces = false;
        if (c == kForcedLineBreak)
            out += QChar(kLineFeed);
        else if (c == kDiscretionaryHyphen)
            out += QChar(kHyphen);
        else
            out += ch;
    }
    return out;
}

} // namespace

IDML_ContentPtr IDML_Content::New(e_Type type, const Variant& value)
{
    auto item = std::make_shared<IDML_Content>();
    item->Constructor(type, value);
    return item;
}

IDML_ContentPtr IDML_Content::New(e_Type type, Variant&& value)
{
    // As Constructor sets a new item.
    auto item = std::make_shared<IDML_Content>();
    item->p_Type = type;
    item->p_Value = std::move(value);
    return item;
}

// The items of a pool in blocks, each block filled before the next is
// taken; they go with the pool's last holder.
struct IDML_Content::Pool::Arena
{
    struct Block
    {
        // Raw bytes without items in them; used counts the slots in which an item has been
        // constructed, always from the front.
        std::unique_ptr<std::byte[]> room;
        std::size_t used = 0;
        std::size_t size = 0;
    };

    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena()
    {
        // Only the used slots hold items, so the destructor must not touch the others. The bytes
        // are freed afterwards by each block's own pointer, which runs no item destructors.
        for (Block& block : blocks)
            for (std::size_t i = 0; i < block.used; ++i)
                std::destroy_at(At(block, i));
    }

    static IDML_Content* At(const Block& block, std::size_t i)
    {
        return std::launder(reinterpret_cast<IDML_Content*>(block.room.get() + i * sizeof(IDML_Content)));
    }

    IDML_Content* Make()
    {
        // Blocks hold 16, 32, 64 and so on up to 2048 items, so 100 items take three blocks with
        // 112 slots. Growing the vector moves only the block records, not their bytes, so pointers
        // to earlier items stay good.
        if (blocks.empty() || blocks.back().used == blocks.back().size) {
            // Each block twice the last, up to a size that wastes little.
            const std::size_t size =
                blocks.empty() ? 16 : std::min<std::size_t>(blocks.back().size * 2, 2048);
            blocks.push_back(
                {std::make_unique_for_overwrite<std::byte[]>(size * sizeof(IDML_Content)), 0, size});
        }
        Block& block = blocks.back();
        IDML_Content* item = std::construct_at(
            reinterpret_cast<IDML_Content*>(block.room.get() + block.used * sizeof(IDML_Content)));
        // Raised only after the construction has succeeded; otherwise an exception there would
        // leave the arena destroying an item that was never made.
        ++block.used;
        return item;
    }

    std::vector<Block> blocks;
};

// The blocks come from a plain byte array, which is aligned only to the default of new; an item
// needing more could not be placed there.
static_assert(alignof(IDML_Content) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

// The returned pointer shares ownership of the whole arena, not of the single item. One item still
// held therefore keeps all the others in memory, and a weak pointer to an item does not expire
// before the arena goes.
IDML_ContentPtr IDML_Content::Pool::New(e_Type type, Variant&& value)
{
    if (!m_arena) m_arena = std::make_shared<Arena>();
    IDML_Content* item = m_arena->Make();
    item->p_Type = type;
    item->p_Value = std::move(value);
    // Held through the pool's one count.
    return IDML_ContentPtr(m_arena, item);
}

void IDML_Content::Constructor(e_Type type, const Variant& value)
{
    SetContent(type, value);
}

void IDML_Content::SetContent(e_Type type, const Variant& value)
{
    p_Type = type;
    p_Value = value;
    // A pending element must go, or the next GetValue would replace the new value with that
    // element's text. The links to further lists stay.
    if (p_Rare) {
        p_Rare->fromElement.reset();
        DropRareIfEmpty();
    }
}

IDML_Content::e_Type IDML_Content::GetType()
{
    return p_Type;
}

IDML_ElementText::IDML_ElementText(XmlNode element, QString attribute, QString attributeValue)
    : m_element(std::move(element)), m_attribute(std::move(attribute)), m_value(std::move(attributeValue))
{
}

IDML_ElementText::IDML_ElementText(QString text) : m_value(std::move(text)) {}

// Without an element the stored text is the result. With one, the XML is written out at the time
// of the call, so it shows the element as it then stands, with the working attribute passed along
// when one is named.
QString IDML_ElementText::Text() const
{
    if (m_element.IsNull()) return m_value;
    return m_attribute.isEmpty() ? m_element.ToString()
                                 : m_element.ToStringWithAttribute(m_attribute, m_value);
}

Variant IDML_Content::GetValue()
{
    // The first call turns the pending element into text and lets go of it. Later calls return
    // that text, even if the element has changed since.
    if (p_Rare && p_Rare->fromElement) {
        p_Value = Variant(p_Rare->fromElement->Text());
        p_Rare->fromElement.reset();
        DropRareIfEmpty();
    }
    return p_Value;
}

void IDML_Content::SetValueFromElement(IDML_ElementText text)
{
    p_Value = Variant();
    RareFields().fromElement = std::move(text);
}

IDML_ElementText IDML_Content::GetElementText() const
{
    // Hands over the pending element without writing out its text, so the item stays pending and
    // the cost falls on whoever calls Text.
    if (p_Rare && p_Rare->fromElement) return *p_Rare->fromElement;
    return IDML_ElementText(p_Value.ToText());
}

void IDML_Content::AppendText(const QString& text)
{
    if (p_Type != CT::Text)
        VizuModule_Log::LogError(QStringLiteral("IDML_Content.AppendText : Content type isn't TEXT"));
    // Reads through GetValue so that a pending element is resolved first; appending to the bare
    // field would lose its text. For a kind other than text the error is logged and the append
    // still happens.
    p_Value = Variant(GetValue().ToText() + text);
    p_Changed = true;
}

// ---- Holding lists -----------------------------------------------------------

IDML_Content::Rare& IDML_Content::RareFields()
{
    if (!p_Rare) p_Rare = std::make_unique<Rare>();
    return *p_Rare;
}

void IDML_Content::DropRareIfEmpty()
{
    // The block goes only when it holds neither further lists nor a pending element. References
    // into it are invalid after this call.
    if (p_Rare && p_Rare->moreParents.empty() && !p_Rare->fromElement) p_Rare.reset();
}

void IDML_Content::PruneParents()
{
    if (!p_Rare) return;
    auto& more = p_Rare->moreParents;
    // Lists that are gone are dropped first, and then the oldest remaining link moves up if the
    // first field is free. With the first list gone and B and C behind it, B becomes the first and
    // C stays in the block.
    std::erase_if(more, [](const std::weak_ptr<IDML_Contents>& link) { return link.expired(); });
    if (p_FirstParent.expired() && !more.empty()) {
        p_FirstParent = more.front();
        more.erase(more.begin());
    }
    DropRareIfEmpty();
}

void IDML_Content::AddParent(const std::shared_ptr<IDML_Contents>& list)
{
    if (!list) return;
    if (p_FirstParent.lock() == list) return;
    if (p_Rare)
        for (const auto& link : p_Rare->moreParents)
            if (link.lock() == list) return;
    // The first field is filled only when no further links wait behind it. Otherwise the new list
    // goes to the end, which keeps the links in the order they were added.
    if (p_FirstParent.expired() && (!p_Rare || p_Rare->moreParents.empty())) {
        p_FirstParent = list;
        return;
    }
    RareFields().moreParents.push_back(list);
}

void IDML_Content::RemoveParent(const IDML_Contents* list)
{
    // The match needs a live link, so a list has to remove itself before its own destruction
    // begins: by then its weak links have expired and match nothing.
    if (list && !p_FirstParent.expired() && p_FirstParent.lock().get() == list) {
        p_FirstParent.reset();
        // Moves the next list up into the field just cleared.
        PruneParents();
        return;
    }
    if (p_Rare) {
        auto& more = p_Rare->moreParents;
        const auto found = std::find_if(
            more.begin(), more.end(), [list](const auto& link) { return list && link.lock().get() == list; });
        if (found != more.end()) {
            more.erase(found);
            DropRareIfEmpty();
            return;
        }
    }
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Content.RemoveParent : Could't remove parent."));
}

bool IDML_Content::HasParent()
{
    PruneParents();
    return !p_FirstParent.expired();
}

std::shared_ptr<IDML_Contents> IDML_Content::GetCurrentParent()
{
    PruneParents();
    if (p_FirstParent.expired()) return {};
    if (p_Rare && !p_Rare->moreParents.empty()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("IDML_Content.GetCurrentParent : Style run has more than one parent."));
        // Of several lists the one added last is returned, with a warning, since the callers
        // expect a single parent.
        return p_Rare->moreParents.back().lock();
    }
    return p_FirstParent.lock();
}

// ---- Hyperlinks --------------------------------------------------------------

bool IDML_Content::IsHyperlink()
{
    return p_Type == CT::Hyperlink;
}

std::shared_ptr<IDML_Hyperlink> IDML_Content::GetHyperlink()
{
    if (p_Type != CT::Hyperlink) return {};
    auto hyperlink = p_Value.ToObjectAs<IDML_Hyperlink>();
    if (!hyperlink)
        VizuModule_Log::LogError(
            QStringLiteral("IDML_Content.GetHyperlink : p_Value isn't an IDML_Hyperlink."));
    return hyperlink;
}

QString IDML_Content::GetHyperlinkID()
{
    if (p_Type != CT::Hyperlink) return {};
    // An item of another kind gives an empty ID silently; a hyperlink item whose value is not a
    // hyperlink object gives one too, but GetHyperlink logs an error.
    const auto hyperlink = GetHyperlink();
    return hyperlink ? hyperlink->GetID().ToText() : QString();
}

DictionaryPtr IDML_Content::GetHyperlinkInfo()
{
    if (p_Type != CT::Hyperlink) return {};
    const auto hyperlink = GetHyperlink();
    return hyperlink ? hyperlink->GetInfo() : DictionaryPtr();
}

// ---- Kind groups -------------------------------------------------------------

bool IDML_Content::IsPageNumber(bool withAutomaticNumber)
{
    // Text variables count as page numbers here whatever the argument, which decides only about
    // the automatic page number.
    switch (p_Type) {
    case CT::NextPageNumber:
    case CT::PrevPageNumber:
    case CT::TextVariableNumber:
    case CT::TextVariable:
        return true;
    case CT::AutoPageNumber:
        return withAutomaticNumber;
    default:
        return false;
    }
}

bool IDML_Content::IsParagraphBreak()
{
    // Depends on the order of the enumeration: a kind inserted between these two values would
    // count as a break as well.
    return p_Type >= CT::NextColumnBreak && p_Type <= CT::NextEvenPageBreak;
}

bool IDML_Content::IsTextVariable()
{
    return p_Type == CT::TextVariable;
}

bool IDML_Content::IsValid()
{
    return static_cast<int32_t>(p_Type) >= static_cast<int32_t>(CT::Text);
}

// ---- Plain text ----------------------------------------------------------------

QString IDML_Content::ToString()
{
    // Asked before the switch, so special characters share one marker and do not reach the warning
    // for unknown kinds.
    if (IDML_Global::IsSpecialCharacter(p_Type)) return QString(QChar(kSpecialMarker));
    switch (p_Type) {
    case CT::Text:
    case CT::FootnoteText: {
        const QString text = p_Value.ToText();
        return text.isEmpty() ? text : NormalisedText(text);
    }
    case CT::ParagraphBreak:
        return QString(QChar(kCarriageReturn));
    case CT::NextColumnBreak:
    case CT::NextFrameBreak:
    case CT::NextPageBreak:
    case CT::NextOddPageBreak:
    case CT::NextEvenPageBreak:
        return QString(QChar(kBreakMarker));
    case CT::Hyperlink: {
        if (const auto hyperlink = p_Value.ToObjectAs<IDML_Hyperlink>()) return hyperlink->ToString();
        VizuModule_Log::LogError(
            QStringLiteral("IDML_Content.ToString : Contents value isn't an IDML_Hyperlink."));
        return {};
    }
    case CT::PageItem:
    case CT::Footnote:
        return QString(QChar(kPageItemMarker));
    case CT::Table:
        return QString(QChar(kTableMarker));
    // These kinds add nothing to the plain text and are listed so that they do not log the warning
    // below.
    case CT::PageItemGenerated:
    case CT::CData:
    case CT::Comment:
        return {};
    default:
        break;
    }
    VizuModule_Log::LogWarning(QStringLiteral("IDML_Content.ToString : Unknown content type: ") +
                               QString::number(static_cast<int32_t>(p_Type)));
    return {};
}

QStringList IDML_Content::XMLTags()
{
    static const QStringList tags{QStringLiteral("Content"),
                                  QStringLiteral("HyperlinkTextSource"),
                                  QStringLiteral("TextVariableInstance"),
                                  QStringLiteral("Br"),
                                  QStringLiteral("Textframe"),
                                  QStringLiteral("GraphicLine"),
                                  QStringLiteral("Polygon"),
                                  QStringLiteral("Group"),
                                  QStringLiteral("Rectangle"),
                                  QStringLiteral("Oval"),
                                  QStringLiteral("Table"),
                                  QStringLiteral("Footnote")};
    return tags;
}

// ---- Tear-down ---------------------------------------------------------------

void IDML_Content::Destructor()
{
    // Releases the value and any pending element, but not the links to lists: the owners are
    // expected to have removed the item already.
    p_Value = Variant();
    if (p_Rare) {
        p_Rare->fromElement.reset();
        DropRareIfEmpty();
    }
    p_Changed = true;
    // HasParent prunes expired links first, so only a list that still exists causes the warning.
    if (HasParent())
        VizuModule_Log::LogWarning(QStringLiteral("IDML_Content.Destructor : Still has a parent."));
}
