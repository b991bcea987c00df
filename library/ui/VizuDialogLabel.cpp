/*
 * Lays the label's text out afresh at each paint and draws the whole lines that fit. WrapOption
 * holds the wrapping rule for the line counting too, so a change there moves both the count and
 * the drawing. The layout is finished before anything is drawn, because the drawing loop looks one
 * line ahead.
 */
#include "library/ui/VizuDialogLabel.h"

#include <algorithm>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

VizuDialogLabel::VizuDialogLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QTextOption VizuDialogLabel::WrapOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void VizuDialogLabel::paintEvent(QPaintEvent*)
{
    QString shown = text();
    // QTextLayout breaks at the line separator, not at a newline. The pair goes first, or each CR
    // LF would become two breaks.
    shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    shown.replace(QLatin1Char('\r'), QChar::LineSeparator).replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font());
    layout.setTextOption(WrapOption());
    layout.beginLayout();
    double top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width(), 1));
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();

    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Whole lines only: when the text needs more room than the label has,
    // its last whole line ends in an ellipsis instead of being cut through.
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        const bool fits = line.y() + line.height() <= height();
        const bool nextFits = index + 1 < layout.lineCount() &&
                              layout.lineAt(index + 1).y() + layout.lineAt(index + 1).height() <= height();
        if (!fits) break;
        if (index + 1 == layout.lineCount() || nextFits) {
            line.draw(&painter, QPointF(0, 0));
            continue;
        }
        // With 15-pixel lines in a label 40 high, the second line ends at 30 and the third at 45,
        // so the text from the second line on is joined and elided here.
        const QString rest = shown.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
        const QString elided = painter.fontMetrics().elidedText(rest, Qt::ElideRight, width());
        // drawText places the baseline, hence the ascent.
        painter.drawText(QPointF(0, line.y() + line.ascent()), elided);
        break;
    }
}
