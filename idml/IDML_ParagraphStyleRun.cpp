/*
 * Turns a paragraph range element into a run with an applied style, formatting of its own and
 * child runs, and writes it back with as little change as it can. Loading puts off two things: the
 * manual style is parsed when first asked for, and the child ranges may stay as waiting reads
 * until MakePendingRuns builds them. Code that needs the style therefore calls EnsureManualStyle
 * first, and code that needs the ranges looks at p_RunsPending. UpdateElements patches the element
 * that was read where it may, and otherwise hands out newly built ones.
 */
#include "idml/IDML_ParagraphStyleRun.h"

#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"

std::shared_ptr<IDML_ParagraphStyleRun> IDML_ParagraphStyleRun::New(const QString& id,
                                                                    const IDML_StylePtr& manualStyle,
                                                                    const IDML_StyleRunPtr& parent)
{
    auto run = std::make_shared<IDML_ParagraphStyleRun>();
    run->Constructor(id, manualStyle, parent);
    return run;
}

void IDML_ParagraphStyleRun::Constructor(const QString& id, const IDML_StylePtr& manualStyle,
                                         const IDML_StyleRunPtr& parent)
{
    Setup(id, parent);
    // On a new run any style but nil differs from the nil one held, so it counts as a change for
    // UpdateElements; passing nil changes nothing.
    SetManualStyle(manualStyle);
}

namespace {

// LoadContents takes every accepted element that is not a CharacterStyleRange for a hyperlink
// source, so a third name added here needs a branch there too.
bool IsRunElement(const XmlNode& child)
{
    return child.NameIs(QLatin1StringView("CharacterStyleRange")) ||
           child.NameIs(QLatin1StringView("HyperlinkTextSource"));
}

} // namespace

void IDML_ParagraphStyleRun::Destructor()
{
    // Ranges never made need no tear-down.
    p_RunsPending = false;
    p_WaitingReads.clear();
    IDML_StyleRun::Destructor();
    p_ManualStyle.reset();
    // Left set, this would let the next GetManualStyle parse the style again from an element still
    // held.
    p_StylePending = false;
}

void IDML_ParagraphStyleRun::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_ParagraphStyleRun.Load"), node, *this,
                                           QStringLiteral("XML Paragraph Style Run Object")))
        return;
    // Mostly the same style over a story's ranges: one text for them all.
    thread_local XmlValueCache applied;
    p_ID = node.GetAttribute(QLatin1StringView("AppliedParagraphStyle"), applied);
    LoadContents(node);
    // Read from the element when first asked for: a story is mostly loaded
    // and written back without its ranges' formatting being looked at.
    p_StylePending = true;
    LoadedFrom(node);
}

void IDML_ParagraphStyleRun::LoadContents(const XmlNode& node)
{
    if (WaitForRanges(node)) return;
    // Children of other kinds stay in the element read, where they stand;
    // ranges inside XML elements are read through them.
    const IDML_StyleRunPtr self = shared_from_this();
    IDML_ConstUtil_XML::ForEachRunElement(node, IsRunElement, [&](const XmlNode& child, int depth) {
        if (child.NameIs(QLatin1StringView("CharacterStyleRange")))
            AddLoadedStyleRun(NewFromXML<IDML_CharacterStyleRun>(child, self), depth);
        else
            AddLoadedStyleRun(NewFromXML<IDML_HyperlinkStyleRun>(child, self), depth);
    });
}

// All or nothing: the reads are collected first, and page items are marked only once every child
// may wait. With two character ranges and then a HyperlinkTextSource, both reads are dropped,
// nothing has been marked, and LoadContents builds all three runs.
bool IDML_ParagraphStyleRun::WaitForRanges(const XmlNode& node)
{
    using Read = IDML_CharacterStyleRun::WaitingRead;
    QVarLengthArray<Read, 1> reads;
    bool mayWait = true;
    bool pageItems = false;
    IDML_ConstUtil_XML::ForEachRunElement(node, IsRunElement, [&](const XmlNode& child, int depth) {
        // The callback cannot end the walk, so after the first refusal it passes over the
        // remaining children.
        if (!mayWait) return;
        Read read;
        read.element = child;
        read.wrapperDepth = depth;
        // A hyperlink source fails the name test and never reaches MayWait. The page items are
        // looked at only after that call, which is handed the read to work on.
        mayWait = child.NameIs(QLatin1StringView("CharacterStyleRange")) &&
                  IDML_CharacterStyleRun::MayWait(child, read);
        pageItems = pageItems || !read.pageItems.isEmpty();
        if (mayWait) reads.push_back(std::move(read));
    });
    if (!mayWait) return false;
    // Without a story to name the page items the ranges' reads log it: made now.
    const QString storyID = pageItems ? ValidStoryID() : QString();
    if (pageItems && storyID.isEmpty()) return false;
    for (const Read& read : reads)
        IDML_CharacterStyleRun::MarkPageItems(read.pageItems, storyID);
    p_WaitingReads = std::move(reads);
    p_WaitingStoryID = storyID;
    p_WaitingUnmarked = false;
    // A paragraph without child runs also gets here and returns true, but with no reads there is
    // nothing pending.
    p_RunsPending = !p_WaitingReads.isEmpty();
    return true;
}

void IDML_ParagraphStyleRun::MakePendingRuns()
{
    // Lowered before the loop, so that code reached while the runs are made no longer sees them as
    // pending.
    p_RunsPending = false;
    const IDML_StyleRunPtr self = shared_from_this();
    // Listed as read: the runs count as unchanged.
    for (const auto& read : std::exchange(p_WaitingReads, {}))
        p_StyleRuns.append(
            IDML_CharacterStyleRun::NewFromWaitingRead(read, p_WaitingStoryID, p_WaitingUnmarked, self));
    // Cleared only now, as each run made above is given this ID.
    p_WaitingStoryID.clear();
}

void IDML_ParagraphStyleRun::AppendNested(QList<IDML_StoryObjPtr>& objects,
                                          QList<IDML_ElementText>& pageItems,
                                          QList<IDML_ElementText>& textVariables)
{
    // IDML_Story::GatherNested calls this for each range while the story loads, so the waiting
    // ranges must be answered for here without being made.
    if (!p_RunsPending) {
        IDML_StyleRun::AppendNested(objects, pageItems, textVariables);
        return;
    }
    // Ranges still to be made hold no nested objects but their page items.
    for (const auto& read : p_WaitingReads)
        IDML_CharacterStyleRun::AppendPageItemTexts(read.pageItems, p_WaitingStoryID, pageItems);
}

// Formatting is kept under prefixed keys, so an attribute and a property of the same name stay
// apart: Justification="CenterAlign" is stored as "XML_ATTRIBUTE:Justification" with the value
// "CenterAlign", and a Leading child of Properties goes under "XML_PROPERTY:Leading". The applied
// style is left out because p_ID holds it.
void IDML_ParagraphStyleRun::LoadStyle(const XmlNode& node)
{
    auto attributes = std::make_shared<Dictionary>();
    const int count = node.AttributeCount();
    for (int i = 0; i < count; ++i) {
        const XmlNode attribute = node.GetAttributeNode(i);
        if (attribute.NameIs(QLatin1StringView("xmlns:xml")) ||
            attribute.NameIs(QLatin1StringView("AppliedParagraphStyle")))
            continue;
        attributes->SetValue(QStringLiteral("XML_ATTRIBUTE:") + attribute.Name(), Variant(attribute.Value()));
    }
    const XmlNode properties = VizuConstUtil_XML::GetChildXMLNode(node, QStringLiteral("Properties"));
    if (!properties.IsNull()) {
        for (XmlNode child = properties.FirstChild(); !child.IsNull(); child.MoveToNextSibling()) {
            if (child.NameIs(QLatin1StringView("#text")) || child.NameIs(QLatin1StringView("#comment")))
                continue;
            attributes->SetValue(QStringLiteral("XML_PROPERTY:") + child.Name(), Variant(child.ToString()));
        }
    }
    // Nil stands for "no formatting of its own", which is what HasManualStyle reports. A range
    // with only AppliedParagraphStyle collects 0 entries and ends up here as nil.
    // IDML_Story::LoadStyles gives the style its ID later.
    p_ManualStyle = attributes->Count() == 0 ? IDML_StylePtr() : IDML_Style::New(QString(), attributes);
}

QStringList IDML_ParagraphStyleRun::GetXMLTags()
{
    static const QStringList tags{QStringLiteral("ParagraphStyleRange")};
    return tags;
}

QStringList IDML_ParagraphStyleRun::GetXMLChildTags()
{
    static const QStringList tags{QStringLiteral("CharacterStyleRange"),
                                  QStringLiteral("HyperlinkTextSource")};
    return tags;
}

XmlNode IDML_ParagraphStyleRun::GetXMLProperties(XmlDocument& document, VizuXMLExportOptions& options)
{
    return BuildProperties(GetManualStyle(), document, options);
}

XmlNode IDML_ParagraphStyleRun::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    XmlNode element = document.CreateElement(QStringLiteral("ParagraphStyleRange"));
    WriteAppliedStyle(element, QStringLiteral("AppliedParagraphStyle"));
    WriteKeptAttributes(GetManualStyle(), element);
    options.IncrementLinePrefix();
    const XmlNode properties = GetXMLProperties(document, options);
    // An empty Properties element is not written.
    if (!properties.IsNull() && properties.ChildCount() > 0) {
        VizuConstUtil_XML::AppendNewLine(element, document, options);
        VizuConstUtil_XML::AppendNode(element, properties);
    }
    AppendChildElements(element, document, options);
    // Stepped back before the last line break, so that the end tag lines up with the start tag and
    // not with the children.
    options.DecrementLinePrefix();
    // The end tag on its own line whenever the range holds anything, as InDesign writes it.
    if (element.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(element, document, options);
    RestoreAttributeOrder(element);
    return element;
}

void IDML_ParagraphStyleRun::EnsureManualStyle()
{
    // The style is parsed at most once for each load; with no element held it simply stays as it
    // is.
    if (!p_StylePending) return;
    p_StylePending = false;
    if (!p_Element.IsNull()) LoadStyle(p_Element);
}

IDML_StylePtr IDML_ParagraphStyleRun::GetManualStyle()
{
    EnsureManualStyle();
    return p_ManualStyle;
}

QString IDML_ParagraphStyleRun::GetManualStyleID()
{
    EnsureManualStyle();
    return p_ManualStyle ? p_ManualStyle->cp_ID() : QString();
}

bool IDML_ParagraphStyleRun::HasManualStyle()
{
    EnsureManualStyle();
    return static_cast<bool>(p_ManualStyle);
}

void IDML_ParagraphStyleRun::SetManualStyle(const IDML_StylePtr& manualStyle)
{
    EnsureManualStyle();
    if (manualStyle == p_ManualStyle) return;
    // Swapping in an equal style replaces the object but leaves the flag alone, so formatting in
    // the element is not rewritten. Going from nil to a style, or from a style to nil, always
    // counts as a change.
    if (!manualStyle || !p_ManualStyle || !manualStyle->Equals(p_ManualStyle)) p_StyleChanged = true;
    p_ManualStyle = manualStyle;
}

void IDML_ParagraphStyleRun::UpdateElements(XmlDocument& document, VizuXMLExportOptions& options,
                                            ElementList& elements)
{
    if (!WritesInPlace(document)) {
        AppendAll(elements, GetXMLObjects(document, options));
        return;
    }
    // Read before the element changes.
    if (p_ID != p_LoadedID || p_ChildrenChanged) EnsureManualStyle();
    UpdateAppliedStyle(QStringLiteral("AppliedParagraphStyle"));
    options.IncrementLinePrefix();
    if (p_StyleChanged)
        UpdateKeptStyle(p_ManualStyle, {QStringLiteral("AppliedParagraphStyle")}, document, options);
    if (p_RunsPending) {
        // Ranges never made stand as read: only their page items' marks go.
        for (const auto& read : p_WaitingReads)
            IDML_CharacterStyleRun::UnmarkPageItems(read.pageItems);
        // Remembered for MakePendingRuns: runs made after this write-back must be told that their
        // page items no longer carry the marks.
        p_WaitingUnmarked = true;
    } else {
        UpdateChildElements(p_Element, document, options);
    }
    options.DecrementLinePrefix();
    elements << p_Element;
}

QList<std::shared_ptr<IDML_ParagraphStyleRun>> IDML_ParagraphStyleRun::GetParargaphStyleRuns()
{
    // A paragraph range is its own single paragraph run; its children are not searched for more.
    return {std::static_pointer_cast<IDML_ParagraphStyleRun>(shared_from_this())};
}
