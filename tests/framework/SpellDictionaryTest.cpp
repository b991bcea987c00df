// A Hunspell dictionary read in the encoding its affix file sets: the same
// two German words in an ISO-8859-1 and in a UTF-8 dictionary, checked and
// suggested as QString; and the dictionaries that cannot be opened, hostile
// and damaged ones among them.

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
        // Nor one with a character beyond U+FFFF, which Hunspell cannot hold.
        EXPECT_TRUE(dictionary->Suggest(QStringLiteral("Stra😀e")).isEmpty());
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
    WriteDictionaryFile(folder + QStringLiteral("/hugeaffix.aff"),
                        "SET UTF-8\nSFX A Y 1\nSFX A 0 s .\nSFX B Y 1000000000x\nSFX B 0 es .\n");
    WriteDictionaryFile(folder + QStringLiteral("/hugeaffix.dic"), "1\nword/AB\n");
    // Read for hours: more words than its count, or more bytes than any language has.
    WriteDictionaryFile(folder + QStringLiteral("/uncounted.aff"), "SET UTF-8\n");
    WriteDictionaryFile(folder + QStringLiteral("/uncounted.dic"),
                        "1\n" + QByteArray("word\n").repeated(50000));
    WriteDictionaryFile(folder + QStringLiteral("/large.aff"), "SET UTF-8\n");
    WriteDictionaryFile(folder + QStringLiteral("/large.dic"), "1\nword\n");
    ASSERT_TRUE(QFile::resize(folder + QStringLiteral("/large.dic"), qint64{33} * 1024 * 1024));
    // Text in another encoding than the SET line names: a German TRY line
    // or word list saved as ISO-8859-1 under "SET UTF-8".
    const QString words = QStringLiteral("2\nStraße\nGrüße\n");
    WriteDictionaryFile(folder + QStringLiteral("/latintry.aff"),
                        QStringLiteral("SET UTF-8\nTRY esianrtolcdugmphbyfvkwzäöüß\n").toLatin1());
    WriteDictionaryFile(folder + QStringLiteral("/latintry.dic"), words.toUtf8());
    WriteDictionaryFile(folder + QStringLiteral("/latinwords.aff"), "SET UTF-8\nTRY esianrt\n");
    WriteDictionaryFile(folder + QStringLiteral("/latinwords.dic"), words.toLatin1());
    // Its last character cut short.
    WriteDictionaryFile(folder + QStringLiteral("/cut.aff"), "SET UTF-8\nKEY ab\xc3");
    WriteDictionaryFile(folder + QStringLiteral("/cut.dic"), "1\nabc\n");
    WriteDictionaryFile(folder + QStringLiteral("/emoji.aff"),
                        QStringLiteral("SET UTF-8\nTRY ab😀c\n").toUtf8());
    WriteDictionaryFile(folder + QStringLiteral("/emoji.dic"), "1\nabc\n");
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
        {folder, QStringLiteral("huge"),
         QStringLiteral("huge.aff line 2 gives 2000000000 entries, more than there are lines after it")},
        {folder, QStringLiteral("hugeaffix"),
         QStringLiteral("hugeaffix.aff line 4 gives 1000000000 entries")},
        {folder, QStringLiteral("uncounted"), QStringLiteral("far more than the word count 1")},
        {folder, QStringLiteral("large"), QStringLiteral("large.dic is larger than 32 MiB")},
        {folder, QStringLiteral("latintry"),
         QStringLiteral("latintry.aff does not read as UTF-8, the encoding its affix file sets")},
        {folder, QStringLiteral("cut"),
         QStringLiteral("cut.aff does not read as UTF-8, the encoding its affix file sets")},
        {folder, QStringLiteral("emoji"),
         QStringLiteral("emoji.aff holds characters beyond U+FFFF, which Hunspell cannot read")},
        {folder, QStringLiteral("latinwords"),
         QStringLiteral("latinwords.dic does not read as UTF-8, the encoding its affix file sets")},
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
