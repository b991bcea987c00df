/*
 * Sorts the exception being handled by its type and the caller's e_Guard rules, then either logs
 * it through Print or throws it on. The bare throw in LogCaught brings the exception back to find
 * its type, so a handler must be active; without one the program terminates.
 */
#include "library/files/VizuModule_Log_Guard.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_System.h"

namespace VizuModule_Log::detail {

namespace {

bool Has(e_Guard rules, e_Guard rule)
{
    return (static_cast<std::uint8_t>(rules) & static_cast<std::uint8_t>(rule)) != 0;
}

template <typename Xml> void PrintXml(const Xml& e, const QString& method, e_Guard rules)
{
    // The cast picks the run-time overload of Print; without it the XML one would be chosen again.
    if (Has(rules, e_Guard::XmlForms))
        Print(e, method);
    else
        Print(static_cast<const RuntimeException&>(e), method);
}

} // namespace

void LogCaught(const QString& method, e_Guard rules)
{
    try {
        throw;
    } catch (const EndException&) {
        if (Has(rules, e_Guard::QuitOnEnd)) VizuConstUtil_System::EndException();
        throw;
    } catch (const ThreadEndException& e) {
        if (!Has(rules, e_Guard::LogThreadEnd)) throw;
        Print(e, method);
    } catch (const XmlException& e) {
        PrintXml(e, method, rules);
    } catch (const XmlDomException& e) {
        PrintXml(e, method, rules);
    } catch (const RuntimeException& e) {
        Print(e, method);
    } catch (const std::exception& e) {
        if (!Has(rules, e_Guard::AnyError)) throw;
        Print(e, method);
    }
}

} // namespace VizuModule_Log::detail
