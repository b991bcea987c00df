#pragma once

// Application bundles built in temporary folders for the tests of executable
// records and the installations list, and the library folders they need.

#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/FileContents.h"

#include <gtest/gtest.h>
#include <ostream>
#include <plist/plist.h>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace insttest {

using Entries = QList<QPair<QString, QString>>;

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

using qmtest::ReadBytes;

// An XML property list whose top dictionary holds the string entries.
inline QByteArray PlistXml(const Entries& entries)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries)
        text += "\t<key>" + key.toUtf8() + "</key>\n\t<string>" + value.toUtf8() + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

// The same list in binary form, made by libplist.
inline QByteArray PlistBinary(const Entries& entries)
{
    const QByteArray xml = PlistXml(entries);
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) return {};
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    const QByteArray bytes(bin, static_cast<qsizetype>(length));
    plist_to_bin_free(bin);
    plist_free(root);
    return bytes;
}

enum class PlistForm { Xml, Binary, VersionPlistOnly, None };

// "<folder>/<name>.app" with Contents/Info.plist (or Contents/version.plist
// alone) holding the entries; returns the bundle's path.
inline QString MakeBundle(const QString& folder, const QString& name, const Entries& entries,
                          PlistForm form = PlistForm::Xml)
{
    const QString bundle = folder + QLatin1Char('/') + name + QStringLiteral(".app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    switch (form) {
    case PlistForm::Xml:
        WriteBytes(bundle + QStringLiteral("/Contents/Info.plist"), PlistXml(entries));
        break;
    case PlistForm::Binary:
        WriteBytes(bundle + QStringLiteral("/Contents/Info.plist"), PlistBinary(entries));
        break;
    case PlistForm::VersionPlistOnly:
        WriteBytes(bundle + QStringLiteral("/Contents/version.plist"), PlistXml(entries));
        break;
    case PlistForm::None:
        break;
    }
    return bundle;
}

// A layout-application installation: "<apps>/<folder>/<name>.app" with
// "Plug-Ins" beside the bundle unless left out.
inline QString MakeInstallation(const QString& apps, const QString& folder, const QString& name,
                                const QString& version, bool plugIns = true, PlistForm form = PlistForm::Xml)
{
    const QString parent = apps + QLatin1Char('/') + folder;
    if (plugIns) QDir().mkpath(parent + QStringLiteral("/Plug-Ins"));
    return MakeBundle(
        parent, name,
        {{QStringLiteral("CFBundleName"), name}, {QStringLiteral("CFBundleShortVersionString"), version}},
        form);
}

// The library's folders and preferences as the program's set-up leaves them,
// all inside fresh temporary folders; the Applications folder is empty.
class LibraryFolders
{
public:
    explicit LibraryFolders(const QString& prefsVersion = QString())
    {
        apps = qmtest::MakeTempFolder(QStringLiteral("apps"));
        prefs = qmtest::MakeTempFolder(QStringLiteral("prefs"));
        globalPrefs = qmtest::MakeTempFolder(QStringLiteral("globalprefs"));
        qputenv("QM_APPLICATIONS_DIR", apps.toLocal8Bit());
        VizuModule_FolderItem::g_TempFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("temp")));
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(prefs);
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(globalPrefs);
        if (!prefsVersion.isEmpty())
            WriteBytes(prefs + QStringLiteral("/Quillmate.PrefsVersion"), prefsVersion.toUtf8());
        VizuConstUtil_Busy::Setup();
        VizuModule_Preferences::Setup({}, nullptr, nullptr);
    }
    ~LibraryFolders()
    {
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_TempFolder.reset();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
        qunsetenv("QM_APPLICATIONS_DIR");
    }
    LibraryFolders(const LibraryFolders&) = delete;
    LibraryFolders& operator=(const LibraryFolders&) = delete;

    QString UserFile() const { return prefs + QStringLiteral("/Quillmate.InDesignVersions"); }
    QString BackupFile() const { return globalPrefs + QStringLiteral("/Quillmate.InDesignVersions"); }

    QString apps;
    QString prefs;
    QString globalPrefs;
};

} // namespace insttest
