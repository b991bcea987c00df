/*
 * Holds one note in two forms, stored values and a preview box, and converts between them and the
 * XML element. Reading goes from Load to GenPreview, which lays the box relative to the spread's
 * corner. Writing needs StorePreview first, as GetXMLObject takes the stored values and not the
 * box. A note whose spread index finds no spread skips the box and is written from a copy of the
 * element it was read from.
 */
#include "model/notes/QMNote.h"

#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "model/spreads/QMSpread.h"
#include "model/spreads/QMSpreads.h"

#include <cmath>

namespace {

const QString kNote = QStringLiteral("Note");
const QString kID = QStringLiteral("id");
const QString kSpreadIdx = QStringLiteral("SpreadIdx");
const QString kLeft = QStringLiteral("left");
const QString kTop = QStringLiteral("top");
const QString kRight = QStringLiteral("right");
const QString kBottom = QStringLiteral("bottom");
const QString kRed = QStringLiteral("Red");
const QString kGreen = QStringLiteral("Green");
const QString kBlue = QStringLiteral("Blue");
constexpr int kToStringLength = 20;

// The names GetXMLObject writes itself; AppendOtherAttributes skips them. An attribute newly
// written by the note must be added here too, or the value read earlier would overwrite it.
const QStringList& NoteAttributes()
{
    static const QStringList names{kID, kSpreadIdx, kLeft, kTop, kRight, kBottom, kRed, kGreen, kBlue};
    return names;
}

double ReadNumber(const XmlNode& node, const QString& name)
{
    return VizuConstUtil_XML::GetAttributeValue(node, name).ToDouble();
}

// An edge as written: the fraction dropped, after the rounding noise of the
// trip through the box's fractions (a millionth of a point) is taken off,
// so that 220 stored as 219.99999999999997 is written 220 again.
int32_t EdgeToWrite(double edge)
{
    const double nearest = std::round(edge);
    // An edge of 10.7 lies 0.3 from 11, so it is left alone and written as 10; just values within
    // a millionth of a whole number are rounded.
    if (std::abs(edge - nearest) < 1e-6) edge = nearest;
    return Variant::DoubleToInt32(edge);
}

// The spread's left, top, width and height.
struct SpreadArea
{
    double x0 = 0;
    double y0 = 0;
    double width = 0;
    double height = 0;
};

// The spread must not be nil. One without bounds gives an area of zeros, so positions are then
// taken without an offset.
SpreadArea AreaOf(const QMSpreadPtr& spread)
{
    const auto bounds = spread->cp_Bounds();
    if (!bounds) return {};
    return {bounds->GetLeft(), bounds->GetTop(), bounds->GetWidth(), bounds->GetHeight()};
}

} // namespace

QMNotePtr QMNote::New(int32_t spreadIdx, const std::shared_ptr<QMSpreads>& spreads)
{
    auto note = std::make_shared<QMNote>();
    note->Constructor(spreadIdx, spreads);
    return note;
}

QMNotePtr QMNote::New(const XmlNode& node, const std::shared_ptr<QMSpreads>& spreads)
{
    auto note = std::make_shared<QMNote>();
    note->Constructor(node, spreads);
    return note;
}

void QMNote::Constructor(int32_t spreadIdx, const std::shared_ptr<QMSpreads>&)
{
    p_Attributes = std::make_shared<Dictionary>();
    // A negative ID marks the note as new: QMAction_Note_Add then has the notes assign one.
    p_ID = -1;
    p_Bounds = VizuBounds::New(-1, -1, -1, -1);
    p_Preview = QMNotePreview::GetDefault();
    // If the default box fails the check, the index stays at its initial 0.
    if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMNote.Constructor"), Variant(p_Preview),
                                             QStringLiteral("Preview"), false))
        p_SpreadIdx = spreadIdx;
}

void QMNote::Constructor(const XmlNode& node, const std::shared_ptr<QMSpreads>& spreads)
{
    static const QString method = QStringLiteral("QMNote.Constructor");
    p_Attributes = std::make_shared<Dictionary>();
    // Load fills the ID and the spread index used below. If it refuses the element, they keep
    // their initial -1 and 0, and p_ReadElement stays empty.
    Load(node);
    // Asked only for an index that can name one: the collection warns of any other.
    const QMSpreadPtr spread = spreads && p_SpreadIdx >= 0 && p_SpreadIdx <= spreads->GetDataBound()
                                   ? spreads->GetSpreadByIdx(p_SpreadIdx)
                                   : nullptr;
    if (!spread) {
        // Set just when there is a copy to write back, since GetXMLObject imports p_ReadElement
        // without checking it. The note then has no box, which IsValid allows for.
        p_KeptAsRead = static_cast<bool>(p_ReadElement);
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : No spread has the note's index ") + QString::number(p_SpreadIdx) +
            QStringLiteral(", the note is kept as read and not shown: ") + QString::number(p_ID));
        return;
    }
    GenPreview(spread);
    VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Preview), QStringLiteral("Preview"), false);
}

// Leaves the note without its attribute store and box, so IsValid no longer accepts it. ID, spread
// index, text, colour and the element as read stay.
void QMNote::Destructor()
{
    if (p_Attributes) p_Attributes->Clear();
    p_Attributes.reset();
    p_Bounds.reset();
    p_Preview.reset();
    p_AttributesKeys.clear();
}

void QMNote::Load(const XmlNode& node)
{
    static const QString method = QStringLiteral("QMNote.Load");
    if (!VizuConstUtil_XML::CheckXMLObject(method, node, *this, QStringLiteral("XML Note Object"))) return;
    // The check lets another name pass with its warning; a note reads only its own.
    if (!node.NameIs(kNote)) return;

    p_ID = VizuConstUtil_XML::GetAttributeValue(node, kID).ToInt32();
    p_SpreadIdx = VizuConstUtil_XML::GetAttributeValue(node, kSpreadIdx).ToInt32();
    // As written: the note-placing script takes the text unchanged, too.
    p_Text = VizuConstUtil_XML::GetText(node, false);
    // The edges are read as doubles and keep their fractions in memory; these are dropped when the
    // note is written.
    p_Bounds = VizuBounds::New(-1, -1, -1, -1);
    p_Bounds->SetLeft(ReadNumber(node, kLeft));
    p_Bounds->SetTop(ReadNumber(node, kTop));
    p_Bounds->SetRight(ReadNumber(node, kRight));
    p_Bounds->SetBottom(ReadNumber(node, kBottom));
    p_Color = Color::FromRGB(Variant::DoubleToInt32(ReadNumber(node, kRed)),
                             Variant::DoubleToInt32(ReadNumber(node, kGreen)),
                             Variant::DoubleToInt32(ReadNumber(node, kBlue)));

    // A deep copy in a separate document, so that later changes to the source document do not
    // reach it. It serves both the notes kept as read and the extra attributes of the others.
    const XmlDocumentPtr own = XmlDocument::Create();
    p_ReadElement = own->ImportNode(node, true);
}

void QMNote::GenPreview(const QMSpreadPtr& spread)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMNote.GenPreview"), Variant(spread),
                                              QStringLiteral("Spread"), false))
        return;
    const SpreadArea area = AreaOf(spread);
    // Without bounds the edges count as -1, the same placeholder a new note carries.
    const double left = p_Bounds ? p_Bounds->GetLeft() : -1;
    const double top = p_Bounds ? p_Bounds->GetTop() : -1;
    const double right = p_Bounds ? p_Bounds->GetRight() : -1;
    const double bottom = p_Bounds ? p_Bounds->GetBottom() : -1;

    const QMNotePreviewPtr box = QMNotePreview::New();
    p_Preview = box;
    // The graphics size is set before the box is placed, because the box holds its position
    // relative to that size.
    box->SetGraphicsWidth(area.width);
    box->SetGraphicsHeight(area.height);
    // Bounds count from the origin of the spread's coordinates, the box from the spread's corner.
    // With the spread starting at 100, a note from 150 to 270 gets its box at 50 with a width of
    // 170 - 50 = 120.
    box->MoveTo(left - area.x0, top - area.y0);
    box->ResizeTo((right - area.x0) - (left - area.x0), (bottom - area.y0) - (top - area.y0));
    box->cp_LockLeft(true);
    box->cp_LockTop(true);
    box->cp_LockWidth(true);
    box->cp_LockHeight(true);
    box->cp_Background(p_Color);
    box->cp_Text(p_Text);
    // The box refers to its spread by ID, while the note stores the spread's index.
    box->cp_SpreadID(spread->cp_ID());
}

void QMNote::StorePreview(const std::shared_ptr<QMSpreads>& spreads)
{
    static const QString method = QStringLiteral("QMNote.StorePreview");
    const QMNotePreviewPtr box = p_Preview;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(box), QStringLiteral("Note Preview"), false))
        return;
    // Colour and text need no spread, so they are taken over before the lookup and are kept even
    // when the bounds cannot be worked out.
    p_Color = box->cp_Background();
    p_Text = box->cp_Text();
    const QMSpreadPtr spread = spreads && p_SpreadIdx >= 0 && p_SpreadIdx <= spreads->GetDataBound()
                                   ? spreads->GetSpreadByIdx(p_SpreadIdx)
                                   : nullptr;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(spread), QStringLiteral("Spread"), false))
        return;

    const SpreadArea area = AreaOf(spread);
    // The spread's size may differ from the one the box was laid out for, so it is set again
    // before the edges are read.
    box->SetGraphicsWidth(area.width);
    box->SetGraphicsHeight(area.height);
    const double left = box->cp_Left()->GetAbs(area.width);
    const double top = box->cp_Top()->GetAbs(area.height);
    const double right = box->cp_Right()->GetAbs(area.width);
    const double bottom = box->cp_Bottom()->GetAbs(area.height);
    // Reverses the shift made in GenPreview: with the spread starting at 100, box edges 50 and 170
    // become 150 and 270. A new object is made, so bounds handed out earlier by cp_Bounds keep the
    // old values.
    p_Bounds = VizuBounds::New(area.x0 + left, area.y0 + top, area.x0 + right, area.y0 + bottom);
}

XmlNode QMNote::GetXMLObject(XmlDocument& document, VizuXMLExportOptions&)
{
    if (p_KeptAsRead) {
        // The import makes a copy for the target document, leaving p_ReadElement unchanged for the
        // next time the note is written.
        XmlNode element = document.ImportNode(p_ReadElement, true);
        // Its ID may be a fresh one; everything else is as read.
        if (VizuConstUtil_XML::GetAttributeValue(element, kID).ToInt32() != p_ID)
            VizuConstUtil_XML::SetAttribute(element, kID, p_ID);
        return element;
    }
    XmlNode element = document.CreateElement(kNote);
    const auto edge = [this](double (VizuBounds::*get)()) {
        // The edges come from p_Bounds, so a box moved since the last StorePreview is still
        // written at its old place.
        return p_Bounds ? EdgeToWrite(((*p_Bounds).*get)()) : -1;
    };
    VizuConstUtil_XML::SetAttribute(element, kID, p_ID);
    VizuConstUtil_XML::SetAttribute(element, kSpreadIdx, p_SpreadIdx);
    VizuConstUtil_XML::SetAttribute(element, kLeft, edge(&VizuBounds::GetLeft));
    VizuConstUtil_XML::SetAttribute(element, kTop, edge(&VizuBounds::GetTop));
    VizuConstUtil_XML::SetAttribute(element, kRight, edge(&VizuBounds::GetRight));
    VizuConstUtil_XML::SetAttribute(element, kBottom, edge(&VizuBounds::GetBottom));
    VizuConstUtil_XML::SetAttribute(element, kRed, static_cast<int32_t>(p_Color.Red()));
    VizuConstUtil_XML::SetAttribute(element, kGreen, static_cast<int32_t>(p_Color.Green()));
    VizuConstUtil_XML::SetAttribute(element, kBlue, static_cast<int32_t>(p_Color.Blue()));
    // Called after the note's own attributes are set, which puts the extra ones behind them.
    AppendOtherAttributes(element);
    if (!p_Text.isEmpty()) VizuConstUtil_XML::AppendText(element, document, p_Text, false);
    return element;
}

void QMNote::AppendOtherAttributes(XmlNode element)
{
    if (!p_ReadElement) return;
    for (int i = 0; i < p_ReadElement.AttributeCount(); ++i) {
        const XmlNode attribute = p_ReadElement.GetAttributeNode(i);
        // Case is ignored, so a "LEFT" in the element read is taken as the note's own edge and not
        // written a second time beside "left".
        if (NoteAttributes().contains(attribute.Name(), Qt::CaseInsensitive)) continue;
        element.SetAttribute(attribute.Name(), attribute.Value());
    }
}

bool QMNote::IsValid()
{
    static const QString method = QStringLiteral("QMNote.IsValid");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Attributes),
                                              QStringLiteral("Note Attributes Dictionary"), false))
        return false;
    // Has to come before the other checks: such a note has an index without a spread and no box,
    // and would be rejected, although it can still be written.
    if (p_KeptAsRead) return true;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, p_SpreadIdx, QStringLiteral("Note Spread Idx"), 0,
                                                   -1))
        return false;
    return VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Preview), QStringLiteral("Note Preview"),
                                                false);
}

bool QMNote::IsKeptAsRead()
{
    return p_KeptAsRead;
}

QString QMNote::ToString()
{
    if (!p_Preview) return kNote;
    // Read from the box and not from p_Text, which lags behind until StorePreview runs. A text of
    // 20 characters is returned whole; one of 21 becomes its first 20 and three dots.
    const QString text = p_Preview->cp_Text();
    if (text.size() <= kToStringLength) return text;
    return text.left(kToStringLength) + QStringLiteral("...");
}

Variant QMNote::Attrib(const QString& key)
{
    // The store is created empty and the setter below adds nothing to it, so a lookup ends in the
    // error line.
    if (p_Attributes && p_Attributes->HasKey(key)) return Variant(p_Attributes->Value(key).ToText());
    VizuModule_Log::LogError(QStringLiteral("QMNote.Attrib : Invalid QMNote attribute: ") + key);
    return Variant(QString());
}

void QMNote::Attrib(const QString& key, const Variant& value)
{
    // The key list is never filled, so this returns for every key and the store stays empty.
    if (!p_Attributes || !AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(key, value);
}

QStringList QMNote::AttribKeys()
{
    return p_AttributesKeys;
}

bool QMNote::Equals(const std::shared_ptr<VizuEqualsObj>&)
{
    return false;
}

Variant QMNote::GetID()
{
    return Variant(p_ID);
}

void QMNote::SetID(const Variant& id)
{
    // Changes the note's number alone. The box and the element as read keep what they hold;
    // GetXMLObject puts the new ID into a kept element when it is written.
    p_ID = id.ToInt32();
}

bool QMNote::HasBounds()
{
    // True also for the -1 placeholder bounds of a new note; false after Destructor, or when Load
    // refused the element.
    return p_Bounds != nullptr;
}

QStringList QMNote::GetXMLChildTags()
{
    return {};
}

QStringList QMNote::GetXMLTags()
{
    return {kNote};
}
