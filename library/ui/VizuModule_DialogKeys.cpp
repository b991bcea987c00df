#include "library/ui/VizuModule_DialogKeys.h"

#include <algorithm>
#include <optional>
#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace VizuModule_DialogKeys {
namespace {

struct Stop
{
    QWidget* widget;
    QRect rect;
};

bool TakesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// Below the window, the shown controls Tab can reach; a control inside
// another one (a scroll area's parts) is the outer control's business.
std::vector<Stop> TabStops(QWidget* window)
{
    std::vector<Stop> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !TakesTab(widget) || !widget->isVisibleTo(window)) continue;
        bool inner = false;
        for (QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
            inner = inner || TakesTab(up);
        if (inner) continue;
        stops.push_back({widget, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())});
    }
    return stops;
}

// The index of the caption's marked letter, if it marks one.
std::optional<qsizetype> MarkedLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) != QLatin1Char('&')) return i + 1;
        ++i;
    }
    return std::nullopt;
}

QChar Folded(QChar c)
{
    return c.toCaseFolded();
}

// The places of the caption's letters as shown, "&&" counting as one sign.
std::vector<qsizetype> Letters(const QString& caption, bool wordStartsOnly)
{
    std::vector<qsizetype> places;
    QChar before;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) ++i;
        // An apostrophe stands inside a word ("Don't").
        const bool wordStart = before.isNull() || (!before.isLetterOrNumber() &&
                                                   before != QLatin1Char('\'') && before != QChar(0x2019));
        if (c.isLetter() && (wordStart || !wordStartsOnly)) places.push_back(i);
        before = caption.at(i);
    }
    return places;
}

} // namespace

void TabInReadingOrder(QWidget* window)
{
    if (!window) return;
    std::vector<Stop> stops = TabStops(window);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.rect.center().y() < b.rect.center().y(); });
    // A control whose middle lies above the lowest edge of the row so far
    // stands in that row.
    auto rowStart = stops.begin();
    int rowBottom = 0;
    for (auto stop = stops.begin(); stop != stops.end(); ++stop) {
        if (stop != rowStart && stop->rect.center().y() > rowBottom) {
            std::stable_sort(rowStart, stop,
                             [](const Stop& a, const Stop& b) { return a.rect.x() < b.rect.x(); });
            rowStart = stop;
        }
        rowBottom = stop == rowStart ? stop->rect.bottom() : std::max(rowBottom, stop->rect.bottom());
    }
    std::stable_sort(rowStart, stops.end(),
                     [](const Stop& a, const Stop& b) { return a.rect.x() < b.rect.x(); });
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}

QString WithMnemonic(const QString& caption, QSet<QChar>& taken)
{
    if (const auto marked = MarkedLetter(caption)) {
        taken.insert(Folded(caption.at(*marked)));
        return caption;
    }
    for (const bool wordStartsOnly : {true, false}) {
        for (const qsizetype place : Letters(caption, wordStartsOnly)) {
            const QChar letter = Folded(caption.at(place));
            if (taken.contains(letter)) continue;
            taken.insert(letter);
            QString marked = caption;
            return marked.insert(place, QLatin1Char('&'));
        }
    }
    return caption;
}

void GiveMnemonics(QWidget* window)
{
    if (!window) return;
    std::vector<QAbstractButton*> buttons;
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->window() == window && button->isVisibleTo(window) && !button->text().isEmpty())
            buttons.push_back(button);
    }
    std::stable_partition(buttons.begin(), buttons.end(),
                          [](const QAbstractButton* b) { return qobject_cast<const QPushButton*>(b); });
    // Letters marked by the tables are kept, whichever control comes first.
    QSet<QChar> taken;
    for (const QAbstractButton* button : buttons)
        if (const auto marked = MarkedLetter(button->text()))
            taken.insert(Folded(button->text().at(*marked)));
    for (QAbstractButton* button : buttons) {
        const QString marked = WithMnemonic(button->text(), taken);
        if (marked != button->text()) button->setText(marked);
    }
}

void Prepare(QWidget* window, bool focusDefault)
{
    if (!window) return;
    TabInReadingOrder(window);
    GiveMnemonics(window);
    if (!focusDefault) return;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisibleTo(window) && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

} // namespace VizuModule_DialogKeys
