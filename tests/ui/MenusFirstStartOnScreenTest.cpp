// The first start that knows a layout-host bundle: the session shows the
// program's menus dialog; Yes installs the menus and tells the user, No is
// logged; the request is saved either way.

#include "app/installations/QMInDesignExecutables.h"
#include "tests/app/LayoutInstallationsSupport.h"
#include "ui/QMInDesignMenusDialog.h"
#include "WindowsTestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {

using sessiontest::Level;

class MenusFirstStartOnScreen : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
        QMModule_Windows::Setup();
    }
    void TearDown() override
    {
        InstallationsFixture::TearDown();
        QMModule_Windows::Takedown();
    }

    // Presses the button of the program's menus dialog once it shows.
    static void Press(QPushButton* (QMInDesignMenusDialog::*button)() const)
    {
        windowstest::WhenShown([button](QDialog* shown) {
            auto* dialog = qobject_cast<QMInDesignMenusDialog*>(shown);
            EXPECT_TRUE(dialog);
            if (!dialog) {
                shown->reject();
                return;
            }
            QTest::mouseClick((dialog->*button)(), Qt::LeftButton);
        });
    }
};

TEST_F(MenusFirstStartOnScreen, YesInstallsAndTellsNoIsLoggedAndTheRequestIsSavedEitherWay)
{
    const QString bundle = Install(QStringLiteral("Layouthost"), QStringLiteral("7.0.4"));
    struct Case
    {
        const char* name;
        QPushButton* (QMInDesignMenusDialog::*button)() const;
        bool accepted;
    };
    for (const Case& c : {Case{"Yes", &QMInDesignMenusDialog::psbOK, true},
                          Case{"No", &QMInDesignMenusDialog::psbCancel, false}}) {
        SCOPED_TRACE(c.name);
        for (const auto& session : sessions)
            session->Destructor();
        sessions.clear();
        QFile::remove(Path(QStringLiteral("prefs/Quillmate.InDesignVersions")));
        QFile::remove(Path(QStringLiteral("machine/Quillmate.InDesignVersions")));
        QFile::remove(InstalledScript(bundle));
        const auto session = NewSession();
        const auto list = QMInDesignExecutables::GetNewInstance(7, false);
        list->Load();
        ASSERT_TRUE(list->HasInDesignExecutables());
        dialogs.clear();
        log.Clear();

        Press(c.button);
        EXPECT_EQ(session->InstallInDesignMenusFirstTime(), c.accepted);
        EXPECT_EQ(QFile::exists(InstalledScript(bundle)), c.accepted);
        EXPECT_EQ(DialogKeys(),
                  c.accepted ? QStringList{QStringLiteral("InDesignMenusInstalledOnLaunch")} : QStringList());
        EXPECT_EQ(
            LinesContaining(Level::Warning, QStringLiteral("User chooses not to install menus.")).size(),
            c.accepted ? 0 : 1);
        // Saved at once: a list read from the file knows the offer was made.
        QMInDesignExecutables::ClearInstance();
        const auto reread = QMInDesignExecutables::GetNewInstance(7, false);
        reread->Load();
        EXPECT_TRUE(reread->MenusInstallRequested());
    }
}

} // namespace
