#pragma once

// One entry of a sound zip archive damaged as packages get damaged on their
// way, both of its headers telling the same story, the rest of the archive
// left as it was: its stated size off by some bytes, another checksum, or its
// compressed data cut to the first half (the archive shortened to match).

#include <cstdint>
#include <QByteArray>
#include <QString>

namespace qmtest {

enum class e_EntryDamage { SizeOffBy, OtherChecksum, DataCutToHalf };

namespace damagedzip {

inline uint32_t Read16(const QByteArray& bytes, qsizetype at)
{
    return uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8;
}

inline uint32_t Read32(const QByteArray& bytes, qsizetype at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

inline void Write32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace damagedzip

// The archive with the entry of that name damaged; `by` is what SizeOffBy adds
// to the stated size. Empty when the archive holds no such entry or is not of
// the plain kind written here (no data descriptors, no ZIP64).
inline QByteArray DamagedEntry(const QByteArray& archive, const QString& name, e_EntryDamage damage,
                               int by = -1)
{
    using namespace damagedzip;
    constexpr int kLocalCrc = 14, kLocalPacked = 18, kLocalSize = 22, kLocalName = 26, kLocalExtra = 28;
    constexpr int kCentralFlags = 8, kCentralCrc = 16, kCentralPacked = 20, kCentralSize = 24;
    constexpr int kCentralName = 28, kCentralExtra = 30, kCentralComment = 32, kCentralOffset = 42;
    const qsizetype end = archive.lastIndexOf("PK\5\6");
    if (end < 0) return {};
    const uint32_t count = Read16(archive, end + 10);
    qsizetype central = Read32(archive, end + 16);
    QByteArray locals;
    QByteArray directory;
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (archive.mid(central, 4) != "PK\1\2" || (Read16(archive, central + kCentralFlags) & 8)) return {};
        const qsizetype recordSize = 46 + Read16(archive, central + kCentralName) +
                                     Read16(archive, central + kCentralExtra) +
                                     Read16(archive, central + kCentralComment);
        QByteArray record = archive.mid(central, recordSize);
        const QByteArray entryName = record.mid(46, Read16(record, kCentralName));
        const qsizetype local = Read32(record, kCentralOffset);
        const qsizetype headerSize =
            30 + Read16(archive, local + kLocalName) + Read16(archive, local + kLocalExtra);
        QByteArray header = archive.mid(local, headerSize);
        QByteArray data = archive.mid(local + headerSize, Read32(record, kCentralPacked));
        if (entryName == name.toUtf8()) {
            found = true;
            switch (damage) {
            case e_EntryDamage::SizeOffBy:
                Write32(header, kLocalSize, Read32(header, kLocalSize) + uint32_t(by));
                Write32(record, kCentralSize, Read32(record, kCentralSize) + uint32_t(by));
                break;
            case e_EntryDamage::OtherChecksum:
                Write32(header, kLocalCrc, ~Read32(header, kLocalCrc));
                Write32(record, kCentralCrc, ~Read32(record, kCentralCrc));
                break;
            case e_EntryDamage::DataCutToHalf:
                data.truncate(data.size() / 2);
                Write32(header, kLocalPacked, uint32_t(data.size()));
                Write32(record, kCentralPacked, uint32_t(data.size()));
                break;
            }
        }
        Write32(record, kCentralOffset, uint32_t(locals.size()));
        locals += header + data;
        directory += record;
        central += recordSize;
    }
    if (!found) return {};
    QByteArray tail = archive.mid(end);
    Write32(tail, 12, uint32_t(directory.size()));
    Write32(tail, 16, uint32_t(locals.size()));
    return locals + directory + tail;
}

} // namespace qmtest
