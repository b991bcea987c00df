#include "layouthost/ScriptEngine.h"

#include "layouthost/DocumentPrelude.h"
#include "layouthost/HostApp.h"
#include "layouthost/ScriptPrelude.h"

#include <condition_variable>
#include <mutex>
#include <QStringList>
#include <thread>
#include <utility>

namespace layouthost {

namespace {

QJSValue Expose(QJSEngine& engine, QObject* object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return engine.newQObject(object);
}

QString ErrorText(const QJSValue& error)
{
    QString text = error.toString();
    if (error.isError()) {
        const QJSValue line = error.property(QStringLiteral("lineNumber"));
        if (line.isNumber()) text += QStringLiteral(" (line %1)").arg(line.toInt());
    }
    return text;
}

} // namespace

ScriptEngine::ScriptEngine(QString name, HostApp& app) : m_name(std::move(name))
{
    const QJSValue install = m_engine.evaluate(ScriptPrelude::Text(), QStringLiteral("prelude"));
    const QJSValue done = install.call({m_engine.globalObject(), Expose(m_engine, &m_files),
                                        Expose(m_engine, &m_xml), Expose(m_engine, &app)});
    if (done.isError()) qWarning("layouthost: the script prelude failed: %s", qPrintable(ErrorText(done)));
    const QJSValue installDocuments =
        m_engine.evaluate(DocumentPrelude::Text(), QStringLiteral("document prelude"));
    const QJSValue documentsDone = installDocuments.call(
        {m_engine.globalObject(), Expose(m_engine, &app.Documents()), Expose(m_engine, &m_files)});
    if (documentsDone.isError())
        qWarning("layouthost: the document prelude failed: %s", qPrintable(ErrorText(documentsDone)));
}

ScriptResult ScriptEngine::Evaluate(const QString& source, std::chrono::milliseconds limit)
{
    ScriptResult result;
    QStringList stack;
    // An endless script must not block the host for good: a watchdog interrupts it.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool timedOut = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, limit, [&] { return done; })) return;
        timedOut = true;
        m_engine.setInterrupted(true);
    });
    const QJSValue value = m_engine.evaluate(source, QStringLiteral("script"), 1, &stack);
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    if (timedOut) {
        m_engine.setInterrupted(false);
        result.ok = false;
        result.error = QStringLiteral("The script ran past its time limit of %1 ms and was stopped.")
                           .arg(static_cast<qint64>(limit.count()));
        return result;
    }
    if (!stack.isEmpty() || value.isError()) {
        result.ok = false;
        result.error = ErrorText(value);
        return result;
    }
    if (!value.isUndefined()) result.result = value.toString();
    return result;
}

} // namespace layouthost
