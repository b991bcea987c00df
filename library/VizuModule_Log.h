#pragma once

#include <QString>

#include <exception>

// The program's log. (Interim form: lines go to the system log until the log
// file module is complete.)
namespace VizuModule_Log {

void LogError(const QString& message);
void LogWarning(const QString& message);
void LogInfo(const QString& message);
// Logs a caught exception under the method ("Class.Method") that caught it.
void Print(const std::exception& e, const QString& method);

} // namespace VizuModule_Log
