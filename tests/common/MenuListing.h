#pragma once

// Reading the layout host's menus request: {"menus": [main menu bar],
// "actions": [{"name", "enabled", "listeners"}]}.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qmtest {

// The titles of the entries of the menu the path names (keys or titles from the
// main menu bar down); a submenu ends in ">", an item that shows an action in
// "*". Empty when the path names no menu.
inline QStringList MenuEntries(const QJsonObject& listing, const QStringList& path)
{
    QJsonObject menu = listing.value(QStringLiteral("menus")).toArray().at(0).toObject();
    for (const QString& name : path) {
        QJsonObject next;
        for (const QJsonValue& entry : menu.value(QStringLiteral("entries")).toArray()) {
            if (entry[QStringLiteral("kind")] == QStringLiteral("menu") &&
                (entry[QStringLiteral("title")] == name || entry[QStringLiteral("key")] == name)) {
                next = entry.toObject();
                break;
            }
        }
        if (next.isEmpty()) return {};
        menu = next;
    }
    QStringList titles;
    for (const QJsonValue& entry : menu.value(QStringLiteral("entries")).toArray()) {
        QString title = entry[QStringLiteral("title")].toString();
        if (entry[QStringLiteral("kind")] == QStringLiteral("menu")) title += QLatin1Char('>');
        if (entry.toObject().contains(QStringLiteral("action"))) title += QLatin1Char('*');
        titles << title;
    }
    return titles;
}

// Each script menu action as "name: listener event types" (in order), and
// " (disabled)" after a disabled one.
inline QStringList MenuActions(const QJsonObject& listing)
{
    QStringList actions;
    for (const QJsonValue& action : listing.value(QStringLiteral("actions")).toArray()) {
        QStringList types;
        for (const QJsonValue& type : action[QStringLiteral("listeners")].toArray())
            types << type.toString();
        actions << action[QStringLiteral("name")].toString() + QStringLiteral(": ") +
                       types.join(QLatin1Char(' ')) +
                       (action[QStringLiteral("enabled")].toBool() ? QString()
                                                                   : QStringLiteral(" (disabled)"));
    }
    return actions;
}

} // namespace qmtest
