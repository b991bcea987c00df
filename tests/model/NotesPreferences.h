#pragma once

// The user preferences with the notes' display defaults in a private folder,
// and a notes file written as the save writes it.

#include "framework/Dictionary.h"
#include "framework/XmlDocument.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuXMLExportOptions.h"
#include "model/base/QMPrefs.h"
#include "model/notes/QMNotes.h"
#include "tests/common/PrivatePreferences.h"

#include <memory>
#include <QString>

namespace notestest {

// The user preferences in a private folder for the life of a test, with the
// defaults the session declares for the notes and the remove question's key.
class NotePreferences : public qmtest::PrivatePreferences
{
public:
    NotePreferences() : PrivatePreferences({QMPrefs::kNeverShowRemoveNote.Key()}, Defaults()) {}

    static void Set(const QString& key, const Variant& value)
    {
        VizuModule_Preferences::SetUserPref(key, false, false, value);
    }
    static Variant Get(const QString& key) { return VizuModule_Preferences::GetUserPref(key, false); }

private:
    static DictionaryPtr Defaults()
    {
        const DictionaryPtr defaults = qmtest::TableDefaults({&QMPrefs::kIncludeMasterSpreadStories});
        QMNotes::AddUserPrefDefaults(*defaults);
        return defaults;
    }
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
