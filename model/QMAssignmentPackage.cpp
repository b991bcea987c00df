#include "model/QMAssignmentPackage.h"

#include "framework/ArchiveLimits.h"
#include "framework/FileWrite.h"
#include "framework/ZipArchive.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <unistd.h>

namespace QMAssignmentPackage {

namespace {

std::atomic<int64_t> g_MaxEntryBytes{0};
std::mutex g_StepMutex;
std::function<void()> g_BetweenEntries;

void TestStep()
{
    std::function<void()> step;
    {
        const std::lock_guard lock(g_StepMutex);
        step = g_BetweenEntries;
    }
    if (step) step();
}

int64_t MaxEntryBytes()
{
    const int64_t bytes = g_MaxEntryBytes;
    return bytes > 0 ? bytes : kMaxEntryBytes;
}

bool ReadWhole(const FolderItemPtr& file, QByteArray& bytes, QString& error)
{
    QFile device(file->NativePath());
    if (!device.open(QIODevice::ReadOnly)) {
        error = device.errorString();
        return false;
    }
    if (device.size() > ArchiveLimits::kMaxUnpackedBytes) {
        error = QStringLiteral("the file is larger than any package may be");
        return false;
    }
    bytes = device.readAll();
    if (device.error() != QFileDevice::NoError) {
        error = device.errorString();
        return false;
    }
    return true;
}

} // namespace

void Testing::SetMaxEntryBytes(int64_t bytes)
{
    g_MaxEntryBytes = bytes;
}

void Testing::SetBetweenEntries(std::function<void()> step)
{
    const std::lock_guard lock(g_StepMutex);
    g_BetweenEntries = std::move(step);
}

bool Read(const FolderItemPtr& package, const std::function<bool(const QString& name)>& wanted,
          std::vector<Entry>& entries, QString& error, const std::function<void()>& between)
{
    entries.clear();
    QByteArray bytes;
    if (!ReadWhole(package, bytes, error)) return false;
    const auto reader = ZipReader::OpenBytes(bytes);
    if (!reader || reader->Status() != ZipReader::kOk) {
        error = QStringLiteral("not a readable zip archive") +
                (reader ? QStringLiteral(" (") + reader->ErrorText() + QStringLiteral(")") : QString());
        return false;
    }
    if (reader->Count() > ArchiveLimits::kMaxEntries) {
        error = QStringLiteral("too many entries");
        return false;
    }
    int64_t total = 0;
    entries.reserve(static_cast<size_t>(reader->Count()));
    for (int64_t i = 0; i < reader->Count(); ++i) {
        TestStep();
        if (between) between();
        const ZipReader::Entry info = reader->EntryAt(i);
        if (!ArchiveLimits::IsSafeEntryName(info.name) || info.isSymbolicLink || info.isEncrypted) {
            error = QStringLiteral("the entry \"") + info.name + QStringLiteral("\" cannot be taken");
            return false;
        }
        Entry entry{info.name, {}, info.date, false};
        if (!wanted || wanted(info.name)) {
            QBuffer buffer(&entry.bytes);
            buffer.open(QIODevice::WriteOnly);
            const int64_t left = ArchiveLimits::kMaxUnpackedBytes - total;
            if (!reader->Extract(i, buffer, std::min(MaxEntryBytes(), left))) {
                error = QStringLiteral("the entry \"") + info.name +
                        QStringLiteral("\" cannot be unpacked: ") + reader->ErrorText();
                return false;
            }
            total += entry.bytes.size();
            entry.read = true;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

QString StoryID(const QByteArray& bytes)
{
    qsizetype at = 0;
    while ((at = bytes.indexOf("<Story", at)) >= 0) {
        at += 6;
        if (at >= bytes.size()) return {};
        const char next = bytes.at(at);
        if (next != ' ' && next != '\t' && next != '\n' && next != '\r') continue;
        const qsizetype end = bytes.indexOf('>', at);
        const QByteArray tag = bytes.mid(at, end < 0 ? -1 : end - at);
        qsizetype self = 0;
        while ((self = tag.indexOf("Self", self)) >= 0) {
            const bool wordStart = self > 0 && QChar::isSpace(static_cast<uchar>(tag.at(self - 1)));
            qsizetype p = self + 4;
            self = p;
            if (!wordStart) continue;
            while (p < tag.size() && QChar::isSpace(static_cast<uchar>(tag.at(p))))
                ++p;
            if (p >= tag.size() || tag.at(p) != '=') continue;
            ++p;
            while (p < tag.size() && QChar::isSpace(static_cast<uchar>(tag.at(p))))
                ++p;
            if (p >= tag.size() || (tag.at(p) != '"' && tag.at(p) != '\'')) continue;
            const char quote = tag.at(p);
            const qsizetype close = tag.indexOf(quote, p + 1);
            if (close < 0) return {};
            return QString::fromUtf8(tag.mid(p + 1, close - p - 1));
        }
        return {};
    }
    return {};
}

// ---- PendingFile --------------------------------------------------------------------------

PendingFile::~PendingFile()
{
    if (!m_Temp.empty()) ::unlink(m_Temp.c_str());
}

bool PendingFile::Reserve(const FolderItemPtr& target, int& fd, QString& error)
{
    m_Target = target->Path().string();
    fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_Temp = (target->Path().parent_path() /
                  ("." + target->Path().filename().string() + ".saving-" +
                   QString::number(QRandomGenerator::global()->generate(), 36).toStdString()))
                     .string();
        fd = ::open(m_Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = FileWrite::Reason(errno);
        m_Temp.clear();
        return false;
    }
    struct stat old = {};
    if (::lstat(m_Target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    return true;
}

bool PendingFile::Finish(int fd, int failure, QString& error)
{
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) return true;
    error = FileWrite::Reason(failure);
    ::unlink(m_Temp.c_str());
    m_Temp.clear();
    return false;
}

bool PendingFile::Write(const FolderItemPtr& target, const QByteArray& bytes, QString& error)
{
    int fd = -1;
    if (!Reserve(target, fd, error)) return false;
    int failure = 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && failure == 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno != EINTR) failure = errno;
            continue;
        }
        data += n;
        left -= n;
    }
    return Finish(fd, failure, error);
}

bool PendingFile::WritePackage(const FolderItemPtr& target, const std::vector<Entry>& entries, QString& error)
{
    int fd = -1;
    if (!Reserve(target, fd, error)) return false;
    ::close(fd);
    bool packed = false;
    {
        ZipWriter writer(QString::fromStdString(m_Temp));
        packed = writer.IsOpen();
        for (const Entry& entry : entries) {
            if (!packed) break;
            const bool mimetype = entry.name == QLatin1String("mimetype");
            packed = writer.AddData(entry.name, entry.bytes, entry.date,
                                    mimetype ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
        }
        if (packed) packed = writer.Close();
        if (!packed) {
            error = writer.ErrorText();
            writer.Discard();
        }
    }
    fd = packed ? ::open(m_Temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
    if (fd < 0) {
        if (packed) error = FileWrite::Reason(errno);
        ::unlink(m_Temp.c_str());
        m_Temp.clear();
        return false;
    }
    return Finish(fd, 0, error);
}

bool PendingFile::Commit(QString& error)
{
    if (m_Temp.empty()) {
        error = QStringLiteral("nothing was written");
        return false;
    }
    if (::rename(m_Temp.c_str(), m_Target.c_str()) != 0) {
        error = FileWrite::Reason(errno);
        return false;
    }
    m_Temp.clear();
    return true;
}

} // namespace QMAssignmentPackage
