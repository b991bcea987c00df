#pragma once

#include "library/localization/VizuLanguage.h"

// The English text table with the library's rows.
class VizuLanguage_English : public VizuLanguage
{
public:
    VizuLanguage_English();

    QString GetCode() const override;
    QString GetName() const override;

private:
    void SetDialogStrings();
    void SetLoggingStrings();
};
