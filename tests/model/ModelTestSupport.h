#pragma once

// What the model's tests share: readable texts in failure messages, the
// fixtures of tests/data/model, the program's languages, an assignment with a
// session that records what it is asked to deliver, and the entries of an
// IDML package.

#include "framework/Color.h"
#include "framework/Dictionary.h"
#include "framework/ZipArchive.h"
#include "library/localization/VizuLanguages.h"
#include "model/assignment/QMAssignment.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"
#include "RecordingSession.h"
#include "tests/common/FileContents.h"
#include "tests/common/ProgramLanguages.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <QBuffer>
#include <QString>
#include <QStringList>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << "[\"" << texts.join(QStringLiteral("\", \"")).toStdString() << "\"]";
}
inline void PrintTo(const Color& color, std::ostream* os)
{
    *os << "RGB(" << color.Red() << ", " << color.Green() << ", " << color.Blue() << ") alpha "
        << color.Alpha();
}

namespace modeltest {

inline QString ReadFixture(const QString& name)
{
    return QString::fromUtf8(qmtest::ReadBytes(qmtest::paths::TestData(u"/model/") + name));
}

// An assignment of a recording session; the test holds both.
struct AssignmentOfSession
{
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
};

// English and German registered, English the base; the given one current.
inline void UseLanguage(bool german)
{
    qmtest::UseProgramLanguages(german ? QStringLiteral("de_DE") : QStringLiteral("en_US"));
}

// A dictionary of style entries, texts for keys and values.
inline DictionaryPtr Entries(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto dictionary = std::make_shared<Dictionary>();
    for (const auto& [key, value] : entries)
        dictionary->SetValue(QString::fromUtf8(key), Variant(QString::fromUtf8(value)));
    return dictionary;
}

// The languages for the life of a test.
class LanguageScope
{
public:
    explicit LanguageScope(bool german) { UseLanguage(german); }
    ~LanguageScope() { VizuLanguages::Clear(); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

struct PackageEntry
{
    QString name;
    QByteArray bytes;
};

// Every entry of an IDML package, in the order the package holds them.
inline QList<PackageEntry> PackageEntries(const QString& package)
{
    QList<PackageEntry> entries;
    const auto reader = ZipReader::OpenFile(package);
    if (!reader || reader->Status() != ZipReader::kOk) return entries;
    for (int64_t i = 0; i < reader->Count(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (reader->Extract(i, buffer, 64 * 1024 * 1024)) entries.append({reader->EntryAt(i).name, bytes});
    }
    return entries;
}

} // namespace modeltest
