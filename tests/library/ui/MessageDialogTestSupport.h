#pragma once

// What the message dialog tests share: both text systems in English or
// German, user preferences in a private folder, a session that counts how
// often the start-up screen was hidden, a recording dialog script, a fixed
// line measure, and the fixture of the windows' on-screen suites.

#include "common/PrivatePreferences.h"
#include "common/ProgramLanguages.h"
#include "common/QuietGUISession.h"
#include "common/RecordingScript.h"
#include "DialogWindowTestSupport.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuDialog_Message.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "tests/common/TestPaths.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <vector>

namespace qmtest {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;
using windowtest::WaitFor;

// A session that counts how often the start-up screen was hidden.
class CountingSession : public QuietGUISession, public VizuValidObj
{
public:
    void ShowStartupScreen(bool show) override { hidden += show ? 0 : 1; }
    bool IsValid() override { return valid; }

    std::atomic<int> hidden{0};
    bool valid = true;
};

// An object the remove and save questions name.
class Named : public VizuPrintObj
{
public:
    explicit Named(QString name) : m_name(std::move(name)) {}
    QString ToString() override { return m_name; }

private:
    QString m_name;
};

// A paragraph of n characters takes ceil(10 n / wrap width) lines of 14
// pixels; every wrap width asked for is kept.
class FixedMeasure
{
public:
    FixedMeasure()
    {
        VizuDialog_Message::SetLineMeasure([this](const QFont&, int32_t wrapWidth, const QString& paragraph) {
            wrapWidths.push_back(wrapWidth);
            return 14.0 * std::ceil(10.0 * paragraph.size() / wrapWidth);
        });
    }
    ~FixedMeasure() { VizuDialog_Message::SetLineMeasure({}); }
    FixedMeasure(const FixedMeasure&) = delete;
    FixedMeasure& operator=(const FixedMeasure&) = delete;

    // A paragraph of exactly that many lines at the wrap width.
    static QString Lines(int lines, int wrapWidth)
    {
        return QString(lines * wrapWidth / 10, QLatin1Char('x'));
    }

    std::vector<int32_t> wrapWidths;
};

// The modeless message windows now on screen.
inline std::vector<VizuDialog_Message*> OpenMessageWindows()
{
    std::vector<VizuDialog_Message*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<VizuDialog_Message*>(widget); window && window->isVisible())
            windows.push_back(window);
    return windows;
}

// The title as the window shows it, without the place of the modified mark.
inline QString ShownTitle(const QWidget& window)
{
    return window.windowTitle().remove(QStringLiteral("[*]"));
}

class DialogFixture : public ::testing::Test
{
protected:
    static QString NeverShowKey() { return QStringLiteral("QM1.9.0_NeverShowWarning_DialogTest"); }

    void SetUp() override
    {
        preferences.emplace(QStringList{NeverShowKey()});
        SetupProgramLocalization();
        UseBothTextSystems(QStringLiteral("en_US"));
        VizuGUIConstUtil_UI::Setup(session);
    }

    void TearDown() override
    {
        VizuGUIConstUtil_UI::Takedown();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        for (VizuDialog_Message* window : OpenMessageWindows())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VizuLanguages::Clear();
        TakedownProgramLocalization();
        preferences.reset();
    }

    // Records every dialog and answers with the given answer.
    void Script(DialogAnswer answer)
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            RecordingScript(shown, m_mutex, [answer](const DialogRequest&) { return answer; }));
    }
    std::vector<DialogRequest> Shown() const
    {
        const std::lock_guard lock(m_mutex);
        return shown;
    }
    static int Stored() { return VizuModule_Preferences::GetUserPref(NeverShowKey(), false).ToInt32(); }
    // A row of a table of optional dialogs: nothing shown or logged yet, the
    // stored answer, the service with or without its session, and the user's answer.
    void StartCase(int stored, bool withSession, DialogAnswer user)
    {
        shown.clear();
        log.Clear();
        VizuModule_Preferences::SetUserPref(NeverShowKey(), false, false, stored);
        if (withSession)
            VizuGUIConstUtil_UI::Setup(session);
        else
            VizuGUIConstUtil_UI::Takedown();
        Script(user);
    }

    std::optional<PrivatePreferences> preferences;
    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    VizuModule_Log::TestCapture log;
    mutable std::mutex m_mutex;
    std::vector<DialogRequest> shown;
};

// The on-screen suites of the dialog windows: skipped without a display
// server (the program's "_on_screen" test runs them under xvfb-run), with
// the platform's icons standing in for the program's.
class DialogsOnScreenFixture : public DialogFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        DialogFixture::SetUp();
        QDir().mkpath(qmtest::paths::Screenshots());
        const auto icon = [](QStyle::StandardPixmap which) {
            return std::make_shared<Picture>(QApplication::style()->standardIcon(which).pixmap(64).toImage());
        };
        VizuGUIConstUtil_UI::g_Icon_Error = icon(QStyle::SP_MessageBoxCritical);
        VizuGUIConstUtil_UI::g_Icon_Warning = icon(QStyle::SP_MessageBoxWarning);
        VizuGUIConstUtil_UI::g_Icon_Info = icon(QStyle::SP_MessageBoxInformation);
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        VizuGUIConstUtil_UI::g_Icon_Error.reset();
        VizuGUIConstUtil_UI::g_Icon_Warning.reset();
        VizuGUIConstUtil_UI::g_Icon_Info.reset();
        DialogFixture::TearDown();
    }

    // As "library_<name>_<language>.png", the language as its first two letters.
    static void SaveScreenshot(QWidget& window, const QString& name, const QString& language)
    {
        windowtest::SaveWindowScreenshot(window, QStringLiteral("library_%1_%2").arg(name, language.left(2)));
    }
};

} // namespace qmtest
