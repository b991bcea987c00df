#pragma once

// A small TrueType font made for a test: every printable Latin-1 character
// is one box, the space is empty, and its metrics (the two ascents among
// them) and its class are the test's to choose. Installed nowhere, it shows
// without doubt where a page was drawn with it.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <utility>
#include <vector>

namespace qmtest {

struct MadeFontSpec
{
    QString family;
    QString style = QStringLiteral("Regular");
    int unitsPerEm = 1000;
    // The box every character is, in font units.
    int boxLeft = 50, boxBottom = 0, boxRight = 550, boxTop = 700;
    int advance = 600;
    // hhea's ascent and descent, and the typographic ones of OS/2.
    int ascender = 900, descender = -250;
    int typoAscender = 750, typoDescender = -250, typoLineGap = 0;
    bool serif = false; // the class OS/2 gives the font
};

namespace madefont {

class Bytes
{
public:
    Bytes& U16(int value)
    {
        uchar at[2];
        qToBigEndian(static_cast<quint16>(value), at);
        m_bytes.append(reinterpret_cast<const char*>(at), 2);
        return *this;
    }
    Bytes& U32(quint32 value)
    {
        uchar at[4];
        qToBigEndian(value, at);
        m_bytes.append(reinterpret_cast<const char*>(at), 4);
        return *this;
    }
    Bytes& Raw(const QByteArray& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    const QByteArray& Data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

inline quint32 Checksum(QByteArray table)
{
    while (table.size() % 4)
        table.append('\0');
    quint32 sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4)
        sum += qFromBigEndian<quint32>(table.constData() + at);
    return sum;
}

// Glyphs: 0 .notdef, 1 the box, 2 the space.
constexpr int kGlyphs = 3;

inline QByteArray Glyf(const MadeFontSpec& f)
{
    Bytes box;
    box.U16(1).U16(f.boxLeft).U16(f.boxBottom).U16(f.boxRight).U16(f.boxTop);
    box.U16(3).U16(0);              // end of the one contour; no instructions
    box.Raw(QByteArray(4, '\x01')); // four points on the curve, two-byte coordinates
    box.U16(f.boxLeft).U16(0).U16(f.boxRight - f.boxLeft).U16(0); // clockwise from the bottom left
    box.U16(f.boxBottom).U16(f.boxTop - f.boxBottom).U16(0).U16(f.boxBottom - f.boxTop);
    return box.Data();
}

// Format 4: space to glyph 2, the other printable characters to the box.
inline QByteArray Cmap()
{
    const std::vector<std::pair<int, int>> ranges{{0x20, 0x7E}, {0xA0, 0xFF}, {0xFFFF, 0xFFFF}};
    const int segments = static_cast<int>(ranges.size());
    Bytes sub;
    QByteArray glyphIds;
    Bytes ids;
    for (int c = 0x20; c <= 0x7E; ++c)
        ids.U16(c == 0x20 ? 2 : 1);
    for (int c = 0xA0; c <= 0xFF; ++c)
        ids.U16(1);
    const int length = 16 + segments * 8 + static_cast<int>(ids.Data().size());
    sub.U16(4).U16(length).U16(0).U16(segments * 2).U16(4).U16(1).U16(segments * 2 - 4);
    for (const auto& range : ranges)
        sub.U16(range.second);
    sub.U16(0);
    for (const auto& range : ranges)
        sub.U16(range.first);
    sub.U16(0).U16(0).U16(1); // deltas; the last segment maps 0xFFFF to glyph 0
    // Each range offset points from itself into the glyph ids.
    sub.U16(segments * 2).U16((segments - 1) * 2 + (0x7E - 0x20 + 1) * 2).U16(0);
    sub.Raw(ids.Data());
    Bytes cmap;
    cmap.U16(0).U16(2).U16(0).U16(3).U32(20).U16(3).U16(1).U32(20).Raw(sub.Data());
    return cmap.Data();
}

inline QByteArray Name(const MadeFontSpec& f)
{
    const QString postScript = QString(f.family + QLatin1Char('-') + f.style).remove(QLatin1Char(' '));
    const std::vector<std::pair<int, QString>> names{
        {1, f.family},
        {2, f.style},
        {3, postScript},
        {4, f.family + QLatin1Char(' ') + f.style},
        {5, QStringLiteral("Version 1.0")},
        {6, postScript},
    };
    Bytes records, strings;
    int offset = 0;
    // Macintosh Roman records first, then Windows Unicode ones, as the table sorts them.
    for (const auto& [id, text] : names) {
        const QByteArray latin = text.toLatin1();
        records.U16(1).U16(0).U16(0).U16(id).U16(static_cast<int>(latin.size())).U16(offset);
        strings.Raw(latin);
        offset += static_cast<int>(latin.size());
    }
    for (const auto& [id, text] : names) {
        Bytes utf16;
        for (const QChar c : text)
            utf16.U16(c.unicode());
        records.U16(3).U16(1).U16(0x409).U16(id).U16(static_cast<int>(utf16.Data().size())).U16(offset);
        strings.Raw(utf16.Data());
        offset += static_cast<int>(utf16.Data().size());
    }
    const int count = static_cast<int>(names.size()) * 2;
    Bytes name;
    name.U16(0).U16(count).U16(6 + count * 12).Raw(records.Data()).Raw(strings.Data());
    return name.Data();
}

inline QByteArray Os2(const MadeFontSpec& f)
{
    Bytes os2;
    os2.U16(4).U16(f.advance).U16(400).U16(5).U16(0);
    for (const int value : {650, 600, 0, 75, 650, 600, 0, 350, 50, 300})
        os2.U16(value);
    os2.U16(f.serif ? 0x0100 : 0x0800); // oldstyle serif, or sans serif
    // Panose: Latin text, with cove serifs or without.
    QByteArray panose(10, '\0');
    panose[0] = 2;
    panose[1] = static_cast<char>(f.serif ? 2 : 11);
    os2.Raw(panose);
    os2.U32(0x3).U32(0).U32(0).U32(0); // Basic Latin and Latin-1
    os2.Raw("TEST");
    os2.U16(0x40).U16(0x20).U16(0xFF);
    os2.U16(f.typoAscender).U16(f.typoDescender).U16(f.typoLineGap);
    os2.U16(f.ascender).U16(-f.descender);
    os2.U32(1).U32(0); // code page Latin 1
    os2.U16(f.boxTop).U16(f.boxTop).U16(0).U16(0x20).U16(1);
    return os2.Data();
}

} // namespace madefont

inline QByteArray MadeFont(const MadeFontSpec& f)
{
    using madefont::Bytes;
    const QByteArray glyph = madefont::Glyf(f);
    Bytes head, hhea, hmtx, loca, maxp, post;
    head.U32(0x00010000).U32(0x00010000).U32(0).U32(0x5F0F3CF5).U16(0x000B).U16(f.unitsPerEm);
    head.U32(0).U32(0).U32(0).U32(0);
    head.U16(f.boxLeft).U16(f.boxBottom).U16(f.boxRight).U16(f.boxTop);
    head.U16(0).U16(8).U16(2).U16(1).U16(0); // long offsets in loca
    hhea.U32(0x00010000).U16(f.ascender).U16(f.descender).U16(0).U16(f.advance);
    hhea.U16(0).U16(f.advance - f.boxRight).U16(f.boxRight).U16(1).U16(0).U16(0);
    hhea.U16(0).U16(0).U16(0).U16(0).U16(0).U16(1);
    hmtx.U16(f.advance).U16(f.boxLeft).U16(f.boxLeft).U16(0);
    loca.U32(0).U32(0).U32(static_cast<quint32>(glyph.size())).U32(static_cast<quint32>(glyph.size()));
    maxp.U32(0x00010000).U16(madefont::kGlyphs).U16(4).U16(1).U16(0).U16(0).U16(2);
    for (int i = 0; i < 8; ++i)
        maxp.U16(0);
    post.U32(0x00030000).U32(0).U16(-100).U16(50).U32(0).U32(0).U32(0).U32(0).U32(0);

    // In the order of their tags, as the directory must list them.
    const std::vector<std::pair<const char*, QByteArray>> tables{
        {"OS/2", madefont::Os2(f)},  {"cmap", madefont::Cmap()}, {"glyf", glyph},       {"head", head.Data()},
        {"hhea", hhea.Data()},       {"hmtx", hmtx.Data()},      {"loca", loca.Data()}, {"maxp", maxp.Data()},
        {"name", madefont::Name(f)}, {"post", post.Data()},
    };
    const int count = static_cast<int>(tables.size());
    Bytes font;
    font.U32(0x00010000).U16(count).U16(128).U16(3).U16(count * 16 - 128);
    QByteArray body;
    quint32 offset = 12 + 16 * static_cast<quint32>(count);
    for (const auto& [tag, table] : tables) {
        font.Raw(QByteArray(tag, 4))
            .U32(madefont::Checksum(table))
            .U32(offset + static_cast<quint32>(body.size()))
            .U32(static_cast<quint32>(table.size()));
        body += table;
        while (body.size() % 4)
            body.append('\0');
    }
    font.Raw(body);
    return font.Data();
}

} // namespace qmtest
