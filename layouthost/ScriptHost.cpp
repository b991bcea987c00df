/*
 * Takes a script from its caller, puts it through the compatibility pass, picks the engine to run
 * it in and returns the result with its alerts. Named engines stay in m_engines between runs,
 * while an unnamed one lives for a single run. All of them share one HostApp, so alerts and export
 * state are cleared around runs.
 */
#include "layouthost/ScriptHost.h"

#include "layouthost/ScriptCompat.h"
#include "layouthost/ScriptEngine.h"

#include <utility>

namespace layouthost {

ScriptHost::ScriptHost(HostApp::Settings settings)
    : m_app(std::make_unique<OutOfMemoryGuarded<HostApp>>(std::move(settings)))
{
}

ScriptHost::~ScriptHost()
{
    m_engines.clear(); // engines hold the application object; drop them first
}

ScriptResult ScriptHost::Run(const QString& script)
{
    return Run(script, m_timeLimit);
}

ScriptResult ScriptHost::Run(const QString& script, std::chrono::milliseconds limit)
{
    const ScriptCompat::Prepared prepared = ScriptCompat::Prepare(script);
    // Refused as a whole, as the application's parser does: nothing of it runs.
    if (prepared.refusal) {
        // Alerts left from earlier calls are dropped, so that they do not turn up in a later
        // result.
        m_app->TakeAlerts();
        return ScriptResult::Failure(Es3Syntax::ErrorText(*prepared.refusal));
    }
    const ScriptEngine::Limits limits{limit, m_memoryLimit};
    m_app->TakeAlerts();
    ScriptResult result;
    if (prepared.engineName.isEmpty()) {
        ScriptEngine engine(QStringLiteral("main"), *m_app);
        result = engine.Evaluate(prepared.source, limits);
        // The flag is copied while the engine still exists; it ends with this block.
        m_outOfMemory = engine.RanOutOfMemory();
    } else {
        // A new name gets a null entry here, which the next line fills.
        auto& engine = m_engines[prepared.engineName];
        if (!engine) engine = std::make_unique<ScriptEngine>(prepared.engineName, *m_app);
        result = engine->Evaluate(prepared.source, limits);
        m_outOfMemory = engine->RanOutOfMemory();
        if (m_outOfMemory) {
            qWarning("layouthost: the engine \"%s\" ran out of memory and was reset",
                     qPrintable(prepared.engineName));
            // The next script naming this engine gets a new one with another serial, so
            // RunInEngine no longer finds the old serial.
            m_engines.erase(prepared.engineName);
        }
    }
    result.alerts = m_app->TakeAlerts();
    m_app->Export().ForgetPagesAhead();
    return result;
}

ScriptResult ScriptHost::RunInEngine(uint64_t serial, const QString& source, std::chrono::milliseconds limit)
{
    for (auto& [name, engine] : m_engines) {
        if (engine->Serial() != serial) continue;
        const ScriptResult result = engine->Evaluate(source, {limit, m_memoryLimit});
        m_app->Export().ForgetPagesAhead();
        m_outOfMemory = engine->RanOutOfMemory();
        if (m_outOfMemory) {
            qWarning("layouthost: the engine \"%s\" ran out of memory and was reset", qPrintable(name));
            m_engines.erase(name);
        }
        // Returning here matters after an erase, which leaves the loop's iterator invalid.
        return result;
    }
    return ScriptResult::Failure(QStringLiteral("The script engine that bound the listener has ended."));
}

bool ScriptHost::HasEngine(const QString& name) const
{
    return m_engines.count(name) > 0;
}

} // namespace layouthost
