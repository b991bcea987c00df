#pragma once

#include "layouthost/HostColorSpaces.h"

#include <pugixml.hpp>
#include <QJSValue>
#include <QString>
#include <QStringList>
#include <vector>

namespace layouthost {

class HostDocument;

// A document's colours as scripts see them: the "Color" elements of its
// Resources/Graphic.xml and the swatch "None", in the package's order, each
// named by its "Self". The reserved swatches (None, Registration, Paper, Black)
// and those the package marks as not editable cannot be edited or removed.
// Every change goes into the package, so a save or export writes it.
class HostColors
{
public:
    explicit HostColors(HostDocument& document);

    QStringList Ids() const;
    // Empty when no colour has that name.
    QString IdByName(const QString& name) const;
    // Null when there is no such colour.
    pugi::xml_node Find(const QString& id) const;
    // The colour a script value names: by its name, or as a colour object of
    // this document; empty when it names none.
    QString IdOf(const QJSValue& value) const;

    // Each answers an error text, empty on success.
    QString Name(const QString& id, QString* name) const;
    QString Space(const QString& id, HostColorSpaces::Space* space) const;
    QString Values(const QString& id, std::vector<double>* values) const;
    // Converts the colour's values; assigning the space it has changes nothing.
    QString SetSpace(const QString& id, HostColorSpaces::Space space);
    QString SetValues(const QString& id, const std::vector<double>& values);
    // Names an editable colour; a name that another swatch has is refused.
    QString SetName(const QString& id, const QString& name);
    // A new editable process colour after the others, "Color <n>" after the
    // first free number, CMYK 0 0 0 0 as the application makes it.
    QString Add(QString* id);
    // An editable copy after the original, with a new id and name.
    QString Duplicate(const QString& id, QString* copyId);
    // A colour that the package refers to anywhere else stays.
    QString Remove(const QString& id);
    // The label value under the key; empty when there is none.
    QString Label(const QString& id, const QString& key, QString* value) const;
    QString SetLabel(const QString& id, const QString& key, const QString& value);

private:
    pugi::xml_node Graphic() const;
    QString Missing(const QString& id) const;
    QString NotEditable(pugi::xml_node element) const;
    QString UnusedId() const;
    QString UnusedName(const QString& name) const;
    bool IsReferenced(const QString& id) const;
    void Changed();

    HostDocument& m_document;
    QString m_entry; // Resources/Graphic.xml, as designmap names it
};

} // namespace layouthost
