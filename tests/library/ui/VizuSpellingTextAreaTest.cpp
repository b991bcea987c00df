// The spelling text area on its own: a word typed stays unmarked while the
// caret is in it, whichever way the caret then leaves; a marked word without
// suggestions says so in the context menu; the menu opens before the
// dictionary has found the suggestions, which fill it in, however long they
// take; and random users' steps (typing, deleting, moving, clicking,
// pasting, new paragraphs, corrections from the menu, undo and redo) after
// each of which the marks are exactly the words the dictionary does not
// know, the word at the caret aside, every correction undone and redone
// whole.
//
// QM_SPELLING_SEEDS sets how many seeds run (10 by default), from
// QM_SPELLING_FIRST_SEED (1).

#include "common/HostileDictionaries.h"
#include "common/ProgramLanguages.h"
#include "common/SpellingScenario.h"
#include "common/TestDictionaries.h"
#include "common/TestHome.h"
#include "framework/SpellDictionary.h"
#include "library/ui/VizuSpellChecker.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QRandomGenerator>
#include <vector>

namespace {

using namespace qmtest;

const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

class SpellingTextArea : public ::testing::Test
{
protected:
    void SetUp() override { Use(QStringLiteral("en_US")); }
    void TearDown() override { VizuLanguages::Clear(); }

    // A new area in the language, shown with the focus.
    void Use(const QString& language)
    {
        UseProgramLanguages(language);
        area = std::make_unique<VizuSpellingTextArea>();
        area->resize(400, 300);
        area->show();
        QApplication::setActiveWindow(area.get());
        area->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
    }

    std::unique_ptr<VizuSpellingTextArea> area;
};

TEST_F(SpellingTextArea, ATypedWordIsMarkedWhenTheCaretLeavesItWhicheverWay)
{
    struct Case
    {
        const char* leaving;
        std::function<void(VizuSpellingTextArea&)> leave;
        bool marked;
    };
    const Case cases[] = {
        {"a blank typed", [](VizuSpellingTextArea& a) { QTest::keyClick(&a, Qt::Key_Space); }, true},
        {"a full stop typed", [](VizuSpellingTextArea& a) { QTest::keyClick(&a, Qt::Key_Period); }, true},
        {"a new paragraph", [](VizuSpellingTextArea& a) { QTest::keyClick(&a, Qt::Key_Return); }, true},
        {"the caret home", [](VizuSpellingTextArea& a) { QTest::keyClick(&a, Qt::Key_Home); }, true},
        {"a click before",
         [](VizuSpellingTextArea& a) {
             QTest::mouseClick(a.viewport(), Qt::LeftButton, {}, {2, 5});
         },
         true},
        {"the focus elsewhere", [](VizuSpellingTextArea& a) { a.clearFocus(); }, true},
        {"a step back inside it", [](VizuSpellingTextArea& a) { QTest::keyClick(&a, Qt::Key_Left); }, false},
        {"a letter deleted", [](VizuSpellingTextArea& a) { QTest::keyClick(&a, Qt::Key_Backspace); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        area->setFocus();
        area->clear();
        TypeText(area.get(), QStringLiteral("note wrodd"));
        SettleSpelling(*area);
        EXPECT_EQ(MarkedWords(*area), QStringList());
        c.leave(*area);
        SettleSpelling(*area);
        EXPECT_EQ(MarkedWords(*area).size(), c.marked ? 1 : 0) << MarkedWords(*area).join(u',').toStdString();
    }
}

TEST_F(SpellingTextArea, AMarkedWordWithoutSuggestionsSaysSoInTheProgramsLanguage)
{
    const std::pair<const char*, const char*> cases[] = {{"en_US", "No Suggestions"},
                                                         {"de_DE", "Keine Vorschläge"}};
    for (const auto& [language, none] : cases) {
        SCOPED_TRACE(language);
        Use(QString::fromLatin1(language));
        TypeText(area.get(), QStringLiteral("Qxzqvjw "));
        SettleSpelling(*area);
        ASSERT_EQ(MarkedWords(*area), QStringList{QStringLiteral("Qxzqvjw")});
        QMenu* menu = OpenContextMenuOver(*area, 0, 7);
        ASSERT_NE(menu, nullptr);
        ASSERT_GE(menu->actions().size(), 2);
        EXPECT_EQ(ActionTexts(*menu).first(), QString::fromUtf8(none));
        EXPECT_FALSE(menu->actions().first()->isEnabled());
        menu->close();
    }
}

TEST_F(SpellingTextArea, TheMenuOpensAtOnceAndTheSuggestionsFillItInWhenTheyCome)
{
    struct Case
    {
        const char* dictionary;
        std::function<void(const QString& folder)> write;
        QString word, first;
        // Found in seconds: the menu opens before them.
        bool slow;
    };
    const Case cases[] = {
        {"the system's English, six suggestions",
         [](const QString& folder) {
             for (const char* part : {".aff", ".dic"})
                 ASSERT_TRUE(QFile::link(kSystemDictionaries + QStringLiteral("/en_US") + QLatin1String(part),
                                         folder + QStringLiteral("/en_US") + QLatin1String(part)));
         },
         QStringLiteral("wrod"), QStringLiteral("word"), false},
        {"hostile compounds",
         [](const QString& folder) { ASSERT_TRUE(WriteCompoundDictionary(folder, QStringLiteral("en_US"))); },
         CompoundHostileWord(), QStringLiteral("No Suggestions"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        const QString folder = MakeTempFolder(QStringLiteral("dictionaries"));
        c.write(folder);
        const DictionaryFolder chosen(folder);
        Use(QStringLiteral("en_US"));
        // Low on the screen: the menu, opened below the word, grows past its foot.
        const QRect screen = area->screen()->availableGeometry();
        area->move(screen.left(), screen.bottom() - 240);
        // Typed: what the program sets is not marked.
        area->clear();
        TypeText(area.get(), c.word + QLatin1Char(' '));
        SettleSpelling(*area);
        ASSERT_EQ(MarkedWords(*area), QStringList{c.word});
        QStringList opened;
        QMenu* menu = ShowContextMenuOver(*area, 0, c.word.size(), &opened);
        ASSERT_NE(menu, nullptr);
        if (c.slow) {
            EXPECT_EQ(opened.value(0).toStdString(), "Looking for Suggestions...")
                << "the menu waited for the dictionary";
        }
        ASSERT_TRUE(WaitForSuggestions(*menu));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(ActionTexts(*menu).first().toStdString(), c.first.toStdString());
        EXPECT_GE(menu->height(), menu->sizeHint().height()) << "the menu did not grow to hold them";
        EXPECT_TRUE(screen.contains(menu->geometry())) << "the menu grew off the screen";
        menu->close();
        // Found once, they are in the menu as it opens.
        menu = ShowContextMenuOver(*area, 0, c.word.size());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(ActionTexts(*menu).first().toStdString(), c.first.toStdString());
        menu->close();
    }
}

// What the program puts into the area is the program's: none of it is marked
// until the user edits the text, then all of it is checked; an undo back to
// it, or a text set anew, is the program's again.
TEST_F(SpellingTextArea, TextTheProgramSetsIsMarkedOnlyOnceTheUserEditsIt)
{
    const QString set = QStringLiteral("Please tell us wrod for wrod");
    area->setPlainText(set);
    SettleSpelling(*area);
    EXPECT_EQ(MarkedWords(*area), QStringList()) << "the program's text";

    QTest::keyClick(area.get(), Qt::Key_End, Qt::ControlModifier);
    TypeText(area.get(), QStringLiteral(". "));
    SettleSpelling(*area);
    EXPECT_EQ(MarkedWords(*area), QStringList({QStringLiteral("wrod"), QStringLiteral("wrod")}))
        << "edited, the text is the user's";

    while (area->document()->isUndoAvailable())
        PressKeyFor(area.get(), QKeySequence::Undo);
    ASSERT_EQ(area->toPlainText(), set);
    SettleSpelling(*area);
    EXPECT_EQ(MarkedWords(*area), QStringList()) << "undone back to the program's text";

    TypeText(area.get(), QStringLiteral("x"));
    SettleSpelling(*area);
    ASSERT_FALSE(MarkedWords(*area).isEmpty());
    area->setPlainText(set);
    SettleSpelling(*area);
    EXPECT_EQ(MarkedWords(*area), QStringList()) << "a text set anew";
}

// ---- Random users ---------------------------------------------------------------

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

struct Range
{
    int block = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Range&) const = default;
};

std::vector<Range> ShownMarks(const VizuSpellingTextArea& area)
{
    std::vector<Range> marks;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (VizuSpellingHighlighter::IsMark(range.format))
                marks.push_back({block.blockNumber(), range.start, range.length});
    std::sort(marks.begin(), marks.end(), [](const Range& a, const Range& b) {
        return std::tie(a.block, a.start) < std::tie(b.block, b.start);
    });
    return marks;
}

// The words of the text that the dictionary does not know.
std::vector<Range> ExpectedMarks(const VizuSpellingTextArea& area, SpellDictionary& dictionary)
{
    std::vector<Range> marks;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const VizuSpellChecker::Word& word : VizuSpellChecker::Words(text))
            if (!dictionary.Check(text.mid(word.start, word.length)))
                marks.push_back({block.blockNumber(), word.start, word.length});
    }
    return marks;
}

// The marks but those of the word the caret is in, which may be being typed.
std::vector<Range> AwayFromCaret(std::vector<Range> marks, const QTextCursor& caret)
{
    const int block = caret.blockNumber();
    const int offset = caret.positionInBlock();
    std::erase_if(marks, [&](const Range& r) {
        return r.block == block && r.start <= offset && offset <= r.start + r.length;
    });
    return marks;
}

std::string Describe(const std::vector<Range>& marks, const QString& text)
{
    std::string described = "text \"" + text.toStdString() + "\" marks";
    for (const Range& r : marks)
        described +=
            " " + std::to_string(r.block) + ":" + std::to_string(r.start) + "+" + std::to_string(r.length);
    return described;
}

class RandomUser
{
public:
    RandomUser(VizuSpellingTextArea& area, SpellDictionary& dictionary, quint32 seed)
        : m_Area(area), m_Dictionary(dictionary), m_Random(seed)
    {
    }

    // One step; a check that fails is a fatal failure.
    void Step()
    {
        switch (m_Random.bounded(10)) {
        case 0:
        case 1:
        case 2:
            TypeText(&m_Area, Word() + Pick({QStringLiteral(" "), QStringLiteral(". "), QStringLiteral(", "),
                                             QString()}));
            break;
        case 3:
            for (int i = int(m_Random.bounded(1, 5)); i > 0; --i)
                QTest::keyClick(&m_Area, Qt::Key_Backspace);
            break;
        case 4: {
            const std::pair<Qt::Key, Qt::KeyboardModifiers> moves[] = {
                {Qt::Key_Left, {}}, {Qt::Key_Right, {}},
                {Qt::Key_Home, {}}, {Qt::Key_End, {}},
                {Qt::Key_Up, {}},   {Qt::Key_Left, Qt::ControlModifier},
                {Qt::Key_Down, {}}, {Qt::Key_Right, Qt::ControlModifier}};
            const auto& [key, modifiers] = moves[m_Random.bounded(int(std::size(moves)))];
            QTest::keyClick(&m_Area, key, modifiers);
            break;
        }
        case 5: {
            QTextCursor at(m_Area.document());
            at.setPosition(int(m_Random.bounded(m_Area.document()->characterCount())));
            QTest::mouseClick(m_Area.viewport(), Qt::LeftButton, {}, m_Area.cursorRect(at).center());
            break;
        }
        case 6:
            QTest::keyClick(&m_Area, Qt::Key_Return);
            break;
        case 7:
            QApplication::clipboard()->setText(Word() + QLatin1Char(' ') + Word() + QStringLiteral(". ") +
                                               Word());
            QTest::keyClick(&m_Area, Qt::Key_V, Qt::ControlModifier);
            break;
        case 8:
            Correct();
            break;
        default:
            UndoAndRedo();
            break;
        }
    }

private:
    QString Pick(std::initializer_list<QString> choices)
    {
        return *(choices.begin() + m_Random.bounded(int(choices.size())));
    }
    QString Word()
    {
        static const QStringList words{
            QStringLiteral("the"),    QStringLiteral("note"),    QStringLiteral("printer"),
            QStringLiteral("proof"),  QStringLiteral("page"),    QStringLiteral("check"),
            QStringLiteral("teh"),    QStringLiteral("ntoe"),    QStringLiteral("pritner"),
            QStringLiteral("prooof"), QStringLiteral("pgae"),    QStringLiteral("chekc"),
            QStringLiteral("don't"),  QStringLiteral("captoin"), QStringLiteral("second"),
            QStringLiteral("A4")};
        return words.at(m_Random.bounded(int(words.size())));
    }

    // A marked word corrected from its menu with the first suggestion, which
    // is one of the dictionary's; only a word for which the dictionary has no
    // whole word offers none. One undo takes the correction back, one redo again.
    void Correct()
    {
        SettleSpelling(m_Area);
        const std::vector<Range> marks = ShownMarks(m_Area);
        if (marks.empty()) return;
        const Range mark = marks[m_Random.bounded(int(marks.size()))];
        const QTextBlock block = m_Area.document()->findBlockByNumber(mark.block);
        const QString word = block.text().mid(mark.start, mark.length);
        const QStringList suggested = m_Dictionary.Suggest(word);
        const bool wholeWordSuggested = std::any_of(suggested.begin(), suggested.end(), [](const QString& s) {
            return !s.startsWith(QLatin1Char('-')) && !s.endsWith(QLatin1Char('-'));
        });
        QMenu* menu = OpenContextMenuOver(m_Area, block.position() + mark.start, mark.length);
        ASSERT_NE(menu, nullptr) << "no menu over a mark";
        QAction* first = menu->actions().value(0);
        ASSERT_NE(first, nullptr);
        if (!wholeWordSuggested) {
            EXPECT_FALSE(first->isEnabled()) << "a suggestion for \"" << word.toStdString() << '"';
            menu->close();
            return;
        }
        ASSERT_TRUE(first->isEnabled()) << "no suggestion for \"" << word.toStdString() << '"';
        const QString suggestion = ActionTexts(*menu).first();
        // Hunspell cuts some of its searches short by the processor time they
        // take, so on a busy machine two askings can differ: a suggestion is
        // one of this asking's or made of words the dictionary knows.
        const auto known = [this](const QString& text) {
            const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return !parts.isEmpty() && std::all_of(parts.begin(), parts.end(), [this](const QString& part) {
                return m_Dictionary.Check(part);
            });
        };
        ASSERT_TRUE(suggested.contains(suggestion) || known(suggestion))
            << suggestion.toStdString() << " is none of the dictionary's for " << word.toStdString();
        const QString before = m_Area.toPlainText();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(first).center());
        const QString after = m_Area.toPlainText();
        ASSERT_EQ(after, QString(before).replace(block.position() + mark.start, mark.length, suggestion))
            << "the suggestion did not replace the word";
        PressKeyFor(&m_Area, QKeySequence::Undo);
        ASSERT_EQ(m_Area.toPlainText(), before) << "the correction is not one undo step";
        PressKeyFor(&m_Area, QKeySequence::Redo);
        ASSERT_EQ(m_Area.toPlainText(), after) << "the correction is not one redo step";
    }

    // Undo, redo and undo again: the text goes back and forth between the two.
    void UndoAndRedo()
    {
        if (!m_Area.document()->isUndoAvailable()) return;
        const QString before = m_Area.toPlainText();
        PressKeyFor(&m_Area, QKeySequence::Undo);
        const QString undone = m_Area.toPlainText();
        PressKeyFor(&m_Area, QKeySequence::Redo);
        ASSERT_EQ(m_Area.toPlainText(), before) << "redo did not bring back what undo took";
        PressKeyFor(&m_Area, QKeySequence::Undo);
        ASSERT_EQ(m_Area.toPlainText(), undone);
    }

    VizuSpellingTextArea& m_Area;
    SpellDictionary& m_Dictionary;
    QRandomGenerator m_Random;
};

TEST_F(SpellingTextArea, MarksFollowRandomEditsAndCorrectionsUndoWhole)
{
    QString error;
    const auto dictionary = SpellDictionary::Open(kSystemDictionaries, QStringLiteral("en_US"), &error);
    ASSERT_NE(dictionary, nullptr) << "needs the package hunspell-en-us: " << error.toStdString();
    const int first = EnvironmentNumber("QM_SPELLING_FIRST_SEED", 1);
    const int seeds = EnvironmentNumber("QM_SPELLING_SEEDS", 10);
    constexpr int kSteps = 40;
    for (int seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Use(QStringLiteral("en_US"));
        RandomUser user(*area, *dictionary, quint32(seed));
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            user.Step();
            if (HasFatalFailure()) return;
            SettleSpelling(*area);
            const std::vector<Range> shown = AwayFromCaret(ShownMarks(*area), area->textCursor());
            const std::vector<Range> expected =
                AwayFromCaret(ExpectedMarks(*area, *dictionary), area->textCursor());
            ASSERT_EQ(shown, expected) << "shown " << Describe(shown, area->toPlainText()) << "\nexpected "
                                       << Describe(expected, area->toPlainText());
        }
        // Once the focus has gone the word at the caret is checked too.
        area->clearFocus();
        SettleSpelling(*area);
        ASSERT_EQ(ShownMarks(*area), ExpectedMarks(*area, *dictionary))
            << Describe(ShownMarks(*area), area->toPlainText());
    }
}

} // namespace
