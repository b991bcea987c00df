#pragma once

#include "ScriptResult.h"

#include <cstdint>
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <utility>

// The wire form between a script runner and the layout host, over a local
// socket (and between the host and its script engine, over pipes). Each
// message is one frame: a 4-byte big-endian length, then that many bytes of
// payload, UTF-8 JSON.
// - Request: {"script": text, "timeLimit": milliseconds the script may take,
//   counted from its arrival, waiting included}; for tests {"test": text, ...,
//   "timeLimit": ...} in place of the script; {"hold": "launcher" or "user",
//   "timeLimit": ...} from a program that keeps the connection open while it
//   runs (ScriptClient::Hold).
// - Reply: {"ok": bool, "result": text, "error": text, "alerts": [text, ...]}.
// A connection may carry any number of requests; each gets one reply, in order.
namespace ScriptProtocol {

// Frames above this size are refused and the connection is closed.
constexpr uint32_t kMaxPayload = 64u * 1024u * 1024u;
// The longest time limit a request may ask for (about 24 days).
constexpr int64_t kMaxTimeLimit = 0x7fffffff;

enum class FrameState { Incomplete, Complete, TooLarge };

QByteArray Frame(const QByteArray& payload);
// Takes one complete frame off the front of the buffer into payload.
FrameState TakeFrame(QByteArray& buffer, QByteArray& payload);

// What a held connection stands for: a program that uses the host, or the
// program that started it. A host a program started ends once no program
// holds it any more.
enum class Hold { None, User, Launcher };

struct Request
{
    Request() = default;
    Request(QString script, int64_t timeLimitMs) : script(std::move(script)), timeLimitMs(timeLimitMs) {}

    QString script;
    int64_t timeLimitMs = 0;
    // For tests, in place of a script: a request that stands in for the user at
    // the host's menus and dialogs, an object with a "test" text (the host's
    // HostTestRequest says which). On the wire its members stand beside the
    // time limit.
    QJsonObject test;
    // Not None: the request only holds its connection (no script, no test).
    Hold hold = Hold::None;
};

QByteArray EncodeRequest(const Request& request);
// False, with the reason, for a payload that is not a request object with a
// script text (or a "test" text, or a "hold") and a time limit from 1 to
// kMaxTimeLimit.
bool DecodeRequest(const QByteArray& payload, Request& request, QString* error = nullptr);

// A result whose reply would not fit a frame is replaced by an error that says so.
QByteArray EncodeReply(const ScriptResult& result);
// False for a payload that is not a reply object.
bool DecodeReply(const QByteArray& payload, ScriptResult& result);

} // namespace ScriptProtocol
