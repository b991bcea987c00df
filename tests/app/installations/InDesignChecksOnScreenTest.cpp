// The dialogs of the layout-application checks and of the choice per job in
// real windows on a display server, in English and German: each is saved as
// a screenshot and answered with a click, as a user would. Offscreen the suite
// skips itself; the program's "_on_screen" test runs it under xvfb-run.
#include "app/LayoutInstallationsSupport.h"
#include "library/ui/VizuDialog_Message.h"
#include "tests/common/TestPaths.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

namespace UI = VizuGUIConstUtil_UI;
using sessiontest::e_DialogResult;

class InDesignChecksOnScreen : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        InstallationsFixture::SetUp();
        UI::Testing::SetDialogScript({});
        QDir().mkpath(qmtest::paths::Screenshots());
        const auto icon = [](QStyle::StandardPixmap which) {
            return std::make_shared<Picture>(QApplication::style()->standardIcon(which).pixmap(64).toImage());
        };
        UI::g_Icon_Error = icon(QStyle::SP_MessageBoxCritical);
        UI::g_Icon_Warning = icon(QStyle::SP_MessageBoxWarning);
        UI::g_Icon_Info = icon(QStyle::SP_MessageBoxInformation);
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        UI::g_Icon_Error.reset();
        UI::g_Icon_Warning.reset();
        UI::g_Icon_Info.reset();
        InstallationsFixture::TearDown();
    }

    // The next message windows, in turn: each is saved under its name and
    // answered by clicking the button the answer picks.
    void WhenShown(QStringList names, QList<QPushButton* (VizuDialog_Message::*)() const> buttons)
    {
        auto* poll = new QTimer();
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, names, buttons]() mutable {
            auto* window = qobject_cast<VizuDialog_Message*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible() || window == m_last) return;
            m_last = window;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            QTest::qWait(50);
            const QImage image = window->screen()->grabWindow(window->winId()).toImage();
            const QString file =
                qmtest::paths::Screenshots(u"/app_%1_%2.png").arg(names.takeFirst(), m_language);
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            shown << window->windowTitle().remove(QStringLiteral("[*]"));
            QTest::mouseClick((window->*buttons.takeFirst())(), Qt::LeftButton);
            if (names.isEmpty()) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start();
    }
    void UseLanguage(bool german)
    {
        qmtest::UseProgramLanguages(german);
        m_language = german ? QStringLiteral("de") : QStringLiteral("en");
        shown.clear();
    }

    QStringList shown;

private:
    QString m_language;
    VizuDialog_Message* m_last = nullptr;
};

TEST_F(InDesignChecksOnScreen, TheChecksDialogsInBothLanguages)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        QDir(Path(QStringLiteral("apps"))).removeRecursively();
        QDir().mkpath(Path(QStringLiteral("apps")));
        for (const auto& session : sessions)
            session->Destructor();
        sessions.clear();
        UseLanguage(german);
        sessiontest::WriteText(Path(QStringLiteral("prefs/Quillmate.PrefsVersion")), QStringLiteral("197"));
        QFile::remove(Path(QStringLiteral("prefs/Quillmate.InDesignVersions")));
        QFile::remove(Path(QStringLiteral("machine/Quillmate.InDesignVersions")));
        const auto session = NewSession();
        auto list = QMInDesignExecutables::GetNewInstance(7, false);
        list->Load();

        // No installation: Cancel ends the search.
        WhenShown({QStringLiteral("noindesignfound")}, {&VizuDialog_Message::bbnAlternate});
        session->CheckInDesignExecutables();

        // The first-run offer, Yes, and the installed menus' notice.
        const QString cs5 = Install(QStringLiteral("Layouthost CS5"), QStringLiteral("7.0.4"));
        const QString cs55 = Install(QStringLiteral("Layouthost CS5.5"), QStringLiteral("7.5.3"));
        list->Rescan();
        list->SetPreferredInDesignExecutableID(EntryOf(list, cs5)->GetID().ToInt32());
        WhenShown(
            {QStringLiteral("indesignmenusfirsttime"), QStringLiteral("indesignmenusinstalledonlaunch")},
            {&VizuDialog_Message::bbnOK, &VizuDialog_Message::bbnOK});
        EXPECT_TRUE(session->InstallInDesignMenusFirstTime());
        EXPECT_TRUE(QFile::exists(InstalledScript(cs5)));

        // Menus of a moved program: No leaves them.
        EntryOf(list, cs5)->Attrib(QStringLiteral("MenusInstalledPath"),
                                   QStringLiteral("/elsewhere/Quillmate.app"));
        WhenShown({QStringLiteral("indesignmenusbad")}, {&VizuDialog_Message::bbnAlternate});
        session->CheckInDesignMenus();
        EXPECT_FALSE(EntryOf(list, cs5)->MenusValid());

        // The choice per job: another installation than the preferred one, and none new enough.
        WhenShown({QStringLiteral("usingindesignversioninstead"), QStringLiteral("noindesignversionfound")},
                  {&VizuDialog_Message::bbnOK, &VizuDialog_Message::bbnOK});
        EXPECT_EQ(list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("7.5"))->GetPath(), cs55);
        EXPECT_FALSE(list->GetInDesignExecutableForGeneratingDocument(QStringLiteral("8")));

        ASSERT_EQ(shown.size(), 6) << shown.join(QStringLiteral(" / ")).toStdString();
        EXPECT_FALSE(shown.join(QString()).contains(QLatin1Char('%')))
            << shown.join(QStringLiteral(" / ")).toStdString();
    }
}

} // namespace
