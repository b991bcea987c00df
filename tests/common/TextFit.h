#pragma once

// The text-fit check of windows: walks a window's labels, buttons, check
// boxes and radio buttons and reports every text that is wider or taller
// than its control in the installed fonts (each visible control, with the
// room its style leaves for the text).

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QWidget>

namespace qmtest {

namespace textfit_detail {

inline QString Name(const QWidget* control)
{
    const QString name = control->objectName();
    return QStringLiteral("%1 \"%2\"")
        .arg(name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name);
}

// The height of the text wrapped at the width, each line break starting a paragraph.
inline double WrappedHeight(const QString& text, const QFont& font, double width)
{
    double height = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            height += line.height();
            // A word wider than the line runs out of it.
            if (line.naturalTextWidth() > width + 0.5) height += 1e6;
        }
        layout.endLayout();
    }
    return height;
}

inline double WidestLine(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a button's style leaves beside its text: the indicator and its
// spacing for check boxes and radio buttons, the bevel's margins for push buttons.
inline double ButtonChrome(const QAbstractButton* button)
{
    const QStyle* style = button->style();
    if (qobject_cast<const QCheckBox*>(button))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    if (qobject_cast<const QRadioButton*>(button))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    return 2.0 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
}

} // namespace textfit_detail

// One line per text that does not fit, naming the control and its text.
inline QStringList TextFitProblems(const QWidget& window)
{
    using namespace textfit_detail;
    QStringList problems;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QFontMetricsF metrics(label->font());
        const bool tooBig =
            label->wordWrap() ? WrappedHeight(label->text(), label->font(), label->width()) > label->height()
                              : WidestLine(label->text(), label->font()) > label->width() ||
                                    metrics.height() > label->height();
        if (tooBig) problems << Name(label).arg(label->text());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        if (!qobject_cast<const QPushButton*>(button) && !qobject_cast<const QCheckBox*>(button) &&
            !qobject_cast<const QRadioButton*>(button))
            continue;
        const QFontMetricsF metrics(button->font());
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        if (WidestLine(text, button->font()) + ButtonChrome(button) > button->width() ||
            metrics.height() > button->height())
            problems << Name(button).arg(text);
    }
    return problems;
}

} // namespace qmtest
