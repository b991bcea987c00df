// What a package carries for its recipient besides the assignment: the
// read-me, the recipient program for each system, the help documents and,
// when the user asks for them, the document and its PDF.
#include "app/application/QMConstUtil_UI.h"
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "model/base/QMPackageSystems.h"
#include "model/base/QMPrefs.h"

using State = VizuModule_FolderItem::e_FolderItem_State;

namespace {

const QString kInstall = QStringLiteral("QMSession.InstallResourceFiles");

QString FileName(const QString& key)
{
    return VizuConstUtil_Language::GetTextFileName(key, false);
}

// Copies the source (a file, or a folder with its contents) under the name;
// a missing source is logged and left out.
bool Install(const FolderItemPtr& source, const FolderItemPtr& folder, const QString& name)
{
    const bool isFolder = source && source->IsFolder();
    const bool present =
        isFolder ? VizuModule_FolderItem::CheckFolder(kInstall, source, QString(), State::Readable)
                 : VizuModule_FolderItem::CheckFile(kInstall, source, QString(), State::Readable);
    if (!present) return false;
    return VizuModule_FolderItem::CopyVizu(source, folder->Child(name), isFolder, true, true);
}

FolderItemPtr MakeFolder(const FolderItemPtr& parent, const QString& name)
{
    const FolderItemPtr folder = parent->Child(name);
    if (!folder->Exists() && !folder->CreateAsFolder()) {
        VizuModule_Log::LogError(kInstall + QStringLiteral(" : Couldn't create folder: ") +
                                 folder->NativePath());
        return nullptr;
    }
    return folder;
}

} // namespace

void QMSession::InstallResourceFiles(const FolderItemPtr& folder, bool forMac, bool forWin,
                                     const FolderItemPtr& document, const FolderItemPtr& pdf)
{
    VizuModule_Log::LogInfo(kInstall + QStringLiteral(" : Installing Assignment Resources"));
    if (!IsSetup()) return;
    if (!VizuModule_FolderItem::CheckFolder(kInstall, p_ParcelmateFolder, QStringLiteral("Parcelmate Folder"),
                                            State::Readable) ||
        !VizuModule_FolderItem::CheckFolder(kInstall, folder, QStringLiteral("Assignment Package Folder"),
                                            State::ReadWrite) ||
        !VizuModule_FolderItem::CheckFolder(kInstall, folder->Parent(), QString(), State::Writable))
        return;
    const FolderItemPtr howToMac =
        p_DocFolder ? p_DocFolder->Child(QStringLiteral("ParcelmateHowToMac.pdf")) : nullptr;
    const FolderItemPtr howToWin =
        p_DocFolder ? p_DocFolder->Child(QStringLiteral("ParcelmateHowToWin.pdf")) : nullptr;
    if (!VizuModule_FolderItem::CheckFile(kInstall, howToMac, QString(), State::Readable) ||
        !VizuModule_FolderItem::CheckFile(kInstall, howToWin, QString(), State::Readable))
        return;
    const QString readMe = QStringLiteral("1) ") + FileName(QStringLiteral("ReadMe"));
    if (forWin)
        Install(p_DocFolder->Child(QStringLiteral("ParcelmateQuickStart.html")), folder,
                readMe + QStringLiteral(".html"));
    else if (forMac)
        Install(p_DocFolder->Child(QStringLiteral("ParcelmateQuickStart.pdf")), folder,
                readMe + QStringLiteral(".pdf"));

    const FolderItemPtr macZip = p_ParcelmateFolder->Child(QStringLiteral("Parcelmate-Mac.zip"));
    const FolderItemPtr winZip = p_ParcelmateFolder->Child(QStringLiteral("Parcelmate-Win.zip"));
    if (forMac && forWin) {
        Install(macZip, folder,
                QStringLiteral("2) ") + FileName(QStringLiteral("ParcelmateMacUnzip")) +
                    QStringLiteral(".zip"));
        Install(winZip, folder,
                QStringLiteral("2) ") + FileName(QStringLiteral("ParcelmateWinUnzip")) +
                    QStringLiteral(".zip"));
    } else if (forMac || forWin) {
        Install(forMac ? macZip : winZip, folder,
                QStringLiteral("2) ") + FileName(QStringLiteral("ParcelmateUnzip")) + QStringLiteral(".zip"));
    }

    if (forMac || forWin) {
        if (const FolderItemPtr help = MakeFolder(folder, FileName(QStringLiteral("HelpDocuments")))) {
            const QString readMeName = FileName(QStringLiteral("ParcelmateReadMe"));
            // Without its read-me the help folder ends there.
            const bool readMes =
                (!forMac || Install(p_DocFolder->Child(QStringLiteral("ParcelmateReadMe.pdf")), help,
                                    readMeName + QStringLiteral(".pdf"))) &&
                (!forWin || Install(p_DocFolder->Child(QStringLiteral("ParcelmateReadMe.html")), help,
                                    readMeName + QStringLiteral(".html")));
            if (readMes && forMac)
                Install(howToMac, help,
                        FileName(QStringLiteral("ParcelmateHowToMac")) + QStringLiteral(".pdf"));
            if (readMes && forWin)
                Install(howToWin, help,
                        FileName(QStringLiteral("ParcelmateHowToWin")) + QStringLiteral(".pdf"));
        }
    }

    const bool withPDF = QMPrefs::kAssignmentIncludePDFDoc.Get();
    const bool withDocument = QMPrefs::kAssignmentIncludeIDDoc.Get();
    if (!withPDF && !withDocument) return;
    if (const FolderItemPtr originals = MakeFolder(folder, FileName(QStringLiteral("OriginalDocuments")))) {
        if (withPDF && pdf) Install(pdf, originals, pdf->Name());
        if (withDocument && document) Install(document, originals, document->Name());
    }
}

QStringList QMSession::MissingRecipientPrograms(bool forMac, bool forWin)
{
    const auto missing = [this](const char* zip) {
        return !p_ParcelmateFolder || !p_ParcelmateFolder->Child(QLatin1String(zip))->Exists();
    };
    QStringList systems;
    if (forMac && missing("Parcelmate-Mac.zip")) systems << QMPackageSystems::OwnSystemName();
    if (forWin && missing("Parcelmate-Win.zip")) systems << QStringLiteral("Windows");
    return systems;
}

int32_t QMSession::ShowOptionalExportDialog(const QString& neverShowKey, bool force)
{
    return static_cast<int32_t>(QMConstUtil_UI::ShowOptionalExportDialog(neverShowKey, force));
}
