/*
 * Loads pictures from the application's resources folder and hands them out by reference, with one
 * accessor for each file and a shared loader behind them.
 */
#include "ui/QMResourcePictures.h"

#include "framework/AppBundle.h"
#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"

namespace QMResourcePictures {
namespace {

QImage LoadResource(const QString& name)
{
    // A missing folder yields a null image and so ends in the same error line as an unreadable
    // file.
    const FolderItemPtr folder = AppBundle::Resources();
    const QImage image = folder ? Picture::ReadImage(folder->Child(name)->NativePath()) : QImage();
    // One pixel format for all pictures, whatever the file held.
    if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32);
    VizuModule_Log::LogError(QStringLiteral("QMResourcePictures : The picture resource \"") + name +
                             QStringLiteral("\" could not be read."));
    return {};
}

} // namespace

const QImage& img_screen_qm_normal()
{
    // The static runs the loader once, so a failed load is kept too and not tried again.
    static const QImage picture = LoadResource(QStringLiteral("img_screen_qm_normal.png"));
    return picture;
}

const QImage& img_screen_pm_normal()
{
    static const QImage picture = LoadResource(QStringLiteral("img_screen_pm_normal.png"));
    return picture;
}

const QImage& img_icon_glint()
{
    static const QImage picture = LoadResource(QStringLiteral("img_icon_glint.png"));
    return picture;
}

const QImage& img_saveassignment()
{
    static const QImage picture = LoadResource(QStringLiteral("img_saveassignment.png"));
    return picture;
}

} // namespace QMResourcePictures
