#pragma once

#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"

#include <QString>
#include <utility>

// The handlers that log a framework error under the method that caught it and
// go on. The end of the program or of a task thread always passes through.
namespace VizuModule_Log {

// Runs the work; a run-time error it raises is logged in the run-time form
// (an XML error too).
template <typename Work> void Guard(const QString& method, Work&& work)
{
    try {
        std::forward<Work>(work)();
    } catch (const EndException&) {
        throw;
    } catch (const ThreadEndException&) {
        throw;
    } catch (const RuntimeException& e) {
        Print(e, method);
    }
}

// As Guard, but an XML or XML DOM error is logged in its own form.
template <typename Work> void GuardXml(const QString& method, Work&& work)
{
    Guard(method, [&] {
        try {
            std::forward<Work>(work)();
        } catch (const XmlException& e) {
            Print(e, method);
        } catch (const XmlDomException& e) {
            Print(e, method);
        }
    });
}

} // namespace VizuModule_Log
