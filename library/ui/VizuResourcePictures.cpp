#include "library/ui/VizuResourcePictures.h"

#include "framework/AppBundle.h"
#include "library/files/VizuModule_Log.h"

namespace VizuResourcePictures {
namespace {

QImage LoadResource(const QString& name)
{
    const FolderItemPtr folder = AppBundle::Resources();
    QImage image;
    if (folder && image.load(folder->Child(name)->NativePath()))
        return image.convertToFormat(QImage::Format_ARGB32);
    VizuModule_Log::LogError(QStringLiteral("VizuResourcePictures : The picture resource \"") + name +
                             QStringLiteral("\" could not be read."));
    return {};
}

} // namespace

const QImage& img_locked()
{
    static const QImage picture = LoadResource(QStringLiteral("img_locked.png"));
    return picture;
}

} // namespace VizuResourcePictures
