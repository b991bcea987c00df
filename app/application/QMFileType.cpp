#include "app/application/QMFileType.h"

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

FileTypePtr g_InDesignDocument;
FileTypePtr g_QuillmateCommand;
FileTypePtr g_QuillmateAssignment;
FileTypePtr g_QuillmateFrettleSet;

} // namespace

namespace QMFileType {

FileTypePtr InDesignDocument()
{
    return g_InDesignDocument;
}
FileTypePtr QuillmateCommand()
{
    return g_QuillmateCommand;
}
FileTypePtr QuillmateAssignment()
{
    return g_QuillmateAssignment;
}
FileTypePtr QuillmateFrettleSet()
{
    return g_QuillmateFrettleSet;
}

void Setup()
{
    g_InDesignDocument = Make("InDesign Document", ".indd;.indt;.indb");
    g_QuillmateCommand = Make("Quillmate Command", ".qmcm");
    g_QuillmateAssignment = Make("Quillmate Assignment", ".qmas");
    g_QuillmateFrettleSet = Make("Quillmate Frettle Set", ".qmts");
}

void Takedown()
{
    g_InDesignDocument.reset();
    g_QuillmateCommand.reset();
    g_QuillmateAssignment.reset();
    g_QuillmateFrettleSet.reset();
}

} // namespace QMFileType
