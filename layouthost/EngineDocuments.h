#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace layouthost {

class HostDocuments;

// The documents a script engine holds, as the server keeps track of them: an
// engine that has to be ended takes its documents with it, and the server
// opens those again that it can open from their files as they were, and
// names the rest as closed.
namespace EngineDocuments {

struct Held
{
    QString name;
    QString path; // empty for a document without a file of its own
    bool visible = false;
    bool modified = false;

    bool operator==(const Held&) const = default;
};

std::vector<Held> Of(const HostDocuments& documents);

// The engine tells the server of its documents in frames of their own, told
// apart from replies by how they begin.
QByteArray Encode(const std::vector<Held>& held);
// False for a payload that is no such frame (a reply, then).
bool Decode(const QByteArray& payload, std::vector<Held>& held);

// A document that opens again from its file exactly as it was.
bool Reopenable(const Held& document);

// A script that opens the reopenable documents again, in their order and
// with their windows; its result holds the names of those that did not open,
// each ended by a NUL character.
QString ReopenScript(const std::vector<Held>& held);

// What the reply of the script whose engine was ended adds: which
// documents were opened again, which were closed without saving.
QString Outcome(const QStringList& reopened, const QStringList& closed);

} // namespace EngineDocuments

} // namespace layouthost
