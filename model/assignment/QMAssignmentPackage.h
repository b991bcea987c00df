#pragma once

#include "framework/FolderItem.h"

#include <functional>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// An assignment's IDML packages as its load and save read and write them:
// read whole into memory and unpacked from there within the archive bounds,
// and written whole (the save stages them with the other files it changes).
namespace QMAssignmentPackage {

struct Entry
{
    QString name;
    QByteArray bytes;
    QDateTime date;
    // False for an entry the reader was not asked for (its bytes are empty).
    bool read = false;
};

// The text of an IDML package's "mimetype" entry, which comes first and stored.
inline constexpr char kIDMLMimetype[] = "application/vnd.adobe.indesign-idml-package";

// What a package may unpack to in memory, one entry and all of them: far
// more than real documents take (a long book unpacks to some tens of MiB),
// and less on a machine or in a process with less memory to spare, since a
// load holds several times the unpacked bytes.
inline constexpr int64_t kMaxEntryBytes = int64_t{64} * 1024 * 1024;
inline constexpr int64_t kMaxPackageBytes = int64_t{512} * 1024 * 1024;
inline constexpr int64_t kMemoryShare = 16;

struct Bounds
{
    int64_t entry = 0;
    int64_t total = 0;
};
// The bounds for this machine and process now.
Bounds CurrentBounds();

namespace Testing {
// Lowers the bound of one entry (0 restores kMaxEntryBytes).
void SetMaxEntryBytes(int64_t bytes);
// Called between entries as the reader's own step is (empty: none).
void SetBetweenEntries(std::function<void()> step);
} // namespace Testing

// Why a package was not taken, for the user's message, and the details for the log.
struct Failure
{
    // NotRegular: no regular file stands there; the user was told so when it was opened.
    // Damaged: the entry named does not unpack to the data its headers state, or is no XML.
    enum class e_Kind { None, Unreadable, NotRegular, NotIDML, TooLarge, OutOfMemory, Damaged };
    e_Kind kind = e_Kind::None;
    QString reason;
    // The damaged entry.
    QString entry;
};

// Every entry of the package in its order, the wanted ones with their data.
// Every entry is unpacked, wanted or not, so that one whose data does not
// come to its stated size and checksum is found here and not when a later
// write of the package reads it. False, with the reason in failure, for a
// file that cannot be read, is no zip archive, does not begin with the IDML
// "mimetype" entry (stored), holds too many entries, an unsafe name or a
// damaged entry, or would unpack past the bounds. The sizes the archive gives
// are checked before anything is unpacked, and the data as it is unpacked.
// Between entries it calls between(), which may raise to stop the reading.
// The package file's bytes are handed back in whole when asked for.
bool Read(const FolderItemPtr& package, const std::function<bool(const QString& name)>& wanted,
          std::vector<Entry>& entries, Failure& failure, const std::function<void()>& between = {},
          QByteArray* whole = nullptr);

// Whether the package is an IDML package this program can take in place of
// an edited one: Read's checks, then "designmap.xml" and every story, those
// it names and those in "Stories/", present and well-formed XML.
bool CheckIDML(const FolderItemPtr& package, Failure& failure, const std::function<void()>& between = {});

// The Self ID of the first "Story" element of a story file; empty when none.
QString StoryID(const QByteArray& bytes);

// Writes the entries as a package at the path, in their order, "mimetype"
// stored and the others deflated, each with its date. Empty when written,
// else the reason; nothing is left at the path then.
QString WritePackage(const QString& path, const std::vector<Entry>& entries);

} // namespace QMAssignmentPackage
