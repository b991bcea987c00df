#pragma once

#include "ScriptProtocol.h"
#include "ScriptResult.h"

#include <cstdint>
#include <functional>
#include <QString>

// The runner's end of the layout host's socket (ScriptProtocol). Before it
// sends anything it checks that the socket and its folder are private to the
// user and that the process listening runs as the same user. Every failure
// (no host, a refused socket, no reply in time, an unreadable reply) comes
// back as a result that is not ok, with the reason as its error.
class ScriptClient
{
public:
    // Called with a number of milliseconds while the client waits; it may
    // throw to give up the wait (the connection is closed).
    using Pause = std::function<void(int32_t milliseconds)>;

    // Runs one script: the host may run it for timeLimitMs (waiting behind
    // other scripts included); the whole exchange may take replyWaitMs. Without
    // a pause the thread blocks on the socket; with one it waits in short
    // pauses of it.
    static ScriptResult Run(const QString& socketName, const QString& script, int64_t timeLimitMs,
                            int64_t replyWaitMs, const Pause& pause = {});
    // Any request, a test request among them.
    static ScriptResult Send(const QString& socketName, const ScriptProtocol::Request& request,
                             int64_t replyWaitMs, const Pause& pause = {});

    // Whether a host of this user accepts connections on the socket.
    static bool IsListening(const QString& socketName, QString* error = nullptr);

    // Keeps a connection to the host open until this program ends (the
    // system closes it however the program ends): a host started for programs
    // ends once none holds it. The hold says it comes from the launcher when
    // the process listening is launchedProcess, the one this program started.
    // True once the host has taken the hold; at once while an earlier hold on
    // the socket still stands.
    static bool Hold(const QString& socketName, int64_t launchedProcess, QString* error = nullptr);
    // Closes every hold, as the program's end does; for tests.
    static void ReleaseHolds();
};
