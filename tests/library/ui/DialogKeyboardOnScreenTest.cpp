// Every kind of dialog the library puts up, closed by Return, Escape or a
// click, gives the keyboard back to the window and the control the user
// typed in: the next letter, typed through the X server, lands there, not
// in another window of the program. The program's "_on_screen" test runs
// the suite on a bare display; "_on_screen_window_manager" again with a
// window manager, which moves the keyboard by rules of its own.

#include "common/TestHome.h"
#include "common/XInput.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "library/ui/VizuModule_Alert.h"
#include "MessageDialogTestSupport.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

// A window with two fields; the keyboard is in the one given.
struct FieldsWindow
{
    FieldsWindow(const QString& title, const QRect& frame)
    {
        window.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first = new QLineEdit);
        layout->addWidget(second = new QLineEdit);
        window.setGeometry(frame);
        window.show();
    }
    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

// The dialog's button a click answers: its default one, else its first.
QPushButton* ButtonToClick(QWidget* dialog)
{
    QPushButton* first = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled()) continue;
        if (button->isDefault()) return button;
        if (!first) first = button;
    }
    return first;
}

// The library's modeless message window now showing.
QWidget* ShowingModelessWindow()
{
    const auto windows = OpenMessageWindows();
    return windows.empty() ? nullptr : windows.front();
}

class DialogKeyboardOnScreen : public DialogsOnScreenFixture
{
protected:
    void SetUp() override
    {
        DialogsOnScreenFixture::SetUp();
        if (IsSkipped()) return;
        if (!xinput::Available()) GTEST_SKIP() << "needs xdotool";
        if (!xinput::AskedWindowManager().isEmpty()) {
            ASSERT_FALSE(xinput::WindowManagerName().isEmpty()) << "no window manager runs";
        }
        // The other window lies under the screen's middle, where the dialogs come up.
        other = std::make_unique<FieldsWindow>(QStringLiteral("Another window"), QRect(360, 260, 560, 500));
        typing = std::make_unique<FieldsWindow>(QStringLiteral("Typing"), QRect(30, 30, 280, 110));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other->window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&typing->window));
    }
    void TearDown() override
    {
        typing.reset();
        other.reset();
        DialogsOnScreenFixture::TearDown();
    }

    // The user types in the typing window's second field, the pointer resting on the other window.
    void TypeInSecondField()
    {
        typing->first->clear();
        typing->second->clear();
        other->first->clear();
        other->second->clear();
        typing->window.activateWindow();
        typing->second->setFocus();
        ASSERT_TRUE(windowtest::WaitFor([this] {
            return typing->window.isActiveWindow() && xinput::HasInputFocus(typing->window.winId());
        }));
        ASSERT_TRUE(xinput::PointerTo(other->window.geometry().center()));
    }

    // Where the letter typed through the server went: the field's name. It
    // is typed once the typing window has the keyboard again, or a while
    // after the dialog has closed: a key pressed in between, while the window
    // system moves the keyboard, goes astray in any program.
    QString WhereTheLetterWent()
    {
        static_cast<void>(windowtest::WaitFor([this] {
            return typing->window.isActiveWindow() && xinput::HasInputFocus(typing->window.winId());
        }));
        const std::pair<const char*, QLineEdit*> fields[] = {{"typing window's first field", typing->first},
                                                             {"typing window's second field", typing->second},
                                                             {"other window's first field", other->first},
                                                             {"other window's second field", other->second}};
        EXPECT_TRUE(xinput::Type(QStringLiteral("k")));
        const auto arrived = [&] {
            for (const auto& [name, field] : fields)
                if (!field->text().isEmpty()) return QString::fromLatin1(name);
            return QString();
        };
        windowtest::WaitFor([&] { return !arrived().isEmpty(); });
        return arrived().isEmpty() ? QStringLiteral("nowhere") : arrived();
    }

    std::unique_ptr<FieldsWindow> other;
    std::unique_ptr<FieldsWindow> typing;
};

TEST_F(DialogKeyboardOnScreen, EveryKindOfDialogClosedByReturnEscapeOrAClickGivesTheKeyboardBack)
{
    struct Kind
    {
        const char* name;
        // Puts the dialog up; a modal one is answered before this returns.
        std::function<void()> show;
        bool modal = true;
        // Return and Escape close it; a text area that takes them closes by its buttons only.
        bool keysClose = true;
    };
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("keyboard"));
    const std::vector<Kind> kinds{
        {"optional information",
         [] {
             UI::ShowOptionalDialog(550, UI::g_Icon_Info, QStringLiteral("SaveAssignmentForFirstTime"), true,
                                    QStringLiteral("OK"), QString(), QString(), NeverShowKey(), false);
         }},
        {"question of three buttons",
         [] {
             UI::ShowDialog(550, UI::g_Icon_Warning, QStringLiteral("SaveAssignmentForFirstTime"), false,
                            QStringLiteral("OK"), QStringLiteral("NotSave"), QStringLiteral("Cancel"));
         }},
        {"modal alert",
         [] {
             VizuModule_Alert::AlertWarning(QStringLiteral("Something went wrong."), true, QString(),
                                            QString());
         }},
        {"modeless alert",
         [] {
             VizuModule_Alert::AlertError(QStringLiteral("Something went wrong."), false, QString(),
                                          QString());
         },
         false},
        {"details",
         [] {
             UI::ShowDetailsDialog(500, UI::g_Icon_Warning, QStringLiteral("SaveAssignmentForFirstTime"),
                                   {QStringLiteral("one"), QStringLiteral("two")}, QStringLiteral("OK"),
                                   QString(), QStringLiteral("Cancel"));
         }},
        {"input",
         [] {
             QString input;
             bool neverShowAgain = false;
             UI::GetInputDialogResult(
                 450, 0, UI::g_Icon_Info, QStringLiteral("Name"), QStringLiteral("Give it a name."),
                 QString(), true, QStringLiteral("OK"), false, QString(), true, QStringLiteral("Cancel"),
                 input, QStringLiteral("name"), false, QString(), neverShowAgain, nullptr);
         },
         true, false},
        {"file dialog",
         [&folder] {
             OpenDialog::Request request;
             request.pick = OpenDialog::e_Pick::Folder;
             request.initialFolder = FolderItem::FromPath(folder);
             OpenDialog::ShowModal(request);
         }},
    };
    struct Way
    {
        const char* name;
        std::function<bool(QWidget* dialog)> close;
        bool byKey = true;
    };
    const Way ways[] = {
        {"Return", [](QWidget*) { return xinput::Key(QStringLiteral("Return")); }},
        {"Escape", [](QWidget*) { return xinput::Key(QStringLiteral("Escape")); }},
        {"a click",
         [](QWidget* dialog) {
             QPushButton* button = ButtonToClick(dialog);
             return button && xinput::ClickAt(button->mapToGlobal(button->rect().center()));
         },
         false},
    };
    for (const Kind& kind : kinds) {
        for (const Way& way : ways) {
            if (way.byKey && !kind.keysClose) continue;
            SCOPED_TRACE(std::string(kind.name) + ", closed by " + way.name);
            TypeInSecondField();
            bool closed = false;
            // A dialog the way leaves open is closed for the next case; a modeless one goes when closed.
            const auto answer = [&](const QPointer<QWidget>& dialog) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                closed =
                    way.close(dialog) && windowtest::WaitFor([&] { return !dialog || !dialog->isVisible(); });
                if (!closed && dialog) dialog->close();
            };
            if (kind.modal) {
                windowtest::WhenShown([&](QDialog* dialog) { answer(dialog); });
                kind.show();
            } else {
                kind.show();
                ASSERT_TRUE(windowtest::WaitFor([] { return ShowingModelessWindow() != nullptr; }));
                answer(ShowingModelessWindow());
            }
            ASSERT_TRUE(closed);
            EXPECT_EQ(WhereTheLetterWent().toStdString(), "typing window's second field");
        }
    }
}

// Every dialog brings the program forward as it opens. With one of its
// windows active the program is in front already: its windows stay stacked
// as they were and the keyboard stays where the user types.
TEST_F(DialogKeyboardOnScreen, BringingTheProgramForwardWhileItIsInFrontMovesNoWindow)
{
    // More windows of the program, as its preview and palettes are; the typing window on top.
    std::vector<std::unique_ptr<FieldsWindow>> more;
    for (const int left : {340, 520, 700})
        more.push_back(std::make_unique<FieldsWindow>(QStringLiteral("Palette"), QRect(left, 40, 160, 110)));
    QList<WId> windows{other->window.winId(), typing->window.winId()};
    for (const auto& window : more) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window->window));
        windows.append(window->window.winId());
    }
    typing->window.raise();
    TypeInSecondField();
    xinput::SyncProgram();
    const QList<WId> stacked = xinput::StackingOrder(windows);
    ASSERT_EQ(stacked.size(), windows.size());
    ASSERT_EQ(stacked.back(), typing->window.winId());

    VizuConstUtil_System::BringCurrentProcessToFront(true);
    xinput::SyncProgram();
    EXPECT_EQ(xinput::StackingOrder(windows), stacked);
    EXPECT_TRUE(xinput::HasInputFocus(typing->window.winId()));
    EXPECT_EQ(WhereTheLetterWent().toStdString(), "typing window's second field");
}

} // namespace
