/*
 * Reads and edits the swatches in a document's "Graphic" package part, directly in its XML.
 * Swatches are addressed by their "Self" id, and methods look the element up anew through Find(),
 * so an id whose swatch is gone yields an error text. Methods that can fail return that text,
 * empty on success, and hand results out through pointers. Edits make their checks before the
 * first write, then call Changed() to tell the document that the part was modified.
 */
#include "layouthost/HostColors.h"

#include "layouthost/HostDocument.h"
#include "layouthost/HostLabels.h"
#include "layouthost/PackageXml.h"

#include <QRegularExpression>

namespace layouthost {

namespace {

using PackageXml::SetAttribute;

// A missing element or attribute gives an empty string, the same as an empty attribute, so callers
// need no null check.
QString Attribute(pugi::xml_node element, const char* name)
{
    return QString::fromUtf8(element.attribute(name).value());
}

bool IsColor(pugi::xml_node element)
{
    return qstrcmp(element.name(), "Color") == 0;
}

bool IsUnnamed(const QString& name)
{
    return name.isEmpty() || name == QLatin1String("$ID/");
}

// The name a message shows: unnamed colours by their id.
QString Shown(pugi::xml_node element)
{
    const QString name = Attribute(element, "Name");
    return IsUnnamed(name) ? Attribute(element, "Self") : name;
}

QString Joined(const std::vector<double>& values)
{
    QStringList parts;
    // Fifteen significant digits keep 53.24 as "53.24" instead of showing the double's error
    // digits. Values() splits the text at the spaces again.
    for (const double value : values)
        parts << QString::number(value, 'g', 15);
    return parts.join(QLatin1Char(' '));
}

// Whether any attribute or text of the package, other than the colour's own
// "Self", names the id.
class ReferenceFinder : public pugi::xml_tree_walker
{
public:
    ReferenceFinder(const QByteArray& id, pugi::xml_node owner) : m_id(id), m_owner(owner) {}
    bool found = false;

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // The whole text must equal the id, so "Color/u1" is not found in "Color/u12".
            if (m_id == node.value()) found = true;
        } else if (node.type() == pugi::node_element) {
            for (const pugi::xml_attribute attribute : node.attributes()) {
                // Just the owner's own "Self" is passed over; the id in another attribute of the
                // same element counts as a reference.
                const bool own = node == m_owner && qstrcmp(attribute.name(), "Self") == 0;
                if (!own && m_id == attribute.value()) found = true;
            }
        }
        // Returning false ends the traversal at the first hit.
        return !found;
    }

private:
    QByteArray m_id;
    pugi::xml_node m_owner;
};

} // namespace

HostColors::HostColors(HostDocument& document)
    : m_document(document), m_entry(document.Package().PartEntry("Graphic"))
{
}

// Without a "Graphic" part this is a null node. Its children are an empty range, so lists come out
// empty and lookups find nothing.
pugi::xml_node HostColors::Graphic() const
{
    return m_entry.isEmpty() ? pugi::xml_node() : m_document.Package().Root(m_entry);
}

// Document order, with "Color" and "Swatch" elements alone; other children of the part are left
// out, and Find() applies the same filter.
QStringList HostColors::Ids() const
{
    QStringList ids;
    for (const pugi::xml_node child : Graphic().children())
        if (IsColor(child) || qstrcmp(child.name(), "Swatch") == 0) ids << Attribute(child, "Self");
    return ids;
}

// Gives the first swatch in document order when several share the name, and an empty id when none
// has it.
QString HostColors::IdByName(const QString& name) const
{
    for (const QString& id : Ids())
        if (Attribute(Find(id), "Name") == name) return id;
    return {};
}

// Takes a swatch name or a script's swatch object. An object counts only if its _document is this
// document's id, because the same id may name another swatch elsewhere.
QString HostColors::IdOf(const QJSValue& value) const
{
    QString id;
    if (value.isString())
        id = IdByName(value.toString());
    else if (value.isObject() && value.property(QStringLiteral("_document")).toInt() == m_document.Id())
        id = value.property(QStringLiteral("_self")).toString();
    // An object can outlive its swatch, so the id is checked against the XML before it is handed
    // out.
    return Find(id) ? id : QString();
}

pugi::xml_node HostColors::Find(const QString& id) const
{
    if (id.isEmpty()) return {};
    const QByteArray self = id.toUtf8();
    for (const pugi::xml_node child : Graphic().children())
        if ((IsColor(child) || qstrcmp(child.name(), "Swatch") == 0) &&
            self == child.attribute("Self").value())
            return child;
    return {};
}

QString HostColors::Missing(const QString& id) const
{
    return id.isEmpty() ? QStringLiteral("Invalid object: the swatch does not exist.")
                        : QStringLiteral("Invalid object: the swatch \"%1\" does not exist.").arg(id);
}

// Empty means editable. A missing "ColorEditable" or "ColorOverride" does not stand in the way,
// while a "Swatch" element is refused whatever its attributes say.
QString HostColors::NotEditable(pugi::xml_node element) const
{
    const QString override = Attribute(element, "ColorOverride");
    const bool editable = IsColor(element) && Attribute(element, "ColorEditable") != QLatin1String("false") &&
                          (override.isEmpty() || override == QLatin1String("Normal"));
    return editable ? QString() : QStringLiteral("The swatch \"%1\" cannot be edited.").arg(Shown(element));
}

// The output is written on success alone; after an error the caller's string is unchanged.
QString HostColors::Name(const QString& id, QString* name) const
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    *name = Attribute(element, "Name");
    return {};
}

QString HostColors::Space(const QString& id, HostColorSpaces::Space* space) const
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    const auto known = HostColorSpaces::FromName(Attribute(element, "Space"));
    if (!known)
        return QStringLiteral("The swatch \"%1\" has no colour space known here (\"%2\").")
            .arg(Shown(element), Attribute(element, "Space"));
    *space = *known;
    return {};
}

// "0 100 100 0" gives {0, 100, 100, 0}. The number of components is not checked here, and after an
// error the vector may hold the parts read so far.
QString HostColors::Values(const QString& id, std::vector<double>* values) const
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    values->clear();
    for (const QString& part : Attribute(element, "ColorValue").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        values->push_back(part.toDouble(&ok));
        if (!ok)
            return QStringLiteral("The swatch \"%1\" holds a colour value that is no number: \"%2\".")
                .arg(Shown(element), Attribute(element, "ColorValue"));
    }
    return {};
}

// Changes the space and converts the values with it, so that the swatch keeps its colour as nearly
// as the new space allows.
QString HostColors::SetSpace(const QString& id, HostColorSpaces::Space space)
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    if (QString refused = NotEditable(element); !refused.isEmpty()) return refused;
    HostColorSpaces::Space current{};
    std::vector<double> values;
    if (QString problem = Space(id, &current); !problem.isEmpty()) return problem;
    // Leaving early keeps the stored values exactly as they are and does not mark the part as
    // changed.
    if (current == space) return {};
    if (QString problem = Values(id, &values); !problem.isEmpty()) return problem;
    // Convert() requires values that fit their space, and the file may hold others.
    if (const QString problem = HostColorSpaces::Problem(current, values); !problem.isEmpty())
        return QStringLiteral("The swatch \"%1\" cannot be converted: %2.").arg(Shown(element), problem);
    SetAttribute(element, "Space", HostColorSpaces::Name(space));
    SetAttribute(element, "ColorValue", Joined(HostColorSpaces::Convert(values, current, space)));
    Changed();
    return {};
}

// The values are meant in the swatch's current space and are stored as given, without rounding to
// two decimals.
QString HostColors::SetValues(const QString& id, const std::vector<double>& values)
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    if (QString refused = NotEditable(element); !refused.isEmpty()) return refused;
    HostColorSpaces::Space space{};
    if (QString problem = Space(id, &space); !problem.isEmpty()) return problem;
    if (const QString problem = HostColorSpaces::Problem(space, values); !problem.isEmpty())
        return QStringLiteral("Invalid value for set property 'colorValue': %1.").arg(problem);
    SetAttribute(element, "ColorValue", Joined(values));
    Changed();
    return {};
}

QString HostColors::UnusedId() const
{
    // Matches an id that is, or ends after a slash in, "u" and lower-case hex digits: "Color/u1f"
    // does, "Color/Black" does not.
    static const QRegularExpression kId(QStringLiteral("(?:^|/)u([0-9a-f]+)$"));
    qulonglong highest = 0;
    for (const pugi::xml_node child : Graphic().children()) {
        const QRegularExpressionMatch match = kId.match(Attribute(child, "Self"));
        bool ok = false;
        const qulonglong number = match.hasMatch() ? match.captured(1).toULongLong(&ok, 16) : 0;
        // A number too large for 64 bits leaves ok false and is passed over.
        if (ok) highest = std::max(highest, number);
    }
    // One above the highest number, in hex: after "Color/u1f" comes "u20", and with no numbered id
    // "u1". All children of the part count, not just colours.
    return QStringLiteral("u%1").arg(highest + 1, 0, 16);
}

// "Red" gives "Red copy", then "Red copy 2" if that is taken. An unnamed colour's copy stays
// unnamed.
QString HostColors::UnusedName(const QString& name) const
{
    if (IsUnnamed(name)) return name;
    const auto taken = [this](const QString& candidate) { return !IdByName(candidate).isEmpty(); };
    QString candidate = name + QStringLiteral(" copy");
    for (int n = 2; taken(candidate); ++n)
        candidate = name + QStringLiteral(" copy %1").arg(n);
    return candidate;
}

QString HostColors::SetName(const QString& id, const QString& name)
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    if (QString refused = NotEditable(element); !refused.isEmpty()) return refused;
    if (IsUnnamed(name))
        return QStringLiteral("Invalid value for set property 'name': a swatch needs a name.");
    // Names are kept unique because IdByName() returns a single swatch. A swatch that already
    // holds the name counts as success without a change.
    const QString holder = IdByName(name);
    if (holder == id) return {};
    if (!holder.isEmpty())
        return QStringLiteral("The name \"%1\" is already in use by another swatch.").arg(name);
    SetAttribute(element, "Name", name);
    Changed();
    return {};
}

QString HostColors::Add(QString* id)
{
    pugi::xml_node graphic = Graphic();
    if (!graphic)
        return QStringLiteral("The document \"%1\" keeps no swatches, so no colour can be added to it.")
            .arg(m_document.Name());
    // The new colour goes after the last "Color" so that colours stay together, or first in the
    // part when there is none.
    pugi::xml_node last;
    for (const pugi::xml_node child : graphic.children("Color"))
        last = child;
    pugi::xml_node color = last ? graphic.insert_child_after("Color", last) : graphic.prepend_child("Color");
    // The element is already in the tree but has no "Self" or "Name" yet, so it does not affect
    // the search for a free id and name.
    const QString self = QStringLiteral("Color/") + UnusedId();
    QString name;
    // The empty name starts the loop, which tries "Color 1", "Color 2" and so on until one is
    // free.
    for (int n = 1; name.isEmpty() || !IdByName(name).isEmpty(); ++n)
        name = QStringLiteral("Color %1").arg(n);
    SetAttribute(color, "Self", self);
    // Starts as a process colour without ink. "Space" and "ColorValue" must agree, four zeros for
    // CMYK, or later conversions are refused.
    for (const auto& [attribute, value] :
         {std::pair{"Model", "Process"}, std::pair{"Space", "CMYK"}, std::pair{"ColorValue", "0 0 0 0"},
          std::pair{"ColorOverride", "Normal"}, std::pair{"AlternateSpace", "NoAlternateColor"},
          std::pair{"AlternateColorValue", ""}})
        SetAttribute(color, attribute, QString::fromLatin1(value));
    SetAttribute(color, "Name", name);
    for (const char* flag : {"ColorEditable", "ColorRemovable", "Visible"})
        SetAttribute(color, flag, QStringLiteral("true"));
    Changed();
    *id = self;
    return {};
}

QString HostColors::Duplicate(const QString& id, QString* copyId)
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    if (!IsColor(element))
        return QStringLiteral("The swatch \"%1\" cannot be duplicated.").arg(Shown(element));
    const QString self = QStringLiteral("Color/") + UnusedId();
    const QString name = UnusedName(Attribute(element, "Name"));
    pugi::xml_node copy = Graphic().insert_copy_after(element, element);
    // Until this line the copy shares the original's id and Find() would return the original, so
    // the copy is reached through its node.
    SetAttribute(copy, "Self", self);
    SetAttribute(copy, "Name", name);
    // The copy can be edited and removed even when the original cannot, so these values are not
    // taken over.
    SetAttribute(copy, "ColorEditable", QStringLiteral("true"));
    SetAttribute(copy, "ColorRemovable", QStringLiteral("true"));
    // Reset only where present: NotEditable() accepts a missing attribute as well as "Normal".
    if (copy.attribute("ColorOverride")) SetAttribute(copy, "ColorOverride", QStringLiteral("Normal"));
    // A colour group lists the original, not its copy.
    copy.remove_attribute("SwatchColorGroupReference");
    Changed();
    *copyId = self;
    return {};
}

// Searches all entries of the package, since other parts may refer to a swatch by its id.
bool HostColors::IsReferenced(const QString& id) const
{
    const pugi::xml_node owner = Find(id);
    const HostPackage& package = m_document.Package();
    for (const QString& entry : package.EntryNames()) {
        // Traversal visits descendants but not its starting node, so it starts at the document
        // node to cover the root element's own attributes. An entry without a root gives a null
        // node and is skipped.
        pugi::xml_node document = package.Root(entry).parent();
        if (!document) continue;
        ReferenceFinder finder(id.toUtf8(), owner);
        document.traverse(finder);
        if (finder.found) return true;
    }
    return false;
}

QString HostColors::Remove(const QString& id)
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    // NotEditable() also refuses "Swatch" elements here, so just colours can be removed.
    const bool removable =
        NotEditable(element).isEmpty() && Attribute(element, "ColorRemovable") != QLatin1String("false");
    if (!removable) return QStringLiteral("The swatch \"%1\" cannot be removed.").arg(Shown(element));
    // Removing a used colour would leave ids that point to nothing, so the call fails and the XML
    // stays as it is.
    if (IsReferenced(id))
        return QStringLiteral("The swatch \"%1\" is used in the document and is not removed here.")
            .arg(Shown(element));
    // The element handle is invalid from here on and must not be used again.
    Graphic().remove_child(element);
    Changed();
    return {};
}

QString HostColors::Label(const QString& id, const QString& key, QString* value) const
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    *value = HostLabels::Read(element, key);
    return {};
}

// NotEditable() is not asked, so a swatch whose colour is locked can still carry labels.
QString HostColors::SetLabel(const QString& id, const QString& key, const QString& value)
{
    const pugi::xml_node element = Find(id);
    if (!element) return Missing(id);
    if (const QString problem = HostLabels::Problem(key, value); !problem.isEmpty())
        return QStringLiteral("Cannot insert the label: %1.").arg(problem);
    HostLabels::Write(element, key, value);
    Changed();
    return {};
}

// A new method that writes to the XML must call this after its last write, or the document is not
// told of the change.
void HostColors::Changed()
{
    m_document.EntryChanged(m_entry);
}

} // namespace layouthost
