/*
 * Stores small key and value texts inside an XML element, as KeyValuePair elements under its
 * Properties and Label children. Read and Write both locate a pair through FindPair, and Write
 * builds missing containers on the way. Problem does the checking and Write does none, so a caller
 * asks Problem first and writes only when it returns an empty text.
 */
#include "layouthost/HostLabels.h"

#include <QByteArray>

namespace layouthost::HostLabels {

namespace {

pugi::xml_node FindPair(pugi::xml_node owner, const QByteArray& key)
{
    const pugi::xml_node label = owner.child("Properties").child("Label");
    // pugixml answers a missing child with an empty node, so an owner without Properties or Label
    // just gives an empty loop. The first pair with the key wins.
    for (const pugi::xml_node pair : label.children("KeyValuePair"))
        if (key == pair.attribute("Key").value()) return pair;
    return {};
}

// What XML 1.0 can carry: tab, line ends and the characters from U+0020 on,
// without lone surrogates, U+FFFE and U+FFFF.
bool XmlCanCarry(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
            // Steps over the low half of a pair, which would otherwise be refused as lone: D83D
            // DE00 passes as one character.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

pugi::xml_node FirstElementChild(pugi::xml_node owner)
{
    // Skips text and comments, so "first" means before the first element, whatever whitespace
    // comes ahead of it.
    for (pugi::xml_node child = owner.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    return {};
}

pugi::xml_node ChildOrNew(pugi::xml_node parent, const char* name, bool first)
{
    if (pugi::xml_node found = parent.child(name)) return found;
    const pugi::xml_node before = first ? FirstElementChild(parent) : pugi::xml_node();
    return before ? parent.insert_child_before(name, before) : parent.append_child(name);
}

} // namespace

QString Read(pugi::xml_node owner, const QString& key)
{
    return QString::fromUtf8(FindPair(owner, key.toUtf8()).attribute("Value").value());
}

QString Problem(const QString& key, const QString& value)
{
    if (key.isEmpty()) return QStringLiteral("a label needs a key");
    if (!XmlCanCarry(key) || !XmlCanCarry(value))
        return QStringLiteral("a label cannot hold control characters or broken surrogates");
    return {};
}

void Write(pugi::xml_node owner, const QString& key, const QString& value)
{
    const QByteArray keyBytes = key.toUtf8();
    pugi::xml_node pair = FindPair(owner, keyBytes);
    if (!pair) {
        pugi::xml_node label = ChildOrNew(ChildOrNew(owner, "Properties", true), "Label", false);
        pair = label.append_child("KeyValuePair");
        pair.append_attribute("Key").set_value(keyBytes.constData());
    }
    pugi::xml_attribute held = pair.attribute("Value");
    if (!held) held = pair.append_attribute("Value");
    // pugixml copies the text, so the temporary UTF-8 bytes need to live only until the call
    // returns.
    held.set_value(value.toUtf8().constData());
}

} // namespace layouthost::HostLabels
