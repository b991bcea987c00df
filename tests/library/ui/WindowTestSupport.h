/*
 * Surrounds each window test with a running window manager and offers a window that writes down
 * which of its hooks ran. The fixture's subject maps window IDs to names and preference keys, so a
 * saved position goes from the manager through the subject's key into a preference, where the test
 * reads it back as text. Log lines are captured alongside and counted by their content. The
 * recording window answers the base window's questions from flags the test sets beforehand.
 */
#pragma once

// A fixture with the window manager, preferences in a private folder
// and a log capture; and helpers for deferred deletes and real windows.

#include "common/FakeGUISubject.h"
#include "common/GuiTestHelpers.h"
#include "common/PrivatePreferences.h"
#include "common/RunningTask.h"
#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "framework/MenuItem.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindow.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Stands in the global namespace, as QString does, because GoogleTest finds PrintTo through the
// argument's namespace. Failures then show the text itself.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace windowtest {

// The window manager over preferences in a folder of their own, with the
// frame keys the test subject declares (empty by default, as the session
// declares them).
class WindowManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto defaults = std::make_shared<Dictionary>();
        // These keys must match the ones given to the subject below, so that each named window has
        // a declared preference.
        for (const char* key :
             {"Test_WindowPosition_Document", "Test_WindowPosition_Main", "Test_WindowPosition_Tool"})
            defaults->SetValue(QString::fromUtf8(key), QString());
        // Comes before the window manager's Setup; TearDown releases the two in the opposite
        // order.
        preferences.emplace(QStringList{}, defaults);
        VizuModule_WindowManager::Setup();
        subject = std::make_shared<FakeSubject>();
        subject->names = {
            {1, QStringLiteral("Main")}, {10, QStringLiteral("Document")}, {11, QStringLiteral("Tool")}};
        subject->keys = {{1, QStringLiteral("Test_WindowPosition_Main")},
                         {10, QStringLiteral("Test_WindowPosition_Document")},
                         {11, QStringLiteral("Test_WindowPosition_Tool")}};
    }

    void TearDown() override
    {
        // Closing comes first, then the deletions it deferred, and the preferences go last so that
        // they outlast both.
        VizuModule_WindowManager::Takedown();
        FlushEvents();
        // Drops screen areas a test may have put in place, which would otherwise carry over into
        // the next test.
        VizuModule_WindowManager::Testing::SetScreenAreas(std::nullopt);
        preferences.reset();
    }

    QString Pref(const QString& key) const
    {
        return VizuModule_Preferences::GetUserPref(key, false).ToText();
    }
    // Counts lines that contain the text anywhere, so a fragment such as "window to be showing."
    // matches whatever the window's name. A line counts once even if it holds the text twice.
    int Logged(const QString& text) const
    {
        int n = 0;
        for (const QString& line : log.Messages())
            n += line.contains(text) ? 1 : 0;
        return n;
    }

    std::optional<qmtest::PrivatePreferences> preferences;
    std::shared_ptr<FakeSubject> subject;
    // Exists before SetUp runs, so a test that needs an exact count of general messages should
    // clear it first.
    VizuModule_Log::TestCapture log;
};

// A base window that records the events it is given, in a list that outlives it.
class TestWindow : public VizuWindow
{
    Q_OBJECT

public:
    // By default each window gets a list of its own; passing the same list to several windows
    // records their events in one common order.
    explicit TestWindow(std::shared_ptr<QStringList> record = std::make_shared<QStringList>())
        : events(std::move(record))
    {
        resize(400, 300);
    }

    std::shared_ptr<QStringList> events;
    // Answers for the three Cancel hooks, read at the moment each is asked, so a test can change
    // them between attempts.
    bool cancelClose = false;
    bool cancelNotify = false;
    bool cancelQuit = false;
    int paints = 0;
    int topAtSetup = 0;

protected:
    bool CancelClose() override
    {
        Record("CancelClose");
        return cancelClose;
    }
    // Leaves no entry in the list, unlike the other two Cancel hooks, so expected sequences must
    // not include it.
    bool CancelNotify() override { return cancelNotify; }
    bool CancelQuit() override
    {
        Record("CancelQuit");
        return cancelQuit;
    }
    // This hook and the other plain recorders do not call the base class, so nothing the base does
    // in them happens here.
    void ClearWindow() override { Record("Clear"); }
    void Close() override { Record("Close"); }
    void Quit() override { Record("Quit"); }
    void Resize() override { Record("Resize"); }
    void Setup(VizuSubjectObj*) override
    {
        // Keeps the top edge as it is during Setup, since the window may be moved later.
        topAtSetup = geometry().top();
        Record("Setup");
    }
    void UpdateUI(const QString& message) override { Record("UpdateUI: " + message); }
    void UpdateUIAsBusy(const QString& message) override { Record("UpdateUIAsBusy: " + message); }
    void Takedown() override { Record("Takedown"); }
    void paintEvent(QPaintEvent* event) override
    {
        // Paints are counted apart from the list, because their number depends on the window
        // system and would upset exact sequences.
        ++paints;
        VizuWindow::paintEvent(event);
    }

private:
    void Record(const QString& event) { *events << event; }
};

using qmtest::RunningTask;

} // namespace windowtest
