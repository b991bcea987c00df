/*
 * Passes packages around as ordered lists of names and unpacked bytes, so that a test can take the
 * small list, change it and write it out. What WritePackage puts in a file, ReadPackage brings
 * back as the same kind of list. Order carries meaning on the way: the entry in front is written
 * stored, so "mimetype" has to stay there. The last two checks do not go through ZipReader: one
 * asks the unzip program, the other looks at the file's raw bytes.
 */
#pragma once

// Small IDML packages that tests write, and the entries of a package file as
// plain zip reading sees them. The small package has view preferences (units
// in millimetres and picas, the page origin) and a few styles; tests replace
// or leave out entries to make broken ones.

#include "framework/ZipArchive.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <utility>
#include <vector>

namespace qmtest {

// The compression method is not kept, so a package that is read and written again gets its methods
// from the entries' positions, not from the file it came from.
struct PackageEntry
{
    QString name;
    QByteArray bytes;
};

// Builds a new list at each call, so a caller may change its copy freely. The parts hang together
// by path and by Self: the design map names the styles, preferences and story, and the story
// applies "ParagraphStyle/Body", which the styles define. Leaving out or renaming one of them
// alone leaves a reference to nothing.
inline std::vector<PackageEntry> SmallPackageEntries()
{
    // The mimetype text has no line break after it, as MimetypeHeaderProblem compares it byte for
    // byte. The story's text holds a two-byte UTF-8 letter and an escaped ampersand; the space
    // after \xA9 ends the hex escape, which would otherwise swallow a following hex digit.
    return {
        {QStringLiteral("mimetype"), "application/vnd.adobe.indesign-idml-package"},
        {QStringLiteral("designmap.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<?aid style=\"50\" type=\"document\" readerVersion=\"6.0\" featureSet=\"257\"?>\n"
         "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"7.0\" "
         "Self=\"d\">\n"
         "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
         "\t<idPkg:Preferences src=\"Resources/Preferences.xml\"/>\n"
         "\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n"
         "</Document>"},
        {QStringLiteral("META-INF/container.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" version=\"1.0\">\n"
         "\t<rootfiles><rootfile full-path=\"designmap.xml\" media-type=\"text/xml\"/></rootfiles>\n"
         "</container>"},
        {QStringLiteral("Resources/Preferences.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<idPkg:Preferences xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
         "DOMVersion=\"7.0\">\n"
         "\t<!-- kept as it stands -->\n"
         "\t<ViewPreference PointsPerInch=\"72\" HorizontalMeasurementUnits=\"Millimeters\" "
         "VerticalMeasurementUnits=\"Picas\" RulerOrigin=\"PageOrigin\" ShowRulers=\"true\"/>\n"
         "</idPkg:Preferences>"},
        {QStringLiteral("Resources/Styles.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<idPkg:Styles xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
         "DOMVersion=\"7.0\">\n"
         "\t<RootCharacterStyleGroup Self=\"u6b\">\n"
         "\t\t<CharacterStyle Self=\"CharacterStyle/$ID/[No character style]\" Name=\"$ID/[No character "
         "style]\"/>\n"
         "\t\t<CharacterStyle Self=\"CharacterStyle/Emphasis\" Name=\"Emphasis\"/>\n"
         "\t</RootCharacterStyleGroup>\n"
         "\t<RootParagraphStyleGroup Self=\"u6a\">\n"
         "\t\t<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" Name=\"$ID/[No paragraph "
         "style]\"/>\n"
         "\t\t<ParagraphStyle Self=\"ParagraphStyle/$ID/NormalParagraphStyle\" "
         "Name=\"$ID/NormalParagraphStyle\"/>\n"
         "\t\t<ParagraphStyle Self=\"ParagraphStyle/Body\" Name=\"Body\"/>\n"
         "\t</RootParagraphStyleGroup>\n"
         "</idPkg:Styles>"},
        {QStringLiteral("Stories/Story_u1.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
         "DOMVersion=\"7.0\"><Story Self=\"u1\"><ParagraphStyleRange "
         "AppliedParagraphStyle=\"ParagraphStyle/Body\"><CharacterStyleRange "
         "AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"><Content>Caf\xC3\xA9 "
         "&amp; more</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>"},
    };
}

// The entries in order, the first stored and the rest deflated.
inline bool WritePackage(const QString& path, const std::vector<PackageEntry>& entries)
{
    ZipWriter writer(path);
    // A fixed time keeps the entries' dates the same from run to run. Zip times count in steps of
    // two seconds, so the even 8 is held exactly, as 4 steps.
    const QDateTime date(QDate(2021, 3, 4), QTime(5, 6, 8));
    bool first = true;
    for (const PackageEntry& entry : entries) {
        // The method goes by position, not by name: with another entry swapped to the front, that
        // one is stored and "mimetype" is deflated.
        writer.AddData(entry.name, entry.bytes, date,
                       first ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
        first = false;
    }
    return writer.Close();
}

inline bool WriteSmallPackage(const QString& path)
{
    return WritePackage(path, SmallPackageEntries());
}

// The entries of a package file in their order; empty when it cannot be read.
inline std::vector<PackageEntry> ReadPackage(const QString& path)
{
    std::vector<PackageEntry> entries;
    const auto reader = ZipReader::OpenFile(path);
    // An unreadable file and an archive without entries give the same empty list, so a caller
    // cannot tell them apart.
    if (reader->Status() != ZipReader::kOk) return entries;
    for (int64_t i = 0; i < reader->Count(); ++i) {
        PackageEntry entry{reader->EntryAt(i).name, {}};
        QBuffer buffer(&entry.bytes);
        buffer.open(QIODevice::WriteOnly);
        // One failure drops the entries read before it too: if the third of six cannot be
        // extracted, the caller gets none, not two. The 256 MiB are passed anew for each entry and
        // are no sum over the package.
        if (!reader->Extract(i, buffer, int64_t{256} * 1024 * 1024)) return {};
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Unpacks the whole package at each call and takes the first entry whose name matches, letter case
// included. Empty bytes can mean an empty entry, a missing one or a package that could not be
// read.
inline QByteArray PackageEntryBytes(const QString& path, const QString& name)
{
    for (PackageEntry& entry : ReadPackage(path))
        if (entry.name == name) return std::move(entry.bytes);
    return {};
}

// Empty when "unzip -t" finds the archive sound, else what it said.
inline QString UnzipTestProblem(const QString& archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    // Waits up to a minute. The wait also fails when the program could not be started, so a
    // machine without unzip gets this same answer.
    if (!unzip.waitForFinished(60000)) return QStringLiteral("unzip did not finish");
    const QString output = QString::fromUtf8(unzip.readAll());
    // Both signs are needed: an exit code of 0 without the sentence still counts as a problem, and
    // so does a nonzero code beside it.
    return unzip.exitCode() == 0 && output.contains(QStringLiteral("No errors detected")) ? QString()
                                                                                          : output;
}

// What readers that sniff a package look for: the first local header names
// "mimetype", stored and without an extra field, so that its text stands at
// byte 38. Empty when so, else what is wrong.
inline QString MimetypeHeaderProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot be read");
    // A local header has 30 fixed bytes, then the name: 30 + 8 for "mimetype" is 38, and the
    // type's text is 43 long, so 81 bytes are enough. A shorter file is turned away next, which
    // keeps the reads at fixed offsets below inside the data.
    const QByteArray head = file.read(38 + 43);
    if (head.size() < 38 + 43 || !head.startsWith("PK\3\4")) return QStringLiteral("no local header first");
    // The name's length field is not read. A stored entry "mimetype2" passes here, but its "2"
    // then stands at byte 38 and the comparison of the text fails.
    if (head.mid(30, 8) != "mimetype") return QStringLiteral("the first entry is not \"mimetype\"");
    // Bytes 8 and 9 hold the compression method, low byte first; 0 means stored.
    if (qFromLittleEndian<quint16>(head.constData() + 8) != 0)
        return QStringLiteral("\"mimetype\" is compressed");
    // Bytes 28 and 29 hold the extra field's length. Such a field stands between name and data, so
    // one of 4 bytes would move the text from 38 to 42.
    if (qFromLittleEndian<quint16>(head.constData() + 28) != 0)
        return QStringLiteral("\"mimetype\" has an extra field");
    if (head.mid(38) != "application/vnd.adobe.indesign-idml-package")
        return QStringLiteral("another mimetype");
    return {};
}

} // namespace qmtest
