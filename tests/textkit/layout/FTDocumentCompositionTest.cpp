// Composition and pagination of a document: where page view places every
// paragraph's lines, the one page of the other views, that composing only
// what an edit touched gives what composing everything gives, and how little
// an edit recomposes.

#include "../lines/LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"

#include <map>
#include <random>

namespace {

using kittest::LineFixture;

// The document with its protected page lookups in reach.
class LayoutDocument : public FTDocument
{
public:
    // The key's type is deduced and handed straight on to the base, so this class never has to
    // name it.
    template <typename Key> LayoutDocument(Key key, FormattedText* control) : FTDocument(key, control) {}
    using FTDocument::findStartParagraph;
    using FTDocument::findVisiblePage;
};

// Swaps the line fixture's document for one that opens its page lookups, on pages small enough to
// work out by hand. A test builds paragraphs, composes them and compares the result as text
// (Pages, Everything) or by the ids of lines and slices, which show what was composed anew.
class FTDocumentCompositionTest : public LineFixture
{
protected:
    FTDocumentCompositionTest()
    {
        // layout and document hold the same object, and the control has to be given it as well, so
        // that the tests, the control and the lookups all work on one document. The text area is
        // in inches: 1.25 * 72 = 90 pixels, six lines of 15.
        layout = FTDocument::createAs<LayoutDocument>(&control, control.BackgroundColor);
        document = layout;
        control.setDoc(document);
        // 9 characters a line, 6 lines of 15 pixels a page.
        SetTextArea(0.75, 1.25);
    }

    // The paragraphs of the notation without paragraph spaces.
    std::vector<FTParagraphPtr> Plain(const QString& notation)
    {
        std::vector<FTParagraphPtr> built = Build(notation);
        // The qualified name is needed because this class's own Plain hides the one of
        // LineFixture.
        for (const FTParagraphPtr& paragraph : built)
            LineFixture::Plain(*paragraph);
        return built;
    }

    // The yardstick for the incremental tests: with every paragraph and page marked dirty, nothing
    // of an earlier composition is relied on. It leaves paragraphCount alone, so a test that goes
    // on to Update and counts what was kept has to set it first. Otherwise the count looks changed
    // and all pages are marked dirty.
    void ComposeAll()
    {
        document->markAllParagraphsDirty();
        document->markAllPagesDirty();
        document->compose(0);
    }

    // As the control's update does: a changed number of paragraphs
    // repaginates to the end.
    void Update()
    {
        if (document->getParagraphCount() != paragraphCount) {
            document->scanForDirtyParagraphs();
            document->markAllPagesDirty();
        }
        document->compose(0);
        // Read after composing, because composing can itself add a paragraph, as it does before a
        // first paragraph that has a page break.
        paragraphCount = document->getParagraphCount();
    }

    QString Pages() const { return kittest::PagesText(*document); }

    // Pages and every paragraph's lines.
    QString Everything() const
    {
        // The pages give only line numbers and positions, so the lines of each paragraph are added
        // to catch text broken at another place with the same number of lines.
        QStringList texts{Pages()};
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            texts << Lines(*document->getParagraph(index));
        return texts.join(QLatin1Char('\n'));
    }

    // A slice made anew has a new id, so equal lists before and after an edit mean that the
    // paragraph's slices were kept. A paragraph split over pages has one id for each of its
    // slices.
    std::vector<int32_t> SliceIds(int32_t paragraph) const
    {
        std::vector<int32_t> ids;
        const FTParagraphPtr p = document->getParagraph(paragraph);
        for (int32_t index = 0; index < p->getProxyItemCount(); ++index)
            ids.push_back(p->getProxyItem(index)->getProxyId());
        return ids;
    }

    // The same object as document, under the type that makes findStartParagraph and
    // findVisiblePage callable.
    std::shared_ptr<LayoutDocument> layout;
    // The number of paragraphs when Update last composed; a different number makes the next Update
    // mark all pages dirty.
    int32_t paragraphCount = 0;
};

TEST_F(FTDocumentCompositionTest, PaginationInPageView)
{
    struct Case
    {
        const char* name;
        const char* notation;
        // Indexes of the paragraphs that get a page break before composing.
        std::vector<int32_t> pageBreaks;
        const char* pages;
    };
    const Case cases[] = {
        {"an empty document", "", {}, "0[0-0]@0"},
        {"exact fit", "a\nb\nc\nd\ne\nf", {}, "0[0-0]@0 1[0-0]@15 2[0-0]@30 3[0-0]@45 4[0-0]@60 5[0-0]@75"},
        {"one line more",
         "a\nb\nc\nd\ne\nf\ng",
         {},
         "0[0-0]@0 1[0-0]@15 2[0-0]@30 3[0-0]@45 4[0-0]@60 5[0-0]@75 | 6[0-0]@0"},
        {"split over pages",
         "a\nbbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb",
         {},
         "0[0-0]@0 1[0-4]@15 | 1[5-6]@0"},
        {"split over three pages",
         "bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb "
         "bbbbbbb",
         {},
         "0[0-5]@0 | 0[6-11]@0 | 0[12-12]@0"},
        {"page breaks", "a\nb\nc", {1, 2}, "0[0-0]@0 | 1[0-0]@0 | 2[0-0]@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = Plain(QString::fromUtf8(c.notation));
        for (const int32_t index : c.pageBreaks)
            built.at(static_cast<size_t>(index))->setPageBreak(true);
        ComposeAll();
        EXPECT_EQ(Pages(), QString::fromUtf8(c.pages));
    }
}

TEST_F(FTDocumentCompositionTest, ALineTallerThanAPageStandsAloneAndTheLinesAfterItFollow)
{
    const auto built = Plain(QStringLiteral("a\nb"));
    // Picture, then text on lines of its own after it.
    built[1]->insertPicture(FTParagraphOffset(0), PictureOf(40, 90));
    built[1]->insertString(FTParagraphOffset(2), QStringLiteral(" ccccccc ddddddd"));
    ComposeAll();
    // The exact number of lines is left open and the last index is filled into the expected text.
    // Three lines is the least that puts more than one line after the tall one.
    ASSERT_GE(built[1]->getLineCount(), 3) << Lines(*built[1]).toStdString();
    const int32_t last = built[1]->getLineCount() - 1;
    EXPECT_EQ(Pages(), QStringLiteral("0[0-0]@0 | 1[0-0]@0 | 1[1-%1]@0").arg(last))
        << "the tall line on a fresh page, the rest below on the next";
    EXPECT_GT(built[1]->getLine(0)->getHeight(1.0), 60.0);

    // The paragraph after a tall line starts on a page of its own.
    Plain(QStringLiteral("a\nb\nc"));
    // This time no text is added, so the paragraph keeps a single line and the next page begins
    // with another paragraph instead of the rest of this one.
    document->getParagraph(1)->insertPicture(FTParagraphOffset(0), PictureOf(40, 90));
    ComposeAll();
    EXPECT_EQ(Pages(), QStringLiteral("0[0-0]@0 | 1[0-0]@0 | 2[0-0]@0"));
}

TEST_F(FTDocumentCompositionTest, AParagraphThatDoesNotStartOnThePageMovesDown)
{
    // The second paragraph's first line fits nowhere in the 15 pixels left.
    const auto built = Plain(QStringLiteral("a\nb\nc\nd\ne\nf"));
    // The space is in inches, here 10 pixels. Five lines fill 75 of the 90 pixels, and the 15 left
    // would hold the line alone but not the 25 pixels it needs with its space.
    built[5]->setBeforeSpace(10.0 / 72.0);
    ComposeAll();
    EXPECT_EQ(Pages(), QStringLiteral("0[0-0]@0 1[0-0]@15 2[0-0]@30 3[0-0]@45 4[0-0]@60 | 5[0-0]@0"));
}

TEST_F(FTDocumentCompositionTest, AFirstParagraphWithAPageBreakGetsAnEmptyOneBeforeIt)
{
    const auto built = Plain(QStringLiteral("a\nb"));
    built[0]->setPageBreak(true);
    ComposeAll();
    // The count goes from 2 to 3: the empty paragraph has the first page to itself, and "a" and
    // "b" stand on the second.
    EXPECT_EQ(document->getParagraphCount(), 3);
    EXPECT_EQ(document->getParagraph(0)->getLength(), 0);
    EXPECT_EQ(document->getNumberOfPages(), 2);
}

TEST_F(FTDocumentCompositionTest, PagesAfterTheLastSliceGoAndTheBackgroundIsRedrawn)
{
    Plain(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm"));
    ComposeAll();
    ASSERT_EQ(document->getNumberOfPages(), 3);
    const int before = control.backgroundInvalidations();
    // From the back, so that the indexes still to be removed don't shift. Paragraphs 0 and 1
    // remain of the thirteen, which filled pages of 6, 6 and 1.
    for (int index = 12; index >= 2; --index)
        document->removeParagraph(index);
    document->updateParagraphIndexes(0);
    // The count before the removal, so that Update sees 13 become 2 and repaginates to the end.
    paragraphCount = 13;
    Update();
    EXPECT_EQ(Pages(), QStringLiteral("0[0-0]@0 1[0-0]@15"));
    // Two pages go, yet the background is invalidated just once.
    EXPECT_EQ(control.backgroundInvalidations(), before + 1);
}

TEST_F(FTDocumentCompositionTest, NormalViewHasOnePageOfFullSlices)
{
    control.Mode = 1;
    Plain(QStringLiteral("a\nbbbbbbb bbbbbbb bbbbbbb bbbbbbb bbbbbbb\nc"));
    ComposeAll();
    // The middle paragraph keeps its five lines in one slice, since there is no page end to split
    // it at. The seven lines together make the page 105 pixels long.
    EXPECT_EQ(Pages(), QStringLiteral("0[0-0]@-1 1[0-4]@-1 2[0-0]@-1"));
    EXPECT_NEAR(document->getPageHeightLength(), 7 * 15, 1) << "the page is as long as the lines";

    // Nothing dirty: the page length is still worked out again.
    document->setNormalViewLength(0.0);
    document->compose(0);
    EXPECT_NEAR(document->getPageHeightLength(), 7 * 15, 1);
}

TEST_F(FTDocumentCompositionTest, TheCaretWithoutAParagraphGoesToTheStart)
{
    Plain(QStringLiteral("ab\ncd"));
    // Takes the caret's paragraph away, so that composing has to find it a place, including the
    // laid-out paragraph it stands in.
    document->getInsertionPoint()->reset();
    ComposeAll();
    const FTInsertionOffsetPtr caret = document->getInsertionOffset();
    EXPECT_EQ(caret->paragraph, 0);
    EXPECT_EQ(caret->offset, 0);
    EXPECT_TRUE(document->getInsertionPoint()->getCurrentProxyParagraph());
}

TEST_F(FTDocumentCompositionTest, ComposingWhatEditsTouchedEqualsComposingEverything)
{
    // A fixed seed repeats the same edits on every run with the same standard library, so the step
    // named in a failure can be reached again.
    std::mt19937 random(2718);
    // Both ends are included, and a negative bound counts as 0: pick(4) gives 0 to 4, one for each
    // of the five words below.
    const auto pick = [&random](int32_t upTo) {
        return std::uniform_int_distribution<int32_t>(0, std::max(upTo, 0))(random);
    };
    // Chosen for their effect on 9-character lines: "abcdefghijk" is longer than a line, the last
    // one spans several lines, and the lone space adds a place to break.
    const QString words[] = {QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("abc "),
                             QStringLiteral("abcdefghijk"), QStringLiteral("ab cd ef gh ij kl mn op ")};
    Plain(QStringLiteral("abc def\nghi\njklmnop qrs tuv\nw\nxyz xyz xyz xyz xyz xyz xyz xyz xyz\n\nq"));
    ComposeAll();
    paragraphCount = document->getParagraphCount();
    for (int step = 0; step < 300; ++step) {
        const int32_t index = pick(document->getParagraphCount() - 1);
        FTParagraph& paragraph = *document->getParagraph(index);
        const int32_t length = paragraph.getLength();
        QString edit;
        // Seven outcomes, two of which insert, so that the text doesn't run dry.
        switch (pick(6)) {
        case 0:
        case 1: {
            const QString& text = words[pick(4)];
            const int32_t at = pick(length);
            paragraph.insertString(FTParagraphOffset(at), text);
            edit = QStringLiteral("insert \"%1\" at %2 of %3").arg(text).arg(at).arg(index);
            break;
        }
        case 2: {
            // This continue belongs to the for loop: an edit that doesn't apply uses up its step,
            // without composing or comparing.
            if (length == 0) continue;
            // Item positions run from 1 to the length, unlike the offsets for inserting, which run
            // from 0 to the length. The end is cut to the length.
            const int32_t from = pick(length - 1) + 1;
            const int32_t to = std::min(from + pick(6), length);
            paragraph.deleteSegment(FTItemPosition(from), FTItemPosition(to));
            paragraph.makeDirty();
            edit = QStringLiteral("delete %1-%2 of %3").arg(from).arg(to).arg(index);
            break;
        }
        case 3:
            // Keeps the document from growing without end over the 300 steps.
            if (document->getParagraphCount() > 14) continue;
            document->insertNewParagraph(paragraph, pick(length));
            edit = QStringLiteral("split %1").arg(index);
            break;
        case 4:
            // A join needs a following paragraph, and at least two paragraphs are to remain for
            // the other edits.
            if (document->getParagraphCount() < 3 || index == document->getParagraphCount() - 1) continue;
            document->combineParagraphs(index);
            document->getParagraph(index)->makeDirty();
            edit = QStringLiteral("join %1").arg(index);
            break;
        case 5:
            // A page break on the first paragraph would make composing add an empty one before it,
            // which has a test of its own.
            if (index == 0) continue;
            // As the page-break commands do: the pages after it move.
            paragraph.setPageBreak(!paragraph.getPageBreak());
            paragraph.makeDirty();
            document->markAllPagesDirty();
            edit = QStringLiteral("page break %1").arg(index);
            break;
        default:
            // 0, 8 or 16 pixels, enough to push a line that just fitted onto the next page.
            paragraph.setBeforeSpace(pick(2) * 8.0 / 72.0);
            paragraph.makeDirty();
            edit = QStringLiteral("before space %1").arg(index);
            break;
        }
        // The order matters: the incremental result is taken down before ComposeAll replaces it.
        // Every step then starts from a full composition, so a difference comes from the edit
        // named in the message and not from an earlier one.
        Update();
        const QString incremental = Everything();
        ComposeAll();
        ASSERT_EQ(incremental, Everything()) << "step " << step << ": " << edit.toStdString();
    }
}

TEST_F(FTDocumentCompositionTest, AnEditThatKeepsTheHeightRecomposesOnlyItsParagraph)
{
    QStringList lines;
    for (int index = 0; index < 30; ++index)
        lines << QStringLiteral("abc");
    Plain(lines.join(QLatin1Char('\n')));
    ComposeAll();
    paragraphCount = 30;
    // The ids from the first composition stay the reference for both edits below.
    std::map<int32_t, std::vector<int32_t>> slices;
    std::map<int32_t, int32_t> lineIds;
    for (int32_t index = 0; index < 30; ++index) {
        slices[index] = SliceIds(index);
        lineIds[index] = document->getParagraph(index)->getLine(0)->getId();
    }

    // "axbc" still fits on one line, so no other paragraph has a reason to move.
    document->getParagraph(14)->insertString(FTParagraphOffset(1), QStringLiteral("x"));
    Update();
    for (int32_t index = 0; index < 30; ++index) {
        SCOPED_TRACE(index);
        const bool edited = index == 14;
        // Compares two truths: the id must be kept for every paragraph but the edited one, and
        // must change for that one.
        EXPECT_EQ(document->getParagraph(index)->getLine(0)->getId() == lineIds[index], !edited);
        EXPECT_EQ(SliceIds(index) == slices[index], !edited);
    }

    // A line more: repaginated from the edited paragraph to the end.
    document->getParagraph(14)->insertString(FTParagraphOffset(1), QStringLiteral("defgh ijk"));
    Update();
    EXPECT_EQ(document->getParagraph(14)->getLineCount(), 2);
    for (int32_t index = 0; index < 30; ++index) {
        SCOPED_TRACE(index);
        // Paragraphs 12 and 13 share the page of the edited one and still keep their slices,
        // because pagination resumes at paragraph 14 and not at the top of its page.
        EXPECT_EQ(SliceIds(index) == slices[index], index < 14);
    }
    const QString incremental = Pages();
    ComposeAll();
    EXPECT_EQ(incremental, Pages());
}

// A line more repaginates only until a later paragraph lies where it lay
// (here the one after a page break): the slices from there on stay.
TEST_F(FTDocumentCompositionTest, ALineMoreRepaginatesOnlyUntilThePagesSettle)
{
    QStringList lines;
    for (int index = 0; index < 30; ++index)
        lines << QStringLiteral("abc");
    Plain(lines.join(QLatin1Char('\n')));
    // Paragraphs 18 and 19 have the page before the break to themselves, which leaves room for a
    // line more. After the edit 17 moves over to them, and 20 begins the same page as before.
    document->getParagraph(20)->setPageBreak(true);
    ComposeAll();
    paragraphCount = 30;
    std::map<int32_t, std::vector<int32_t>> slices;
    for (int32_t index = 0; index < 30; ++index)
        slices[index] = SliceIds(index);

    document->getParagraph(14)->insertString(FTParagraphOffset(1), QStringLiteral("defgh ijk"));
    Update();
    ASSERT_EQ(document->getParagraph(14)->getLineCount(), 2);
    for (int32_t index = 0; index < 30; ++index) {
        SCOPED_TRACE(index);
        // Slices 14 to 20 are new. Paragraph 20 is placed again even though it ends up where it
        // was, and finding that out is what ends the repagination, so the kept ones begin at 21.
        EXPECT_EQ(SliceIds(index) == slices[index], index < 14 || index > 20);
    }
    const QString incremental = Everything();
    ComposeAll();
    EXPECT_EQ(incremental, Everything());
}

TEST_F(FTDocumentCompositionTest, PageLookups)
{
    Plain(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn"));
    ComposeAll();
    ASSERT_EQ(document->getNumberOfPages(), 3);
    // Makes sure that page 1 begins with paragraph 6, on which the expected 5 below rests; page 2
    // begins with 12 in the same way. Page 0 has no earlier paragraph and gives 0.
    ASSERT_EQ(document->getPage(1)->getParagraph(0)->getParent()->getAbsoluteIndex(), 6);
    EXPECT_EQ(layout->findStartParagraph(0), 0);
    EXPECT_EQ(layout->findStartParagraph(1), 5) << "the paragraph before the page's first";
    EXPECT_EQ(layout->findStartParagraph(2), 11);

    // Pages 11 inches high at half size with a gap of 10: a pitch of 406.
    SetTextArea(8.5, 11.0);
    control.setScale(0.5, false);
    struct Case
    {
        int32_t y, page;
    };
    // 11 * 72 * 0.5 + 10 = 406, so 405 is the last row that counts to page 0, its gap included,
    // and 900 lies in the third pitch, which begins at 812.
    for (const Case& c : {Case{0, 0}, Case{405, 0}, Case{406, 1}, Case{900, 2}})
        EXPECT_EQ(layout->findVisiblePage(c.y), c.page) << c.y;
    control.Mode = 1;
    EXPECT_EQ(layout->findVisiblePage(900), 0) << "one page in the other views";
}

TEST_F(FTDocumentCompositionTest, NewPages)
{
    Plain(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm"));
    ComposeAll();
    ASSERT_EQ(document->getNumberOfPages(), 3);
    // Place 7 is past the three pages, so the page is put at the end as number 3 and leaves no
    // hole in the numbering.
    const FTPagePtr appended = document->addNewPage(7, true);
    EXPECT_EQ(appended->getAbsolutePage(), 3) << "numbered with its place";
    EXPECT_EQ(document->getNumberOfPages(), 4);

    EXPECT_FALSE(document->addNewPage(1, false)) << "page 2 already begins with the line after page 1";
    // The same place with true gives back the page standing there, emptied of its paragraphs,
    // where false gave null.
    const FTPagePtr reused = document->addNewPage(1, true);
    EXPECT_EQ(reused, document->getPage(1));
    EXPECT_EQ(reused->getParagraphCount(), 0);

    document->clearPages();
    EXPECT_EQ(document->getNumberOfPages(), 0);
    // The paragraphs hold slices of their own, which are cleared by this separate call.
    document->clearParagraphProxies();
    EXPECT_EQ(document->getParagraph(0)->getProxyItemCount(), 0);
}

TEST_F(FTDocumentCompositionTest, ScaleMakesEveryParagraphDirty)
{
    Plain(QStringLiteral("a\nb\nc"));
    ComposeAll();
    document->scale();
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1, 2}));
    // The tops expected below are still 15 apart and not 30: the layout doesn't depend on the zoom
    // in force when composing starts.
    control.setScale(2.0, false);
    document->compose(0);
    EXPECT_EQ(control.getScale(), 2.0) << "composed at 1, the zoom given back";
    EXPECT_EQ(Pages(), QStringLiteral("0[0-0]@0 1[0-0]@15 2[0-0]@30"));
}

} // namespace

namespace {

// Works with the line fixture's own document, since it needs none of the page lookups.
class FTDocumentCompositionHintTest : public kittest::LineFixture
{
};

TEST_F(FTDocumentCompositionHintTest, ADeselectionKeepsTheLineBreaks)
{
    SetTextArea(0.75, 1.25);
    // The first paragraph has 14 characters and so more than one line, which gives it a break that
    // could be lost.
    const auto built = Build(QStringLiteral("ab cd ef gh ij\nkl"));
    document->markAllParagraphsDirty();
    document->compose(0);
    const int32_t firstLine = built[0]->getLine(0)->getId();
    built[0]->selectAll();
    // The argument goes with what happened before: 0 for the full composition, 1 after selecting,
    // 2 after deselecting. A line broken anew would have another id.
    document->compose(1);
    EXPECT_EQ(built[0]->getLine(0)->getId(), firstLine) << "a wholly selected paragraph only marks its lines";
    built[0]->deselectAll();
    document->compose(2);
    EXPECT_EQ(built[0]->getLine(0)->getId(), firstLine);
    // Keeping the lines must not leave the paragraph marked dirty, or it would be composed again
    // next time.
    EXPECT_FALSE(document->hasDirtyParagraphs());
}

} // namespace
