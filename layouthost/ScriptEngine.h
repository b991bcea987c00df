#pragma once

#include "layouthost/EvalCompat.h"
#include "layouthost/HostDocumentContents.h"
#include "layouthost/HostFiles.h"
#include "layouthost/HostLayoutObjects.h"
#include "layouthost/HostXml.h"
#include "layouthost/ScriptCalls.h"
#include "layouthost/ScriptResult.h"

#include <chrono>
#include <cstdint>
#include <QJSEngine>
#include <QString>

namespace layouthost {

class HostApp;

// One script engine with the scripting model installed. Its global variables
// and functions stay defined for the scripts run after the first.
class ScriptEngine
{
public:
    ScriptEngine(QString name, HostApp& app);
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    struct Limits
    {
        std::chrono::milliseconds time{0};
        // The process's resident memory the script may bring it to; 0: no limit.
        uint64_t memoryBytes = 0;
    };

    const QString& Name() const { return m_name; }
    // Unique among the engines of the process, never used twice.
    uint64_t Serial() const { return m_serial; }
    // Runs source that has been through the compatibility pass. The alerts of
    // the result are left to the caller (the application collects them).
    // A script still running after the time limit, or while the process is
    // above the memory limit, is interrupted and fails.
    ScriptResult Evaluate(const QString& source, const Limits& limits);
    // Whether the last script was stopped at the memory limit: what it left in
    // the engine's globals may still hold that memory.
    bool RanOutOfMemory() const { return m_outOfMemory; }

    // The process's resident memory.
    static uint64_t ResidentBytes();

private:
    QString m_name;
    uint64_t m_serial;
    bool m_outOfMemory = false;
    OutOfMemoryGuarded<HostFiles> m_files;
    OutOfMemoryGuarded<HostXml> m_xml;
    OutOfMemoryGuarded<HostDocumentContents> m_contents;
    OutOfMemoryGuarded<HostLayoutObjects> m_layoutObjects;
    OutOfMemoryGuarded<EvalCompat> m_evalCompat;
    QJSEngine m_engine; // after the objects it exposes, so it goes first
};

} // namespace layouthost
