#pragma once

// A sample package as a lone assignment's folder: the package copied (the
// samples are read-only) with a page preview of one colour for each page of
// its spreads and master spreads, as the spreads' tests make them.

#include "framework/ZipArchive.h"
#include "idml/IDML_Global.h"
#include "tests/common/TestPaths.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

namespace previewtest {

inline const QString kSample = qmtest::paths::Samples(u"/idml/interview.idml");

// The IDs of every page of the package's spreads and master spreads.
inline QStringList PageIDs(const QString& package)
{
    QStringList ids;
    const auto reader = ZipReader::OpenFile(package);
    static const QRegularExpression page(QStringLiteral("<Page Self=\"([^\"]+)\""));
    for (int64_t i = 0; reader && i < reader->Count(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) continue;
        for (auto match = page.globalMatch(QString::fromUtf8(bytes)); match.hasNext();)
            ids << match.next().captured(1);
    }
    return ids;
}

// False when the sample cannot be copied.
inline bool WriteSampleFolder(const QString& folder)
{
    QDir(folder).mkpath(QStringLiteral("Previews"));
    const QString package = folder + QStringLiteral("/Original.idml");
    if (!QFile::copy(kSample, package)) return false;
    QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& page : PageIDs(package)) {
        QImage picture(612, 792, QImage::Format_RGB32);
        picture.fill(QColor(0xF4, 0xF1, 0xE8));
        picture.save(folder + QStringLiteral("/Previews/%1.jpg").arg(IDML_Global::GetIDMLID(page)), "JPG",
                     90);
    }
    return true;
}

} // namespace previewtest
