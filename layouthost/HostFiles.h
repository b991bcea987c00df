#pragma once

#include <map>
#include <memory>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <sys/types.h>

namespace layouthost {

// The file-system primitives behind the scripts' File and Folder objects.
// Paths come in as scripts write them (platform paths or URI form with %XX
// escapes, "~" for the home folder, relative to the working folder) and are
// resolved to clean absolute paths. Open files are numbered handles.
//
// For tests the primitives can answer as the layout application on Mac OS X
// does (SetMacVolumes): the file system is "Macintosh", a folder of the test
// stands for "/Volumes", whose sub-folders are the mounted volumes, and
// "/Volumes/Macintosh HD" is the root volume, the machine's own root. A path
// whose first folder is named as a mounted volume lies on that volume, as the
// engine there reads it; one whose first folder is the root volume's name lies
// on the root. Scripts see these paths; the primitives reach the disk through
// real().
//
// A file rewritten from its start (mode "w", or a write at the start in mode
// "e") is collected and replaced in one step on close, so a program polling it
// never reads half of it; one left open is written when the engine ends.
// Other writes go to the file at once. Writes go only to regular files,
// never through a symbolic link nor into a FIFO or a device.
class HostFiles : public QObject
{
    Q_OBJECT

public:
    explicit HostFiles(QObject* parent = nullptr);
    ~HostFiles() override;

    // The folder that stands for "/Volumes"; empty: the system's own file system.
    void SetMacVolumes(const QString& folder);
    static QString RootVolumeName();

    // A clean absolute path; empty for an empty text.
    Q_INVOKABLE QString resolve(const QString& path) const;
    // "Macintosh" or "Unix", as File.fs tells it.
    Q_INVOKABLE QString fileSystem() const;
    // The parent of "/": the root volume's entry under "/Volumes"; empty on Unix.
    Q_INVOKABLE QString rootParent() const;
    // The disk path of a path the scripts see, and the other way round.
    Q_INVOKABLE QString real(const QString& path) const;
    Q_INVOKABLE QString visible(const QString& path) const;
    // The path in URI form: every character outside letters, digits, "/" and
    // - _ . ! ~ * ' ( ) as %XX of its UTF-8 bytes.
    Q_INVOKABLE QString encode(const QString& path) const;
    Q_INVOKABLE QString decode(const QString& text) const;
    Q_INVOKABLE bool exists(const QString& path) const;
    Q_INVOKABLE bool isFolder(const QString& path) const;
    // The scripts' temporary folder (PrivateTempPath), made when missing:
    // {"path": ..., "error": ""}, or the reason it is refused in "error".
    Q_INVOKABLE QVariantMap temp() const;
    Q_INVOKABLE QString homePath() const;

    // Modes "r" (existing file, read only), "w" (emptied or created), "e"
    // (read and write, created when missing), "a" (writes go to the end).
    // {"value": handle}, 0 when the file cannot be opened; {"error": text}
    // where something other than a regular file stands: a FIFO, a device or
    // a socket (read through a symbolic link, never written through one).
    Q_INVOKABLE QVariantMap open(const QString& path, const QString& mode);
    // {"value": the rest of the file from the current position}, decoded
    // (UTF-8 unless the encoding is a one-byte one); line ends read as LF
    // unless it is "BINARY". {"error": text} past kMaxReadBytes.
    Q_INVOKABLE QVariantMap read(int handle, const QString& encoding);
    // LF in the text is written as the line-feed kind ("Unix", "Windows", "Macintosh").
    Q_INVOKABLE bool write(int handle, const QString& text, const QString& encoding, const QString& lineFeed);
    // Modes 0 from the start, 1 from the current position, 2 from the end.
    Q_INVOKABLE bool seek(int handle, double position, int mode);
    Q_INVOKABLE double tell(int handle) const;
    Q_INVOKABLE bool eof(int handle) const;
    // False when a rewritten file could not be put in place (the old one stays).
    Q_INVOKABLE bool close(int handle);
    // A file, a link or an empty folder; false when the system refuses.
    Q_INVOKABLE bool remove(const QString& path);
    // The folder and any missing folders above it.
    Q_INVOKABLE bool createFolder(const QString& path);

    // More than a script reads at once from any file of the application's;
    // a read that would go on (a device without end) stops there.
    static constexpr qint64 kMaxReadBytes = qint64{64} * 1024 * 1024;

    // "layouthost-<user id>" in the system's temporary folder ($TMPDIR).
    static QString PrivateTempPath();
    // Why a whole file must not be written at the path: what stands there,
    // when that is something other than a regular file ("it is a FIFO, not a
    // regular file"); empty when a regular file or nothing stands there. A
    // symbolic link there is not followed unless asked.
    enum class e_Links { NotFollowed, Followed };
    static QString NotARegularFile(const QString& path, e_Links links = e_Links::NotFollowed);
    // Why the folder is not private to the owner (a real folder of that owner,
    // mode 0700); empty when it is.
    static QString PrivateFolderProblem(const QString& path, uid_t owner);

private:
    struct OpenFile;
    OpenFile* Find(int handle) const;
    // The path on a mounted volume when its first folder names one.
    QString OnVolumes(const QString& path) const;

    std::map<int, std::unique_ptr<OpenFile>> m_files;
    int m_nextHandle = 1;
    QString m_volumes;
};

} // namespace layouthost
