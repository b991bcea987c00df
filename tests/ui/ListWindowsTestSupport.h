/*
 * Gives window tests a fixture that owns a private preference set, a recording session and one
 * assignment loaded from a package in a temporary folder. SetUp installs MakeWindow as the window
 * factory and links the session to the assignment; Load or LoadSample then puts a package in the
 * folder and loads it. Notifications reach the windows by two paths: what the assignment sends
 * goes through DeliveringSession, which records and forwards it, while the fixture's own Notify
 * calls the listeners directly and then clears the change flags. SizedPackageEntries builds the
 * input for tests that depend on page counts and sizes.
 */
#pragma once

// What the tests of the assignment's list and property windows share: a lone
// assignment of a package (a hand-made one or a sample), loaded with the
// program's windows kProperties to kFrettling (the preview keeps the model's least form), a
// session that records its notifications and delivers them to the
// assignment's windows as the program's session does, and both languages.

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
#include "model/SpreadFixtures.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/PrivatePreferences.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMPropertiesWindow.h"
#include "ui/QMSpreadListWindow.h"
#include "ui/QMStoryListWindow.h"
#include "ui/QMStyleListWindow.h"
#include "WindowModulesSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>

namespace listwindowstest {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

// The preferences the windows and the story collection read, as the session declares them.
class ListPreferences : public qmtest::PrivatePreferences
{
public:
    ListPreferences()
        : PrivatePreferences({},
                             qmtest::TableDefaults(
                                 {&QMPrefs::kShowOriginalText, &QMPrefs::kShowStyleRunTags,
                                  &QMPrefs::kShowStyleDetails, &QMPrefs::kShowInvisibles, &QMPrefs::kWrapText,
                                  &QMPrefs::kShowLockedStories, &QMPrefs::kShowEmptyStories,
                                  &QMPrefs::kIncludeMasterSpreadStories, &QMPrefs::kIncludePasteBoardStories,
                                  &QMPrefs::kSortStories, &QMPrefs::kWindowShowStoryList,
                                  &QMPrefs::kWindowShowStyleList, &QMPrefs::kWindowShowSpreadList}))
    {
    }
    static bool Get(const QString& key) { return VizuModule_Preferences::GetUserPref(key, false).ToBool(); }
    static void Set(const QString& key, bool value)
    {
        VizuModule_Preferences::SetUserPref(key, false, false, value);
    }
};

// Records what the assignment sends and hands it to the assignment's windows.
class DeliveringSession : public assignmenttest::AssignmentSession
{
public:
    void NotifyAllListeners(const QString& message) override
    {
        // Recording comes first, so a message that a window sends in answer is recorded after the
        // one that caused it.
        AssignmentSession::NotifyAllListeners(message);
        const auto target = assignment.lock();
        // Empty until SetUp links the two, and again once the assignment is gone; the message is
        // then recorded but delivered to no window.
        if (!target) return;
        // A copy of the list, so a window that registers or unregisters while it is notified does
        // not disturb the loop.
        const std::vector<VizuListenerObj*> listeners = target->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
    }
    // Weak, so the session does not keep alive the assignment that was created with it.
    std::weak_ptr<QMAssignment> assignment;
};

// Has the signature that QMAssignmentWindow::SetFactory takes. The defaults are handed to
// FirstOpenPlace, and its answer is what the window classes below receive.
inline QWidget* MakeWindow(int32_t id, int32_t defaultLeft, int32_t defaultTop,
                           const std::shared_ptr<QMAssignment>& assignment)
{
    // Where the program's own factory opens them.
    const QPoint place = QMModule_Windows::FirstOpenPlace(id, defaultLeft, defaultTop);
    const int32_t left = place.x();
    const int32_t top = place.y();
    switch (id) {
    case QMFrettlingWindow::kWindowID:
        return QMFrettlingWindow::New(left, top, assignment);
    case QMSpreadListWindow::kWindowID:
        return QMSpreadListWindow::New(left, top, assignment);
    case QMStyleListWindow::kWindowID:
        return QMStyleListWindow::New(left, top, assignment);
    case QMStoryListWindow::kWindowID:
        return QMStoryListWindow::New(left, top, assignment);
    case QMPropertiesWindow::kWindowID:
        return QMPropertiesWindow::New(left, top, assignment);
    // An id without a case above gets the plain base window, which is not given the computed
    // place.
    default:
        return new QMAssignmentWindow(id, assignment);
    }
}

// A spread file of pages of the size, side by side from the spine (the
// first pages left of it), with the items given.
inline QString SizedSpreadXml(const QString& self, int pages, double width, double height,
                              const QString& items = {}, bool master = false)
{
    // Each page's id is the spread's id plus its index as two hexadecimal digits: the second page
    // of "ub0" is "ub001". The names count from 1.
    QString body;
    // The last page starts at x = 0 and the others lie to its left. Two pages 595 wide get the
    // offsets 595 * (0 - 2 + 1) = -595 and 0; a single page gets 0 and so lies right of the spine.
    // Half the height is subtracted in y, -421 for 842, which centres the pages vertically on the
    // origin.
    for (int i = 0; i < pages; ++i)
        body +=
            modeltest::PageXml(self + QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')),
                               QString::number(i + 1), QStringLiteral("0 0 %1 %2").arg(height).arg(width),
                               QStringLiteral("1 0 0 1 %1 %2").arg(width * (i - pages + 1)).arg(-height / 2));
    // The items follow the pages in the file and are inserted as given, so their coordinates must
    // already suit the page offsets above.
    return modeltest::SpreadFileXml(self, pages, body + items, master);
}

// The small package of the model's tests with its three spreads (the
// master "ua0", then "ub0" and "uc0") made of pages of the sizes given.
struct SpreadSizes
{
    int masterPages = 1;
    int firstPages = 1;
    // Two pages put one on each side of the spine.
    int secondPages = 2;
    double pageWidth = 595;
    double pageHeight = 842;
    // Goes into the document preferences alone; the page counts above are not adapted to it.
    bool facingPages = true;
};

// Starts from the standard entries and swaps the bytes of four of them, found by name. The rest
// stay as they were, and a name that is not found is passed over without an error.
inline std::vector<qmtest::PackageEntry> SizedPackageEntries(const SpreadSizes& sizes)
{
    std::vector<qmtest::PackageEntry> entries = assignmenttest::PackageEntries();
    // Builds a whole new spread file with no items, so whatever page items the standard spread
    // held are not carried over.
    const auto spread = [&sizes](const char* self, int pages, bool master) {
        return SizedSpreadXml(QString::fromLatin1(self), pages, sizes.pageWidth, sizes.pageHeight, {}, master)
            .toUtf8();
    };
    // Kept in a local because the loop below passes on its constData() pointer, which is valid
    // only while this array lives.
    const QByteArray document = QStringLiteral("<DocumentPreference PageWidth=\"%1\" PageHeight=\"%2\" "
                                               "FacingPages=\"%3\"/>")
                                    .arg(sizes.pageWidth)
                                    .arg(sizes.pageHeight)
                                    .arg(sizes.facingPages ? "true" : "false")
                                    .toUtf8();
    for (qmtest::PackageEntry& entry : entries) {
        if (entry.name == QStringLiteral("Resources/Preferences.xml"))
            entry.bytes = assignmenttest::DocumentPreferences(document.constData());
        if (entry.name == QStringLiteral("Spreads/Spread_ub0.xml"))
            entry.bytes = spread("ub0", sizes.firstPages, false);
        if (entry.name == QStringLiteral("Spreads/Spread_uc0.xml"))
            entry.bytes = spread("uc0", sizes.secondPages, false);
        if (entry.name == QStringLiteral("MasterSpreads/MasterSpread_ua0.xml"))
            entry.bytes = spread("ua0", sizes.masterPages, true);
    }
    return entries;
}

class ListWindowsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        // Replaces the alert with one that does nothing, so a localization problem cannot stop a
        // test with a message.
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        // Needs the language data added just above. Tests start in English and switch with
        // UseLanguage(true).
        UseLanguage(false);
        // Static state that outlives a test, so it is set anew each time.
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        // Answers each dialog request with a default DialogAnswer, so no test waits for a user.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const DialogRequest&) { return DialogAnswer{}; });
        VizuModule_WindowManager::Setup();
        QMModule_LoadInfo::Clear();
        QMAssignmentWindow::SetFactory(MakeWindow);
        // The assignment was made together with the fixture, before SetUp; from here on its
        // notifications also reach its windows.
        session->assignment = assignment;
        folder = qmtest::MakeTempFolder(QStringLiteral("lists"));
        QDir(folder).mkpath(QStringLiteral("Previews"));
    }
    void TearDown() override
    {
        // The assignment is shut down first, while the window modules are still up; the events
        // left over are flushed last.
        assignment->Destructor();
        QMAssignmentWindow::SetFactory({});
        windowmodules::TakeDown();
        windowtest::FlushEvents();
    }

    static void UseLanguage(bool german) { windowmodules::UseLanguage(german); }

    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // Opens and loads the package; the load's log is kept out of the test's capture.
    void Load(const std::vector<qmtest::PackageEntry>& entries)
    {
        // A failed ASSERT leaves this helper but not the calling test, which runs on unless it
        // checks HasFatalFailure().
        ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), entries));
        LoadOriginal();
    }
    // A copy of the sample, which is read-only.
    void LoadSample(const QString& name)
    {
        // Both loaders use this one file name, whatever the sample is called.
        const QString target = Path("Original.idml");
        // QFile::copy does not overwrite, so a second package in the same test fails here.
        ASSERT_TRUE(QFile::copy(qmtest::paths::Samples(u"/idml/") + name, target));
        // The copy takes over the sample's read-only permissions, so writing is allowed again
        // before the load.
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        LoadOriginal();
    }
    void LoadOriginal()
    {
        // Captures the log until this method returns, which covers both the opening and the load.
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
        ASSERT_TRUE(assignment->Load_Action());
        // Drops what the load sent, so a test sees just the messages and codes of its own steps.
        session->messages.clear();
        session->codes.clear();
    }

    // Finds the window by the class's own kWindowID; the result is null if the registered window
    // is not a W.
    template <class W> W* Window() const
    {
        return qobject_cast<W*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), W::kWindowID));
    }
    // Marks the window showing, which sets its codes, and notifies the windows.
    void ShowWindow(int32_t id)
    {
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), id, true, false);
        Notify(QStringLiteral("Set window to be showing."));
    }
    // As the session delivers a notification to its current assignment's windows.
    void Notify(const QString& message)
    {
        // Goes past the session, so this message does not appear in session->messages.
        const std::vector<VizuListenerObj*> listeners = assignment->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        // Cleared after the loop, so each window can still read what changed while it handles the
        // message.
        assignment->SetChanged(VizuSubjectObj::kChangedAll, false);
        // Runs the events the windows have queued, so that a test can check their state right
        // after the call.
        QApplication::processEvents();
    }
    std::shared_ptr<QMStories> Stories() const { return assignment->cp_Stories(); }
    std::shared_ptr<QMSpreads> Spreads() const { return assignment->cp_Spreads(); }

    // Declared first, so the private preferences are in place before the session and the
    // assignment are made and are destroyed after them.
    ListPreferences preferences;
    std::shared_ptr<DeliveringSession> session = std::make_shared<DeliveringSession>();
    // Must stay below the session, which its initializer uses.
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    QString folder;
};

} // namespace listwindowstest
