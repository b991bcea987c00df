#include "library/core/VizuConstUtil_Language.h"

#include "library/core/VizuConstUtil_Encodings.h"
#include "library/core/VizuModule_Strings.h"
#include "library/localization/VizuLanguages.h"

#include <QLocale>

namespace VizuConstUtil_Language {

namespace {

QString KindText(const QString& kind, const QString& name, bool englishOnly)
{
    return GetText(kind + QStringLiteral(">>") + name, englishOnly);
}

} // namespace

QString GetText(const QString& key, bool englishOnly)
{
    const QString fullKey = QStringLiteral("#Text>>") + key;
    const QString text =
        englishOnly ? VizuLanguages::GetEnglishText(fullKey) : VizuLanguages::GetLanguageText(fullKey);
    // Debug-build checks of the result; they always pass here.
    const QString method = QStringLiteral("VizuConstUtil_Language.GetText");
    if (!VizuModule_Strings::DebugCheckString(method, text, QStringLiteral("Text")) ||
        !VizuConstUtil_Encodings::DebugCheckEncoding(method, text,
                                                     VizuConstUtil_Encodings::g_Encoding_Language_Value))
        return {};
    return text;
}

QString GetTextAction(const QString& name, bool englishOnly)
{
    return KindText(QStringLiteral("Action"), name, englishOnly);
}

QString GetTextCaption(const QString& name, bool englishOnly)
{
    return KindText(QStringLiteral("Caption"), name, englishOnly);
}

QString GetTextFileName(const QString& name, bool englishOnly)
{
    return KindText(QStringLiteral("FileName"), name, englishOnly);
}

QString GetTextHelpTag(const QString& name, bool englishOnly)
{
    return KindText(QStringLiteral("HelpTag"), name, englishOnly);
}

QString GetTextMessage(const QString& name, bool englishOnly)
{
    return KindText(QStringLiteral("Message"), name, englishOnly);
}

QString GetTextTitle(const QString& name, bool englishOnly)
{
    return KindText(QStringLiteral("Title"), name, englishOnly);
}

QString k_Language_System(const QString& language)
{
    const QString fallback = QStringLiteral("en_US");
    const QLocale locale = language.isEmpty() ? QLocale::system() : QLocale(language);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return fallback;
    const QString code = locale.name();
    // Only a full "xx_YY" code is of use to the language readers.
    if (code.size() < 5 || code[2] != QLatin1Char('_')) return fallback;
    return code;
}

} // namespace VizuConstUtil_Language
