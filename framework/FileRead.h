#pragma once

#include <QByteArray>

class QFile;

namespace FileRead {

// Whether a symbolic link at the path is read through.
enum class e_Links { Followed, Refused };

// Opens the regular file at the path (in the file system's own bytes) for reading. Anything else that stands
// there is refused without waiting: a pipe nobody writes would hold the
// caller, a device may never end. False, the file left closed, then.
bool OpenRegular(QFile& file, const QByteArray& nativePath, e_Links links);

} // namespace FileRead
