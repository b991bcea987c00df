#pragma once

#include <filesystem>
#include <optional>

// A folder held open by its descriptor. Whatever is made, opened or removed
// through it is named relative to the folder itself and never through a
// symbolic link, so a link put in place of a folder while the work goes on
// cannot send that work anywhere else. Names are the file system's own bytes.
class DirectoryHandle
{
public:
    enum class Kind { Missing, File, Folder, Link, Other };

    // The folder at the path as the caller names it (links on the way to it
    // are the caller's); errno in `error` when it cannot be opened.
    static std::optional<DirectoryHandle> Open(const std::filesystem::path& path, int& error);

    ~DirectoryHandle();
    DirectoryHandle(DirectoryHandle&& other) noexcept;
    DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;

    // The path the folder had when it was opened; for messages only.
    const std::filesystem::path& Path() const { return m_path; }

    // The entry itself, a link not followed.
    Kind KindOf(const std::filesystem::path& name) const;
    // The child folder, made first when it is missing and `create` is set;
    // ELOOP or ENOTDIR in `error` when a link or a file stands there.
    std::optional<DirectoryHandle> Folder(const std::filesystem::path& name, bool create, int& error) const;
    // Copies a file from outside (never read through a link) into a new file
    // here that then takes the name's place: a file or link standing there is
    // replaced, never written through; a folder there is left alone (EISDIR).
    // The copy has the source's modification time and permission bits. 0 or errno.
    int CopyFileIn(const std::filesystem::path& name, const std::filesystem::path& source) const;
    // Removes the entry: a file or link (never what it points to), or a folder
    // with everything in it. 0 or errno.
    int Remove(const std::filesystem::path& name) const;

private:
    DirectoryHandle(int fd, std::filesystem::path path);

    int m_fd = -1;
    std::filesystem::path m_path;
};
