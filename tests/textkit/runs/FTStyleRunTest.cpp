/*
 * Exercises a styled run of text: editing its characters, resolving its font and size, caching its
 * measures, applying character styles, comparing looks for merging, and writing and reading its
 * XML. The run takes part in three coordinate systems, paragraph positions, one-based indexes
 * within the run and zero-based offsets, and the tables of cases fix which call uses which.
 * Caching is observed from outside, through the number of measurements the fake measurer has
 * counted before and after a call. Many tests also pair a run with its clone or with a similar
 * run, to show that changing one leaves the other's text, size and measures as they were.
 */
#include "textkit/runs/FTStyleRun.h"

#include "../pictures/PictureTestSupport.h"
#include "framework/Dictionary.h"
#include "RunTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTTab.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <utility>

namespace {

class FTStyleRunTest : public kittest::RunFixture
{
};

TEST_F(FTStyleRunTest, FontAndSizeResolveOnFirstReadAndStay)
{
    // The first read settles the size at 12, so raising the control's default to 20 afterwards
    // does not reach it. Setting a size of 0 or below undoes that: the next read resolves again
    // and finds the default of that moment, 20.
    auto run = Run(QStringLiteral("abc"));
    EXPECT_EQ(run->font(), FTUtilities::getDefaultFontName()) << "never the control's default font";
    EXPECT_EQ(run->fontSize(), 12);
    control.setDefaultFontSize(20);
    EXPECT_EQ(run->fontSize(), 12) << "a resolved size stays";

    // Names are trimmed before they are looked at, so "  System " counts as System and gives the
    // default font name, while " Serif Text " keeps its inner space and loses the outer ones.
    run->setFont(QStringLiteral("  System "));
    EXPECT_EQ(run->font(), FTUtilities::getDefaultFontName());
    run->setFont(QStringLiteral(" Serif Text "));
    EXPECT_EQ(run->font(), QStringLiteral("Serif Text"));
    for (const int32_t size : {0, -5}) {
        run->setFontSize(size);
        EXPECT_EQ(run->fontSize(), 20) << size;
    }
}

TEST_F(FTStyleRunTest, TextOperationsCutToTheText)
{
    // The arguments differ in meaning: deleteRight takes the number of characters to keep,
    // deleteLeft the one-based index of the first character to keep, and deleteMid a one-based
    // range with both ends included. On "abcd", deleteRight(2) gives "ab", deleteLeft(3) gives
    // "cd" and deleteMid(2, 3) gives "ad".
    const struct
    {
        const char* what;
        const char* text;
        std::function<void(FTStyleRun&)> apply;
        const char* expected;
    } cases[] = {
        {"deleteRight 0 empties", "abcd", [](FTStyleRun& r) { r.deleteRight(0); }, ""},
        {"deleteRight 2 keeps two", "abcd", [](FTStyleRun& r) { r.deleteRight(2); }, "ab"},
        {"deleteRight past the end does nothing", "abcd", [](FTStyleRun& r) { r.deleteRight(5); }, "abcd"},
        {"deleteLeft 1 keeps all", "abcd", [](FTStyleRun& r) { r.deleteLeft(1); }, "abcd"},
        {"deleteLeft 3 drops two", "abcd", [](FTStyleRun& r) { r.deleteLeft(3); }, "cd"},
        {"deleteLeft past the end empties", "abcd", [](FTStyleRun& r) { r.deleteLeft(9); }, ""},
        {"deleteMid 2-3 keeps the ends", "abcd", [](FTStyleRun& r) { r.deleteMid(2, 3); }, "ad"},
        {"deleteMid beyond both ends", "abcd", [](FTStyleRun& r) { r.deleteMid(0, 9); }, ""},
        {"deleteText of the first position", "abcd", [](FTStyleRun& r) { r.deleteText(5); }, "bcd"},
        {"deleteText outside the run", "abcd", [](FTStyleRun& r) { r.deleteText(9); }, "abcd"},
        {"appendText", "ab", [](FTStyleRun& r) { r.appendText(QStringLiteral("cd")); }, "abcd"},
        {"removeLineEndings", "a\r\nb\rc\nd", [](FTStyleRun& r) { r.removeLineEndings(); }, "abcd"},
    };
    for (const auto& c : cases) {
        auto run = Run(QString::fromUtf8(c.text));
        // A position other than 1 tells paragraph positions from run indexes. deleteText works
        // with the former, so with the run at 5 the value 5 removes 'a', and 9, one past 'd' at 8,
        // removes nothing.
        run->setPosition(5);
        c.apply(*run);
        EXPECT_EQ(run->getText(false), QString::fromUtf8(c.expected)) << c.what;
        EXPECT_EQ(run->getLength(), run->getText(false).size()) << c.what;
    }

    const auto run = Run(QStringLiteral("abcd"));
    // getText with a range counts from 1 within the run, includes both ends and is cut to the
    // text: 0 to 2 gives the first two characters, 3 to 99 the last two. A range that is reversed
    // or lies wholly outside gives an empty string.
    const struct
    {
        int32_t from, to;
        const char* expected;
    } ranges[] = {{2, 3, "bc"}, {0, 2, "ab"}, {3, 99, "cd"}, {5, 9, ""}, {3, 2, ""}, {-4, -1, ""}};
    for (const auto& r : ranges)
        EXPECT_EQ(run->getText(r.from, r.to), QString::fromLatin1(r.expected)) << r.from << ".." << r.to;
    // getCharacter is one-based as well, so 4 is the last character of "abcd", and both 0 and 5
    // come back empty.
    EXPECT_EQ(run->getCharacter(4), QStringLiteral("d"));
    EXPECT_TRUE(run->getCharacter(5).isEmpty());
    EXPECT_TRUE(run->getCharacter(0).isEmpty());
}

TEST_F(FTStyleRunTest, EmptinessAndTheKeepWhileEmptyFlag)
{
    // The argument of isEmpty decides whether white space counts as content: with true this run is
    // not empty, with false it is.
    auto run = Run(QStringLiteral(" \t "));
    EXPECT_FALSE(run->isEmpty(true));
    EXPECT_TRUE(run->isEmpty(false)) << "white space only";
    run->setSaveState(true);
    run->insertText(0, QStringLiteral("x"));
    EXPECT_TRUE(run->isSaved()) << "typing keeps the flag";
    // The flag guards a run that is empty on purpose, so the order matters for callers: setText
    // has to come before setSaveState, or the flag is lost again.
    run->setText(QString(), 0);
    EXPECT_FALSE(run->isSaved()) << "any setText clears it";
    EXPECT_TRUE(run->isEmpty(true));
}

// Insertion keeps the tail behind the caret between keystrokes; whatever
// the order of typing, deleting and moving, the text is the plain result.
TEST_F(FTStyleRunTest, InsertionsAndDeletionsMatchAPlainString)
{
    // The seed is fixed, so a failing step number names the same sequence of operations on the
    // next run of the test.
    std::mt19937 random(35);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöü ");
    auto run = Run(QStringLiteral("start"));
    QString model = QStringLiteral("start");
    int32_t start = 1;
    run->setPosition(start);
    int32_t caret = -1; // the offset of the last insertion's end

    // Kinds 0 to 4 type, which makes up half of the steps; 5, 6 and 8 delete, 7 moves the run, and
    // 9 shortens a text that has grown beyond 60 characters. A kind whose condition fails does
    // nothing, but the comparison at the end of the step still runs.
    for (int step = 0; step < 4000; ++step) {
        const int kind = pick(0, 9);
        const auto count = static_cast<int32_t>(model.size());
        if (kind <= 4) {
            // Typing at the advancing caret, or at a new place.
            const int32_t before = (caret >= 0 && kind <= 2) ? caret - start + 1 : pick(0, count);
            const QString typed = QString(alphabet.at(pick(0, alphabet.size() - 1))).repeated(pick(1, 2));
            run->insertText(start + before - 1, typed);
            // Deletes, moves and new texts leave caret alone, so it may point outside the run by
            // now. With caret at 11, moving the run to 40 makes before -28, and the model then
            // inserts at the front. insertText has to cut such an offset to the text in the same
            // way, or the two strings part.
            model.insert(std::clamp(before, 0, count), typed);
            // The next keystroke of kinds 0 to 2 continues exactly here, which is the case where
            // the run can go on using the tail it kept. Random places in between force it to put
            // that tail back first.
            caret = start + before - 1 + static_cast<int32_t>(typed.size());
        } else if (kind == 5 && count > 0) {
            // The range is one-based and inclusive, as deleteMid wants it, hence first - 1 for the
            // zero-based model. The first <= last order comes from drawing last out of first to
            // count.
            const int32_t first = pick(1, count);
            const int32_t last = pick(first, count);
            run->deleteMid(first, last);
            model.remove(first - 1, last - first + 1);
        } else if (kind == 6 && count > 0) {
            // deleteText takes a paragraph position, so the draw runs from start to the position
            // of the last character, and subtracting start gives the model's index.
            const int32_t position = pick(start, start + count - 1);
            run->deleteText(position);
            model.remove(position - start, 1);
        } else if (kind == 7) {
            // An earlier item of the paragraph changed: the run moves.
            start = pick(1, 40);
            run->setPosition(start);
        } else if (kind == 8 && count > 0) {
            const int32_t keep = pick(0, count);
            run->deleteRight(keep);
            model.truncate(keep);
        } else if (kind == 9 && model.size() > 60) {
            run->setText(model.left(10), -1);
            model = model.left(10);
        }
        // Reading the text after each step checks that it is whole even while a tail is held back.
        // A mistake is thereby reported at the step that made it, not at the end of 4000 steps.
        ASSERT_EQ(run->getText(false), model) << "step " << step << " kind " << kind;
        ASSERT_EQ(run->getLength(), model.size()) << "step " << step;
    }
}

TEST_F(FTStyleRunTest, TypingAfterAnEarlierItemChangedIsStillPlainInsertion)
{
    auto run = Run(QStringLiteral("abcd"));
    run->setPosition(1);
    run->insertText(2, QStringLiteral("X")); // "abXcd", the next keystroke expected at offset 3
    // Offset 3 is where the next key was expected before the move, but with the run now at 3 it
    // means one character ahead: 3 - 3 + 1. Matching the tail by paragraph offset alone would give
    // "abXYcd", so the run has to notice that its position changed.
    run->setPosition(3);                     // two characters were typed into the item before
    run->insertText(3, QStringLiteral("Y")); // one run character before the caret now
    EXPECT_EQ(run->getText(false), QStringLiteral("aYbXcd"));
}

// Keys at the run's end keep no tail behind the caret; one kept from keys
// typed inside the run before must not come back after them.
TEST_F(FTStyleRunTest, KeysAtTheEndBetweenKeysInsideArePlainInsertions)
{
    struct Case
    {
        const char* start;
        std::vector<std::pair<int32_t, const char*>> keys; // offset, text
        const char* text;
    };
    // In the first case X goes after "ab" and leaves "cd" behind the caret, then E is added at the
    // end, and Y at offset 3 follows X once more. Were the old tail "cd" still in use, E would be
    // lost or misplaced. The other rows repeat this with longer stretches, an empty start and a
    // first key at the end.
    const Case cases[] = {
        {"abcd", {{2, "X"}, {5, "E"}, {3, "Y"}}, "abXYcdE"},
        {"abcd", {{1, "X"}, {2, "Y"}, {6, "E"}, {7, "F"}, {3, "Z"}}, "aXYZbcdEF"},
        {"", {{0, "a"}, {1, "b"}, {0, "c"}, {1, "d"}}, "cdab"},
        {"ab", {{2, "c"}, {0, "x"}, {4, "d"}, {1, "y"}}, "xyabcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto run = Run(QString::fromLatin1(c.start));
        // At position 1 an offset equals the number of characters ahead of the insertion, so the
        // offsets in the table can be read directly as indexes into the growing text.
        run->setPosition(1);
        for (const auto& [offset, typed] : c.keys)
            run->insertText(offset, QString::fromLatin1(typed));
        EXPECT_EQ(run->getText(false), QString::fromLatin1(c.text));
        EXPECT_EQ(run->getLength(), static_cast<int32_t>(qstrlen(c.text)));
    }
}

TEST_F(FTStyleRunTest, SplitOnTabsGivesRunsAndTabItems)
{
    // Splitting yields one more run than there are tabs, with empty runs kept at the ends and
    // between neighbouring tabs. Two tabs alone therefore give three empty runs around two tab
    // items, and an empty text still gives one run.
    const struct
    {
        const char* text;
        const char* parts; // r:text for a run, T for a tab
    } cases[] = {
        {"a\tb", "r:a T r:b"}, {"a\t", "r:a T r:"}, {"", "r:"}, {"\t\t", "r: T r: T r:"}, {"ab", "r:ab"},
    };
    for (const auto& c : cases) {
        auto run = Run(QString::fromLatin1(c.text));
        // Bold is set only so that a piece built afresh, without the look of its source, can be
        // told from a clone.
        run->bold = true;
        QStringList described;
        for (const FTObjectPtr& part : run->splitOnTabs()) {
            if (const auto piece = std::dynamic_pointer_cast<FTStyleRun>(part)) {
                described << QStringLiteral("r:") + piece->getText(false);
                // Pieces share the id of the run they come from, so an id does not single out one
                // piece after a split. The tabs in between carry ids of their own.
                EXPECT_EQ(piece->getId(), run->getId()) << "run pieces are clones";
                EXPECT_TRUE(piece->bold);
            } else {
                ASSERT_TRUE(std::dynamic_pointer_cast<FTTab>(part)) << c.text;
                EXPECT_NE(part->getId(), run->getId()) << "tabs are new items";
                described << QStringLiteral("T");
            }
        }
        EXPECT_EQ(described.join(QLatin1Char(' ')), QString::fromLatin1(c.parts)) << c.text;
        EXPECT_EQ(run->getText(false), QString::fromLatin1(c.text)) << "the run itself is unchanged";
    }
}

TEST_F(FTStyleRunTest, WordBoundaryAroundAPoint)
{
    // The index is zero-based and has to lie inside a word, past its first character: 0 and 3 in
    // "abc" find nothing, 1 finds it. The bounds are a zero-based start and an end one past the
    // word, so index 4 in "ab cd" gives 3 and 5. An apostrophe belongs to the word.
    const struct
    {
        const char* text;
        int32_t index;
        bool found;
        int32_t start, end;
    } cases[] = {
        {"ab cd", 2, false, -7, -7}, {"ab cd", 4, true, 3, 5},  {"abc", 1, true, 0, 3},
        {"abc", 0, false, -7, -7},   {"abc", 3, false, -7, -7}, {"it's x", 2, true, 0, 4},
    };
    for (const auto& c : cases) {
        // -7 is a value no search returns; finding it again afterwards shows that a failed search
        // leaves both outputs untouched.
        int32_t start = -7;
        int32_t end = -7;
        EXPECT_EQ(Run(QString::fromLatin1(c.text))->findWordBoundaryAtOffset(c.index, start, end), c.found)
            << c.text << " at " << c.index;
        EXPECT_EQ(start, c.start) << c.text << " at " << c.index;
        EXPECT_EQ(end, c.end) << c.text << " at " << c.index;
    }
}

TEST_F(FTStyleRunTest, XmlElementGoldenAndReadBack)
{
    auto four = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Four"));
    // Style 4 defines nothing, so applying it further down adds the cs attribute to the XML
    // without disturbing the font, size and bold set on the run.
    four->setId(4);
    document->addCharacterStyle(four);
    auto run = Run(QStringLiteral("Größe\t€"));
    run->setFont(QStringLiteral("Body Serif"));
    run->setFontSize(12);
    run->changeStyle(1, true);
    // Kind 5 raises the script level to 1 and reduces the size: 12 × 0.66 = 7.92, cut to 7. Both
    // numbers must reach the XML, s for the size in use and os for the one to return to.
    run->changeStyle(5, true); // size 12 set at 7, 12 kept as the unreduced size
    run->underline = true;
    run->changeCharacterStyle(4);
    const QString golden = QStringLiteral("<FTStyleRun u=\"true\" cs=\"4\" b=\"true\" sps=\"true\" f=\"Body "
                                          "Serif\" s=\"7\" os=\"12\" te=\"true\" "
                                          "t=\"R3LDtsOfZQnigqw=\" />");
    ASSERT_EQ(ItemXml(*run), golden);

    // The id is not part of the element, so the read run gets a new one while its XML comes out
    // identical. te="true" marks the text as encoded; the subscript element below leaves it out
    // and has its t taken literally.
    FTStyleRun read(&control, Element(golden), true);
    EXPECT_NE(read.getId(), run->getId());
    EXPECT_EQ(ItemXml(read), golden) << "read back into an equal run";
    EXPECT_EQ(read.getText(false), run->getText(false));
    EXPECT_EQ(read.getScriptLevel(), 1);
    read.changeStyle(5, false);
    EXPECT_EQ(read.fontSize(), 12) << "the unreduced size came back too";

    // A sparse element resolves like a new run: default font, size 12, no character style, neither
    // bold nor italic. The sbs attribute alone sets the level to -1.
    const FTStyleRun subscript(&control, Element(QStringLiteral("<FTStyleRun sbs=\"true\" t=\"plain\"/>")),
                               true);
    EXPECT_EQ(subscript.getScriptLevel(), -1);
    EXPECT_EQ(subscript.getText(false), QStringLiteral("plain")) << "without te the text is plain";
    EXPECT_EQ(subscript.font(), FTUtilities::getDefaultFontName());
    EXPECT_EQ(subscript.fontSize(), 12);
    EXPECT_EQ(subscript.getCharacterStyle(), 0);
    EXPECT_FALSE(subscript.bold || subscript.italic);
}

TEST_F(FTStyleRunTest, CloneKeepsLookTextAndMetricsButMeasuresWidthsAgain)
{
    auto run = Run(QStringLiteral("abcd"));
    run->italic = true;
    run->changeMisspelledWord(true);
    run->setTag(std::make_shared<Dictionary>());
    // These calls fill the caches before the clone is made. The count taken after them is the
    // baseline: ascent and height must not move it, the width must move it by exactly one.
    run->getAscent(1.0);
    run->getHeight(1.0);
    run->getWidth(1.0, 0.0);
    const int measured = measurer.fake().measureCount();

    const auto copy = run->cloneAs<FTStyleRun>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getId(), run->getId());
    EXPECT_EQ(copy->tag().ToObject(), run->tag().ToObject());
    EXPECT_TRUE(copy->italic && copy->misspelled);
    EXPECT_EQ(copy->getText(false), QStringLiteral("abcd"));
    EXPECT_EQ(copy->getAscent(1.0), 10.0);
    EXPECT_EQ(copy->getHeight(1.0), 15.0);
    EXPECT_EQ(measurer.fake().measureCount(), measured) << "ascent and height came along";
    EXPECT_EQ(copy->getWidth(1.0, 0.0), 24.0);
    EXPECT_EQ(measurer.fake().measureCount(), measured + 1) << "widths are measured again";
}

TEST_F(FTStyleRunTest, ARunAndItsCloneKeepTheirOwnMeasuresAndExtras)
{
    auto run = Run(QStringLiteral("abcd"));
    run->getAscent(1.0);
    run->getHeight(1.0);
    // The run is at position 0, so offset 2 has three characters ahead and the text becomes
    // "abcxd" with "d" behind the caret. Cloning in the middle of typing checks that this pending
    // state is not shared between the two.
    run->insertText(2, QStringLiteral("x")); // after "abc": a typing tail
    const auto count = [this] { return measurer.fake().measureCount(); };
    const auto copy = run->cloneAs<FTStyleRun>();

    // The fake measurer's ascent is 0.8 of the size, rounded, and its height 1.25 of it. Size 24
    // gives 19 and 30, where the clone still answers 10 and 15 from size 12.
    run->setFontSize(24);
    const int afterChange = count();
    EXPECT_EQ(copy->getAscent(1.0), 10.0) << "the clone keeps what it was made with";
    EXPECT_EQ(copy->getHeight(1.0), 15.0);
    EXPECT_EQ(count(), afterChange) << "nor measures it again";
    EXPECT_EQ(run->getAscent(1.0), 19.0) << "the changed run measures anew";
    EXPECT_EQ(run->getHeight(1.0), 30.0);

    copy->setFontSize(6);
    EXPECT_EQ(copy->getAscent(1.0), 5.0);
    const int measured = count();
    EXPECT_EQ(run->getAscent(1.0), 19.0) << "a change of the clone leaves the run";
    EXPECT_EQ(count(), measured);

    // Both runs hold "abcxd" here but go on at different places. Offset 2 puts y after "abc" in
    // the clone, and offset 3 puts z after "abcx" in the run; a tail in common would let one
    // insertion spill into the other.
    copy->insertText(2, QStringLiteral("y"));
    EXPECT_EQ(copy->getText(false), QStringLiteral("abcyxd")) << "the clone types into its own text";
    EXPECT_EQ(run->getText(false), QStringLiteral("abcxd"));
    run->insertText(3, QStringLiteral("z"));
    EXPECT_EQ(run->getText(false), QStringLiteral("abcxzd")) << "the run's typing goes on where it was";

    // Line breaking lets the running widths go; the ascent and height stay.
    run->advanceWidth(1, 2);
    run->dropAdvances();
    const int dropped = count();
    run->getAscent(1.0);
    run->getHeight(1.0);
    EXPECT_EQ(count(), dropped);
}

TEST_F(FTStyleRunTest, TheAscentAndHeightStayWhileTheMeasuresComeAndGo)
{
    // The ascent and height stand alone while the run holds no other
    // measures, and beside them while it does: making the measures and
    // letting them go again measures neither anew.
    auto run = Run(QStringLiteral("abc"));
    run->getAscent(1.0);
    run->getHeight(1.0);
    // The steps act on one run in this order, each starting from what the one before left:
    // advances alone, nothing, a width alone, both, and the width alone again. Reordering them
    // would skip some of these transitions.
    const struct
    {
        const char* what;
        std::function<void(FTStyleRun&)> step;
    } steps[] = {
        {"advances measured", [](FTStyleRun& r) { r.advanceWidth(1, 2); }},
        {"advances let go, nothing else held", [](FTStyleRun& r) { r.dropAdvances(); }},
        {"a width measured", [](FTStyleRun& r) { r.getWidth(1.0, 0.0); }},
        {"advances measured beside the width", [](FTStyleRun& r) { r.advanceWidth(1, 3); }},
        {"advances let go, the width held", [](FTStyleRun& r) { r.dropAdvances(); }},
    };
    for (const auto& s : steps) {
        s.step(*run);
        // The count is taken after the step, since the step itself may measure; what must cost
        // nothing is the reading of ascent and height that follows.
        const int before = measurer.fake().measureCount();
        EXPECT_EQ(run->getAscent(1.0), 10.0) << s.what;
        EXPECT_EQ(run->getHeight(1.0), 15.0) << s.what;
        EXPECT_EQ(measurer.fake().measureCount(), before) << s.what;
    }
}

TEST_F(FTStyleRunTest, RunsMeasuredAlikeKeepTheirOwnWhenOneChanges)
{
    // Each change must make the run forget its metrics. The last row does so merely by asking at
    // scale 2, because an ascent is kept for one scale at a time and the later request at 1 has to
    // measure again.
    const struct
    {
        const char* what;
        std::function<void(FTStyleRun&)> change;
    } cases[] = {
        {"a new size", [](FTStyleRun& r) { r.setFontSize(24); }},
        {"bold", [](FTStyleRun& r) { r.changeStyle(1, true); }},
        {"a new text", [](FTStyleRun& r) { r.setText(QStringLiteral("other"), -1); }},
        {"the control's scale", [](FTStyleRun& r) { r.callScaleChanged(); }},
        {"a drawing at another scale", [](FTStyleRun& r) { r.getAscent(2.0); }},
    };
    for (const auto& c : cases) {
        // The two runs have the same font and size and therefore equal metrics, but different
        // texts. If they hold those metrics in common, a change has to part them instead of
        // altering the values in place.
        auto changed = Run(QStringLiteral("abc"));
        auto other = Run(QStringLiteral("xyz"));
        for (const auto& run : {changed, other}) {
            run->getAscent(1.0);
            run->getHeight(1.0);
        }
        c.change(*changed);
        const int before = measurer.fake().measureCount();
        EXPECT_EQ(other->getAscent(1.0), 10.0) << c.what;
        EXPECT_EQ(other->getHeight(1.0), 15.0) << c.what;
        EXPECT_EQ(measurer.fake().measureCount(), before) << c.what << ": the other run measures nothing";
        changed->getAscent(1.0);
        EXPECT_GT(measurer.fake().measureCount(), before) << c.what << ": the changed run measures anew";
    }
}

TEST_F(FTStyleRunTest, TheUnreducedSizeIsWrittenAsItWasRead)
{
    // Whole sizes and every other number alike, and a change drops what
    // was read.
    const struct
    {
        const char* read;
        const char* written;
    } cases[] = {
        {"12", "12"},       {"0", "0"},         {"-3", "-3"},       {"12.5", "12.5"},        {"0.25", "0.25"},
        {"32767", "32767"}, {"32768", "32768"}, {"65548", "65548"}, {"3000000000", "3e+09"},
    };
    for (const auto& c : cases) {
        const QString element = QStringLiteral("<FTStyleRun os=\"%1\" t=\"a\"/>").arg(QLatin1String(c.read));
        FTStyleRun run(&control, Element(element), true);
        // The blanks and quotes around the number make the match exact, so an expected 12 is not
        // satisfied by 12.5.
        EXPECT_TRUE(ItemXml(run).contains(QStringLiteral(" os=\"%1\" ").arg(QLatin1String(c.written))))
            << c.read << ": " << ItemXml(run).toStdString();
        const auto copy = run.cloneAs<FTStyleRun>();
        EXPECT_EQ(ItemXml(*copy), ItemXml(run)) << c.read;

        // Going from normal level into scripting takes the unreduced size anew, so 9 replaces what
        // was read. The clone was made earlier and must still write the old number.
        run.setFontSize(9);
        run.changeStyle(5, true);
        EXPECT_TRUE(ItemXml(run).contains(QStringLiteral(" os=\"9\" "))) << c.read;
        EXPECT_TRUE(ItemXml(*copy).contains(QStringLiteral(" os=\"%1\" ").arg(QLatin1String(c.written))))
            << c.read << ": the clone keeps its own";
    }
}

TEST_F(FTStyleRunTest, SizesAndScriptLevelsBeyondTheirNarrowFieldsStayWhole)
{
    // Sizes and script levels stand in narrow fields; any value beyond them
    // is kept whole, never cut or clamped: through a clone, the way into
    // scripting and back, and a narrow value set after it.
    for (const int32_t size : {2, 4096, 32767, 32768, 65548, 123456789}) {
        auto run = Run(QStringLiteral("a"));
        run->setFontSize(size);
        EXPECT_EQ(run->fontSize(), size);
        EXPECT_EQ(run->cloneAs<FTStyleRun>()->fontSize(), size) << size;
        EXPECT_TRUE(ItemXml(*run).contains(QStringLiteral(" s=\"%1\" ").arg(size)))
            << ItemXml(*run).toStdString();
        run->changeStyle(5, true);
        // The reduced size may itself be too large for a narrow field: 65548 × 0.66 is 43261.68,
        // cut to 43261. At the other end, 2 becomes 1.
        EXPECT_EQ(run->fontSize(), static_cast<int32_t>(size * 0.66)) << size;
        EXPECT_TRUE(ItemXml(*run).contains(QStringLiteral(" os=\"%1\" ").arg(size)))
            << ItemXml(*run).toStdString();
        run->changeStyle(5, false);
        EXPECT_EQ(run->fontSize(), size) << size << ": the unreduced size came back";
        // A small size after a large one has to replace it completely; a wide value left behind
        // must not win over the new 9.
        run->setFontSize(9);
        EXPECT_EQ(run->fontSize(), 9) << size << ": a narrow size after it";
    }
    // The largest size kit XML holds reads back and is written the same.
    const QString largest =
        QStringLiteral("<FTStyleRun f=\"Body Sans\" s=\"4096\" os=\"0\" te=\"true\" t=\"YQ==\" />");
    EXPECT_EQ(ItemXml(*std::make_shared<FTStyleRun>(&control, Element(largest), true)), largest);

    // A character style's level is any number; runs of different levels
    // stay apart, and the look copied back into a style keeps it.
    for (const int32_t level : {1, -1, 127, -127, 128, -128, -129, 1000, INT32_MAX, INT32_MIN}) {
        FTCharacterStyle style(&control, QStringLiteral("Level"));
        style.setScriptLevel(level);
        auto run = Run(QStringLiteral("a"));
        run->updateWithStyle(&style);
        EXPECT_EQ(run->getScriptLevel(), level);
        const auto copy = run->cloneAs<FTStyleRun>();
        EXPECT_EQ(copy->getScriptLevel(), level);
        EXPECT_TRUE(run->isSameStyle(*copy)) << level;
        const FTCharacterStyle look(&control, *run);
        EXPECT_EQ(look.getScriptLevel(), level);
        // The element tells just the direction of the level: a positive one writes sps, a negative
        // one sbs, whatever its size.
        EXPECT_TRUE(ItemXml(*run).contains(level > 0 ? QStringLiteral(" sps=\"true\" ")
                                                     : QStringLiteral(" sbs=\"true\" ")))
            << level;

        auto next = Run(QStringLiteral("b"));
        // The neighbouring level must compare as different, which fails if large values are
        // clamped to a common limit. INT32_MAX steps down instead of up because adding 1 would
        // overflow a signed integer.
        style.setScriptLevel(level == INT32_MAX ? level - 1 : level + 1);
        next->updateWithStyle(&style);
        EXPECT_FALSE(run->isSameStyle(*next)) << level << " and " << next->getScriptLevel();
        // Level 0 after a wide level checks that the earlier value is dropped rather than found
        // again behind the narrow field.
        next->setScriptLevel(0);
        EXPECT_EQ(next->getScriptLevel(), 0) << level << ": a normal level after it";
    }
}

TEST_F(FTStyleRunTest, MeasuringUsesTheRunsFontAtTheScaledSize)
{
    auto run = Run(QStringLiteral("abcde"));
    run->setFontSize(11);
    run->bold = true;
    // bold is written directly here, not through changeStyle, so reset is called to drop whatever
    // had been measured for the plain look.
    run->reset();
    // 11 × 1.5 = 16.5, rounded to 17: 8.5 + 1 bold per character, 47.5 floored.
    EXPECT_EQ(run->getWidth(1.5, 0.0), 47.0);
    EXPECT_EQ(measurer.fake().lastFont(), (FTFont{run->font(), 17, true, false}));
    // Two characters at 8.5 + 1 make 19. The range is measured at the scaled size 17 like the
    // whole text, not taken as a share of the floored 47.
    EXPECT_EQ(run->getWidth(2, 3, 1.5, 0.0), 19.0);
    // Ascent round(8.8) = 9 at the unscaled size, × 1.5 = 13.5 truncated; height 14 × 1.5.
    EXPECT_EQ(run->getAscent(1.5), 13.0);
    EXPECT_EQ(run->getHeight(1.5), 21.0);
    // The descent is what remains of the height below the ascent, both already scaled: 21 - 13 =
    // 8.
    EXPECT_EQ(run->getDescent(1.5), 8.0);
}

TEST_F(FTStyleRunTest, WidthCacheMeasuresOnceAndHoldsTwentyOneRanges)
{
    // Forty characters leave room for more distinct ranges than the cache holds, so the limit is
    // reached through the number of ranges and not through the end of the text.
    auto run = Run(QString(40, QLatin1Char('m')));
    const auto count = [this] { return measurer.fake().measureCount(); };
    const int start = count();
    run->getWidth(1, 3, 1.0, 0.0);
    run->getWidth(1, 3, 1.0, 0.0);
    EXPECT_EQ(count(), start + 1);
    run->reset();
    run->getWidth(1, 3, 1.0, 0.0);
    EXPECT_EQ(count(), start + 2) << "reset drops the widths";

    // The range 1 to 3 is held already, and the ends 4 to 23 add twenty more, which fills the
    // cache exactly.
    for (int32_t last = 4; last <= 23; ++last)
        run->getWidth(1, last, 1.0, 0.0); // 21 ranges in all now
    const int full = count();
    run->getWidth(1, 23, 1.0, 0.0);
    EXPECT_EQ(count(), full) << "the 21st range was kept";
    // Asking twice for the same new range costs two measurements: a full cache neither takes it in
    // nor gives up an older range for it. The width is still answered, just not remembered.
    run->getWidth(1, 24, 1.0, 0.0);
    run->getWidth(1, 24, 1.0, 0.0);
    EXPECT_EQ(count(), full + 2) << "a 22nd range is measured at every request";
}

TEST_F(FTStyleRunTest, WidthAtOneScaleIsNotAnsweredFromAnother)
{
    // At size 12 a character is 6 wide, so eight make 48 and three make 18; at scale 2 both
    // double. Had the cache looked at the range alone, the second pair of calls would return the
    // first pair's numbers, and the third pair would return those of scale 2.
    auto run = Run(QStringLiteral("abcdefgh"));
    EXPECT_EQ(run->getWidth(1.0, 0.0), 48.0);
    EXPECT_EQ(run->getWidth(2, 4, 1.0, 0.0), 18.0);
    // Drawing at zoom 2 measures at size 24.
    EXPECT_EQ(run->getWidth(2.0, 0.0), 96.0);
    EXPECT_EQ(run->getWidth(2, 4, 2.0, 0.0), 36.0);
    // Line breaking, carets and clicks ask at scale 1 again.
    EXPECT_EQ(run->getWidth(1.0, 0.0), 48.0);
    EXPECT_EQ(run->getWidth(2, 4, 1.0, 0.0), 18.0);
}

TEST_F(FTStyleRunTest, AscentAtANewScaleMeasuresAgainAndDropsWidths)
{
    auto run = Run(QStringLiteral("abc"));
    const auto count = [this] { return measurer.fake().measureCount(); };
    run->getWidth(1.0, 0.0);
    run->getAscent(1.0);
    const int afterFirst = count();
    run->getAscent(1.0);
    EXPECT_EQ(count(), afterFirst);
    // One ascent is kept, together with its scale. The first request at 2 replaces the one for 1,
    // and the second is answered from the cache, so the pair adds a single measurement.
    run->getAscent(2.0);
    run->getAscent(2.0);
    EXPECT_EQ(count(), afterFirst + 1) << "the ascent is kept at the new scale";
    // This width was measured at the start of the test and would be free if the caches were
    // independent. Measuring it again shows that widths do not outlive a change of the ascent's
    // scale.
    run->getWidth(1.0, 0.0);
    EXPECT_EQ(count(), afterFirst + 2) << "the new scale measured the ascent and emptied the widths";
    // callScaleChanged drops the metrics outright, so a request at the scale asked for before is
    // measured once more.
    run->callScaleChanged();
    run->getAscent(2.0);
    EXPECT_EQ(count(), afterFirst + 3) << "a scale change of the control drops the metrics";
}

TEST_F(FTStyleRunTest, SeekEndPositionFindsTheLastFittingIndex)
{
    // Six pixels per character at size 12.
    const struct
    {
        const char* text;
        int32_t first, width, expected;
    } cases[] = {
        {"abcdefghij", 1, 0, 1},  {"abcdefghij", 4, -3, 4}, {"abcdefghij", 1, 30, 5},
        {"abcdefghij", 1, 33, 5}, {"abcdefghij", 1, 29, 4}, {"abcdefghij", 1, 5, 1},
        {"abcdefghij", 3, 12, 4}, {"abc  defgh", 1, 20, 5}, {"abc  defgh", 1, 24, 5},
    };
    for (const auto& c : cases) {
        auto run = Run(QString::fromLatin1(c.text));
        EXPECT_EQ(run->seekEndPosition(c.first, c.width), c.expected)
            << c.text << " from " << c.first << " in " << c.width;
    }

    // With both advance settings at 0 a guess based on the average character width would divide by
    // zero. The expected answer, 4, is one past the last of the three characters, so callers have
    // to accept an index beyond the text.
    kittest::FakeMeasurerScope nothingWide(FTFakeTextMeasurer::Settings{0.0, 0.0, 0.8, 1.25});
    EXPECT_EQ(Run(QStringLiteral("abc"))->seekEndPosition(1, 10), 4) << "characters of no width all fit";
}

TEST_F(FTStyleRunTest, ScriptLevelsReduceAndRestoreTheSize)
{
    auto run = Run(QStringLiteral("x"));
    run->setFontSize(12);
    run->changeStyle(5, true);
    EXPECT_EQ(run->getScriptLevel(), 1);
    EXPECT_EQ(run->fontSize(), 7) << "12 × 0.66, fraction dropped";
    run->changeStyle(5, false);
    EXPECT_EQ(run->getScriptLevel(), 0);
    EXPECT_EQ(run->fontSize(), 12);

    // Moving from 6 straight to 5 must not reduce twice: 7 × 0.66 would give 4. The unreduced size
    // is taken when leaving level 0, and later reductions start from it.
    run->changeStyle(6, true);
    run->changeStyle(5, true);
    EXPECT_EQ(run->getScriptLevel(), 1);
    EXPECT_EQ(run->fontSize(), 7) << "the unreduced size is the one taken at normal level";
    // Kind 6 is turned off although 5 was applied last, and the size still returns to 12:
    // switching either kind off ends the scripting.
    run->changeStyle(6, false);
    EXPECT_EQ(run->fontSize(), 12);
}

TEST_F(FTStyleRunTest, PlainClearsTheLookAndRestoresTheUnreducedSize)
{
    // Kind 0 clears everything at once, and it has to undo a reduction made by either script kind,
    // 12 to 7 and back, before the unreduced size loses its meaning.
    for (const int32_t kind : {5, 6}) {
        auto run = Run(QStringLiteral("x"));
        run->setFontSize(12);
        run->changeStyle(kind, true);
        run->bold = true;
        run->italic = true;
        run->underline = true;
        run->strikeThrough = true;
        run->textColor = 0x0000FF;
        run->changeStyle(0, true);
        EXPECT_EQ(run->getScriptLevel(), 0) << kind;
        EXPECT_EQ(run->fontSize(), 12) << kind;
        EXPECT_FALSE(run->bold || run->italic || run->underline || run->strikeThrough) << kind;
        EXPECT_EQ(run->textColor, 0u) << kind;
    }
    auto normal = Run(QStringLiteral("x"));
    normal->setFontSize(18);
    // No reduction is in force, so there is no size to go back to and 18 must stay. The flag
    // passed with kind 0 is false here and true above.
    normal->changeStyle(0, false);
    EXPECT_EQ(normal->fontSize(), 18) << "a run at normal level keeps its size";
}

// Registers two styles that overlap as little as possible: 3 defines bold, font name and text
// colour, 5 defines italic and size. The look left after applying one over the other then shows
// which attributes carry over and which are reset.
class CharacterStyleApplication : public FTStyleRunTest
{
protected:
    void SetUp() override
    {
        auto three = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Three"));
        three->setId(3);
        three->setBold(true);
        three->setFontName(QStringLiteral("Heading"));
        three->setTextColor(0xFF0000);
        auto five = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Five"));
        five->setId(5);
        five->setItalic(true);
        five->setFontSize(20);
        document->addCharacterStyle(three);
        document->addCharacterStyle(five);
    }

    // The run's look as text, to compare looks at once.
    static QString Look(FTStyleRun& run)
    {
        // Fixed order of font, size, bold, italic and six hex digits of colour, so a mismatch
        // shows which attribute differs.
        return QStringLiteral("%1 %2 b%3 i%4 c%5")
            .arg(run.font())
            .arg(run.fontSize())
            .arg(int(run.bold))
            .arg(int(run.italic))
            .arg(run.textColor, 6, 16, QLatin1Char('0'));
    }
};

TEST_F(CharacterStyleApplication, IdZeroRestoresTheLookBeforeTheFirstStyle)
{
    auto run = Run(QStringLiteral("text"));
    run->setFont(QStringLiteral("Own"));
    run->textColor = 0x00AA00;
    const QString own = Look(*run);

    run->changeCharacterStyle(3);
    EXPECT_EQ(run->getCharacterStyle(), 3);
    EXPECT_EQ(Look(*run), QStringLiteral("Heading 12 b1 i0 cff0000"));
    // Applying a style keeps a snapshot of the look before it, and id 0 puts that back and uses it
    // up. A second 0 therefore finds nothing to restore.
    run->changeCharacterStyle(0);
    EXPECT_EQ(Look(*run), own);
    run->changeCharacterStyle(0);
    EXPECT_EQ(Look(*run), own) << "no snapshot left: nothing changes";

    run->changeCharacterStyle(3);
    const QString third = Look(*run);
    // Font and bold stay from style 3 because style 5 does not define them, but an undefined text
    // colour goes to 0 instead of staying red.
    run->changeCharacterStyle(5);
    EXPECT_EQ(Look(*run), QStringLiteral("Heading 20 b1 i1 c000000")) << "style 5 defines no text colour";
    // The snapshot goes back one application: style 5 replaced the one taken before style 3, so 0
    // returns to the look of style 3 and not to the run's own.
    run->changeCharacterStyle(0);
    EXPECT_EQ(Look(*run), third) << "back to the look style 3 gave";
}

TEST_F(CharacterStyleApplication, AnUnknownIdChangesOnlyTheId)
{
    auto run = Run(QStringLiteral("text"));
    const QString own = Look(*run);
    // The id is stored even when the document has no such style, so a nonzero id does not prove
    // that a style was applied.
    run->changeCharacterStyle(9);
    EXPECT_EQ(run->getCharacterStyle(), 9);
    EXPECT_EQ(Look(*run), own);
}

TEST_F(CharacterStyleApplication, StylesApplyOnlyWhatTheyDefine)
{
    auto run = Run(QStringLiteral("text"));
    run->underline = true;
    run->changeMark(0x00FF00);
    FTCharacterStyle style(&control, QString());
    style.setStrikeThrough(true);
    style.setScriptLevel(1);
    // Without a colour the call defines the mark as switched off. That differs from leaving it
    // undefined, which would let the run's own mark stand.
    style.setMarkColor();
    style.setBackgroundColor(0xEEEEEE);
    run->setFontSize(14);
    run->updateWithStyle(&style);
    EXPECT_TRUE(run->underline) << "underline is not defined by the style";
    EXPECT_TRUE(run->strikeThrough);
    EXPECT_EQ(run->getScriptLevel(), 1);
    // This is where a style differs from changeStyle(5, true): the level is set, but the size is
    // not reduced to 14 × 0.66 = 9.
    EXPECT_EQ(run->fontSize(), 14) << "a script level from a style keeps the size";
    EXPECT_FALSE(run->marked) << "the style defines the mark as off";
    EXPECT_TRUE(run->useBackgroundColor());
    EXPECT_EQ(run->getBackgroundColor(), 0xEEEEEEu);
    // A null style is accepted and changes nothing.
    run->updateWithStyle(nullptr);
    EXPECT_TRUE(run->strikeThrough);
}

TEST_F(FTStyleRunTest, LookCopiesIntoStylesAndRuns)
{
    auto run = Run(QStringLiteral("text"));
    run->bold = true;
    run->setFontSize(12);
    run->changeStyle(6, true);
    run->textColor = 0x123456;
    run->changeMark(0x00FF00);
    run->changeMisspelledWord(true);

    FTCharacterStyle copied(&control, QString());
    // Two ways lead from a run to a style, and they differ in the mark: copyStyleData leaves it
    // out, while the constructor taking a run, used below, includes it. Both take the size in use,
    // 7, not the unreduced 12.
    run->copyStyleData(copied);
    EXPECT_TRUE(copied.getBold() && copied.isBoldDefined());
    EXPECT_EQ(copied.getFontSize(), 7);
    EXPECT_EQ(copied.getScriptLevel(), -1);
    EXPECT_TRUE(copied.isTextColorDefined());
    // isMarkDefined answers two questions: the return value says whether the style has an opinion
    // on the mark, the argument receives whether that opinion is on.
    bool markOn = true;
    EXPECT_FALSE(copied.isMarkDefined(markOn)) << "the mark is not copied";
    EXPECT_FALSE(copied.isBackgroundColorDefined());

    const FTCharacterStyle look(&control, *run);
    EXPECT_EQ(look.getId(), 0);
    EXPECT_TRUE(look.isMarkDefined(markOn));
    EXPECT_TRUE(markOn);
    EXPECT_EQ(look.getMarkColor(), 0x00FF00u);
    EXPECT_TRUE(look.isScriptLevelDefined() && look.isFontNameDefined());

    auto other = Run(QStringLiteral("other"));
    other->setPosition(9);
    // Copying from run to run takes the misspelled state and the unreduced size along but not the
    // mark. Without the unreduced size, ending the subscript below could not bring back 12.
    run->copyStyleData(*other);
    EXPECT_TRUE(other->bold && other->misspelled);
    EXPECT_EQ(other->getScriptLevel(), -1);
    EXPECT_EQ(other->textColor, 0x123456u);
    EXPECT_FALSE(other->marked) << "marks stay with the run";
    other->changeStyle(6, false);
    EXPECT_EQ(other->fontSize(), 12) << "the unreduced size came along";
}

TEST_F(FTStyleRunTest, RunsMergeOnlyWhenTheyLookTheSame)
{
    // Hyperlinks live in the run's prefs under HyperlinkInfo, and two links are matched by their
    // Self entry, letter case aside. With no Self on either side their entries are compared, and
    // with Self on one side alone they differ, even if the texts read alike.
    const auto hyperlink = [](const char* self) {
        auto info = std::make_shared<Dictionary>();
        info->SetValue(QStringLiteral("Self"), QString::fromLatin1(self));
        return info;
    };
    const auto linked = [&](FTStyleRun& run, const char* self) {
        QMModule_FTC::GetPrefs(run)->SetValue(QStringLiteral("HyperlinkInfo"), hyperlink(self));
    };
    // A hyperlink whose Destination is given, without a Self entry.
    const auto linkedTo = [](FTStyleRun& run, const char* destination) {
        auto info = std::make_shared<Dictionary>();
        info->SetValue(QStringLiteral("Destination"), QString::fromLatin1(destination));
        QMModule_FTC::GetPrefs(run)->SetValue(QStringLiteral("HyperlinkInfo"), info);
    };
    const struct
    {
        const char* what;
        std::function<void(FTStyleRun& a, FTStyleRun& b)> change;
        bool same;
    } cases[] = {
        {"same id, same look", [](FTStyleRun&, FTStyleRun&) {}, true},
        {"same id, different bold", [](FTStyleRun&, FTStyleRun& b) { b.bold = true; }, false},
        {"different ids", [](FTStyleRun&, FTStyleRun& b) { b.changeCharacterStyle(5); }, false},
        {"a negative id matches any",
         [](FTStyleRun& a, FTStyleRun& b) {
             a.changeCharacterStyle(-1);
             b.changeCharacterStyle(5);
         },
         true},
        {"italic", [](FTStyleRun&, FTStyleRun& b) { b.italic = true; }, false},
        {"font", [](FTStyleRun&, FTStyleRun& b) { b.setFont(QStringLiteral("Other")); }, false},
        {"font name case",
         [](FTStyleRun& a, FTStyleRun& b) {
             a.setFont(QStringLiteral("serif"));
             b.setFont(QStringLiteral("Serif"));
         },
         true},
        {"size", [](FTStyleRun&, FTStyleRun& b) { b.setFontSize(13); }, false},
        {"underline", [](FTStyleRun&, FTStyleRun& b) { b.underline = true; }, false},
        {"strikethrough", [](FTStyleRun&, FTStyleRun& b) { b.strikeThrough = true; }, false},
        {"script level", [](FTStyleRun&, FTStyleRun& b) { b.setScriptLevel(1); }, false},
        // Both subscript at 23 points, but from 24 and from 12: they sit at
        // different heights and go back to different sizes.
        {"subscripts of different unreduced sizes",
         [](FTStyleRun& a, FTStyleRun& b) {
             for (auto [run, unreduced] : {std::pair<FTStyleRun*, int32_t>{&a, 24}, {&b, 12}}) {
                 // The subscript reduces 24 to 15 and 12 to 7, and the last changeSize then brings
                 // both to 23. Size and level agree at that point, so the remembered 24 and 12 are
                 // the sole difference.
                 run->changeSize(unreduced);
                 run->changeStyle(6, true);
                 run->changeSize(23);
             }
         },
         false},
        {"subscripts of one unreduced size",
         [](FTStyleRun& a, FTStyleRun& b) {
             for (FTStyleRun* run : {&a, &b}) {
                 run->changeSize(24);
                 run->changeStyle(6, true);
             }
         },
         true},
        // Scripting takes the size afresh: an unscripted run's earlier one is no look.
        {"unscripted runs once scripted at other sizes",
         [](FTStyleRun& a, FTStyleRun& b) {
             // After this detour a may still remember 24 from its time in scripting. At level 0
             // that number has no effect on the look, so the comparison has to ignore it.
             a.changeSize(24);
             a.changeStyle(5, true);
             a.changeStyle(5, false);
             a.changeSize(12);
             b.changeSize(12);
         },
         true},
        {"text colour", [](FTStyleRun&, FTStyleRun& b) { b.textColor = 0xFF0000; }, false},
        {"mark", [](FTStyleRun&, FTStyleRun& b) { b.changeMark(0x00FF00); }, false},
        {"mark colours",
         [](FTStyleRun& a, FTStyleRun& b) {
             a.changeMark(0x0000FF);
             b.changeMark(0x00FF00);
         },
         false},
        {"colours of marks taken off",
         [](FTStyleRun& a, FTStyleRun& b) {
             // setMarkColor gives a colour without switching the mark on, whereas changeMark does
             // both. A colour that is not shown must not keep two runs apart.
             a.setMarkColor(0x0000FF);
             b.setMarkColor(0x00FF00);
         },
         true},
        {"background", [](FTStyleRun&, FTStyleRun& b) { b.changeBackgroundColor(0xFFFF00); }, false},
        {"backgrounds out of force",
         [](FTStyleRun& a, FTStyleRun& b) {
             // The call without a colour takes the background out of force. The two runs had
             // different ones before, and neither may count any longer.
             a.changeBackgroundColor(0x0000FF);
             a.changeBackgroundColor();
             b.changeBackgroundColor(0x00FF00);
             b.changeBackgroundColor();
         },
         true},
        {"misspelled", [](FTStyleRun&, FTStyleRun& b) { b.changeMisspelledWord(true); }, false},
        {"different hyperlinks",
         [&](FTStyleRun& a, FTStyleRun& b) {
             linked(a, "u12");
             linked(b, "u13");
         },
         false},
        // A merged run keeps one hyperlink: the other run's text would gain or lose it.
        {"one hyperlink", [&](FTStyleRun& a, FTStyleRun&) { linked(a, "u12"); }, false},
        {"the same hyperlink",
         [&](FTStyleRun& a, FTStyleRun& b) {
             linked(a, "u12");
             linked(b, "U12");
         },
         true},
        {"one hyperlink without Self",
         [&](FTStyleRun& a, FTStyleRun& b) {
             linked(a, "u12");
             linkedTo(b, "u12");
         },
         false},
        {"hyperlinks without Self, equal entries",
         [&](FTStyleRun& a, FTStyleRun& b) {
             linkedTo(a, "u20");
             linkedTo(b, "u20");
         },
         true},
        {"hyperlinks without Self, different entries",
         [&](FTStyleRun& a, FTStyleRun& b) {
             linkedTo(a, "u20");
             linkedTo(b, "u21");
         },
         false},
    };
    for (const auto& c : cases) {
        auto a = Run(QStringLiteral("first"));
        auto b = Run(QStringLiteral("second"));
        // Equal ids alone do not settle the comparison, as the rows that change one attribute
        // show. The exception is a negative id, which matches whatever id the other run has.
        a->changeCharacterStyle(2);
        b->changeCharacterStyle(2);
        c.change(*a, *b);
        EXPECT_EQ(a->isSameStyle(*b), c.same) << c.what;
        // The answer must not depend on which run is asked, which matters for the rows that change
        // one side only, such as a single hyperlink or the negative id.
        EXPECT_EQ(b->isSameStyle(*a), c.same) << c.what << " (the other way)";
    }
}

TEST_F(FTStyleRunTest, SameItemIsARunOfTheSameStyleAndText)
{
    auto run = Run(QStringLiteral("Word"));
    auto tab = Tab();
    EXPECT_FALSE(run->isSame(*tab));
    // Both the text comparison and the style comparison have to agree. Default runs look alike, so
    // here the text decides: another letter case still matches, an extra letter does not.
    EXPECT_TRUE(run->isSame(*Run(QStringLiteral("wORD")))) << "letter case aside";
    EXPECT_FALSE(run->isSame(*Run(QStringLiteral("Words"))));
}

TEST_F(FTStyleRunTest, DiagnosticTextsListTheTenAttributes)
{
    auto run = Run(QStringLiteral("a"));
    run->setFont(QStringLiteral("F"));
    auto other = Run(QStringLiteral("b"));
    other->setFont(QStringLiteral("G"));
    other->bold = true;
    // One line is given per attribute, with this run's value first and the other's second,
    // including those that agree, as the background line shows. Neither run has had a background
    // set, and both report white.
    const QStringList lines = run->findDifference(*other).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(0), QStringLiteral("bold: False True"));
    EXPECT_EQ(lines.at(1), QStringLiteral("font: F G"));
    EXPECT_EQ(lines.at(9), QStringLiteral("backgroundColor: 255 255 255 255 255 255"));

    QStringList dumped;
    run->dump(dumped);
    // The dump has six lines ahead of the ten attributes and an empty one at the end. Bold, the
    // first attribute, is thus at index 6 and the font at 7.
    ASSERT_EQ(dumped.size(), 2 + 4 + 10 + 1);
    EXPECT_EQ(dumped.first(), QStringLiteral("Style Run"));
    EXPECT_EQ(dumped.at(7), QStringLiteral("font: F"));
    EXPECT_TRUE(dumped.last().isEmpty());
}

TEST_F(FTStyleRunTest, StyleRunTagsLeaveUnstyledRunsUnstyled)
{
    auto one = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("One"));
    one->setId(1);
    // Italic makes an applied style visible: had painting the tag put style 1 on the run, the
    // italic check below would fail along with the id.
    one->setItalic(true);
    document->addCharacterStyle(one);
    QMModule_FTC::Setup(std::make_shared<kittest::FakeCombinedStyles>());
    auto run = Run(QStringLiteral("text"));
    auto empty = Run(QString());
    const auto paint = [&](FTStyleRun& r) {
        Drawn(60, 30, [&](FTGraphics& g) { r.drawBackground(g, 0, 0, 0, 60, 0.0, 15.0, false, 1.0); });
    };

    // The first painting is done with the tags off, the next two with them on, once for a run with
    // text and once for an empty one, which has no characters to hang a tag on.
    paint(*run);
    QMModule_FTC::g_EnableStyleRunTags = true;
    paint(*run);
    paint(*empty);
    // The switch and the module's setup are global, so they are put back before the checks;
    // otherwise later tests in the same process would paint with tags too.
    QMModule_FTC::g_EnableStyleRunTags = false;
    QMModule_FTC::Setup(nullptr);
    EXPECT_EQ(run->getCharacterStyle(), 0) << "the tag shows 1; the run keeps its own";
    EXPECT_FALSE(run->italic);
    EXPECT_EQ(empty->getCharacterStyle(), 0);
}

} // namespace
