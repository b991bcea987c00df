#include "library/ui/VizuModule_DialogKeys.h"

#include <algorithm>
#include <optional>
#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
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

// The page of a tab panel (or any stack of pages) the control stands on,
// the window when it stands on none: only one page shows at a time.
QWidget* ScopeOf(QWidget* control, QWidget* window)
{
    for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<QStackedWidget*>(up->parentWidget())) return up;
    return window;
}

QSet<QChar> MenuBarLetters(QWidget* window)
{
    QSet<QChar> letters;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() != window || !bar->isVisibleTo(window)) continue;
        for (const QAction* menu : bar->actions())
            if (const auto marked = MarkedLetter(menu->text()))
                letters.insert(Folded(menu->text().at(*marked)));
    }
    return letters;
}

void TakeMarked(const std::vector<QAbstractButton*>& buttons, QSet<QChar>& taken)
{
    for (const QAbstractButton* button : buttons)
        if (const auto marked = MarkedLetter(button->text()))
            taken.insert(Folded(button->text().at(*marked)));
}

// Push buttons choose first; letters marked by the tables are kept, whichever control comes first.
void Mark(std::vector<QAbstractButton*>& buttons, QSet<QChar>& taken)
{
    std::stable_partition(buttons.begin(), buttons.end(),
                          [](const QAbstractButton* b) { return qobject_cast<const QPushButton*>(b); });
    TakeMarked(buttons, taken);
    for (QAbstractButton* button : buttons) {
        const QString marked = WithMnemonic(button->text(), taken);
        if (marked != button->text()) button->setText(marked);
    }
}

// The first shown, enabled text area in tab order that takes typing gets the
// keyboard, its whole text selected; false when the window has none.
bool FocusTextArea(QWidget* window)
{
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        auto* area = qobject_cast<QPlainTextEdit*>(widget);
        if (!area || area->isReadOnly() || area->window() != window || !area->isVisibleTo(window) ||
            !area->isEnabled())
            continue;
        area->selectAll();
        area->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

QPushButton* DefaultButton(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isDefault() && button->window() == window) return button;
    return nullptr;
}

// Sees the keys no control of the window took: they come to the window last.
class ReturnAndEscape : public QObject
{
public:
    ReturnAndEscape(QWidget* window, QAbstractButton* cancel)
        : QObject(window), m_window(window), m_cancel(cancel)
    {
        setObjectName(kName);
    }
    void SetCancel(QAbstractButton* cancel) { m_cancel = cancel; }
    static inline const QString kName = QStringLiteral("VizuModule_DialogKeys.ReturnAndEscape");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QAbstractButton* button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = DefaultButton(m_window);
        else if (key->key() == Qt::Key_Escape)
            button = m_cancel;
        if (!button || !button->isVisible() || !button->isEnabled()) return false;
        button->click();
        return true;
    }

private:
    QWidget* m_window;
    QPointer<QAbstractButton> m_cancel;
};

} // namespace

std::vector<QWidget*> ControlsInReadingOrder(QWidget* area)
{
    if (!area) return {};
    std::vector<Stop> stops = TabStops(area);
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
    std::vector<QWidget*> controls;
    for (const Stop& stop : stops)
        controls.push_back(stop.widget);
    return controls;
}

void TabInReadingOrder(QWidget* window)
{
    const std::vector<QWidget*> controls = ControlsInReadingOrder(window);
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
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
    // Each scope's buttons in tab order, the window's first.
    std::vector<QWidget*> scopes{window};
    QHash<QWidget*, std::vector<QAbstractButton*>> buttons;
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || button->window() != window || button->text().isEmpty()) continue;
        QWidget* scope = ScopeOf(button, window);
        if (!button->isVisibleTo(scope)) continue;
        if (!buttons.contains(scope)) scopes.push_back(scope);
        buttons[scope].push_back(button);
    }
    QSet<QChar> outside = MenuBarLetters(window);
    // What a page marks already is kept, so the controls outside the pages leave it free.
    for (QWidget* scope : scopes)
        TakeMarked(buttons.value(scope), outside);
    Mark(buttons[window], outside);
    for (QWidget* scope : scopes) {
        if (scope == window) continue;
        QSet<QChar> taken = outside;
        Mark(buttons[scope], taken);
    }
}

void Prepare(QWidget* window, bool placeFocus)
{
    if (!window) return;
    TabInReadingOrder(window);
    GiveMnemonics(window);
    if (!placeFocus || FocusTextArea(window)) return;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisibleTo(window) && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void AnswerReturnAndEscape(QWidget* window, QAbstractButton* cancel)
{
    if (!window) return;
    if (auto* installed =
            window->findChild<ReturnAndEscape*>(ReturnAndEscape::kName, Qt::FindDirectChildrenOnly)) {
        installed->SetCancel(cancel);
        return;
    }
    window->installEventFilter(new ReturnAndEscape(window, cancel));
}

void PaintFocusFrame(QWidget* control, const QRect& rect)
{
    QStyleOptionFocusRect frame;
    frame.initFrom(control);
    frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    frame.rect = rect;
    frame.backgroundColor = control->palette().color(QPalette::Button);
    QStylePainter painter(control);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

} // namespace VizuModule_DialogKeys
