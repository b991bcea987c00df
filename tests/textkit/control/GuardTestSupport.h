/*
 * Lets commands that may raise a warning dialog run in a test with nobody there to answer it.
 * GuardWarnings puts process-wide state in place (preference folders, preferences, language,
 * dialog script and a quiet GUI session) and takes it down again when destroyed, so it must
 * outlive the commands under test, and two must not overlap. LoadWithMarker is independent of it:
 * it loads a state through Load and then swaps a placeholder letter for a real marker object.
 */
#pragma once

// Shared by the tests of the text control's commands over protected markers:
// the delete guard's warning answered and noted instead of shown, and a
// footnote marker put where a state's "¤" stands.

#include "common/TestHome.h"
#include "KeyTestSupport.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "tests/common/QuietGUISession.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <QCoreApplication>

namespace controltest {

// The guard's warnings, by text key, while it lives.
class GuardWarnings
{
public:
    GuardWarnings()
    {
        VizuConstUtil_Busy::Setup();
        // Temporary folders keep the test away from the preference folders of the user and the
        // machine.
        VizuModule_FolderItem::g_PrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("machine")));
        VizuModule_Preferences::Setup({QMModule_FTC::kNeverShowCannotDeleteCharacter.Key()},
                                      std::make_shared<Dictionary>(), std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        // Clears languages left from earlier set-ups before adding the one used here.
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(QStringLiteral("en_US"));
        // The script notes the text key of each request and answers OK at once. It captures this,
        // so it must be removed before the object goes.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](
                                                          const VizuGUIConstUtil_UI::DialogRequest& request) {
            keys << request.textKey;
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
    }
    ~GuardWarnings()
    {
        // Pending events run while the session and the script are still in place.
        QCoreApplication::processEvents();
        VizuGUIConstUtil_UI::Takedown();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    // A copy would take the shared state down a second time, and the script would still write to
    // the first object.
    GuardWarnings(const GuardWarnings&) = delete;
    GuardWarnings& operator=(const GuardWarnings&) = delete;

    QStringList keys;
};

// The state loaded with a footnote marker where "¤" stands (one, in the
// first paragraph), the undo history empty.
inline void LoadWithMarker(FormattedTextWidget& control, const QString& state)
{
    control.AllowPictures = true;
    // The placeholder is one character, like the marker, so the offsets of caret and selection
    // stay right: "a|b¤c" loads as "abFc" with the marker's place at 2. The first "F" of the
    // paragraph is taken, so no other may stand before it.
    Load(control, QString(state).replace(QChar(0xA4), QLatin1Char('F')));
    FTDocument& document = *control.getDoc();
    const int32_t at =
        static_cast<int32_t>(document.getParagraph(0)->getText(true).indexOf(QLatin1Char('F')));
    ASSERT_GE(at, 0);
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    // Selection and caret are saved first, because the swap below deselects and moves the
    // insertion point.
    const bool selected = document.isSelected(false);
    document.getSelectionRange(from, to);
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    document.deselectAll();
    document.deleteSegment(document.newInsertionOffset(0, at).get(),
                           document.newInsertionOffset(0, at + 1).get());
    document.setInsertionPoint(0, at, false);
    document.insertObject(
        FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, &control, QStringLiteral("u9")));
    document.setInsertionPoint(caret.get(), true);
    if (selected) document.selectSegment(from, to);
    document.setAnchor();
    // The swap is preparation, so no step of it may stay undoable in the test.
    control.getUndoManager()->clear();
    control.update(true, true, 0);
}

} // namespace controltest
