/*
 * Builds the one-character markers of a story, compares and copies them, and writes them to XML
 * and RTF. The factories and clone go through make, then fill in the story, content type or table
 * data that the constructor does not take. The story collection is shared by the whole process
 * behind a mutex: Setup replaces it and p_Stories hands it out. Saving and loading are not
 * symmetrical, since Event_SaveXML writes four kinds but fromXML rebuilds just IDMLCHAR.
 */
#include "FTSpecialChar.h"

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "textkit/rtf/RTFWriter.h"

#include <mutex>
#include <utility>

namespace {

using e_SpecialCharType = QMTypes::e_SpecialCharType;
using ContentType = IDML_Global::e_IDML_ContentType;

// Boxed markers share one height and differ in width by kind; a table marker takes its size from
// its own bounds instead.
constexpr int32_t kMarkerHeight = 15;
constexpr int32_t kFootnoteWidth = 43;
constexpr int32_t kPageItemWidth = 47;
constexpr int32_t kIDMLCharWidth = 75;

// The stories are set while an assignment loads (a task thread) and read
// when a marker is clicked.
std::mutex g_storiesMutex;
std::shared_ptr<FTSpecialChar::StoryCollection> g_stories;

// Unlisted types, text variables among them, fall to the default and give an undeletable marker,
// so a new content type stays protected until it is added here.
bool DeletableContent(ContentType contentType)
{
    switch (contentType) {
    case ContentType::AutoPageNumber:
    case ContentType::NextPageNumber:
    case ContentType::PrevPageNumber:
    case ContentType::SectionMarker:
    case ContentType::RightIndentTab:
    case ContentType::IndentHereTab:
    case ContentType::EndNestedStyle:
        return true;
    default:
        return false;
    }
}

// These texts are the saved "Type" values, and fromXML compares against "IDMLCHAR", so a change to
// that one must be made in both places. A kind outside the switch gives an empty string, on which
// Event_SaveXML stops early.
QString TypeText(e_SpecialCharType type)
{
    switch (type) {
    case e_SpecialCharType::FOOTNOTE:
        return QStringLiteral("FOOTNOTE");
    case e_SpecialCharType::TABLE:
        return QStringLiteral("TABLE");
    case e_SpecialCharType::PAGEITEM:
        return QStringLiteral("PAGEITEM");
    case e_SpecialCharType::IDMLCHAR:
        return QStringLiteral("IDMLCHAR");
    }
    return {};
}

} // namespace

void FTSpecialChar::Setup(std::shared_ptr<StoryCollection> stories)
{
    const std::lock_guard lock(g_storiesMutex);
    // If this drops the last reference to the previous collection, its destructor runs while the
    // lock is held. That destructor must therefore not call Setup or p_Stories, as the mutex is
    // not recursive.
    g_stories = std::move(stories);
}

std::shared_ptr<FTSpecialChar::StoryCollection> FTSpecialChar::p_Stories()
{
    const std::lock_guard lock(g_storiesMutex);
    // Returns its own shared reference, so a caller can go on using the collection after the lock
    // is released and even after Setup has replaced it.
    return g_stories;
}

// The size goes to the base class and is also kept here, because drawing, Equals and clone read
// p_Width and p_Height. Story, content type and table fields hold their defaults until a factory
// sets them.
FTSpecialChar::FTSpecialChar(ConstructionKey, e_SpecialCharType kind, int32_t width, int32_t height,
                             bool canDelete, const DictionaryPtr& hyperlinkInfo, int32_t combStyleID,
                             FormattedText* control)
    : FTCustom(control, width, height, true, false), p_CanDelete(canDelete), p_CombStyleID(combStyleID),
      p_Height(height), p_HyperlinkInfo(hyperlinkInfo), p_Type(kind), p_Width(width)
{
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::make(e_SpecialCharType kind, int32_t width, int32_t height,
                                                   bool canDelete, const DictionaryPtr& hyperlinkInfo,
                                                   int32_t combStyleID, FormattedText* control)
{
    // The key's type is private to the class, which lets FTCustom::create call the public
    // constructor while the factories remain the intended way in.
    return FTCustom::create<FTSpecialChar>(ConstructionKey{}, kind, width, height, canDelete, hyperlinkInfo,
                                           combStyleID, control);
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::CreateFootnoteSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                        int32_t combStyleID,
                                                                        FormattedText* control,
                                                                        const QString& storyID)
{
    auto marker = make(e_SpecialCharType::FOOTNOTE, kFootnoteWidth, kMarkerHeight, false, hyperlinkInfo,
                       combStyleID, control);
    // The id is stored unchecked. HandleEvent_MouseDown tests for an empty or unknown id at click
    // time, so a marker may be made before its story is known to the collection.
    marker->p_StoryID = storyID;
    return marker;
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::CreatePageItemSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                        int32_t combStyleID,
                                                                        FormattedText* control,
                                                                        const QString& storyID)
{
    auto marker = make(e_SpecialCharType::PAGEITEM, kPageItemWidth, kMarkerHeight, false, hyperlinkInfo,
                       combStyleID, control);
    marker->p_StoryID = storyID;
    return marker;
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::CreateIDMLSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                    int32_t combStyleID,
                                                                    FormattedText* control,
                                                                    ContentType contentType)
{
    // Deletability is derived from the content type here, whereas fromXML takes it from the
    // element. The story id stays empty, so a click on such a marker selects nothing.
    auto marker = make(e_SpecialCharType::IDMLCHAR, kIDMLCharWidth, kMarkerHeight,
                       DeletableContent(contentType), hyperlinkInfo, combStyleID, control);
    marker->p_ContentType = contentType;
    return marker;
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::CreateTableSpecialChar(
    const DictionaryPtr& hyperlinkInfo, int32_t combStyleID, FormattedText* control, const QString& storyID,
    const DictionaryPtr& cellsBounds, const DictionaryPtr& cellsText, double zoom)
{
    static const QString method = QStringLiteral("FTSpecialChar.CreateTableSpecialChar");
    if (control == nullptr) {
        // Called for its report alone: the result is ignored and the function returns null either
        // way.
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Parent Control"), false);
        return nullptr;
    }
    // The order matters: both dictionaries are checked before the "TABLE" key is looked up, and ||
    // stops at the first failure, so the Value call below is reached with a usable dictionary.
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(cellsBounds), QStringLiteral("Cells Bounds"),
                                              true) ||
        !VizuConstUtil_ValidObj::CheckIsValid(method, Variant(cellsText), QStringLiteral("Cells Text"),
                                              true) ||
        !VizuConstUtil_Dictionary::CheckDictKey(method, cellsBounds, QStringLiteral("TABLE")))
        return nullptr;
    const auto table = cellsBounds->Value(QStringLiteral("TABLE")).ToObjectAs<VizuBounds>();
    // The key can exist and still hold something that is not a VizuBounds, hence a second check
    // before the size is read.
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(table), QStringLiteral("Table Container"),
                                              true))
        return nullptr;
    auto marker =
        make(e_SpecialCharType::TABLE, Variant::DoubleToInt32(table->GetWidth()),
             Variant::DoubleToInt32(table->GetHeight()), false, hyperlinkInfo, combStyleID, control);
    marker->p_StoryID = storyID;
    // Both dictionaries are shared with the caller. Changes made to them show up in hit tests at
    // once, but in the miniature only if it has not been drawn and cached yet.
    marker->p_CellsBounds = cellsBounds;
    marker->p_CellsText = cellsText;
    marker->p_CellsZoom = zoom;
    return marker;
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::CreateTableSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                     int32_t combStyleID,
                                                                     FormattedText* control,
                                                                     IDML_Table& table)
{
    const QStringList cellIDs = table.GetCellIDs();
    // For a table the story id serves Equals and the saved XML; a click uses the id of the cell
    // under the pointer instead. A table without cells passes an empty id.
    return CreateTableSpecialChar(hyperlinkInfo, combStyleID, control,
                                  cellIDs.isEmpty() ? QString() : cellIDs.first(), table.GetCellsBounds(),
                                  table.GetCellsText(), table.GetCellsZoom());
}

std::shared_ptr<FTSpecialChar> FTSpecialChar::fromXML(FormattedText* control, const XmlNode& element)
{
    static const QString method = QStringLiteral("FTSpecialChar.Constructor");
    // Tested first because the tag check below already reads the element's name.
    if (element.IsNull()) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("XML Object"), false);
        return nullptr;
    }
    if (!VizuConstUtil_XML::CheckXMLTag(method, element.Name(), QStringLiteral("FTSpecialChar")))
        return nullptr;
    const QString type = element.GetAttribute(QStringLiteral("Type")).toUpper();
    const int32_t combStyleID =
        Variant::DoubleToInt32(Variant::TextToDouble(element.GetAttribute(QStringLiteral("CombStyleID"))));
    // The type was upper-cased above, so "idmlchar" is accepted as well. Footnote, page item and
    // table elements end here with a warning.
    if (type != QLatin1String("IDMLCHAR")) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown Deletable FTSpecialChar Type: ") +
                                   type);
        return nullptr;
    }
    // Any text other than "TRUE", in whatever letter case, counts as false. That only warns; the
    // marker is still built.
    const bool canDelete =
        element.GetAttribute(QStringLiteral("CanDelete")).toUpper() == QLatin1String("TRUE");
    if (!canDelete)
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Undeleteable FTSpecialChars should not be created via XML!"));
    // The element's own flag is used without asking DeletableContent. The hyperlink dictionary is
    // empty rather than null.
    auto marker = make(e_SpecialCharType::IDMLCHAR, kIDMLCharWidth, kMarkerHeight, canDelete,
                       std::make_shared<Dictionary>(), combStyleID, control);
    marker->p_ContentType =
        IDML_Global::StringToContentType(element.GetAttribute(QStringLiteral("ContentType")));
    return marker;
}

// ---- Queries and copies ---------------------------------------------------------------

bool FTSpecialChar::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    // A null or an object of another class makes the cast yield null, and the result is then
    // false.
    const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(other);
    return marker && marker->p_Type == p_Type && marker->p_ContentType == p_ContentType &&
           marker->p_CombStyleID == p_CombStyleID &&
           marker->p_StoryID.compare(p_StoryID, Qt::CaseInsensitive) == 0 && marker->p_Height == p_Height &&
           marker->p_Width == p_Width;
}

FTBasePtr FTSpecialChar::clone() const
{
    // The copy belongs to the same control and shares the hyperlink dictionary. Without cell
    // dictionaries, the copy of a table marker previews as a transparent picture of its size, and
    // cellAt finds no cell in it.
    auto copy = make(p_Type, p_Width, p_Height, p_CanDelete, p_HyperlinkInfo, p_CombStyleID, parentControl());
    copy->p_StoryID = p_StoryID;
    copy->p_ContentType = p_ContentType;
    return copy;
}

// ---- Kit XML and RTF -------------------------------------------------------------------

XmlNode FTSpecialChar::Event_SaveXML(XmlDocument& document)
{
    XmlNode element = document.CreateElement(QStringLiteral("FTSpecialChar"));
    VizuConstUtil_XML::SetAttribute(element, QStringLiteral("CombStyleID"), p_CombStyleID);
    const QString type = TypeText(p_Type);
    // An unknown kind still returns an element, carrying the style id but no "Type".
    if (type.isEmpty()) return element;
    element.SetAttribute(QStringLiteral("Type"), type);
    // Only IDML characters store the two attributes that fromXML reads back. The other kinds store
    // their story id; a table's cell bounds and texts are not written.
    if (p_Type == e_SpecialCharType::IDMLCHAR) {
        VizuConstUtil_XML::SetAttribute(element, QStringLiteral("CanDelete"), p_CanDelete);
        element.SetAttribute(QStringLiteral("ContentType"), IDML_Global::ContentTypeToString(p_ContentType));
    } else {
        element.SetAttribute(QStringLiteral("StoryID"), p_StoryID);
    }
    return element;
}

bool FTSpecialChar::Event_SaveRTF(RTFWriter& writer)
{
    // The group confines whatever setPicture writes. Every kind writes the same name, so the RTF
    // does not tell a footnote from a table.
    writer.startGroup();
    writer.setPicture(QStringLiteral("FTSpecialChar"));
    writer.endGroup();
    return true;
}
