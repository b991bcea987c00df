/*
 * Checks texts of both languages in three ways: row by row against a tab-separated file, for one
 * German word per thing across captions and menus, and for hyphens in German compounds. The first
 * two tests ask one shared ProgramTexts object, which picks the table or store by language and the
 * key by kind, and returns the text with its placeholders still in it. The third reads the row
 * groups directly and needs neither table nor store.
 */
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuTextRows.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

// The windows' documented texts (tests/data/localization/reference_texts.tsv) against the
// texts the program holds: every row must be there as documented, or as the file's "used"
// column says, with a reason.

namespace {

// One line of the file, split into its six columns, without which a failure couldn't be traced
// back, so the line number is kept too. An empty used column means the program shows text itself;
// a filled one holds the differing text, and why gives the reason.
struct ReferenceRow
{
    int line = 0;
    QString kind;
    QString key;
    QString language;
    QString text;
    QString used;
    QString why;
};

// A file that can't be opened gives an empty list, which the caller's ASSERT_FALSE turns into a
// failure; without that the loop over the rows would pass with nothing checked.
std::vector<ReferenceRow> ReadReferenceRows()
{
    QFile file(qmtest::paths::TestData(u"/localization/reference_texts.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    std::vector<ReferenceRow> rows;
    // The count goes up on skipped lines too, since continue still runs the loop's increment, so
    // row.line is the line number an editor shows.
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = text.split(QLatin1Char('\t'));
        ReferenceRow row;
        row.line = line;
        // value() returns an empty string past the end of the list, so a row with four columns is
        // read with used and why empty.
        row.kind = fields.value(0);
        row.key = fields.value(1);
        row.language = fields.value(2);
        row.text = fields.value(3);
        row.used = fields.value(4);
        row.why = fields.value(5);
        rows.push_back(row);
    }
    return rows;
}

// Both languages' tables and stores, filled as the program fills them.
class ProgramTexts
{
public:
    ProgramTexts()
        : m_englishTable(std::make_shared<QMLanguage_English>()),
          m_germanTable(std::make_shared<QMLanguage_German>()),
          m_englishStore(std::make_shared<QMLocalization_English>()),
          m_germanStore(std::make_shared<QMLocalization_German>())
    {
    }

    // The stored text of the row, placeholders unresolved; "<none>" when the language has no row.
    QString Lookup(const QString& kind, const QString& key, const QString& language) const
    {
        const bool german = language == QLatin1String("de");
        VizuLanguage& table = german ? *m_germanTable : *m_englishTable;
        VizuLocalizationDataObj& store = german ? *m_germanStore : *m_englishStore;
        if (kind == QLatin1String("text")) {
            const QString text = table.GetTextAsStored(key);
            // The key list decides whether the row exists, so a stored text that is empty stays
            // distinct from no row. Case is ignored, as in the test's check for rows listed twice.
            return table.GetKeys().contains(key, Qt::CaseInsensitive) ? text : kNone;
        }
        if (kind == QLatin1String("store")) return Stored(store, key);
        if (kind == QLatin1String("menu")) {
            // Rows of this kind don't say which sort of entry they name: an item's title is tried
            // first, then a menu's, and kNone comes back when the store has neither.
            const QString item = Stored(store, key + QStringLiteral(">>MenuItemTitle"));
            return item != kNone ? item : Stored(store, key + QStringLiteral(">>MenuTitle"));
        }
        // There is no HasKey check here, so this kind hands on whatever the store answers for a
        // name without a shortcut.
        if (kind == QLatin1String("shortcut")) return store.GetKeyboardShortcut(key);
        return kNone;
    }

    inline static const QString kNone = QStringLiteral("<none>");

private:
    static QString Stored(VizuLocalizationDataObj& store, const QString& key)
    {
        return store.HasKey(key) ? store.GetUnresolvedString(key) : kNone;
    }

    std::shared_ptr<VizuLanguage> m_englishTable;
    std::shared_ptr<VizuLanguage> m_germanTable;
    std::shared_ptr<VizuLocalizationDataObj> m_englishStore;
    std::shared_ptr<VizuLocalizationDataObj> m_germanStore;
};

const ProgramTexts& Texts()
{
    static const ProgramTexts texts;
    return texts;
}

QString Where(const ReferenceRow& row)
{
    return QStringLiteral("line %1: %2 %3 (%4)").arg(row.line).arg(row.kind, row.key, row.language);
}

TEST(ReferenceTexts, EveryDocumentedTextIsShownOrItsDifferenceIsListed)
{
    const std::vector<ReferenceRow> rows = ReadReferenceRows();
    ASSERT_FALSE(rows.empty()) << "reference_texts.tsv missing or empty";
    const QSet<QString> reasons = {QStringLiteral("typo"),     QStringLiteral("grammar"),
                                   QStringLiteral("language"), QStringLiteral("wrong"),
                                   QStringLiteral("word"),     QStringLiteral("missing"),
                                   QStringLiteral("mnemonic"), QStringLiteral("letter")};
    QSet<QString> seen;
    for (const ReferenceRow& row : rows) {
        const QString where = Where(row);
        EXPECT_TRUE(row.language == QLatin1String("en") || row.language == QLatin1String("de"))
            << where.toStdString();
        // Keys are compared in lower case, so two rows that differ only in the case of the key
        // count as one.
        EXPECT_FALSE(seen.contains(row.kind + row.key.toLower() + row.language))
            << where.toStdString() << " is listed twice";
        seen.insert(row.kind + row.key.toLower() + row.language);
        if (!row.used.isEmpty()) {
            EXPECT_NE(row.used, row.text) << where.toStdString() << ": a difference that is none";
            EXPECT_TRUE(reasons.contains(row.why)) << where.toStdString() << ": no known reason";
        } else {
            EXPECT_TRUE(row.why.isEmpty()) << where.toStdString() << ": a reason without a difference";
        }
        const QString expected = row.used.isEmpty() ? row.text : row.used;
        EXPECT_EQ(Texts().Lookup(row.kind, row.key, row.language).toStdString(), expected.toStdString())
            << where.toStdString();
    }
}

// German names each thing the user meets in several places with one word: a toolbar caption and
// the menu item of the same command, a dialog's caption and the menu items about the same object.
struct OneWord
{
    const char* thing;
    QStringList lookups; // "kind key"
    // Must be lower case, since Flattened lowers the text it is searched in.
    const char* word;
};

// The hyphen rule has to run first: "Ein-%EOL%zoomen" becomes "einzoomen", while the other order
// would give "ein- zoomen". "Stil%EOL%Kopieren" becomes "stil kopieren". A hyphen that isn't at a
// break stays, as "stil-tags" needs.
QString Flattened(QString text)
{
    // A caption broken over two lines reads as one line; a hyphen at the break joins the word.
    text.replace(QStringLiteral("-%EOL%"), QString());
    text.replace(QStringLiteral("%EOL%"), QStringLiteral(" "));
    return text.toLower();
}

TEST(ReferenceTexts, GermanUsesOneWordForEachThing)
{
    const OneWord cases[] = {
        {"zoom in", {"store ZoomIn>>Caption", "menu ViewZoomIn"}, "einzoomen"},
        {"zoom out", {"store ZoomOut>>Caption", "menu ViewZoomOut"}, "auszoomen"},
        {"note",
         {"text #Text>>Caption>>NoteText", "text #Text>>Caption>>NoteColor", "store NoteText>>Caption",
          "store NoteColor>>Caption", "store AddNote>>Caption", "menu PreviewAddNote", "menu PreviewEditNote",
          "menu PreviewRemoveNote"},
         "notiz"},
        {"style tags", {"store ToggleStyleTags>>Caption", "menu EditShowStyleTags"}, "stil-tags"},
        {"styled text", {"store ToggleStyle>>Caption", "menu EditShowStyle"}, "textstil"},
        {"wrapping", {"store WrapText>>Caption", "menu EditWrapText"}, "textumbruch"},
        {"copy style", {"store CopyStyle>>Caption", "menu EditCopyStyle"}, "stil kopieren"},
        {"paste style", {"store PasteStyle>>Caption", "menu EditPasteStyle"}, "stil einfügen"},
        {"set style", {"menu EditSetStyleMenu", "text #Text>>Caption>>StyleList_SelectedStyle"}, "stil"},
        {"original text",
         {"store ToggleOriginalText>>Caption", "menu EditShowOriginal"},
         "originaltext anzeigen"},
        {"preview window", {"text #Text>>Title>>PreviewWindow", "menu ViewPreviewWindow"}, "vorschaufenster"},
        {"frettled text",
         {"text #Text>>Caption>>FrettlingWindow_FrettledContents",
          "text #Text>>Caption>>FrettlingWindow_FrettledContents_Locked"},
         "gefrettelter text"},
        {"undo", {"menu EditUndo"}, "rückgängig"},
    };
    for (const OneWord& one : cases)
        for (const QString& lookup : one.lookups) {
            const QString kind = lookup.section(QLatin1Char(' '), 0, 0);
            const QString key = lookup.section(QLatin1Char(' '), 1);
            const QString text = Texts().Lookup(kind, key, QStringLiteral("de"));
            EXPECT_TRUE(Flattened(text).contains(QString::fromUtf8(one.word)))
                << one.thing << ": " << lookup.toStdString() << " reads \"" << text.toStdString() << "\"";
        }
}

// A German compound of a name and a noun is written with hyphens
// ("Frettle-Set-Fenster", "Quillmate-Installation", "InDesign®-Dokument"), in
// every German row of the tables and stores. Left as they stand: a version
// after the name ("Quillmate Version 1.9.7"), and the names of the objects the
// note scripts make in a document, under which a later run finds them again.
TEST(ReferenceTexts, GermanJoinsANameToItsNounWithAHyphen)
{
    using VizuTextRows::Language;
    std::vector<std::pair<QString, QString>> rows;
    // ProgramDialogControls and ProgramScriptControls aren't listed; TextRowsStoresTest expects 0
    // German keys from both. A group that gains German texts has to be added here to be checked.
    for (const auto group :
         {VizuTextRows::LibraryTexts, VizuTextRows::LibraryDialogTexts, VizuTextRows::LibraryLoggingTexts,
          VizuTextRows::ProgramTexts, VizuTextRows::ProgramDialogTexts, VizuTextRows::ProgramScriptTexts,
          VizuTextRows::LibraryCaptionControls, VizuTextRows::LibraryDialogControls,
          VizuTextRows::LibraryLabelControls, VizuTextRows::LibraryLoggingControls,
          VizuTextRows::LibraryMessageControls, VizuTextRows::LibraryUpdatingControls,
          VizuTextRows::LibraryUpdateAutoDialogControls, VizuTextRows::LibraryWindowControls,
          VizuTextRows::ProgramCaptionControls, VizuTextRows::ProgramWindowControls})
        for (const VizuTextRow& row : group())
            if (const char* german = VizuTextRows::TextOf(row, Language::German))
                rows.emplace_back(QString::fromUtf8(row.key), QString::fromUtf8(german));
    for (const auto menus : {VizuTextRows::LibraryMenuControls, VizuTextRows::ProgramMenuControls})
        for (const VizuMenuRow& row : menus())
            if (row.german) rows.emplace_back(QString::fromUtf8(row.name), QString::fromUtf8(row.german));
    // Guards against groups that come back empty, with which the loop below would pass unchecked.
    ASSERT_GT(rows.size(), 500u);

    // Finds a name, one space and a capitalised word: "Quillmate Installation" matches,
    // "Quillmate-Installation" doesn't for lack of the space, and neither does "Quillmate wird",
    // whose second word starts small. The word boundary limits the exception to "Version" itself,
    // so "Quillmate Versionen" is still reported.
    static const QRegularExpression joined(
        QStringLiteral("(Frettle Set|Quillmate|Parcelmate|%PROGRAM_TITLE%|InDesign®?) (?!Version\\b)"
                       "(\\p{Lu}\\p{Ll}+)"));
    for (const auto& [key, text] : rows) {
        if (key.startsWith(QLatin1String("#Text>>Title>>Script>>Notes"))) continue;
        const QRegularExpressionMatch match = joined.match(text);
        EXPECT_FALSE(match.hasMatch())
            << key.toStdString() << ": \"" << match.captured().toStdString() << "\"";
    }
}

} // namespace
