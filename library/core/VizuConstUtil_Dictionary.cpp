#include "VizuConstUtil_Dictionary.h"

#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"
#include "VizuConstUtil_ValidObj.h"

namespace VizuConstUtil_Dictionary {

namespace {

QString KeyText(const Variant& key)
{
    // An object key has no text form.
    if (key.IsObject()) return QStringLiteral("[NOT A STRING VALUE]");
    try {
        return key.ToText();
    } catch (const RuntimeException&) {
        return QStringLiteral("[NOT A STRING VALUE]");
    }
}

} // namespace

bool CheckDictKey(const QString& method, const Dictionary& dictionary, const Variant& key)
{
    if (dictionary.HasKey(key)) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : Dictionary does not have key: ") + KeyText(key));
    return false;
}

bool CheckDictKey(const QString& method, const DictionaryPtr& dictionary, const Variant& key)
{
    if (!VizuConstUtil_ValidObj::DebugCheckIsValid(method, dictionary, QStringLiteral("Dictionary"), true))
        return false;
    if (!dictionary) throw NilObjectException(QStringLiteral("Dictionary is nil"));
    return CheckDictKey(method, *dictionary, key);
}

bool DebugCheckDictKey(const QString&, const DictionaryPtr&, const Variant&)
{
    return true;
}

bool DebugCheckDictKey(const QString&, const Dictionary&, const Variant&)
{
    return true;
}

} // namespace VizuConstUtil_Dictionary
