// The preference tables: every key its own, every entry listed, every
// default of its entry's type and given back by a saved file as declared.

#include "model/base/QMPrefs.h"

#include "common/FileContents.h"
#include "common/PrivatePreferences.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuPrefs.h"
#include "tests/common/TestPaths.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace {

// The library's entries, then the program's: the order the store declares them.
std::vector<const VizuPrefEntry*> AllEntries()
{
    // The vector holds the addresses of the entries themselves, not copies, which is what lets the
    // last test pick out the checksum entry by comparing pointers.
    std::vector<const VizuPrefEntry*> all(std::begin(VizuPrefs::kUpdaterEntries),
                                          std::end(VizuPrefs::kUpdaterEntries));
    all.insert(all.end(), std::begin(VizuPrefs::kEntries), std::end(VizuPrefs::kEntries));
    // Held in a local so that begin and end below come from one and the same object.
    const auto program = QMPrefs::Entries();
    all.insert(all.end(), program.begin(), program.end());
    return all;
}

// The type a constant default must have for its entry's declared type. A value outside the four
// cases gives Nil, which no typed default equals.
Variant::Type VariantTypeOf(e_PrefType type)
{
    switch (type) {
    case e_PrefType::Bool:
        return Variant::Type::Boolean;
    case e_PrefType::Int32:
        return Variant::Type::Int32;
    case e_PrefType::Double:
        return Variant::Type::Double;
    case e_PrefType::Text:
        return Variant::Type::Text;
    }
    return Variant::Type::Nil;
}

// The value as the entry's type reads it, in one spelling.
QString AsRead(e_PrefType type, const Variant& value)
{
    // Reading both sides through the entry's own type makes a value from the file and a declared
    // one comparable even if their Variants differ in type: an Int32 default of 7 and whatever the
    // file gave for it must both come out as "7".
    switch (type) {
    case e_PrefType::Bool:
        return value.ToBool() ? QStringLiteral("true") : QStringLiteral("false");
    case e_PrefType::Int32:
        return QString::number(value.ToInt32());
    case e_PrefType::Double:
        return Variant::NumberToText(value.ToDouble());
    case e_PrefType::Text:
        return value.ToText();
    }
    return {};
}

TEST(PreferenceTables, EveryKeyIsItsOwnWithoutRegardToLetterCase)
{
    // Folded key to the key as declared, so that a clash can name both spellings: "Width" and
    // "WIDTH" both fold to "width".
    QHash<QString, QString> seen;
    for (const VizuPrefEntry* entry : AllEntries()) {
        const QString key = entry->Key();
        ASSERT_FALSE(key.isEmpty());
        // The file trims keys and ends them at "=".
        EXPECT_EQ(key, key.trimmed()) << key.toStdString();
        EXPECT_FALSE(key.contains(QLatin1Char('='))) << key.toStdString();
        const QString folded = key.toCaseFolded();
        EXPECT_FALSE(seen.contains(folded))
            << key.toStdString() << " repeats " << seen.value(folded).toStdString();
        // Inserted after the lookup, or each key would be reported as repeating itself.
        seen.insert(folded, key);
        // Nor does a key made at run time take a table's key.
        EXPECT_FALSE(key.startsWith(VizuPrefs::kTaskDialogPrefix, Qt::CaseInsensitive)) << key.toStdString();
        // Both ends must match for a clash; a table key with the prefix alone is allowed.
        EXPECT_FALSE(key.startsWith(VizuPrefs::kWindowFramePrefix, Qt::CaseInsensitive) &&
                     key.endsWith(VizuPrefs::kWindowFrameSuffix, Qt::CaseInsensitive))
            << key.toStdString();
    }
}

// An entry declared in the header but left out of the list would get no
// default from the session.
TEST(PreferenceTables, TheProgramsListHoldsEveryEntryOfItsHeader)
{
    const QString header = qmtest::ReadText(qmtest::paths::Source(u"/model/base/QMPrefs.h"));
    // The second capture is the key: from inline constexpr VizuPref<int> kWidth{ u"Width" it takes
    // Width. The key has to be the first thing after the brace, on that line or a later one.
    const QRegularExpression declared(
        QString::fromLatin1(R"re(inline constexpr Vizu\w+(<\w+>)? k\w+\{\s*u"([^"]+)")re"));
    QSet<QString> inHeader;
    for (const QRegularExpressionMatch& match : declared.globalMatch(header))
        inHeader.insert(match.captured(2));
    // An empty set means the pattern no longer fits the way the header declares entries.
    ASSERT_FALSE(inHeader.isEmpty());
    // Declared in another header but part of the program's list, so it is added by hand.
    inHeader.insert(QMModule_FTC::kNeverShowCannotDeleteCharacter.Key());

    QSet<QString> listed;
    for (const VizuPrefEntry* entry : QMPrefs::Entries())
        listed.insert(entry->Key());
    const auto names = [](const QSet<QString>& keys) {
        return QStringList(keys.begin(), keys.end()).join(u' ').toStdString();
    };
    EXPECT_TRUE((inHeader - listed).isEmpty()) << "not listed: " << names(inHeader - listed);
    EXPECT_TRUE((listed - inHeader).isEmpty()) << "not declared: " << names(listed - inHeader);
    // Sets drop repeats, so the two differences above miss an entry listed twice; the plain count
    // does not: three keys in a list of four entries fail here.
    EXPECT_EQ(static_cast<qsizetype>(QMPrefs::Entries().size()), inHeader.size());
}

TEST(PreferenceTables, EveryDefaultIsOfItsEntrysType)
{
    for (const VizuPrefEntry* entry : AllEntries()) {
        const std::string key = entry->Key().toStdString();
        const Variant value = entry->DefaultValue();
        // Desktop and None must give Nil; the test below leaves such entries out of what it saves
        // and compares.
        switch (entry->DefaultKind()) {
        case e_PrefDefault::Constant:
            EXPECT_EQ(value.GetType(), VariantTypeOf(entry->Type())) << key;
            break;
        case e_PrefDefault::Dialog:
            EXPECT_EQ(entry->Type(), e_PrefType::Int32) << key;
            // Checked apart from the number, since a zero from ToInt32 does not tell which type
            // held it.
            EXPECT_EQ(value.GetType(), Variant::Type::Int32) << key;
            EXPECT_EQ(value.ToInt32(), 0) << key;
            break;
        case e_PrefDefault::Desktop:
            EXPECT_EQ(entry->Type(), e_PrefType::Text) << key;
            EXPECT_TRUE(value.IsNil()) << key;
            break;
        case e_PrefDefault::None:
            EXPECT_TRUE(value.IsNil()) << key;
            break;
        }
    }
}

TEST(PreferenceTables, ASavedFileGivesBackEveryConstantDefault)
{
    const auto defaults = std::make_shared<Dictionary>();
    for (const VizuPrefEntry* entry : AllEntries())
        if (!entry->DefaultValue().IsNil()) defaults->SetValue(entry->Key(), entry->DefaultValue());
    const qmtest::PrivatePreferences prefs({}, defaults);
    VizuModule_Preferences::SaveAllPrefs();

    // A fresh dictionary, so that what is compared came from the file and not from the defaults in
    // memory.
    Dictionary read;
    ASSERT_TRUE(VizuModule_Preferences::LoadPrefs(read, QStringLiteral("QMPrefsTest"), QStringLiteral("user"),
                                                  VizuModule_Preferences::GetUserPrefsFile(),
                                                  VizuPrefs::kCheckSum.Key()));
    for (const VizuPrefEntry* entry : AllEntries()) {
        // The checksum's key is handed to LoadPrefs separately, so its entry is not held to its
        // default here.
        if (entry->DefaultValue().IsNil() || entry == &VizuPrefs::kCheckSum) continue;
        // An empty value is left out of the file and reads as empty text.
        const Variant stored = read.Lookup(entry->Key(), Variant(QString()));
        EXPECT_EQ(AsRead(entry->Type(), stored), AsRead(entry->Type(), entry->DefaultValue()))
            << entry->Key().toStdString();
    }
}

} // namespace
