/*
 * Builds a script engine that has the host's object model installed, and runs script text in it
 * under time and memory limits. The constructor evaluates one prelude after another; each yields a
 * function that is called with the global object and host objects, and what the document,
 * contents, layout and page preludes return is handed on to later ones, so their order matters.
 * Evaluate runs the script on the caller's thread while a second thread watches the limits. During
 * that call g_running names the engine in which RaiseOutOfMemory throws.
 */
#include "layouthost/ScriptEngine.h"

#include "layouthost/ContentsPrelude.h"
#include "layouthost/DocumentPrelude.h"
#include "layouthost/Es3Environment.h"
#include "layouthost/FramePrelude.h"
#include "layouthost/HostApp.h"
#include "layouthost/HostFrameObjects.h"
#include "layouthost/HostPageObjects.h"
#include "layouthost/LayoutObjectsPrelude.h"
#include "layouthost/MenuPrelude.h"
#include "layouthost/PagePrelude.h"
#include "layouthost/ScriptPrelude.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <QFile>
#include <QList>
#include <QStringList>
#include <thread>
#include <unistd.h>
#include <utility>

namespace layouthost {

namespace {

// How often the watchdog looks at the memory while a script runs.
constexpr std::chrono::milliseconds kMemoryPoll{5};

// The engine running a script now; scripts run one at a time.
QJSEngine* g_running = nullptr;

QJSValue Expose(QJSEngine& engine, QObject* object)
{
    // This has to come before newQObject, which otherwise gives a parentless object to the garbage
    // collector; the collector would then delete members of ScriptEngine and HostApp.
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

namespace ScriptCalls {

void RaiseOutOfMemory()
{
    // Outside Evaluate no engine is set and the call does nothing, as while the first engine's
    // preludes are installed.
    if (g_running)
        g_running->throwError(
            QJSValue::GenericError,
            QStringLiteral("Out of memory: the host could not get the memory the script asked for."));
}

} // namespace ScriptCalls

ScriptEngine::ScriptEngine(QString name, HostApp& app)
    : m_name(std::move(name)), m_contents(app.Documents()), m_layoutObjects(app.Documents())
{
    static std::atomic<uint64_t> s_serials{0};
    // The counter is raised before it is read, so the first engine gets 1 and no engine gets 0.
    m_serial = ++s_serials;
    m_files.SetMacVolumes(app.MacVolumes());
    const QJSValue install = m_engine.evaluate(ScriptPrelude::Text(), QStringLiteral("prelude"));
    const QJSValue done =
        install.call({m_engine.globalObject(), Expose(m_engine, &m_files), Expose(m_engine, &m_xml),
                      Expose(m_engine, &app), Expose(m_engine, &m_evalCompat)});
    // A failed prelude is logged and construction goes on, so the engine then lacks what that
    // prelude would have added.
    if (done.isError()) qWarning("layouthost: the script prelude failed: %s", qPrintable(ErrorText(done)));
    const QJSValue installDocuments =
        m_engine.evaluate(DocumentPrelude::Text(), QStringLiteral("document prelude"));
    const QJSValue documentsDone = installDocuments.call(
        {m_engine.globalObject(), Expose(m_engine, &app.Documents()), Expose(m_engine, &m_files)});
    if (documentsDone.isError())
        qWarning("layouthost: the document prelude failed: %s", qPrintable(ErrorText(documentsDone)));
    // The serial is what ScriptHost::RunInEngine finds this engine by. It goes in as a double, the
    // script number type, which is exact for integers up to 2^53.
    const QJSValue menusDone = m_engine.evaluate(MenuPrelude::Text(), QStringLiteral("menu prelude"))
                                   .call({m_engine.globalObject(), Expose(m_engine, &app.Menus()),
                                          Expose(m_engine, &app.Dialogs()), static_cast<double>(m_serial)});
    if (menusDone.isError())
        qWarning("layouthost: the menu prelude failed: %s", qPrintable(ErrorText(menusDone)));
    const QJSValue contentsDone =
        m_engine.evaluate(ContentsPrelude::Text(), QStringLiteral("contents prelude"))
            .call({m_engine.globalObject(), Expose(m_engine, &m_contents), documentsDone});
    if (contentsDone.isError())
        qWarning("layouthost: the contents prelude failed: %s", qPrintable(ErrorText(contentsDone)));
    const QJSValue installLayoutObjects =
        m_engine.evaluate(LayoutObjectsPrelude::Text(), QStringLiteral("layout objects prelude"));
    const QJSValue layoutObjectsDone = installLayoutObjects.call(
        {m_engine.globalObject(), Expose(m_engine, &m_layoutObjects), documentsDone, contentsDone});
    if (layoutObjectsDone.isError())
        qWarning("layouthost: the layout objects prelude failed: %s",
                 qPrintable(ErrorText(layoutObjectsDone)));
    // The page objects are the engine's own; it deletes them.
    const QJSValue installPages = m_engine.evaluate(PagePrelude::Text(), QStringLiteral("page prelude"));
    const QJSValue pagesDone = installPages.call(
        {m_engine.globalObject(), documentsDone,
         Expose(m_engine, new OutOfMemoryGuarded<HostPageObjects>(app.Documents(), &m_engine)),
         Expose(m_engine, &app.Export())});
    if (pagesDone.isError())
        qWarning("layouthost: the page prelude failed: %s", qPrintable(ErrorText(pagesDone)));
    // The frame objects are the engine's own too.
    const QJSValue framesDone =
        m_engine.evaluate(FramePrelude::Text(), QStringLiteral("frame prelude"))
            .call({m_engine.globalObject(),
                   Expose(m_engine, new OutOfMemoryGuarded<HostFrameObjects>(app.Documents(), &m_engine)),
                   documentsDone, contentsDone, layoutObjectsDone, pagesDone});
    if (framesDone.isError())
        qWarning("layouthost: the frame prelude failed: %s", qPrintable(ErrorText(framesDone)));
    // This has to follow the preludes, which themselves use newer built-ins such as Symbol while
    // they install.
    const QStringList kept = Es3Environment::Apply(m_engine);
    if (!kept.isEmpty())
        qWarning("layouthost: scripts still see built-ins newer than ECMAScript 3: %s",
                 qPrintable(kept.join(QStringLiteral(", "))));
}

ScriptResult ScriptEngine::Evaluate(const QString& source, const Limits& limits)
{
    using Clock = std::chrono::steady_clock;
    enum class Stop { None, Time, Memory };

    ScriptResult result;
    QStringList stack;
    // An endless or runaway script must not hold the host for good: a watchdog
    // interrupts it at the time limit or once the process is above the memory limit.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Stop stop = Stop::None;
    std::thread watchdog([&] {
        // The default limit of 0 ms is already reached at the first look, so it stops the script
        // at once; it does not mean "no limit".
        const Clock::time_point deadline = Clock::now() + limits.time;
        std::unique_lock lock(mutex);
        while (stop == Stop::None) {
            const Clock::time_point now = Clock::now();
            if (now >= deadline) {
                stop = Stop::Time;
                break;
            }
            // With 998 ms of 1000 gone, the next look is at 1000, not at 1003. Without a memory
            // limit the thread sleeps until the deadline.
            const Clock::time_point wake =
                limits.memoryBytes > 0 ? std::min(deadline, now + kMemoryPoll) : deadline;
            // The predicate also catches a script that finished before this wait began, and it
            // ignores spurious wake-ups.
            if (finished.wait_until(lock, wake, [&] { return done; })) return;
            if (limits.memoryBytes > 0 && ResidentBytes() > limits.memoryBytes) stop = Stop::Memory;
        }
        // The lock is still held here, so Evaluate cannot pass its own lock before the interrupt
        // is set, and clears it only after the join.
        m_engine.setInterrupted(true);
    });
    // The previous engine is put back afterwards, so a run nested in another engine's script
    // leaves the outer one current.
    QJSEngine* const outer = std::exchange(g_running, &m_engine);
    const QJSValue value = m_engine.evaluate(source, QStringLiteral("script"), 1, &stack);
    g_running = outer;
    {
        // Setting the flag without the lock could fall between the watchdog's test and its sleep;
        // the join would then last until the next wake-up.
        const std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    // The join makes it valid to read stop without the lock.
    m_outOfMemory = stop == Stop::Memory;
    if (stop != Stop::None) {
        // The interrupt stays set until cleared, and a kept engine would refuse its next script.
        m_engine.setInterrupted(false);
        result.ok = false;
        if (stop == Stop::Time)
            result.error = QStringLiteral("The script ran past its time limit of %1 ms and was stopped.")
                               .arg(static_cast<qint64>(limits.time.count()));
        else
            result.error = QStringLiteral("Out of memory: the script engine used more than %1 MiB, so the "
                                          "script was stopped.")
                               .arg(limits.memoryBytes / (1024 * 1024));
        return result;
    }
    // The stack reveals thrown values that are not Error objects. A script whose final value is an
    // Error also counts as failed, even if nothing was thrown.
    if (!stack.isEmpty() || value.isError()) {
        result.ok = false;
        result.error = ErrorText(value);
        return result;
    }
    if (!value.isUndefined()) result.result = value.toString();
    return result;
}

uint64_t ScriptEngine::ResidentBytes()
{
    // The second field of statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    // A result of 0 is never above a limit, so while statm cannot be read the memory check stops
    // nothing.
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    // With 4096-byte pages, 25600 pages give 104857600 bytes, which is 100 MiB.
    return fields[1].toULongLong() * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace layouthost
