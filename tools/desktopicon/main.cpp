// Build tool: cuts a desktop icon out of one of the programs' pictures and
// writes it at each size into an icon theme folder, as
// <theme>/<size>x<size>/<context>/<name>.png.
//
//   qm_desktopicon <picture> <x,y,w,h | whole> <theme folder> <context> <name> <size>...
//
// The picture may be a PNG or an icon file of the "icns" kind, whose largest
// PNG image is taken. The cut is centred on a transparent square.
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QtEndian>

namespace {

// The largest PNG image among the icon file's elements (4-byte kind, 4-byte
// big-endian length that counts its own header).
QImage LargestIcnsImage(const QByteArray& data)
{
    QImage best;
    qsizetype at = 8;
    while (at + 8 <= data.size()) {
        const auto length = static_cast<qsizetype>(qFromBigEndian<quint32>(data.constData() + at + 4));
        if (length < 8 || at + length > data.size()) break;
        const QByteArray element = data.mid(at + 8, length - 8);
        QImage image;
        if (element.startsWith("\x89PNG") && image.loadFromData(element, "PNG") &&
            image.width() > best.width())
            best = image;
        at += length;
    }
    return best;
}

QImage ReadPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    if (data.startsWith("icns")) return LargestIcnsImage(data);
    QImage image;
    image.loadFromData(data);
    return image;
}

QRect ParseCut(const QString& text, const QImage& picture)
{
    if (text == QLatin1String("whole")) return picture.rect();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return {};
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()) & picture.rect();
}

QImage Square(const QImage& cut, int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const QImage scaled = cut.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&icon);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return icon;
}

int Fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "qm_desktopicon: %s %s\n", what, detail);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 7) {
        std::fprintf(
            stderr,
            "usage: qm_desktopicon <picture> <x,y,w,h | whole> <theme folder> <context> <name> <size>...\n");
        return 2;
    }
    const QImage picture = ReadPicture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) return Fail("cannot read the picture", argv[1]);
    const QRect cut = ParseCut(QString::fromLatin1(argv[2]), picture);
    if (cut.isEmpty()) return Fail("the cut lies outside the picture:", argv[2]);
    const QImage part = picture.copy(cut).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QString theme = QString::fromLocal8Bit(argv[3]);
    const QString context = QString::fromLatin1(argv[4]);
    const QString name = QString::fromLatin1(argv[5]);
    for (int i = 6; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) return Fail("not a size:", argv[i]);
        const QString folder = theme + QStringLiteral("/%1x%1/").arg(size) + context;
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !Square(part, size).save(path, "PNG"))
            return Fail("cannot write", qPrintable(path));
    }
    return 0;
}
