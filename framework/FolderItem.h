#pragma once

#include "Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <QDateTime>
#include <QString>
#include <vector>

class FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

// A reference to a path in the file system that may or may not exist.
// Reference-counted so that "no item" (nil) can be told apart from a missing one.
class FolderItem : public Object
{
public:
    explicit FolderItem(std::filesystem::path path);
    static FolderItemPtr FromPath(const QString& nativePath);
    static FolderItemPtr FromPath(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return m_path; }
    QString NativePath() const;
    QString Name() const;
    // The name without its last extension, and the extension without its dot.
    QString BaseName() const;
    QString Extension() const;

    // True for a dangling symbolic link as well: the link itself exists.
    bool Exists() const;
    // Follows a symbolic link; walkers test IsSymbolicLink first.
    bool IsFolder() const;
    // A regular file stands there (through a link): no folder, pipe, device or socket.
    bool IsRegularFile() const;
    bool IsSymbolicLink() const;
    bool IsReadable() const;
    // For an item that does not exist: whether it can be created (its parent is writable).
    bool IsWriteable() const;
    // Mac "locked" flag; always false here.
    bool IsLocked() const { return false; }
    // Hidden by a leading dot; there is no separate visibility flag here.
    bool IsVisible() const;
    // The visibility flag does not exist on this platform: succeeds and changes nothing.
    bool SetVisible(bool) const { return true; }
    // Whether another process holds a lock on the file (a record lock or flock).
    bool IsOpenInOtherProcess() const;
    // Whether the item (not a link's target) belongs to the effective user.
    bool IsOwnedByUser() const;

    int64_t Length() const;
    QDateTime CreationDate() const;
    QDateTime ModificationDate() const;
    bool SetModificationDate(const QDateTime& when) const;

    // Unix mode bits (lowest 12 bits); -1 when the item cannot be read.
    int Permissions() const;
    // Refuses a symbolic link: permissions are never changed through one.
    bool SetPermissions(int mode) const;
    // Mode string, owner and group of the item itself (not a link's target), in
    // the form "drwxr-xr-x owner group"; empty when it cannot be read.
    QString OwnerAndModeText() const;

    FolderItemPtr Parent() const;
    FolderItemPtr Child(const QString& name) const;
    // The child with the other item's own name, byte for byte: a name that is
    // not UTF-8 text is legal here and must not turn into another one.
    FolderItemPtr ChildNamedAs(const FolderItem& other) const;
    // Entries of a folder, sorted by name; Item is one-based as in the framework.
    int Count() const;
    FolderItemPtr Item(int oneBasedIndex) const;
    // The entry itself, a symbolic link not resolved (entries are never resolved here).
    FolderItemPtr TrueItem(int oneBasedIndex) const { return Item(oneBasedIndex); }
    std::vector<FolderItemPtr> Children() const;

    bool CreateAsFolder() const;
    // Creates a new folder with mode 0700; false when anything stood at the path.
    bool CreateAsPrivateFolder() const;
    // Deletes a file, a symbolic link (never its target) or an empty folder.
    bool Delete() const;
    // Renames the item inside its folder; the item then names the new path.
    // Throws IOException when the rename fails.
    void Rename(const QString& newName);
    // The same, to the other item's own name byte for byte.
    void RenameAs(const FolderItem& other);
    // Swaps this item and the other, a file and a folder alike, in one step, so
    // that a kill leaves each path holding one of them whole. Where the file
    // system cannot swap, three renames do it, through a hidden name beside
    // this item. 0 when done, else the error number (nothing swapped).
    int ExchangeWith(const FolderItem& other) const;
    // Copies the file's data (a link's target) to a path that does not exist yet,
    // keeping the modification date; a partial copy is removed. Throws IOException.
    void CopyFileTo(const FolderItemPtr& destination) const;
    // Makes a symbolic link at the destination with this link's own target text.
    // Throws IOException.
    void CopyLinkTo(const FolderItemPtr& destination) const;
    // Outcome of a raw write: whether the file (or its temporary twin) could be
    // opened, and the errno of the first failure (0 when all went well).
    struct WriteResult
    {
        bool opened = false;
        int error = 0;
        // Nothing was written: what stands at the path is no regular file.
        bool notRegular = false;
        bool Ok() const { return opened && error == 0; }
    };
    // What a whole-file write may replace.
    enum class e_Over {
        FileOrLinkTarget, // whatever stands there; a symbolic link's target
        RegularFileOnly,  // a regular file or nothing: never a link, FIFO, device or folder
    };
    // Replaces the file's contents through a temporary file in the same folder
    // that is renamed over it once every byte is written and synced; the old
    // file stays as it was on any failure. Keeps the old file's mode; a link
    // is written through to its target, unless only a regular file may be
    // replaced. The path itself is never opened, so nothing is written into
    // a FIFO or a device, nor through a link put there meanwhile.
    WriteResult ReplaceContents(const QByteArray& bytes, e_Over over = e_Over::FileOrLinkTarget) const;
    // Adds the bytes at the end, creating the file when missing.
    WriteResult AppendContents(const QByteArray& bytes) const;
    // Whether this item is the other or lies below it (paths made absolute and
    // normalised; links on the way are resolved where they exist).
    bool IsSameOrInside(const FolderItem& other) const;

    bool operator==(const FolderItem& other) const { return m_path == other.m_path; }

private:
    void RenameTo(const std::filesystem::path& newName);

    std::filesystem::path m_path;
};
