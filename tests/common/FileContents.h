#pragma once

// A file a test reads back or writes whole.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qmtest {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's text as UTF-8; empty when it cannot be read.
inline QString ReadText(const QString& path)
{
    return QString::fromUtf8(ReadBytes(path));
}

// Writes the file whole, made or emptied first; false when it cannot be.
inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace qmtest
