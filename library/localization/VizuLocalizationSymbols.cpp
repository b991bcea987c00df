/*
 * Supplies the values of the localization module's text variables and turns term placeholders in a
 * text into the words of the running edition. ReplaceTermPlaceholders walks one constant table:
 * the language code picks German or English, and for English the edition picks the column. The
 * functions keep no state of their own, so they can be called in any order.
 */
#include "library/localization/VizuLocalizationSymbols.h"

#include "framework/AppBundle.h"
#include "framework/Edition.h"

#include <array>

namespace VizuLocalizationSymbols {
namespace {

struct TermRow
{
    // The "_LO" in a name asks for the lower-case word. Matching ignores case, so the spelling of
    // a placeholder in the text does not affect the word's capitals.
    const char* placeholder;
    const char* quillmate;
    const char* parcelmate;
    // One German word serves both editions, unlike the English columns.
    const char* german;
};

// Replaced in this order, one placeholder after the other.
constexpr std::array<TermRow, 12> kTerms{{
    {"%ASSIGNMENTS_LO%", "assignments", "documents", "zuordnungen"},
    {"%ASSIGNMENT_LO%", "assignment", "document", "zuordnung"},
    {"%ASSIGNMENTS%", "Assignments", "Documents", "Zuordnungen"},
    {"%ASSIGNMENT%", "Assignment", "Document", "Zuordnung"},
    {"%STORIES_LO%", "stories", "text", "artikel"},
    {"%STORY_LO%", "story", "text", "artikel"},
    {"%STORIES%", "Stories", "Text", "Artikel"},
    {"%STORY%", "Story", "Text", "Artikel"},
    {"%SPREADS_LO%", "spreads", "pages", "seiten"},
    {"%SPREAD_LO%", "spread", "page", "seite"},
    {"%SPREADS%", "Spreads", "Pages", "Seiten"},
    {"%SPREAD%", "Spread", "Page", "Seite"},
}};

} // namespace

QString ProgramTitle()
{
    return AppBundle::ProgramName();
}

QString Company()
{
    return QStringLiteral("Kelderan");
}

QString SupportEmail()
{
    return QStringLiteral("support@kelderan.com");
}

QString EndOfLine()
{
    return QStringLiteral("\n");
}

QString ReplaceTermPlaceholders(const QString& text, const QString& languageCode)
{
    // A text without a percent sign can hold no placeholder, so it skips the twelve passes.
    if (!text.contains(QLatin1Char('%'))) return text;
    const bool german = languageCode.compare(QStringLiteral("de_DE"), Qt::CaseInsensitive) == 0;
    const bool recipient = Edition::IsRecipient();
    QString result = text;
    for (const auto& row : kTerms) {
        // For example, "%SPREADS_LO%" becomes "seiten" for "de_DE"; for "en_US" it becomes "pages"
        // in the recipient edition and "spreads" otherwise.
        const char* english = recipient ? row.parcelmate : row.quillmate;
        result.replace(QLatin1String(row.placeholder), QString::fromUtf8(german ? row.german : english),
                       Qt::CaseInsensitive);
    }
    return result;
}

} // namespace VizuLocalizationSymbols
