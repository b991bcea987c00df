/*
 * Turns the static text and menu tables into key lists and strings that a test can compare.
 * RowKeys and MenuKeys read one language's column of a table, and Duplicates can then check the
 * lists they return. RowText fetches a single text, UnknownPlaceholders scans one, and CaseName
 * labels parameterised cases.
 */
#pragma once

#include "library/localization/VizuTextRows.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <span>
#include <string>

namespace qmtest {

// The keys of the rows the language has, in order.
inline QStringList RowKeys(std::span<const VizuTextRow> rows, VizuTextRows::Language language)
{
    QStringList keys;
    // A row without a text in this language is left out, so comparing the lists of two languages
    // shows a missing translation. An empty but present text still counts.
    for (const auto& row : rows)
        if (VizuTextRows::TextOf(row, language)) keys << QString::fromUtf8(row.key);
    return keys;
}

// The keys a menu group stores for the language: titles and shortcut rows.
inline QStringList MenuKeys(std::span<const VizuMenuRow> rows, VizuTextRows::Language language)
{
    const bool german = language == VizuTextRows::Language::German;
    QStringList keys;
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        // One row gives up to two keys: a menu item named FileOpen with a title and a shortcut
        // yields "FileOpen>>MenuItemTitle", then "FileOpen>>KeyboardShortcut".
        if (german ? row.german : row.english)
            keys << name + (row.isMenu ? QStringLiteral(">>MenuTitle") : QStringLiteral(">>MenuItemTitle"));
        if (german ? row.germanShortcut : row.englishShortcut)
            keys << name + QStringLiteral(">>KeyboardShortcut");
    }
    return keys;
}

// Keys that occur more than once, compared as the tables and stores compare them.
inline QStringList Duplicates(const QStringList& keys)
{
    QSet<QString> seen;
    QStringList twice;
    // The first occurrence is never reported, each later one is: "A>>B", "a>>b", "A>>B" returns
    // "a>>b", "A>>B".
    for (const auto& key : keys)
        if (!seen.contains(key.toLower()))
            seen.insert(key.toLower());
        else
            twice << key;
    return twice;
}

// Takes the first row whose key matches exactly, letter case included. An unknown key and a row
// without a text both give an empty string, so callers can't tell them apart.
inline QString RowText(std::span<const VizuTextRow> rows, const char* key, VizuTextRows::Language language)
{
    for (const auto& row : rows)
        if (QString::fromUtf8(row.key) == QString::fromUtf8(key))
            return QString::fromUtf8(VizuTextRows::TextOf(row, language));
    return {};
}

// Placeholders in the text that neither text system nor a dialog fills in.
inline QStringList UnknownPlaceholders(const QString& text)
{
    static const QStringList known = {"%PROGRAM_TITLE%",
                                      "%COMPANY%",
                                      "%SUPPORT_EMAIL%",
                                      "%EOL%",
                                      "%1%",
                                      "%2%",
                                      "%3%",
                                      "%4%",
                                      "%5%",
                                      "%ASSIGNMENTS_LO%",
                                      "%ASSIGNMENT_LO%",
                                      "%ASSIGNMENTS%",
                                      "%ASSIGNMENT%",
                                      "%STORIES_LO%",
                                      "%STORY_LO%",
                                      "%STORIES%",
                                      "%STORY%",
                                      "%SPREADS_LO%",
                                      "%SPREAD_LO%",
                                      "%SPREADS%",
                                      "%SPREAD%"};
    static const QRegularExpression placeholder(QStringLiteral("%[A-Za-z0-9_]+%"));
    QStringList unknown;
    // A match uses up both percent signs, so "%EOL%%ASSIGNMENT%" gives two separate placeholders.
    // The comparison is case-sensitive: "%eol%" would be reported.
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        if (!known.contains(found)) unknown << found;
    }
    return unknown;
}

// A readable gtest case name: index, language and the key's letters.
inline std::string CaseName(size_t index, const char* language, const char* key)
{
    // The index keeps names unique even when two keys have the same letters and digits. Case 0
    // with "en_US" and "Action>>AddAssignment" becomes "0_en_US_ActionAddAssignment".
    std::string name = std::to_string(index) + "_" + language + "_";
    for (const char* c = key; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')) name += *c;
    return name;
}

} // namespace qmtest
