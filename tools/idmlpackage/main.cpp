// Build tool: packs a folder of IDML parts into an IDML package, as the
// layout application writes one: "mimetype" first and stored, the other
// parts deflated in name order, each with the same fixed date so that the
// package comes out the same at every build.
//
//   qm_idmlpackage <folder> <package>
#include "framework/ZipArchive.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTimeZone>

namespace {

int Fail(const QString& what)
{
    std::fprintf(stderr, "qm_idmlpackage: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_idmlpackage <folder> <package>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString mimetype = QStringLiteral("mimetype");
    if (!folder.exists(mimetype)) return Fail(QStringLiteral("no \"mimetype\" in ") + folder.path());
    QStringList parts;
    for (QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString part = folder.relativeFilePath(it.next());
        if (part != mimetype) parts << part;
    }
    parts.sort();
    const QDateTime date(QDate(2024, 1, 1), QTime(12, 0), QTimeZone::utc());
    ZipWriter package(QString::fromLocal8Bit(argv[2]));
    if (!package.IsOpen()) return Fail(package.ErrorText());
    package.AddFile(mimetype, folder.filePath(mimetype), date, ZipWriter::Method::Store);
    for (const QString& part : parts)
        package.AddFile(part, folder.filePath(part), date);
    if (!package.Close()) return Fail(package.ErrorText());
    return 0;
}
