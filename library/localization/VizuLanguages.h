#pragma once

#include "library/localization/VizuLanguage.h"

#include <QString>
#include <QStringList>

// The registry of text tables: one per language, the language in effect for
// this run (fixed by the first successful SetLanguage), the language chosen for
// the next run, and the base language texts fall back to.
namespace VizuLanguages {

void Setup();
void AddLanguage(const VizuLanguagePtr& language);
VizuLanguagePtr GetLanguage(const QString& key, bool byNameOnly);
void SetLanguage(const QString& key);
void SetBaseLanguage(const QString& key);
VizuLanguagePtr GetCurrentLanguage();
QString GetLanguageCode();
QString GetLanguageName();
QStringList GetNames();
bool HasLanguage();
// Full table keys ("#Text>>Message>>X"); placeholders resolved.
QString GetLanguageText(const QString& key);
QString GetEnglishText(const QString& key);
void Clear();

} // namespace VizuLanguages
