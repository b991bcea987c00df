/*
 * Creates, finds, reads, changes and removes text frames directly in the XML of a document's
 * package. A frame is a TextFrame element directly below a spread or master spread, while its text
 * lives in a story entry of its own, tied to the frame by ParentStory. Callers name a frame by its
 * Self and it is looked up again on each call, so no node is kept between calls. Setters check the
 * value before they touch a node, then report the edited entry through EntryChanged. Adding a
 * frame also adds and lists a story in designmap.xml, and removing the last frame of a story takes
 * that story out again.
 */
#include "layouthost/HostTextFrames.h"

#include "layouthost/HostColors.h"
#include "layouthost/HostLayers.h"
#include "layouthost/HostPages.h"
#include "layouthost/HostRenderStyles.h"
#include "layouthost/HostRulers.h"
#include "layouthost/HostSelfIds.h"
#include "layouthost/HostStories.h"
#include "layouthost/PackageXml.h"

#include <array>
#include <cmath>
#include <QLocale>
#include <QTransform>
#include <vector>

namespace layouthost::HostTextFrames {

namespace {

using PackageXml::Is;
using PackageXml::Number;
using PackageXml::SetAttribute;
using PackageXml::Text;

const QString kDesignMap = QStringLiteral("designmap.xml");
// Stands before built-in names in the package. It is cut off where a style is shown or looked up
// by name, but stays part of each Self.
const QString kBuiltInPrefix = QStringLiteral("$ID/");
// The package's text for a reference to nothing: written for a new frame's neighbours, and read
// back as null for an object style.
constexpr const char* kNone = "n";
// The pasteboard's reach in points from the spread's centre.
constexpr double kPasteboardReach = 15552;

// The spread or master spread a frame stands on.
pugi::xml_node SpreadOf(const pugi::xml_node& frame)
{
    // Holds because Find returns direct children of spreads only; for a frame inside a group this
    // would give the group.
    return frame.parent();
}

// ---- Layout of new elements ---------------------------------------------------------------

// Puts a new child after the parent's last element, indented as its first
// child is, so that the file keeps its lines.
pugi::xml_node AppendIndented(pugi::xml_node parent, const pugi::xml_node& model)
{
    // A blank text node at the end is the indentation of the parent's closing tag. The copy goes
    // before it, and a copy of the first blank goes before the new element. With children blank A,
    // element, blank B, the result is blank A, element, blank A, new element, blank B.
    pugi::xml_node last = parent.last_child();
    const bool trailingSpace =
        last && last.type() == pugi::node_pcdata && QString::fromUtf8(last.value()).trimmed().isEmpty();
    const pugi::xml_node first = parent.first_child();
    // When the parent holds a single blank node, that node is both first and last. It indents the
    // closing tag and is no model for a child, so no indentation is added.
    const bool indented = first && first.type() == pugi::node_pcdata && trailingSpace && first != last;
    pugi::xml_node added = trailingSpace ? parent.insert_copy_before(model, last) : parent.append_copy(model);
    if (indented) parent.insert_child_before(pugi::node_pcdata, added).set_value(first.value());
    return added;
}

// Removes an element with the blanks that stand before it.
void RemoveIndented(pugi::xml_node element)
{
    // The parent is fetched first because the element cannot tell it once removed. Blanks after
    // the element stay, as they indent the next sibling or the closing tag.
    pugi::xml_node parent = element.parent();
    const pugi::xml_node before = element.previous_sibling();
    if (before && before.type() == pugi::node_pcdata && QString::fromUtf8(before.value()).trimmed().isEmpty())
        parent.remove_child(before);
    parent.remove_child(element);
}

// ---- Styles ---------------------------------------------------------------------------------

pugi::xml_node StylesRoot(const HostDocument& document)
{
    return document.Package().Root(document.Package().PartEntry("Styles"));
}

// Searches the whole tree, so styles inside groups are found as well as top-level ones.
pugi::xml_node StyleBySelf(const HostDocument& document, const char* element, const QString& self)
{
    // A missing attribute reads as empty text, so an empty id would match an element that has no
    // Self.
    if (self.isEmpty()) return {};
    const QByteArray wanted = self.toUtf8();
    return StylesRoot(document).find_node([&](const pugi::xml_node& node) {
        return Is(node, element) && wanted == node.attribute("Self").value();
    });
}

// "$ID/[None]" is shown as "[None]"; a name without the prefix is returned as it is kept.
QString ShownName(const pugi::xml_node& style)
{
    QString name = Text(style.attribute("Name"));
    if (name.startsWith(kBuiltInPrefix)) name.remove(0, kBuiltInPrefix.size());
    return name;
}

// Compares the entire shown name, case included, so a style kept as "Group:Style" is not found by
// "Style" alone. The first match in document order is taken.
pugi::xml_node StyleByName(const HostDocument& document, const char* element, const QString& name)
{
    return StylesRoot(document).find_node(
        [&](const pugi::xml_node& node) { return Is(node, element) && ShownName(node) == name; });
}

// The first of the styles that the document has; empty when it has none.
QString FirstKnownStyle(const HostDocument& document, const char* element,
                        std::initializer_list<const char*> selves)
{
    // The order of the list is the order of preference; callers put the usual default first and
    // the fallback after it.
    for (const char* self : selves)
        if (StyleBySelf(document, element, QString::fromLatin1(self))) return QString::fromLatin1(self);
    return {};
}

// The style a script value names: a script object of that kind of this
// document, or a style's name. Empty when it names none.
QString StyleNamed(const HostDocument& document, const char* element, const QString& kind,
                   const QJSValue& value)
{
    pugi::xml_node style;
    // A text is taken as a name and not as a Self. An object must carry the right kind and this
    // document's id, since two documents can use the same Self for different styles.
    if (value.isString()) {
        style = StyleByName(document, element, value.toString());
    } else if (value.isObject() && value.property(QStringLiteral("_kind")).toString() == kind &&
               value.property(QStringLiteral("_doc")).toInt() == document.Id()) {
        style = StyleBySelf(document, element, value.property(QStringLiteral("_self")).toString());
    }
    return style ? Text(style.attribute("Self")) : QString();
}

// ---- Stories --------------------------------------------------------------------------------

QString StoryEntry(const HostDocument& document, const QString& story)
{
    // Compares the Self inside each story file and does not rely on the file's name, although new
    // stories are named after their id.
    const QByteArray wanted = story.toUtf8();
    for (const QString& entry : HostStories::Entries(document.Package()))
        if (wanted == document.Package().Root(entry).child("Story").attribute("Self").value()) return entry;
    return {};
}

// Gives a null node when the frame's story is not in the package. Reading attributes of a null
// node yields empty text, so readers can go on, whereas SetProperty tests for it.
pugi::xml_node StoryOf(const HostDocument& document, const pugi::xml_node& frame)
{
    const QString entry = StoryEntry(document, Text(frame.attribute("ParentStory")));
    return entry.isEmpty() ? pugi::xml_node() : document.Package().Root(entry).child("Story");
}

// Searches depth first below the node, at any depth; the node itself is not tested.
pugi::xml_node FirstDescendant(const pugi::xml_node& node, const char* name)
{
    return node.find_node([name](const pugi::xml_node& n) { return Is(n, name); });
}

// Both nodes point into the story itself, so an attribute set on them changes the package.
struct Ranges
{
    pugi::xml_node paragraph;
    pugi::xml_node character; // inside the paragraph range, at any depth
};

// The story's first paragraph and character ranges, made when it has none.
Ranges FirstRanges(const HostDocument& document, pugi::xml_node story)
{
    // Edits the story when a range is missing, although the document is const here. It is
    // therefore used by the setters, which report the change afterwards, while Property searches
    // with FirstDescendant and adds nothing.
    pugi::xml_node paragraph = FirstDescendant(story, "ParagraphStyleRange");
    if (!paragraph) {
        paragraph = story.append_child("ParagraphStyleRange");
        SetAttribute(paragraph, "AppliedParagraphStyle",
                     FirstKnownStyle(document, "ParagraphStyle",
                                     {"ParagraphStyle/$ID/NormalParagraphStyle",
                                      "ParagraphStyle/$ID/[No paragraph style]"}));
    }
    pugi::xml_node character = FirstDescendant(paragraph, "CharacterStyleRange");
    // The character range is looked for inside the paragraph range already chosen, so the two
    // belong together even when an earlier character range stands outside it.
    if (!character) {
        character = paragraph.append_child("CharacterStyleRange");
        SetAttribute(character, "AppliedCharacterStyle",
                     QStringLiteral("CharacterStyle/$ID/[No character style]"));
    }
    return {paragraph, character};
}

// A range like the given one, with its attributes and settings but nothing else.
pugi::xml_node CopyRange(pugi::xml_node parent, const pugi::xml_node& range)
{
    // Text and nested ranges are left behind, so that the copy can be filled anew.
    pugi::xml_node copy = parent.append_child(range.name());
    for (const pugi::xml_attribute attribute : range.attributes())
        copy.append_copy(attribute);
    if (const pugi::xml_node properties = range.child("Properties")) copy.append_copy(properties);
    return copy;
}

// The characters XML 1.0 allows. Surrogate code points, U+FFFE and U+FFFF fall outside the ranges;
// writing one would leave a story file that XML parsers reject.
bool IsPackageCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the text can stand in a package: no control characters but tabs and
// line ends, no broken surrogate pairs.
bool CanBeKept(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        // A surrogate pair is judged as one character and its second half skipped: D83D DE00
        // becomes U+1F600, which is allowed. A half without its partner falls to the next branch
        // and is refused.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        } else if (c.isSurrogate()) {
            return false;
        }
        if (!IsPackageCharacter(code)) return false;
    }
    return true;
}

// The text as Content elements with a Br between paragraphs.
void WriteText(pugi::xml_node range, const QString& text)
{
    // Gathers characters up to a line end, then writes them as one Content. The text "a", CR LF,
    // "b", LF gives Content "a", Br, Content "b", Br; the last flush finds nothing to write. Two
    // line ends in a row give two Br with no empty Content between them.
    QString paragraph;
    const auto flush = [&] {
        if (paragraph.isEmpty()) return;
        range.append_child("Content").text().set(paragraph.toUtf8().constData());
        paragraph.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(QChar::ParagraphSeparator)) {
            // Skips the line feed of a CR LF pair, which would otherwise end a second, empty
            // paragraph.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            flush();
            range.append_child("Br");
        } else {
            paragraph += c;
        }
    }
    flush();
}

// Replaces the story's text; its first paragraph and character ranges keep
// their styles and settings for the new text, whatever stood around them.
void SetStoryText(const HostDocument& document, pugi::xml_node story, const QString& text)
{
    // The new paragraph is built in a separate document before anything is removed, because the
    // ranges it copies from are among the elements dropped below.
    const Ranges first = FirstRanges(document, story);
    pugi::xml_document held;
    const pugi::xml_node paragraph = CopyRange(held, first.paragraph);
    WriteText(CopyRange(paragraph, first.character), text);

    // What the story holds besides its text stays, with the blanks before it.
    std::vector<pugi::xml_node> dropped;
    // Collects first and removes afterwards: RemoveIndented deletes the child and the blank before
    // it, which would break the walk over the siblings. Only direct children are listed; ranges
    // nested deeper go with the element that holds them.
    for (pugi::xml_node child = story.first_child(); child; child = child.next_sibling()) {
        const bool kept =
            Is(child, "StoryPreference") || Is(child, "InCopyExportOption") || Is(child, "Properties");
        if (child.type() == pugi::node_element && !kept) dropped.push_back(child);
    }
    for (const pugi::xml_node child : dropped)
        RemoveIndented(child);
    // Copies the paragraph into the story, since held and its nodes end with this function.
    AppendIndented(story, paragraph);
}

// ---- Geometry -------------------------------------------------------------------------------

QRectF AreaOf(const pugi::xml_node& frame)
{
    // Maps the path from the frame's own coordinates to the spread's before measuring, so a turned
    // frame gives the upright rectangle around it.
    return HostPages::ItemTransform(frame).map(ItemPath(frame)).boundingRect();
}

// Puts the origin of the frame at the centre of the area and the corners around it. An area from
// (10, 20) to (110, 60) gets a translation to (60, 40) and corners at x -50 and 50, y -20 and 20.
// The previous transform is overwritten, so callers must have ruled out rotation and scale.
void WriteArea(pugi::xml_node frame, const QRectF& area)
{
    const QPointF centre = area.center();
    SetAttribute(frame, "ItemTransform",
                 HostPages::TransformText(QTransform::fromTranslate(centre.x(), centre.y())));
    // Other settings in Properties are kept; the path geometry alone is replaced.
    pugi::xml_node properties = frame.child("Properties");
    if (!properties) properties = frame.prepend_child("Properties");
    pugi::xml_node geometry = properties.child("PathGeometry");
    if (!geometry) geometry = properties.append_child("PathGeometry");
    // Every old path goes, so a frame of another shape becomes a plain rectangle.
    while (geometry.first_child())
        geometry.remove_child(geometry.first_child());
    pugi::xml_node path = geometry.append_child("GeometryPathType");
    path.append_attribute("PathOpen").set_value("false");
    pugi::xml_node points = path.append_child("PathPointArray");
    const double w = area.width() / 2;
    const double h = area.height() / 2;
    for (const QPointF& corner : {QPointF(-w, -h), QPointF(-w, h), QPointF(w, h), QPointF(w, -h)}) {
        // Adding 0.0 turns a negative zero into zero. A frame without extent, such as Add makes,
        // has -w equal to -0.0, which could otherwise be written with a minus sign.
        const QByteArray xy =
            (Number(corner.x() + 0.0) + QLatin1Char(' ') + Number(corner.y() + 0.0)).toUtf8();
        // Both direction points equal the anchor, which makes the sides straight.
        pugi::xml_node point = points.append_child("PathPointType");
        for (const char* name : {"Anchor", "LeftDirection", "RightDirection"})
            point.append_attribute(name).set_value(xy.constData());
    }
}

// Takes the lengths in the document's ruler units and writes the frame after the last check has
// passed, so a refused value leaves the old bounds.
bool SetBounds(const HostDocument& document, pugi::xml_node frame, const QJSValue& value, QString* error)
{
    const auto refuse = [&](const QString& why) {
        *error = QStringLiteral("Invalid value for set property 'geometricBounds': %1.").arg(why);
        return false;
    };
    std::optional<HostRulers::Ruler> ruler = HostRulers::RulerOf(document, SpreadOf(frame), error);
    if (!ruler) {
        *error = QStringLiteral("Cannot set the geometric bounds: %1.").arg(*error);
        return false;
    }
    if (!value.isArray() || value.property(QStringLiteral("length")).toInt() != 4)
        return refuse(QStringLiteral("expected an array of four lengths, [top, left, bottom, right]"));
    // Top, left, bottom, right: vertical lengths at even places.
    double at[4];
    for (quint32 i = 0; i < 4; ++i) {
        const bool vertical = i % 2 == 0;
        const std::optional<double> length =
            HostRulers::Length(value.property(i), vertical ? ruler->pointsPerUnitY : ruler->pointsPerUnitX);
        if (!length) return refuse(QStringLiteral("%1 is not a length").arg(value.property(i).toString()));
        // From here on the value is in points in the spread's coordinates. With a vertical zero at
        // -396 and a length of 36 points, the top is -360.
        at[i] = (vertical ? ruler->zero.y() : ruler->zero.x()) + *length;
        // Written as a negated "at most" so that NaN is refused as well; a plain "greater than"
        // would let it through.
        if (!(std::abs(at[i]) <= kPasteboardReach))
            return refuse(QStringLiteral("it lies beyond the pasteboard"));
    }
    // Equal edges are accepted, so a frame may have no width or height.
    if (at[2] < at[0] || at[3] < at[1])
        return refuse(QStringLiteral("its bottom or right lies before its top or left"));
    // WriteArea writes a pure translation, which would silently drop a rotation, skew or scale, so
    // such a frame is refused.
    if (HostPages::ItemTransform(frame).type() > QTransform::TxTranslate)
        return refuse(QStringLiteral("the frame is turned, skewed or scaled"));
    // The array holds vertical before horizontal values, while QPointF takes x first; hence the
    // swapped indices.
    WriteArea(frame, QRectF(QPointF(at[1], at[0]), QPointF(at[3], at[2])));
    return true;
}

// ---- Checks ---------------------------------------------------------------------------------

QString NoFrame()
{
    return QStringLiteral("Invalid object: the text frame no longer exists.");
}

// Why the frame cannot be changed; empty when it can.
QString Unchangeable(const HostDocument& document, const pugi::xml_node& frame)
{
    // Asked by Remove and SetProperty before they change anything. The frame's own lock comes
    // first, then its layer's, so a frame locked both ways reports its own lock.
    if (Text(frame.attribute("Locked")) == QLatin1String("true"))
        return QStringLiteral("The text frame is locked.");
    const QString layer = Text(frame.attribute("ItemLayer"));
    QString ignored;
    if (HostLayers::Property(document, layer, QStringLiteral("locked"), &ignored).toBool())
        return QStringLiteral("The text frame is on the locked layer \"%1\" and cannot be changed.")
            .arg(HostLayers::Property(document, layer, QStringLiteral("name"), &ignored).toString());
    return {};
}

// Two ids no element of the package has: for the story and its frame.
std::pair<QString, QString> NewIds(const HostPackage& package)
{
    // An id is one letter followed by a hexadecimal number. From "u1af" the second id is "u1b0".
    // This rests on the number after the one from NewId being free too.
    const QString first = HostSelfIds::NewId(package);
    const qulonglong number = first.mid(1).toULongLong(nullptr, 16);
    return {first, QStringLiteral("u") + QString::number(number + 1, 16)};
}

// The new story already holds one paragraph and one character range, so text and styles can be set
// without FirstRanges having to make them. DOMVersion is copied from designmap.xml so that the
// story agrees with the rest of the package.
QByteArray StoryXml(const HostDocument& document, const QString& self)
{
    const QString paragraph = FirstKnownStyle(
        document, "ParagraphStyle",
        {"ParagraphStyle/$ID/NormalParagraphStyle", "ParagraphStyle/$ID/[No paragraph style]"});
    const QString version = Text(document.Package().Root(kDesignMap).attribute("DOMVersion"));
    // All three values go in by one call of arg, so a percent sign inside a style's Self is not
    // taken for another placeholder. The version and the style are escaped as attribute values;
    // the story's id is a letter with hexadecimal digits and needs no escaping.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
               "DOMVersion=\"%1\">\n"
               "\t<Story Self=\"%2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
               "AppliedNamedGrid=\"n\">\n"
               "\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\" "
               "FrameType=\"TextFrameType\" StoryOrientation=\"Horizontal\" "
               "StoryDirection=\"LeftToRightDirection\"/>\n"
               "\t\t<InCopyExportOption IncludeGraphicProxies=\"true\" IncludeAllResources=\"false\"/>\n"
               "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"%3\">\n"
               "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
               "style]\"/>\n"
               "\t\t</ParagraphStyleRange>\n"
               "\t</Story>\n"
               "</idPkg:Story>\n")
        .arg(version.toHtmlEscaped(), self, paragraph.toHtmlEscaped())
        .toUtf8();
}

// Lists the story in designmap.xml after its other stories.
void ListStory(HostDocument& document, const QString& self, const QString& entry)
{
    pugi::xml_node root = document.Package().Root(kDesignMap);
    pugi::xml_document held;
    held.append_child("idPkg:Story").append_attribute("src").set_value(entry.toUtf8().constData());
    pugi::xml_node lastStory;
    for (const pugi::xml_node child : root.children("idPkg:Story"))
        lastStory = child;
    // Keeps the story elements together: the new one goes right after the last, with a copy of the
    // blank that stands before that one. Without any story it goes to the end of the root.
    if (lastStory) {
        const pugi::xml_node added = root.insert_copy_after(held.first_child(), lastStory);
        const pugi::xml_node space = lastStory.previous_sibling();
        if (space.type() == pugi::node_pcdata)
            root.insert_child_before(pugi::node_pcdata, added).set_value(space.value());
    } else {
        AppendIndented(root, held.first_child());
    }
    // StoryList is a list of ids parted by spaces: "u1 u2" becomes "u1 u2 u3", and an empty list
    // becomes the id alone. A root without the attribute does not get one.
    if (pugi::xml_attribute list = root.attribute("StoryList")) {
        const QString ids = Text(list).trimmed();
        list.set_value((ids.isEmpty() ? self : ids + QLatin1Char(' ') + self).toUtf8().constData());
    }
    document.EntryChanged(kDesignMap);
}

// Reverses ListStory and also deletes the story's file from the package, so no frame may refer to
// the story any more.
void UnlistStory(HostDocument& document, const QString& self, const QString& entry)
{
    pugi::xml_node root = document.Package().Root(kDesignMap);
    const QByteArray src = entry.toUtf8();
    for (pugi::xml_node child : root.children("idPkg:Story"))
        if (src == child.attribute("src").value()) {
            // The loop must end here, because its current node has just been removed and has no
            // next sibling to go to.
            RemoveIndented(child);
            break;
        }
    if (pugi::xml_attribute list = root.attribute("StoryList")) {
        // Split into whole ids, so that removing "u1" does not cut into "u12".
        QStringList ids = Text(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ids.removeAll(self);
        list.set_value(ids.join(QLatin1Char(' ')).toUtf8().constData());
    }
    document.Package().RemoveEntry(entry);
    document.EntryChanged(kDesignMap);
}

} // namespace

// Lists direct children in document order; frames inside groups are left out, in step with Find.
QStringList Ids(pugi::xml_node spread)
{
    QStringList ids;
    for (const pugi::xml_node frame : spread.children("TextFrame"))
        ids << Text(frame.attribute("Self"));
    return ids;
}

pugi::xml_node Find(const HostDocument& document, const QString& self)
{
    // An empty id would match a frame without a Self, whose missing attribute reads as empty text.
    if (self.isEmpty()) return {};
    const QByteArray wanted = self.toUtf8();
    // Spreads are searched before master spreads, and in each the direct children only.
    for (const HostPages::Kind kind : {HostPages::Kind::Spread, HostPages::Kind::Master})
        for (const pugi::xml_node spread : document.Pages().Spreads(kind))
            for (const pugi::xml_node frame : spread.children("TextFrame"))
                if (wanted == frame.attribute("Self").value()) return frame;
    return {};
}

// Makes the story first and the frame second. The layer is checked before either, so a refusal for
// a missing or locked layer changes nothing.
QString Add(HostDocument& document, pugi::xml_node spread, const QString& layer, QString* error)
{
    // Holds the layer's id, not the frame's, which is frameSelf further down.
    QString self = layer;
    if (self.isEmpty()) {
        self = HostLayers::ActiveLayer(document, error);
        if (self.isEmpty()) return {};
    } else if (!HostLayers::Ids(document).contains(self)) {
        *error =
            QStringLiteral("Invalid value for parameter 'layer': the layer is not one of the document's.");
        return {};
    }
    QString ignored;
    if (HostLayers::Property(document, self, QStringLiteral("locked"), &ignored).toBool()) {
        *error = QStringLiteral("Cannot add a text frame to the locked layer \"%1\".")
                     .arg(HostLayers::Property(document, self, QStringLiteral("name"), &ignored).toString());
        return {};
    }

    const auto [story, frameSelf] = NewIds(document.Package());
    const QString entry = QStringLiteral("Stories/Story_%1.xml").arg(story);
    // Comes before the listing and the frame, so that when the entry cannot be added neither
    // designmap.xml nor the spread refers to it.
    if (!document.Package().AddXmlEntry(entry, StoryXml(document, story), error)) return {};
    ListStory(document, story, entry);

    // The frame is completed in a document of its own and copied into the spread in one step at
    // the end.
    pugi::xml_document held;
    pugi::xml_node frame = held.append_child("TextFrame");
    SetAttribute(frame, "Self", frameSelf);
    SetAttribute(frame, "ParentStory", story);
    SetAttribute(frame, "PreviousTextFrame", QString::fromLatin1(kNone));
    SetAttribute(frame, "NextTextFrame", QString::fromLatin1(kNone));
    SetAttribute(frame, "ContentType", QStringLiteral("TextType"));
    SetAttribute(frame, "ItemLayer", self);
    SetAttribute(frame, "Locked", QStringLiteral("false"));
    const QString objectStyle = FirstKnownStyle(
        document, "ObjectStyle", {"ObjectStyle/$ID/[Normal Text Frame]", "ObjectStyle/$ID/[None]"});
    // Left out when the document has neither default style, so that the frame does not refer to a
    // style that is not there.
    if (!objectStyle.isEmpty()) SetAttribute(frame, "AppliedObjectStyle", objectStyle);
    SetAttribute(frame, "Visible", QStringLiteral("true"));
    SetAttribute(frame, "Name", QStringLiteral("$ID/"));
    // Joins the areas of the spread's pages. Pages from (-612, -396) to (0, 396) and from (0,
    // -396) to (612, 396) give a top left of (-612, -396). The frame starts there without extent
    // until its bounds are set; on a spread without pages it starts at the origin.
    QRectF pages;
    for (const pugi::xml_node page : HostPages::PagesOf(spread))
        pages = pages.isNull() ? HostPages::PageArea(page) : pages.united(HostPages::PageArea(page));
    WriteArea(frame, QRectF(pages.topLeft(), QSizeF(0, 0)));

    AppendIndented(spread, frame);
    document.EntryChanged(document.Package().EntryHolding(spread));
    return frameSelf;
}

// Removes the frame and, when no other frame shows its story, the story too.
bool Remove(HostDocument& document, const QString& self, QString* error)
{
    const pugi::xml_node frame = Find(document, self);
    if (!frame) {
        *error = NoFrame();
        return false;
    }
    if (const QString why = Unchangeable(document, frame); !why.isEmpty()) {
        *error = why;
        return false;
    }
    // The story's id, the spread and its entry are read while the frame still exists; after the
    // removal its node must not be used.
    const QString story = Text(frame.attribute("ParentStory"));
    const pugi::xml_node spread = SpreadOf(frame);
    const QString spreadEntry = document.Package().EntryHolding(spread);
    RemoveIndented(frame);
    document.EntryChanged(spreadEntry);

    const QByteArray wanted = story.toUtf8();
    // Several frames can share one story, so any frame that still names it keeps it. This search
    // goes to any depth and therefore also counts frames inside groups, which Find does not
    // return.
    for (const HostPages::Kind kind : {HostPages::Kind::Spread, HostPages::Kind::Master})
        for (const pugi::xml_node other : document.Pages().Spreads(kind))
            if (other.find_node([&](const pugi::xml_node& n) {
                    return Is(n, "TextFrame") && wanted == n.attribute("ParentStory").value();
                }))
                return true;
    // A story that has no entry needs no unlisting, and the removal still counts as done.
    if (const QString entry = StoryEntry(document, story); !entry.isEmpty())
        UnlistStory(document, story, entry);
    return true;
}

// Reads without changing the package. Where the value stands for another object, the second member
// of Value names the kind of that object; otherwise it is empty.
std::optional<Value> Property(const HostDocument& document, const QString& self, const QString& name,
                              QString* error)
{
    const pugi::xml_node frame = Find(document, self);
    if (!frame) {
        *error = NoFrame();
        return std::nullopt;
    }
    if (name == QLatin1String("geometricBounds")) {
        const std::optional<HostRulers::Ruler> ruler = HostRulers::RulerOf(document, SpreadOf(frame), error);
        if (!ruler) {
            *error = QStringLiteral("Cannot read the geometric bounds: %1.").arg(*error);
            return std::nullopt;
        }
        // A path without points would measure as an empty rectangle and pass for real bounds, so
        // it is reported as an error.
        if (!frame.find_node([](const pugi::xml_node& node) { return Is(node, "PathPointType"); })) {
            *error = QStringLiteral("The text frame has no path to measure.");
            return std::nullopt;
        }
        const QRectF bounds = ruler->FromSpread(AreaOf(frame));
        // FromSpread turns spread points into ruler units. The order is the one SetBounds takes,
        // top, left, bottom, right.
        return Value{QVariantList{bounds.top(), bounds.left(), bounds.bottom(), bounds.right()}, {}};
    }
    if (name == QLatin1String("contents")) {
        const QString entry = StoryEntry(document, Text(frame.attribute("ParentStory")));
        // A missing story reads as an empty text here, whereas setting the contents fails with a
        // reason.
        return Value{entry.isEmpty() ? QString() : HostStories::Contents(document.Package(), entry), {}};
    }
    if (name == QLatin1String("fillColor")) {
        const pugi::xml_attribute fill = frame.attribute("FillColor");
        return Value{fill ? Text(fill) : QStringLiteral("Swatch/None"), QStringLiteral("swatch")};
    }
    if (name == QLatin1String("appliedObjectStyle")) {
        const QString style = Text(frame.attribute("AppliedObjectStyle"));
        // A missing attribute and "n" both mean that no style is applied and are given as null.
        if (style.isEmpty() || style == QLatin1String(kNone)) return Value{QVariant::fromValue(nullptr), {}};
        return Value{style, QStringLiteral("objectStyle")};
    }
    if (name == QLatin1String("itemLayer"))
        return Value{Text(frame.attribute("ItemLayer")), QStringLiteral("layer")};
    const bool paragraph = name == QLatin1String("firstParagraphStyle");
    if (paragraph || name == QLatin1String("firstCharacterStyle")) {
        // When the story or the range is missing, the null nodes lead to an empty style below and
        // so to a null value.
        const pugi::xml_node story = StoryOf(document, frame);
        const pugi::xml_node range =
            FirstDescendant(story, paragraph ? "ParagraphStyleRange" : "CharacterStyleRange");
        const QString style =
            Text(range.attribute(paragraph ? "AppliedParagraphStyle" : "AppliedCharacterStyle"));
        if (paragraph)
            return Value{style.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(style),
                         QStringLiteral("paragraphStyle")};
        // Gives the character style's shown name, not its Self, and null when the document has no
        // such style. The name can be handed back to SetProperty, which also looks styles up by
        // name.
        const pugi::xml_node element = StyleBySelf(document, "CharacterStyle", style);
        return Value{element ? QVariant(ShownName(element)) : QVariant::fromValue(nullptr),
                     QStringLiteral("characterStyle")};
    }
    *error = QStringLiteral("A text frame has no property \"%1\".").arg(name);
    return std::nullopt;
}

// The bounds, fill and object style are attributes or children of the frame and change the
// spread's entry. The contents and first styles belong to the story and change the story's entry,
// so each path must report its own.
bool SetProperty(HostDocument& document, const QString& self, const QString& name, const QJSValue& value,
                 QString* error)
{
    pugi::xml_node frame = Find(document, self);
    if (!frame) {
        *error = NoFrame();
        return false;
    }
    // Guards the text as well: a story cannot be changed through a locked frame.
    if (const QString why = Unchangeable(document, frame); !why.isEmpty()) {
        *error = why;
        return false;
    }
    const auto invalid = [&](const QString& expected) {
        *error =
            QStringLiteral("Invalid value for set property '%1': %2. Expected %3.")
                .arg(name,
                     value.isString() ? QStringLiteral("\"%1\"").arg(value.toString()) : value.toString(),
                     expected);
        return false;
    };
    const QString frameEntry = document.Package().EntryHolding(frame);

    if (name == QLatin1String("geometricBounds")) {
        if (!SetBounds(document, frame, value, error)) return false;
        document.EntryChanged(frameEntry);
        return true;
    }
    if (name == QLatin1String("fillColor")) {
        const QString swatch = HostColors(document).IdOf(value);
        if (swatch.isEmpty()) return invalid(QStringLiteral("a swatch of the document or its name"));
        SetAttribute(frame, "FillColor", swatch);
        document.EntryChanged(frameEntry);
        return true;
    }
    if (name == QLatin1String("appliedObjectStyle")) {
        const QString style = StyleNamed(document, "ObjectStyle", QStringLiteral("objectStyle"), value);
        if (style.isEmpty()) return invalid(QStringLiteral("an object style of the document or its name"));
        SetAttribute(frame, "AppliedObjectStyle", style);
        document.EntryChanged(frameEntry);
        return true;
    }

    // Changes from here on show in every frame that shares the story. Unknown property names also
    // come this far and are refused in the last branch.
    pugi::xml_node story = StoryOf(document, frame);
    if (!story) {
        *error = QStringLiteral("The text frame's story is missing from the document.");
        return false;
    }
    const QString storyEntry = document.Package().EntryHolding(story);
    if (name == QLatin1String("contents")) {
        if (!value.isString()) return invalid(QStringLiteral("a text"));
        // Checked before SetStoryText, which drops the old text.
        if (!CanBeKept(value.toString()))
            return invalid(QStringLiteral("a text without control characters or broken surrogate pairs"));
        SetStoryText(document, story, value.toString());
    } else if (name == QLatin1String("firstParagraphStyle")) {
        const QString style = StyleNamed(document, "ParagraphStyle", QStringLiteral("paragraphStyle"), value);
        if (style.isEmpty()) return invalid(QStringLiteral("a paragraph style of the document or its name"));
        // The style is resolved first, so a refused value does not make FirstRanges add ranges to
        // the story. Later paragraph ranges keep their styles.
        SetAttribute(FirstRanges(document, story).paragraph, "AppliedParagraphStyle", style);
    } else if (name == QLatin1String("firstCharacterStyle")) {
        const QString style = StyleNamed(document, "CharacterStyle", QStringLiteral("characterStyle"), value);
        if (style.isEmpty()) return invalid(QStringLiteral("a character style of the document or its name"));
        SetAttribute(FirstRanges(document, story).character, "AppliedCharacterStyle", style);
    } else {
        *error = QStringLiteral("A text frame has no property \"%1\" that can be set.").arg(name);
        return false;
    }
    // Reached after a successful change only; the branches that refuse a value have already
    // returned.
    document.EntryChanged(storyEntry);
    return true;
}

} // namespace layouthost::HostTextFrames
