/*
 * Checks what paragraphs give back as plain text, as RTF and as copied fragments. The tests build
 * paragraphs from a short notation in which | parts the items, → stands for a tab and ▣ for a
 * picture, and compare the results with literal text. Text positions count from 1 and include both
 * ends, while an insertion offset counts the characters before it. Edits are followed by an update
 * of the positions before the next position is used.
 */
#include "../document/DocumentTestSupport.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

class FTParagraphTextTest : public kittest::DocumentFixture
{
protected:
    FTStyleRun& RunAt(const FTParagraphPtr& paragraph, int32_t index)
    {
        // The cast to a reference throws std::bad_cast when the item is not a style run, so a
        // wrong index fails the test at once.
        return dynamic_cast<FTStyleRun&>(*paragraph->getItem(index));
    }

    // The paragraph's RTF through the writer, after the paragraph style when given.
    static QString Rtf(FTParagraph& paragraph, const FTParagraphStyle* style = nullptr)
    {
        RTFWriter writer;
        // The style goes in before the paragraph that refers to it. The output then names it \s0
        // in both places, although its id in the document is 3.
        if (style) style->getRTF(writer);
        paragraph.getRTF(writer);
        return writer.getRTF();
    }
};

// A picture that counts how often its text is asked for.
class CountingPicture : public FTPicture
{
public:
    explicit CountingPicture(FormattedText* control)
        : FTPicture(control, kittest::MarkerItem::SmallImage(), true, true)
    {
    }
    QString getText(bool flag) const override
    {
        ++asked;
        return FTPicture::getText(flag);
    }
    using FTObject::getText;
    // Mutable because the counting happens in a const method.
    mutable int asked = 0;
};

TEST_F(FTParagraphTextTest, WholeTextInBothForms)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|▣|cd|→|◆"));
    // Picture and marker each fill one position, as a blank in this form and as a null character
    // in the other, so both forms are 7 characters long.
    EXPECT_EQ(paragraph->getText(false), QStringLiteral("ab cd\t "));
    EXPECT_EQ(paragraph->getText(true), QStringLiteral("ab") + QChar(0) + QStringLiteral("cd\t") + QChar(0));
}

TEST_F(FTParagraphTextTest, TextOfARange)
{
    struct Case
    {
        QString notation;
        int32_t from;
        int32_t to;
        QString text;
    };
    // A start below 1 and an end past the text are cut to the text: 3 to 99 in "abcdef" gives
    // "cdef". A start past the end or after the range's end gives an empty string. The empty item
    // in "ab|∅|cd" takes no position, so 2 to 3 is "bc".
    const Case cases[] = {
        {QStringLiteral("a|→|b"), 1, 3, QStringLiteral("a\tb")},
        {QStringLiteral("a|→|b"), 2, 3, QStringLiteral("\tb")}, // the tab first in the range
        {QStringLiteral("a|→|b"), 2, 2, QStringLiteral("\t")},
        {QStringLiteral("abcd"), 3, 2, QString()},
        {QStringLiteral("abcd|ef"), 1, 0, QString()},
        {QStringLiteral("abcd|ef"), 6, 2, QString()}, // reversed across items
        {QStringLiteral("abcd|ef"), 7, 9, QString()}, // one past the end
        {QStringLiteral("abcd|ef"), 3, 99, QStringLiteral("cdef")},
        {QStringLiteral("ab|▣|cd|◆"), 2, 4, QStringLiteral("b c")},
        {QStringLiteral("ab|∅|cd"), 2, 3, QStringLiteral("bc")},
        {QStringLiteral("ab|▣|cd|◆"), 0, 9, QStringLiteral("ab cd ")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        EXPECT_EQ(paragraph->getText(FTItemPosition(c.from), FTItemPosition(c.to)), c.text)
            << c.notation.toStdString() << " " << c.from << "-" << c.to;
    }
}

TEST_F(FTParagraphTextTest, TheWholeTextIsBuiltOnceAndFollowsTyping)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|cd"));
    const auto counting = std::make_shared<CountingPicture>(&control);
    // Item index 1 puts the picture between the two runs, so each build of the text has to ask it.
    paragraph->insertObject(1, counting, true);
    paragraph->updatePositions(true);

    EXPECT_EQ(paragraph->getText(false), QStringLiteral("ab cd"));
    EXPECT_EQ(paragraph->getText(false), QStringLiteral("ab cd"));
    EXPECT_EQ(counting->asked, 1) << "built once";

    // Typing and deleting keep the built text instead of building it again.
    paragraph->insertString(FTParagraphOffset(1), QStringLiteral("x"));
    paragraph->updatePositions(false);
    // The insertion has made the text "axb cd", so position 6 is the d.
    paragraph->deleteCharacter(FTItemPosition(6));
    paragraph->updatePositions(false);
    EXPECT_EQ(paragraph->getText(false), QStringLiteral("axb c"));
    EXPECT_EQ(counting->asked, 1);

    // Alignment does not alter the text, but setting it still discards the built one, and the next
    // request asks the picture again.
    paragraph->setAlignment(2);
    EXPECT_EQ(paragraph->getText(false), QStringLiteral("axb c"));
    EXPECT_EQ(counting->asked, 2) << "built again after the paragraph was marked";
}

TEST_F(FTParagraphTextTest, ParagraphRtf)
{
    auto style = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Quote"));
    style->setId(3);
    document->addParagraphStyle(style);

    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("*ab|→|cd"));
    paragraph->setParagraphStyle(3, false);
    paragraph->setAlignment(2);
    // Distances are inches and come out as twips, 1440 to the inch: 0.25 becomes \sb360 and -0.25
    // becomes \fi-360. Line spacing is in 240ths of a line, so 1.5 is \sl360. The style's own
    // values stand before these, so the later \qc and \sl360 take effect.
    paragraph->setBeforeSpace(0.25);
    paragraph->setAfterSpace(0.5);
    paragraph->setLineSpacing(1.5);
    paragraph->setLeftMargin(1.0);
    paragraph->setRightMargin(0.5);
    paragraph->setFirstIndent(-0.25);
    paragraph->setBackgroundColor(0xFFEEDD);
    paragraph->setPageBreak(true);
    paragraph->addTabStop(1, 1.0);
    paragraph->addTabStop(3, 2.5);
    // Every attribute in the writer's order, both stop positions without
    // their types, then the items: a bold run, a tab, a run.
    EXPECT_EQ(Rtf(*paragraph, style.get()),
              QStringLiteral("{\\rtf1 \\ansi \\deff0 {\\fonttbl {\\f0\\fnil Arial;}}"
                             "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green238\\blue221;}"
                             "{\\stylesheet {\\s0 \\ql \\sl240 \\slmult1 Quote;}}"
                             "\\margl1440 \\margr1440 \\margt1440 \\margb1440 \\paperw12240 \\paperh15840 "
                             "{\\pard \\pagebb\\s0 \\ql \\sl240 \\slmult1 \\qc \\sb360 \\sa720 \\sl360 "
                             "\\slmult1 \\li1440 \\ri720 \\fi-360 \\cbpat2 \\tx1440 \\tx3600 "
                             "{\\f0 \\fs24 \\b ab}{\t}{\\f0 \\fs24 cd}}}"));

    // An empty line keeps the format of its empty run; no style and no
    // alignment outside 1 to 3 are written.
    const FTParagraphPtr empty = Paragraph(QString());
    RunAt(empty, 0).setFont(QStringLiteral("Serif Face"));
    RunAt(empty, 0).setFontSize(14);
    RunAt(empty, 0).bold = true;
    RunAt(empty, 0).underline = true;
    // Copying the attributes out and back changes the alignment alone, so the usual space after of
    // 0.15 inches still appears, as \sa216.
    empty->setParagraphAttributes([&] {
        auto attributes = empty->getParagraphAttributes();
        attributes.alignment = 0;
        return attributes;
    }());
    EXPECT_EQ(Rtf(*empty),
              QStringLiteral("{\\rtf1 \\ansi \\deff0 {\\fonttbl {\\f0\\fnil Serif Face;}}"
                             "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green255\\blue255;}"
                             "\\margl1440 \\margr1440 \\margt1440 \\margb1440 \\paperw12240 \\paperh15840 "
                             "{\\pard \\sa216 \\sl240 \\slmult1 \\cbpat2 \\f0 \\fs28 \\b \\ul "
                             "{\\f0 \\fs28 \\b \\ul }}}"));
}

TEST_F(FTParagraphTextTest, FragmentsAreDetachedCopies)
{
    const std::vector<FTParagraphPtr> built = Build(QStringLiteral("abcdef\nghi|→|jk\nlmn"));
    built[1]->setAlignment(3);
    FTSegment segment;
    segment.addParagraph(*built[0], FTItemPosition(3), FTItemPosition(6));
    segment.addParagraph(*built[1]);
    // An end before the start selects no text, yet still adds a paragraph, which keeps the
    // segment's indexes in step with the built paragraphs.
    segment.addParagraph(*built[2], FTItemPosition(1), FTItemPosition(0));
    ASSERT_EQ(segment.getNumberOfParagraphs(), 3);
    EXPECT_EQ(Describe(*segment.getParagraph(0)), QStringLiteral("cdef"));
    EXPECT_EQ(Describe(*segment.getParagraph(1)), QStringLiteral("ghi|→|jk"));
    EXPECT_EQ(segment.getParagraph(2)->getLength(), 0) << "no text, the attributes kept";
    EXPECT_EQ(segment.getParagraph(1)->getAlignment(), 3);
    EXPECT_EQ(segment.getParagraph(3), nullptr);
    EXPECT_EQ(segment.getParagraph(-1), nullptr);

    // Building and aligning may have marked paragraphs, so the marks are cleared before the copies
    // are edited.
    document->clearDirtyParagraphs();
    for (int32_t index = 0; index < 3; ++index) {
        const FTParagraphPtr copy = segment.getParagraph(index);
        EXPECT_EQ(copy->getAbsoluteIndex(), -1);
        EXPECT_NE(copy->getId(), built[static_cast<size_t>(index)]->getId());
        copy->updatePositions(false);
        copy->insertString(FTParagraphOffset(0), QStringLiteral("X"));
        copy->getItem(0)->changeColor(0xFF0000);
    }
    EXPECT_EQ(Describe(), QStringLiteral("abcdef\nghi|→|jk\nlmn")) << "the document is unchanged";
    EXPECT_EQ(built[1]->getItem(0)->textColor, 0u);
    EXPECT_FALSE(document->hasDirtyParagraphs()) << "edits of copies mark nothing in the document";

    FTHeadlessControl other;
    const FTDocumentPtr otherDocument = FTDocument::create(&other, other.BackgroundColor);
    other.setDoc(otherDocument);
    const FTParagraphPtr held = segment.getParagraph(1);
    segment.setParent(&other);
    EXPECT_EQ(segment.getParagraph(1), held) << "the same objects";
    for (int32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(segment.getParagraph(index)->doc(), otherDocument);
        EXPECT_EQ(segment.getParagraph(index)->getItem(0)->parentControl(), &other);
    }
    // Locals are destroyed in reverse order, so the second control goes before the segment. Moving
    // the segment back keeps its paragraphs and items from pointing to a control that no longer
    // exists.
    segment.setParent(&control);
}

} // namespace
