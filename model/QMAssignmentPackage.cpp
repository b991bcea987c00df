#include "model/QMAssignmentPackage.h"

#include "framework/ArchiveLimits.h"
#include "framework/ZipArchive.h"

#include <atomic>
#include <mutex>
#include <QBuffer>
#include <QFile>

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
          std::vector<Entry>& entries, QString& error, const std::function<void()>& between,
          QByteArray* whole)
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
    if (whole) *whole = bytes;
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

QString WritePackage(const QString& path, const std::vector<Entry>& entries)
{
    ZipWriter writer(path);
    bool packed = writer.IsOpen();
    for (const Entry& entry : entries) {
        if (!packed) break;
        const bool mimetype = entry.name == QLatin1String("mimetype");
        packed = writer.AddData(entry.name, entry.bytes, entry.date,
                                mimetype ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
    }
    if (packed && writer.Close()) return {};
    const QString error = writer.ErrorText();
    writer.Discard();
    QFile::remove(path);
    return error.isEmpty() ? QStringLiteral("the package could not be written") : error;
}

} // namespace QMAssignmentPackage
