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

// The most one entry may unpack to.
inline constexpr int64_t kMaxEntryBytes = int64_t{256} * 1024 * 1024;

namespace Testing {
// Lowers the bound of one entry (0 restores kMaxEntryBytes).
void SetMaxEntryBytes(int64_t bytes);
// Called between entries as the reader's own step is (empty: none).
void SetBetweenEntries(std::function<void()> step);
} // namespace Testing

// Every entry of the package in its order, the wanted ones with their data.
// False, with the reason in error, for a file that cannot be read, is no zip
// archive, holds too many entries or an unsafe name, or an entry that cannot
// be unpacked within the bounds. Between entries it calls between(), which
// may raise to stop the reading.
// The package file's bytes are handed back in whole when asked for.
bool Read(const FolderItemPtr& package, const std::function<bool(const QString& name)>& wanted,
          std::vector<Entry>& entries, QString& error, const std::function<void()>& between = {},
          QByteArray* whole = nullptr);

// The Self ID of the first "Story" element of a story file; empty when none.
QString StoryID(const QByteArray& bytes);

// Writes the entries as a package at the path, in their order, "mimetype"
// stored and the others deflated, each with its date. Empty when written,
// else the reason; nothing is left at the path then.
QString WritePackage(const QString& path, const std::vector<Entry>& entries);

} // namespace QMAssignmentPackage
