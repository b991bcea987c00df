#include "VizuModule_Log.h"

#include "framework/Exceptions.h"
#include "framework/SysLog.h"

namespace VizuModule_Log {

void LogError(const QString& message) { SysLog::Write(SysLog::Level::Error, QStringLiteral("Error: ") + message); }
void LogWarning(const QString& message)
{
    SysLog::Write(SysLog::Level::Warning, QStringLiteral("Warning: ") + message);
}
void LogInfo(const QString& message) { SysLog::Write(SysLog::Level::Info, QStringLiteral("Info: ") + message); }

void Print(const std::exception& e, const QString& method)
{
    if (const auto* re = dynamic_cast<const RuntimeException*>(&e)) {
        LogError(method + QStringLiteral(" ~ ") + re->TypeName() + QStringLiteral(" [#") +
                 QString::number(re->ErrorNumber()) + QStringLiteral(", ") + re->Message() + QStringLiteral("]."));
        return;
    }
    LogError(method + QStringLiteral(" ~ RunTimeException [#0, ") + QString::fromUtf8(e.what()) +
             QStringLiteral("]."));
}

} // namespace VizuModule_Log
