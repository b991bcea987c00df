#pragma once

#include "FolderItem.h"
#include "Object.h"

#include <memory>
#include <QString>

class QTemporaryDir;
class VirtualVolume;
using VirtualVolumePtr = std::shared_ptr<VirtualVolume>;

// A folder tree kept in one file (a container format of our own). While a
// volume is open its tree lies unpacked in a private working folder, so the
// items below Root are ordinary items that can be listed, read, written,
// copied and deleted. Flush writes the tree back into the file; a volume whose
// tree changed since it was opened or last flushed is flushed when released.
class VirtualVolume : public Object
{
public:
    // Nil when the file is missing, is not a volume or is damaged.
    static VirtualVolumePtr Open(const FolderItemPtr& file);
    // A new, empty volume, written into the file at once (replacing it); nil
    // when the file cannot be written.
    static VirtualVolumePtr Create(const FolderItemPtr& file);
    // The open volume that holds the item (the root included), or nil.
    static VirtualVolumePtr Of(const FolderItemPtr& item);
    static VirtualVolumePtr Of(const FolderItem& item);

    ~VirtualVolume() override;
    VirtualVolume(const VirtualVolume&) = delete;
    VirtualVolume& operator=(const VirtualVolume&) = delete;

    // The same item on every call while the volume is open; nil when its
    // working folder has gone.
    FolderItemPtr Root() const;
    FolderItemPtr File() const { return m_file; }
    // The item's place below the root: "/" for the root, "/Sub/name" below it;
    // empty for an item outside the volume.
    QString PathInVolume(const FolderItem& item) const;
    // Writes the tree into the file through a temporary file, so a failed
    // write leaves the old file as it was. Fails, writing nothing, when any
    // item of the tree cannot be packed.
    bool Flush();
    // Releasing the volume then writes nothing: the file stays as it was last
    // written, whatever the tree holds now.
    void Discard();

private:
    explicit VirtualVolume(FolderItemPtr file);
    bool Mount();
    bool Unpack();
    QString TreeSignature() const;

    FolderItemPtr m_file;
    std::unique_ptr<QTemporaryDir> m_work;
    FolderItemPtr m_root;
    QString m_flushedSignature;
    bool m_discarded = false;
};
