#pragma once

#include "Object.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>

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

    bool Exists() const;
    bool IsFolder() const;
    bool IsSymbolicLink() const;
    bool IsReadable() const;
    // For an item that does not exist: whether it can be created (its parent is writable).
    bool IsWriteable() const;
    // Mac "locked" flag; always false here.
    bool IsLocked() const { return false; }
    bool IsVisible() const;

    int64_t Length() const;
    QDateTime CreationDate() const;
    QDateTime ModificationDate() const;
    bool SetModificationDate(const QDateTime& when) const;

    // Unix mode bits (lowest 12 bits); -1 when the item cannot be read.
    int Permissions() const;
    bool SetPermissions(int mode) const;

    FolderItemPtr Parent() const;
    FolderItemPtr Child(const QString& name) const;
    // Entries of a folder, sorted by name; Item is one-based as in the framework.
    int Count() const;
    FolderItemPtr Item(int oneBasedIndex) const;
    std::vector<FolderItemPtr> Children() const;

    bool CreateAsFolder() const;
    // Deletes a file or an empty folder.
    bool Delete() const;

    bool operator==(const FolderItem& other) const { return m_path == other.m_path; }

private:
    std::filesystem::path m_path;
};
