#pragma once

#include <cstdint>
#include <QString>

// Bounds on what one archive or volume from outside may unpack, kept in one
// place. Generous for any real package; they stop an archive that claims
// millions of entries or inflates until the disk is full.
namespace ArchiveLimits {

inline constexpr int64_t kMaxEntries = 100000;
inline constexpr int64_t kMaxUnpackedBytes = int64_t{8} * 1024 * 1024 * 1024;

// An entry name that stays below the folder it is unpacked into: not empty,
// no NUL, no leading "/", and no part that is exactly "..". A part that only
// holds dots and blanks (".. ", " ..") is a name like any other: the file
// system takes it as it stands, and so every writer and reader here.
bool IsSafeEntryName(const QString& name);

// The memory this process can still count on: the machine's physical memory,
// or less where the process's address-space or data limit, or its control
// group's limit, leaves less room. What is unpacked into memory is bounded by
// a share of it.
int64_t UsableMemory();

} // namespace ArchiveLimits
