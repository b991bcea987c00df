#pragma once

// Runs a person's edits through the Editor and checks that undo and redo
// give back every earlier state exactly: the document's kit XML is kept
// after each edit for the number of undo steps it stands at; an undo (in
// the middle or at the end) must give back the state one step down, a redo
// the one it left. After the last edit every step is undone, then redone,
// checking each state on the way.
//
// Edits are written as a small language, " ; " between them:
//   click 1.4        caret to paragraph 1, offset 4
//   select 0.2-1.3   a selection
//   type ab😀        the characters typed one by one ("\t" is a tab)
//   enter, enter 100 Return, or another line ending
//   bs, del          Backspace, forward Delete
//   cut, copy, paste, bold, color CC0000, align 2, style 7, undo, redo
//   picture          an 8 by 8 picture inserted as an object
// Positions beyond the document wrap around it (paragraph modulo the
// paragraphs, offset modulo the paragraph's length + 1), so a random or a
// shortened sequence always runs; a run writes the positions as they were
// taken.

#include "EditorTestSupport.h"

#include <functional>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace kittest {

struct UndoStep
{
    QString verb;
    QString text;
    int32_t values[4] = {0, 0, 0, 0};

    static std::vector<UndoStep> parse(const QString& sequence)
    {
        std::vector<UndoStep> steps;
        for (const QString& item : sequence.split(QStringLiteral(" ; "), Qt::SkipEmptyParts)) {
            UndoStep step;
            const QString trimmed = item.trimmed();
            step.verb = trimmed.section(QLatin1Char(' '), 0, 0);
            const QString argument = trimmed.section(QLatin1Char(' '), 1);
            if (step.verb == QLatin1String("type")) {
                // Blanks typed are the text too: all after "type ".
                step.text = item.mid(item.indexOf(QLatin1String("type ")) + 5)
                                .replace(QLatin1String("\\t"), QStringLiteral("\t"));
            } else {
                const QStringList numbers = QString(argument)
                                                .replace(QLatin1Char('-'), QLatin1Char('.'))
                                                .split(QLatin1Char('.'), Qt::SkipEmptyParts);
                for (int i = 0; i < numbers.size() && i < 4; ++i)
                    step.values[i] =
                        numbers.at(i).toInt(nullptr, step.verb == QLatin1String("color") ? 16 : 10);
            }
            steps.push_back(step);
        }
        return steps;
    }
};

class UndoCheck
{
public:
    UndoCheck(FTDocument& document, FTCUndoManager& manager)
        : m_document(document), m_manager(manager), m_editor(document, manager)
    {
    }

    Editor& editor() { return m_editor; }
    // Told after each step, undo and redo what ran, for a look at a failing sequence.
    std::function<void(const QString&)> trace;
    // The steps as they ran, positions resolved.
    QString ran() const { return m_ran.join(QStringLiteral(" ; ")); }
    // The document's text when the steps had run (paragraphs on lines).
    QString textAfterSteps() const { return m_textAfterSteps; }

    // Runs the steps and every undo and redo after them; the first state
    // that differs, or empty.
    QString run(const std::vector<UndoStep>& steps)
    {
        m_ran.clear();
        m_states = {m_document.getXML()};
        m_redoStates.clear();
        m_depth = depth();
        if (m_depth != 0) return QStringLiteral("the stack does not start empty");
        for (const UndoStep& step : steps) {
            const QString failure = runStep(step);
            if (!failure.isEmpty()) return failure;
        }
        m_textAfterSteps = m_document.getText().replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int32_t done = m_depth;
        for (int32_t n = 0; n < done; ++n) {
            const QString failure = checkUndo(QStringLiteral("final undo %1").arg(n + 1));
            if (!failure.isEmpty()) return failure;
        }
        while (!m_redoStates.empty()) {
            const QString failure = checkRedo(QStringLiteral("final redo"));
            if (!failure.isEmpty()) return failure;
        }
        return {};
    }

private:
    QString runStep(const UndoStep& step)
    {
        const QString& verb = step.verb;
        if (verb == QLatin1String("undo")) {
            m_ran << verb;
            return checkUndo(QStringLiteral("undo after: ") + ran());
        }
        if (verb == QLatin1String("redo")) {
            m_ran << verb;
            return checkRedo(QStringLiteral("redo after: ") + ran());
        }
        try {
            apply(step);
        } catch (const std::exception& error) {
            return QStringLiteral("%1 threw %2").arg(ran(), QString::fromUtf8(error.what()));
        }
        if (trace) trace(m_ran.last());
        const int32_t now = depth();
        const QString xml = m_document.getXML();
        if (now < m_depth) return QStringLiteral("%1 took a step off the stack").arg(ran());
        if (now > m_depth) {
            m_states.resize(static_cast<size_t>(m_depth) + 1);
            // A step that pushed two records (a selection typed over) leaves
            // the state between them unknown.
            while (static_cast<int32_t>(m_states.size()) < now)
                m_states.push_back(QString());
            m_states.push_back(xml);
            m_redoStates.clear();
            m_depth = now;
        } else {
            m_states.at(static_cast<size_t>(m_depth)) = xml;
        }
        // A new record, or a caret move, ends what could be redone.
        if (!m_manager.isRedoable()) m_redoStates.clear();
        return {};
    }

    void apply(const UndoStep& step)
    {
        const QString& verb = step.verb;
        if (verb == QLatin1String("click")) {
            const auto [p, o] = position(step.values[0], step.values[1]);
            m_ran << QStringLiteral("click %1.%2").arg(p).arg(o);
            m_editor.click(p, o);
        } else if (verb == QLatin1String("select")) {
            const auto [p0, o0] = position(step.values[0], step.values[1]);
            const auto [p1, o1] = position(step.values[2], step.values[3]);
            m_ran << QStringLiteral("select %1.%2-%3.%4").arg(p0).arg(o0).arg(p1).arg(o1);
            if (p0 != p1 || o0 != o1) m_editor.select(p0, o0, p1, o1);
        } else if (verb == QLatin1String("type")) {
            m_ran << QStringLiteral("type ") +
                         QString(step.text).replace(QLatin1Char('\t'), QLatin1String("\\t"));
            m_editor.type(step.text);
        } else if (verb == QLatin1String("enter")) {
            const int32_t ending = step.values[0] >= 100 ? step.values[0] : 101;
            m_ran << (ending == 101 ? QStringLiteral("enter") : QStringLiteral("enter %1").arg(ending));
            m_editor.enter(ending);
        } else if (verb == QLatin1String("color")) {
            m_ran << QStringLiteral("color %1").arg(step.values[0], 6, 16, QLatin1Char('0'));
            m_editor.color(static_cast<FTColor>(step.values[0]));
        } else if (verb == QLatin1String("align")) {
            m_ran << QStringLiteral("align %1").arg(step.values[0]);
            m_editor.align(step.values[0]);
        } else if (verb == QLatin1String("style")) {
            m_ran << QStringLiteral("style %1").arg(step.values[0]);
            m_editor.paragraphStyle(step.values[0]);
        } else {
            m_ran << verb;
            if (verb == QLatin1String("bs")) m_editor.backspace();
            if (verb == QLatin1String("del")) m_editor.forwardDelete();
            if (verb == QLatin1String("cut")) m_editor.cut();
            if (verb == QLatin1String("copy")) m_editor.copy();
            if (verb == QLatin1String("paste")) m_editor.paste();
            if (verb == QLatin1String("bold")) m_editor.bold();
            if (verb == QLatin1String("picture")) m_editor.insertObject(picture(), QStringLiteral("Picture"));
        }
    }

    FTObjectPtr picture() const
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        return std::make_shared<FTPicture>(m_document.parentControl(), image, true, false);
    }

    std::pair<int32_t, int32_t> position(int32_t paragraph, int32_t offset) const
    {
        const int32_t p = paragraph % std::max(m_document.getParagraphCount(), 1);
        return {p, offset % (m_document.getParagraph(p)->getLength() + 1)};
    }

    QString checkUndo(const QString& when)
    {
        if (m_depth == 0) {
            const QString before = m_document.getXML();
            m_editor.undo();
            return m_document.getXML() == before ? QString()
                                                 : when + QStringLiteral(": undo of nothing changed");
        }
        try {
            m_editor.undo();
        } catch (const std::exception& error) {
            return QStringLiteral("%1: threw %2").arg(when, QString::fromUtf8(error.what()));
        }
        if (trace) trace(when);
        m_redoStates.push_back(m_states.at(static_cast<size_t>(m_depth)));
        --m_depth;
        return compare(when, m_states.at(static_cast<size_t>(m_depth)));
    }

    QString checkRedo(const QString& when)
    {
        if (m_redoStates.empty()) {
            const QString before = m_document.getXML();
            m_editor.redo();
            return m_document.getXML() == before ? QString()
                                                 : when + QStringLiteral(": redo of nothing changed");
        }
        try {
            m_editor.redo();
        } catch (const std::exception& error) {
            return QStringLiteral("%1: threw %2").arg(when, QString::fromUtf8(error.what()));
        }
        if (trace) trace(when);
        const QString expected = m_redoStates.back();
        m_redoStates.pop_back();
        ++m_depth;
        if (m_depth != depth()) return when + QStringLiteral(": the stack is not one step up");
        return compare(when, expected);
    }

    QString compare(const QString& when, const QString& expected) const
    {
        const QString actual = m_document.getXML();
        if (expected.isEmpty() || actual == expected) return {};
        return QStringLiteral("%1\nexpected %2\nfound    %3")
            .arg(when, Paragraphs(expected), Paragraphs(actual));
    }

    // The undoable records on the undo stack.
    int32_t depth() const
    {
        int32_t count = 0;
        for (int32_t n = 0; m_manager.peek(n); ++n)
            if (m_manager.peek(n)->isUndoable()) ++count;
        return count;
    }

    // The paragraphs of a kit XML document with the runs' texts readable, for
    // messages.
    static QString Paragraphs(const QString& xml)
    {
        QString text = xml.mid(xml.indexOf(QLatin1String("<Paragraphs>")));
        static const QRegularExpression pixels(QStringLiteral(" d=\"[^\"]*\""));
        text.replace(pixels, QString());
        static const QRegularExpression runText(QStringLiteral(" t=\"([^\"]*)\""));
        qsizetype from = 0;
        for (QRegularExpressionMatch match = runText.match(text); match.hasMatch();
             match = runText.match(text, from)) {
            const QString readable = QStringLiteral(" t='%1'").arg(
                QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1())));
            text.replace(match.capturedStart(), match.capturedLength(), readable);
            from = match.capturedStart() + readable.size();
        }
        return text;
    }

    FTDocument& m_document;
    FTCUndoManager& m_manager;
    Editor m_editor;
    QStringList m_ran;
    QString m_textAfterSteps;
    std::vector<QString> m_states;
    std::vector<QString> m_redoStates;
    int32_t m_depth = 0;
};

} // namespace kittest
