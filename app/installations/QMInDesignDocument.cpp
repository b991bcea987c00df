/*
 * Judges whether a document file can be used, from its name and the version in its header. IsValid
 * runs its checks in order and shows a warning for the first that fails. ReadHeader tells the two
 * file forms apart by their first bytes: a binary file is read at fixed offsets, a zip package
 * through its designmap.xml. Both give the same Header, so one version check serves both.
 */
#include "app/installations/QMInDesignDocument.h"

#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Encodings.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/plist/VizuStreamReader.h"
#include "library/ui/VizuModule_Alert.h"

#include <QBuffer>
#include <QFile>

namespace {

const QString kMethod = QStringLiteral("QMInDesignDocument.IsValid");
const QString kSignature = QStringLiteral("DOCUMENT");
constexpr int32_t kSignatureAt = 16;
constexpr int32_t kSignatureLength = 8;
constexpr int32_t kSkippedAfterByteOrder = 4;
// The sum of the parts read below: 16 bytes before the signature, 8 for it, 1 for the byte order,
// 4 skipped and two 4-byte version numbers make 37.
constexpr int32_t kHeaderLength = 37;
constexpr uint8_t kBigEndian = 2;
// Compared with major times ten plus minor: 3.0 gives 30 and passes, 2.0 gives 20 and is refused.
constexpr int32_t kLowestVersion = 30;
// A designmap is a few kilobytes; anything far larger is not one.
constexpr int64_t kMaxDesignmapBytes = 16 * 1024 * 1024;

void Refuse(const QString& key)
{
    VizuModule_Alert::AlertWarningKey(key, true, QString(), QString());
}

// A file shorter than four bytes simply doesn't match and is read as binary; one that can't be
// opened throws.
bool IsZipFile(const FolderItemPtr& file)
{
    QFile in;
    if (VizuModule_FolderItem::OpenToRead(file, in) != FileRead::e_Opened::Opened)
        throw IOException(QStringLiteral("Couldn't open ") + file->NativePath());
    return in.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace

QMInDesignDocument::QMInDesignDocument(const FolderItemPtr& file) : p_File(file)
{
    if (!p_File) return;
    // The name up to its last dot: ".indd" has no title.
    const QString name = p_File->Name();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "a.b.indd" gives "a.b", and a name without a dot is the title as
    // it stands.
    p_Title = dot < 0 ? name : name.left(dot);
}

bool QMInDesignDocument::IsValid()
{
    using VizuModule_FolderItem::e_FolderItem_State;
    if (!VizuModule_FolderItem::CheckFile(kMethod, p_File, QString(), e_FolderItem_State::Readable)) {
        Refuse(QStringLiteral("DocumentNotReadable"));
        return false;
    }
    if (!VizuModule_Strings::CheckString(kMethod, p_Title, QStringLiteral("Document Title"))) {
        Refuse(QStringLiteral("DocumentNoTitle"));
        return false;
    }
    // May throw IOException if the file can't be opened after all; that goes to the caller and
    // shows no warning here.
    const Header header = ReadHeader(p_File);
    // The 64-bit product keeps a huge major number from a damaged file from overflowing.
    if (!header.complete || !VizuModule_Strings::Matches(header.signature, kSignature) ||
        int64_t{header.major} * 10 + header.minor < kLowestVersion) {
        Refuse(QStringLiteral("DocumentNotCompatible"));
        return false;
    }
    return true;
}

QMInDesignDocument::Header QMInDesignDocument::ReadHeader(const FolderItemPtr& file)
{
    if (!file) throw NilObjectException(QStringLiteral("There is no document file."));
    // A package without a usable designmap gives a default Header, as does a binary file too short
    // for the signature.
    if (IsZipFile(file)) return ReadPackageHeader(file).value_or(Header{});

    VizuStreamReader reader(file);
    if (!reader.IsValid()) throw IOException(QStringLiteral("Couldn't open ") + file->NativePath());
    Header header;
    // A file too short for the signature reads as one without it.
    if (reader.GetLength() <= kSignatureAt) return header;
    reader.JumpTo(kSignatureAt);
    header.signature = reader.NextString(kSignatureLength, QStringConverter::Latin1);
    // Only the value 2 selects big-endian; any other byte has both version numbers read as
    // little-endian.
    const bool littleEndian = reader.NextByte() != kBigEndian;
    reader.JumpBy(kSkippedAfterByteOrder);
    header.major = reader.NextInt32(littleEndian);
    header.minor = reader.NextInt32(littleEndian);
    // Set from the file's length, not from the reads: a 30-byte file can hold the signature but
    // not both numbers, so it stays incomplete and IsValid refuses it.
    header.complete = reader.GetLength() >= kHeaderLength;
    return header;
}

std::optional<QMInDesignDocument::Header> QMInDesignDocument::ReadPackageHeader(const FolderItemPtr& file)
{
    const auto zip = ZipReader::OpenFile(file->NativePath());
    if (!zip || zip->Status() != ZipReader::kOk) return std::nullopt;
    for (int64_t i = 0; i < zip->Count(); ++i) {
        // The first entry of exactly this name decides; if it can't be read, no later one is
        // tried.
        if (zip->EntryAt(i).name != QStringLiteral("designmap.xml")) continue;
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        if (!zip->Extract(i, bytes, kMaxDesignmapBytes)) return std::nullopt;
        try {
            const XmlDocumentPtr document = XmlDocument::Create();
            document->LoadXml(bytes.data());
            const QStringList parts = document->DocumentElement()
                                          .GetAttribute(QStringLiteral("DOMVersion"))
                                          .split(QLatin1Char('.'));
            bool majorOk = false;
            // The minor part may be missing: "16" passes with the default minor, and "16.0" gives
            // 16 and 0. "16.x" and an empty attribute fail, and a third part is ignored.
            bool minorOk = parts.size() < 2;
            Header header;
            header.major = parts.value(0).toInt(&majorOk);
            if (parts.size() >= 2) header.minor = parts.value(1).toInt(&minorOk);
            if (!majorOk || !minorOk) return std::nullopt;
            // The package branch reads no signature bytes, so the expected one is filled in for
            // the check in IsValid to pass.
            header.signature = kSignature;
            header.complete = true;
            return header;
        } catch (const XmlException& e) {
            VizuModule_Log::Print(e, QStringLiteral("QMInDesignDocument.ReadHeader"));
            return std::nullopt;
        }
    }
    return std::nullopt;
}
