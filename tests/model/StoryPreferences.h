#pragma once

// The user preferences with the defaults of the keys the story collection
// reads, as the session will declare them, for the life of a test.

#include "framework/Dictionary.h"
#include "library/data/VizuModule_Preferences.h"
#include "model/base/QMPrefs.h"
#include "tests/common/PrivatePreferences.h"

#include <memory>
#include <QString>

namespace storiestest {

inline const QString kNeverShowLight =
    QStringLiteral("QM1.9.0_NeverShowWarning_DisplayLightColoredFontsDarker");
inline const QString kNeverShowSmall = QStringLiteral("QM1.9.0_NeverShowWarning_DisplaySmallFontSizesLarger");

// The user preferences in a private folder for the life of a test, with the
// table's defaults of the keys the story collection reads, as the session
// declares them, and the display dialogs' never-show keys.
class StoryPreferences : public qmtest::PrivatePreferences
{
public:
    StoryPreferences() : PrivatePreferences({kNeverShowLight, kNeverShowSmall}, Defaults()) {}

    static void Set(const char* key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, false, value);
    }
    static Variant Get(const char* key)
    {
        return VizuModule_Preferences::GetUserPref(QString::fromLatin1(key), false);
    }

private:
    static DictionaryPtr Defaults()
    {
        return qmtest::TableDefaults({&QMPrefs::kShowLockedStories, &QMPrefs::kIncludeMasterSpreadStories,
                                      &QMPrefs::kIncludePasteBoardStories, &QMPrefs::kShowEmptyStories,
                                      &QMPrefs::kShowStoryOverlays, &QMPrefs::kSortStories,
                                      &QMPrefs::kShowStyleDetails, &QMPrefs::kDisplayLightColoredFontsDarker,
                                      &QMPrefs::kUseMinFontSize, &QMPrefs::kMinFontSize});
    }
};

} // namespace storiestest
