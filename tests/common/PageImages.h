#pragma once

// Reading exported pages back: the PDF's pages as pdfinfo (poppler-utils)
// reports them, and pixels of page images at the previews' resolution, at
// points given from the page's top left corner.

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace qmtest {

// The resolution of the page previews.
constexpr double kPreviewResolution = 128;

// The size in pixels of a page of that size in points at the previews' resolution.
inline QSize PreviewSize(double width, double height)
{
    return {static_cast<int>(std::lround(width * kPreviewResolution / 72)),
            static_cast<int>(std::lround(height * kPreviewResolution / 72))};
}

// "<w> x <h>" of every page as pdfinfo reports it, and the page count.
inline QStringList PdfPageSizes(const QString& pdf, int* pages)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    EXPECT_FALSE(pdfinfo.isEmpty()) << "pdfinfo (poppler-utils) is not installed";
    QProcess process;
    process.start(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("999"), pdf});
    process.waitForFinished(30000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << out.toStdString() << process.readAllStandardError().toStdString();
    *pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out).captured(1).toInt();
    QStringList sizes;
    auto matches =
        QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+ x [0-9.]+) pts")).globalMatch(out);
    while (matches.hasNext())
        sizes << matches.next().captured(1);
    return sizes;
}

// The pixel of a point of the page.
inline QPoint Pixel(double x, double y)
{
    return {static_cast<int>(x * kPreviewResolution / 72), static_cast<int>(y * kPreviewResolution / 72)};
}

// Colours as a JPEG gives them back.
inline bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
           std::abs(a.blue() - b.blue()) <= 40;
}

// Pixels of text (dark) inside an area of the page given in points.
inline int DarkPixels(const QImage& image, const QRectF& area)
{
    const QRect pixels(Pixel(area.left(), area.top()), Pixel(area.right(), area.bottom()));
    int dark = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
}

} // namespace qmtest
