#pragma once

#include "library/localization/VizuLocalization_German.h"

// The German localization store the program registers: the library's rows
// and the program's, with the term placeholders put in on every read.
class QMLocalization_German : public VizuLocalization_German
{
public:
    QMLocalization_German();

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
