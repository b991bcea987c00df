/*
 * Builds a small document on disk, loads it and gives the tests the steps to drive its preview
 * window. PreviewFixture sets up the program-wide modules first, then Load() writes the entries of
 * PackageEntries() into a temporary folder and loads them, and WindowOf() fetches the resulting
 * window from the registry. A test usually calls ShowWindow(), changes the assignment and then
 * calls Notify(), because changes reach the window only through a notification. TearDown() goes
 * the other way and takes down the assignments before the factory and the modules they depend on.
 */
#pragma once

// What the preview window's tests share: a lone assignment of a hand-made
// package with a master spread M1 and the spreads S1, S2 and S3 (S3 without a
// page preview), each with stories, loaded in the language asked for, its
// preview window made by the window layer's factory, the display
// preferences in a private folder, and notifications delivered as the
// session delivers them.

#include "framework/Dictionary.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/AssignmentTestSupport.h"
#include "model/base/QMPrefs.h"
#include "model/notes/QMNotes.h"
#include "model/SpreadFixtures.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/PrivatePreferences.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMPreviewWindow.h"
#include "WindowModulesSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QTest>

namespace previewtest {

using assignmenttest::AssignmentSession;

// The display and navigation preferences with the session's defaults.
class PreviewPreferences : public qmtest::PrivatePreferences
{
public:
    // Defaults() has to be static, as it runs before the base class is constructed.
    PreviewPreferences() : PrivatePreferences({}, Defaults()) {}
    static DictionaryPtr Defaults()
    {
        const DictionaryPtr defaults = qmtest::TableDefaults(
            {&QMPrefs::kShowNotes, &QMPrefs::kShowStoryOverlays, &QMPrefs::kIncludeMasterSpreadStories,
             &QMPrefs::kIncludePasteBoardStories, &QMPrefs::kShowEmptyStories, &QMPrefs::kShowLockedStories,
             &QMPrefs::kSortStories, &QMPrefs::kShowStyleDetails, &QMPrefs::kShowOriginalText,
             &QMPrefs::kShowStyleRunTags, &QMPrefs::kShowInvisibles, &QMPrefs::kWrapText});
        // Adds the notes' own defaults to the same dictionary, so the table above needs no keys
        // for them.
        QMNotes::AddUserPrefDefaults(*defaults);
        return defaults;
    }
    // Passes the same flag after the key as Set() does, so a value set by a test is read back from
    // the same place.
    static bool Get(const char* key)
    {
        return VizuModule_Preferences::GetUserPref(QString::fromLatin1(key), false).ToBool();
    }
    static void Set(const char* key, bool value)
    {
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, false, Variant(value));
    }
};

// Has the signature QMAssignmentWindow::SetFactory() expects. Any ID other than the two real
// windows gets a plain QMAssignmentWindow, so an assignment can ask for its other windows without
// these tests needing their classes.
inline QWidget* MakeWindow(int32_t id, int32_t left, int32_t top,
                           const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMPreviewWindow::kWindowID) return QMPreviewWindow::New(left, top, assignment);
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

// M1 (master, one frame), S1 (stories A and B side by side), S2 (story C),
// S3 (story D, no pages and so no preview). Spread indexes: M1 0, S1 1, S2 2, S3 3.
// With edited, the package as the program keeps the edited text: story D emptied.
inline std::vector<qmtest::PackageEntry> PackageEntries(bool edited = false)
{
    using modeltest::FrameXml;
    using modeltest::LetterSpreadXml;
    // The mimetype entry stays first, as the package format wants it. The last two numbers of a
    // frame's matrix are its offset: f1 and f2 lie at x 50 and x 300 with the same y of -300,
    // which puts story A to the left of story B. An empty page list, as for ud0, gives a spread
    // without pages.
    std::vector<qmtest::PackageEntry> entries{
        {"mimetype", "application/vnd.adobe.indesign-idml-package"},
        {"designmap.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Document "
         "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" Self=\"d\">\n"
         "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ua0.xml\"/>\n"
         "<idPkg:Spread src=\"Spreads/Spread_ub0.xml\"/>\n<idPkg:Spread src=\"Spreads/Spread_uc0.xml\"/>\n"
         "<idPkg:Spread src=\"Spreads/Spread_ud0.xml\"/>\n</Document>\n"},
        {"Resources/Preferences.xml", assignmenttest::DocumentPreferences()},
        {"Resources/Graphic.xml", storiestest::ReadFixture(QStringLiteral("Graphic.xml")).toUtf8()},
        {"Resources/Styles.xml", storiestest::ReadFixture(QStringLiteral("Styles.xml")).toUtf8()},
        {"MasterSpreads/MasterSpread_ua0.xml",
         LetterSpreadXml("ua0", {"A"}, FrameXml("fm", "um", 0, 0, 300, 50, "1 0 0 1 100 200"), true)
             .toUtf8()},
        {"Spreads/Spread_ub0.xml",
         LetterSpreadXml("ub0", {"1"},
                         FrameXml("f1", "u1", 0, 0, 200, 100, "1 0 0 1 50 -300") +
                             FrameXml("f2", "u2", 0, 0, 200, 100, "1 0 0 1 300 -300"))
             .toUtf8()},
        {"Spreads/Spread_uc0.xml",
         LetterSpreadXml("uc0", {"2"}, FrameXml("f3", "u3", 0, 0, 200, 100, "1 0 0 1 50 -300")).toUtf8()},
        {"Spreads/Spread_ud0.xml",
         LetterSpreadXml("ud0", {}, FrameXml("f4", "u4", 0, 0, 200, 100, "1 0 0 1 50 -300")).toUtf8()},
    };
    // Each ID must match a story named by a frame above, and its file name must follow the same
    // ID: u1 becomes Stories/Story_u1.xml. A new frame needs its story added here.
    for (const char* id : {"u1", "u2", "u3", "u4", "um"}) {
        const QString name = QString::fromLatin1(id);
        // The condition covers both tests and the sum belongs to its last branch, so with edited
        // set u4 gets an empty text, while u1 still gets "Text of u1".
        const QString text =
            edited && name == QLatin1String("u4") ? QString() : QStringLiteral("Text of ") + name;
        entries.push_back(
            {QStringLiteral("Stories/Story_%1.xml").arg(name), storiestest::TextStory(name, text).toUtf8()});
    }
    return entries;
}

class PreviewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the modules, languages, dialog answers and window factory must be in
        // place before Load(), which already makes windows and reads captions.
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        // Swallows localization alerts, which would otherwise interrupt a test run that has nobody
        // to answer them.
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        UseLanguage(false);
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        // Answers every dialog request with OK at once, so no test waits for a user.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        VizuModule_WindowManager::Setup();
        // Set before Load(), since the windows an assignment makes while loading come from this
        // factory.
        QMAssignmentWindow::SetFactory(MakeWindow);
        QDir().mkpath(qmtest::paths::Screenshots());
        assignment = Load(QStringLiteral("preview"));
        // A failed assertion here makes GoogleTest skip the test's body but still call TearDown(),
        // which is why that checks the assignment for null.
        ASSERT_TRUE(assignment);
        window = WindowOf(assignment);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // Destructor() is called explicitly, not left to the last shared pointer, so the
        // assignments are taken down while the window manager and the other modules still exist.
        for (const auto& loaded : others)
            loaded->Destructor();
        if (assignment) assignment->Destructor();
        // The factory is static and would outlive this fixture, so it is emptied for the tests
        // that follow.
        QMAssignmentWindow::SetFactory({});
        windowmodules::TakeDown();
        QMModule_LoadInfo::Clear();
    }

    static void UseLanguage(bool german) { windowmodules::UseLanguage(german); }

    // The package in a folder of its own with the page previews of M1, S1 and S2.
    std::shared_ptr<QMAssignment> Load(const QString& name, bool load = true)
    {
        // Gives null when writing, opening or loading fails, so callers must check the result.
        // With load false the assignment is opened but has no loaded content.
        const QString folder = qmtest::MakeTempFolder(name);
        QDir(folder).mkpath(QStringLiteral("Previews"));
        if (!qmtest::WritePackage(folder + QStringLiteral("/Original.idml"), PackageEntries()) ||
            !qmtest::WritePackage(folder + QStringLiteral("/Frettled.idml"), PackageEntries(true)))
            return nullptr;
        // Each page has its own colour, so a picture shows which spread is drawn. S3 has no page
        // and therefore no entry.
        const std::pair<const char*, QColor> previews[] = {{"ua000", QColor(0xC0, 0xE0, 0xC0)},
                                                           {"ub000", QColor(0xE0, 0xE0, 0xF0)},
                                                           {"uc000", QColor(0xF0, 0xE0, 0xD0)}};
        for (const auto& [page, colour] : previews)
            modeltest::WriteJpeg(
                folder +
                    QStringLiteral("/Previews/%1.jpg").arg(IDML_Global::GetIDMLID(QString::fromLatin1(page))),
                612, 792, colour);
        auto loaded = QMAssignment::New(session);
        // A named object, not a temporary, so that it lasts through both the opening and the
        // loading.
        VizuModule_Log::TestCapture quiet;
        if (!loaded->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true)) return nullptr;
        if (load && !loaded->Load_Action()) return nullptr;
        return loaded;
    }

    // Gives null when no window is registered under the ID as well as when it is of another class,
    // since qobject_cast passes null through.
    static QMPreviewWindow* WindowOf(const std::shared_ptr<QMAssignment>& loaded)
    {
        return qobject_cast<QMPreviewWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(loaded.get(), QMPreviewWindow::kWindowID));
    }

    // The window again, made in the language asked for.
    void RemakeWindow(bool german)
    {
        // The language comes first because the window takes its captions when it is made. The old
        // window leaves the registry before the new one takes its ID, and pointers a test kept to
        // the old window or its controls must not be used afterwards.
        UseLanguage(german);
        VizuModule_WindowManager::UnregisterWindow(assignment.get(), QMPreviewWindow::kWindowID);
        window = QMPreviewWindow::New(535, 50, assignment);
        VizuModule_WindowManager::RegisterWindow(assignment.get(), QMPreviewWindow::kWindowID, window);
    }
    // Lets the window paint what it shows before it is grabbed; its place
    // (left 535) would put its right part off the test display's screen.
    void SaveScreenshot(QMPreviewWindow* shown, const QString& name)
    {
        shown->move(0, shown->y());
        // In a helper, a failed ASSERT ends only the helper: the test is marked as failed but goes
        // on after the call.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(200);
        windowtest::SaveWindowScreenshot(*shown, name);
    }

    // Marks the window showing, which sets its codes, and notifies it.
    void ShowWindow()
    {
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true,
                                                      false);
        Notify(QStringLiteral("Set Preview window to be showing."));
    }
    // As the session delivers a notification to its current assignment's windows.
    void Notify(const QString& message, const std::shared_ptr<QMAssignment>& to = {})
    {
        const auto& target = to ? to : assignment;
        // A copy of the list, so that a window adding or removing a listener during its update
        // does not disturb the loop.
        const std::vector<VizuListenerObj*> listeners = target->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        // Cleared only after the last listener, so that all of them see the same change codes. A
        // test that wants to look at the codes left by an update has to call the listeners itself.
        target->SetChanged(VizuSubjectObj::kChangedAll, false);
        // Runs the paint and layout events that the update has queued, so the caller sees their
        // results on return.
        QApplication::processEvents();
    }
    void ResizeContent(int width, int height)
    {
        // Measures the height taken by what lies outside the content, such as the menu bar. If a
        // window 474 high has a content of 450, the difference is 24, and asking for 1000 by 600
        // resizes the window to 1000 by 624.
        const int bar = window->height() - window->ContentSize().height();
        window->resize(width, height + bar);
        QApplication::processEvents();
    }
    void SelectSpread(int32_t index)
    {
        // The index counts the master spread too: 0 is M1 and 3 is S3. Selecting alone does not
        // update the window, so the notification follows.
        Spreads()->SelectCurrentByIdx(index);
        Notify(QStringLiteral("Set Spread"));
    }

    std::shared_ptr<QMSpreads> Spreads() const { return assignment->cp_Spreads(); }
    std::shared_ptr<QMStories> Stories() const { return assignment->cp_Stories(); }

    modeltest::LetterDocument letter;
    // Declared before the session and the assignments, so it is constructed earlier and destroyed
    // later, and the private preferences hold for as long as anything may read them.
    PreviewPreferences preferences;
    std::shared_ptr<AssignmentSession> session = std::make_shared<AssignmentSession>();
    std::shared_ptr<QMAssignment> assignment;
    // Further assignments a test has loaded; whatever is put here is taken down by TearDown()
    // before the main one.
    std::vector<std::shared_ptr<QMAssignment>> others;
    // A plain pointer to the registered window, which the fixture does not delete; RemakeWindow()
    // points it at the new one.
    QMPreviewWindow* window = nullptr;
};

} // namespace previewtest
