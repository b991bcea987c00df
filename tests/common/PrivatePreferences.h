#pragma once

// The user and machine preferences in fresh private folders for the life of
// the object: set up with the never-show keys and user defaults a test
// declares, loaded, then taken down with the folders forgotten.

#include "common/TestHome.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuPref.h"
#include "library/files/VizuModule_FolderItem.h"

#include <initializer_list>
#include <memory>
#include <QString>
#include <QStringList>

namespace qmtest {

// The tables' defaults of the entries given, as the session declares them.
inline DictionaryPtr TableDefaults(std::initializer_list<const VizuPrefEntry*> entries)
{
    auto defaults = std::make_shared<Dictionary>();
    for (const VizuPrefEntry* entry : entries)
        defaults->SetValue(entry->Key(), entry->DefaultValue());
    return defaults;
}

class PrivatePreferences
{
public:
    explicit PrivatePreferences(const QStringList& dialogKeys = {},
                                DictionaryPtr userDefaults = std::make_shared<Dictionary>())
    {
        // Loading and saving take busy keys.
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(MakeTempFolder(QStringLiteral("machine")));
        VizuModule_Preferences::Setup(dialogKeys, userDefaults, std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
    }
    ~PrivatePreferences()
    {
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    PrivatePreferences(const PrivatePreferences&) = delete;
    PrivatePreferences& operator=(const PrivatePreferences&) = delete;
};

} // namespace qmtest
