// Typing into the text control in a real window on a display server (Xvfb,
// xcb): sentences in English or German typed key by key, walked with the
// caret keys and partly deleted, a word marked by live spelling, and an input
// method's accented commit; each state grabbed from the screen. Offscreen the
// suite skips itself; the program's "_on_screen" test runs it under xvfb-run.

#include "KeyTestSupport.h"
#include "OnScreenTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QApplication>
#include <QInputMethodEvent>
#include <QStyle>
#include <QTest>

namespace {

using namespace windowtest;

struct Language
{
    const char* code;
    const char* first;     // typed as the first paragraph
    const char* second;    // after Return
    const char* misspelt;  // a word of the second the host calls misspelt
    const char* afterEdit; // the text once the edits below are done
};

// Test names and messages show the language's code.
void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.code;
}

const Language kLanguages[] = {
    {"en", "The ferry left the harbour at a quarter past eight.",
     "The gulls followed it out past the breakwater.", "gulls",
     "The ferry left the harbour at a quarter past eight, caf\u00e9!\nThe gulls followed it.\u2028Slowly."},
    {"de", "Die F\u00e4hre verlie\u00df den Hafen um Viertel nach acht.",
     "Die M\u00f6wen folgten ihr bis hinter die Mole.", "M\u00f6wen",
     "Die F\u00e4hre verlie\u00df den Hafen um Viertel nach acht, caf\u00e9!\nDie M\u00f6wen folgten "
     "ihr.\u2028"
     "Langsam."},
};

class TextControlTypingOnScreen : public controltest::OnScreenFixture<Language>
{
protected:
    void Shot(const QString& state) const
    {
        ShotAfterTick(QStringLiteral("TextControlTyping_") + state + QLatin1Char('_') +
                      QLatin1String(GetParam().code));
    }
    // Each character as the keyboard sends it.
    void Type(const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, control,
                                c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    void Keys(const QString& keys) { controltest::Press(*control, keys); }
    QString Text() const
    {
        return control->getDoc()->getText().replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
};

TEST_P(TextControlTypingOnScreen, SentencesTypedWalkedAndPartlyDeleted)
{
    const Language& language = GetParam();
    OpenWindow(QStringLiteral("Typing"), QSize(620, 300));
    control->setDefaultFontSize(14);
    control->Mode = 2;
    control->EditViewMargin = 0.2;
    const QString misspelt = QString::fromUtf8(language.misspelt);
    control->SpellCheckWhileTyping = true;
    control->hostEvents().SpellCheckWord = [&](const QString& word) { return word == misspelt; };
    // A host answers a paragraph's check alike, else the paragraph's check
    // at the next composition takes the word's mark away again.
    control->hostEvents().SpellCheckParagraph = [&](const QString& text) {
        std::vector<FTSpellCheckWord> words;
        for (qsizetype at = text.indexOf(misspelt); at >= 0; at = text.indexOf(misspelt, at + 1))
            words.emplace_back(static_cast<int32_t>(at + 1), static_cast<int32_t>(at + misspelt.size()));
        return words;
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    control->setFocus();
    ASSERT_TRUE(WaitFor([&] { return control->getFocusState(); }));

    Type(QString::fromUtf8(language.first));
    Keys(QStringLiteral("Return"));
    Type(QString::fromUtf8(language.second));
    EXPECT_EQ(Text(),
              QString::fromUtf8(language.first) + QLatin1Char('\n') + QString::fromUtf8(language.second));
    Shot(QStringLiteral("Typed"));

    // Back over the last words by words, selecting two of them.
    Keys(QStringLiteral("C-Left C-Left C-Left C-S-Right C-S-Right"));
    EXPECT_TRUE(control->getDoc()->isSelected(false));
    Shot(QStringLiteral("Walked"));

    // The two words, the rest of the line and the word before them go; a
    // full stop, a line break and a word follow; at the first sentence's end
    // its full stop becomes an exclamation after an accented word from the
    // input method.
    Keys(QStringLiteral("BS S-End BS BS C-BS BS"));
    Type(QStringLiteral("."));
    Keys(QStringLiteral("S-Return"));
    Type(QString::fromUtf8(language.code[0] == 'e' ? "Slowly." : "Langsam."));
    Keys(QStringLiteral("C-Up C-Up C-Up End BS"));
    Type(QStringLiteral(", caf"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(control, &commit);
    Type(QStringLiteral("!"));
    QString expected = QString::fromUtf8(language.afterEdit);
    expected.replace(QChar(0x2028), QLatin1Char('\n'));
    EXPECT_EQ(Text(), expected);
    Shot(QStringLiteral("Deleted"));

    // Undo steps back to the typed text.
    FTCUndoManager& undo = *control->getUndoManager();
    while (undo.isUndoable() && Text() != QString::fromUtf8(language.first) + QLatin1Char('\n') +
                                              QString::fromUtf8(language.second))
        undo.undo();
    EXPECT_EQ(Text(),
              QString::fromUtf8(language.first) + QLatin1Char('\n') + QString::fromUtf8(language.second));
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlTypingOnScreen, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.code);
                         });

} // namespace
