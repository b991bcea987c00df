// A Hunspell dictionary read in the encoding its affix file sets: the same
// two German words in an ISO-8859-1 and in a UTF-8 dictionary, checked and
// suggested as QString; and the dictionaries that cannot be opened, a
// hostile one among them.

#include "framework/SpellDictionary.h"

#include "common/TestDictionaries.h"
#include "common/TestHome.h"

#include <gtest/gtest.h>
#include <QFile>
#include <sys/stat.h>

namespace {

using qmtest::WriteDictionary;
using qmtest::WriteDictionaryFile;

TEST(SpellDictionary, ReadsWordsInTheEncodingItsAffixFileSets)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("dictionaries"));
    for (const char* encoding : {"ISO8859-1", "UTF-8"}) {
        SCOPED_TRACE(encoding);
        const QString name =
            QStringLiteral("de_%1").arg(QString::fromLatin1(encoding).remove(QLatin1Char('-')));
        WriteDictionary(folder, name, encoding);
        QString error;
        const auto dictionary = SpellDictionary::Open(folder, name, &error);
        ASSERT_NE(dictionary, nullptr) << error.toStdString();
        EXPECT_EQ(dictionary->Encoding(), QString::fromLatin1(encoding));
        for (const char* known : {"Straße", "Grüße", "Maß"})
            EXPECT_TRUE(dictionary->Check(QString::fromUtf8(known))) << known;
        for (const char* unknown : {"Strasse", "Grusse", "Mass"})
            EXPECT_FALSE(dictionary->Check(QString::fromUtf8(unknown))) << unknown;
        EXPECT_TRUE(dictionary->Suggest(QStringLiteral("Strasse")).contains(QStringLiteral("Straße")));
        // A word the encoding cannot hold is no word of the dictionary.
        EXPECT_FALSE(dictionary->Check(QStringLiteral("Straße€")));
        EXPECT_TRUE(dictionary->Suggest(QStringLiteral("Ωmega")).isEmpty());
    }
}

TEST(SpellDictionary, IsNotOpenedWithoutBothFilesOrWithAnEncodingNobodyKnows)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("dictionaries"));
    WriteDictionary(folder, QStringLiteral("whole"), "UTF-8");
    WriteDictionaryFile(folder + QStringLiteral("/affixonly.aff"), "SET UTF-8\n");
    WriteDictionaryFile(folder + QStringLiteral("/odd.aff"), "SET X-NO-SUCH-ENCODING\n");
    WriteDictionaryFile(folder + QStringLiteral("/odd.dic"), "1\nword\n");
    // A table of more entries than any memory holds.
    WriteDictionaryFile(folder + QStringLiteral("/huge.aff"), "SET UTF-8\nREP 2000000000\nREP a b\n");
    WriteDictionaryFile(folder + QStringLiteral("/huge.dic"), "1\nword\n");
    // Read for hours: more words than its count, or more bytes than any language has.
    WriteDictionaryFile(folder + QStringLiteral("/uncounted.aff"), "SET UTF-8\n");
    WriteDictionaryFile(folder + QStringLiteral("/uncounted.dic"),
                        "1\n" + QByteArray("word\n").repeated(50000));
    WriteDictionaryFile(folder + QStringLiteral("/large.aff"), "SET UTF-8\n");
    WriteDictionaryFile(folder + QStringLiteral("/large.dic"), "1\nword\n");
    ASSERT_TRUE(QFile::resize(folder + QStringLiteral("/large.dic"), qint64{33} * 1024 * 1024));
    // A pipe in the place of either file: nobody writes it, and it is never waited on.
    WriteDictionaryFile(folder + QStringLiteral("/pipedaffix.dic"), "1\nword\n");
    WriteDictionaryFile(folder + QStringLiteral("/pipedwords.aff"), "SET UTF-8\n");
    for (const char* pipe : {"/pipedaffix.aff", "/pipedwords.dic"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QLatin1String(pipe)).constData(), 0600), 0);
    struct Case
    {
        QString folder, name, reason;
    };
    const Case cases[] = {
        {folder + QStringLiteral("/nowhere"), QStringLiteral("whole"),
         QStringLiteral("whole.aff is missing")},
        {folder, QStringLiteral("affixonly"), QStringLiteral("affixonly.dic is missing")},
        {folder, QStringLiteral("odd"), QStringLiteral("X-NO-SUCH-ENCODING")},
        {folder, QStringLiteral("huge"), QStringLiteral("huge.aff or ")},
        {folder, QStringLiteral("uncounted"), QStringLiteral("far more than the word count 1")},
        {folder, QStringLiteral("large"), QStringLiteral("large.dic is larger than 32 MiB")},
        {folder, QStringLiteral("pipedaffix"),
         QStringLiteral("pipedaffix.aff is not a regular file and cannot be read")},
        {folder, QStringLiteral("pipedwords"),
         QStringLiteral("pipedwords.dic is not a regular file and cannot be read")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString error;
        EXPECT_EQ(SpellDictionary::Open(c.folder, c.name, &error), nullptr);
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

} // namespace
