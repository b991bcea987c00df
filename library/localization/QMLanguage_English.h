#pragma once

#include "library/localization/VizuLanguage_English.h"

// The English text table the program registers: the library's rows and the
// program's, with the term placeholders put in on every lookup.
class QMLanguage_English : public VizuLanguage_English
{
public:
    QMLanguage_English();

    QString GetText(const QString& key, bool resolve) const override;

private:
    void SetDialogStrings();
    void SetMenuStrings();
    void SetScriptStrings();
};
