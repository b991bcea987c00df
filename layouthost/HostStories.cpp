/*
 * Lists stories by going through the children of designmap.xml, and flattens the XML tree of one
 * story into a plain string. Entries yields the entry names that Contents takes. Both reach the
 * story through StoryElement, whose null node makes Entries drop an entry and Contents return an
 * empty string.
 */
#include "layouthost/HostStories.h"

#include "layouthost/HostPackage.h"
#include "layouthost/PackageXml.h"

#include <pugixml.hpp>

namespace layouthost::HostStories {

namespace {

using PackageXml::LocalName;

constexpr char16_t kObjectMarker = u'\uFFFC';

// Elements that stand in a story's text as one character.
const char* const kMarked[]{"Table",   "Footnote", "Rectangle",   "TextFrame", "Oval",
                            "Polygon", "Group",    "GraphicLine", "Button"};

bool IsMarked(const char* name)
{
    for (const char* marked : kMarked)
        if (qstrcmp(name, marked) == 0) return true;
    return false;
}

bool IsSkipped(const char* name)
{
    return qstrcmp(name, "Note") == 0 || qstrcmp(name, "Properties") == 0;
}

bool InContent(pugi::xml_node node)
{
    // Only the direct parent counts, so text between other elements, such as indentation, never
    // reaches the story's text.
    return qstrcmp(node.parent().name(), "Content") == 0;
}

pugi::xml_node StoryElement(const HostPackage& package, const QString& entry)
{
    return package.Root(entry).child("Story");
}

} // namespace

QStringList Entries(const HostPackage& package)
{
    QStringList entries;
    for (const pugi::xml_node child : package.Root(QStringLiteral("designmap.xml")).children()) {
        if (child.type() != pugi::node_element || LocalName(child.name()) != QLatin1String("Story")) continue;
        const QString entry = QString::fromUtf8(child.attribute("src").value());
        if (StoryElement(package, entry)) entries << entry;
    }
    return entries;
}

QString Contents(const HostPackage& package, const QString& entry)
{
    const pugi::xml_node story = StoryElement(package, entry);
    QString text;
    // Walked without recursion: a package may nest as deep as it likes.
    pugi::xml_node node = story.first_child();
    // Takes one node a turn, in document order: a Content with "ab", a Br and a Content with "c"
    // give "ab\rc".
    while (node) {
        bool descend = false;
        switch (node.type()) {
        case pugi::node_element:
            if (qstrcmp(node.name(), "Br") == 0)
                text += QLatin1Char('\r');
            else if (IsMarked(node.name()))
                text += kObjectMarker;
            else
                descend = !IsSkipped(node.name());
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (InContent(node)) text += QString::fromUtf8(node.value());
            break;
        case pugi::node_pi:
            if (InContent(node)) text += kObjectMarker;
            break;
        default:
            break;
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // After a leaf or a subtree that is not entered, climb until a node has a next sibling.
        // Reaching the story itself ends the walk, so the story's own siblings are never read.
        while (node && node != story && !node.next_sibling())
            node = node.parent();
        node = node && node != story ? node.next_sibling() : pugi::xml_node();
    }
    return text;
}

} // namespace layouthost::HostStories
