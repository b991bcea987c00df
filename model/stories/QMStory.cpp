/*
 * Answers questions about a story held in two versions by forwarding each one to a fixed version.
 * Structure, nesting, type and used styles come from the original, while text, ID, flags and XML
 * output come from the edited story. The Constructor has to run before such a question is asked,
 * because the forwarding passes through a nil check that throws NilObjectException when the story
 * is missing. Parent ID and styles are handed to both versions so that they stay in step. The rest
 * is the pair's own state: the cached original length, the previews, the list of documents with a
 * broken fill, and the tear-down that lets all held objects go.
 */
#include "model/stories/QMStory.h"

#include "framework/XmlDocument.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/FTSpecialChar.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Attribute keys under which the flags sit on the edited story. Reader and writer share each
// constant, so a flag is always looked up under the key it was stored with.
const QString kQuillmateLocked = QStringLiteral("QuillmateLocked");
const QString kFrettled = QStringLiteral("Frettled");
const QString kMasterStory = QStringLiteral("MasterStory");
const QString kPasteboardStory = QStringLiteral("PasteboardStory");

// Line feeds as "¬", carriage returns as "¶".
void ShowLineEnds(QString& text)
{
    // One character replaces one character, so the length and all positions stay the same. A
    // carriage return followed by a line feed shows as "¶¬".
    text.replace(QChar(10), QChar(0x00AC));
    text.replace(QChar(13), QChar(0x00B6));
}

// Appends the run's text until the text holds count characters. Only the
// plain containers, whose text is their children's, are walked; any other
// run gives its own text whole.
void AppendTextStart(IDML_StyleRun& run, int32_t count, QString& text)
{
    // Also ends the recursion: once a nested call has filled the text, the callers' loops stop on
    // the same test.
    if (text.size() >= count) return;
    // Through the reference typeid gives the run's dynamic type, and the comparison is exact. A
    // class derived from one of the three containers is not walked but asked for its own text,
    // which may differ from its children's.
    const std::type_info& type = typeid(run);
    if (type != typeid(IDML_StyleRun) && type != typeid(IDML_ParagraphStyleRun) &&
        type != typeid(IDML_Story)) {
        // Added whole, so the text may overshoot. With count 5 and the runs "abc" and "defgh" it
        // ends as "abcdefgh", 8 characters, and the caller has to cut it to "abcde".
        text += run.ToString();
        return;
    }
    // The bound is the last valid index, not a count, hence the <=. The size is tested before each
    // child, so later runs are not read once enough text is there.
    for (int32_t i = 0; i <= run.GetStyleRunsUbound() && text.size() < count; ++i)
        if (const IDML_StyleRunPtr child = run.GetStyleRun(i)) AppendTextStart(*child, count, text);
}

// The story to ask; the missing-object error to the caller when there is none.
IDML_Story& Require(const std::shared_ptr<IDML_Story>& story, const char* label)
{
    if (!story)
        throw NilObjectException(QStringLiteral("QMStory : ") + QLatin1String(label) +
                                 QStringLiteral(" Is nil."));
    // The reference stays good only while something still holds the story; the pair's tear-down
    // drops its own hold.
    return *story;
}

} // namespace

QMStoryPtr QMStory::New(const std::shared_ptr<IDML_Story>& original,
                        const std::shared_ptr<IDML_Story>& edited)
{
    // Names the exact class to make; a derived pair gets the same two steps by calling NewAs with
    // its own type.
    return NewAs<QMStory>(original, edited);
}

QMStoryPtr QMStory::New(const XmlNode& original, const XmlNode& edited)
{
    auto story = std::make_shared<QMStory>();
    // Called on the finished object, because virtual calls made inside a C++ constructor would not
    // reach a derived class.
    story->Constructor(original, edited);
    return story;
}

QMStory::QMStory() : p_Attributes(std::make_shared<Dictionary>()) {}

// Puts the pair's basic state back first and then takes the stories. Both checks stand before both
// assignments, so a newly made pair ends up with two stories or with none, never with just one.
void QMStory::Constructor(const std::shared_ptr<IDML_Story>& original,
                          const std::shared_ptr<IDML_Story>& edited)
{
    static const QString method = QStringLiteral("QMStory.Constructor");
    p_Attributes = std::make_shared<Dictionary>();
    p_Previews.clear();
    p_PreviewsDropped = false;
    // -1 means not counted yet. A length kept from an earlier original would otherwise be answered
    // for the new one.
    p_OriginalIDMLStoryLength = -1;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(original), QStringLiteral("Original Story"),
                                              true))
        return;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(edited), QStringLiteral("Frettled Story"),
                                              true))
        return;
    p_OriginalIDMLStory = original;
    p_FrettledIDMLStory = edited;
}

void QMStory::Constructor(const XmlNode& original, const XmlNode& edited)
{
    Constructor(IDML_Story::New(original), IDML_Story::New(edited));
}

// ---- Attributes ----------------------------------------------------------------------

Variant QMStory::Attrib(const QString& key)
{
    VizuModule_Log::LogError(QStringLiteral("QMStory.Attrib : Invalid QMStory attribute: ") + key);
    return Variant(QString());
}

void QMStory::Attrib(const QString& key, const Variant& value)
{
    // The key test ignores letter case. The dictionary is tested first because the tear-down lets
    // it go, so a late call does nothing instead of following a nil pointer.
    if (p_Attributes && AttribKeys().contains(key, Qt::CaseInsensitive)) p_Attributes->SetValue(key, value);
}

QStringList QMStory::AttribKeys()
{
    return p_AttributesKeys;
}

// Compares the attribute as text, ignoring case, so "true" and "True" both count as set. Any other
// text, such as "1" or an empty one, reads as false.
bool QMStory::ReadFlag(const QString& key)
{
    return Require(p_FrettledIDMLStory, "Frettled Story")
               .Attrib(key)
               .ToText()
               .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void QMStory::WriteFlag(const QString& key, bool flag)
{
    Require(p_FrettledIDMLStory, "Frettled Story").Attrib(key, Variant(flag));
}

bool QMStory::IsLocked()
{
    // The unreadable mark is tested first and wins: SetLocked(false) clears only the stored flag,
    // and such a pair still answers true. The edited story is not even asked in that case.
    return p_Unreadable || ReadFlag(kQuillmateLocked);
}

void QMStory::SetLocked(bool flag)
{
    WriteFlag(kQuillmateLocked, flag);
}

bool QMStory::IsFrettled()
{
    return ReadFlag(kFrettled);
}

void QMStory::SetFrettled(bool flag)
{
    WriteFlag(kFrettled, flag);
}

bool QMStory::IsMasterStory()
{
    return ReadFlag(kMasterStory);
}

void QMStory::SetIsMasterStory(bool flag)
{
    WriteFlag(kMasterStory, flag);
}

bool QMStory::IsPasteboardStory()
{
    return ReadFlag(kPasteboardStory);
}

void QMStory::SetIsPasteboardStory(bool flag)
{
    WriteFlag(kPasteboardStory, flag);
}

// ---- Identity ------------------------------------------------------------------------

QString QMStory::cp_ID() const
{
    if (!p_FrettledIDMLStory)
        throw NilObjectException(QStringLiteral("QMStory.cp_ID : Frettled Story Is nil."));
    return p_FrettledIDMLStory->cp_ID();
}

void QMStory::cp_ID(const QString& id)
{
    // Only the edited story is given the new ID here; the original is not touched.
    if (!p_FrettledIDMLStory)
        throw NilObjectException(QStringLiteral("QMStory.cp_ID : Frettled Story Is nil."));
    p_FrettledIDMLStory->cp_ID(id);
}

Variant QMStory::GetID()
{
    return Variant(cp_ID());
}

void QMStory::SetID(const Variant& id)
{
    cp_ID(id.ToText());
}

IDML_Global::e_IDML_StoryType QMStory::cp_Type() const
{
    // The type is read from the original, so IsCell and IsFootnote need that story and throw
    // without it.
    if (!p_OriginalIDMLStory)
        throw NilObjectException(QStringLiteral("QMStory.cp_Type : Original Story Is nil."));
    return p_OriginalIDMLStory->cp_Type();
}

bool QMStory::Equals(const std::shared_ptr<VizuEqualsObj>&)
{
    return false;
}

QString QMStory::ToString()
{
    return QStringLiteral("Story #") + cp_ID();
}

bool QMStory::IsValid()
{
    static const QString method = QStringLiteral("QMStory.IsValid");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_FrettledIDMLStory),
                                              QStringLiteral("Frettled IDML Story"), true))
        return false;
    // Tells a torn-down pair from one that simply has no previews. An empty preview map alone does
    // not make the pair invalid.
    if (p_PreviewsDropped) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Story Previews"), false);
        return false;
    }
    return true;
}

// ---- The story's structure (original) -----------------------------------------------

bool QMStory::ContainsTable()
{
    return Require(p_OriginalIDMLStory, "Original Story").ContainsTable();
}

QStringList QMStory::GetCellStoryIDs()
{
    return Require(p_OriginalIDMLStory, "Original Story").GetCellStoryIDs();
}

QStringList QMStory::GetFootnoteStoryIDs()
{
    return Require(p_OriginalIDMLStory, "Original Story").GetFootnoteStoryIDs();
}

QStringList QMStory::GetNestedPageItemXMLStrings(bool all)
{
    return Require(p_OriginalIDMLStory, "Original Story").GetNestedPageItemXMLStrings(all);
}

QStringList QMStory::GetNestedTextVariableXMLStrings(bool all)
{
    return Require(p_OriginalIDMLStory, "Original Story").GetNestedTextVariableXMLStrings(all);
}

QList<IDML_StoryObjPtr> QMStory::GetNestedStoryObjects(bool all)
{
    QList<IDML_StoryObjPtr> objects =
        Require(p_OriginalIDMLStory, "Original Story").GetNestedStoryObjects(all);
    // Appended as they come, with no matching between the versions, so a table or footnote present
    // in both is represented by an object from each.
    objects << Require(p_FrettledIDMLStory, "Frettled Story").GetNestedStoryObjects(all);
    return objects;
}

// Tries nested story objects first and anchored page items second. The page items are reached only
// when there is no story object or the first one is neither footnote nor table.
QString QMStory::GetFirstChildStoryID()
{
    IDML_Story& original = Require(p_OriginalIDMLStory, "Original Story");
    const QList<IDML_StoryObjPtr> objects = original.GetNestedStoryObjects(false);
    if (!objects.isEmpty()) {
        const IDML_StoryObjPtr& first = objects.first();
        if (const auto footnote = std::dynamic_pointer_cast<IDML_Footnote>(first)) return footnote->cp_ID();
        // The table's answer is final, even when it is empty; page items are not tried after it.
        if (const auto table = std::dynamic_pointer_cast<IDML_Table>(first))
            return table->GetFirstChildStoryID();
    }
    const QStringList pageItems = original.GetNestedPageItemXMLStrings(false);
    if (pageItems.isEmpty()) return {};
    const XmlDocumentPtr parsed = XmlDocument::Create();
    parsed->SetPreserveWhitespace(true);
    parsed->LoadXml(pageItems.first());
    const XmlNode root = parsed->DocumentElement();
    // Only the first page item is parsed. If its root element is something other than a text
    // frame, the answer is empty text.
    if (root.IsNull() || !root.NameIs(QLatin1StringView("TextFrame"))) return {};
    return root.GetAttribute(QStringLiteral("ParentStory"));
}

int32_t QMStory::GetOriginalLength()
{
    // Tests for below 0, not for 0, so an empty original with length 0 is also counted just once.
    if (p_OriginalIDMLStoryLength < 0)
        p_OriginalIDMLStoryLength = Require(p_OriginalIDMLStory, "Original Story").GetLength();
    return p_OriginalIDMLStoryLength;
}

IDML_StyleRunPtr QMStory::GetOriginalStyleRun(int32_t index)
{
    return Require(p_OriginalIDMLStory, "Original Story").GetStyleRun(index);
}

int32_t QMStory::GetOriginalStyleRunsUbound()
{
    return Require(p_OriginalIDMLStory, "Original Story").GetStyleRunsUbound();
}

QString QMStory::GetParentStoryID()
{
    return Require(p_OriginalIDMLStory, "Original Story").GetParentStoryID();
}

std::shared_ptr<VizuLocation> QMStory::GetPositionInTable()
{
    return Require(p_OriginalIDMLStory, "Original Story").GetPositionInTable();
}

QList<int32_t> QMStory::GetUsedCombinedStyleIDs()
{
    return Require(p_OriginalIDMLStory, "Original Story").GetUsedCombinedStyleIDs();
}

bool QMStory::HasCell()
{
    // Goes through the virtual list method, so a derived class that changes the list changes this
    // answer too. The same holds for the other Has questions built on a list or ID.
    return !GetCellStoryIDs().isEmpty();
}

bool QMStory::HasFootnote()
{
    return !GetFootnoteStoryIDs().isEmpty();
}

bool QMStory::HasNested()
{
    return !GetNestedPageItemXMLStrings(false).isEmpty();
}

bool QMStory::HasParent()
{
    return !GetParentStoryID().isEmpty();
}

bool QMStory::HasPreviews()
{
    return !p_Previews.empty();
}

bool QMStory::IsCell()
{
    return cp_Type() == IDML_Global::e_IDML_StoryType::Cell;
}

bool QMStory::IsFootnote()
{
    return cp_Type() == IDML_Global::e_IDML_StoryType::Footnote;
}

bool QMStory::IsOriginalEmpty()
{
    return Require(p_OriginalIDMLStory, "Original Story").IsEmpty();
}

void QMStory::SetParentStoryID(const QString& id)
{
    // Both versions get the ID although GetParentStoryID reads the original only; the edited story
    // must carry the same parent.
    Require(p_OriginalIDMLStory, "Original Story").SetParentStoryID(id);
    Require(p_FrettledIDMLStory, "Frettled Story").SetParentStoryID(id);
}

void QMStory::LoadStyles(const StylesPtr& styles, const CombStylesPtr& combStyles)
{
    Require(p_OriginalIDMLStory, "Original Story").LoadStyles(styles, combStyles);
    Require(p_FrettledIDMLStory, "Frettled Story").LoadStyles(styles, combStyles);
}

namespace {

// Whether a combined style of the registry that the story uses passes the test.
bool AnyUsedStyle(const QList<int32_t>& used, const std::shared_ptr<QMCombStyles>& combStyles,
                  bool (QMCombStyle::*test)())
{
    // Without a registry no style can be tested, so the answer is false, not an error.
    if (!combStyles) return false;
    for (const VizuDataObjPtr& data : combStyles->GetDataValues()) {
        const auto style = std::dynamic_pointer_cast<QMCombStyle>(data);
        // Walks the registry and skips unused styles. With used IDs 3 and 7 and a registry of 1, 3
        // and 5, only style 3 is tested; ID 7 has no entry and is passed over silently.
        if (style && used.contains(style->cp_ID()) && ((*style).*test)()) return true;
    }
    return false;
}

} // namespace

bool QMStory::HasLightColoredFonts(const CombStylesPtr& combStyles)
{
    // The used IDs are fetched before the registry is looked at, so a missing original throws even
    // when the registry is nil.
    return AnyUsedStyle(GetUsedCombinedStyleIDs(), combStyles, &QMCombStyle::HasLightColoredFont);
}

bool QMStory::HasSmallFontSize(const CombStylesPtr& combStyles)
{
    return AnyUsedStyle(GetUsedCombinedStyleIDs(), combStyles, &QMCombStyle::HasSmallFontSize);
}

// ---- The edited story ------------------------------------------------------------------

QString QMStory::GetContents(bool showLineEnds)
{
    // Builds the text of the whole story and, unlike GetContentsStart, puts no mark in front of an
    // unreadable one.
    QString text = Require(p_FrettledIDMLStory, "Frettled Story").ToString();
    if (showLineEnds) ShowLineEnds(text);
    return text;
}

QString QMStory::GetContentsStart(bool showLineEnds, int32_t count)
{
    IDML_Story& story = Require(p_FrettledIDMLStory, "Frettled Story");
    // An unreadable story says so wherever its start is shown.
    QString text = p_Unreadable
                       ? VizuConstUtil_Language::GetTextMessage(QStringLiteral("UnreadableStoryMark"), false)
                       : QString();
    // The text may already hold the unreadable mark, which counts towards the limit: a mark of 12
    // characters with count 20 leaves room for 8 of the story. A negative count is taken as 0 and
    // gives empty text.
    AppendTextStart(story, std::max(count, 0), text);
    text.truncate(std::max(count, 0));
    // Done after the cut; since the replacement keeps the length, the result still has at most
    // count characters.
    if (showLineEnds) ShowLineEnds(text);
    return text;
}

int32_t QMStory::GetFrettledLength()
{
    return Require(p_FrettledIDMLStory, "Frettled Story").GetLength();
}

IDML_StyleRunPtr QMStory::GetFrettledStyleRun(int32_t index)
{
    return Require(p_FrettledIDMLStory, "Frettled Story").GetStyleRun(index);
}

int32_t QMStory::GetFrettledStyleRunsUbound()
{
    return Require(p_FrettledIDMLStory, "Frettled Story").GetStyleRunsUbound();
}

bool QMStory::IsFrettledEmpty()
{
    return Require(p_FrettledIDMLStory, "Frettled Story").IsEmpty();
}

QStringList QMStory::GetXMLChildTags()
{
    return Require(p_FrettledIDMLStory, "Frettled Story").GetXMLChildTags();
}

QStringList QMStory::GetXMLTags()
{
    return Require(p_FrettledIDMLStory, "Frettled Story").GetXMLTags();
}

XmlNode QMStory::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    return Require(p_FrettledIDMLStory, "Frettled Story").GetXMLObject(document, options);
}

XmlDocumentPtr QMStory::FrettledFile() const
{
    // Gives nil without an edited story, where the other questions to that story throw.
    return p_FrettledIDMLStory ? p_FrettledIDMLStory->GetElement().OwnerDocument() : nullptr;
}

void QMStory::Load(const XmlNode&) {}

// ---- The editor document ---------------------------------------------------------------

void QMStory::MarkUnusable(const FTDocumentPtr& document, bool unusable)
{
    // Clears out entries of documents that no longer exist together with any entry for this one.
    // The list therefore holds a document at most once, and a call with false is all it takes to
    // lift the mark.
    std::erase_if(p_UnusableDocuments, [&document](const std::weak_ptr<FTDocument>& held) {
        const FTDocumentPtr locked = held.lock();
        return !locked || locked == document;
    });
    // Kept as a weak reference, so being on the list does not keep a document alive.
    if (unusable && document) p_UnusableDocuments.push_back(document);
}

bool QMStory::IsDocumentUnusable(const FTDocumentPtr& document) const
{
    // The nil test matters: an expired entry locks to nil and would otherwise match a nil
    // document.
    return document && std::any_of(p_UnusableDocuments.cbegin(), p_UnusableDocuments.cend(),
                                   [&document](const std::weak_ptr<FTDocument>& held) {
                                       return held.lock() == document;
                                   });
}

// ---- Tear-down -------------------------------------------------------------------------

void QMStory::Destructor()
{
    // The object itself lives on after this. Questions that need a story now throw, and IsValid
    // answers false.
    p_OriginalIDMLStory.reset();
    p_FrettledIDMLStory.reset();
    if (p_Attributes) {
        // Emptied before it is let go, so another holder of the same dictionary is left without
        // the entries.
        p_Attributes->Clear();
        p_Attributes.reset();
    }
    p_Previews.clear();
    // Set along with the clearing because an empty map alone cannot show that the previews were
    // dropped.
    p_PreviewsDropped = true;
    // A control may still show the document: only the reference goes.
    p_Document.reset();
    p_AttributesKeys.clear();
    p_SpecialChars.clear();
    p_SpecialCharContents.clear();
    p_UnusableDocuments.clear();
    p_SortText.reset();
}
