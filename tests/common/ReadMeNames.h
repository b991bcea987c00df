#pragma once

// What the recipient's read-me pages name, language by language: each page
// holds a part per language (<div lang="en">), and in it the names of what the
// package holds (<span class="entry">) and of the program's buttons
// (<span class="control">).

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qmtest {

// The recipient's read-me pages of the source tree: each ".html" file of the
// documentation's folders, by its path below that folder.
inline QStringList ReadMePages(const QString& documentation)
{
    QStringList pages;
    const QDir root(documentation);
    for (const QString& folder : root.entryList({QStringLiteral("Parcelmate*.html")}, QDir::Dirs))
        for (const QString& page :
             QDir(root.filePath(folder)).entryList({QStringLiteral("*.html")}, QDir::Files))
            pages << folder + QLatin1Char('/') + page;
    return pages;
}

// The names of the kind ("entry" or "control") in the page's part in the
// language ("en", "de"), their white space made single blanks.
inline QStringList ReadMeNames(const QString& page, const QString& language, const QString& kind)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(file.readAll());
    const qsizetype start = html.indexOf(QStringLiteral("<div lang=\"%1\">").arg(language));
    if (start < 0) return {};
    const QString part = html.mid(start, html.indexOf(QStringLiteral("</div>"), start) - start);
    static const QRegularExpression span(QStringLiteral("<span class=\"(\\w+)\">(.*?)</span>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList names;
    for (auto it = span.globalMatch(part); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) == kind) names << match.captured(2).simplified();
    }
    return names;
}

} // namespace qmtest
