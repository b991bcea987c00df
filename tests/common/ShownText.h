#pragma once

// What a window's labels and tool tips show of their texts: markup applied
// where Qt takes the text as markup, so that a test sees what the user sees.

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace qmtest {

inline QString Shown(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::PlainText) return text;
    if (format == Qt::AutoText && !Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// A button's caption as the button shows it: a single "&" marks the next
// letter as the mnemonic and is not shown, "&&" shows one ampersand.
inline QString ShownCaption(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        shown += caption.at(i);
    }
    return shown;
}

// Every text the window's labels and tool tips show, one per line.
inline QString ShownTexts(const QWidget& window)
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << Shown(label->text(), label->textFormat());
    for (const QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty()) texts << Shown(widget->toolTip(), Qt::AutoText);
    return texts.join(QLatin1Char('\n'));
}

// The labels of the window that would show other than their text: those
// that take it as markup.
inline QStringList LabelsTakingMarkup(const QWidget& window)
{
    QStringList names;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->textFormat() != Qt::PlainText)
            names << (label->objectName().isEmpty() ? label->text() : label->objectName());
    return names;
}

} // namespace qmtest
