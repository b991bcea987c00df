// Seeded random sequences of the control's commands (the style and
// paragraph commands, Cut, Copy, Paste, Clear, typing, moves by dropping the
// control's own drag) over random selections, with undo and redo in between,
// each followed by undoing and then redoing every step: every state comes
// back exactly.
//
// QM_COMMAND_SEEDS in the environment runs more seeds than the default 100;
// QM_COMMAND_TRACE logs each command; QM_UNDO_STRICT compares the known gaps too.

#include "KeyTestSupport.h"
#include "textkit/undo/FTCUndoManager.h"

#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

using namespace controltest;

const char* const kCommands[] = {"select",  "select", "select",  "caret", "bold",  "italic", "super",
                                 "sub",     "size",   "color",   "mark",  "plain", "center", "right",
                                 "spacing", "pcolor", "margins", "cut",   "copy",  "paste",  "clear",
                                 "type",    "move",   "move",    "undo",  "redo",  "redo"};

// Known gaps of the kit's undo, left out of the comparison unless
// QM_UNDO_STRICT is set: a run beside a re-inserted range may come back
// with the neighbour's size before scripting ("os"), which means nothing
// for a run that is not scripted; and the look of an empty run
// (textkit/README.md).
QString Comparable(const QString& xml)
{
    if (qEnvironmentVariableIsSet("QM_UNDO_STRICT")) return xml;
    static const QRegularExpression run(QStringLiteral("<FTStyleRun [^>]*/>"));
    static const QRegularExpression size(QStringLiteral(" os=\"[^\"]*\""));
    QString result;
    qsizetype done = 0;
    for (auto it = run.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += xml.mid(done, match.capturedStart() - done);
        QString element = match.captured();
        if (element.contains(QLatin1String(" t=\"\" ")))
            element = QStringLiteral("<FTStyleRun t=\"\" />");
        else if (!element.contains(QLatin1String(" sl=\"")))
            element.remove(size);
        result += element;
        done = match.capturedEnd();
    }
    return result + xml.mid(done);
}

// Where two states part, with some text before it, for the failure message.
QString Difference(const QString& expected, const QString& actual)
{
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(at - 160, 0);
    return QStringLiteral("\n expected ...") + expected.mid(from, 320) + QStringLiteral("\n actual   ...") +
           actual.mid(from, 320);
}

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

    FTInsertionOffsetPtr RandomPosition(QRandomGenerator& random) const
    {
        FTDocument& document = *control->getDoc();
        const int32_t paragraph = random.bounded(document.getParagraphCount());
        const int32_t length = document.getParagraph(paragraph)->getLength();
        return document.newInsertionOffset(paragraph, random.bounded(length + 1));
    }

    // Drops the control's own drag of the selection at a random place.
    void Move(QRandomGenerator& random)
    {
        FTDocument& document = *control->getDoc();
        if (!document.isSelected(false)) return;
        const std::unique_ptr<QMimeData> data(control->makeDragData());
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        const FTInsertionOffsetPtr target = RandomPosition(random);
        document.deselectAll();
        control->setInsertionPoint(target.get(), true);
        control->update(true, true, 0);
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        control->selectSegment(start, end);
        control->callDropObject(data.get(), Qt::MoveAction, at.x(), at.y());
    }

    void Command(const QString& name, QRandomGenerator& random)
    {
        TestControl& c = *control;
        // As a click does, a new place ends the typing record.
        if (name == QLatin1String("select")) {
            c.getDoc()->deselectAll();
            c.selectSegment(RandomPosition(random), RandomPosition(random));
            c.getUndoManager()->startNewInsertion(c.getDoc()->getInsertionOffset());
        } else if (name == QLatin1String("caret")) {
            c.getDoc()->deselectAll();
            c.setInsertionPoint(RandomPosition(random).get(), true);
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
            c.changeSize(8 + random.bounded(20));
        } else if (name == QLatin1String("color")) {
            c.changeTextColor(random.bounded(0x1000000));
        } else if (name == QLatin1String("mark")) {
            c.changeMark(0xFFFF00);
        } else if (name == QLatin1String("plain")) {
            c.changePlainStyle();
        } else if (name == QLatin1String("center")) {
            c.changeCenterAlignment();
        } else if (name == QLatin1String("right")) {
            c.changeRightAlignment();
        } else if (name == QLatin1String("spacing")) {
            c.changeLineSpacing(1.0 + random.bounded(3) * 0.5);
        } else if (name == QLatin1String("pcolor")) {
            c.changeParagraphBackgroundColor(0xDDEEFF);
        } else if (name == QLatin1String("margins")) {
            const int32_t first = random.bounded(c.getDoc()->getParagraphCount());
            c.changeParagraphMarigns(first, first + random.bounded(2), 0.25, random.bounded(4) * 0.25, 0.5,
                                     0.1, 0.0);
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
            Move(random);
        } else if (name == QLatin1String("undo")) {
            c.editUndoAction();
        } else if (name == QLatin1String("redo")) {
            c.editRedoAction();
        }
    }

    // The first failure of the seed's commands, or nothing.
    QString Run(quint32 seed, int length)
    {
        QRandomGenerator random(seed);
        Load(*control, QStringLiteral("Die Fähre verließ den Hafen.\nThe ferry| left at eight.\nMöwen"));
        control->getUndoManager()->clear();
        std::vector<QString> states{Xml()};
        std::vector<QString> redoStates;
        int depth = 0;
        QStringList ran;
        for (int step = 0; step < length; ++step) {
            const QString name =
                QString::fromUtf8(kCommands[random.bounded(static_cast<int>(std::size(kCommands)))]);
            ran << name;
            const QString at = ran.join(QLatin1Char(' '));
            if (name == QLatin1String("undo")) {
                if (depth == 0) continue;
                Command(name, random);
                redoStates.push_back(states.at(static_cast<size_t>(depth)));
                --depth;
                if (!states[depth].isEmpty() && Xml() != states[depth])
                    return QStringLiteral("undo after: ") + at + Difference(states[depth], Xml());
                continue;
            }
            if (name == QLatin1String("redo")) {
                if (redoStates.empty()) continue;
                Command(name, random);
                ++depth;
                const QString expected = redoStates.back();
                redoStates.pop_back();
                if (!expected.isEmpty() && Xml() != expected)
                    return QStringLiteral("redo after: ") + at + Difference(expected, Xml());
                continue;
            }
            Command(name, random);
            if (qEnvironmentVariableIsSet("QM_COMMAND_TRACE"))
                qInfo("%s depth %d -> %d top %s: %s", qPrintable(name), depth, Depth(),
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
                return QStringLiteral("final undo to %1 after: ").arg(depth - 1) +
                       ran.join(QLatin1Char(' ')) + Difference(expected, Xml());
        }
        while (control->getUndoManager()->isRedoable())
            control->getUndoManager()->redo();
        if (!top.isEmpty() && Xml() != top)
            return QStringLiteral("final redo after: ") + ran.join(QLatin1Char(' '));
        return {};
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetCommandsPropertyTest, RandomCommandsUndoAndRedoToEveryState)
{
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("QM_COMMAND_SEEDS", &ok);
    for (int seed = 1; seed <= (ok && seeds > 0 ? seeds : 100); ++seed) {
        const QString failure = Run(static_cast<quint32>(seed), 30);
        if (failure.isEmpty()) continue;
        ADD_FAILURE() << "seed " << seed << ": " << failure.toStdString();
        break;
    }
}

} // namespace
