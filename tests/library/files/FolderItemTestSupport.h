/*
 * Gives the file-function tests a log capture, writers and readers for small trees, and a guard
 * for permission bits. Trees exist in two forms: as Qt strings with WriteFile and Listing, and as
 * a map of raw bytes with WriteRawTree and ReadRawTree, so that a tree written from such a map can
 * be read back and compared with it directly. The functions are inline because more than one test
 * source includes them.
 */
#pragma once

#include "common/AccessRights.h"

// Shared by the file-function tests: log capture and small tree builders.

#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/FileContents.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Readable test failure messages for texts.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads have to stay in the
// global namespace with the Qt types and not move into fitest.
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace fitest {

// Collects log lines through the log's test capture.
class LogCapture
{
public:
    QStringList Lines() const { return m_capture.Messages(); }
    QStringList Errors() const { return m_capture.Messages(VizuModule_Log::e_Level::Error); }
    QStringList Warnings() const { return m_capture.Messages(VizuModule_Log::e_Level::Warning); }
    QStringList Infos() const { return m_capture.Messages(VizuModule_Log::e_Level::Info); }
    bool Empty() const { return m_capture.Lines().empty(); }
    void Clear() { m_capture.Clear(); }
    std::string Dump() const { return Lines().join(QLatin1Char('\n')).toStdString(); }

private:
    VizuModule_Log::TestCapture m_capture;
};

// The path needs at least one slash, as the text before the last one is taken as the folder to
// make. The ASSERT macros leave this function alone: a failure is recorded, but the calling test
// goes on.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

using qmtest::ReadBytes;

inline FolderItemPtr Item(const QString& path)
{
    return FolderItem::FromPath(path);
}

// Folder-relative listing of a tree ("a/", "a/b.txt"), sorted; links marked "@".
inline QStringList Listing(const QString& root)
{
    QStringList out;
    QDir dir(root);
    // Hidden brings in names starting with a dot. System brings in pipes and links whose target is
    // missing, which QDir would otherwise leave out.
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : entries) {
        // Links come first because isDir follows them. A link to a folder would otherwise be
        // walked like a folder, and one pointing upwards would lead in a circle.
        if (info.isSymLink()) {
            out << info.fileName() + QStringLiteral("@");
        } else if (info.isDir()) {
            out << info.fileName() + QStringLiteral("/");
            // The names from below already carry their own slash or "@", so putting the folder in
            // front is enough: "b.txt" found in "a" becomes "a/b.txt".
            for (const QString& sub : Listing(info.filePath()))
                out << info.fileName() + QStringLiteral("/") + sub;
        } else {
            out << info.fileName();
        }
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Sets a mode for one test and puts the old one back, so the tree can be removed.
class ModeGuard
{
public:
    ModeGuard(QString path, int mode) : m_path(std::move(path))
    {
        struct stat st = {};
        ::stat(m_path.toLocal8Bit().constData(), &st);
        // The mask keeps the permission, set-id and sticky bits and drops the file type, which is
        // no part of what chmod sets.
        m_old = static_cast<int>(st.st_mode & 07777);
        ::chmod(m_path.toLocal8Bit().constData(), static_cast<mode_t>(mode));
    }
    ~ModeGuard() { ::chmod(m_path.toLocal8Bit().constData(), static_cast<mode_t>(m_old)); }
    // A copy would put the mode back a second time, possibly while the other guard still needs its
    // own, so copying is ruled out.
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    QString m_path;
    int m_old = 0;
};

// A tree by the file system's own bytes: relative path to contents, folders
// ending in "/" with no contents. Names that are not UTF-8 stay apart here.
using RawTree = std::map<std::string, std::string>;

inline RawTree ReadRawTree(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    RawTree tree;
    std::error_code ec;
    // The error_code forms report trouble without throwing. An error ends the loop, and the
    // entries gathered so far are returned; a root that cannot be opened gives an empty map.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Works on the path text alone without resolving links, so the bytes of each name stay as
        // the file system gave them.
        const std::string relative = it->path().lexically_relative(root).string();
        // is_directory follows links, so the second test keeps a link to a folder from being
        // entered as a folder.
        if (it->is_directory() && !it->is_symlink()) {
            // Naming the key is enough: the map adds the folder with empty contents.
            tree[relative + "/"];
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        tree[relative] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return tree;
}

inline void WriteRawTree(const std::filesystem::path& root, const RawTree& tree)
{
    namespace fs = std::filesystem;
    for (const auto& [relative, contents] : tree) {
        const fs::path path = root / relative;
        // A trailing slash marks a folder. Folders above a file are made anyway and need no entry
        // for writing, but a map to be compared with ReadRawTree has to list them, since that
        // function enters each folder it meets.
        if (!relative.empty() && relative.back() == '/') {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
}

inline int ModeOf(const QString& path)
{
    struct stat st = {};
    // lstat describes a link itself and not its target. The result -1 cannot be mistaken for a
    // mode, so a missing path fails a comparison clearly.
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace fitest
