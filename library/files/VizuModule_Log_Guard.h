#pragma once

#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"

#include <cstdint>
#include <optional>
#include <QString>
#include <type_traits>
#include <utility>

// The one way to run work that may raise an error which must be logged under
// the method that caught it, after which the caller goes on.
//
// Contract: the end of the program (EndException) is never logged and never
// swallowed: it passes on to the caller, or with QuitOnEnd ends the program
// right there. The end of a task thread (ThreadEndException) passes on too,
// unless LogThreadEnd has it logged like any other run-time error. An error
// the rules do not log passes on unchanged.
namespace VizuModule_Log {

enum class e_Guard : std::uint8_t {
    // End and thread end pass on; run-time errors are logged in the run-time form.
    None = 0,
    // The end of the program ends it here (a handler with nothing above it to
    // take the end: an event, a task's own step).
    QuitOnEnd = 1 << 0,
    // The end of a task thread is logged ("Quitting thread.") and the guard goes on.
    LogThreadEnd = 1 << 1,
    // XML and XML DOM errors are logged in their own forms.
    XmlForms = 1 << 2,
    // Every std::exception is logged, not only run-time errors.
    AnyError = 1 << 3,
    // A handler at the top of its call: the end of the program ends it, every
    // run-time error (the end of a task thread among them) is logged.
    Handler = QuitOnEnd | LogThreadEnd,
    // An event handler, which nothing above it can take any error from: as
    // Handler, and every std::exception is logged too.
    EventHandler = Handler | AnyError,
};

constexpr e_Guard operator|(e_Guard a, e_Guard b)
{
    return static_cast<e_Guard>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

namespace detail {
// Called inside a catch-all handler: logs the error being handled when the
// rules log it, else rethrows it.
void LogCaught(const QString& method, e_Guard rules);
} // namespace detail

// Runs the work. Work that returns nothing answers whether it ran to its end;
// work that returns a value answers it, or nothing when an error was logged.
template <typename Work> auto Guard(const QString& method, e_Guard rules, Work&& work)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Work>>;
    if constexpr (std::is_void_v<Result>) {
        try {
            std::forward<Work>(work)();
            return true;
        } catch (...) {
            detail::LogCaught(method, rules);
        }
        return false;
    } else {
        try {
            return std::optional<Result>(std::forward<Work>(work)());
        } catch (...) {
            detail::LogCaught(method, rules);
        }
        return std::optional<Result>();
    }
}

template <typename Work> auto Guard(const QString& method, Work&& work)
{
    return Guard(method, e_Guard::None, std::forward<Work>(work));
}

template <typename Work> auto GuardXml(const QString& method, Work&& work)
{
    return Guard(method, e_Guard::XmlForms, std::forward<Work>(work));
}

// Runs a step that answers whether it succeeded, or nothing: answers the
// step's answer, or that it ran to its end; false when an error was logged.
template <typename Step> bool Guarded(const QString& method, e_Guard rules, Step&& step)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Step>>;
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, bool>,
                  "a step answers a boolean or nothing");
    if constexpr (std::is_void_v<Result>)
        return Guard(method, rules, std::forward<Step>(step));
    else
        return Guard(method, rules, std::forward<Step>(step)).value_or(false);
}

// The same for an event handler's step.
template <typename Step> bool Guarded(const QString& method, Step&& step)
{
    return Guarded(method, e_Guard::EventHandler, std::forward<Step>(step));
}

} // namespace VizuModule_Log
