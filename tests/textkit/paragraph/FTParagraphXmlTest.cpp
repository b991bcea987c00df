// The paragraph's kit XML element: what it writes, how leniently it reads,
// how its items are inserted into an existing paragraph, and the bounds on
// what foreign XML may ask for.
#include "../document/DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace {

using VizuModule_Log::e_Level;

// Supplies two routes that the tests combine: one turns a paragraph into element text, the other
// fills a fresh paragraph from such text. The document holds one named style, because elements
// store a style by name while paragraphs hold its id.
class FTParagraphXmlTest : public kittest::DocumentFixture
{
protected:
    FTParagraphXmlTest()
    {
        auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
        // Id 7 is what a paragraph holds after reading ps="Heading", and the name is looked up
        // again from it on writing.
        heading->setId(7);
        document->addParagraphStyle(heading);
    }

    // The element the paragraph writes, as text.
    static QString Written(FTParagraph& paragraph)
    {
        // This goes through the document tree. The method that writes text directly is compared
        // with this result in a test of its own.
        const auto xml = XmlDocument::Create();
        const XmlNode element = xml->AppendChild(xml->CreateElement(QStringLiteral("FTParagraph")));
        paragraph.getXML(*xml, element);
        return element.ToString();
    }

    // A new paragraph of the document that has read the element.
    FTParagraphPtr Read(const QString& element)
    {
        // Clearing first leaves the new paragraph alone in the document, so repeated reads in one
        // test do not pile up. A paragraph returned earlier stays alive through its shared
        // pointer.
        document->clearParagraphs();
        FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
        paragraph->addXmlNode(Element(element));
        return paragraph;
    }

    using Stops = std::vector<std::pair<int32_t, double>>;
    // The paragraph's stops without the document's default ones.
    static Stops OwnStops(FTParagraph& paragraph)
    {
        Stops stops;
        // The list returned by the paragraph has the document's default stops merged in, so these
        // are filtered out before the stops are compared with those that an element set.
        for (const FTTabStopPtr& stop : paragraph.getTabStops())
            if (!stop->isDefault()) stops.emplace_back(stop->getTabType(), stop->getTabStop());
        return stops;
    }

    static QString Run(const QString& text, const QString& more = {})
    {
        // The text is stored as Base64 of its UTF-8 bytes, and te="true" says so: "ab" becomes
        // YWI=. Both arguments are given to one arg call, which fills the places in a single pass,
        // so a percent sign in the extra attributes is not taken for a place.
        return QStringLiteral("<FTStyleRun %1 f=\"Arial\" s=\"12\" te=\"true\" t=\"%2\" />")
            .arg(more, QString::fromLatin1(text.toUtf8().toBase64()));
    }
};

TEST_F(FTParagraphXmlTest, GoldenElementsReadBackToTheSameText)
{
    document->addDefaultTabStops(1, 3.0); // 3, 6, ... 21 inches
    const QString plain = QStringLiteral("<FTParagraph as=\"0.15\" ls=\"1\" a=\"1\" ps=\"\">"
                                         "<FTStyleRun f=\"Arial\" s=\"12\" os=\"0\" te=\"true\" t=\"YWI=\" />"
                                         "</FTParagraph>");
    // Of the paragraph's own values, just the space after, line spacing, alignment and style name
    // are written here. Margins, indent, colour, page break, line ending, stops and tag are left
    // out while they have their default values.
    EXPECT_EQ(Written(*Paragraph(QStringLiteral("ab"))), plain);

    // The tag is given for the paragraph alone. Runs and tabs get an empty string, and their
    // elements in the golden text accordingly have no tg attribute.
    control.hostEvents().XmlEncodeTag = [](FTBase& object) {
        return dynamic_cast<FTParagraph*>(&object) ? QStringLiteral("note") : QString();
    };
    const FTParagraphPtr built = Paragraph(QStringLiteral("ab|→|*cd"));
    FTParagraph& full = *built;
    full.setParagraphStyle(7, false);
    full.setAfterSpace(0.25);
    full.setBeforeSpace(0.125);
    full.setLineSpacing(1.5);
    full.setAlignment(2);
    full.setLeftMargin(0.5);
    full.setRightMargin(0.75);
    full.setBackgroundColor(0xFF0000);
    full.setFirstIndent(-0.25);
    full.setPageBreak(true);
    // The numbers go out in different forms: line ending 104 becomes the name PAGE_BREAK, while
    // its style 3 stays a number. Reading has to turn the name back into 104.
    QMModule_FTC::SetLineEnding(full, 104, 3);
    full.addTabStop(2, 3.5);
    full.getTabStops(); // the document's stops beyond 3.5 are merged in for layout, not written
    const QString golden = QStringLiteral(
        "<FTParagraph as=\"0.25\" bs=\"0.125\" ls=\"1.5\" a=\"2\" lm=\"0.5\" rm=\"0.75\" bc=\"255 0 0\" "
        "fi=\"-0.25\" pb=\"true\" eol=\"PAGE_BREAK\" eol_style=\"3\" ps=\"Heading\" "
        "ts=\"2:3.5\" tg=\"bm90ZQ==\">"
        "<FTStyleRun f=\"Arial\" s=\"12\" os=\"0\" te=\"true\" t=\"YWI=\" />"
        "<FTTab style=\"1\" />"
        "<FTStyleRun b=\"true\" f=\"Arial\" s=\"12\" os=\"0\" te=\"true\" t=\"Y2Q=\" />"
        "</FTParagraph>");
    EXPECT_EQ(Written(full), golden);

    QString decoded;
    control.hostEvents().XmlDecodeTag = [&decoded](const QString& text, FTBase& object) {
        if (dynamic_cast<FTParagraph*>(&object)) decoded = text;
    };
    // The encoder is still set here, so the rewritten element has its tag again and can equal the
    // golden text in full.
    EXPECT_EQ(Written(*Read(golden)), golden);
    // With the encoder left in place, the plain paragraph would be written with a tag and could
    // not match.
    control.hostEvents().XmlEncodeTag = nullptr;
    EXPECT_EQ(Written(*Read(plain)), plain);
    // Equal text alone would not show that the values were stored correctly, since reading and
    // writing could err in the same way. This further read checks the stored numbers themselves.
    const FTParagraphPtr kept = Read(golden);
    FTParagraph& read = *kept;
    EXPECT_EQ(decoded, QStringLiteral("note"));
    EXPECT_EQ(read.getParagraphStyle(), 7);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(read), 104);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(read), 3);
    EXPECT_EQ(Describe(read), QStringLiteral("ab|→|*cd"));
    // Only the paragraph's own stop came back; the defaults are merged in again.
    EXPECT_EQ(OwnStops(read), (Stops{{2, 3.5}}));
}

// Paragraphs are written straight as text: byte for byte what the tree
// writes, whatever their items (tabs, pictures and items of the host's too),
// looks, numbers and texts hold.
TEST_F(FTParagraphXmlTest, WrittenAsTextAsTheTreeWritesIt)
{
    // The seed is fixed, so a failing round comes up again when the same build is run again, and
    // the trace gives its number.
    std::mt19937 random(5683);
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    // The pieces cover markup characters, letters of two and three UTF-8 bytes, a surrogate pair,
    // a null character, white space that XML parsers may normalize, and the sequence that may not
    // stand bare in XML text.
    const QStringList pieces{
        QStringLiteral("plain"),      QStringLiteral("<&\"'>"), QStringLiteral("\u00e9\u4e2d"),
        QStringLiteral("\U0001F600"), QString(QChar(0)),        QStringLiteral("\t\r\n "),
        QStringLiteral("]]>")};
    // The values lie on both sides of 100000, where a short number format may switch to an
    // exponent, and include a very small one, a negative one and one with no finite decimal form.
    // Both writers must format them alike.
    const std::vector<double> numbers{0.0, 0.15, 1.0, 2.5, 99999.0, 100000.0, 123456.0, 1e-7, -3.0, 1.0 / 3};
    const auto text = [&] {
        QString result;
        for (int count = pick(4); count > 0; --count)
            result += pieces.at(pick(static_cast<int>(pieces.size())));
        return result;
    };
    const auto number = [&] {
        return numbers.at(static_cast<size_t>(pick(static_cast<int>(numbers.size()))));
    };
    const auto colour = [&] { return static_cast<FTColor>(random() & 0xFFFFFF); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        document->clearParagraphs();
        const FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
        // A new paragraph can already hold an empty run. Removing it leaves just the items added
        // below, which may be none, so a paragraph without items is compared too.
        paragraph->clearItems(-1);
        for (int count = pick(6); count > 0; --count) {
            // Values 3 and 4 both reach the default branch, so a run is chosen twice as often as
            // each other kind of item.
            switch (pick(5)) {
            case 0:
                paragraph->addObjectFast(Tab());
                break;
            case 1:
                paragraph->addObjectFast(Picture());
                break;
            case 2:
                paragraph->addObjectFast(Marker());
                break;
            default: {
                auto run = std::make_shared<FTStyleRun>(&control, text(), true, -1);
                run->bold = pick(2);
                run->italic = pick(2);
                run->underline = pick(2);
                run->strikeThrough = pick(2);
                run->marked = pick(2);
                run->markColor = colour();
                run->textColor = pick(2) ? colour() : 0;
                // Gives -1, 0 or 1, so both directions away from the normal level occur.
                run->scriptLevel = pick(3) - 1;
                if (pick(2)) run->changeBackgroundColor(colour());
                // Quotes, angle brackets and an ampersand in the font name test the escaping of
                // attribute values, where a quote left as it is would end the attribute early. An
                // empty name is tried as well.
                run->setFont(pick(2) ? QStringLiteral("Serif \"<&>\" ") + text() : QString());
                run->setFontSize(1 + pick(100));
                paragraph->addObjectFast(run);
            }
            }
        }
        // The range is 0 to 3, so a value outside the usual 1 to 3 is also written.
        paragraph->setAlignment(pick(4));
        paragraph->setAfterSpace(number());
        paragraph->setBeforeSpace(number());
        paragraph->setLineSpacing(number());
        paragraph->setLeftMargin(number());
        paragraph->setRightMargin(number());
        paragraph->setFirstIndent(number());
        if (pick(2)) paragraph->setBackgroundColor(colour());
        paragraph->setPageBreak(pick(2));
        if (pick(2)) paragraph->setParagraphStyle(7, false);
        // Up to two stops are added, and their positions are made positive because the number list
        // holds -3.
        for (int count = pick(3); count > 0; --count)
            paragraph->addTabStop(pick(3), std::abs(number()));
        if (pick(2)) QMModule_FTC::SetLineEnding(*paragraph, 100 + pick(3), pick(3));

        QByteArray direct;
        {
            // The writer has a scope of its own, so whatever its destructor does is finished
            // before the bytes are compared.
            FTKitXml::Writer writer(direct);
            paragraph->writeXML(writer);
        }
        EXPECT_EQ(QString::fromUtf8(direct), Written(*paragraph));
    }
}

TEST_F(FTParagraphXmlTest, AttributesAreReadLeniently)
{
    using Attributes = FTUtilities::ParagraphAttributes;
    // These are the values after reading an element without attributes. Missing distances become
    // 0, so the space after is not the 0.15 that a built paragraph has, and the style is 0,
    // meaning none was found.
    const Attributes plain{1, 1.0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0xFFFFFF, false};
    // Each row changes a copy of the plain values, so it names just the fields its attributes
    // affect, and the comparison still covers all the others.
    const auto with = [&plain](auto change) {
        Attributes attributes = plain;
        change(attributes);
        return attributes;
    };
    struct Case
    {
        // The defaults describe a paragraph without a line ending: 0 for the ending and -1 for its
        // style. Rows that do not deal with line endings can leave them out.
        Case(QString attributes, Attributes expected, int32_t lineEnding = 0, int32_t lineEndingStyle = -1,
             QString logged = {})
            : attributes(std::move(attributes)), expected(expected), lineEnding(lineEnding),
              lineEndingStyle(lineEndingStyle), logged(std::move(logged))
        {
        }
        QString attributes;
        Attributes expected;
        int32_t lineEnding;
        int32_t lineEndingStyle;
        QString logged; // the start of the one line logged, if any
    };
    // A number is read as far as it makes sense, so "1.25pt" gives 1.25, and an alignment of "2.9"
    // is cut to 2. Values such as "1e3" for the spacing or "1e9" for a margin are refused and
    // logged. A leading blank is accepted in a distance but not in a colour. An unknown line
    // ending becomes 101 with style 0 and is logged, while an empty one leaves its style unread.
    const Case cases[] = {
        {QString(), plain},
        // A line spacing that is missing, not positive or unreadable is single spacing.
        {QStringLiteral("ls=\"0\""), plain},
        {QStringLiteral("ls=\"-2\""), plain},
        {QStringLiteral("ls=\"abc\""), plain},
        {QStringLiteral("ls=\"1.25pt\""), with([](Attributes& a) { a.lineSpacing = 1.25; })},
        {QStringLiteral("ls=\"1e3\""), plain, 0, -1, QStringLiteral("FTParagraph.addXMLParagraphAttributes")},
        {QStringLiteral("a=\"7\""), plain},
        {QStringLiteral("a=\"3\""), with([](Attributes& a) { a.alignment = 3; })},
        {QStringLiteral("a=\"2.9\""), with([](Attributes& a) { a.alignment = 2; })},
        {QStringLiteral("as=\"0.5\" bs=\" 0.25\" fi=\"-0.5\" lm=\"-1\" rm=\"2\""), with([](Attributes& a) {
             a.afterSpace = 0.5;
             a.beforeSpace = 0.25;
             a.firstIndent = -0.5;
             a.leftMargin = -1.0; // stored as given, unlike the setter
             a.rightMargin = 2.0;
         })},
        {QStringLiteral("lm=\"1e9\""), plain, 0, -1, QStringLiteral("FTParagraph.addXMLParagraphAttributes")},
        {QStringLiteral("fi=\"NAN\""), plain, 0, -1, QStringLiteral("FTParagraph.addXMLParagraphAttributes")},
        {QStringLiteral("bc=\"255 0 0\""), with([](Attributes& a) { a.backgroundColor = 0xFF0000; })},
        {QStringLiteral("bc=\"\""), plain},
        {QStringLiteral("bc=\" 1 2 3\""), plain},
        {QStringLiteral("pb=\"TRUE\""), with([](Attributes& a) { a.pageBreak = true; })},
        {QStringLiteral("pb=\"1\""), plain},
        {QStringLiteral("pb=\"yes\""), plain},
        {QStringLiteral("ps=\"heading\""), with([](Attributes& a) { a.paragraphStyle = 7; })},
        {QStringLiteral("ps=\"Nothing\""), plain},
        {QStringLiteral("eol=\"ODD_PAGE_BREAK\""), plain, 105, 0},
        {QStringLiteral("eol=\"line_break\" eol_style=\"4\""), plain, 100, 4},
        {QStringLiteral("eol=\"WEIRD\""), plain, 101, 0, QStringLiteral("IDML_Global.StringToLineEnding")},
        {QStringLiteral("eol=\"\" eol_style=\"4\""), plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes.toStdString());
        // The capture begins before the read and lives for one pass of the loop, so its messages
        // belong to this case alone.
        VizuModule_Log::TestCapture log;
        const FTParagraphPtr read = Read(QStringLiteral("<FTParagraph %1 />").arg(c.attributes));
        EXPECT_EQ(read->getParagraphAttributes(), c.expected);
        EXPECT_EQ(QMModule_FTC::GetLineEnding(*read), c.lineEnding);
        EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(*read), c.lineEndingStyle);
        const QStringList lines = log.Messages();
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        } else {
            // The assertion ends the test when the count is wrong, which keeps the next line from
            // taking the first entry of an empty list.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.front().startsWith(c.logged)) << lines.front().toStdString();
        }
    }
}

TEST_F(FTParagraphXmlTest, TabStopListsReplaceTheParagraphsStops)
{
    // The list holds exactly as many entries as the bound allows. The cases use it once as it is,
    // which is accepted, and once with a further entry, which is refused as a whole.
    const QString thousand = [] {
        QStringList entries;
        for (int i = 0; i < FTKitXml::maxTabStops; ++i)
            entries << QStringLiteral("1:0.5");
        return entries.join(QLatin1Char(' '));
    }();
    struct Case
    {
        Case(QString attribute, Stops expected, bool logged = false)
            : attribute(std::move(attribute)), expected(std::move(expected)), logged(logged)
        {
        }
        QString attribute;
        Stops expected;
        bool logged;
    };
    // Stops are kept in order of position, so "2:1 1:0.5" comes back reversed. A missing or
    // unreadable part counts as 0, and a third part is ignored. A position out of range drops that
    // entry alone, with one error, while a list over the bound leaves no stops at all. Equal
    // entries are not merged, so the full list comes back with all its repetitions.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("ts=\"   \""), {}},
        {QStringLiteral("ts=\"  1:0.5 2:1  \""), {{1, 0.5}, {2, 1.0}}},
        {QStringLiteral("ts=\"2:1 1:0.5\""), {{1, 0.5}, {2, 1.0}}},
        // Two blanks in a row hold an empty entry: type 0 at 0.
        {QStringLiteral("ts=\"1:0.5  2:1\""), {{0, 0.0}, {1, 0.5}, {2, 1.0}}},
        {QStringLiteral("ts=\"3\""), {{3, 0.0}}},
        {QStringLiteral("ts=\"1:2:9\""), {{1, 2.0}}},
        {QStringLiteral("ts=\"x:y\""), {{0, 0.0}}},
        {QStringLiteral("ts=\"1:1e9 2:1\""), {{2, 1.0}}, true},
        {QStringLiteral("ts=\"%1\"").arg(thousand), Stops(FTKitXml::maxTabStops, {1, 0.5})},
        {QStringLiteral("ts=\"%1 1:0.5\"").arg(thousand), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute.left(60).toStdString());
        VizuModule_Log::TestCapture log;
        const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab"));
        // This stop is there to be replaced. It must be gone in each case, even when the element
        // has no ts attribute or its list is refused.
        paragraph->addTabStop(1, 4.0);
        paragraph->addXmlNode(Element(QStringLiteral("<FTParagraph %1 />").arg(c.attribute)));
        EXPECT_EQ(OwnStops(*paragraph), c.expected);
        EXPECT_EQ(log.Messages(e_Level::Error).size(), c.logged ? 1 : 0);
    }
}

TEST_F(FTParagraphXmlTest, ChildrenBecomeItemsOrReachTheHost)
{
    // Returning null says that the host does not know the element either, which then leads to the
    // event for unrecognized elements.
    control.hostEvents().XmlObjectCreate = [this](const XmlNode& element) -> FTObjectPtr {
        if (element.NameIs(QLatin1StringView("FTSpecialChar"))) return Marker();
        return nullptr;
    };
    QStringList unrecognized;
    control.hostEvents().UnrecognizedXmlObject = [&unrecognized](const XmlNode& element) {
        unrecognized << element.Name();
    };
    // Element names match whatever their case, as the lowered run name and ftTAB show. The comment
    // and the loose text add no items. The run inside the unknown element must not appear, since
    // an element that nobody recognizes is not searched for children.
    const QString element =
        QStringLiteral("<FTParagraph>%1<!-- a note --><ftTAB/>text between"
                       "<Unknown a=\"1\"><FTStyleRun/></Unknown><FTSpecialChar/>%2"
                       "</FTParagraph>")
            .arg(
                Run(QStringLiteral("ab")).replace(QStringLiteral("FTStyleRun"), QStringLiteral("ftstylerun")),
                Run(QStringLiteral("cd")));
    // Cleared so that the count below covers this read alone. It is 2 because the host is asked
    // about Unknown and FTSpecialChar, but not about runs and tabs.
    control.clearRaisedEvents();
    EXPECT_EQ(Describe(*Read(element)), QStringLiteral("ab|→|◆|cd"));
    EXPECT_EQ(unrecognized, QStringList{QStringLiteral("Unknown")});
    EXPECT_EQ(control.raisedEventNames().filter(QStringLiteral("XmlObjectCreate")).size(), 2);
}

TEST_F(FTParagraphXmlTest, PicturesComeBackFromTheirElements)
{
    const QString written = Written(*Paragraph(QStringLiteral("ab|▣|cd")));
    const FTParagraphPtr read = Read(written);
    EXPECT_EQ(Describe(*read), QStringLiteral("ab|▣|cd"));
    EXPECT_EQ(Written(*read), written);

    // A picture the control does not take is neither inserted nor counted.
    control.AllowPictures = false;
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("xy"));
    // The element holds five characters including the picture. With the picture left out, the two
    // runs bring 4, and they join the x and y around offset 1.
    EXPECT_EQ(paragraph->insertXmlNode(Element(written), FTParagraphOffset(1), false), 4);
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("xabcdy"));

    // Pixel data that does not fit the size is refused by the picture, not
    // handed to the host as an unknown element.
    control.AllowPictures = true;
    // Earlier steps may have raised events, and the check at the end needs a list that holds those
    // of the next read alone.
    control.clearRaisedEvents();
    VizuModule_Log::TestCapture log;
    const FTParagraphPtr refused =
        Read(QStringLiteral("<FTParagraph><FTPicture w=\"4\" h=\"2\" d=\"00\" />%1</FTParagraph>")
                 .arg(Run(QStringLiteral("cd"))));
    EXPECT_EQ(Describe(*refused), QStringLiteral("cd"));
    EXPECT_EQ(log.Messages(e_Level::Error).size(), 1);
    EXPECT_FALSE(control.raisedEventNames().contains(QStringLiteral("UnrecognizedXmlObject")));
}

TEST_F(FTParagraphXmlTest, HostTagsAreDecodedOnlyWhenGiven)
{
    QStringList decoded;
    control.hostEvents().XmlDecodeTag = [&decoded](const QString& text, FTBase& object) {
        if (dynamic_cast<FTParagraph*>(&object)) decoded << text;
    };
    // The returned paragraph is not needed, since the test looks at what the handler received. An
    // empty tag must not reach it, not even as an empty string.
    Read(QStringLiteral("<FTParagraph tg=\"\" />"));
    EXPECT_TRUE(decoded.isEmpty());
    Read(QStringLiteral("<FTParagraph tg=\"bm90ZQ==\" />"));
    EXPECT_EQ(decoded, QStringList{QStringLiteral("note")});
}

TEST_F(FTParagraphXmlTest, RunsBeyondTheBoundsAreRefused)
{
    // One character over the bound, the shortest text that has to be refused.
    const QString longText(static_cast<qsizetype>(FTKitXml::maxRunText) + 1, QLatin1Char('x'));
    struct Case
    {
        QString run;
        QString expected;
        bool logged;
    };
    // An os of 4096 is still accepted and 5000 is not. A refused run is dropped by itself with one
    // error, and the run after it is still read.
    const Case cases[] = {
        {Run(QStringLiteral("ab"), QStringLiteral("os=\"4096\"")), QStringLiteral("ab|cd"), false},
        {Run(QStringLiteral("ab"), QStringLiteral("os=\"5000\"")), QStringLiteral("cd"), true},
        {Run(QStringLiteral("ab"), QStringLiteral("os=\"INF\"")), QStringLiteral("cd"), true},
        {Run(QStringLiteral("ab")).replace(QStringLiteral("s=\"12\""), QStringLiteral("s=\"100000\"")),
         QStringLiteral("cd"), true},
        {QStringLiteral("<FTStyleRun t=\"%1\" />").arg(longText), QStringLiteral("cd"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run.left(80).toStdString());
        VizuModule_Log::TestCapture log;
        const FTParagraphPtr read =
            Read(QStringLiteral("<FTParagraph>%1%2</FTParagraph>")
                     .arg(c.run, Run(QStringLiteral("cd"), QStringLiteral("b=\"true\""))));
        // The second run is bold to differ from the first, so that the two stay separate items.
        // The mark for bold is then removed, as the expected texts leave it out.
        EXPECT_EQ(Describe(*read).remove(QLatin1Char('*')), c.expected);
        EXPECT_EQ(log.Messages(e_Level::Error).size(), c.logged ? 1 : 0);
    }
}

TEST_F(FTParagraphXmlTest, InsertingAnElementCountsWhatItInserts)
{
    control.hostEvents().XmlObjectCreate = [this](const XmlNode& element) -> FTObjectPtr {
        if (element.NameIs(QLatin1StringView("Picture"))) return Picture();
        return nullptr;
    };
    struct Case
    {
        QString paragraph;
        int32_t offset;
        QString children;
        bool allowPictures;
        QString expected;
        int32_t inserted;
    };
    // Bold text does not join the plain text around it, so the description shows exactly where it
    // was inserted.
    const QString five = Run(QStringLiteral("hello"), QStringLiteral("b=\"true\""));
    // The result counts positions, not elements: "hello" and a tab make 6, and "abc" with a
    // picture makes 4, or 3 when pictures are not allowed. Line ends are removed before counting,
    // so "X\r\nY\n" counts as 2. Elements that nobody recognizes add 0.
    const Case cases[] = {
        // An empty paragraph's run gives way to the inserted items.
        {QStringLiteral("/"), 0, five + QStringLiteral("<FTTab/>"), true, QStringLiteral("*hello|→|"), 6},
        {QStringLiteral("abcd"), 2, five, true, QStringLiteral("ab|*hello|cd"), 5},
        {QStringLiteral("abcd"), 4, Run(QStringLiteral("XY")), true, QStringLiteral("abcdXY"), 2},
        // A paragraph's text holds no line end, whatever the element brings.
        {QStringLiteral("abcd"), 4, Run(QStringLiteral("X\r\nY\n")), true, QStringLiteral("abcdXY"), 2},
        {QStringLiteral("abcd"), 2, QStringLiteral("<Unknown/><Other/>"), true, QStringLiteral("abcd"), 0},
        {QStringLiteral("abcd"), 0, Run(QStringLiteral("abc")) + QStringLiteral("<Picture/>"), false,
         QStringLiteral("abcabcd"), 3},
        {QStringLiteral("abcd"), 0, Run(QStringLiteral("abc")) + QStringLiteral("<Picture/>"), true,
         QStringLiteral("abc|▣|abcd"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children.toStdString());
        // Set anew for each case, because the setting belongs to the shared control and would
        // otherwise carry over from the case before.
        control.AllowPictures = c.allowPictures;
        const FTParagraphPtr paragraph = Paragraph(c.paragraph);
        const int32_t inserted =
            paragraph->insertXmlNode(Element(QStringLiteral("<FTParagraph>%1</FTParagraph>").arg(c.children)),
                                     FTParagraphOffset(c.offset), false);
        EXPECT_EQ(Describe(*paragraph), c.expected);
        EXPECT_EQ(inserted, c.inserted);
    }
}

TEST_F(FTParagraphXmlTest, InsertedAttributesAndTabStopsGoTogether)
{
    const QString element =
        QStringLiteral("<FTParagraph a=\"3\" ls=\"2\" ps=\"Heading\" ts=\"1:0.5\">%1</FTParagraph>")
            .arg(Run(QStringLiteral("XY")));
    const QString withoutStops =
        QStringLiteral("<FTParagraph a=\"3\">%1</FTParagraph>").arg(Run(QStringLiteral("XY")));
    struct Case
    {
        QString element;
        bool withAttributes;
        int32_t alignment;
        int32_t style;
        Stops stops;
    };
    // Taking the attributes replaces the stops even when the element has none: the last row loses
    // the stop at 4.0 and ends with an empty list. Its style is 0 because the element names none.
    const Case cases[] = {
        // A paragraph that keeps its attributes keeps its own stops, whatever the element holds.
        {element, false, 1, 0, {{1, 4.0}}},
        {withoutStops, false, 1, 0, {{1, 4.0}}},
        {element, true, 3, 7, {{1, 0.5}}},
        {withoutStops, true, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.toStdString() + (c.withAttributes ? " with attributes" : ""));
        const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcd"));
        paragraph->addTabStop(1, 4.0);
        // The text goes in at offset 2 and counts 2 in all four cases, so the flag decides about
        // the attributes and stops but not about the content.
        EXPECT_EQ(paragraph->insertXmlNode(Element(c.element), FTParagraphOffset(2), c.withAttributes), 2);
        EXPECT_EQ(Describe(*paragraph), QStringLiteral("abXYcd"));
        EXPECT_EQ(paragraph->getAlignment(), c.alignment);
        EXPECT_EQ(paragraph->getParagraphStyle(), c.style);
        EXPECT_EQ(OwnStops(*paragraph), c.stops);
    }
}

} // namespace
