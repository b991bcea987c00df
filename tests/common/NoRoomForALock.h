#pragma once

// The two ways a folder finds no room for a lock's file: a full disk, where
// every write past a few bytes fails, and one that refuses the lock's file
// itself while everything else could still be written.

#include "common/FileSizeLimit.h"
#include "framework/FileWrite.h"

#include <cerrno>
#include <optional>
#include <QByteArray>

namespace qmtest {

class NoRoomForALock
{
public:
    enum class e_Kind { FullDisk, LockFileRefused };
    static constexpr e_Kind kKinds[] = {e_Kind::FullDisk, e_Kind::LockFileRefused};

    explicit NoRoomForALock(e_Kind kind)
    {
        if (kind == e_Kind::FullDisk) {
            m_limit.emplace(8);
            return;
        }
        // The lock's file is the one a folder's opening creates.
        FileWrite::Testing::SetStepHook(
            [](const char* what) { return QByteArray(what) == "create" ? ENOSPC : 0; });
    }
    ~NoRoomForALock() { FileWrite::Testing::SetStepHook({}); }
    NoRoomForALock(const NoRoomForALock&) = delete;
    NoRoomForALock& operator=(const NoRoomForALock&) = delete;

    static const char* Name(e_Kind kind)
    {
        return kind == e_Kind::FullDisk ? "a full disk" : "no room for the lock's file";
    }

private:
    std::optional<FileSizeLimit> m_limit;
};

} // namespace qmtest
