/*
 * Reads pictures from the resources folder and hands them out as 32-bit ARGB images. The padlock
 * is held in a function static, while an alert icon is read anew on each call and falls back to
 * the widget style.
 */
#include "library/ui/VizuResourcePictures.h"

#include "framework/AppBundle.h"
#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace VizuResourcePictures {
namespace {

// A missing resources folder and an unreadable file end alike: one logged error and a null image.
QImage LoadResource(const QString& name)
{
    const FolderItemPtr folder = AppBundle::Resources();
    const QImage image = folder ? Picture::ReadImage(folder->Child(name)->NativePath()) : QImage();
    if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32);
    VizuModule_Log::LogError(QStringLiteral("VizuResourcePictures : The picture resource \"") + name +
                             QStringLiteral("\" could not be read."));
    return {};
}

constexpr int kAlertIconSize = 64;

} // namespace

const QImage& img_locked()
{
    // The static's initialisation runs once even when several threads arrive together. A null
    // result is kept too, so a failed read is neither repeated nor logged again.
    static const QImage picture = LoadResource(QStringLiteral("img_locked.png"));
    return picture;
}

PicturePtr AlertIcon(e_AlertIcon kind, const QString& prefix)
{
    struct Kind
    {
        const char* suffix;
        QStyle::StandardPixmap standard;
    };
    const Kind chosen = kind == e_AlertIcon::Error     ? Kind{"_error.png", QStyle::SP_MessageBoxCritical}
                        : kind == e_AlertIcon::Warning ? Kind{"_warning.png", QStyle::SP_MessageBoxWarning}
                                                       : Kind{"_info.png", QStyle::SP_MessageBoxInformation};
    if (const FolderItemPtr folder = AppBundle::Resources()) {
        const QString path =
            folder->Child(QStringLiteral("img_icon_") + prefix + QLatin1String(chosen.suffix))->NativePath();
        // An unreadable file is no error here and is not logged; the style's icon takes its place.
        if (const QImage shipped = Picture::ReadImage(path); !shipped.isNull())
            return std::make_shared<Picture>(shipped.convertToFormat(QImage::Format_ARGB32));
    }
    // Only a QApplication has a widget style; without one the caller gets a null pointer.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    const QImage standard =
        QApplication::style()->standardIcon(chosen.standard).pixmap(kAlertIconSize, kAlertIconSize).toImage();
    if (standard.isNull()) return nullptr;
    return std::make_shared<Picture>(standard.convertToFormat(QImage::Format_ARGB32));
}

} // namespace VizuResourcePictures
