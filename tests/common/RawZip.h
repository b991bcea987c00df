#pragma once

// Zip archives written byte by byte, for what a zip library will not write:
// entries whose few MiB of deflated data inflate to hundreds of MiB of zero
// bytes (made in moments, never deflated), and entries whose headers give a
// size other than the data's.

#include <cstdint>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace qmtest {

struct RawZipEntry
{
    QByteArray name;
    QByteArray data;         // as stored in the archive
    uint16_t method = 0;     // 0 stored, 8 deflated
    uint32_t crc = 0;        // of the unpacked bytes
    uint32_t size = 0;       // of the unpacked bytes
    uint32_t statedSize = 0; // the size the headers give
};

namespace rawzip {

constexpr uint32_t kPolynomial = 0xEDB88320u;

// a times b modulo the CRC-32 polynomial, bits reflected as the CRC keeps them.
inline uint32_t MultiplyModulo(uint32_t a, uint32_t b)
{
    uint32_t m = 1u << 31;
    uint32_t product = 0;
    for (;;) {
        if (a & m) {
            product ^= b;
            if ((a & (m - 1)) == 0) break;
        }
        m >>= 1;
        b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return product;
}

inline uint32_t Crc(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
    }
    return ~crc;
}

// The CRC-32 of count zero bytes, by powers of x instead of a pass over them.
inline uint32_t ZeroCrc(uint64_t count)
{
    uint32_t power = 1u << 31;  // x^0
    uint32_t square = 1u << 23; // x^8, one byte
    for (; count != 0; count >>= 1) {
        if (count & 1) power = MultiplyModulo(power, square);
        square = MultiplyModulo(square, square);
    }
    return MultiplyModulo(power, 0xFFFFFFFFu) ^ 0xFFFFFFFFu;
}

// Deflate bits, first bit lowest; Huffman codes go in from their top bit.
class BitWriter
{
public:
    void Bits(uint32_t value, int count)
    {
        m_Pending |= static_cast<uint64_t>(value) << m_Count;
        m_Count += count;
        while (m_Count >= 8) {
            bytes.append(static_cast<char>(m_Pending & 0xFF));
            m_Pending >>= 8;
            m_Count -= 8;
        }
    }
    void Code(uint32_t code, int length)
    {
        uint32_t reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed = (reversed << 1) | ((code >> bit) & 1);
        Bits(reversed, length);
    }
    void Finish()
    {
        if (m_Count > 0) bytes.append(static_cast<char>(m_Pending & 0xFF));
        m_Count = 0;
        m_Pending = 0;
    }
    QByteArray bytes;

private:
    uint64_t m_Pending = 0;
    int m_Count = 0;
};

inline void Append16(QByteArray& out, uint32_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

inline void Append32(QByteArray& out, uint32_t value)
{
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

} // namespace rawzip

inline RawZipEntry StoredEntry(const QByteArray& name, const QByteArray& bytes)
{
    const auto size = static_cast<uint32_t>(bytes.size());
    return {name, bytes, 0, rawzip::Crc(bytes), size, size};
}

// An entry of at least the given number of zero bytes (up to 257 more), in
// one fixed-code deflate block: one literal zero, then copies of 258 bytes
// from one byte back.
inline RawZipEntry ZeroBombEntry(const QByteArray& name, uint32_t atLeast)
{
    const uint32_t copies = (atLeast + 256) / 258;
    rawzip::BitWriter out;
    out.Bits(1, 1);    // the last block
    out.Bits(1, 2);    // fixed codes
    out.Code(0x30, 8); // the literal 0
    for (uint32_t i = 0; i < copies; ++i) {
        out.Code(0xC5, 8); // length 258
        out.Code(0, 5);    // distance 1
    }
    out.Code(0, 7); // end of block
    out.Finish();
    const uint32_t size = 1 + copies * 258;
    return {name, out.bytes, 8, rawzip::ZeroCrc(size), size, size};
}

inline bool WriteRawZip(const QString& path, const std::vector<RawZipEntry>& entries)
{
    using rawzip::Append16;
    using rawzip::Append32;
    QByteArray archive;
    QByteArray directory;
    for (const RawZipEntry& entry : entries) {
        const auto offset = static_cast<uint32_t>(archive.size());
        const auto stored = static_cast<uint32_t>(entry.data.size());
        Append32(archive, 0x04034b50);
        for (const uint32_t field : {20u, 0u, uint32_t{entry.method}, 0u, 0x21u})
            Append16(archive, field); // version, flags, method, time, date (1 Jan 1980)
        Append32(archive, entry.crc);
        Append32(archive, stored);
        Append32(archive, entry.statedSize);
        Append16(archive, static_cast<uint32_t>(entry.name.size()));
        Append16(archive, 0);
        archive += entry.name;
        archive += entry.data;

        Append32(directory, 0x02014b50);
        for (const uint32_t field : {20u, 20u, 0u, uint32_t{entry.method}, 0u, 0x21u})
            Append16(directory, field); // made by, needed, flags, method, time, date
        Append32(directory, entry.crc);
        Append32(directory, stored);
        Append32(directory, entry.statedSize);
        for (const uint32_t field : {static_cast<uint32_t>(entry.name.size()), 0u, 0u, 0u, 0u})
            Append16(directory, field); // name, extra, comment, disk, internal attributes
        Append32(directory, 0);         // external attributes
        Append32(directory, offset);
        directory += entry.name;
    }
    const auto directoryAt = static_cast<uint32_t>(archive.size());
    archive += directory;
    Append32(archive, 0x06054b50);
    for (const uint32_t field :
         {0u, 0u, static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(entries.size())})
        Append16(archive, field);
    Append32(archive, static_cast<uint32_t>(directory.size()));
    Append32(archive, directoryAt);
    Append16(archive, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(archive) == archive.size();
}

} // namespace qmtest
