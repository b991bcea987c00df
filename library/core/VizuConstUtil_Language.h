#pragma once

#include <QString>

// The one place the program asks for a user-visible text by key. Table keys are
// "#Text>>" + key; the kind functions put their kind and ">>" before the name.
// A missing text comes back empty, never as an exception.
namespace VizuConstUtil_Language {

QString GetText(const QString& key, bool englishOnly);
QString GetTextAction(const QString& name, bool englishOnly);
QString GetTextCaption(const QString& name, bool englishOnly);
QString GetTextFileName(const QString& name, bool englishOnly);
QString GetTextHelpTag(const QString& name, bool englishOnly);
QString GetTextMessage(const QString& name, bool englishOnly);
QString GetTextTitle(const QString& name, bool englishOnly);

// The fallback language code ("en_US" form) for the given language; the empty
// language stands for the system's user-interface language.
QString k_Language_System(const QString& language);

} // namespace VizuConstUtil_Language
