#pragma once

#include "layouthost/ScriptResult.h"

#include <cstdint>
#include <QByteArray>
#include <QString>

// The wire form between a script runner and the layout host, over a local
// socket. Each message is one frame: a 4-byte big-endian length, then that
// many bytes of payload.
// - Request payload: the script text, UTF-8.
// - Reply payload: a UTF-8 JSON object {"ok": bool, "result": text,
//   "error": text, "alerts": [text, ...]}.
// A connection may carry any number of requests; each gets one reply, in order.
namespace layouthost::ScriptProtocol {

// Frames above this size are refused and the connection is closed.
constexpr uint32_t kMaxPayload = 64u * 1024u * 1024u;

enum class FrameState { Incomplete, Complete, TooLarge };

QByteArray Frame(const QByteArray& payload);
// Takes one complete frame off the front of the buffer into payload.
FrameState TakeFrame(QByteArray& buffer, QByteArray& payload);

QByteArray EncodeReply(const ScriptResult& result);
// False for a payload that is not a reply object.
bool DecodeReply(const QByteArray& payload, ScriptResult& result);

// The server name used when none is given: private to the user.
QString DefaultServerName();

} // namespace layouthost::ScriptProtocol
