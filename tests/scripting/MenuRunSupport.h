#pragma once

// Library and program scripts at the layout host's menus: the menus and
// actions as the host lists them, choosing an item and answering dialogs
// through the host's test requests.

#include "DocumentRunSupport.h"
#include "tests/common/MenuListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qmtest {

class MenuRunTest : public DocumentRunTest
{
protected:
    static QJsonObject Json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

    QJsonObject Listing(LayoutHostProcess& host)
    {
        const HostReply reply = host.Test({{QStringLiteral("test"), QStringLiteral("menus")}});
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return Json(reply.result);
    }
    QStringList Entries(const QStringList& path) { return MenuEntries(Listing(m_host), path); }
    QStringList Entries(LayoutHostProcess& host, const QStringList& path)
    {
        return MenuEntries(Listing(host), path);
    }
    QStringList Actions() { return MenuActions(Listing(m_host)); }
    QStringList Actions(LayoutHostProcess& host) { return MenuActions(Listing(host)); }

    // The reply carries the alerts; its result {"action", "enabled", "invoked"}.
    HostReply Choose(LayoutHostProcess& host, const QStringList& menu, const QString& item)
    {
        return host.Test({{QStringLiteral("test"), QStringLiteral("choose")},
                          {QStringLiteral("menu"), QJsonArray::fromStringList(menu)},
                          {QStringLiteral("item"), item}});
    }
    HostReply Choose(const QStringList& menu, const QString& item) { return Choose(m_host, menu, item); }

    // Queues the answers (paths, or null to cancel); gives the dialogs shown
    // since the last call as "dialog: prompt".
    QStringList Dialogs(const QJsonArray& answers = {}) { return Dialogs(m_host, answers); }
    QStringList Dialogs(LayoutHostProcess& host, const QJsonArray& answers)
    {
        const HostReply reply = host.Test(
            {{QStringLiteral("test"), QStringLiteral("dialogs")}, {QStringLiteral("answers"), answers}});
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        QStringList shown;
        for (const QJsonValue& dialog : Json(reply.result).value(QStringLiteral("shown")).toArray())
            shown << dialog[QStringLiteral("dialog")].toString() + QStringLiteral(": ") +
                         dialog[QStringLiteral("prompt")].toString();
        return shown;
    }
};

} // namespace qmtest
