/*
 * Collects the bytes of one connection and turns each complete frame into a decoded request or a
 * refusal, keeping a partial frame for the next call.
 */
#include "layouthost/RequestReader.h"

namespace layouthost {

bool RequestReader::Feed(const QByteArray& bytes, std::vector<Item>& items)
{
    if (m_refused) return false;
    m_buffer += bytes;
    QByteArray payload;
    while (true) {
        switch (ScriptProtocol::TakeFrame(m_buffer, payload)) {
        case ScriptProtocol::FrameState::Incomplete:
            return true;
        case ScriptProtocol::FrameState::TooLarge:
            m_refused = true;
            m_buffer.clear();
            return false;
        case ScriptProtocol::FrameState::Complete:
            break;
        }
        Item item;
        // A payload that cannot be decoded still becomes an item, so refusals keep their place
        // among the requests.
        item.ok = ScriptProtocol::DecodeRequest(payload, item.request, &item.error);
        items.push_back(std::move(item));
    }
}

} // namespace layouthost
