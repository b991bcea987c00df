#pragma once

#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QString>
#include <string>

// A file's new contents written ahead of time: every byte written and synced
// under a fresh hidden name in a folder, then put in place of a file of that
// folder with one rename, as FolderItem::ReplaceContents does in one go. Many
// files can be staged at once on several threads, and each placed later in
// the order wanted. A staged file that is never placed is removed.
class StagedFile
{
public:
    // Nullptr when the folder cannot take the file (missing, not writable,
    // full, or any write or sync failing); nothing is left behind then.
    static std::unique_ptr<StagedFile> Write(const QString& folder, const QByteArray& bytes);

    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Puts the contents in place of the regular file at path, which keeps its
    // mode, or where nothing stands. False, with what stands at path as it
    // was, when that is anything else (a symbolic link, a folder, a FIFO, a
    // device), when path lies in another folder, or when the rename fails:
    // then the contents must be written there otherwise. Placed once at most.
    bool PlaceAt(const QString& path);

private:
    // Its device and inode.
    struct Folder
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Folder&) const = default;
    };

    StagedFile(Folder folder, std::string temp) : m_folder(folder), m_temp(std::move(temp)) {}

    Folder m_folder;
    std::string m_temp; // empty once placed
};
