// Window kMain on a display server, in English and German, over a Frettle Set
// whose folder name and member's name, language and comments are written
// as markup: every text shows as written, no label takes it as markup.
#include "common/ShownText.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentsWindow.h"
#include "WindowsTestSupport.h"

#include <QTest>
#include <QTreeWidget>

namespace {

namespace WM = VizuModule_WindowManager;

class AssignmentsWindowMarkupOnScreen : public windowstest::WindowsFixture,
                                        public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // Chosen before the session sets up its interface, so that the window is built in the
        // test's language.
        UseLanguage(QString::fromLatin1(GetParam()));
        session = NewSession(true);
        session->SetupUI();
        WM::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
        window =
            qobject_cast<QMAssignmentsWindow*>(WM::GetRegisteredWindow(session.get(), QMWindowID::kMain));
        // After a fatal failure in SetUp, gtest does not run the test body, so the tests can use
        // the window without checking it.
        ASSERT_NE(window, nullptr);
    }
    void Rebuild()
    {
        // The change is marked first and then announced; flushing the events lets the window take
        // it in before a test reads its texts.
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
        windowtest::FlushEvents();
    }
    void Check(const char* name)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        windowtest::FlushEvents();
        // Compared with an empty list rather than counted, so a failure prints the offending
        // entries.
        EXPECT_EQ(qmtest::LabelsTakingMarkup(*window), QStringList());
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
        windowtest::SaveWindowScreenshot(*window, ShotName(QString::fromLatin1(name)));
    }

    std::shared_ptr<QMSession> session;
    // Fetched from the window manager's register; this class never deletes it.
    QMAssignmentsWindow* window = nullptr;
};

TEST_P(AssignmentsWindowMarkupOnScreen, TheSetsAndTheMembersTextsShowAsWritten)
{
    SKIP_WITHOUT_X_SERVER();
    // A folder name holds no slash: markup without closing tags.
    const QString setName = QStringLiteral("<b>Summer <font color=red>issue");
    ASSERT_TRUE(session->GetCurrentFrettleSet()->OpenFolder(MakeFrettleSet(setName), false));
    Rebuild();
    EXPECT_TRUE(windowstest::ShownTitle(window).endsWith(setName));
    // The label puts the name in quotation marks, so the whole text is looked for with them, tags
    // included.
    EXPECT_TRUE(qmtest::ShownTexts(*window).contains(QLatin1Char('"') + setName + QLatin1Char('"')))
        << qmtest::ShownTexts(*window).toStdString();
    Check("assignments_window_markup_empty");

    const auto set = session->GetCurrentFrettleSet();
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(set->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
    }
    // The new member has the last ID given out, one below the next: when the next is 1, the member
    // is 0.
    const auto member = set->GetAssignmentByID(Variant(set->GetNextID() - 1));
    ASSERT_TRUE(member);
    // In the order of the list's columns, Name, Language and Comments, so that the loop below can
    // use one index for both.
    const QStringList values = {QStringLiteral("<i>Anna</i> & co"), QStringLiteral("<b>de</b>"),
                                QStringLiteral("<font color=\"red\">late</font><br>again")};
    member->SetPref(QStringLiteral("Name"), Variant(values[0]));
    member->SetPref(QStringLiteral("Language"), Variant(values[1]));
    member->SetPref(QStringLiteral("Comments"), Variant(values[2]));
    ASSERT_TRUE(member->SavePrefs());
    Rebuild();
    const QTreeWidget* list = window->lsbAssignments();
    // Fatal, because topLevelItem(0) is null in an empty list.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list->topLevelItem(0)->text(column), values[column]);
    Check("assignments_window_markup");
}

// The first two letters name each test, "en" and "de". gtest needs these names to be unique, so a
// second variant of a language would need a longer suffix.
INSTANTIATE_TEST_SUITE_P(Languages, AssignmentsWindowMarkupOnScreen, ::testing::Values("en_US", "de_DE"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

} // namespace
