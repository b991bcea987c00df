#pragma once

#include "library/localization/VizuLanguage.h"

// The German text table with the library's rows.
class VizuLanguage_German : public VizuLanguage
{
public:
    VizuLanguage_German();

    QString GetCode() const override;
    QString GetName() const override;

private:
    void SetDialogStrings();
    void SetLoggingStrings();
};
