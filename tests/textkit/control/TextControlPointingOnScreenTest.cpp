// Pointing in the text control in a real window on a display server (Xvfb,
// xcb), driven by QTest's mouse events: a word double-clicked, a drag from
// page 1 held past the bottom edge until page 3 shows, and a Shift-click that
// moves the selection's end, on English and German stories in page view; each
// state grabbed from the screen. Offscreen the suite skips itself; the
// program's "_on_screen" test runs it under xvfb-run.

#include "KeyTestSupport.h"
#include "OnScreenTestSupport.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTimer>

namespace {

using namespace windowtest;

struct Language
{
    const char* code;
    const char* paragraph; // repeated into a story of several pages
    int32_t wordOffset;    // inside the word double-clicked
    const char* word;
};

const Language kLanguages[] = {
    {"en",
     "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the "
     "breakwater while the passengers watched the town grow small behind them.",
     6, "ferry"},
    {"de",
     "Die F\u00e4hre verlie\u00df den Hafen um Viertel nach acht; die M\u00f6wen folgten ihr bis hinter die "
     "Mole, w\u00e4hrend die Fahrg\u00e4ste zusahen, wie die Stadt hinter ihnen kleiner wurde.",
     6, "F\u00e4hre"},
};

class TextControlPointingOnScreen : public controltest::OnScreenFixture<Language>
{
protected:
    void Shot(const QString& state) const
    {
        ShotAfterTick(QStringLiteral("TextControlPointing_") + state + QLatin1Char('_') +
                      QLatin1String(GetParam().code));
    }
    QPoint At(int32_t paragraph, int32_t offset) const
    {
        return controltest::At(*control, paragraph, offset);
    }
    QString Selected() const
    {
        FTDocument& document = *control->getDoc();
        if (!document.isSelected(false)) return {};
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        return document.getText(start.get(), end.get());
    }
    FTInsertionOffsetPtr SelectionEnd() const
    {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        control->getDoc()->getSelectionRange(start, end);
        return end;
    }
};

TEST_P(TextControlPointingOnScreen, AWordDoubleClickedADragPastTheEdgeAndAShiftClick)
{
    const Language& language = GetParam();
    OpenWindow(QStringLiteral("Pointing"), QSize(640, 440));
    control->setDefaultFontSize(12);
    control->LeftMargin = control->RightMargin = control->TopMargin = control->BottomMargin = 0.5;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QStringList story;
    for (int i = 0; i < 60; ++i)
        story << QString::fromUtf8(language.paragraph);
    control->setText(story.join(QLatin1Char('\n')));
    ASSERT_GE(control->getDoc()->getNumberOfPages(), 4);
    FlushEvents();

    // A double click on the first paragraph's second word.
    const QPoint word = At(0, language.wordOffset);
    QTest::mouseClick(control, Qt::LeftButton, {}, word);
    QTest::mouseDClick(control, Qt::LeftButton, {}, word);
    QTest::mouseRelease(control, Qt::LeftButton, {}, word);
    ASSERT_TRUE(WaitFor([&] { return control->getFocusState(); }));
    EXPECT_EQ(Selected(), QString::fromUtf8(language.word));
    Shot(QStringLiteral("DoubleClick"));

    // A Shift-click three paragraphs on moves the selection's end there.
    QTest::mouseClick(control, Qt::LeftButton, Qt::ShiftModifier, At(3, 20));
    EXPECT_TRUE(Selected().startsWith(QString::fromUtf8(language.word)));
    EXPECT_EQ(SelectionEnd()->paragraph, 3);
    EXPECT_EQ(SelectionEnd()->offset, 20);
    Shot(QStringLiteral("ShiftClick"));

    // From the second paragraph on page 1, the button held past the bottom
    // edge: each move beyond it scrolls by its distance, until page 3 shows.
    QTest::mouseClick(control, Qt::LeftButton, {}, At(0, 0));
    EXPECT_EQ(Selected(), QString());
    const QPoint from = At(1, 4);
    QTest::mousePress(control, Qt::LeftButton, {}, from);
    const int below = control->height() + 40;
    // Until page 3's top reaches the view's middle, so the page gap shows too.
    const int32_t pageThree = control->getDoc()->getStartOfPageDistance(2) - control->getDisplayHeight() / 2;
    for (int i = 0; i < 200 && -control->getYDisplayPosition() < pageThree; ++i)
        QTest::mouseMove(control, QPoint(from.x() + (i % 2), below));
    EXPECT_GE(-control->getYDisplayPosition(), pageThree) << "page 3 is in view";
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(from.x() + 1, below));
    const QString dragged = Selected();
    EXPECT_TRUE(dragged.startsWith(QString::fromUtf8(language.paragraph).mid(4, 20)));
    EXPECT_GT(SelectionEnd()->paragraph, 10) << "the selection reaches page 3";
    Shot(QStringLiteral("Drag"));

    // The right button through the window: its press, then its contextual
    // menu, dismissed; the key after it is typed.
    int built = 0;
    control->hostEvents().ConstructContextualMenu = [&](const MenuItemPtr& base, int32_t, int32_t) {
        ++built;
        base->Append(MenuItem::New(QStringLiteral("Entry")));
        return true;
    };
    QTimer::singleShot(300, window.get(), [] {
        if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    });
    const QPoint inside = control->mapTo(window.get(), QPoint(200, 100));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, inside);
    ASSERT_TRUE(WaitFor([&] { return built == 1 && !QApplication::activePopupWidget(); }));
    ASSERT_FALSE(control->getDoc()->getText().contains(QLatin1Char('x')));
    QTest::keyClick(control, Qt::Key_X);
    EXPECT_EQ(control->getDoc()->getText().count(QLatin1Char('x')), 1) << "typed over the selection";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlPointingOnScreen, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.code);
                         });

} // namespace
