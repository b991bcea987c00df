// The document's kit XML: whole documents written and read back, loads of
// damaged or partial text, the hooks, and kit XML pasted at the caret.
#include "DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using VizuModule_Log::e_Level;

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
// The element of the default paragraph style the fixture's control makes.
const QString kDefaultStyle = QStringLiteral(
    "<FTParagraphStyle n=\"\" sid=\"0\" bc=\"0 0 0\" bcd=\"false\" b=\"false\" f=\"Body Sans\" s=\"12\" "
    "i=\"false\" mc=\"0 0 0\" mo=\"false\" md=\"false\" sl=\"0\" sld=\"false\" st=\"false\" tc=\"0 0 0\" "
    "tcd=\"true\" u=\"false\" bd=\"false\" fd=\"true\" sd=\"true\" id=\"false\" std=\"false\" ud=\"false\" "
    "as=\"0.15\" a=\"-1\" bs=\"0\" fi=\"0\" fid=\"false\" lm=\"0\" lmd=\"false\" rm=\"0\" rmd=\"false\" "
    "ls=\"1\" asd=\"true\" ad=\"false\" bsd=\"false\" lsd=\"false\" />");

// The extra attributes go in right before f, so a non-empty value has to end with a space, as
// "b=\"true\" " does. The text is passed already encoded.
QString RunElement(const char* base64, const char* more = "")
{
    return QStringLiteral("<FTStyleRun %1f=\"Arial\" s=\"12\" os=\"0\" te=\"true\" t=\"%2\" />")
        .arg(QLatin1String(more), QLatin1String(base64));
}

// A document of a host's class that records the XML hooks and adds an
// element of its own to what it writes.
class RecordingDocument : public FTDocument
{
public:
    // The key's type is deduced from what FTDocument::createAs passes, so this class never has to
    // name it.
    template <typename Key> RecordingDocument(Key key, FormattedText* control) : FTDocument(key, control) {}

    QStringList loadedItems;
    // Gains one entry for each call of the end hook, so its size counts the calls and its values
    // show how many paragraphs were in place by then.
    std::vector<int32_t> paragraphsAtEnd;
    // Whether the host also marks the paragraphs' element.
    bool markParagraphs = false;

protected:
    void Event_SaveXML(XmlDocument& xml, const XmlNode& root) override
    {
        // Copying the XmlNode copies a handle, not the element: what is appended through the copy
        // appears in the written document.
        XmlNode(root).AppendChild(xml.CreateElement(QStringLiteral("Extra")));
        if (markParagraphs)
            root.FirstChildNamed(QStringLiteral("Paragraphs"))
                .SetAttribute(QStringLiteral("host"), QStringLiteral("1"));
    }
    // Records only the names the document hands over, which lets a test tell the host's own
    // elements from those the kit reads itself.
    void Event_LoadXMLItem(const XmlNode& element) override { loadedItems << element.Name(); }
    void Event_EndXMLLoad() override { paragraphsAtEnd.push_back(getParagraphCount()); }
};

// Reaches the document's protected selection setter.
struct SelectionAccess : FTDocument
{
    static void Select(FTDocument& document, int32_t startParagraph, int32_t startOffset,
                       int32_t endParagraph, int32_t endOffset)
    {
        // Naming the method through the derived class is what gives access to the protected
        // member. The resulting pointer still belongs to FTDocument, so it works on a plain
        // document that is no SelectionAccess. The spelled-out type fixes the signature with four
        // integers.
        void (FTDocument::*set)(int32_t, int32_t, int32_t, int32_t) = &SelectionAccess::setSelectionRange;
        (document.*set)(startParagraph, startOffset, endParagraph, endOffset);
    }
};

// Most tests write from the first control's document and read into otherDocument, which belongs to
// another control, so that nothing can carry over except through the XML. Build, Paragraph and
// PasteText replace the text of the first document, so XML to be pasted has to be made before the
// target text.
class FTDocumentXmlTest : public kittest::TwoDocumentFixture
{
protected:
    // The fixture's document with every part of the format set.
    void FillEveryPart()
    {
        document->setXMLCreator(QStringLiteral("kit tests"));
        document->setXMLFileType(QStringLiteral("FTC"));
        document->setXMLFileVersion(QStringLiteral("2"));
        document->setXMLDocumentTag(QStringLiteral("stories"));
        // The order here is left, right, top, bottom: the golden text below has lm 1.25, rm 0.75,
        // tm 0.5 and bm 1.5.
        document->setMargins(1.25, 0.75, 0.5, 1.5);
        document->setPageSize(6.0, 9.0);
        // Written as decimal parts, red first: 0xF0, 0xE0, 0xD0 become "240 224 208".
        document->setPageBackgroundColor(0xF0E0D0);
        auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
        heading->setId(7);
        heading->setAlignment(2);
        document->addParagraphStyle(heading);
        auto emphasis = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Emphasis"));
        emphasis->setId(3);
        emphasis->setItalic(true);
        document->addCharacterStyle(emphasis);
        // The styles are added before this line because the first paragraph takes its alignment 2
        // from style 7. In the notation a bar separates runs, the arrow is a tab, a star marks a
        // bold run and a newline ends a paragraph, so this makes three paragraphs, the middle one
        // empty.
        Build(QStringLiteral("ab|→|*cd\n\nef")).front()->setParagraphStyle(7, false);
    }

    // The kit XML of paragraphs built in the notation, each given its alignment.
    QString PasteText(const QString& notation, const std::vector<int32_t>& alignments)
    {
        // The list needs at least one alignment for each paragraph, since at() throws past its
        // end; surplus entries are ignored. The call leaves the built text in the fixture's
        // document.
        const std::vector<FTParagraphPtr> built = Build(notation);
        for (size_t index = 0; index < built.size(); ++index)
            built.at(index)->setAlignment(alignments.at(index));
        // The stop at 0.5 marks the first pasted paragraph, so a test can tell whose attributes
        // won from the stops as well as from the alignment.
        built.front()->addTabStop(1, 0.5);
        return document->getXML();
    }

    std::vector<int32_t> Alignments() const
    {
        std::vector<int32_t> alignments;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            alignments.push_back(document->getParagraph(index)->getAlignment());
        return alignments;
    }

    // Default stops are left out, because they belong to the document and would hide whether the
    // paragraph's own stops were kept or replaced.
    static std::vector<double> OwnStops(FTParagraph& paragraph)
    {
        std::vector<double> stops;
        for (const FTTabStopPtr& stop : paragraph.getTabStops())
            if (!stop->isDefault()) stops.push_back(stop->getTabStop());
        return stops;
    }

    // The caret's paragraph and offset.
    QString Caret() const
    {
        const FTInsertionOffsetPtr caret = document->getInsertionOffset();
        return QStringLiteral("(%1, %2)").arg(caret->paragraph).arg(caret->offset);
    }
    QString Selection() const
    {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        return start->dump() + end->dump();
    }
};

TEST_F(FTDocumentXmlTest, GoldenDocumentsReadBackToTheSameText)
{
    Build(QString());
    // An empty document still has one paragraph, and that paragraph still has one run with an
    // empty t, which keeps the font for later typing.
    const QString plain =
        kDeclaration +
        QStringLiteral("<root><version c=\"\" ft=\"\" fv=\"\" dt=\"\" />"
                       "<FTDocument bm=\"1\" lm=\"1\" pbc=\"255 255 255\" ph=\"11\" pw=\"8.5\" "
                       "rm=\"1\" tm=\"1\" />"
                       "<ParagraphStyles>") +
        kDefaultStyle +
        QStringLiteral("</ParagraphStyles><CharacterStyles /><Paragraphs>"
                       "<FTParagraph as=\"0.15\" ls=\"1\" a=\"1\" ps=\"\">") +
        RunElement("") + QStringLiteral("</FTParagraph></Paragraphs></root>\n");
    EXPECT_EQ(document->getXML(), plain);

    FillEveryPart();
    // The first paragraph names its style as ps="Heading" and not by the id 7. It has no as
    // attribute, while the two paragraphs without a style write as="0.15". The tab stands as an
    // element of its own between the two runs.
    const QString full =
        kDeclaration +
        QStringLiteral("<root><version c=\"kit tests\" ft=\"FTC\" fv=\"2\" dt=\"stories\" />"
                       "<FTDocument bm=\"1.5\" lm=\"1.25\" pbc=\"240 224 208\" ph=\"9\" pw=\"6\" rm=\"0.75\" "
                       "tm=\"0.5\" />"
                       "<ParagraphStyles>") +
        kDefaultStyle +
        QStringLiteral(
            "<FTParagraphStyle n=\"Heading\" sid=\"7\" bc=\"0 0 0\" bcd=\"false\" b=\"false\" f=\"\" "
            "s=\"0\" i=\"false\" mc=\"0 0 0\" mo=\"false\" md=\"false\" sl=\"0\" sld=\"false\" "
            "st=\"false\" tc=\"0 0 0\" tcd=\"false\" u=\"false\" bd=\"false\" fd=\"false\" sd=\"false\" "
            "id=\"false\" std=\"false\" ud=\"false\" as=\"0\" a=\"2\" bs=\"0\" fi=\"0\" fid=\"false\" "
            "lm=\"0\" lmd=\"false\" rm=\"0\" rmd=\"false\" ls=\"1\" asd=\"false\" ad=\"true\" "
            "bsd=\"false\" lsd=\"false\" />"
            "</ParagraphStyles><CharacterStyles>"
            "<FTCharacterStyle n=\"Emphasis\" sid=\"3\" bc=\"0 0 0\" bcd=\"false\" b=\"false\" f=\"\" "
            "s=\"0\" i=\"true\" mc=\"0 0 0\" mo=\"false\" md=\"false\" sl=\"0\" sld=\"false\" "
            "st=\"false\" tc=\"0 0 0\" tcd=\"false\" u=\"false\" bd=\"false\" fd=\"false\" sd=\"false\" "
            "id=\"true\" std=\"false\" ud=\"false\" />"
            "</CharacterStyles><Paragraphs>"
            "<FTParagraph ls=\"1\" a=\"2\" ps=\"Heading\">") +
        RunElement("YWI=") + QStringLiteral("<FTTab style=\"1\" />") + RunElement("Y2Q=", "b=\"true\" ") +
        QStringLiteral("</FTParagraph><FTParagraph as=\"0.15\" ls=\"1\" a=\"1\" ps=\"\">") + RunElement("") +
        QStringLiteral("</FTParagraph><FTParagraph as=\"0.15\" ls=\"1\" a=\"1\" ps=\"\">") +
        RunElement("ZWY=") + QStringLiteral("</FTParagraph></Paragraphs></root>\n");
    EXPECT_EQ(document->getXML(), full);

    // Everything written comes back into another control's new document.
    for (const QString& golden : {plain, full}) {
        // Both texts go into the same document, so the second load also has to replace what the
        // first one left. The checks after the loop therefore see the full text.
        otherDocument->setXML(golden);
        EXPECT_EQ(otherDocument->getXML(), golden);
    }
    EXPECT_EQ(otherDocument->getXMLCreator(), QStringLiteral("kit tests"));
    EXPECT_EQ(otherDocument->getXMLDocumentTag(), QStringLiteral("stories"));
    // DisplayMargins lists top, bottom, left, right, unlike setMargins, which takes left and right
    // first.
    EXPECT_EQ(otherDocument->getDisplayMargins(), (FTUtilities::DisplayMargins{0.5, 1.5, 1.25, 0.75}));
    // The page measures 6 by 9, and at 72 units each that is 6 * 72 = 432 and 9 * 72 = 648.
    EXPECT_EQ(otherDocument->getClippingPage().size(), QSize(432, 648)) << "the page size takes effect";
    EXPECT_TRUE(otherDocument->getCharacterStyle(3)->getItalic());
    EXPECT_EQ(otherDocument->getParagraphStyle(QStringLiteral("heading"))->getId(), 7);
    // The file holds only the style's name, so the id 7 here proves that the name was looked up
    // among the styles loaded before the paragraphs.
    EXPECT_EQ(otherDocument->getParagraph(0)->getParagraphStyle(), 7);
}

TEST_F(FTDocumentXmlTest, TheFormatForTypingAfterATabSurvivesALoad)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("*ab"));
    paragraph->insertTabCharacter(FTParagraphOffset(2));
    // The tab leaves an empty bold run behind it, shown as the lone star. It holds no text but
    // carries the format for what is typed next, so a writer that skipped empty runs would lose
    // it.
    ASSERT_EQ(Describe(*paragraph), QStringLiteral("*ab|→|*"));
    const QString written = document->getXML();
    otherDocument->setXML(written);
    EXPECT_EQ(Describe(*otherDocument->getParagraph(0)), QStringLiteral("*ab|→|*"));
    EXPECT_EQ(otherDocument->getXML(), written);
}

TEST_F(FTDocumentXmlTest, WholeLoadsAlwaysLeaveAParagraphAndTheCaretAtTheStart)
{
    const QString paragraphAb =
        QStringLiteral("<FTParagraph>") + RunElement("YWI=") + QStringLiteral("</FTParagraph>");
    const QString paragraphCd =
        QStringLiteral("<FTParagraph>") + RunElement("Y2Q=") + QStringLiteral("</FTParagraph>");
    // Xml means the text does not parse; Kit means it parses but its content cannot be loaded.
    // Callers see the two as different exception types.
    enum class Failure { None, Xml, Kit };
    struct Case
    {
        QString text;
        QString paragraphs;
        Failure failure;
    };
    // The last row is well formed and still fails: an empty ParagraphStyles comes before a
    // paragraph, and the load ends in an FTException. The two rows before it break the XML itself.
    const Case cases[] = {
        {QString(), QString(), Failure::None},
        {QStringLiteral("  \n\t"), QString(), Failure::None},
        {QStringLiteral("<root/>"), QString(), Failure::None},
        {QStringLiteral("<root><Paragraphs/></root>"), QString(), Failure::None},
        // Any root; containers by name in any letter case; a second one appends.
        {QStringLiteral(
             "<anything><Paragraphs>%1</Paragraphs><!-- note --><PARAGRAPHS>%2</PARAGRAPHS></anything>")
             .arg(paragraphAb, paragraphCd),
         QStringLiteral("ab\ncd"), Failure::None},
        {QStringLiteral("not kit XML"), QString(), Failure::Xml},
        {QStringLiteral("<root><Paragraphs>%1").arg(paragraphAb), QString(), Failure::Xml},
        {QStringLiteral("<root><ParagraphStyles/><Paragraphs>%1</Paragraphs></root>").arg(paragraphAb),
         QString(), Failure::Kit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Old text and a caret away from the start are set up for each row, so anything a load
        // leaves behind shows in the checks below.
        Build(QStringLiteral("old\ntext"));
        document->setInsertionPoint(1, 2, false);
        Failure failure = Failure::None;
        // An exception of another type is not caught here and fails the test.
        try {
            document->setXML(c.text);
        } catch (const XmlException&) {
            failure = Failure::Xml;
        } catch (const FTException&) {
            failure = Failure::Kit;
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(Describe(), c.paragraphs);
        // One empty paragraph is described by the same empty string as no paragraph would be, so
        // the count needs a check of its own.
        EXPECT_GE(document->getParagraphCount(), 1);
        EXPECT_EQ(Caret(), QStringLiteral("(0, 0)"));
        EXPECT_TRUE(document->getDefaultParagraphStyle()) << "a failed load keeps the default style";
    }
}

TEST_F(FTDocumentXmlTest, ALoadKeepsThePartsTheTextDoesNotHold)
{
    FillEveryPart();
    // Only an empty paragraph container is given, so creator, page size and both kinds of styles
    // have to stay as FillEveryPart set them.
    document->setXML(QStringLiteral("<root><Paragraphs/></root>"));
    EXPECT_EQ(document->getXMLCreator(), QStringLiteral("kit tests"));
    EXPECT_EQ(document->getPageWidth(), 6.0);
    EXPECT_TRUE(document->hasParagraphStyle(QStringLiteral("Heading")));
    EXPECT_TRUE(document->getCharacterStyle(3));

    // An element that is present is taken whole: an empty CharacterStyles clears the table, and a
    // version without ft empties the file type instead of keeping "FTC".
    document->setXML(QStringLiteral("<root><CharacterStyles/><version c=\"other\"/></root>"));
    EXPECT_FALSE(document->getCharacterStyle(3));
    EXPECT_EQ(document->getXMLCreator(), QStringLiteral("other"));
    EXPECT_TRUE(document->getXMLFileType().isEmpty());
}

TEST_F(FTDocumentXmlTest, DocumentAttributesAreReadLenientlyWithinBounds)
{
    struct Case
    {
        QString attributes;
        FTUtilities::DisplayMargins margins;
        FTUtilities::DocumentMargins page;
        FTColor background;
        // Each refused value logs one error, so this is also the expected number of log messages.
        int refused;
    };
    // A missing value and a refused one end differently. In the second row "0.5in" reads as 0.5
    // and " 7" as 7, while the absent margins become 0. In the third, pw, ph, lm and rm are
    // refused, which makes four errors, and they keep the new document's 8.5, 11, 1 and 1; the
    // bottom margin of 200 is still accepted.
    const Case cases[] = {
        // Missing values read as 0 and white.
        {QString(), {0, 0, 0, 0}, {0, 0}, 0xFFFFFF, 0},
        {QStringLiteral("lm=\"0.5in\" pw=\" 7\" ph=\"10\" pbc=\"1 2 3\""),
         {0, 0, 0.5, 0},
         {7, 10},
         0x010203,
         0},
        {QStringLiteral("pw=\"1e9\" ph=\"NAN\" lm=\"-500\" rm=\"INF\" tm=\"2\" bm=\"200\""),
         {2, 200, 1, 1},
         {8.5, 11},
         0xFFFFFF,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes.toStdString());
        // Each row needs a new document, because a refused value keeps what was there before, and
        // that would otherwise come from the previous row.
        const FTDocumentPtr fresh = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(fresh);
        // The capture starts after the document is made and set, so that only messages from the
        // load are counted.
        VizuModule_Log::TestCapture log;
        fresh->setXML(QStringLiteral("<root><FTDocument %1/></root>").arg(c.attributes));
        EXPECT_EQ(fresh->getDisplayMargins(), c.margins);
        EXPECT_EQ(fresh->getPageWidth(), c.page.pageWidth);
        EXPECT_EQ(fresh->getPageHeight(), c.page.pageHeight);
        EXPECT_EQ(fresh->getPageBackgroundColor(), c.background);
        EXPECT_EQ(log.Messages(e_Level::Error).size(), c.refused);
    }
}

// A paragraph takes a style's alignment only where it is one a paragraph can
// have; any other leaves it left aligned, as its own attribute would.
TEST_F(FTDocumentXmlTest, AStylesAlignmentOutOfRangeLeavesParagraphsLeftAligned)
{
    const struct
    {
        const char* alignment;
        int32_t expected;
    } cases[] = {{"", 1}, {"0", 1}, {"-3", 1}, {"4", 1}, {"2", 2}, {"3", 3}};
    for (const auto& c : cases) {
        // The text has no paragraphs, so paragraph 0 is the empty one that a load always leaves,
        // and its alignment can only come from the style given here.
        document->setXML(QStringLiteral("<root><ParagraphStyles><FTParagraphStyle a=\"%1\" />"
                                        "</ParagraphStyles></root>")
                             .arg(QLatin1String(c.alignment)));
        EXPECT_EQ(document->getParagraph(0)->getAlignment(), c.expected) << c.alignment;
        const QString written = document->getXML();
        otherDocument->setXML(written);
        // Written, loaded and written again, the text must not change, even where the style's
        // alignment is one that a paragraph cannot have.
        EXPECT_EQ(otherDocument->getXML(), written) << c.alignment;
    }
}

TEST_F(FTDocumentXmlTest, HooksOfAHostsDocument)
{
    const auto recording = FTDocument::createAs<RecordingDocument>(&other, other.BackgroundColor);
    other.setDoc(recording);
    recording->setXML(QString());
    const QString written = recording->getXML();
    // The host's element comes after all of the kit's own, directly before the root closes.
    EXPECT_TRUE(written.contains(QStringLiteral("</Paragraphs><Extra /></root>"))) << written.toStdString();

    recording->setXML(written);
    // The names the kit knows, such as version and Paragraphs, are not passed to the hook; only
    // the element it does not know arrives.
    EXPECT_EQ(recording->loadedItems, QStringList{QStringLiteral("Extra")});
    // There were two loads but there is one entry: loading the empty text does not reach the end
    // hook. The value 1 shows that the paragraph was already in place when the hook ran.
    EXPECT_EQ(recording->paragraphsAtEnd, std::vector<int32_t>{1});

    // An insertion reads only the paragraphs.
    recording->insertXmlString(written, false, false);
    EXPECT_EQ(recording->loadedItems.size(), 1);
    EXPECT_EQ(recording->paragraphsAtEnd.size(), 1u);
}

TEST_F(FTDocumentXmlTest, AHostChangingTheParagraphsElementStillGetsTheParagraphs)
{
    const auto recording = FTDocument::createAs<RecordingDocument>(&other, other.BackgroundColor);
    other.setDoc(recording);
    // The base text contains markup characters, which the base64 form keeps out of the XML. The
    // third alignment is surplus for two paragraphs.
    recording->setXML(PasteText(QStringLiteral("One <&>\nTwo"), {3, 2, 2}));
    const QString plain = recording->getXML();
    recording->markParagraphs = true;
    QString expected = plain;
    // The pattern includes the closing bracket, so it matches only the opening tag of the
    // container and neither ParagraphStyles nor the end tag.
    expected.replace(QStringLiteral("<Paragraphs>"), QStringLiteral("<Paragraphs host=\"1\">"));
    EXPECT_EQ(recording->getXML(), expected);
}

TEST_F(FTDocumentXmlTest, PastingFollowsTheMergeRules)
{
    // These are made ahead of the loop because PasteText rebuilds the very document that each row
    // pastes into.
    const QString three = PasteText(QStringLiteral("X\nY\nZ"), {3, 2, 2});
    const QString one = PasteText(QStringLiteral("X"), {3});
    const QString none = QStringLiteral("<root><Paragraphs/></root>");
    struct Case
    {
        QString text;
        int32_t caret;
        bool applySingle;
        bool force;
        QString expected;
        std::vector<int32_t> alignments;
        std::vector<double> firstStops;
        QString caretAfter;
    };
    // In the second row "abcdef" splits at 4: "abcd" joins X, Y stands alone, and Z takes "ef".
    // The caret lands after Z at (2, 1), before the old text. The first paragraph keeps its
    // alignment 1 and its stop at 4.0, whereas with force it gets 3 and 0.5 from X.
    const Case cases[] = {
        // Several paragraphs at a paragraph's start: the first one's attributes are taken.
        {three, 0, false, false, QStringLiteral("X\nY\nZabcdef"), {3, 2, 2}, {0.5}, QStringLiteral("(2, 1)")},
        // ... in the middle they are not, unless forced; the text after the caret follows the last one.
        {three, 4, false, false, QStringLiteral("abcdX\nY\nZef"), {1, 2, 2}, {4.0}, QStringLiteral("(2, 1)")},
        {three, 4, false, true, QStringLiteral("abcdX\nY\nZef"), {3, 2, 2}, {0.5}, QStringLiteral("(2, 1)")},
        {three, 6, false, false, QStringLiteral("abcdefX\nY\nZ"), {1, 2, 2}, {4.0}, QStringLiteral("(2, 1)")},
        // One paragraph: its attributes only when asked for.
        {one, 2, false, false, QStringLiteral("abXcdef"), {1}, {4.0}, QStringLiteral("(0, 3)")},
        {one, 2, true, false, QStringLiteral("abXcdef"), {3}, {0.5}, QStringLiteral("(0, 3)")},
        {none, 2, true, true, QStringLiteral("abcdef"), {1}, {4.0}, QStringLiteral("(0, 2)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 paragraphs at %2, %3 %4")
                         .arg(c.text == three ? 3
                              : c.text == one ? 1
                                              : 0)
                         .arg(c.caret)
                         .arg(c.applySingle)
                         .arg(c.force)
                         .toStdString());
        const FTParagraphPtr target = Paragraph(QStringLiteral("abcdef"));
        // The target's stop at 4.0 differs from the pasted 0.5, so the stops show which
        // paragraph's attributes the result has.
        target->addTabStop(1, 4.0);
        document->setInsertionPoint(0, c.caret, false);
        document->insertXmlString(c.text, c.applySingle, c.force);
        EXPECT_EQ(Describe(), c.expected);
        EXPECT_EQ(Alignments(), c.alignments);
        EXPECT_EQ(OwnStops(*document->getParagraph(0)), c.firstStops);
        EXPECT_EQ(Caret(), c.caretAfter);
    }
}

TEST_F(FTDocumentXmlTest, APasteMarksWhatItChangedForSpellChecking)
{
    // The text to paste is made before spell checking is switched on and before the target is
    // built.
    const QString three = PasteText(QStringLiteral("X\nY\nZ"), {1, 1, 1});
    control.SpellCheckWhileTyping = true;
    Build(QStringLiteral("abcdef\nuntouched"));
    document->setInsertionPoint(0, 2, false);
    document->insertXmlString(three, false, false);
    ASSERT_EQ(Describe(), QStringLiteral("abX\nY\nZcdef\nuntouched"));
    for (int32_t index = 0; index < 3; ++index)
        EXPECT_TRUE(document->getParagraph(index)->isSpellingDirty()) << index;
    // The paste moved this paragraph from index 1 to 3 without changing its text, so it must not
    // be marked again.
    EXPECT_FALSE(document->getParagraph(3)->isSpellingDirty());
}

TEST_F(FTDocumentXmlTest, APasteBringsNoStyles)
{
    FillEveryPart();
    // The XML has to be taken while the styles still exist; the document is then stripped so that
    // anything found later could only come from the paste.
    const QString text = document->getXML();
    document->clearParagraphStyles();
    document->clearCharacterStyles();
    document->setXMLCreator(QString());
    // No style has the id 9. As the caret is at the paragraph's start, the paste brings the first
    // pasted paragraph's attributes, among them the style name Heading, which no longer resolves
    // and gives 0.
    Paragraph(QStringLiteral("abc"))->setParagraphStyle(9, false);
    document->setInsertionPoint(0, 0, false);
    document->insertXmlString(text, false, false);
    // The text after the caret follows the last pasted paragraph.
    EXPECT_EQ(Describe(), QStringLiteral("ab|→|*cd|\n\nefabc"));
    EXPECT_FALSE(document->hasParagraphStyle(QStringLiteral("Heading")));
    EXPECT_FALSE(document->getCharacterStyle(3));
    EXPECT_TRUE(document->getXMLCreator().isEmpty());
    EXPECT_EQ(document->getParagraph(0)->getParagraphStyle(), 0)
        << "a style the document lacks is its default";
}

TEST_F(FTDocumentXmlTest, TextThatIsNotKitXmlChangesNothing)
{
    // One text is cut off, one has no markup and one closes its elements in the wrong order; none
    // of them parses.
    const QString damaged[] = {
        QStringLiteral("<root><Paragraphs><FTParagraph>"),
        QStringLiteral("plain words"),
        QStringLiteral("<root><Paragraphs></root>"),
    };
    for (const QString& text : damaged) {
        SCOPED_TRACE(text.toStdString());
        Build(QStringLiteral("abc\ndef"));
        SelectionAccess::Select(*document, 0, 1, 1, 2);
        // The caret is set to the selection's end and the selection stays, so both can be checked
        // after the failed paste.
        document->setInsertionPoint(1, 2, false);
        const QString selection = Selection();
        // Parsing has to succeed before the selection is removed. Deleting first would lose the
        // selected text whenever the pasted text is damaged.
        EXPECT_THROW(document->insertXmlString(text, false, false), XmlException);
        EXPECT_EQ(Describe(), QStringLiteral("abc\ndef"));
        EXPECT_EQ(Selection(), selection);
        EXPECT_TRUE(document->isSelected(false));
        EXPECT_EQ(Caret(), QStringLiteral("(1, 2)"));
    }
    // Empty text counts as nothing to paste and not as damage: it does not throw, and the text
    // still selected from the last row is not deleted.
    EXPECT_NO_THROW(document->insertXmlString(QString(), false, false));
    EXPECT_EQ(Describe(), QStringLiteral("abc\ndef"));
}

} // namespace
