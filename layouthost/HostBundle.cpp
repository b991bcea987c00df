/*
 * Finds the application bundle around an executable and reads the host's name and version from its
 * Info.plist. Path() gives the bundle folder of the running program, which Settings() takes; an
 * empty folder, or a list that cannot be read, leaves the default settings in place.
 */
#include "layouthost/HostBundle.h"

#include "framework/BinaryPlist.h"

#include <cstdlib>
#include <memory>
#include <plist/plist.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace layouthost::HostBundle {

namespace {

QString Text(plist_t dictionary, const char* key)
{
    const plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    // libplist allocates this string for the caller, so it is copied into a QString and then
    // freed.
    char* value = nullptr;
    plist_get_string_val(node, &value);
    const QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

} // namespace

// Walks upwards and checks each folder name: "/opt/Host.app/Contents/MacOS/layouthost" gives
// "/opt/Host.app". A wrong name at any level gives an empty string.
QString BundleOf(const QString& executable)
{
    const QDir macos = QFileInfo(executable).absoluteDir();
    QDir contents = macos;
    if (macos.dirName() != QLatin1String("MacOS") || !contents.cdUp() ||
        contents.dirName() != QLatin1String("Contents"))
        return {};
    QDir bundle = contents;
    if (!bundle.cdUp() || !bundle.dirName().endsWith(QLatin1String(".app"))) return {};
    return bundle.absolutePath();
}

QString Path()
{
    // The link names the real file, however the program was started.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return BundleOf(self);
}

HostApp::Settings Settings(const QString& bundle)
{
    HostApp::Settings settings;
    if (bundle.isEmpty()) return settings;
    QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly)) return settings;
    // At most 1 MiB is read, which bounds the memory a huge file can take.
    QByteArray bytes = file.read(1024 * 1024);
    // libplist would expand a binary list's shared children without bound:
    // it reads the checked list's XML text instead.
    if (BinaryPlist::IsBinary(bytes)) {
        QString why;
        bytes = BinaryPlist::ToXml(bytes, &why);
        // Empty XML means the conversion failed, and why then holds the reason for the log.
        if (bytes.isEmpty()) {
            qWarning("layouthost: %s/Contents/Info.plist is not read: %s", qPrintable(bundle),
                     qPrintable(why));
            return settings;
        }
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) return settings;
    // Frees the whole tree on each return below. The nodes that Text() looks up belong to it and
    // must not be freed singly.
    const std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
    if (plist_get_node_type(root) != PLIST_DICT) return settings;
    const QString name = Text(root, "CFBundleName");
    QString version = Text(root, "CFBundleVersion");
    if (version.isEmpty()) version = Text(root, "CFBundleShortVersionString");
    // Name and version are replaced independently, so a list with just one of them keeps the
    // default for the other.
    if (!name.isEmpty()) settings.name = name;
    if (!version.isEmpty()) settings.version = version;
    return settings;
}

} // namespace layouthost::HostBundle
