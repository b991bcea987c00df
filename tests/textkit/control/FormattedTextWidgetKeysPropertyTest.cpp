// Seeded random key sequences on the real widget (typing, umlauts, Return
// and line breaks, Tab, Backspace and Delete by characters and words, caret
// moves and selections by every key, input method commits, undo and redo in
// between), each followed by undoing and then redoing every step: every
// state comes back exactly, and after every key the control is ready for the
// next (updates not held back, the caret inside the document, at most one
// past its paragraph's end as the kit allows).
//
// QM_KEY_SEEDS in the environment runs more seeds than the default 60,
// QM_KEY_FIRST_SEED starts elsewhere; QM_KEY_TRACE logs the document after
// each key.

#include "KeyTestSupport.h"

#include <QInputMethodEvent>
#include <QRandomGenerator>

namespace {

using namespace controltest;

const char* const kKeys[] = {"a",        "b",        "Space",   "ä",       "ß",      "e",        "Return",
                             "S-Return", "Tab",      "BS",      "BS",      "Del",    "C-BS",     "C-Del",
                             "Left",     "Right",    "Up",      "Down",    "S-Left", "S-Right",  "S-Up",
                             "S-Down",   "C-Left",   "C-Right", "C-Up",    "C-Down", "C-S-Left", "C-S-Right",
                             "C-S-Up",   "C-S-Down", "Home",    "End",     "S-Home", "S-End",    "C-Home",
                             "C-End",    "C-S-Home", "commit",  "replace", "undo",   "redo",     "redo"};

class FormattedTextWidgetKeysPropertyTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(300, 200); }

    // The undoable records on the stack.
    int Depth() const
    {
        const auto undo = control->getUndoManager();
        int count = 0;
        for (int32_t n = 0; undo->peek(n); ++n)
            if (undo->peek(n)->isUndoable()) ++count;
        return count;
    }
    QString Xml() const { return control->getDoc()->getXML(); }

    void Key(const QString& key)
    {
        if (key == QLatin1String("commit") || key == QLatin1String("replace")) {
            QInputMethodEvent event;
            if (key == QLatin1String("commit"))
                event.setCommitString(QStringLiteral("é"));
            else
                event.setCommitString(QStringLiteral("日本"), -2, 1);
            QApplication::sendEvent(control.get(), &event);
            return;
        }
        if (key == QLatin1String("undo")) return control->getUndoManager()->undo();
        if (key == QLatin1String("redo")) return control->getUndoManager()->redo();
        Press(*control, key);
    }

    static QStringList RandomKeys(quint32 seed, int length)
    {
        QRandomGenerator random(seed);
        QStringList keys;
        for (int i = 0; i < length; ++i)
            keys << QString::fromUtf8(kKeys[random.bounded(static_cast<int>(std::size(kKeys)))]);
        return keys;
    }

    // The first failure of the keys, or nothing.
    QString Run(const QStringList& keys)
    {
        Load(*control, QStringLiteral("Die Fähre verließ den Hafen.\nThe ferry| left at eight.\nMöwen"));
        std::vector<QString> states{Xml()};
        std::vector<QString> redoStates;
        int depth = 0;
        QStringList ran;
        for (const QString& key : keys) {
            ran << key;
            const QString at = ran.join(QLatin1Char(' '));
            if (key == QLatin1String("undo") && depth > 0) {
                Key(key);
                redoStates.push_back(states.at(static_cast<size_t>(depth)));
                --depth;
                if (!states[depth].isEmpty() && Xml() != states[depth])
                    return QStringLiteral("undo after: ") + at + Difference(states[depth], Xml());
                continue;
            }
            if (key == QLatin1String("redo") && !redoStates.empty()) {
                Key(key);
                ++depth;
                const QString expected = redoStates.back();
                redoStates.pop_back();
                if (!expected.isEmpty() && Xml() != expected)
                    return QStringLiteral("redo after: ") + at + Difference(expected, Xml());
                continue;
            }
            Key(key);
            if (qEnvironmentVariableIsSet("QM_KEY_TRACE"))
                qInfo("%s depth %d: %s", qPrintable(key), Depth(),
                      qPrintable(Xml().section(QStringLiteral("<Paragraphs>"), 1)));
            if (control->isUpdateInhibited()) return QStringLiteral("updates held after: ") + at;
            const FTInsertionOffsetPtr caret = control->getDoc()->getInsertionOffset();
            if (caret->paragraph >= control->getDoc()->getParagraphCount() ||
                caret->offset > caret->getParagraph()->getLength() + 1)
                return QStringLiteral("the caret left the document after: ") + at;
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
        // Redoing everything reaches the highest state: the last, or the one
        // the final keys undid from.
        const QString top = redoStates.empty() ? Xml() : redoStates.front();
        for (; depth > 0; --depth) {
            control->getUndoManager()->undo();
            if (qEnvironmentVariableIsSet("QM_KEY_TRACE"))
                qInfo("final undo depth %d: %s", Depth(),
                      qPrintable(Xml().section(QStringLiteral("<Paragraphs>"), 1)));
            const QString& expected = states.at(static_cast<size_t>(depth) - 1);
            if (!expected.isEmpty() && Xml() != expected)
                return QStringLiteral("final undo to %1 after: ").arg(depth - 1) +
                       ran.join(QLatin1Char(' ')) + Difference(expected, Xml());
        }
        while (control->getUndoManager()->isRedoable())
            control->getUndoManager()->redo();
        if (!top.isEmpty() && Xml() != top)
            return QStringLiteral("final redo after: ") + ran.join(QLatin1Char(' ')) + Difference(top, Xml());
        return {};
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetKeysPropertyTest, KeptSequencesUndoAndRedoToEveryState)
{
    // Sequences that once failed, cut down to their fewest keys.
    const char* const kept[] = {
        // Word selection at the document's start met its own end.
        "Return Up Left C-Del C-S-Right C-Down replace Left S-Right C-Up C-S-Left ß",
        // A selection by lines ended without a selection elsewhere; typing went on there.
        "Home C-Left Return C-S-Left S-Down S-Return",
        "Down C-S-Right C-Left b S-Right S-Down S-Up S-Up e",
        // A selection by lines began one past its paragraph's text.
        "C-Right e End Tab S-Return S-Left S-Up b",
        "C-S-Right S-Return undo undo redo",
        // Undo of a deleted selection gave breaks to paragraphs that stored none.
        "S-Return C-Left C-S-Home C-Del",
        "End S-Return C-S-Home S-Right Tab",
    };
    for (const char* keys : kept) {
        const QString failure = Run(QString::fromUtf8(keys).split(QLatin1Char(' ')));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
}

TEST_F(FormattedTextWidgetKeysPropertyTest, RandomKeysUndoAndRedoToEveryState)
{
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("QM_KEY_SEEDS", &ok);
    const int first = std::max(qEnvironmentVariableIntValue("QM_KEY_FIRST_SEED"), 1);
    for (int seed = first; seed < first + (ok && seeds > 0 ? seeds : 60); ++seed) {
        QStringList keys = RandomKeys(static_cast<quint32>(seed), 40);
        QString failure = Run(keys);
        if (failure.isEmpty()) continue;
        // The fewest keys that still fail.
        for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
            QStringList fewer = keys;
            fewer.removeAt(i);
            const QString again = Run(fewer);
            if (again.isEmpty()) continue;
            keys = fewer;
            failure = again;
        }
        ADD_FAILURE() << "seed " << seed << ": " << failure.toStdString();
        break;
    }
}

} // namespace
