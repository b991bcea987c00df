#pragma once

// The user preferences with the defaults of the keys the story collection
// reads, as the session will declare them, for the life of a test.

#include "framework/Dictionary.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "tests/common/TestHome.h"

#include <memory>
#include <QString>

namespace storiestest {

inline const QString kNeverShowLight =
    QStringLiteral("QM1.9.0_NeverShowWarning_DisplayLightColoredFontsDarker");
inline const QString kNeverShowSmall = QStringLiteral("QM1.9.0_NeverShowWarning_DisplaySmallFontSizesLarger");

// The user preferences in a private folder for the life of a test, with the
// defaults of the keys the story collection reads, as the session will
// declare them, and the display dialogs' never-show keys.
class StoryPreferences
{
public:
    StoryPreferences()
    {
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("machine")));
        auto defaults = std::make_shared<Dictionary>(Dictionary{
            {"QM1.9.0_ShowLockedStories", true},
            {"QM1.2.2_IncludeMasterSpreadStories", false},
            {"QM1.2.2_IncludePasteBoardStories", false},
            {"QM1.9.0_ShowEmptyStories", true},
            {"QM1.9.0_ShowStoryOverlays", false},
            {"QM1.9.0_SortStories", "LEFT_TOP"},
            {"QM1.2.2_ShowStyleDetails", true},
            {"QM1.9.0_DisplayLightColoredFontsDarker", false},
            {"QM1.2.2_UseMinFontSize", false},
            {"QM1.2.2_MinFontSize", 10},
        });
        VizuModule_Preferences::Setup({kNeverShowLight, kNeverShowSmall}, defaults,
                                      std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
    }
    ~StoryPreferences()
    {
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    StoryPreferences(const StoryPreferences&) = delete;
    StoryPreferences& operator=(const StoryPreferences&) = delete;

    static void Set(const char* key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, false, value);
    }
    static Variant Get(const char* key)
    {
        return VizuModule_Preferences::GetUserPref(QString::fromLatin1(key), false);
    }
};

} // namespace storiestest
