#pragma once

// A story shaped as books have them, for the typing benchmarks: paragraphs of
// 0 to 900 characters (a tenth empty, a tenth headings, the rest short to
// long) from a fixed seed, with characters enough for the pages at about
// 4,800 a page, and a paragraph of 900 in the middle; and the keys typed
// from its sentence.

#include "textkit/control/FormattedTextWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace bench {

inline const QString kStorySentence = QStringLiteral(
    "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the breakwater "
    "while the passengers watched the town grow small behind them.");

// A paragraph of the length, words of the sentence over and over.
inline QString StoryParagraph(int length)
{
    QString text;
    while (text.size() < length)
        text += kStorySentence + QLatin1Char(' ');
    return text.left(length).trimmed();
}

inline QStringList RealShapedStory(int pages)
{
    QRandomGenerator random(20261227);
    QStringList story;
    qsizetype characters = 0;
    while (characters < static_cast<qsizetype>(pages) * 4'800) {
        const int kind = static_cast<int>(random.bounded(10));
        const int length = kind == 0   ? 0
                           : kind == 1 ? 20 + static_cast<int>(random.bounded(40))
                                       : static_cast<int>(random.bounded(901));
        story << StoryParagraph(length);
        characters += length + 1;
    }
    story[story.size() / 2] = StoryParagraph(900);
    return story;
}

// The k-th key of the sentence typed into the field as a person types it,
// then the update timer's work done at once and the paint that follows.
inline void TypeKeyAndRepaint(FormattedTextWidget& field, int k)
{
    const QString text = kStorySentence.mid(k % kStorySentence.size(), 1);
    QKeyEvent key(QEvent::KeyPress, text.at(0).isSpace() ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &key);
    field.updateDraw();
    field.repaint();
}

} // namespace bench
