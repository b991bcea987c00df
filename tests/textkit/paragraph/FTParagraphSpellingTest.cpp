// Spell checking through the host: the paragraph's text out, the words the
// host names marked on the runs, marks cleared; and the checks while typing
// that composition makes.

#include "../document/DocumentTestSupport.h"

namespace {

class FTParagraphSpellingTest : public kittest::DocumentFixture
{
protected:
    FTParagraphSpellingTest() { control.setInitialized(true); }

    // The host names the words at the 1-based ranges for every text.
    void HostAnswers(std::vector<FTSpellCheckWord> words)
    {
        // The lambda holds its own copy of the words and ignores the text it is given, so each
        // paragraph checked gets the same answer.
        control.hostEvents().SpellCheckParagraph = [words](const QString&) { return words; };
    }

    int Asked() const { return control.raisedEventNames().count(QStringLiteral("SpellCheckParagraph")); }
};

TEST_F(FTParagraphSpellingTest, TheHostsWordsAreMarked)
{
    struct Case
    {
        const char* notation;
        std::vector<FTSpellCheckWord> words;
        bool update;
        const char* marked;
        int asked;
        size_t updates;
    };
    // Empty and blank texts do not reach the host, though an answer is ready. Positions 3 to 5 of
    // "a bcd e" are bcd, so the run is split on both sides of it. Two words make one redraw call,
    // not two. An answer without words still removes the old mark but asks for no redraw.
    const Case cases[] = {
        {"", {{1, 1}}, true, "", 0, 0},
        {"   ", {{1, 1}}, true, "   ", 0, 0},
        {"a bcd e", {{3, 5}}, false, "a |~bcd| e", 1, 0},
        {"a bcd e", {{3, 5}}, true, "a |~bcd| e", 1, 1},
        // A split at the start leaves an empty run until the next merge.
        {"a bcd e", {{1, 1}, {7, 7}}, true, "|~a| bcd |~e", 1, 1},
        {"~a bcd e", {}, true, "a bcd e", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notation);
        FTParagraph& paragraph = *Paragraph(QString::fromUtf8(c.notation));
        HostAnswers(c.words);
        control.clearRaisedEvents();
        const size_t updatesBefore = control.updateCalls().size();
        document->clearDirtyParagraphs();
        paragraph.spellCheckParagraph(c.update);
        EXPECT_EQ(Describe(paragraph), QString::fromUtf8(c.marked));
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(control.updateCalls().size() - updatesBefore, c.updates);
        // A dirty paragraph is expected only if the host was asked and named a word; removing the
        // old mark in the last row does not count.
        EXPECT_EQ(document->hasDirtyParagraphs(), !c.words.empty() && c.asked == 1);
    }
}

TEST_F(FTParagraphSpellingTest, MarkingARangeChangesOnlyRunsThatDiffer)
{
    FTParagraph& paragraph = *Paragraph(QStringLiteral("~abc|*~def"));
    document->clearDirtyParagraphs();
    paragraph.changeMisspelledWord(1, 3, true);
    EXPECT_EQ(Describe(paragraph), QStringLiteral("~abc|*~def"));
    EXPECT_FALSE(document->hasDirtyParagraphs()) << "nothing differs: no split, no mark";

    // Positions 2 to 5 cut both runs: bc and de lose the mark, a and f keep it.
    paragraph.changeMisspelledWord(2, 5, false);
    EXPECT_EQ(Describe(paragraph), QStringLiteral("~a|bc|*de|*~f"));
    EXPECT_TRUE(document->hasDirtyParagraphs());

    paragraph.changeMisspelledWord(40, 41, true);
    EXPECT_EQ(Describe(paragraph), QStringLiteral("~a|bc|*de|*~f")) << "a start in no item";

    // Clearing does not merge: a and bc now look alike but stay separate runs.
    paragraph.clearMisspelledIndicators();
    EXPECT_EQ(Describe(paragraph), QStringLiteral("a|bc|*de|*f"));
}

TEST_F(FTParagraphSpellingTest, TheDocumentClearsEveryParagraphsMarks)
{
    Build(QStringLiteral("~ab\ncd|~ef"));
    document->clearMisspelledIndicators();
    EXPECT_EQ(Describe(), QStringLiteral("ab\ncd|ef"));
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1}));
}

TEST_F(FTParagraphSpellingTest, TypingChecksTheChangedParagraphsAsTheyAreComposed)
{
    Build(QStringLiteral("ab cd\nef"));
    HostAnswers({{1, 2}});
    control.SpellCheckWhileTyping = true;
    document->getParagraph(1)->insertString(FTParagraphOffset(2), QStringLiteral("g"));
    // This goes by the dirty paragraphs, so it comes after the insertion and before compose, which
    // then asks the host. The typed g makes "efg", and the answer 1 to 2 marks ef, with an empty
    // run left by the split at the start.
    document->markDirtyParagraphsForSpellCheck();
    document->compose(0);
    EXPECT_EQ(Asked(), 1) << "only the changed paragraph";
    EXPECT_EQ(Describe(), QStringLiteral("ab cd\n|~ef|g"));
    EXPECT_TRUE(control.updateCalls().empty()) << "composition asks for no redraw";
}

TEST_F(FTParagraphSpellingTest, WordsAreCounted)
{
    // The apostrophe does not end a word, the number 4 counts as one, and the picture parts a from
    // b without counting itself.
    const std::pair<QString, int32_t> cases[] = {
        {QStringLiteral("it's 4 go"), 3},
        {QStringLiteral("   "), 0},
        {QStringLiteral("a|▣|b"), 2},
    };
    for (const auto& [notation, words] : cases)
        EXPECT_EQ(Paragraph(notation)->getWordCount(), words) << notation.toStdString();
}

} // namespace
