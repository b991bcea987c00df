#pragma once

// The user preferences with the notes' display defaults in a private folder,
// and a notes file written as the save writes it.

#include "framework/Dictionary.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "model/QMNotes.h"
#include "tests/common/TestHome.h"

#include <memory>
#include <QString>

namespace notestest {

// The user preferences in a private folder for the life of a test, with the
// defaults the session declares for the notes and the remove question's key.
class NotePreferences
{
public:
    NotePreferences()
    {
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("machine")));
        auto defaults =
            std::make_shared<Dictionary>(Dictionary{{"QM1.2.2_IncludeMasterSpreadStories", false}});
        QMNotes::AddUserPrefDefaults(*defaults);
        VizuModule_Preferences::Setup({QMNotes::kNeverShowRemoveNoteKey}, defaults,
                                      std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
    }
    ~NotePreferences()
    {
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    NotePreferences(const NotePreferences&) = delete;
    NotePreferences& operator=(const NotePreferences&) = delete;

    static void Set(const QString& key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(key, false, false, value);
    }
    static Variant Get(const QString& key) { return VizuModule_Preferences::GetUserPref(key, false); }
};

// The notes file as the save writes it: the notes' element in a new
// document that keeps whitespace, indented by one tab.
inline QString SavedText(QMNotes& notes)
{
    const XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    VizuXMLExportOptions options(QStringLiteral("\t"));
    notes.Save(doc->DocumentNode(), *doc, options);
    return QString::fromUtf8(doc->ToBytes());
}

} // namespace notestest
