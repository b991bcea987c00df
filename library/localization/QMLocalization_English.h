#pragma once

#include "library/localization/VizuLocalization_English.h"

// The English localization store the program registers: the library's rows
// and the program's, with the term placeholders put in on every read.
class QMLocalization_English : public VizuLocalization_English
{
public:
    QMLocalization_English();

    QString GetString(const QString& key) override;

private:
    QString ResolveLocalizationStringVariables(const QString& text) const;
    void SetCaptionStrings();
    void SetDialogStrings();
    void SetMenuStrings();
    void SetOtherStrings();
    void SetScriptStrings();
    void SetWindowStrings();
};
