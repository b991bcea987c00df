/*
 * Loads a property list file into a dictionary, accepting both the XML and the binary form. Create
 * builds the object and runs Load, which looks at the first bytes, has ConvertBinary swap in a
 * converted copy if needed, skips to the line that opens the top dictionary and lets the
 * dictionary read on from there. After a conversion p_PListFile is the temporary copy and
 * p_PListFileOriginal the file that was asked for. Destructor releases the files and the
 * dictionary.
 */
#include "library/plist/VizuPList.h"

#include "framework/BinaryPlist.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <QFile>
#include <QTextStream>

using VizuModule_Log::e_Guard;

namespace {

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::shared_ptr<VizuPList> VizuPList::Create(const FolderItemPtr& file)
{
    // The shared_ptr must own the object before Load runs, because Load calls shared_from_this;
    // from the constructor that would throw.
    std::shared_ptr<VizuPList> list(new VizuPList(file));
    list->Load();
    return list;
}

VizuPList::VizuPList(const FolderItemPtr& file)
    : p_PListDict(std::make_shared<VizuPListDict>()), p_PListFile(file)
{
}

VizuPList::~VizuPList()
{
    Destructor();
}

VizuPListDictPtr VizuPList::GetDictionary() const
{
    return p_PListDict;
}

// After a binary load this checks the temporary copy, since p_PListFile then points there.
bool VizuPList::IsValid()
{
    return VizuModule_FolderItem::CheckFile(QStringLiteral("VizuPList.IsValid"), p_PListFile, QString(),
                                            VizuModule_FolderItem::e_FolderItem_State::Readable) &&
           VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuPList.IsValid"),
                                                p_PListDict ? Variant(true) : Variant(),
                                                QStringLiteral("PList Dictionary"), true);
}

// May run twice, by hand and again from ~VizuPList, as the dictionary is tested for null first.
void VizuPList::Destructor()
{
    ClearLoad();
    p_PListFile.reset();
    if (p_PListDict) {
        p_PListDict->Destructor();
        p_PListDict.reset();
    }
}

void VizuPList::ClearLoad()
{
    p_Binary = false;
    p_PListFileOriginal.reset();
    p_PListPath.clear();
}

void VizuPList::ConvertBinary()
{
    p_Binary = true;
    const FolderItemPtr copy = VizuModule_FolderItem::NewFolderItemChildVizu(
        QStringLiteral("VizuPlist/") + p_PListFile->Name(), VizuModule_FolderItem::g_TempFolder, true);
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuPList.Load"), Variant(copy),
                                              QStringLiteral("Temp File"), true))
        return;
    // The copy keeps the source's name, so a leftover of that name is cleared before copying.
    VizuModule_FolderItem::DeleteIfExists(copy, false);
    VizuModule_FolderItem::CopyVizu(p_PListFile, copy, false, true, true);
    // Kept before p_PListFile is replaced, so that log messages can name the source.
    p_PListFileOriginal = p_PListFile;
    p_PListFile = copy;
    if (!VizuModule_FolderItem::CheckFile(QStringLiteral("VizuPList.Load"), copy,
                                          QStringLiteral("PList File"),
                                          VizuModule_FolderItem::e_FolderItem_State::Readable))
        return;
    p_PListPath = VizuModule_FolderItem::GetPath(copy);
    QString reason;
    if (!BinaryPlist::ConvertFileToXml(p_PListPath, &reason))
        VizuModule_Log::LogError(
            QStringLiteral("VizuPList.Load : Could not convert the binary property list ") +
            p_PListFileOriginal->NativePath() + QStringLiteral(": ") + reason);
}

void VizuPList::Load()
{
    VizuModule_Log::Guard(QStringLiteral("VizuPList.Load"), e_Guard::Handler, [&] {
        if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuPList.Load"),
                                                 Variant(shared_from_this()), QStringLiteral("PList"),
                                                 true)) {
            ClearLoad();
            QFile file;
            if (VizuModule_FolderItem::OpenToRead(p_PListFile, file) != FileRead::e_Opened::Opened)
                throw IOException(QStringLiteral("Could not open ") + p_PListFile->NativePath());
            // Only the first six bytes count, so a file starting "bplist00" is binary; a shorter
            // file is taken as text.
            const bool binary = Same(QString::fromLatin1(file.read(6)), QStringLiteral("bplist"));
            file.close();
            if (binary) ConvertBinary();

            QFile text;
            // Opened afresh because ConvertBinary may have changed p_PListFile.
            if (VizuModule_FolderItem::OpenToRead(p_PListFile, text) != FileRead::e_Opened::Opened)
                throw IOException(QStringLiteral("Could not open ") + p_PListFile->NativePath());
            QTextStream stream(&text);
            bool found = false;
            // The whole line has to match, spaces included, in either letter case.
            while (!found && !stream.atEnd())
                found = Same(stream.readLine(), QStringLiteral("<dict>"));
            // The dictionary reads on from this same stream, since QTextStream buffers ahead and
            // the QFile position may already be past the next line.
            if (found &&
                !p_PListDict->Load(stream, QStringLiteral("root"), false, {}, weak_from_this(), true))
                VizuModule_Log::LogError(
                    QStringLiteral("VizuPList.Load : The list ends inside its top dictionary: ") +
                    VizuModule_FolderItem::GetPath(p_PListFileOriginal ? p_PListFileOriginal : p_PListFile));
        }
    });
    if (error || !errorMessage.isEmpty())
        VizuModule_Log::LogError(QStringLiteral("VizuPList.Load : PList Error Message: ") + errorMessage);
}
