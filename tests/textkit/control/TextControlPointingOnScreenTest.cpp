// Pointing in the text control in a real window on a display server (Xvfb,
// xcb), driven by QTest's mouse events: a word double-clicked, a drag from
// page 1 held past the bottom edge until page 3 shows, and a Shift-click that
// moves the selection's end, on English and German stories in page view;
// drags over words that run right to left in page and wrap-off view; each
// state grabbed from the screen. Offscreen the suite skips itself; the
// program's "_on_screen" test runs it under xvfb-run.

#include "KeyTestSupport.h"
#include "OnScreenTestSupport.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <functional>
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
    const char* mixed;     // a sentence with words that run right to left
    const char* turned[2]; // two of them
    const char* ending;    // a line that ends in such a word
    const char* last;      // that word
};

const Language kLanguages[] = {
    {"en",
     "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the "
     "breakwater while the passengers watched the town grow small behind them.",
     6,
     "ferry",
     "Hebrew \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and Arabic "
     "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 \u0627\u0644\u062c\u0645\u064a\u0644\u0629 here.",
     {"\u05e9\u05dc\u05d5\u05dd", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629"},
     "The ferry is called "
     "\u0645\u0631\u062d\u0628\u0627",
     "\u0645\u0631\u062d\u0628\u0627"},
    {"de",
     "Die F\u00e4hre verlie\u00df den Hafen um Viertel nach acht; die M\u00f6wen folgten ihr bis hinter die "
     "Mole, w\u00e4hrend die Fahrg\u00e4ste zusahen, wie die Stadt hinter ihnen kleiner wurde.",
     6,
     "F\u00e4hre",
     "Die F\u00e4hre \u05e9\u05dc\u05d5\u05dd legt an, die \u0627\u0644\u0639\u0631\u0628\u064a\u0629 "
     "folgt.",
     {"\u05e9\u05dc\u05d5\u05dd", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629"},
     "Die F\u00e4hre "
     "\u05e9\u05dc\u05d5\u05dd",
     "\u05e9\u05dc\u05d5\u05dd"},
};

class TextControlPointingOnScreen : public controltest::OnScreenFixture<Language>
{
protected:
    void Shot(const QString& state) const
    {
        ShotAfterTick(QStringLiteral("TextControlPointing_") + state + QLatin1Char('_') +
                      QLatin1String(GetParam().code));
    }
    // The window shown and active, its control at size 12 with margins of
    // half an inch.
    void ShowWindow()
    {
        OpenWindow(QStringLiteral("Pointing"), QSize(640, 440));
        control->setDefaultFontSize(12);
        control->LeftMargin = control->RightMargin = control->TopMargin = control->BottomMargin = 0.5;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QPoint At(int32_t paragraph, int32_t offset) const
    {
        return controltest::At(*control, paragraph, offset);
    }
    // Where the caret of the offset stands at the front of the character
    // after it: where the text turns direction, the turned stretch's other end.
    QPoint Front(int32_t paragraph, int32_t offset) const
    {
        FTDocument& document = *control->getDoc();
        const FTInsertionOffsetPtr caret = document.getInsertionOffset();
        const FTInsertionOffset front(control->getDoc(), paragraph, offset, true);
        document.setInsertionPoint(&front, true);
        const QPoint point = Caret();
        document.setInsertionPoint(caret.get(), true);
        return point;
    }
    QPoint Caret() const
    {
        const QRect rectangle = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return {rectangle.x(), rectangle.y() + rectangle.height() / 2};
    }
    void Drag(QPoint from, QPoint to) const
    {
        QTest::mousePress(control, Qt::LeftButton, {}, from);
        QTest::mouseMove(control, to);
        QTest::mouseRelease(control, Qt::LeftButton, {}, to);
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
    ASSERT_NO_FATAL_FAILURE(ShowWindow());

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

TEST_P(TextControlPointingOnScreen, DragsOverWordsThatRunRightToLeftSelectWhatThePointerCrossed)
{
    // A word that runs right to left among words that run left to right is
    // drawn reversed: its first letter at its right. Dragged over from its
    // right edge to two pixels inside its left, and from two inside its left
    // to past the line's end, it is selected whole; a click past that line's
    // end leaves the caret at the line's end, drawn at its right end.
    const Language& language = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    // Each gesture a press of its own, never part of a series.
    int32_t ticks = 0;
    control->setTickClock([&ticks] { return ticks; });
    const QString mixed = QString::fromUtf8(language.mixed);
    const QString ending = QString::fromUtf8(language.ending);
    const struct
    {
        const char* name;
        std::function<void()> set;
    } views[] = {{"page", [this] { control->setPageViewMode(); }},
                 {"wrap-off", [this] { control->setNormalViewMode(); }}};
    for (const auto& view : views) {
        view.set();
        control->setText(mixed + QLatin1Char('\n') + ending);
        FlushEvents();
        const auto name = [&](const QString& what) {
            return QStringLiteral("RightToLeft_") + QLatin1String(view.name) + QLatin1Char('_') + what;
        };
        for (const char* turned : language.turned) {
            const QString word = QString::fromUtf8(turned);
            const auto start = static_cast<int32_t>(mixed.indexOf(word));
            ASSERT_GE(start, 0);
            const int32_t end = start + static_cast<int32_t>(word.size());
            ASSERT_GT(Front(0, start).x(), At(0, end).x()) << "drawn reversed";
            ticks += 1000;
            Drag(Front(0, start), At(0, end) + QPoint(2, 0));
            EXPECT_EQ(Selected(), word) << view.name;
            Shot(name(QString::number(start)));
        }
        const QString last = QString::fromUtf8(language.last);
        const auto start = static_cast<int32_t>(ending.size() - last.size());
        const QPoint pastEnd = Front(1, start) + QPoint(30, 0);
        ticks += 1000;
        Drag(At(1, start + static_cast<int32_t>(last.size())) + QPoint(2, 0), pastEnd);
        EXPECT_EQ(Selected(), last) << view.name;
        Shot(name(QStringLiteral("ToPastTheEnd")));
        ticks += 1000;
        QTest::mouseClick(control, Qt::LeftButton, {}, pastEnd);
        EXPECT_EQ(Selected(), QString()) << view.name;
        EXPECT_GE(control->getDoc()->getInsertionOffset()->offset, static_cast<int32_t>(ending.size()))
            << view.name;
        EXPECT_EQ(Caret(), Front(1, start)) << view.name << ": drawn at the line's right end";
        Shot(name(QStringLiteral("PastTheEnd")));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlPointingOnScreen, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.code);
                         });

} // namespace
