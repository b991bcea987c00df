#pragma once

#include "framework/ArchiveLimits.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "framework/ZipArchive.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

// Zip archives and virtual volumes: packages, send-back files and IDML
// packages are made and opened here.
namespace VizuModule_FolderItem {

// Bounds on one archive being unpacked (ArchiveLimits holds the defaults).
struct UnzipLimits
{
    int64_t maxEntries = ArchiveLimits::kMaxEntries;
    int64_t maxUnpackedBytes = ArchiveLimits::kMaxUnpackedBytes;
};

// Zip after checking that the archive can be written and the folder read.
bool ZipFile(const FolderItemPtr& archive, const FolderItemPtr& folder);
// A new archive with one entry per file below the folder (names relative to
// it, the files' dates, deflate level 9, no attributes, no folder entries).
// An IDML package's "mimetype" comes first, stored. False when the folder
// cannot be read, anything below it could not be added, or the archive could
// not be written; the archive is then left as it was.
bool Zip(const FolderItemPtr& archive, const FolderItemPtr& folder);
// As Zip, but the archive is left whole under its temporary name beside the
// target, for the caller to place (ZipWriter::Place) once what goes with it
// is recorded; nil where Zip would fail.
std::shared_ptr<ZipWriter> ZipUnplaced(const FolderItemPtr& archive, const FolderItemPtr& folder);
// zip holds the ZipWriter that Zip made.
void ZipChildFolder(const Variant& zip, const FolderItemPtr& folder, const QString& prefix, bool addName);
void ZipChildFile(const Variant& zip, const FolderItemPtr& file, const QString& prefix);

// Unzip after checking that the archive can be read and the destination written.
bool UnzipFile(const FolderItemPtr& archive, const FolderItemPtr& destination);
// Unpacks every entry below the destination (created when missing) with its
// date. An archive that is damaged, holds an entry whose name is absolute,
// climbs with "..", leads through a symbolic link or is itself one, or goes
// past the limits is refused before anything is written; an entry that
// cannot be read or written fails the whole unzip.
bool Unzip(const FolderItemPtr& archive, const FolderItemPtr& destination);
bool Unzip(const FolderItemPtr& archive, const FolderItemPtr& destination, const UnzipLimits& limits);

// Copies the folder's contents into the volume's root (the volume is created
// when the file does not exist) and writes the volume.
bool SaveVirtualVolume(const FolderItemPtr& volumeFile, const FolderItemPtr& folder);
// Copies the volume's contents into the destination. Nothing below the
// destination is written through a symbolic link, not even one put there
// while the copy runs.
bool ExtractVirtualVolume(const FolderItemPtr& volumeFile, const FolderItemPtr& destination);

namespace Testing {
// Runs after each folder and file an extraction makes (nil for none), so a
// test can change the destination while the copy runs.
void SetExtractionStep(std::function<void()> step);
} // namespace Testing

} // namespace VizuModule_FolderItem
