#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <string>

class QIODevice;

namespace FileWrite {

// Writes every byte to the open device. A file gets them straight on its
// descriptor, retrying after interruptions and short writes, so that a write
// that fails part-way keeps the system's reason ("No space left on device",
// "File too large"), which the device's own error text loses. Empty when
// everything was written, else the reason.
QString WriteAll(QIODevice& device, const char* data, qint64 size);
QString WriteAll(QIODevice& device, const QByteArray& bytes);

// Writes every byte to the descriptor, retrying after interruptions and short
// writes; 0 when everything was written, else the error number.
int WriteAll(int fd, const char* data, qint64 size);
int WriteAll(int fd, const QByteArray& bytes);

// The descriptor of the regular file at the path, opened for appending and
// created when missing; -1 with errno set otherwise (EINVAL for a pipe, a
// device or a socket, which are never waited on).
int OpenToAppend(const std::string& path);

// The system's text for an error number.
QString Reason(int error);

// One step of a durable write (a write, a sync, a rename, a removal) about
// to happen; 0 to go on, else the error number the step fails with. Every
// write of the functions above and of the folder journal asks first, so a
// test can fail one (a full disk) or end the process at one (a power cut).
int Step(const char* what);

// Makes the folder's entries durable (a "sync" step); 0 or the error number.
int SyncFolder(const std::string& folder);

namespace Testing {
// Answers Step in place of the file system (an empty function: every step goes on).
void SetStepHook(std::function<int(const char* what)> hook);
} // namespace Testing

} // namespace FileWrite
