#pragma once

// What the message dialog tests share: both text systems in English or
// German, user preferences in a private folder, a session that counts how
// often the start-up screen was hidden, a recording dialog script, a fixed
// line measure, and a way to act in the modal window while it is open.

#include "common/TestHome.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuDialog_Message.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <thread>
#include <vector>

namespace qmtest {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

class CountingSession : public VizuGUISessionObj, public VizuValidObj
{
public:
    void ShowStartupScreen(bool show) override { hidden += show ? 0 : 1; }
    void SetStartupScreenText(const QString&, bool) override {}
    void SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>&, bool) override {}
    void SetStartupScreenTitle(const QString&, bool) override {}
    bool IsValid() override { return valid; }

    std::atomic<int> hidden{0};
    bool valid = true;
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

// Runs the action on the modal message window once it is open (from inside
// its event loop); a test then calls the dialog as the program would.
inline void WhenOpen(std::function<void(VizuDialog_Message&)> action)
{
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        auto* window = qobject_cast<VizuDialog_Message*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(*window);
    });
    poll->start();
}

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

// Lets events flow until the condition holds (false when it never did).
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class DialogFixture : public ::testing::Test
{
protected:
    static QString NeverShowKey() { return QStringLiteral("QM1.9.0_NeverShowWarning_DialogTest"); }

    void SetUp() override
    {
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(MakeTempFolder(QStringLiteral("machine")));
        VizuModule_Preferences::Setup({NeverShowKey()}, std::make_shared<Dictionary>(),
                                      std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        UseLanguage(QStringLiteral("en_US"));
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
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }

    // Both text systems in the language ("en_US" or "de_DE").
    static void UseLanguage(const QString& code)
    {
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(code);
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(code);
    }

    // Records every dialog and answers with the given answer.
    void Script(DialogAnswer answer)
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this, answer](const DialogRequest& request) {
            const std::lock_guard lock(m_mutex);
            shown.push_back(request);
            return answer;
        });
    }
    std::vector<DialogRequest> Shown() const
    {
        const std::lock_guard lock(m_mutex);
        return shown;
    }
    static int Stored() { return VizuModule_Preferences::GetUserPref(NeverShowKey(), false).ToInt32(); }

    std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>();
    VizuModule_Log::TestCapture log;
    mutable std::mutex m_mutex;
    std::vector<DialogRequest> shown;
};

} // namespace qmtest
