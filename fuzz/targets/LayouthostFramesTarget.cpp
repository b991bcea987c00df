// The bytes a client sends the layout host, cut into the reads the host may
// see. The host must take every frame apart without crashing, and each request
// it accepts, and each refusal it answers, must survive the trip through the
// wire form unchanged.
#include "framework/ScriptProtocol.h"
#include "FuzzTarget.h"
#include "layouthost/RequestReader.h"

#include <QByteArray>
#include <vector>

namespace {

std::string CheckItem(const layouthost::RequestReader::Item& item)
{
    if (item.ok) {
        if (item.request.timeLimitMs < 1 || item.request.timeLimitMs > ScriptProtocol::kMaxTimeLimit)
            return "an accepted request has a time limit out of range";
        ScriptProtocol::Request again;
        if (!ScriptProtocol::DecodeRequest(ScriptProtocol::EncodeRequest(item.request), again))
            return "an accepted request does not read back from its wire form";
        if (again.script != item.request.script || again.timeLimitMs != item.request.timeLimitMs)
            return "an accepted request changed on its way through the wire form";
        return {};
    }
    if (item.error.isEmpty()) return "a refused request carries no reason";
    ScriptResult refusal;
    refusal.ok = false;
    refusal.error = item.error;
    ScriptResult answered;
    if (!ScriptProtocol::DecodeReply(ScriptProtocol::EncodeReply(refusal), answered))
        return "a refusal does not read back from its wire form";
    if (answered.ok || answered.error != refusal.error)
        return "a refusal changed on its way through the wire form";
    return {};
}

} // namespace

QM_FUZZ_TARGET(layouthost_frames)
{
    if (data.isEmpty()) return {};
    // The first byte sets the size of the reads (1 to 256 bytes).
    const qsizetype step = static_cast<unsigned char>(data[0]) + 1;
    layouthost::RequestReader reader;
    for (qsizetype offset = 1; offset < data.size(); offset += step) {
        std::vector<layouthost::RequestReader::Item> items;
        const bool open = reader.Feed(data.mid(offset, step), items);
        for (const auto& item : items)
            if (std::string problem = CheckItem(item); !problem.empty()) return problem;
        if (!open) {
            // Once refused, the connection reads nothing more.
            std::vector<layouthost::RequestReader::Item> after;
            if (reader.Feed(QByteArray("\0\0\0\0", 4), after) || !after.empty())
                return "a refused connection went on reading";
            break;
        }
    }
    return {};
}
