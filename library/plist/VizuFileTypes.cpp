#include "library/plist/VizuFileTypes.h"

#include <mutex>

namespace VizuFileTypes {

namespace {

std::once_flag g_Once;
FileTypePtr pAny;
FileTypePtr pZipFile;

FileTypePtr MakeType(const QString& name, const QString& extensions)
{
    auto type = std::make_shared<FileType>();
    type->Name = name;
    type->Extensions = extensions;
    type->MacType = QStringLiteral("????");
    type->MacCreator = QStringLiteral("????");
    return type;
}

void Create()
{
    pAny = MakeType(QStringLiteral("special/any"), QString());
    pZipFile = MakeType(QStringLiteral("Zip File"), QStringLiteral(".zip"));
}

} // namespace

void Init()
{
    std::call_once(g_Once, Create);
}

FileTypePtr ZipFile()
{
    // Asked before start-up made the set, it is made now rather than answering nil.
    Init();
    return pZipFile;
}

} // namespace VizuFileTypes
