#pragma once

// A long document made from a real one: a sample package whose first spread
// is repeated, with copies of the stories its text frames show, until the
// document has the pages asked for. Every copy has IDs of its own ("c" and
// its number after each ID of the spread and its stories), comes after the
// spreads the package had, and shows its own stories, whose text begins with
// the copy's number.

#include "tests/common/IdmlPackages.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <vector>

namespace qmtest {

namespace detail {

inline const PackageEntry* FindEntry(const std::vector<PackageEntry>& entries, const QString& name)
{
    for (const PackageEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// The IDs (each attribute value that is one) replaced by their copy's.
inline QByteArray Renamed(QByteArray xml, const QSet<QByteArray>& ids, const QByteArray& suffix)
{
    static const QRegularExpression value(QStringLiteral("=\"([^\"]*)\""));
    QString text = QString::fromUtf8(xml);
    QString out;
    qsizetype at = 0;
    for (auto match = value.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        out += QStringView(text).mid(at, found.capturedStart(1) - at);
        const QString inside = found.captured(1);
        out += ids.contains(inside.toUtf8()) ? inside + QString::fromLatin1(suffix) : inside;
        at = found.capturedEnd(1);
    }
    out += QStringView(text).mid(at);
    return out.toUtf8();
}

inline QList<QByteArray> AttributeValues(const QByteArray& xml, const char* attribute)
{
    const QRegularExpression pattern(QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(attribute)));
    QList<QByteArray> values;
    for (auto match = pattern.globalMatch(QString::fromUtf8(xml)); match.hasNext();)
        values << match.next().captured(1).toUtf8();
    return values;
}

} // namespace detail

// The sample with its first spread repeated until the document has pages
// pages (or more, when the spread holds several); false when the sample
// cannot be read or has no spread.
inline bool WriteManyPagesPackage(const QString& sample, const QString& path, int pages)
{
    std::vector<PackageEntry> entries = ReadPackage(sample);
    const PackageEntry* designmap = detail::FindEntry(entries, QStringLiteral("designmap.xml"));
    if (!designmap) return false;
    const QList<QByteArray> spreads =
        detail::AttributeValues(designmap->bytes.left(designmap->bytes.indexOf("<idPkg:Story"))
                                    .mid(designmap->bytes.indexOf("<idPkg:Spread")),
                                "src");
    if (spreads.isEmpty()) return false;
    const PackageEntry* spread = detail::FindEntry(entries, QString::fromUtf8(spreads.first()));
    if (!spread) return false;
    const int perCopy = std::max(1, static_cast<int>(spread->bytes.count("<Page ")));
    int count = 0;
    for (const QByteArray& name : spreads)
        if (const PackageEntry* entry = detail::FindEntry(entries, QString::fromUtf8(name)))
            count += static_cast<int>(entry->bytes.count("<Page "));

    // The IDs of the spread and of the stories its frames show.
    QSet<QByteArray> ids;
    for (const QByteArray& id : detail::AttributeValues(spread->bytes, "Self"))
        ids.insert(id);
    const QList<QByteArray> stories = detail::AttributeValues(spread->bytes, "ParentStory");
    for (const QByteArray& story : stories)
        ids.insert(story);
    QByteArray design = designmap->bytes;
    QByteArray spreadRefs;
    QByteArray storyRefs;
    QByteArray storyList;
    std::vector<PackageEntry> added;
    for (int copy = 1; count < pages; ++copy, count += perCopy) {
        const QByteArray suffix = "c" + QByteArray::number(copy);
        const QByteArray spreadName = spread->name.toUtf8().replace(".xml", suffix + ".xml");
        added.push_back({QString::fromUtf8(spreadName), detail::Renamed(spread->bytes, ids, suffix)});
        spreadRefs += "\t<idPkg:Spread src=\"" + spreadName + "\" />\n";
        for (const QByteArray& story : QSet<QByteArray>(stories.cbegin(), stories.cend())) {
            const PackageEntry* source = detail::FindEntry(
                entries, QStringLiteral("Stories/Story_%1.xml").arg(QString::fromUtf8(story)));
            if (!source) continue;
            const QByteArray name = "Stories/Story_" + story + suffix + ".xml";
            // Each copy's text begins with its number, so that no two pages are alike.
            QByteArray text = detail::Renamed(source->bytes, ids, suffix);
            const qsizetype content = text.indexOf("<Content>");
            if (content >= 0) text.insert(content + 9, QByteArray::number(copy) + ' ');
            added.push_back({QString::fromUtf8(name), text});
            storyRefs += "\t<idPkg:Story src=\"" + name + "\" />\n";
            storyList += " " + story + suffix;
        }
    }
    // After the package's last spread and last story.
    const qsizetype lastSpread = design.lastIndexOf("<idPkg:Spread ");
    design.insert(design.indexOf('\n', lastSpread) + 1, spreadRefs);
    const qsizetype lastStory = design.lastIndexOf("<idPkg:Story ");
    if (lastStory >= 0) design.insert(design.indexOf('\n', lastStory) + 1, storyRefs);
    const qsizetype list = design.indexOf("StoryList=\"");
    if (list >= 0) design.insert(design.indexOf('"', list + 11), storyList);
    for (PackageEntry& entry : entries)
        if (entry.name == QLatin1String("designmap.xml")) entry.bytes = design;
    entries.insert(entries.end(), added.begin(), added.end());
    return WritePackage(path, entries);
}

} // namespace qmtest
