#pragma once

// Small helpers the file functions share.

#include "framework/FolderItem.h"

#include <QByteArray>
#include <QString>

namespace VizuModule_FolderItem::detail {

// Interim until the escapes module is in place: decodes bytes read from a file
// by their byte-order mark (mark removed); bytes without a mark are read as
// UTF-8, the form the program writes.
QString ApplyBOM(const QByteArray& bytes);

// GetAppFile for a given executable.
FolderItemPtr AppFileOf(const FolderItemPtr& executable);

} // namespace VizuModule_FolderItem::detail
