#pragma once

// What a recipient's pointer does to the Frettling window beside a preview:
// presses on a story and on empty page, slow sweeps across story outlines
// between them, each step through the preview canvas's own mouse events.
// Every show and hide of the window is recorded, since a window manager can
// drop a window mapped and unmapped within milliseconds.

#include "common/GuiTestHelpers.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStories.h"
#include "ui/QMPreviewCanvas.h"

#include <gtest/gtest.h>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace pointersweeps {

// The show and hide events of a window, in their order.
class VisibilityEvents : public QObject
{
public:
    explicit VisibilityEvents(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) events << QStringLiteral("show");
        if (event->type() == QEvent::Hide) events << QStringLiteral("hide");
        return false;
    }
    QStringList events;
};

// The first canvas point, on a grid, over a story outline or over nothing.
inline QPoint PointOver(QMPreviewCanvas* canvas, bool story)
{
    for (int y = 30; y < canvas->height(); y += 7)
        for (int x = 5; x < canvas->width(); x += 7) {
            const auto found =
                canvas->GetPreviewObject(x - canvas->previewOffsetX(), y - canvas->previewOffsetY());
            if (story ? std::dynamic_pointer_cast<QMStoryPreview>(found) != nullptr : found == nullptr)
                return {x, y};
        }
    return {-1, -1};
}

// A pointer move with no button down, as the window system sends it.
inline void MovePointer(QWidget* canvas, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(canvas, &event);
}

// Presses, sweeps and a press after a sweep, each checked for the window's
// show and hide events, its visibility and the window manager's record of it.
inline void ExpectEachStepChangesTheWindowAtMostOnce(QMPreviewCanvas* canvas, QWidget* frettling,
                                                     VizuGUISubjectObj* assignment, QMStories& stories)
{
    // Presses far apart in time: none makes a double-click with the one before.
    int64_t now = 0;
    canvas->SetClock([&now] { return now += 10000; });
    const QPoint story = PointOver(canvas, true);
    const QPoint empty = PointOver(canvas, false);
    ASSERT_NE(story, QPoint(-1, -1)) << "the sample shows no story outline";
    ASSERT_NE(empty, QPoint(-1, -1));

    struct Step
    {
        const char* name;
        // Moves across an outline's edge before the pointer comes to rest.
        int crossings;
        bool press;
        // Where the pointer rests, and presses when it does.
        bool onStory;
        QStringList events;
    };
    // Twenty crossings make ten slow sweeps across a page.
    const Step steps[] = {
        {"a press on a story", 0, true, true, {"show"}},
        {"sweeps while it is current", 20, false, true, {}},
        {"a press on empty page", 0, true, false, {"hide"}},
        {"sweeps after the empty press", 20, false, false, {}},
        {"a move onto a story, then a press", 1, true, true, {"show"}},
        {"empty page again", 0, true, false, {"hide"}},
        {"sweeps, then a press on empty page", 20, true, false, {}},
        {"sweeps, then a press on a story", 20, true, true, {"show"}},
    };
    for (const Step& step : steps) {
        VisibilityEvents seen(frettling);
        for (int i = 0; i < step.crossings; ++i)
            MovePointer(canvas, i % 2 == 0 ? story : empty);
        const QPoint at = step.onStory ? story : empty;
        MovePointer(canvas, at);
        if (step.press) QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        windowtest::FlushEvents();
        EXPECT_EQ(seen.events.join(QLatin1Char(' ')).toStdString(),
                  step.events.join(QLatin1Char(' ')).toStdString())
            << step.name;
        EXPECT_EQ(stories.HasCurrent(), step.onStory) << step.name;
        EXPECT_EQ(frettling->isVisible(), step.onStory) << step.name;
        EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment, QMStories::kFrettlingWindowID))
            << step.name;
    }
}

} // namespace pointersweeps
