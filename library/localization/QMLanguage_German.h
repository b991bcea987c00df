#pragma once

#include "library/localization/VizuLanguage_German.h"

// The German text table the program registers: the library's rows and the
// program's, with the term placeholders put in on every lookup.
class QMLanguage_German : public VizuLanguage_German
{
public:
    QMLanguage_German();

    QString GetText(const QString& key, bool resolve) const override;

private:
    void SetDialogStrings();
    void SetMenuStrings();
    void SetScriptStrings();
};
