#pragma once

#include "framework/ScriptProtocol.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace layouthost {

// Splits the bytes that arrive on one connection into requests
// (ScriptProtocol): each complete frame is a request, or a refusal with its
// reason; a frame announced above the size limit ends the connection.
class RequestReader
{
public:
    struct Item
    {
        bool ok = false;
        ScriptProtocol::Request request;
        QString error;
    };

    // Appends the bytes and adds an item for each frame they complete. False
    // once a frame above the size limit was announced: nothing more is read.
    bool Feed(const QByteArray& bytes, std::vector<Item>& items);

private:
    QByteArray m_buffer;
    bool m_refused = false;
};

} // namespace layouthost
