#pragma once

#include "layouthost/ScriptResult.h"

#include <chrono>
#include <QJsonObject>

namespace layouthost {

class ScriptHost;

// Requests of the socket protocol for tests, which stand in for a user at the
// host's menus and dialogs: a JSON object with a "test" text in place of a
// script (ScriptProtocol::Request::test). Each is answered with the reply of a
// script run, whose result is a JSON text:
// - {"test": "menus"}: the menus with their entries, and the script menu
//   actions with the event types of their listeners.
// - {"test": "choose", "menu": [names from the main menu bar down], "item":
//   name}: runs the "beforeDisplay" listeners of the item's action, then, when
//   the action is enabled, its "onInvoke" listeners; the result tells
//   {"action", "enabled", "invoked"}, the reply carries the alerts, and the
//   error of a listener that failed ends the choice.
// - {"test": "dialogs", "answers": [path or null, ...]}: queues the answers
//   for the next dialogs (null cancels one); the result tells the dialogs
//   shown since the last such request and how many answers wait.
// - {"test": "syntax", "script": text}: the syntax check that every script
//   passes before it runs, without running it; the error a refused script gets.
// - {"test": "stall", "ms": milliseconds}: holds the engine in native code
//   that no interrupt stops, for up to kMaxStallMs, as a blocked read would.
namespace HostTestRequest {

inline constexpr int kMaxStallMs = 60000;

// Handlers that a choice runs may each take the time limit.
ScriptResult Handle(ScriptHost& host, const QJsonObject& request, std::chrono::milliseconds limit);

} // namespace HostTestRequest

} // namespace layouthost
