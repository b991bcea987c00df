/*
 * Keeps two file types in pointers that Setup fills and Takedown resets. The getters return the
 * current pointer, so a call after Takedown gives null, and a second Setup puts new objects in
 * place while earlier callers keep the old ones.
 */
#include "app/application/QMFolderType.h"

namespace {

FileTypePtr Make(const char* name, const char* extensions)
{
    auto type = std::make_shared<FileType>();
    type->Name = QString::fromLatin1(name);
    type->Extensions = QString::fromLatin1(extensions);
    type->MacType = QStringLiteral("????");
    type->MacCreator = QStringLiteral("????");
    return type;
}

FileTypePtr g_FolderFrettleSet;
FileTypePtr g_FolderAssignment;

} // namespace

namespace QMFolderType {

FileTypePtr QuillmateFrettleSet()
{
    return g_FolderFrettleSet;
}
FileTypePtr QuillmateAssignment()
{
    return g_FolderAssignment;
}

void Setup()
{
    g_FolderFrettleSet = Make("Quillmate Frettle Set", ".qmts");
    g_FolderAssignment = Make("Quillmate Assignment", ".assignment");
}

void Takedown()
{
    g_FolderFrettleSet.reset();
    g_FolderAssignment.reset();
}

} // namespace QMFolderType
