#pragma once

// Archives that claim more than they hold, for the checks that must judge an
// archive without unpacking it or refuse to unpack it.

#include "common/IdmlPackages.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QtEndian>

namespace qmtest {

// Sets every entry's declared size, in its local header and in the central
// directory: what an archive claims, not what it holds.
inline void DeclareSizes(const QString& path, quint32 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (qsizetype at = bytes.indexOf("PK\3\4"); at >= 0; at = bytes.indexOf("PK\3\4", at + 4))
        qToLittleEndian<quint32>(size, bytes.data() + at + 22);
    for (qsizetype at = bytes.indexOf("PK\1\2"); at >= 0; at = bytes.indexOf("PK\1\2", at + 4))
        qToLittleEndian<quint32>(size, bytes.data() + at + 24);
    file.seek(0);
    file.write(bytes);
}

// Ten thousand small entries and a help document one folder down, each
// declaring 430,000 bytes: over 4 GB claimed.
inline void WriteBomb(const QString& path)
{
    std::vector<PackageEntry> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back({QStringLiteral("data/%1.bin").arg(i), "x"});
    many.push_back({QStringLiteral("Extra - Help Documents/Parcelmate Read Me.pdf"), "x"});
    ASSERT_TRUE(WritePackage(path, many));
    DeclareSizes(path, 430000);
}

} // namespace qmtest
