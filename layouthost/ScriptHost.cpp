#include "layouthost/ScriptHost.h"

#include "layouthost/ScriptCompat.h"
#include "layouthost/ScriptEngine.h"

#include <utility>

namespace layouthost {

ScriptHost::ScriptHost(HostApp::Settings settings) : m_app(std::make_unique<HostApp>(std::move(settings))) {}

ScriptHost::~ScriptHost()
{
    m_engines.clear(); // engines hold the application object; drop them first
}

ScriptResult ScriptHost::Run(const QString& script)
{
    const ScriptCompat::Prepared prepared = ScriptCompat::Prepare(script);
    m_app->TakeAlerts();
    ScriptResult result;
    if (prepared.engineName.isEmpty()) {
        ScriptEngine engine(QStringLiteral("main"), *m_app);
        result = engine.Evaluate(prepared.source, m_timeLimit);
    } else {
        auto& engine = m_engines[prepared.engineName];
        if (!engine) engine = std::make_unique<ScriptEngine>(prepared.engineName, *m_app);
        result = engine->Evaluate(prepared.source, m_timeLimit);
    }
    result.alerts = m_app->TakeAlerts();
    return result;
}

ScriptResult ScriptHost::RunInEngine(uint64_t serial, const QString& source)
{
    for (const auto& [name, engine] : m_engines)
        if (engine->Serial() == serial) return engine->Evaluate(source, m_timeLimit);
    ScriptResult result;
    result.ok = false;
    result.error = QStringLiteral("The script engine that bound the listener has ended.");
    return result;
}

bool ScriptHost::HasEngine(const QString& name) const
{
    return m_engines.count(name) > 0;
}

} // namespace layouthost
