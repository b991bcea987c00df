/*
 * Plays the part of a user for tests and answers with the reply a script run would give. Handle
 * picks a branch by the request's "test" text, and where there is something to tell, the result is
 * compact JSON. A menu choice asks the host's menus for an action and its listeners, then runs
 * each listener in the engine that registered it. Dialog answers go into the host's queue ahead of
 * the script that will open the dialogs. The menus, alerts and dialogs belong to the host's App,
 * so what one request leaves there is seen by the next.
 */
#include "layouthost/HostTestRequest.h"

#include "layouthost/ScriptCompat.h"
#include "layouthost/ScriptHost.h"

#include <algorithm>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <thread>

namespace layouthost::HostTestRequest {

namespace {

QString JsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ScriptResult Choose(ScriptHost& host, const QJsonObject& request, std::chrono::milliseconds limit)
{
    // The path and item are checked before anything runs, so a malformed request leaves the
    // pending alerts as they were.
    QStringList path;
    for (const QJsonValue& name : request.value(QStringLiteral("menu")).toArray()) {
        if (!name.isString()) return ScriptResult::Failure(QStringLiteral("A menu is named by a text."));
        path << name.toString();
    }
    if (!request.value(QStringLiteral("item")).isString())
        return ScriptResult::Failure(QStringLiteral("The item is named by a text."));
    HostMenus& menus = host.App().Menus();
    QString error;
    const int action = menus.ActionOfItem(path, request.value(QStringLiteral("item")).toString(), &error);
    // Action 0 stands for "no such item"; the reason is then in error.
    if (!action) return ScriptResult::Failure(error);

    // Takes out alerts that earlier scripts left, so that the reply carries those of this choice.
    host.App().TakeAlerts();
    ScriptResult result;
    // All handlers of the choice share the time limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Each handler runs in its own engine; the first one that fails ends the choice.
    const auto dispatch = [&](const QString& eventType) {
        for (const HostMenus::Listener& listener : menus.ListenersOf(action, eventType)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // A listener that starts after the deadline still gets 1 ms instead of a zero or
            // negative limit: with a limit of 5000 ms and 5200 ms spent, left is -200 and 1 is
            // passed.
            const ScriptResult run = host.RunInEngine(listener.engine,
                                                      QStringLiteral("__layouthostDispatch(%1, %2, \"%3\");")
                                                          .arg(listener.id)
                                                          .arg(action)
                                                          .arg(eventType),
                                                      std::max(left, std::chrono::milliseconds(1)));
            if (!run.ok) {
                // The reply keeps its JSON result and alerts after a failure, so a test can see
                // how far the choice came.
                result.ok = false;
                result.error = eventType + QStringLiteral(": ") + run.error;
                return false;
            }
        }
        return true;
    };
    const QString name = menus.ActionName(action);
    const bool displayed = dispatch(QStringLiteral("beforeDisplay"));
    // Asked after the "beforeDisplay" listeners because they may enable or disable the action.
    // When one of them fails, enabled is reported as false and "onInvoke" is skipped.
    const bool enabled = displayed && menus.ActionEnabled(action);
    const bool invoked = enabled && dispatch(QStringLiteral("onInvoke"));
    result.result = JsonText({{QStringLiteral("action"), name},
                              {QStringLiteral("enabled"), enabled},
                              {QStringLiteral("invoked"), invoked}});
    result.alerts = host.App().TakeAlerts();
    return result;
}

ScriptResult Dialogs(ScriptHost& host, const QJsonObject& request)
{
    const QJsonArray answers = request.value(QStringLiteral("answers")).toArray();
    // The whole list is checked before the first answer is queued, so a bad entry leaves the queue
    // unchanged.
    for (const QJsonValue& answer : answers) {
        if (!answer.isNull() && !(answer.isString() && QDir::isAbsolutePath(answer.toString())))
            return ScriptResult::Failure(QStringLiteral("A dialog's answer is an absolute path or null."));
    }
    HostDialogs& dialogs = host.App().Dialogs();
    for (const QJsonValue& answer : answers)
        dialogs.Queue(answer.isNull() ? std::nullopt : std::optional<QString>(answer.toString()));
    ScriptResult result;
    // Queued is read after the new answers went in, so the count includes them.
    result.result = JsonText(
        {{QStringLiteral("shown"), dialogs.TakeShown()}, {QStringLiteral("queued"), dialogs.Queued()}});
    return result;
}

} // namespace

ScriptResult Handle(ScriptHost& host, const QJsonObject& request, std::chrono::milliseconds limit)
{
    // A missing or non-text "test" becomes an empty text and ends in the unknown request failure.
    const QString test = request.value(QStringLiteral("test")).toString();
    if (test == QLatin1String("menus")) {
        ScriptResult result;
        result.result = JsonText(host.App().Menus().Describe());
        return result;
    }
    if (test == QLatin1String("choose")) return Choose(host, request, limit);
    if (test == QLatin1String("dialogs")) return Dialogs(host, request);
    if (test == QLatin1String("syntax")) {
        if (!request.value(QStringLiteral("script")).isString())
            return ScriptResult::Failure(QStringLiteral("The script is a text."));
        const ScriptCompat::Prepared prepared =
            ScriptCompat::Prepare(request.value(QStringLiteral("script")).toString());
        if (prepared.refusal) return ScriptResult::Failure(Es3Syntax::ErrorText(*prepared.refusal));
        return {};
    }
    // The wait is clamped: 90000 becomes 60000, while -5 or a missing number becomes 0.
    if (test == QLatin1String("stall")) {
        // Native work that no script interrupt reaches, such as a read that blocks.
        const int ms = std::clamp(request.value(QStringLiteral("ms")).toInt(), 0, kMaxStallMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return {};
    }
    return ScriptResult::Failure(QStringLiteral("Unknown test request: ") + test);
}

} // namespace layouthost::HostTestRequest
