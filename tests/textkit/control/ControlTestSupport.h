#pragma once

// Shared by the tests of the text control on screen: a control that records
// the events it raises and lets tests reach its protected steps, host bars
// 15 pixels thick, and a fixture that opens controls with the fake measurer.

#include "../base/KitTestSupport.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QString>
#include <QStringList>

namespace controltest {

constexpr int kBarThickness = 15;

class TestControl : public FormattedTextWidget
{
public:
    using FormattedTextWidget::FormattedTextWidget;

    using FormattedTextWidget::adjustDisplayPicture;
    using FormattedTextWidget::adjustScrollbarParameters;
    using FormattedTextWidget::adjustScrollbars;
    using FormattedTextWidget::drawBorder;
    using FormattedTextWidget::drawCorner;
    using FormattedTextWidget::m_gesture;
    using FormattedTextWidget::setEditMenuAutoEnable;

    // The names of the raised events, in order.
    QStringList events;
    int Count(const QString& name) const { return static_cast<int>(events.count(name)); }

protected:
    void eventRaised(const QString& name, const QStringList&) override { events << name; }
};

// A bar of the host's, as thick as the geometry tables assume.
inline FTScrollbar* NewBar(Qt::Orientation orientation)
{
    auto* bar = new FTScrollbar(orientation);
    if (orientation == Qt::Horizontal)
        bar->resize(100, kBarThickness);
    else
        bar->resize(kBarThickness, 100);
    return bar;
}

// A view of the control, as a test puts it there.
struct EditingView
{
    const char* name;
    std::function<void(TestControl&)> set;
};

// The paragraphs' texts, joined by "|"; the RTF reader leaves an empty
// paragraph after the last paragraph mark, which is not counted.
inline QString ParagraphTexts(const FTDocument& document)
{
    QStringList texts;
    for (int32_t i = 0; i < document.getParagraphCount(); ++i)
        texts << document.getParagraph(i)->getText(false);
    if (texts.size() > 1 && texts.last().isEmpty()) texts.removeLast();
    return texts.join(QLatin1Char('|'));
}

// The three views a story is edited in.
inline const EditingView kEditingViews[] = {
    {"text wrapped to the control", [](TestControl& control) { control.setEditViewMode(0.01); }},
    {"text unwrapped", [](TestControl& control) { control.setNormalViewMode(); }},
    {"page view", [](TestControl& control) { control.setPageViewMode(); }},
};

// The same views as pointing tests take them: the edit view as the story
// window sets it (a margin of 0.72 pixels), the others with margins of whole
// pixels.
inline const EditingView kPointingViews[] = {
    {"edit", [](TestControl& control) { control.setEditViewMode(0.01); }},
    {"page",
     [](TestControl& control) {
         control.setPageViewMode();
         control.setMargins(0.25, 0.25, 0.25, 0.25);
     }},
    {"wrap-off",
     [](TestControl& control) {
         control.setNormalViewMode();
         control.setMargins(0.25, 0.25, 0.25, 0.25);
     }},
};

struct Bars
{
    bool horizontal = true;
    bool vertical = true;
};

class ControlFixture : public ::testing::Test
{
protected:
    // A control of the size with the host's bars, not yet open.
    std::unique_ptr<TestControl> Make(int width, int height, Bars bars = {})
    {
        auto control = std::make_unique<TestControl>();
        control->resize(width, height);
        // As every host does: text at 12 (the fake measurer's lines are 15 high).
        control->setDefaultFontSize(12);
        if (bars.horizontal)
            control->hostEvents().GetHorizontalScrollbar = [] { return NewBar(Qt::Horizontal); };
        if (bars.vertical) control->hostEvents().GetVerticalScrollbar = [] { return NewBar(Qt::Vertical); };
        return control;
    }
    // The same, opened.
    std::unique_ptr<TestControl> Open(int width, int height, Bars bars = {})
    {
        auto control = Make(width, height, bars);
        control->open();
        return control;
    }

    // Lines of text, each a paragraph, enough for the given number of lines.
    static QString Lines(int count, const QString& stem = QStringLiteral("line"))
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << stem + QLatin1Char(' ') + QString::number(i);
        return lines.join(QLatin1Char('\n'));
    }

    kittest::FakeMeasurerScope measurer;
};

} // namespace controltest
