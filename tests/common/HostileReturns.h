#pragma once

// Returned ".qmas" files nobody should trust, each made from a sound return:
// an edited document ("Frettled.idml") that is no zip, holds only a mimetype
// and a read-me, has a mimetype that lies (another type, empty, missing, not
// first, compressed), a story that is no XML, cut short or one the design map
// names and the package lacks, two entries whose names differ only in letter
// case, or stories that unpack to 3 GiB from a few MiB (a story that is no XML
// or cut short is told as a damaged part); a return without its edited
// document; the return of another set; notes cut short, empty, no XML, in an
// encoding no reader knows or with an element of too many attributes. Each
// with what the log says of its refusal and the key of the message the user sees.

#include "common/IdmlPackages.h"
#include "common/RawZip.h"
#include "framework/XmlLimits.h"
#include "framework/ZipArchive.h"

#include <algorithm>
#include <functional>
#include <QBuffer>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <utility>
#include <vector>

namespace qmtest {

struct HostileReturn
{
    HostileReturn(QString name, QString why, QString told, std::function<bool(const QString&)> write,
                  QString part = {})
        : name(std::move(name)), why(std::move(why)), told(std::move(told)), write(std::move(write)),
          part(std::move(part))
    {
    }
    QString name; // of the hostile file
    QString why;  // what the log says of the refusal
    QString told; // the key of the message the user sees
    std::function<bool(const QString& path)> write;
    QString part; // the damaged part of the edited document the message names
};

namespace hostile {

inline std::vector<PackageEntry> EntriesOf(const QByteArray& archive)
{
    std::vector<PackageEntry> entries;
    const auto reader = ZipReader::OpenBytes(archive);
    if (!reader || reader->Status() != ZipReader::kOk) return entries;
    for (int64_t i = 0; i < reader->Count(); ++i) {
        PackageEntry entry{reader->EntryAt(i).name, {}};
        QBuffer buffer(&entry.bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) return {};
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The entries as an archive's bytes; the first stored unless told otherwise.
inline QByteArray ArchiveOf(const QString& scratch, const std::vector<PackageEntry>& entries,
                            bool storeFirst = true)
{
    {
        ZipWriter writer(scratch);
        bool first = storeFirst;
        for (const PackageEntry& entry : entries) {
            writer.AddData(entry.name, entry.bytes, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)),
                           first ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
            first = false;
        }
        if (!writer.Close()) return {};
    }
    QFile file(scratch);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.remove();
    return bytes;
}

inline bool IsEditedDocument(const QString& name)
{
    return name == QLatin1String("Frettled.idml") || name.endsWith(QLatin1String("/Frettled.idml"));
}

} // namespace hostile

// The cases, made from the sound returned file; digest is the document
// digest its preferences carry.
inline std::vector<HostileReturn> HostileReturns(const QString& returned, const QByteArray& digest)
{
    using Entries = std::vector<PackageEntry>;
    const Entries sent = [&] {
        Entries entries = ReadPackage(returned);
        // Folder entries come back by themselves when the files are unpacked.
        std::erase_if(entries,
                      [](const PackageEntry& entry) { return entry.name.endsWith(QLatin1Char('/')); });
        return entries;
    }();
    const auto edited = std::find_if(sent.begin(), sent.end(), [](const PackageEntry& entry) {
        return hostile::IsEditedDocument(entry.name);
    });
    const Entries document = edited != sent.end() ? hostile::EntriesOf(edited->bytes) : Entries{};
    const QString name = edited != sent.end() ? edited->name : QStringLiteral("Assignment/Frettled.idml");

    // The return with its edited document made of these bytes.
    const auto returning = [sent, name](std::function<QByteArray(const QString& scratch)> make) {
        return [sent, name, make](const QString& path) {
            Entries entries = sent;
            for (PackageEntry& entry : entries)
                if (entry.name == name) entry.bytes = make(path + QStringLiteral(".idml"));
            return WritePackage(path, entries);
        };
    };
    const auto changed = [&](std::function<void(Entries&)> change, bool storeFirst = true) {
        return returning([document, change, storeFirst](const QString& scratch) {
            Entries entries = document;
            change(entries);
            return hostile::ArchiveOf(scratch, entries, storeFirst);
        });
    };
    const auto setMimetype = [](const QByteArray& text) {
        return [text](Entries& entries) { entries.front().bytes = text; };
    };
    const auto firstStory = [](Entries& entries) -> PackageEntry& {
        for (PackageEntry& entry : entries)
            if (entry.name.startsWith(QLatin1String("Stories/"))) return entry;
        entries.push_back({QStringLiteral("Stories/Story_u1.xml"), {}});
        return entries.back();
    };

    // A twin of the entry, named in other letters, put before it.
    const auto caseTwin = [](const QString& of, const QString& twin, const QByteArray& bytes) {
        return [of, twin, bytes](Entries& entries) {
            const auto at = std::find_if(entries.begin(), entries.end(),
                                         [&of](const PackageEntry& entry) { return entry.name == of; });
            entries.insert(at, {twin, bytes});
        };
    };
    // The return with these bytes as its notes.
    const QString notesName = name.left(name.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("Notes.xml");
    const auto withNotes = [sent, notesName](const QByteArray& notes) {
        return [sent, notesName, notes](const QString& path) {
            Entries entries = sent;
            std::erase_if(entries, [&](const PackageEntry& entry) { return entry.name == notesName; });
            entries.push_back({notesName, notes});
            return WritePackage(path, entries);
        };
    };
    const QString firstStoryName = [&] {
        for (const PackageEntry& entry : document)
            if (entry.name.startsWith(QLatin1String("Stories/"))) return entry.name;
        return QString();
    }();

    // The return with an edited document written byte by byte from these entries.
    const auto raw = [&returning](std::function<void(std::vector<RawZipEntry>&)> make) {
        return returning([make](const QString& scratch) {
            std::vector<RawZipEntry> entries;
            make(entries);
            if (!WriteRawZip(scratch, entries)) return QByteArray();
            QFile file(scratch);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            file.remove();
            return bytes;
        });
    };

    const QString refused = QStringLiteral("AssignmentImport_PackageRefused");
    const QString damaged = QStringLiteral("AssignmentImport_PackageDamaged");
    const QString notesRefused = QStringLiteral("AssignmentImport_NotesRefused");
    std::vector<HostileReturn> cases = {
        {QStringLiteral("NoZip.qmas"), QStringLiteral("not a readable zip archive"), refused,
         returning([](const QString&) { return QByteArray("PK but no archive"); })},
        {QStringLiteral("ReadMeOnly.qmas"), QStringLiteral("it has no \"designmap.xml\""), refused,
         returning([](const QString& scratch) {
             return hostile::ArchiveOf(
                 scratch, {{QStringLiteral("mimetype"), "application/vnd.adobe.indesign-idml-package"},
                           {QStringLiteral("README.txt"), "nothing here"}});
         })},
        {QStringLiteral("PdfMimetype.qmas"), QStringLiteral("\"mimetype\" does not read"), refused,
         changed(setMimetype("application/pdf"))},
        {QStringLiteral("EmptyMimetype.qmas"), QStringLiteral("\"mimetype\" is empty"), refused,
         changed(setMimetype(""))},
        {QStringLiteral("NoMimetype.qmas"), QStringLiteral("it has no \"mimetype\" entry"), refused,
         changed([](Entries& entries) { entries.erase(entries.begin()); })},
        {QStringLiteral("MimetypeSecond.qmas"), QStringLiteral("\"mimetype\" is not its first entry"),
         refused, changed([](Entries& entries) { std::swap(entries[0], entries[1]); })},
        {QStringLiteral("MimetypeDeflated.qmas"), QStringLiteral("\"mimetype\" is compressed"), refused,
         changed([](Entries&) {}, false)},
        {QStringLiteral("StoryNoXml.qmas"), QStringLiteral("is not well-formed XML"), damaged,
         changed(
             [firstStory](Entries& entries) { firstStory(entries).bytes = "<Story Self=\"u1\"><Content>"; }),
         firstStoryName},
        {QStringLiteral("StoryMissing.qmas"),
         QStringLiteral("\"Stories/Story_gone.xml\" that \"designmap.xml\" names"), refused,
         changed([](Entries& entries) {
             for (PackageEntry& entry : entries)
                 if (entry.name == QLatin1String("designmap.xml"))
                     entry.bytes.replace("</Document>",
                                         "<idPkg:Story src=\"Stories/Story_gone.xml\"/></Document>");
         })},
        {QStringLiteral("StoryCaseTwin.qmas"), QStringLiteral("differ only in letter case"), refused,
         changed(caseTwin(firstStoryName, firstStoryName.toLower(), "<Story Self=\"u1\"><Content>"))},
        {QStringLiteral("DesignMapCaseTwin.qmas"),
         QStringLiteral("the entries \"DesignMap.xml\" and \"designmap.xml\" differ only in letter case"),
         refused,
         changed(caseTwin(QStringLiteral("designmap.xml"), QStringLiteral("DesignMap.xml"), "<Document"))},
        {QStringLiteral("NotesCut.qmas"), QStringLiteral("are damaged (the file is not well-formed XML"),
         notesRefused, withNotes("<?xml version=\"1.0\"?><Notes><Note ID=\"1\" Spread=\"0\" Te")},
        {QStringLiteral("NotesNoXml.qmas"), QStringLiteral("are damaged (the file is not well-formed XML"),
         notesRefused, withNotes("check the second paragraph")},
        {QStringLiteral("NotesEmpty.qmas"), QStringLiteral("are damaged (the file is empty)"), notesRefused,
         withNotes("")},
        // Well-formed, but the layout application's reader would take minutes over it.
        {QStringLiteral("NotesManyAttributes.qmas"),
         QStringLiteral("are damaged (an element carries more than 4096 attributes)"), notesRefused,
         withNotes([] {
             QByteArray notes("<?xml version=\"1.0\"?><Notes");
             for (int i = 0; i < 20000; ++i)
                 notes += " a" + QByteArray::number(i) + "=\"1\"";
             return notes + "/>";
         }())},
        // The same written in UTF-16 by another program, after a comment whose quote hides the
        // element from a scan of its bytes.
        {QStringLiteral("NotesManyAttributesUtf16.qmas"),
         QStringLiteral("are damaged (an element carries more than %1 attributes)")
             .arg(XmlLimits::kMaxAttributesPerElement),
         notesRefused, withNotes([] {
             QString notes =
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!-- don't --><Notes");
             for (int i = 0; i < 20000; ++i)
                 notes += QStringLiteral(" a%1=\"1\"").arg(i);
             QStringEncoder encode(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
             return QByteArray(encode(notes + QStringLiteral("/>")));
         }())},
        {QStringLiteral("NotesUnknownEncoding.qmas"), QStringLiteral("unsupported encoding"), notesRefused,
         withNotes("<?xml version=\"1.0\" encoding=\"x-no-such-encoding\"?><Notes/>")},
        {QStringLiteral("Bomb.qmas"), QStringLiteral("unpacks to 250 MiB, more than the"),
         QStringLiteral("AssignmentImport_PackageTooLarge"),
         raw([document](std::vector<RawZipEntry>& entries) {
             for (const PackageEntry& entry : document)
                 if (!entry.name.startsWith(QLatin1String("Stories/")))
                     entries.push_back(StoredEntry(entry.name.toUtf8(), entry.bytes));
             const RawZipEntry bomb = ZeroBombEntry("Stories/Story_b0.xml", 250u * 1024 * 1024 - 300);
             for (int i = 0; i < 12; ++i) {
                 entries.push_back(bomb);
                 entries.back().name = "Stories/Story_b" + QByteArray::number(i) + ".xml";
             }
         })},
        // Its headers state the story's size and checksum; its deflated data is gone.
        {QStringLiteral("StoryCut.qmas"),
         QStringLiteral("\" cannot be unpacked: entry data ends after 0 of its"), damaged,
         raw([document, firstStoryName](std::vector<RawZipEntry>& entries) {
             for (const PackageEntry& entry : document) {
                 entries.push_back(StoredEntry(entry.name.toUtf8(), entry.bytes));
                 if (entry.name == firstStoryName) {
                     entries.back().data.clear();
                     entries.back().method = 8;
                 }
             }
         }),
         firstStoryName},
        {QStringLiteral("NoDocument.qmas"), QStringLiteral("it holds no edited document"), refused,
         [sent, name](const QString& path) {
             Entries entries = sent;
             std::erase_if(entries, [&](const PackageEntry& entry) { return entry.name == name; });
             return WritePackage(path, entries);
         }},
        {QStringLiteral("OtherSet.qmas"), QStringLiteral("Imported Assignment has incorrect checksum."),
         QStringLiteral("AssignmentImport_MatchCheckSumError"),
         [sent, digest](const QString& path) {
             QByteArray other = digest;
             std::reverse(other.begin(), other.end());
             Entries entries = sent;
             for (PackageEntry& entry : entries)
                 if (entry.name.endsWith(QLatin1String("Preferences.qmp")))
                     entry.bytes.replace(digest, other);
             return other != digest && WritePackage(path, entries);
         }},
    };
    return cases;
}

} // namespace qmtest
