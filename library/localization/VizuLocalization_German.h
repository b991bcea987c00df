/*
 * Declares a store whose constructor runs all the private setters, so an instance holds its German
 * rows as soon as it exists.
 */
#pragma once

#include "library/localization/VizuLocalizationStore.h"

// The German localization store with the library's rows.
class VizuLocalization_German : public VizuLocalizationStore
{
public:
    VizuLocalization_German();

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
