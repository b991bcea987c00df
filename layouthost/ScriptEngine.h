#pragma once

#include "layouthost/HostFiles.h"
#include "layouthost/HostXml.h"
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

    const QString& Name() const { return m_name; }
    // Unique among the engines of the process, never used twice.
    uint64_t Serial() const { return m_serial; }
    // Runs source that has been through the compatibility pass. The alerts of
    // the result are left to the caller (the application collects them).
    // A script still running after the limit is interrupted and fails.
    ScriptResult Evaluate(const QString& source, std::chrono::milliseconds limit);

private:
    QString m_name;
    uint64_t m_serial;
    HostFiles m_files;
    HostXml m_xml;
    QJSEngine m_engine; // after the objects it exposes, so it goes first
};

} // namespace layouthost
