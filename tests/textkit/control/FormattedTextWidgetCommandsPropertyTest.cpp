// Seeded random sequences of the control's commands (the style and
// paragraph commands, Cut, Copy, Paste, Clear, typing, moves by dropping the
// control's own drag) over random selections, with undo and redo in between,
// each followed by undoing and then redoing every step: every state comes
// back exactly. A move leaves the moved text at its drop place, beside
// combining marks too.
//
// QM_COMMAND_SEEDS in the environment runs more seeds than the default 100,
// QM_COMMAND_FIRST_SEED starts elsewhere; QM_COMMAND_TRACE logs each command.

#include "KeyTestSupport.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <array>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using namespace controltest;

const char* const kCommands[] = {"select",  "select", "select",  "caret", "bold",  "italic", "super",
                                 "sub",     "size",   "color",   "mark",  "plain", "center", "right",
                                 "spacing", "pcolor", "margins", "cut",   "copy",  "paste",  "clear",
                                 "type",    "move",   "move",    "undo",  "redo",  "redo"};

// A run's size before scripting ("os") is read only while the run is
// scripted; merging keeps the earlier run's, so on other runs it is left out.
QString Comparable(const QString& xml)
{
    static const QRegularExpression run(QStringLiteral("<FTStyleRun [^>]*/>"));
    static const QRegularExpression size(QStringLiteral(" os=\"[^\"]*\""));
    QString result;
    qsizetype done = 0;
    for (auto it = run.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += xml.mid(done, match.capturedStart() - done);
        QString element = match.captured();
        if (!element.contains(QLatin1String(" sps=\"")) && !element.contains(QLatin1String(" sbs=\"")))
            element.remove(size);
        result += element;
        done = match.capturedEnd();
    }
    return result + xml.mid(done);
}

const QLatin1String kJoin(" ; ");

// A command and its numbers (places as paragraph and offset), written as
// "select 0 3 1 5" and read back from that form.
struct CommandStep
{
    QString name;
    std::array<quint32, 4> values{};

    QString text() const
    {
        static const QHash<QString, int> counts{
            {QStringLiteral("select"), 4}, {QStringLiteral("caret"), 2},   {QStringLiteral("size"), 1},
            {QStringLiteral("color"), 1},  {QStringLiteral("spacing"), 1}, {QStringLiteral("margins"), 3},
            {QStringLiteral("move"), 2}};
        QString result = name;
        for (int i = 0; i < counts.value(name, 0); ++i)
            result += QLatin1Char(' ') + QString::number(values.at(static_cast<size_t>(i)));
        return result;
    }

    static std::vector<CommandStep> parse(const QString& sequence)
    {
        std::vector<CommandStep> steps;
        for (const QString& item : sequence.split(kJoin, Qt::SkipEmptyParts)) {
            const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            CommandStep step;
            step.name = words.value(0);
            for (int i = 1; i < words.size() && i <= 4; ++i)
                step.values.at(static_cast<size_t>(i) - 1) = words.at(i).toUInt();
            steps.push_back(step);
        }
        return steps;
    }
};

class FormattedTextWidgetCommandsPropertyTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(400, 300); }

    int Depth() const
    {
        const auto undo = control->getUndoManager();
        int count = 0;
        for (int32_t n = 0; undo->peek(n); ++n)
            if (undo->peek(n)->isUndoable()) ++count;
        return count;
    }
    QString Xml() const { return Comparable(control->getDoc()->getXML()); }

    // A step's place: numbers taken modulo the document, so any numbers are a place.
    FTInsertionOffsetPtr Place(CommandStep& step, int first) const
    {
        FTDocument& document = *control->getDoc();
        const int32_t paragraph = static_cast<int32_t>(step.values[first] % document.getParagraphCount());
        const int32_t length = document.getParagraph(paragraph)->getLength();
        step.values[first] = static_cast<quint32>(paragraph);
        step.values[first + 1] %= static_cast<quint32>(length + 1);
        return document.newInsertionOffset(paragraph, static_cast<int32_t>(step.values[first + 1]));
    }

    // The document's text, paragraphs on lines, and the place of a position in it.
    QString Text() const
    {
        FTDocument& document = *control->getDoc();
        QStringList paragraphs;
        for (int32_t p = 0; p < document.getParagraphCount(); ++p)
            paragraphs << document.getParagraph(p)->getText(true);
        return paragraphs.join(QLatin1Char('\n'));
    }
    int Offset(const FTInsertionOffset& position) const
    {
        FTDocument& document = *control->getDoc();
        int offset = 0;
        for (int32_t p = 0; p < position.paragraph; ++p)
            offset += document.getParagraph(p)->getLength() + 1;
        return offset + std::min(position.offset, document.getParagraph(position.paragraph)->getLength());
    }

    // Drops the control's own drag of the selection at the step's place; the
    // selected text must stand there after, and nowhere else.
    QString Move(CommandStep& step)
    {
        FTDocument& document = *control->getDoc();
        const FTInsertionOffsetPtr target = Place(step, 0);
        if (!document.isSelected(false)) return {};
        const std::unique_ptr<QMimeData> data(control->makeDragData());
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        document.deselectAll();
        control->setInsertionPoint(target.get(), true);
        control->update(true, true, 0);
        const int to = Offset(*document.getInsertionOffset());
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        control->selectSegment(start, end);
        const int from = Offset(*start);
        const int length = Offset(*end) - from;
        QString expected = Text();
        if (to < from || to > from + length) {
            const QString moved = expected.mid(from, length);
            expected.remove(from, length);
            expected.insert(to > from ? to - length : to, moved);
        }
        control->callDropObject(data.get(), Qt::MoveAction, at.x(), at.y());
        if (Text() == expected) return {};
        return QStringLiteral("the move should leave '%1', not '%2'").arg(expected, Text());
    }

    // Runs the step; its numbers become the ones it used. A failure the step
    // saw itself, or nothing.
    QString Command(CommandStep& step)
    {
        TestControl& c = *control;
        const QString& name = step.name;
        auto& values = step.values;
        // As a click does, a new place ends the typing record.
        if (name == QLatin1String("select")) {
            c.getDoc()->deselectAll();
            const FTInsertionOffsetPtr from = Place(step, 0);
            c.selectSegment(from, Place(step, 2));
            c.getUndoManager()->startNewInsertion(c.getDoc()->getInsertionOffset());
        } else if (name == QLatin1String("caret")) {
            c.getDoc()->deselectAll();
            c.setInsertionPoint(Place(step, 0).get(), true);
            c.getUndoManager()->startNewInsertion(c.getDoc()->getInsertionOffset());
        } else if (name == QLatin1String("bold")) {
            c.changeBoldStyle();
        } else if (name == QLatin1String("italic")) {
            c.changeItalicStyle();
        } else if (name == QLatin1String("super")) {
            c.changeSuperscript();
        } else if (name == QLatin1String("sub")) {
            c.changeSubscript();
        } else if (name == QLatin1String("size")) {
            values[0] = 8 + values[0] % 20;
            c.changeSize(static_cast<int32_t>(values[0]));
        } else if (name == QLatin1String("color")) {
            values[0] %= 0x1000000;
            c.changeTextColor(static_cast<FTColor>(values[0]));
        } else if (name == QLatin1String("mark")) {
            c.changeMark(0xFFFF00);
        } else if (name == QLatin1String("plain")) {
            c.changePlainStyle();
        } else if (name == QLatin1String("center")) {
            c.changeCenterAlignment();
        } else if (name == QLatin1String("right")) {
            c.changeRightAlignment();
        } else if (name == QLatin1String("spacing")) {
            values[0] %= 3;
            c.changeLineSpacing(1.0 + values[0] * 0.5);
        } else if (name == QLatin1String("pcolor")) {
            c.changeParagraphBackgroundColor(0xDDEEFF);
        } else if (name == QLatin1String("margins")) {
            values[0] %= static_cast<quint32>(c.getDoc()->getParagraphCount());
            values[1] %= 2;
            values[2] %= 4;
            const auto first = static_cast<int32_t>(values[0]);
            c.changeParagraphMarigns(first, first + static_cast<int32_t>(values[1]), 0.25, values[2] * 0.25,
                                     0.5, 0.1, 0.0);
        } else if (name == QLatin1String("cut")) {
            c.editCutAction();
        } else if (name == QLatin1String("copy")) {
            c.editCopyAction();
        } else if (name == QLatin1String("paste")) {
            c.editPasteAction();
        } else if (name == QLatin1String("clear")) {
            c.editClearAction();
        } else if (name == QLatin1String("type")) {
            c.callInsertChar(QStringLiteral("x"));
        } else if (name == QLatin1String("move")) {
            return Move(step);
        } else if (name == QLatin1String("undo")) {
            c.editUndoAction();
        } else if (name == QLatin1String("redo")) {
            c.editRedoAction();
        }
        return {};
    }

    static std::vector<CommandStep> RandomSteps(quint32 seed, int length)
    {
        QRandomGenerator random(seed);
        std::vector<CommandStep> steps(static_cast<size_t>(length));
        for (CommandStep& step : steps) {
            step.name = QString::fromUtf8(kCommands[random.bounded(static_cast<int>(std::size(kCommands)))]);
            for (quint32& value : step.values)
                value = random.generate();
        }
        return steps;
    }

    // The first failure of the steps, or nothing; the steps keep the numbers they used.
    QString Run(std::vector<CommandStep>& steps)
    {
        // The last paragraph's accents are marks of their own.
        Load(*control, QString::fromUtf8("Die Fähre verließ den Hafen.\nThe ferry| left at eight.\nMöwen\n"
                                         "Die Fa\u0308hre e\u0301te o\u0308\u0323x \u0301b"));
        control->getUndoManager()->clear();
        // A paste before any copy finds nothing, whatever ran before.
        QGuiApplication::clipboard()->clear();
        std::vector<QString> states{Xml()};
        std::vector<QString> redoStates;
        int depth = 0;
        QStringList ran;
        for (CommandStep& step : steps) {
            const QString& name = step.name;
            if (name == QLatin1String("undo")) {
                if (depth == 0) continue;
                Command(step);
                ran << step.text();
                redoStates.push_back(states.at(static_cast<size_t>(depth)));
                --depth;
                if (!states[depth].isEmpty() && Xml() != states[depth])
                    return QStringLiteral("undo after: ") + ran.join(kJoin) +
                           Difference(states[depth], Xml());
                continue;
            }
            if (name == QLatin1String("redo")) {
                if (redoStates.empty()) continue;
                Command(step);
                ran << step.text();
                ++depth;
                const QString expected = redoStates.back();
                redoStates.pop_back();
                if (!expected.isEmpty() && Xml() != expected)
                    return QStringLiteral("redo after: ") + ran.join(kJoin) + Difference(expected, Xml());
                continue;
            }
            const QString failure = Command(step);
            ran << step.text();
            const QString at = ran.join(kJoin);
            if (!failure.isEmpty()) return failure + QStringLiteral(" after: ") + at;
            if (qEnvironmentVariableIsSet("QM_COMMAND_TRACE"))
                qInfo("%s depth %d -> %d top %s: %s", qPrintable(ran.back()), depth, Depth(),
                      qPrintable(control->getUndoManager()->getUndoName()),
                      qPrintable(State(*control).left(40)));
            if (control->isUpdateInhibited()) return QStringLiteral("updates held after: ") + at;
            const int now = Depth();
            if (now < depth) return QStringLiteral("a step left the stack after: ") + at;
            if (now > depth) {
                states.resize(static_cast<size_t>(depth) + 1);
                // Typing over a selection pushes two records; the state between is unknown.
                while (static_cast<int>(states.size()) < now)
                    states.push_back(QString());
                states.push_back(Xml());
                depth = now;
            } else {
                states.at(static_cast<size_t>(depth)) = Xml();
            }
            if (!control->getUndoManager()->isRedoable()) redoStates.clear();
        }
        const QString top = redoStates.empty() ? Xml() : redoStates.front();
        for (; depth > 0; --depth) {
            control->getUndoManager()->undo();
            const QString& expected = states.at(static_cast<size_t>(depth) - 1);
            if (!expected.isEmpty() && Xml() != expected)
                return QStringLiteral("final undo to %1 after: ").arg(depth - 1) + ran.join(kJoin) +
                       Difference(expected, Xml());
        }
        while (control->getUndoManager()->isRedoable())
            control->getUndoManager()->redo();
        if (!top.isEmpty() && Xml() != top)
            return QStringLiteral("final redo after: ") + ran.join(kJoin) + Difference(top, Xml());
        return {};
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetCommandsPropertyTest, KeptSequencesUndoAndRedoToEveryState)
{
    // Sequences that once failed, cut down to their fewest steps.
    const char* const kept[] = {
        // Undo of a move left the moved text's look in the empty paragraph it was dropped in.
        "select 2 0 2 5 ; move 1 20 ; size 17 ; move 2 0",
        // A paragraph moved down by the drop kept the lines of the one that stood there.
        "select 2 0 3 15 ; move 1 9 ; move 3 8",
        // The caret of a first paragraph with space before stood where the space is not drawn.
        "select 2 1 0 11 ; margins 0 0 1 ; move 2 4 ; undo ; type ; pcolor ; undo ; sub ; move 0 12",
        // Undoing a style over a subscript run gave back the run's size before scripting halved.
        "select 1 16 2 5 ; size 16 ; spacing 2 ; undo ; sub ; size 15 ; move 0 28 ; select 0 40 1 0 ; italic",
    };
    for (const char* sequence : kept) {
        std::vector<CommandStep> steps = CommandStep::parse(QString::fromUtf8(sequence));
        const QString failure = Run(steps);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

TEST_F(FormattedTextWidgetCommandsPropertyTest, RandomCommandsUndoAndRedoToEveryState)
{
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("QM_COMMAND_SEEDS", &ok);
    const int first = std::max(qEnvironmentVariableIntValue("QM_COMMAND_FIRST_SEED"), 1);
    for (int seed = first; seed < first + (ok && seeds > 0 ? seeds : 100); ++seed) {
        std::vector<CommandStep> steps = RandomSteps(static_cast<quint32>(seed), 30);
        QString failure = Run(steps);
        if (failure.isEmpty()) continue;
        // Cut down with the places the steps took.
        // The fewest steps that still fail.
        for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i) {
            std::vector<CommandStep> fewer = steps;
            fewer.erase(fewer.begin() + i);
            const QString again = Run(fewer);
            if (again.isEmpty()) continue;
            steps = fewer;
            failure = again;
        }
        ADD_FAILURE() << "seed " << seed << ": " << failure.toStdString();
        break;
    }
}

} // namespace
