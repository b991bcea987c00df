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

    // With the time limit set for the host.
    ScriptResult Run(const QString& script);
    // A script still running after the limit is stopped (its caller's time-out).
    ScriptResult Run(const QString& script, std::chrono::milliseconds limit);
    // Runs source in the engine of that serial (ScriptEngine::Serial), as the
    // host does when it calls a handler that a script left there. An error
    // when that engine has ended. The alerts are left to the caller.
    ScriptResult RunInEngine(uint64_t serial, const QString& source, std::chrono::milliseconds limit);
    // How long one script may run when its caller sets no limit (ten minutes unless set).
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // The process's resident memory at which a running script is stopped; 0
    // (the default) sets none. A named engine whose script was stopped there
    // is dropped with its globals.
    void SetMemoryLimit(uint64_t bytes)
    {
        m_memoryLimit = bytes;
        m_app->Export().SetMemoryLimit(bytes);
    }
    // Whether the last script was stopped at the memory limit.
    bool RanOutOfMemory() const { return m_outOfMemory; }
    bool HasEngine(const QString& name) const;
    HostApp& App() { return *m_app; }

private:
    std::unique_ptr<HostApp> m_app;
    std::map<QString, std::unique_ptr<ScriptEngine>> m_engines;
    std::chrono::milliseconds m_timeLimit = std::chrono::minutes(10);
    uint64_t m_memoryLimit = 0;
    bool m_outOfMemory = false;
};

} // namespace layouthost
