#pragma once

// Dictionaries for the spelling tests: a small German one written in the
// encoding asked for ("Straße", "Grüße" and "Maß", with a replacement rule
// that turns "ss" into "ß", so "Strasse" is corrected to "Straße"), and the
// program's dictionary folder pointed elsewhere while a test needs it.

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

namespace qmtest {

inline void WriteDictionaryFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

inline void WriteDictionary(const QString& folder, const QString& name, const char* encoding)
{
    QStringEncoder encoder(encoding);
    ASSERT_TRUE(encoder.isValid()) << encoding;
    const QString affix = QStringLiteral("SET %1\nTRY esianrtolcdugmphbyfvkwzäöüß\nREP 1\nREP ss ß\n")
                              .arg(QString::fromLatin1(encoding));
    WriteDictionaryFile(folder + QLatin1Char('/') + name + QStringLiteral(".aff"), encoder.encode(affix));
    WriteDictionaryFile(folder + QLatin1Char('/') + name + QStringLiteral(".dic"),
                        encoder.encode(QStringLiteral("3\nStraße\nGrüße\nMaß\n")));
}

// Points the program at another dictionary folder while it lives.
class DictionaryFolder
{
public:
    explicit DictionaryFolder(const QString& folder)
        : m_Had(qEnvironmentVariableIsSet(kVariable)), m_Before(qgetenv(kVariable))
    {
        qputenv(kVariable, folder.toLocal8Bit());
    }
    ~DictionaryFolder()
    {
        if (m_Had)
            qputenv(kVariable, m_Before);
        else
            qunsetenv(kVariable);
    }
    DictionaryFolder(const DictionaryFolder&) = delete;
    DictionaryFolder& operator=(const DictionaryFolder&) = delete;

private:
    static constexpr const char* kVariable = "QM_SPELL_DICTIONARIES";
    bool m_Had;
    QByteArray m_Before;
};

} // namespace qmtest
