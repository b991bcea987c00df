// The text control in a real window on a display server (Xvfb, xcb): a story
// of three pages in German and English in page view, scrolled on its bar,
// with its contextual menu open, in edit view, focused with a blinking caret,
// and locked. Each state is grabbed from the screen, in English and in German
// (the menu's entries are the localized Edit entries). Offscreen the suite
// skips itself; the program's "_on_screen" test runs it under xvfb-run.

#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "OnScreenTestSupport.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

using namespace windowtest;

const QString& kEnglish = controltest::kFerryEnglish;
const QString& kGerman = controltest::kFerryGerman;

class TextControlOnScreen : public controltest::OnScreenFixture<const char*>
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_X_SERVER();
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(QLatin1String(GetParam()));
    }
    void TearDown() override
    {
        OnScreenFixture::TearDown();
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
    }

    QString Shot(const QString& state) const
    {
        const QString path = SaveScreenshot(QStringLiteral("TextControl_") + state + QLatin1Char('_') +
                                                QLatin1String(GetParam()),
                                            window->frameGeometry());
        EXPECT_FALSE(path.isEmpty()) << state.toStdString();
        return path;
    }
    // The control as the screen shows it.
    QImage OnScreen() const
    {
        const QPoint corner = control->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, corner.x(), corner.y(), control->width(), control->height())
            .toImage();
    }
};

TEST_P(TextControlOnScreen, AStoryInPageViewScrolledEditedFocusedAndLocked)
{
    OpenWindow(QStringLiteral("Text control"), QSize(720, 540), true);
    control->setDefaultFontSize(12);
    control->LeftMargin = control->RightMargin = control->TopMargin = control->BottomMargin = 1.0;
    QString chosen;
    control->hostEvents().ConstructContextualMenu = [](const MenuItemPtr& base, int32_t, int32_t) {
        for (const char* name : {"EditCut", "EditCopy", "EditPaste"})
            VizuGUIConstUtil_Menu::AddMenuItem(base, QLatin1String(name), true, true, Variant(), true);
        return true;
    };
    control->hostEvents().ContextualMenuAction = [&](const MenuItemPtr& item) {
        chosen = item->Name();
        return true;
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // Three pages of paragraphs in turn English and German (how many fill them depends on the face).
    QStringList story;
    while (control->getDoc()->getNumberOfPages() < 3 && story.size() < 200) {
        story << kEnglish << kGerman;
        control->setText(story.join(QLatin1Char('\n')));
    }
    ASSERT_EQ(control->getDoc()->getNumberOfPages(), 3);
    FlushEvents();
    Shot(QStringLiteral("PageView"));

    // A click below the handle pages down.
    FTScrollbar* bar = control->getVerticalScrollbar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 40));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 40));
    FlushEvents();
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(control->getYDisplayPosition(), -bar->value());
    Shot(QStringLiteral("Scrolled"));

    // The contextual menu, grabbed open; Down and Return choose its first entry.
    const QString caret = control->getDoc()->getInsertionOffset()->dump();
    QTimer::singleShot(300, window.get(), [&] {
        Shot(QStringLiteral("ContextualMenu"));
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
    });
    const QPoint at(300, 200);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &request);
    EXPECT_EQ(chosen, QStringLiteral("EditCut"));
    EXPECT_EQ(control->getDoc()->getInsertionOffset()->dump(), caret) << "the caret stays";

    control->setEditViewMode(0.06);
    FlushEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(control->getHScrollbar()->isVisible());
    Shot(QStringLiteral("EditView"));

    // Focused, the caret blinks: of grabs a period apart, two in a row differ,
    // and only in a thin column at the caret.
    const FTDocumentPtr document = control->getDoc();
    document->setInsertionPoint(document->getParagraphCount() - 2, 20, true); // in view
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    control->setFocus();
    ASSERT_TRUE(WaitFor([&] { return control->getFocusState(); }));
    QImage previous = OnScreen();
    QRect difference;
    for (int grab = 0; grab < 8 && difference.isEmpty(); ++grab) {
        QTest::qWait(333);
        const QImage current = OnScreen();
        for (int y = 0; y < current.height(); ++y)
            for (int x = 0; x < current.width(); ++x)
                if (current.pixel(x, y) != previous.pixel(x, y)) difference |= QRect(x, y, 1, 1);
        previous = current;
    }
    ASSERT_FALSE(difference.isEmpty()) << "the caret never blinked";
    EXPECT_LE(difference.width(), 3);
    EXPECT_LE(difference.height(), 30);
    Shot(QStringLiteral("Focused"));

    control->setLocked(true);
    FlushEvents();
    Shot(QStringLiteral("Locked"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlOnScreen, ::testing::Values("en_US", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

} // namespace
