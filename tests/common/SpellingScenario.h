#pragma once

// What the spelling tests of the dialogs' text areas share: the words of each
// language, the marks a text area shows, waiting for the dictionary's
// answers, and the user's way through a text area: a misspelled word the
// program set as its text (not marked), then typed, left, corrected from the
// context menu and the correction undone.

#include "common/GuiTestHelpers.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuSpellChecker.h"
#include "library/ui/VizuSpellingHighlighter.h"
#include "library/ui/VizuSpellingTextArea.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace qmtest {

struct SpellingCase
{
    const char* language;
    QString known, misspelled, suggestion;
    // The standard edit command that ends the context menu, as Qt words it.
    QString selectAll;
};

// German words with an umlaut and an ß, which an encoding mix-up would lose.
inline const SpellingCase kSpellingCases[] = {
    {"en_US", QStringLiteral("word"), QStringLiteral("wrod"), QStringLiteral("word"),
     QStringLiteral("Select All")},
    {"de_DE", QStringLiteral("Grüße"), QStringLiteral("Strasse"), QStringLiteral("Straße"),
     QStringLiteral("Alles auswählen")},
};

// The words the area marks, in their order.
inline QStringList MarkedWords(const QPlainTextEdit& area)
{
    QStringList marked;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
        std::sort(ranges.begin(), ranges.end(),
                  [](const auto& a, const auto& b) { return a.start < b.start; });
        for (const QTextLayout::FormatRange& range : ranges)
            if (VizuSpellingHighlighter::IsMark(range.format))
                marked << block.text().mid(range.start, range.length);
    }
    return marked;
}

// Waits while words wait for the dictionary's answers.
inline void SettleSpelling(VizuSpellingTextArea& area)
{
    QSignalSpy marked(&area, &VizuSpellingTextArea::Marked);
    while (area.IsCheckingSpelling())
        if (!marked.wait(10000)) {
            ADD_FAILURE() << "the dictionary did not answer";
            return;
        }
}

inline VizuSpellingTextArea& SpellingArea(QPlainTextEdit* area)
{
    auto* spelling = qobject_cast<VizuSpellingTextArea*>(area);
    EXPECT_NE(spelling, nullptr) << "the text area does not check spelling";
    return *spelling;
}

// The menu's texts, a separator as "|", without their shortcuts and mnemonics.
inline QStringList ActionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator()
                      ? QStringLiteral("|")
                      : action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    return texts;
}

// The text area's context menu, opened by a right click on the middle of
// the text at the position, once it shows; the dictionary may still be
// looking for its suggestions. The texts it shows as it opens go to opened.
inline QMenu* ShowContextMenuOver(VizuSpellingTextArea& area, qsizetype at, qsizetype length,
                                  QStringList* opened = nullptr)
{
    if (at < 0) return nullptr;
    QTextCursor cursor(area.document());
    cursor.setPosition(int(at + length / 2));
    const QPoint point = area.cursorRect(cursor).center();
    QWindow* window = area.window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, {}, area.viewport()->mapTo(area.window(), point));
    QMenu* menu = nullptr;
    windowtest::WaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    if (menu && opened) *opened = ActionTexts(*menu);
    if (menu) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu->windowHandle()));
    }
    return menu;
}

// What the menu shows while the dictionary looks for suggestions.
inline QString LookingForSuggestions()
{
    return VizuConstUtil_Language::GetTextAction(QStringLiteral("LookingForSuggestions"), false);
}

// Waits until the dictionary's suggestions are in the open menu.
inline bool WaitForSuggestions(const QMenu& menu)
{
    const bool found = windowtest::WaitFor(
        [&] {
            const QList<QAction*> actions = menu.actions();
            return std::none_of(actions.cbegin(), actions.cend(), [](const QAction* action) {
                return action->text() == LookingForSuggestions();
            });
        },
        60000);
    EXPECT_TRUE(found) << "the suggestions did not come";
    return found;
}

// The context menu over the text at the position with the dictionary's
// suggestions in it.
inline QMenu* OpenContextMenuOver(VizuSpellingTextArea& area, qsizetype at, qsizetype length)
{
    QMenu* menu = ShowContextMenuOver(area, at, length);
    return menu && WaitForSuggestions(*menu) ? menu : nullptr;
}

// Types the text key by key; a letter beyond ASCII comes with its own key
// code, as the keyboard's "ü" and "ß" do.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// Presses the desktop's first key for the command (Undo, Redo).
inline void PressKeyFor(QWidget* widget, QKeySequence::StandardKey command)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    ASSERT_FALSE(keys.isEmpty());
    const QKeyCombination key = keys.first()[0];
    QTest::keyClick(widget, key.key(), key.keyboardModifiers());
}

// The user's way through the text area of a shown window, which is saved
// with the open context menu as "<shot>.png". The area holds the misspelled
// word as its set text and has the focus; it ends as "<known> <misspelled> "
// over "<suggestion>".
inline void TypeLeaveAndCorrect(VizuSpellingTextArea& area, QWidget& window, const SpellingCase& c,
                                const QString& shot)
{
    SettleSpelling(area);
    EXPECT_EQ(MarkedWords(area), QStringList()) << "the program's text is not marked";

    QTest::keyClick(&area, Qt::Key_A, Qt::ControlModifier);
    TypeText(&area, c.known + QLatin1Char(' ') + c.misspelled + QLatin1Char(' '));
    SettleSpelling(area);
    EXPECT_EQ(MarkedWords(area), QStringList{c.misspelled}) << "the known word is not marked";

    QTest::keyClick(&area, Qt::Key_Return);
    TypeText(&area, c.misspelled);
    SettleSpelling(area);
    EXPECT_EQ(MarkedWords(area), QStringList{c.misspelled}) << "the word being typed is not marked";
    QTest::keyClick(&area, Qt::Key_Up);
    EXPECT_EQ(MarkedWords(area), QStringList({c.misspelled, c.misspelled}))
        << "marked once the caret left it";

    // The word below is corrected, so that the menu leaves the mark above in sight.
    const QString typed = area.toPlainText();
    QMenu* menu = OpenContextMenuOver(area, typed.lastIndexOf(c.misspelled), c.misspelled.size());
    ASSERT_NE(menu, nullptr) << "no context menu";
    const QStringList items = ActionTexts(*menu);
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.first(), c.suggestion) << items.join(u',').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("|")));
    EXPECT_EQ(items.last(), c.selectAll) << "the edit commands follow, in the program's language";
    EXPECT_FALSE(windowtest::SaveScreenshot(shot, window.frameGeometry().united(menu->geometry())).isEmpty());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
    const QString corrected =
        c.known + QLatin1Char(' ') + c.misspelled + QStringLiteral(" \n") + c.suggestion;
    EXPECT_EQ(area.toPlainText(), corrected);
    EXPECT_EQ(MarkedWords(area), QStringList{c.misspelled});

    PressKeyFor(&area, QKeySequence::Undo);
    EXPECT_EQ(area.toPlainText(), typed) << "one undo takes the correction back whole";
    EXPECT_EQ(MarkedWords(area), QStringList({c.misspelled, c.misspelled}));
    PressKeyFor(&area, QKeySequence::Redo);
    EXPECT_EQ(area.toPlainText(), corrected) << "and one redo brings it again";
}

// Without a dictionary: typed and left, nothing is marked.
inline void TypeWithoutDictionary(VizuSpellingTextArea& area, const SpellingCase& c)
{
    QTest::keyClick(&area, Qt::Key_A, Qt::ControlModifier);
    TypeText(&area, c.misspelled + QLatin1Char(' ') + c.misspelled + QLatin1Char(' '));
    SettleSpelling(area);
    EXPECT_EQ(MarkedWords(area), QStringList());
}

// The one warning among the lines that a dictionary is missing: it names
// the language's dictionary and the folder it was looked for in.
inline void ExpectOneMissingDictionaryLine(const QStringList& warnings, const SpellingCase& c,
                                           const QString& folder)
{
    const QStringList lines = warnings.filter(QStringLiteral("dictionary"));
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    const QString dictionary = VizuSpellChecker::DictionaryName(QString::fromLatin1(c.language));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"%1\"").arg(dictionary))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(folder)) << lines[0].toStdString();
}

} // namespace qmtest
