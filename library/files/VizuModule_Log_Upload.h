#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"

#include <functional>
#include <QString>

// Sending the log file to the maker's web service.
namespace VizuModule_Log {

// runNow false: asks for the background task that sends the log (task kTaskSendLog,
// data "UserString" = note) and returns true at once. runNow true: posts the
// note (cut to 5000 characters + "...") and the log (its last 100000
// characters, "..." before them when cut, one LF added) with the product name
// to the web service; only when the service answers with success (2xx) is the
// log started afresh and the answer true. When the service refuses or does not
// answer within 20 seconds the user is told that the log was not sent. Either
// of those, another upload running, or a missing or empty log file: false, and
// the log stays as it is.
// An upload that fails keeps its note beside the log until one succeeds, so
// the report can be sent again as the user wrote it.
bool SendLogToKelderan(const QString& note, bool runNow);

// The note of the last upload that failed, waiting to be sent with the kept
// log; empty when none waits.
QString GetKeptNote();

// The web service's base address, ending in "/"; the form goes to
// "reportUsageLog.php" below it. It must be an https address (plain http is
// accepted for this machine only).
QString GetWebServiceAddress();
void SetWebServiceAddress(const QString& address);

namespace Testing {

// Replaces the task start of SendLogToKelderan(note, false) (an empty function
// restores VizuModule_Tasks::StartTask).
using TaskStarter = std::function<void(const Variant& key, const QString& name, const DictionaryPtr& data,
                                       const QString& message, bool noWait)>;
void SetTaskStarter(TaskStarter starter);

} // namespace Testing

} // namespace VizuModule_Log
