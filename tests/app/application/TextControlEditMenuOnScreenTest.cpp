// The text control as the focus control of a window with the program's menu
// bar: the bar's update lets the control enable and name the Edit entries,
// and a shortcut or a chosen entry reaches the control's Edit commands. In
// English and German; the window grabbed from the screen after a cut.

#include "app/MenuBarTestSupport.h"
#include "library/ui/VizuMenuBarView.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/document/FTDocument.h"

#include <QMenuBar>
#include <QTest>

namespace {

using namespace menutest;
using namespace windowtest;
namespace WM = VizuModule_WindowManager;

class EditorWindow : public VizuWindow
{
public:
    EditorWindow()
    {
        resize(520, 240);
        control = new FormattedTextWidget;
        control->setDefaultFontSize(12);
        control->Mode = static_cast<int32_t>(FormattedText::ViewMode::Edit);
        setCentralWidget(control);
    }
    FormattedTextWidget* control = nullptr;
};

class TextControlEditMenuOnScreen : public LocalizedMenus, public ::testing::WithParamInterface<const char*>
{
protected:
    EditorWindow* Open()
    {
        UseLanguage(QLatin1String(GetParam()));
        bar = LocalizedBar();
        subject = std::make_shared<FakeSubject>();
        subject->names[10] = QStringLiteral("Document");
        auto* window = VizuWindow::New<EditorWindow>(40, 40, 10, subject, false);
        WM::RegisterWindow(subject.get(), 10, window);
        window->SetMenuBar(bar);
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->control->setFocus();
        EXPECT_TRUE(WaitFor([&] { return window->control->getFocusState(); }));
        return window;
    }
    MenuItemPtr Entry(const char* name) const
    {
        return bar->Child(QStringLiteral("EditMenu"))->Child(QLatin1String(name));
    }
    QAction* Action(EditorWindow* window, const char* name) const
    {
        return window->MenuBarView()->ActionFor(Entry(name).get());
    }

    std::shared_ptr<QMMenuBar> bar;
    std::shared_ptr<FakeSubject> subject;
};

TEST_P(TextControlEditMenuOnScreen, TheFocusControlEnablesNamesAndHandlesTheEditEntries)
{
    SKIP_WITHOUT_X_SERVER();
    EditorWindow* window = Open();
    FormattedTextWidget& control = *window->control;
    control.setText(QStringLiteral("Die Fähre verließ den Hafen."));
    control.selectSegment(0, 4, 0, 9);
    window->MenuBarView()->Update();
    EXPECT_TRUE(Entry("EditCopy")->Enabled());
    EXPECT_TRUE(Entry("EditCut")->Enabled());
    EXPECT_FALSE(Entry("EditUndo")->Enabled());
    EXPECT_EQ(Entry("EditUndo")->Text(), QStringLiteral("&Undo"));

    // The shortcut runs the update first, then the control's Cut.
    QTest::keyClick(&control, Qt::Key_X, Qt::ControlModifier);
    FlushEvents();
    EXPECT_EQ(control.getDoc()->getText(), QStringLiteral("Die  verließ den Hafen."));
    window->MenuBarView()->Update();
    EXPECT_TRUE(Entry("EditUndo")->Enabled());
    EXPECT_EQ(Entry("EditUndo")->Text(), QStringLiteral("&Undo Cut"));
    EXPECT_TRUE(Entry("EditPaste")->Enabled());
    SaveWindowScreenshot(*window, QStringLiteral("TextControlEditMenu_Cut_") + QLatin1String(GetParam()));

    // A chosen entry goes to the control as well.
    Action(window, "EditUndo")->trigger();
    EXPECT_EQ(control.getDoc()->getText(), QStringLiteral("Die Fähre verließ den Hafen."));
    window->MenuBarView()->Update();
    EXPECT_EQ(Entry("EditRedo")->Text(), QStringLiteral("&Redo Cut"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlEditMenuOnScreen, ::testing::Values("en_US", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

} // namespace
