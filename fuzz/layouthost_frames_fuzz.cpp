// Fuzz target: the bytes a client sends the layout host, cut into the reads
// the host may see. The host must take every frame apart without crashing,
// and each request it accepts, and each refusal it answers, must survive the
// trip through the wire form unchanged.
#include "framework/ScriptProtocol.h"
#include "layouthost/RequestReader.h"

#include <cstddef>
#include <cstdint>
#include <QByteArray>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

void CheckItem(const layouthost::RequestReader::Item& item)
{
    if (item.ok) {
        Check(item.request.timeLimitMs >= 1 && item.request.timeLimitMs <= ScriptProtocol::kMaxTimeLimit);
        ScriptProtocol::Request again;
        Check(ScriptProtocol::DecodeRequest(ScriptProtocol::EncodeRequest(item.request), again));
        Check(again.script == item.request.script && again.timeLimitMs == item.request.timeLimitMs);
        return;
    }
    Check(!item.error.isEmpty());
    ScriptResult refusal;
    refusal.ok = false;
    refusal.error = item.error;
    ScriptResult answered;
    Check(ScriptProtocol::DecodeReply(ScriptProtocol::EncodeReply(refusal), answered));
    Check(!answered.ok && answered.error == refusal.error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte sets the size of the reads (1 to 256 bytes).
    const size_t step = static_cast<size_t>(data[0]) + 1;
    layouthost::RequestReader reader;
    for (size_t offset = 1; offset < size; offset += step) {
        const size_t length = offset + step <= size ? step : size - offset;
        std::vector<layouthost::RequestReader::Item> items;
        const bool open = reader.Feed(
            QByteArray(reinterpret_cast<const char*>(data + offset), static_cast<qsizetype>(length)), items);
        for (const auto& item : items)
            CheckItem(item);
        if (!open) {
            // Once refused, the connection reads nothing more.
            std::vector<layouthost::RequestReader::Item> after;
            Check(!reader.Feed(QByteArray("\0\0\0\0", 4), after) && after.empty());
            break;
        }
    }
    return 0;
}
