#pragma once

#include "layouthost/HostApp.h"
#include "layouthost/ScriptResult.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <QString>

namespace layouthost {

class ScriptEngine;

// The in-process script runner of the stand-in layout application. A script
// whose "#targetengine" line names an engine runs in that engine, made on
// first use and kept; any other script runs in a fresh engine of its own.
// Not thread-safe: one thread runs every script.
class ScriptHost
{
public:
    explicit ScriptHost(HostApp::Settings settings = {});
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    ScriptResult Run(const QString& script);
    // Runs source in the engine of that serial (ScriptEngine::Serial), as the
    // host does when it calls a handler that a script left there. An error
    // when that engine has ended. The alerts are left to the caller.
    ScriptResult RunInEngine(uint64_t serial, const QString& source);
    // How long one script may run before it is stopped (ten minutes unless set).
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    bool HasEngine(const QString& name) const;
    HostApp& App() { return *m_app; }

private:
    std::unique_ptr<HostApp> m_app;
    std::map<QString, std::unique_ptr<ScriptEngine>> m_engines;
    std::chrono::milliseconds m_timeLimit = std::chrono::minutes(10);
};

} // namespace layouthost
