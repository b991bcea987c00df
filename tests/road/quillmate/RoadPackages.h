#pragma once

// How the road compares the packages it passes on: entry by entry, a story
// by where the typed text went, and an XML entry by what was added to it.

#include "common/IdmlPackages.h"

#include <algorithm>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace roadtest {

inline std::map<QString, QByteArray> Entries(const QString& package)
{
    std::map<QString, QByteArray> entries;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package))
        entries[entry.name] = entry.bytes;
    return entries;
}

// The names of the entries that differ between the packages or lie in one only.
inline QStringList Differing(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b)
{
    QStringList names;
    for (const auto& [name, bytes] : a)
        if (const auto found = b.find(name); found == b.end() || found->second != bytes) names << name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names << name;
    return names;
}

// Empty when the edited story's XML is the original's with the typed text put
// in at one place inside a "Content" element's text and the story marked
// frettled on its element, else where they differ.
inline QString InsertionProblem(const QByteArray& before, QByteArray after, const QByteArray& typed)
{
    const QByteArray flag = " Frettled=\"True\"";
    const qsizetype story = after.indexOf("<Story ");
    const qsizetype marked = after.indexOf(flag, story);
    if (story < 0 || marked < 0 || marked > after.indexOf('>', story))
        return QStringLiteral("the story is not marked frettled");
    after.remove(marked, flag.size());
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QString where = QStringLiteral("at byte %1: \"%2\" became \"%3\"")
                              .arg(prefix)
                              .arg(QString::fromUtf8(before.mid(prefix, before.size() - prefix - suffix)),
                                   QString::fromUtf8(after.mid(prefix, after.size() - prefix - suffix)));
    if (after.size() != before.size() + typed.size()) return where;
    // Where the typed text repeats the bytes before it, it may have gone in a little earlier.
    for (qsizetype at = prefix; at >= std::max<qsizetype>(0, prefix - typed.size()); --at) {
        if (before.left(at) + typed + before.mid(at) != after) continue;
        const qsizetype open = before.lastIndexOf('<', at - 1);
        if (open >= 0 && before.mid(open, 9) == "<Content>" && at >= open + 9) return {};
    }
    return where + QStringLiteral(", not inside a Content element's text");
}

// Whether an attribute may read otherwise after: (element, attribute, before, after).
using AttributeChange =
    std::function<bool(const pugi::xml_node&, const QString&, const QString&, const QString&)>;

namespace detail {

inline QString Text(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

inline bool SameAttributes(const pugi::xml_node& before, const pugi::xml_node& after,
                           const AttributeChange& allowed)
{
    for (const pugi::xml_attribute attribute : before.attributes()) {
        const pugi::xml_attribute other = after.attribute(attribute.name());
        const QString was = Text(attribute.value());
        const QString is = other ? Text(other.value()) : QString();
        if ((!other || was != is) && !allowed(before, Text(attribute.name()), was, is)) return false;
    }
    for (const pugi::xml_attribute attribute : after.attributes())
        if (!before.attribute(attribute.name()) &&
            !allowed(after, Text(attribute.name()), QString(), Text(attribute.value())))
            return false;
    return true;
}

// The node of `before` found nowhere in `after` lying deepest: where the two differ.
struct Missing
{
    int depth = -1;
    QString path;
};

inline void NoteMissing(const pugi::xml_node& node, Missing& missing)
{
    int depth = 0;
    QStringList path;
    for (pugi::xml_node up = node; up && up.type() != pugi::node_document; up = up.parent(), ++depth) {
        const QString self = Text(up.attribute("Self").value());
        path.prepend(Text(up.name()) +
                     (self.isEmpty() ? QString() : QLatin1Char('[') + self + QLatin1Char(']')));
    }
    if (depth <= missing.depth) return;
    missing.depth = depth;
    missing.path = path.join(QLatin1Char('/'));
}

// Whether `after` is `before` with nodes added anywhere below it; those nodes are appended.
inline bool WithAdditions(const pugi::xml_node& before, const pugi::xml_node& after,
                          const AttributeChange& allowed, std::vector<pugi::xml_node>& added,
                          Missing& missing)
{
    if (before.type() != after.type() || Text(before.name()) != Text(after.name())) return false;
    if (before.type() != pugi::node_element && before.type() != pugi::node_document)
        return Text(before.value()) == Text(after.value());
    if (!SameAttributes(before, after, allowed)) return false;
    std::vector<pugi::xml_node> found;
    pugi::xml_node candidate = after.first_child();
    for (pugi::xml_node child = before.first_child(); child; child = child.next_sibling()) {
        std::vector<pugi::xml_node> skipped;
        for (;; candidate = candidate.next_sibling()) {
            if (!candidate) {
                NoteMissing(child, missing);
                return false;
            }
            std::vector<pugi::xml_node> inner;
            if (WithAdditions(child, candidate, allowed, inner, missing)) {
                found.insert(found.end(), skipped.begin(), skipped.end());
                found.insert(found.end(), inner.begin(), inner.end());
                candidate = candidate.next_sibling();
                break;
            }
            skipped.push_back(candidate);
        }
    }
    for (; candidate; candidate = candidate.next_sibling())
        found.push_back(candidate);
    added.insert(added.end(), found.begin(), found.end());
    return true;
}

} // namespace detail

// The elements `after` adds to `before`, two XML texts that otherwise hold
// the same nodes in the same order (attributes may change as allowed);
// a problem is set when they differ otherwise.
inline std::vector<pugi::xml_node> AddedElements(const pugi::xml_document& before,
                                                 const pugi::xml_document& after,
                                                 const AttributeChange& allowed, QString& problem)
{
    std::vector<pugi::xml_node> added;
    detail::Missing missing;
    if (!detail::WithAdditions(before, after, allowed, added, missing)) {
        problem = QStringLiteral("changed or gone: ") + missing.path;
        added.clear();
    }
    return added;
}

} // namespace roadtest
