/*
 * Declares a store that is ready once constructed: the private setters run from the constructor,
 * so callers have no separate filling step.
 */
#pragma once

#include "library/localization/VizuLocalizationStore.h"

// The English localization store with the library's rows.
class VizuLocalization_English : public VizuLocalizationStore
{
public:
    VizuLocalization_English();

private:
    void SetCaptionStrings();
    void SetDialogStrings();
    void SetLabelStrings();
    void SetLoggingStrings();
    void SetMenuStrings();
    void SetMessageStrings();
    void SetUpdatingStrings();
    void SetWindowStrings();
};
