#pragma once

#include "layouthost/HostDocument.h"

#include <optional>
#include <pugixml.hpp>
#include <QJSValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// The text frames of a document's spreads and master spreads as the package
// keeps them: "TextFrame" elements standing directly in a spread's file, each
// with the story it shows ("ParentStory", a story file of its own that
// designmap.xml lists). Scripts name a frame by its "Self".
//
// A frame on a locked layer, or locked itself, cannot be changed or removed,
// and no frame is added to a locked layer.
namespace layouthost::HostTextFrames {

// The frames that stand directly on the spread or master spread, in order.
QStringList Ids(pugi::xml_node spread);
// The frame of that "Self" on any spread or master spread; null when none.
pugi::xml_node Find(const HostDocument& document, const QString& self);

// A new empty frame on top of the spread's items, on the layer (a layer's
// "Self"; empty for the active layer), with a new story of its own and the
// document's default text frame and paragraph styles; it has no extent yet
// and stands at the spread's top left corner. Empty, with the reason, when
// nothing was added.
QString Add(HostDocument& document, pugi::xml_node spread, const QString& layer, QString* error);
// Removes the frame, and its story when no other frame shows it.
bool Remove(HostDocument& document, const QString& self, QString* error);

// What a frame's property holds. A reference to another object is its "Self"
// (the name, for a character style) with the kind of object it is
// ("swatch", "objectStyle", "layer", "paragraphStyle", "characterStyle").
struct Value
{
    QVariant value;
    QString reference;
};

// "geometricBounds" ([top, left, bottom, right] in the view's units, from
// the spread's ruler zero), "contents", "fillColor", "appliedObjectStyle",
// "itemLayer", and the styles at the frame's first insertion point,
// "firstParagraphStyle" and "firstCharacterStyle".
std::optional<Value> Property(const HostDocument& document, const QString& self, const QString& name,
                              QString* error);

// Each but "itemLayer" can be set. A reference is given as the script object
// of what it refers to (with "_self"), or by its name. Setting "contents"
// keeps the styles of the story's first text; "\r", "\n" and a paragraph
// separator end paragraphs. False, with the reason, for a value the frame
// does not take: bounds that are not four lengths, that turn inside out or
// leave the pasteboard, a text with characters a package cannot hold, a
// swatch or style the document does not have.
bool SetProperty(HostDocument& document, const QString& self, const QString& name, const QJSValue& value,
                 QString* error);

} // namespace layouthost::HostTextFrames
