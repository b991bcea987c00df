#pragma once

#include <cstdint>
#include <optional>
#include <QString>

// What tells a regular file from another that takes its name later: its disk
// and number there, its size and when its bytes and its entry last changed.
// Taken when a file is read, it tells whether the file at that path later is
// still the one read, unwritten since.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds

    // That of the regular file at the path (a link is not followed); none
    // for anything else, or when nothing is there.
    static std::optional<FileIdentity> Of(const QString& path);
    bool operator==(const FileIdentity&) const = default;
};
