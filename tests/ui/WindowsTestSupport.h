#pragma once

// What the window tests share: the session's fixture (private folders, a
// captured log, scripted library dialogs) with the program's windows
// installed, both text systems in a language of the test, and a session
// whose quits are counted.

#include "app/application/QMModule_WindowFactory.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "common/TextFit.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "tests/app/SessionTestSupport.h"
#include "tests/common/TestPaths.h"
#include "ui/QMModule_Windows.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <QTimer>

namespace windowstest {

using windowtest::WhenShown;

// The title as the window shows it, without the place of the modified mark.
inline QString ShownTitle(const QWidget* window)
{
    return QString(window->windowTitle()).remove(QStringLiteral("[*]"));
}

// A session that counts the quits asked of it instead of quitting.
class QuitCountingSession : public QMSession
{
public:
    void Quit() override { ++quits; }
    int quits = 0;
};

class WindowsFixture : public sessiontest::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        qmtest::SetupProgramLocalization();
        UseLanguage(QStringLiteral("en_US"));
        QMModule_Windows::Setup();
        QDir().mkpath(qmtest::paths::Screenshots());
    }

    void TearDown() override
    {
        SessionFixture::TearDown();
        VizuModule_Tasks::Testing::SetEventPump({});
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        windowtest::FlushEvents();
    }

    void UseLanguage(const QString& code)
    {
        m_Language = code;
        qmtest::UseBothTextSystems(code);
    }
    // "<name>_<language>", the name of a screenshot in the test's language.
    QString ShotName(const QString& name) const { return name + QLatin1Char('_') + m_Language.left(2); }

    std::shared_ptr<QuitCountingSession> NewCountingSession()
    {
        auto session = std::make_shared<QuitCountingSession>();
        session->Constructor(true);
        sessions.push_back(session);
        VizuModule_Preferences::LoadAllPrefs();
        return session;
    }

private:
    QString m_Language;
};

} // namespace windowstest
