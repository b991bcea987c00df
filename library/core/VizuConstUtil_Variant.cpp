#include "library/core/VizuConstUtil_Variant.h"

#include "library/core/VizuModule_Strings.h"

namespace VizuConstUtil_Variant {

QString ToLower(const Variant& value)
{
    const QString result = value.ToText().toLower();
    VizuModule_Strings::DebugCheckString(QStringLiteral("VizuConstUtil_Variant.ToLower"), result,
                                         QStringLiteral("To Lowercase"));
    return result;
}

QString ToTitle(const Variant& value)
{
    QString result = value.ToText().toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart && c.isLetterOrNumber()) c = c.toTitleCase();
        wordStart = !c.isLetterOrNumber() && c != u'\'';
    }
    VizuModule_Strings::DebugCheckString(QStringLiteral("VizuConstUtil_Variant.ToTitle"), result,
                                         QStringLiteral("To Titlecase"));
    return result;
}

QString ToUpper(const Variant& value)
{
    const QString result = value.ToText().toUpper();
    VizuModule_Strings::DebugCheckString(QStringLiteral("VizuConstUtil_Variant.ToUpper"), result,
                                         QStringLiteral("To Uppercase"));
    return result;
}

} // namespace VizuConstUtil_Variant
