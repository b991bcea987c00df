// The layout document's header check, and the document version the list of
// installations reads from the same header to choose an installation.
#include "app/installations/QMInDesignDocument.h"

#include "app/LayoutInstallationsSupport.h"
#include "common/AccessRights.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Language.h"
#include "tests/common/TestPaths.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

using sessiontest::e_DialogResult;

// 37 bytes: 16 unread, the signature, the byte order, 4 skipped, the two
// versions in that byte order.
QByteArray HeaderBytes(const QByteArray& signature, uint8_t byteOrder, int32_t major, int32_t minor)
{
    QByteArray bytes(16, '\x11');
    bytes += signature.leftJustified(8, '\0', true);
    bytes += static_cast<char>(byteOrder);
    bytes += QByteArray(4, '\x22');
    for (const int32_t value : {major, minor}) {
        char word[4];
        if (byteOrder == 2)
            qToBigEndian(value, word);
        else
            qToLittleEndian(value, word);
        bytes += QByteArray(word, 4);
    }
    return bytes + QByteArray(100, '\x33');
}

class InDesignDocumentTest : public sessiontest::InstallationsFixture
{
protected:
    FolderItemPtr Document(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(QStringLiteral("docs/") + name);
        sessiontest::WriteText(path, QString());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return FolderItem::FromPath(path);
    }
    // A sample package copied under a document name.
    FolderItemPtr Sample(const QString& sample)
    {
        const QString path =
            Path(QStringLiteral("docs/") + sample.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".indd"));
        QDir().mkpath(Path(QStringLiteral("docs")));
        EXPECT_TRUE(QFile::copy(qmtest::paths::Samples(u"/idml/") + sample, path));
        return FolderItem::FromPath(path);
    }
    // The one alert IsValid showed, as its message key; empty for none.
    QString Refusal(const FolderItemPtr& file)
    {
        dialogs.clear();
        QMInDesignDocument document(file);
        const bool valid = document.IsValid();
        if (dialogs.empty()) return valid ? QString() : QStringLiteral("(no alert)");
        EXPECT_FALSE(valid);
        EXPECT_EQ(dialogs.size(), 1u);
        for (const char* key : {"DocumentNotReadable", "DocumentNoTitle", "DocumentNotCompatible"})
            if (dialogs.front().message ==
                VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false))
                return QString::fromLatin1(key);
        return QStringLiteral("(unknown alert) ") + dialogs.front().message;
    }
};

TEST_F(InDesignDocumentTest, TheHeaderTableDecidesBySignatureByteOrderAndVersion)
{
    struct Case
    {
        const char* what;
        QByteArray signature;
        uint8_t byteOrder;
        int32_t major;
        int32_t minor;
        bool accepted;
    };
    const Case cases[] = {
        {"upper-case signature", "DOCUMENT", 1, 7, 0, true},
        {"lower-case signature", "document", 1, 7, 0, true},
        {"another signature", "DOCUMENX", 1, 7, 0, false},
        {"byte order 0 reads little-endian", "DOCUMENT", 0, 7, 5, true},
        {"byte order 255 reads little-endian", "DOCUMENT", 255, 7, 5, true},
        {"byte order 2 reads big-endian", "DOCUMENT", 2, 7, 5, true},
        {"2.9", "DOCUMENT", 1, 2, 9, false},
        {"3.0", "DOCUMENT", 1, 3, 0, true},
        {"7.0", "DOCUMENT", 1, 7, 0, true},
        {"9.0, no upper bound", "DOCUMENT", 1, 9, 0, true},
        {"major 2 with minor 10 makes 30", "DOCUMENT", 1, 2, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderItemPtr file = Document(QStringLiteral("Brochure.indd"),
                                            HeaderBytes(c.signature, c.byteOrder, c.major, c.minor));
        EXPECT_EQ(Refusal(file), c.accepted ? QString() : QStringLiteral("DocumentNotCompatible"));
        const QMInDesignDocument::Header header = QMInDesignDocument::ReadHeader(file);
        EXPECT_EQ(header.major, c.major);
        EXPECT_EQ(header.minor, c.minor);
    }
    // Big-endian bytes read little-endian give another version, and the other way round.
    QByteArray swapped = HeaderBytes("DOCUMENT", 2, 7, 5);
    swapped[24] = 1;
    EXPECT_EQ(QMInDesignDocument::ReadHeader(Document(QStringLiteral("Swapped.indd"), swapped)).major,
              0x07000000);
}

TEST_F(InDesignDocumentTest, AShortFileReadsWhatItHasAndIsNotCompatible)
{
    for (const int length : {0, 10, 20, 30, 36}) {
        SCOPED_TRACE(length);
        const FolderItemPtr file =
            Document(QStringLiteral("Short.indd"), HeaderBytes("DOCUMENT", 1, 7, 0).left(length));
        EXPECT_EQ(Refusal(file), QStringLiteral("DocumentNotCompatible"));
    }
}

TEST_F(InDesignDocumentTest, WhatCannotBeReadAndAnEmptyTitleAreRefusedBeforeTheHeader)
{
    const FolderItemPtr folder = FolderItem::FromPath(Path(QStringLiteral("sets")));
    const FolderItemPtr missing = FolderItem::FromPath(Path(QStringLiteral("docs/Missing.indd")));
    EXPECT_EQ(Refusal(nullptr), QStringLiteral("DocumentNotReadable"));
    EXPECT_EQ(Refusal(folder), QStringLiteral("DocumentNotReadable"));
    EXPECT_EQ(Refusal(missing), QStringLiteral("DocumentNotReadable"));

    // A name that is all extension has no title; the header is good.
    const FolderItemPtr untitled = Document(QStringLiteral(".indd"), HeaderBytes("DOCUMENT", 1, 7, 0));
    EXPECT_EQ(QMInDesignDocument(untitled).GetTitle(), QString());
    EXPECT_EQ(Refusal(untitled), QStringLiteral("DocumentNoTitle"));
    EXPECT_FALSE(
        LinesContaining(sessiontest::Level::Warning, QStringLiteral("Document Title is empty.")).isEmpty());

    const FolderItemPtr named = Document(QStringLiteral("Spring Brochure.v2.indd"), {});
    EXPECT_EQ(QMInDesignDocument(named).GetTitle(), QStringLiteral("Spring Brochure.v2"));
    EXPECT_EQ(QMInDesignDocument(named).GetFile(), named);
}

TEST_F(InDesignDocumentTest, AnUnreadableFileIsNotReadable)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    const FolderItemPtr file = Document(QStringLiteral("Locked.indd"), HeaderBytes("DOCUMENT", 1, 7, 0));
    ASSERT_TRUE(QFile::setPermissions(file->NativePath(), QFileDevice::WriteOwner));
    EXPECT_EQ(Refusal(file), QStringLiteral("DocumentNotReadable"));
}

TEST_F(InDesignDocumentTest, PackagesSavedAsDocumentsAreReadByTheirDesignmapVersion)
{
    if (!QFileInfo::exists(qmtest::paths::Samples(u"/idml"))) GTEST_SKIP() << "no IDML samples here";
    struct Case
    {
        const char* sample;
        int32_t major;
        int32_t minor;
    };
    for (const Case& c : {Case{"interview.idml", 15, 1}, Case{"magazine-edito.idml", 7, 5},
                          Case{"four-pages-layers.idml", 7, 5}}) {
        SCOPED_TRACE(c.sample);
        const FolderItemPtr file = Sample(QString::fromLatin1(c.sample));
        const QMInDesignDocument::Header header = QMInDesignDocument::ReadHeader(file);
        EXPECT_EQ(header.signature, QStringLiteral("DOCUMENT"));
        EXPECT_EQ(header.major, c.major);
        EXPECT_EQ(header.minor, c.minor);
        EXPECT_EQ(Refusal(file), QString());
    }
    // A zip without a designmap is no document.
    const QString empty = Path(QStringLiteral("docs/Empty.indd"));
    {
        ZipWriter writer(empty);
        ASSERT_TRUE(writer.AddData(QStringLiteral("mimetype"), "application/zip",
                                   QDateTime::currentDateTime(), ZipWriter::Method::Store));
        ASSERT_TRUE(writer.Close());
    }
    EXPECT_EQ(Refusal(FolderItem::FromPath(empty)), QStringLiteral("DocumentNotCompatible"));
}

// The list reads the same header for the version of the job.
TEST_F(InDesignDocumentTest, TheListTakesPackagesOf75AsCS55AndRefuses151AsNewerThanItSupports)
{
    if (!QFileInfo::exists(qmtest::paths::Samples(u"/idml"))) GTEST_SKIP() << "no IDML samples here";
    const QString cs55 = Install(QStringLiteral("Layouthost CS5.5"), QStringLiteral("7.5.3"));
    const auto list = ScannedList();
    ASSERT_TRUE(EntryOf(list, cs55));

    const auto chosen =
        list->GetInDesignExecutableForCreatingFrettleSet(Sample(QStringLiteral("magazine-edito.idml")));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetPath(), cs55);
    EXPECT_EQ(chosen->GetVersionGroup(), QStringLiteral("CS5.5"));
    EXPECT_TRUE(dialogs.empty());

    EXPECT_FALSE(list->GetInDesignExecutableForCreatingFrettleSet(Sample(QStringLiteral("interview.idml"))));
    EXPECT_EQ(DialogKeys(), QStringList{QStringLiteral("CreateFrettleSetNewerDocument")});
    EXPECT_TRUE(DialogTexts().value(0).contains(QStringLiteral("InDesign® version 15.1, which is newer")))
        << DialogTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Lines(sessiontest::Level::Error)
                  .filter(QStringLiteral("Failed to get InDesign version from document."))
                  .size(),
              1);
}

} // namespace
