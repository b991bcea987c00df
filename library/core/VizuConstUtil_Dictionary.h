#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"

#include <QString>

namespace VizuConstUtil_Dictionary {

// False (with an error line naming the key) when the dictionary lacks the key.
// A nil dictionary is the caller's error: it raises NilObjectException.
bool CheckDictKey(const QString& method, const DictionaryPtr& dictionary, const Variant& key);
bool CheckDictKey(const QString& method, const Dictionary& dictionary, const Variant& key);
bool DebugCheckDictKey(const QString& method, const DictionaryPtr& dictionary, const Variant& key);
bool DebugCheckDictKey(const QString& method, const Dictionary& dictionary, const Variant& key);

} // namespace VizuConstUtil_Dictionary
