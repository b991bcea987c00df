/*
 * Checks that text inside markup wrappers is read, edited and written back without disturbing the
 * wrappers. A case loads XML into a document, builds the story on its element, edits the runs of
 * the model and writes the story back into the same document, whose text or nodes are then
 * compared. Fixed samples, seeded random stories and extreme nesting go through this path. Since
 * writing changes the loaded document in place, each edit starts from a fresh load, and expected
 * values come from the original text or from a separate parse of it.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "TableTestSupport.h"

#include <functional>
#include <QRandomGenerator>

// Tagged layout documents wrap their text in "XMLElement"s: around paragraph
// ranges (often several deep), around character ranges inside a paragraph,
// around content inside a range. The story reads the text through them and
// writes it back into the very ranges it was read from, inside the same
// wrappers, which are never rebuilt.

using namespace idmltest;
using namespace tabletest;
using CT = IDML_Global::e_IDML_ContentType;
using VizuModule_Log::e_Level;

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class WrappedStoryTest : public NestedStoryTest
{
};

// The story a case edits: the file's own, or the story of the first cell or
// footnote nested in it.
enum class Target { Story, Cell, Footnote };

// One sample. The name goes into the failure messages, and the target says which story of the XML
// is edited.
struct WrappedCase
{
    const char* name;
    Target target;
    const char* xml;
};

// Each file's story lays out as exported; texts are unique so that each
// stands in one "Content".
const WrappedCase kCases[] = {
    {"one wrapper", Target::Story,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n\t\t<StoryPreference "
     "FrameType=\"TextFrameType\"/>\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/Story\" XMLContent=\"u1\">\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content>Wrapped opening words</Content>\n"
     "\t\t\t\t\t<XMLElement Self=\"di9\" MarkupTag=\"XMLTag/logo\" XMLContent=\"u77\"/>\n"
     "\t\t\t\t\t<Br/>\n\t\t\t\t\t<Content>and a second line</Content>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n\t\t</XMLElement>\n"
     "\t</Story>\n</idPkg:Story>\n"},
    {"nested wrappers three deep", Target::Story,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/Root\">\n"
     "\t\t\t<XMLElement Self=\"di1i1\" MarkupTag=\"XMLTag/article\">\n"
     "\t\t\t\t<XMLElement Self=\"di1i1i1\" MarkupTag=\"XMLTag/body\">\n"
     "\t\t\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t\t\t<Content>Deep inside three tags</Content>\n"
     "\t\t\t\t\t\t</CharacterStyleRange>\n\t\t\t\t\t</ParagraphStyleRange>\n"
     "\t\t\t\t</XMLElement>\n\t\t\t</XMLElement>\n\t\t</XMLElement>\n\t</Story>\n</idPkg:Story>\n"},
    {"two sibling wrappers", Target::Story,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/question\">\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Question\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content>What did the first tag ask</Content>\n\t\t\t\t\t<Br/>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n\t\t</XMLElement>\n"
     "\t\t<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/answer\">\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Answer\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content>The second tag answered it</Content>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n\t\t</XMLElement>\n"
     "\t</Story>\n</idPkg:Story>\n"},
    {"a wrapper around part of the ranges", Target::Story,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Heading\">\n"
     "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t<Content>A free heading</Content>\n\t\t\t\t<Br/>\n"
     "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/body\">\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content>The tagged middle text</Content>\n\t\t\t\t\t<Br/>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n\t\t</XMLElement>\n"
     "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t<Content>A free closing line</Content>\n"
     "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n</idPkg:Story>\n"},
    {"a wrapper with attributes and other children", Target::Story,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/main_picture\" XMLContent=\"u1\">\n"
     "\t\t\t<XMLAttribute Self=\"di1XMLAttributenhref\" Name=\"href\" Value=\"file:///steve.jpg\"/>\n"
     "\t\t\t<XMLAttribute Self=\"di1XMLAttributenalt\" Name=\"alt\" Value=\"a &amp; b\"/>\n"
     "\t\t\t<XMLComment Self=\"di1XMLComment0\" Value=\"kept\"/>\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Caption\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content>The caption below the picture</Content>\n"
     "\t\t\t\t\t<XMLElement Self=\"di1i1\" MarkupTag=\"XMLTag/credit\">\n"
     "\t\t\t\t\t\t<XMLAttribute Self=\"di1i1XMLAttributenby\" Name=\"by\" Value=\"someone\"/>\n"
     "\t\t\t\t\t</XMLElement>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n"
     "\t\t\t<XMLElement Self=\"di1i2\" MarkupTag=\"XMLTag/empty\"/>\n\t\t</XMLElement>\n"
     "\t</Story>\n</idPkg:Story>\n"},
    {"a wrapped table cell story", Target::Cell,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t<Content>Before the table</Content>\n"
     "\t\t\t\t<Table Self=\"u1t\" BodyRowCount=\"1\" ColumnCount=\"1\">\n"
     "\t\t\t\t\t<Row Self=\"u1tRow0\" Name=\"0\" SingleRowHeight=\"20\"/>\n"
     "\t\t\t\t\t<Column Self=\"u1tColumn0\" Name=\"0\" SingleColumnWidth=\"100\"/>\n"
     "\t\t\t\t\t<Cell Self=\"u1ti0i0\" Name=\"0:0\" RowSpan=\"1\" ColumnSpan=\"1\">\n"
     "\t\t\t\t\t\t<XMLElement Self=\"di5\" MarkupTag=\"XMLTag/Cell\">\n"
     "\t\t\t\t\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
     "style]\">\n"
     "\t\t\t\t\t\t\t\t\t<Content>Cell text in a tag</Content>\n"
     "\t\t\t\t\t\t\t\t</CharacterStyleRange>\n\t\t\t\t\t\t\t</ParagraphStyleRange>\n"
     "\t\t\t\t\t\t</XMLElement>\n\t\t\t\t\t</Cell>\n\t\t\t\t</Table>\n"
     "\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n</idPkg:Story>\n"},
    {"a wrapped footnote", Target::Footnote,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/Story\">\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content>Text with a note</Content>\n"
     "\t\t\t\t\t<Footnote Self=\"u1f\">\n"
     "\t\t\t\t\t\t<XMLElement Self=\"di1i1\" MarkupTag=\"XMLTag/footnote\">\n"
     "\t\t\t\t\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Footnote\">\n"
     "\t\t\t\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
     "style]\">\n"
     "\t\t\t\t\t\t\t\t\t<Content>The tagged footnote says more</Content>\n"
     "\t\t\t\t\t\t\t\t</CharacterStyleRange>\n\t\t\t\t\t\t\t</ParagraphStyleRange>\n"
     "\t\t\t\t\t\t</XMLElement>\n\t\t\t\t\t</Footnote>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n\t\t</XMLElement>\n"
     "\t</Story>\n</idPkg:Story>\n"},
    {"tags inside paragraphs and inside ranges", Target::Story,
     "<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">\n"
     "\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/Story\">\n"
     "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"/>\n"
     "\t\t\t\t<XMLElement Self=\"di1i1\" MarkupTag=\"XMLTag/article\">\n"
     "\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t\t<XMLElement Self=\"di1i1i1\" MarkupTag=\"XMLTag/title\">\n"
     "\t\t\t\t\t\t\t<Content>A title tagged inside its range</Content>\n"
     "\t\t\t\t\t\t</XMLElement>\n\t\t\t\t\t\t<Br/>\n"
     "\t\t\t\t\t</CharacterStyleRange>\n"
     "\t\t\t\t\t<XMLElement Self=\"di1i1i2\" MarkupTag=\"XMLTag/bold\">\n"
     "\t\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/bold\">\n"
     "\t\t\t\t\t\t\t<Content>bold words</Content>\n"
     "\t\t\t\t\t\t</CharacterStyleRange>\n\t\t\t\t\t</XMLElement>\n"
     "\t\t\t\t</XMLElement>\n"
     "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "\t\t\t\t\t<Content> and plain ones</Content>\n"
     "\t\t\t\t</CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n\t\t</XMLElement>\n"
     "\t</Story>\n</idPkg:Story>\n"},
};

// The parts belong together: the story was read from the element, the element lies in the
// document, and writing back needs all three. An edit made on the target reaches the output
// because the whole file story is written.
struct Loaded
{
    QString input;
    XmlDocumentPtr doc;
    XmlNode element; // the file's story element
    std::shared_ptr<IDML_Story> story;
    // The same object as the story for Target::Story, otherwise a story nested in it, or null when
    // there is none of that kind.
    std::shared_ptr<IDML_Story> target;
};

std::shared_ptr<IDML_Story> TargetOf(const std::shared_ptr<IDML_Story>& story, Target target)
{
    if (target == Target::Story) return story;
    // The first match wins. A table without cells is passed over, so the search can go on to a
    // later one.
    for (const IDML_StoryObjPtr& object : story->GetNestedStoryObjects(true)) {
        if (const auto table = std::dynamic_pointer_cast<IDML_Table>(object);
            table && target == Target::Cell && !table->GetCells().isEmpty())
            return table->GetCells().first()->GetStory();
        if (const auto footnote = std::dynamic_pointer_cast<IDML_Footnote>(object);
            footnote && target == Target::Footnote)
            return footnote->GetStory();
    }
    // Null rather than the file's story, so a sample without the wanted table or footnote fails
    // its assertion instead of testing the wrong text.
    return {};
}

Loaded Load(const QString& xml, Target target = Target::Story)
{
    Loaded loaded;
    loaded.input = xml;
    loaded.doc = LoadXml(xml);
    // The package root is named "idPkg:Story", which is a different name, so the search passes it
    // and stops at the inner element. Samples whose root is a plain "Story" work too, since the
    // search starts at the document node.
    loaded.element = FindElement(loaded.doc->DocumentNode(), QStringLiteral("Story"));
    loaded.story = IDML_Story::New(loaded.element);
    loaded.target = TargetOf(loaded.story, target);
    return loaded;
}

// Writes the file's whole story even when the edit was made in a cell or footnote, and answers the
// text of the complete document. The loaded document is changed by this.
QString WriteBack(const Loaded& loaded)
{
    return WriteBackInPlace(loaded.doc, loaded.story, loaded.element);
}

// The nearest XML element wrapping the node below the story element; nil when none does.
XmlNode WrapperOf(const XmlNode& node, const XmlNode& story)
{
    // The walk ends at the given story element, so wrappers outside a nested story do not count.
    // In the footnote sample the tag "di1i1" inside the footnote is found, while "di1" around the
    // main text is out of reach.
    for (XmlNode parent = node.Parent(); !parent.IsNull() && parent != story; parent = parent.Parent())
        if (parent.Name() == QLatin1String("XMLElement")) return parent;
    return {};
}

// The first run that has both a wrapper and some text, or null. The text matters in the last
// sample, where the first character range is empty and wrapped by "di1": it is skipped, and the
// range with the title is taken.
template <typename Run>
std::shared_ptr<Run> FirstWrapped(const QList<std::shared_ptr<Run>>& runs,
                                  const std::shared_ptr<IDML_Story>& story)
{
    for (const auto& run : runs)
        if (!WrapperOf(run->GetElement(), story->GetElement()).IsNull() && !run->ToString().isEmpty())
            return run;
    return {};
}

// The text nodes of a "Content" element.
QString TextOf(const XmlNode& content)
{
    QString text;
    // Direct text children only; anything else inside the element is left out.
    for (XmlNode child = content.FirstChild(); !child.IsNull(); child = child.NextSibling())
        if (child.Type() == XmlNodeType::Text) text += child.Value();
    return text;
}

// Every element in document order: depth, name, attributes, and the text of a "Content".
QStringList Skeleton(const XmlNode& node, int depth = 0)
{
    // The indent and the line order hold the nesting, so an element that moves to another parent
    // or place changes the list. It recurses once per level; the tests with thousands of levels do
    // not use it.
    QStringList lines;
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        // Whitespace between elements is ignored here, so a test that cares about layout has to
        // compare the written text as well.
        if (!child.IsElement()) continue;
        QString line = QString(depth, u' ') + child.Name();
        // Attributes are listed in document order, so a changed order shows as a difference too.
        for (int i = 0; i < child.AttributeCount(); ++i)
            line += u' ' + child.GetAttributeNode(i).Name() + u'=' + child.GetAttributeNode(i).Value();
        if (child.Name() == QLatin1String("Content")) line += QStringLiteral(" | ") + TextOf(child);
        lines << line << Skeleton(child, depth + 1);
    }
    return lines;
}

// The range's items in a new list, as the story model hands a range its
// edited text: the first run of text items edited as one text, every other
// item as it was.
void EditText(const std::shared_ptr<IDML_CharacterStyleRun>& range,
              const std::function<QString(const QString&)>& edit)
{
    // A new list is filled and handed over at the end; the range's own items are only read while
    // the loop runs.
    const auto contents = IDML_Contents::New(nullptr);
    QString text;
    // Set by the first flush that has text. Later stretches of text are copied without calling the
    // edit again.
    bool edited = false;
    // Text items in a row are joined first, so an edit can reach across the border of two
    // "Content" elements: replacing " Ada" matches the blank at the end of "Lead " together with
    // the tagged "Ada".
    const auto flush = [&] {
        // Nothing collected means nothing to add, as between two breaks in a row. It also means
        // the edit is never called with an empty text, which callers rely on when they pick a
        // position in it.
        if (text.isEmpty()) return;
        const QString changed = edited ? text : edit(text);
        edited = true;
        // An edit that deletes everything leaves no text item behind, rather than an empty one.
        if (!changed.isEmpty()) contents->AddContent(IDML_Content::New(CT::Text, Variant(changed)));
        text.clear();
    };
    for (int32_t i = 0; i <= range->GetContentsBound(); ++i) {
        if (range->GetContentType(i) == CT::Text) {
            text += range->GetContentValue(i).ToText();
            continue;
        }
        // The text collected so far has to go in before the break or object that ends it, or the
        // order of the items would change.
        flush();
        contents->AddContent(IDML_Content::New(range->GetContentType(i), range->GetContentValue(i)));
    }
    // Text at the end of the range has no item after it to trigger the flush.
    flush();
    range->SetContents(contents);
}

// Builds the smallest complete paragraph by hand: one paragraph run, one character run in it, one
// text item in that.
std::shared_ptr<IDML_ParagraphStyleRun> NewParagraph(const QString& style, const QString& text)
{
    const auto paragraph = IDML_ParagraphStyleRun::New(style, nullptr, nullptr);
    const auto range = IDML_CharacterStyleRun::New(QStringLiteral("CharacterStyle/$ID/[No character style]"),
                                                   nullptr, nullptr);
    const auto contents = IDML_Contents::New(nullptr);
    contents->AddContent(IDML_Content::New(CT::Text, Variant(text)));
    range->SetContents(contents);
    paragraph->AddStyleRun(range);
    return paragraph;
}

// The story's paragraphs again, a new one right after the given one: a
// paragraph of its own style typed after it.
void AddParagraphAfter(const std::shared_ptr<IDML_Story>& story,
                       const std::shared_ptr<IDML_ParagraphStyleRun>& after,
                       const std::shared_ptr<IDML_ParagraphStyleRun>& added)
{
    // Taken before Clear, which empties the story's own list. The shared pointers held here keep
    // the paragraphs alive until they are added again.
    const auto paragraphs = story->GetParargaphStyleRuns();
    story->Clear();
    // Marks the story as edited, since its runs are exchanged directly here.
    story->SetChanged(true);
    for (const auto& paragraph : paragraphs) {
        story->AddStyleRun(paragraph);
        // The pointer is compared, not the text. If the given paragraph is not one of the story's,
        // the new one is not added at all.
        if (paragraph == after) story->AddStyleRun(added);
    }
}

XmlNode FindByAttribute(const XmlNode& node, const QString& name, const QString& attribute,
                        const QString& value)
{
    // Depth first in document order, so the first match is also the first in the file. The
    // starting node itself is not tested, and no match gives a nil node.
    for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!child.IsElement()) continue;
        if (child.Name() == name && child.GetAttribute(attribute) == value) return child;
        if (const XmlNode found = FindByAttribute(child, name, attribute, value); !found.IsNull())
            return found;
    }
    return {};
}

XmlNode PreviousElement(const XmlNode& node)
{
    // The documents are loaded with whitespace kept, so the direct sibling is often just a line
    // break and tabs.
    XmlNode previous = node.PreviousSibling();
    while (!previous.IsNull() && !previous.IsElement())
        previous = previous.PreviousSibling();
    return previous;
}

} // namespace

TEST_F(WrappedStoryTest, TextIsReadThroughTheWrappersAndWrittenBackUnchanged)
{
    for (const WrappedCase& c : kCases) {
        // Started before loading, so that errors logged while reading count as well as those from
        // writing.
        VizuModule_Log::TestCapture capture;
        const Loaded loaded = Load(QString::fromUtf8(c.xml), c.target);
        ASSERT_TRUE(loaded.target) << c.name;
        // Without this an unread wrapper could slip through wherever both sides of the next
        // comparison came out empty.
        EXPECT_FALSE(loaded.target->ToString().isEmpty()) << c.name;
        // Compares the model's text with a walk over the XML that uses no model, so a text skipped
        // by the reader shows up.
        EXPECT_EQ(loaded.target->ToString(), ContentTextOf(loaded.target->GetElement())) << c.name;
        // Every character has to match, whitespace and attribute order included.
        EXPECT_EQ(WriteBack(loaded), loaded.input) << c.name;
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << c.name;
    }
}

// A character typed in the middle of a wrapped range changes that range's
// text and nothing else: every element stays, in its order, with its attributes.
TEST_F(WrappedStoryTest, ACharacterTypedChangesOnlyItsRange)
{
    for (const WrappedCase& c : kCases) {
        VizuModule_Log::TestCapture capture;
        const Loaded loaded = Load(QString::fromUtf8(c.xml), c.target);
        ASSERT_TRUE(loaded.target) << c.name;
        // The range is looked for in the target story, so the cell and footnote samples edit their
        // nested text.
        const auto range = FirstWrapped(loaded.target->GetCharacterStyleRuns(), loaded.target);
        ASSERT_TRUE(range) << c.name;
        QString before;
        QString after;
        // Keeps the text before and after the edit for the checks below. In the first sample
        // "Wrapped opening words" has 21 characters, so the X goes in after 10 of them: "Wrapped
        // opXening words".
        EditText(range, [&](const QString& text) {
            before = text;
            after = text.left(text.size() / 2) + u'X' + text.mid(text.size() / 2);
            return after;
        });
        // Taken from a second parse of the input, because WriteBack changes the loaded document.
        const QStringList skeleton = Skeleton(LoadXml(loaded.input)->DocumentNode());
        const QString output = WriteBack(loaded);

        // The one "Content" that held the text holds the new text; the rest is as read.
        QStringList expected = skeleton;
        // The sample texts are unique, so the first line that ends with the old text is the edited
        // element.
        const auto edited = std::find_if(expected.begin(), expected.end(), [&](const QString& line) {
            return line.contains(u"Content | ") && line.endsWith(QStringLiteral(" | ") + before);
        });
        ASSERT_NE(edited, expected.end()) << c.name;
        // Only the tail of the line is exchanged; depth, name and attributes stay in the
        // expectation.
        edited->replace(edited->size() - before.size(), before.size(), after);
        EXPECT_EQ(Skeleton(LoadXml(output)->DocumentNode()), expected) << c.name;
        QString bytes = loaded.input;
        // The old text has to stand exactly once between two tags. Otherwise the replacement below
        // would change further places and the expected file would be wrong.
        EXPECT_EQ(bytes.count(u'>' + before + u'<'), 1) << c.name;
        EXPECT_EQ(output, bytes.replace(u'>' + before + u'<', u'>' + after + u'<')) << c.name;
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << c.name;
    }
}

// Return typed at the end of a wrapped paragraph: a paragraph of its own
// style follows it inside the same wrapper; one of the same style continues
// the range, inside it.
TEST_F(WrappedStoryTest, ReturnAtTheEndOfAWrappedRangeStaysInItsWrapper)
{
    for (const WrappedCase& c : kCases) {
        {
            // The block keeps this load apart from the one below, which has to start from an
            // unedited document.
            Loaded loaded = Load(QString::fromUtf8(c.xml), c.target);
            const auto wrapped = FirstWrapped(loaded.target->GetParargaphStyleRuns(), loaded.target);
            if (!wrapped) continue; // wrapped inside its paragraphs only
            // A handle to the node in the loaded document. It is read again after the write, so
            // the checks see the element as the write left it.
            const XmlNode element = wrapped->GetElement();
            AddParagraphAfter(loaded.target, wrapped,
                              NewParagraph(QStringLiteral("ParagraphStyle/Typed"), QStringLiteral("Typed")));
            const QString output = WriteBack(loaded);

            const XmlDocumentPtr written = LoadXml(output);
            XmlNode added = FindByAttribute(written->DocumentNode(), QStringLiteral("ParagraphStyleRange"),
                                            QStringLiteral("AppliedParagraphStyle"),
                                            QStringLiteral("ParagraphStyle/Typed"));
            ASSERT_FALSE(added.IsNull()) << c.name;
            // The two elements lie in different documents, so their parents are compared by "Self"
            // and not as nodes.
            EXPECT_EQ(added.Parent().GetAttribute(QStringLiteral("Self")),
                      element.Parent().GetAttribute(QStringLiteral("Self")))
                << c.name;
            // The new paragraph has to come directly after the one it was typed behind, with just
            // whitespace between them.
            EXPECT_EQ(PreviousElement(added).ToString(), element.ToString()) << c.name;
            EXPECT_EQ(ContentTextOf(added), QStringLiteral("Typed")) << c.name;
            // Nothing else changed.
            IDML_ConstUtil_XML::RemoveWithLayout(added);
            // With the typed paragraph and its layout taken out again, the file has to equal the
            // input to the character.
            EXPECT_EQ(written->ToString(), loaded.input) << c.name;
        }
        {
            Loaded loaded = Load(QString::fromUtf8(c.xml), c.target);
            const auto wrapped = FirstWrapped(loaded.target->GetParargaphStyleRuns(), loaded.target);
            if (!wrapped) continue;
            const XmlNode wrapper = WrapperOf(wrapped->GetElement(), loaded.target->GetElement());
            // The end of the paragraph is the end of its last character range.
            const auto range = wrapped->GetCharacterStyleRuns().last();
            const auto contents = IDML_Contents::New(nullptr);
            // The old items are copied first, and the break and the new text go after them, as if
            // typed at the end.
            for (int32_t i = 0; i <= range->GetContentsBound(); ++i)
                contents->AddContent(IDML_Content::New(range->GetContentType(i), range->GetContentValue(i)));
            contents->AddContent(IDML_Content::New(CT::ParagraphBreak, Variant(101)));
            contents->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral("Typed on"))));
            range->SetContents(contents);
            const QString output = WriteBack(loaded);

            const XmlDocumentPtr written = LoadXml(output);
            const XmlNode reread = FindElement(written->DocumentNode(), QStringLiteral("Story"));
            const auto story = IDML_Story::New(reread);
            // What was written is read again as a story and has to give the edited text of the
            // file's story. For a cell or footnote this also covers the main text around it.
            EXPECT_EQ(story->ToString(), loaded.story->ToString()) << c.name;
            // The wrapper is looked up by "Self" in the newly parsed output. Its text has to end
            // in the break, shown as a carriage return, and the typed words, which proves both
            // stayed inside the tag.
            const XmlNode typed =
                FindByAttribute(written->DocumentNode(), QStringLiteral("XMLElement"), QStringLiteral("Self"),
                                wrapper.GetAttribute(QStringLiteral("Self")));
            EXPECT_TRUE(ContentTextOf(typed).endsWith(QStringLiteral("\rTyped on"))) << c.name;
        }
    }
}

// A wrapped paragraph an edit takes out leaves its wrapper where it stood,
// with everything else the wrapper holds; a paragraph whose text is deleted
// stays, empty, inside it.
TEST_F(WrappedStoryTest, AnEmptiedWrappedRangeKeepsItsWrapper)
{
    for (const WrappedCase& c : kCases) {
        {
            Loaded loaded = Load(QString::fromUtf8(c.xml), c.target);
            const auto wrapped = FirstWrapped(loaded.target->GetParargaphStyleRuns(), loaded.target);
            if (!wrapped) continue;
            // Remembered by value, since the wrapper is searched for in two other documents below.
            const QString self = WrapperOf(wrapped->GetElement(), loaded.target->GetElement())
                                     .GetAttribute(QStringLiteral("Self"));
            const QString wrappedText = wrapped->ToString();
            const auto paragraphs = loaded.target->GetParargaphStyleRuns();
            // The list is rebuilt without the one paragraph. Where it was the only one, the story
            // is left with no paragraph at all.
            loaded.target->Clear();
            loaded.target->SetChanged(true);
            for (const auto& paragraph : paragraphs)
                if (paragraph != wrapped) loaded.target->AddStyleRun(paragraph);
            const QString output = WriteBack(loaded);

            const XmlDocumentPtr written = LoadXml(output);
            const XmlNode wrapper = FindByAttribute(written->DocumentNode(), QStringLiteral("XMLElement"),
                                                    QStringLiteral("Self"), self);
            ASSERT_FALSE(wrapper.IsNull()) << c.name;
            // The nearest wrapper in every sample holds a single paragraph range, so once that is
            // gone none may be found at any depth below the tag.
            EXPECT_TRUE(FindElement(wrapper, QStringLiteral("ParagraphStyleRange")).IsNull()) << c.name;
            // Everything else as read: the input without that range.
            const XmlDocumentPtr expected = LoadXml(loaded.input);
            // The expectation is made from the input by removing the same range with its layout.
            const XmlNode range = FindByAttribute(expected->DocumentNode(), QStringLiteral("XMLElement"),
                                                  QStringLiteral("Self"), self)
                                      .FirstChildNamed(QStringLiteral("ParagraphStyleRange"));
            // Makes sure that the range about to be removed is the one the model dropped, for the
            // lookup takes the first paragraph range directly below the wrapper.
            ASSERT_EQ(ContentTextOf(range), wrappedText) << c.name;
            IDML_ConstUtil_XML::RemoveWithLayout(range);
            EXPECT_EQ(output, expected->ToString()) << c.name;
        }
        {
            Loaded loaded = Load(QString::fromUtf8(c.xml), c.target);
            const auto wrapped = FirstWrapped(loaded.target->GetParargaphStyleRuns(), loaded.target);
            if (!wrapped) continue;
            const XmlNode wrapper = WrapperOf(wrapped->GetElement(), loaded.target->GetElement());
            // The runs themselves stay in the story; each merely gets an empty list of items.
            for (const auto& range : wrapped->GetCharacterStyleRuns())
                range->SetContents(IDML_Contents::New(nullptr));
            // The returned text is not needed: the checks below look at the nodes of the document
            // that was written into.
            WriteBack(loaded);
            EXPECT_TRUE(ContentTextOf(wrapper).isEmpty()) << c.name;
            // The paragraph still stands directly in its wrapper, and the next check shows that
            // the wrapper is part of the document and was not detached along with it.
            EXPECT_EQ(wrapped->GetElement().Parent(), wrapper) << c.name;
            EXPECT_TRUE(loaded.doc->Contains(wrapper)) << c.name;
        }
    }
}

// Content wrapped inside a range: typing inside the tag stays inside it, and
// deleting all of the tag's text leaves the tag.
TEST_F(WrappedStoryTest, ContentTaggedInsideARangeFollowsTheEdits)
{
    // Read as "Lead ", then "Ada" inside the tag, then " wrote it." and a break. The edits aim at
    // the borders of the tag, where a typed character could belong to either side.
    const QString xml =
        QStringLiteral("<Story Self=\"u1\">\n\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
                       "\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n"
                       "\t\t\t<Content>Lead </Content>\n"
                       "\t\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/name\">\n"
                       "\t\t\t\t<XMLAttribute Self=\"di1XMLAttributenid\" Name=\"id\" Value=\"7\"/>\n"
                       "\t\t\t\t<Content>Ada</Content>\n\t\t\t</XMLElement>\n"
                       "\t\t\t<Content> wrote it.</Content>\n\t\t\t<Br/>\n"
                       "\t\t</CharacterStyleRange>\n\t</ParagraphStyleRange>\n</Story>");
    const struct
    {
        const char* name;
        std::function<QString(const QString&)> edit;
        // The line expected inside the tag after its attribute; empty when no "Content" may be
        // left there.
        const char* expected;
    } cases[] = {
        {"typed at the end of the tag's text",
         [](const QString& text) {
             // The new letter falls between the tag's last character and the text after it, and it
             // has to go into the tag: "Adah".
             return QString(text).replace(QStringLiteral("Ada"), QStringLiteral("Adah"));
         },
         "\t\t\t\t<Content>Adah</Content>\n"},
        {"typed at the start of the tag's text",
         [](const QString& text) {
             // The pattern takes in the blank before the tag. "Ms" lands on the front border and
             // has to join the tag's text, with "Lead " unchanged.
             return QString(text).replace(QStringLiteral(" Ada"), QStringLiteral(" MsAda"));
         },
         "\t\t\t\t<Content>MsAda</Content>\n"},
        {"typed before the tag",
         [](const QString& text) {
             // Makes the text before the tag one character longer, so everything behind it moves
             // by one position while the tag must still hold exactly "Ada".
             return QString(text).replace(QStringLiteral("Lead"), QStringLiteral("Leads"));
         },
         "\t\t\t\t<Content>Ada</Content>\n"},
        {"the tag's text deleted",
         [](const QString& text) { return QString(text).remove(QStringLiteral("Ada")); }, ""},
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture capture;
        Loaded loaded = Load(xml);
        const auto range = loaded.story->GetCharacterStyleRuns().first();
        // Tagged and untagged text read as one, and the break is a carriage return at the end.
        EXPECT_EQ(range->ToString(), QStringLiteral("Lead Ada wrote it.\r"));
        EditText(range, c.edit);
        // Taken before the write, so the output is measured against the model as it was edited.
        const QString edited = loaded.story->ToString();
        const QString output = WriteBack(loaded);
        // Opening tag, attribute, expected line and closing tag are matched as one piece. With an
        // empty expectation the closing tag must follow the attribute at once, so a leftover empty
        // element would fail.
        EXPECT_TRUE(
            output.contains(QStringLiteral("\t\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/name\">\n"
                                           "\t\t\t\t<XMLAttribute Self=\"di1XMLAttributenid\" "
                                           "Name=\"id\" Value=\"7\"/>\n") +
                            QString::fromUtf8(c.expected) + QStringLiteral("\t\t\t</XMLElement>\n")))
            << c.name << "\n"
            << output.toStdString();
        EXPECT_EQ(ContentTextOf(LoadXml(output)->DocumentElement()), edited) << c.name;
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << c.name;
    }
}

// ---- Seeded random stories ---------------------------------------------------

namespace {

// Stories shaped as tagged documents export them: wrappers around paragraph
// ranges, around character ranges and around content, at random depths,
// with attributes, empty tags and breaks between the texts.
class RandomStory
{
public:
    // The same seed gives the same story again, so a failure can be repeated from its number.
    explicit RandomStory(quint32 seed) : m_random(seed) {}

    QString Make()
    {
        QString xml = QStringLiteral("<idPkg:Story DOMVersion=\"7.5\">\n\t<Story Self=\"u1\">");
        xml += Line(2) + QStringLiteral("<StoryPreference FrameType=\"TextFrameType\"/>");
        // One to four groups at the top of the story.
        const int count = 1 + Below(4);
        for (int i = 0; i < count; ++i)
            xml += Paragraphs(2, 0);
        return xml + QStringLiteral("\n\t</Story>\n</idPkg:Story>\n");
    }

private:
    // From 0 up to bound - 1, as the upper end is excluded. A test such as Below(3) == 0 therefore
    // holds about once in three draws.
    int Below(int bound) { return static_cast<int>(m_random.bounded(bound)); }
    // A line break and one tab per level, the layout the writer uses as well. The unedited round
    // trip is compared character by character and depends on this.
    static QString Line(int depth) { return u'\n' + QString(depth, u'\t'); }

    // The counter goes up first, so no two tags share a number. About one tag in three also gets
    // an attribute child, which repeats the tag's number with an "a" behind it.
    QString Open(int depth)
    {
        QString tag =
            Line(depth) +
            QStringLiteral("<XMLElement Self=\"di%1\" MarkupTag=\"XMLTag/t%2\">").arg(++m_ids).arg(Below(5));
        if (Below(3) == 0)
            tag += Line(depth + 1) + QStringLiteral("<XMLAttribute Self=\"di%1a\" Name=\"n\" Value=\"%2\"/>")
                                         .arg(m_ids)
                                         .arg(Below(100));
        return tag;
    }
    QString Close(int depth) { return Line(depth) + QStringLiteral("</XMLElement>"); }
    // A tag without any text. It must survive every edit although no item of text belongs to it.
    QString EmptyTag(int depth)
    {
        return Line(depth) +
               QStringLiteral("<XMLElement Self=\"di%1\" MarkupTag=\"XMLTag/empty\" XMLContent=\"u%2\"/>")
                   .arg(++m_ids)
                   .arg(Below(100));
    }
    // Numbered, so each text occurs once in a story, and never empty, so each has a character to
    // overtype.
    QString Text() { return QStringLiteral("word%1 of text").arg(++m_words); }

    // A paragraph range, or wrappers around one or two.
    QString Paragraphs(int depth, int wrappers)
    {
        // The limit ends the recursion: below three wrappers another one is opened half of the
        // time, and from three on a paragraph range always follows.
        if (wrappers < 3 && Below(2) == 0) {
            QString xml = Open(depth);
            const int count = 1 + Below(2);
            for (int i = 0; i < count; ++i)
                xml += Paragraphs(depth + 1, wrappers + 1);
            // Now and then the wrapper also holds an empty tag after its paragraphs, so a
            // paragraph typed at the end has something behind it.
            if (Below(4) == 0) xml += EmptyTag(depth + 1);
            return xml + Close(depth);
        }
        QString xml =
            Line(depth) + QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/P%1\">")
                              .arg(Below(3));
        const int count = 1 + Below(3);
        for (int i = 0; i < count; ++i)
            xml += Ranges(depth + 1, 0);
        return xml + Line(depth) + QStringLiteral("</ParagraphStyleRange>");
    }

    // A character range, or wrappers around one or two.
    QString Ranges(int depth, int wrappers)
    {
        // Like the paragraphs, but with at most two wrappers and a chance of one in three for
        // each.
        if (wrappers < 2 && Below(3) == 0) {
            QString xml = Open(depth);
            const int count = 1 + Below(2);
            for (int i = 0; i < count; ++i)
                xml += Ranges(depth + 1, wrappers + 1);
            return xml + Close(depth);
        }
        QString xml =
            Line(depth) + QStringLiteral("<CharacterStyleRange AppliedCharacterStyle=\"C%1\">").arg(Below(3));
        // Each range starts with plain text. An edit of any range therefore finds text to work on.
        xml += Line(depth + 1) + QStringLiteral("<Content>%1</Content>").arg(Text());
        // None to three further pieces, with repeats allowed, so breaks or tags may follow each
        // other directly.
        const int pieces = Below(4);
        for (int i = 0; i < pieces; ++i) {
            // One draw in four gives a break, one an empty tag, and the remaining two a tag with
            // text of its own.
            switch (Below(4)) {
            case 0:
                xml += Line(depth + 1) + QStringLiteral("<Br/>");
                break;
            case 1:
                xml += EmptyTag(depth + 1);
                break;
            default:
                xml += Open(depth + 1) + Line(depth + 2) +
                       QStringLiteral("<Content>%1</Content>").arg(Text()) + Close(depth + 1);
                break;
            }
        }
        return xml + Line(depth) + QStringLiteral("</CharacterStyleRange>");
    }

    // Separate from the generator in the test that picks what to edit, so those picks draw nothing
    // from this sequence.
    QRandomGenerator m_random;
    int m_ids = 0;
    int m_words = 0;
};

} // namespace

// For random tagged stories: written back unedited they are what was read;
// a character overtyped anywhere changes that character alone; a paragraph
// typed after any paragraph follows it in its wrapper; what is written reads
// back as the edited text.
TEST_F(WrappedStoryTest, RandomTaggedStoriesKeepTheirStructureThroughEdits)
{
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const QString xml = RandomStory(seed).Make();
        // Puts the seed and the whole story into the message of any check that fails in this
        // round.
        SCOPED_TRACE(QStringLiteral("seed %1\n%2").arg(seed).arg(xml).toStdString());
        VizuModule_Log::TestCapture capture;
        QRandomGenerator random(seed);
        {
            const Loaded loaded = Load(xml);
            // An assertion, as the edits below mean little for a story that is not even read in
            // full.
            ASSERT_EQ(loaded.story->ToString(), ContentTextOf(loaded.element));
            ASSERT_EQ(WriteBack(loaded), xml);
        }
        {
            const Loaded loaded = Load(xml);
            const auto ranges = loaded.story->GetCharacterStyleRuns();
            const auto& range = ranges.at(static_cast<qsizetype>(random.bounded(ranges.size())));
            QString before;
            QString after;
            EditText(range, [&](const QString& text) {
                // A position from 0 to the last character. This needs a text that is not empty,
                // which EditText and the generator both provide.
                const qsizetype at = random.bounded(text.size());
                before = text;
                after = text;
                // Picks another sign if the place already holds "#", so the text changes in every
                // round. Its length stays the same.
                after[at] = after.at(at) == u'#' ? u'%' : u'#';
                return after;
            });
            const QString edited = loaded.story->ToString();
            const QStringList skeleton = Skeleton(LoadXml(xml)->DocumentNode());
            const XmlDocumentPtr written = LoadXml(WriteBack(loaded));
            EXPECT_EQ(ContentTextOf(FindElement(written->DocumentNode(), QStringLiteral("Story"))), edited);
            // Element by element the same, one "Content" text aside.
            const QStringList now = Skeleton(written->DocumentNode());
            // Has to hold before the loop, which reads both lists by the same index.
            ASSERT_EQ(now.size(), skeleton.size());
            int changed = 0;
            for (qsizetype i = 0; i < now.size(); ++i) {
                if (now.at(i) == skeleton.at(i)) continue;
                ++changed;
                EXPECT_TRUE(skeleton.at(i).contains(u"Content | ")) << skeleton.at(i).toStdString();
            }
            // One overtyped character may touch one element. None would mean the edit was lost,
            // and two that text moved across a border.
            EXPECT_EQ(changed, 1);
        }
        {
            Loaded loaded = Load(xml);
            const auto paragraphs = loaded.story->GetParargaphStyleRuns();
            const auto& after = paragraphs.at(static_cast<qsizetype>(random.bounded(paragraphs.size())));
            // Node and parent are noted before the edit; after the write the same nodes are
            // examined in the loaded document.
            const XmlNode element = after->GetElement();
            const XmlNode parent = element.Parent();
            AddParagraphAfter(loaded.story, after,
                              NewParagraph(QStringLiteral("ParagraphStyle/Typed"), QStringLiteral("Typed")));
            const QString output = WriteBack(loaded);
            // Two steps, since the first sibling is the whitespace of the layout and the second
            // the new paragraph.
            const XmlNode added = element.NextSibling().NextSibling();
            EXPECT_EQ(added.Parent(), parent);
            EXPECT_EQ(added.GetAttribute(QStringLiteral("AppliedParagraphStyle")),
                      QStringLiteral("ParagraphStyle/Typed"));
            // The written text is read without the model and compared with the edited story, so
            // text lost anywhere else in the story is noticed too.
            EXPECT_EQ(ContentTextOf(LoadXml(output)->DocumentElement()), loaded.story->ToString());
        }
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty());
    }
}

// A story rebuilt from new ranges, as the story model rebuilds an edited
// story: each new range takes the place of one read, in its wrapper; more
// follow the last one in its wrapper; fewer leave the wrappers they emptied.
TEST_F(WrappedStoryTest, RebuiltRangesTakeThePlacesOfTheWrappedRangesRead)
{
    // Puts its argument into an open wrapper "di1" and closes that wrapper after it. An argument
    // that closes "di1" itself and opens "di2" thus has its second wrapper closed here.
    const auto file = [](const QString& story) {
        return QStringLiteral("<idPkg:Story>\n\t<Story Self=\"u1\">\n\t\t<XMLElement Self=\"di1\">\n\t\t\t") +
               story + QStringLiteral("\n\t\t</XMLElement>\n\t</Story>\n</idPkg:Story>\n");
    };
    // Two wrappers with one empty paragraph range each, "A" in "di1" and "B" in "di2", the latter
    // behind an attribute element.
    const QString read =
        QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"A\"/>\n\t\t</XMLElement>\n"
                       "\t\t<XMLElement Self=\"di2\">\n\t\t\t<XMLAttribute Name=\"n\" Value=\"v\"/>\n"
                       "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"B\"/>");
    // The text a new paragraph has to be written as: style N with its number, and the number as
    // its content.
    const auto paragraph = [](int i) {
        return QStringLiteral(
                   "<ParagraphStyleRange AppliedParagraphStyle=\"N%1\">\n\t\t\t\t<CharacterStyleRange "
                   "AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
                   "\t\t\t\t\t<Content>%1</Content>\n\t\t\t\t</CharacterStyleRange>\n"
                   "\t\t\t</ParagraphStyleRange>")
            .arg(i);
    };
    // The end of the first wrapper and the start of the second with its attribute, which have to
    // stay in each result.
    const QString between = QStringLiteral("\n\t\t</XMLElement>\n\t\t<XMLElement Self=\"di2\">\n"
                                           "\t\t\t<XMLAttribute Name=\"n\" Value=\"v\"/>");
    // Two runs replace A and B one for one. With three, N2 finds no range left and follows N1 in
    // "di2". With one, N0 replaces A and "di2" keeps nothing but its attribute.
    const struct
    {
        int runs;
        QString expected;
    } cases[] = {
        {2, file(paragraph(0) + between + "\n\t\t\t" + paragraph(1))},
        {3, file(paragraph(0) + between + "\n\t\t\t" + paragraph(1) + "\n\t\t\t" + paragraph(2))},
        {1, file(paragraph(0) + between)},
    };
    for (const auto& c : cases) {
        const Loaded loaded = Load(file(read));
        // Drops both ranges that were read, so the runs added below are all new and can be matched
        // to the old places by order alone.
        loaded.story->Clear();
        loaded.story->SetChanged(true);
        for (int i = 0; i < c.runs; ++i)
            loaded.story->AddStyleRun(NewParagraph(QStringLiteral("N%1").arg(i), QString::number(i)));
        EXPECT_EQ(WriteBack(loaded), c.expected) << c.runs;
    }
}

// Hyperlink sources inside tags and tags inside hyperlink sources are read
// and written back in place; an edit of the range around them keeps both.
TEST_F(WrappedStoryTest, TagsAndHyperlinkSourcesNestEitherWay)
{
    // The same sentence twice: first the tag stands around the hyperlink source, then the source
    // around the tag.
    const char* ranges[] = {
        "<CharacterStyleRange AppliedCharacterStyle=\"C\">\n\t\t\t<Content>See </Content>\n"
        "\t\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/link\">\n"
        "\t\t\t\t<HyperlinkTextSource Self=\"h1\" Name=\"Site\" Hidden=\"false\">\n"
        "\t\t\t\t\t<Content>our site</Content>\n\t\t\t\t</HyperlinkTextSource>\n"
        "\t\t\t</XMLElement>\n\t\t\t<Content> today.</Content>\n\t\t</CharacterStyleRange>",
        "<CharacterStyleRange AppliedCharacterStyle=\"C\">\n\t\t\t<Content>See </Content>\n"
        "\t\t\t<HyperlinkTextSource Self=\"h1\" Name=\"Site\" Hidden=\"false\">\n"
        "\t\t\t\t<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/link\">\n"
        "\t\t\t\t\t<Content>our site</Content>\n\t\t\t\t</XMLElement>\n"
        "\t\t\t</HyperlinkTextSource>\n\t\t\t<Content> today.</Content>\n\t\t</CharacterStyleRange>",
    };
    for (const char* range : ranges) {
        const QString xml =
            QStringLiteral("<Story Self=\"u1\">\n\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n\t\t") +
            QString::fromUtf8(range) + QStringLiteral("\n\t</ParagraphStyleRange>\n</Story>");
        VizuModule_Log::TestCapture capture;
        {
            const Loaded loaded = Load(xml);
            EXPECT_EQ(loaded.story->ToString(), QStringLiteral("See our site today.")) << range;
            EXPECT_EQ(WriteBack(loaded), xml) << range;
        }
        {
            const Loaded loaded = Load(xml);
            // The hyperlink is not a text item, so it ends the first stretch of text and the edit
            // sees "See " alone. The hyperlink itself goes into the new list as it was.
            EditText(loaded.story->GetCharacterStyleRuns().first(),
                     [](const QString& text) { return QString(text).replace(u'S', u's'); });
            EXPECT_EQ(WriteBack(loaded),
                      QString(xml).replace(QStringLiteral(">See <"), QStringLiteral(">see <")))
                << range;
        }
        {
            // The hyperlink's text edited: a new hyperlink from its information, its tag written anew around
            // it.
            const Loaded loaded = Load(xml);
            const auto run = loaded.story->GetCharacterStyleRuns().first();
            // Item 0 is "See ", item 1 the hyperlink and item 2 " today."; the list built below
            // keeps that order.
            const auto hyperlink = run->GetContentValue(1).ToObjectAs<IDML_Hyperlink>();
            ASSERT_TRUE(hyperlink) << range;
            const auto text = IDML_Contents::New(nullptr);
            text->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral("our new site"))));
            const auto list = IDML_Contents::New(nullptr);
            list->AddContent(IDML_Content::New(CT::Text, run->GetContentValue(0)));
            list->AddContent(
                IDML_Content::New(CT::Hyperlink, Variant(IDML_Hyperlink::New(hyperlink->GetInfo(), text))));
            list->AddContent(IDML_Content::New(CT::Text, run->GetContentValue(2)));
            run->SetContents(list);
            const QString output = WriteBack(loaded);
            // Reading the output again shows that the new text stands where the old one was and
            // that the old one is gone.
            EXPECT_EQ(IDML_Story::New(FindElement(LoadXml(output)->DocumentNode(), QStringLiteral("Story")))
                          ->ToString(),
                      QStringLiteral("See our new site today."))
                << range;
            // Exactly one tag: it may neither vanish with the old hyperlink nor appear a second
            // time around the new one.
            EXPECT_EQ(output.count(QStringLiteral("<XMLElement Self=\"di1\" MarkupTag=\"XMLTag/link\">")), 1)
                << range;
        }
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << range;
    }
}

// Hostile nesting: hyperlink sources inside each other a hundred thousand
// deep are read as far as real stories nest and kept as they stand beyond,
// with an error: the story loads, and is written back with every byte, edited
// or not.
TEST_F(WrappedStoryTest, HyperlinkSourcesNestedBeyondReasonAreKeptUnread)
{
    const int depth = 100000;
    // Written without any whitespace between the elements. The nesting alone makes up about 5.2
    // million characters, 52 for each level.
    const QString xml =
        QStringLiteral("<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\">"
                       "<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content>See </Content>") +
        QStringLiteral("<HyperlinkTextSource Self=\"h\">").repeated(depth) +
        QStringLiteral("<Content>deep text</Content>") +
        QStringLiteral("</HyperlinkTextSource>").repeated(depth) +
        QStringLiteral("</CharacterStyleRange></ParagraphStyleRange></Story>");
    VizuModule_Log::TestCapture capture;
    {
        const Loaded loaded = Load(xml);
        // Just the start is compared; how much of the nested text becomes part of the story is
        // left open here.
        EXPECT_TRUE(loaded.story->ToString().startsWith(QStringLiteral("See ")));
        // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of several million
        // characters.
        EXPECT_TRUE(WriteBack(loaded) == xml);
    }
    {
        const Loaded loaded = Load(xml);
        // The edit replaces the range's items, yet the nested sources behind the edited word have
        // to come through in full.
        EditText(loaded.story->GetCharacterStyleRuns().first(),
                 [](const QString& text) { return QString(text).replace(u'S', u's'); });
        EXPECT_TRUE(WriteBack(loaded) ==
                    QString(xml).replace(QStringLiteral(">See <"), QStringLiteral(">see <")));
    }
    const QStringList errors = capture.Messages(e_Level::Error);
    // Guards the access to the first entry below.
    ASSERT_FALSE(errors.isEmpty());
    // Only the beginning of the message is fixed, so the limit it names can change without
    // touching this test.
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("IDML_Contents.Load : Nested more than")));
}

// Hostile nesting: a hundred thousand wrappers around a paragraph range,
// around a character range and around content are read and written back
// like a few, and an edit deep inside a few thousand of them too.
TEST_F(WrappedStoryTest, DeeplyNestedWrappersAreReadAndWrittenBack)
{
    // The greater depth is read and written unedited, and the smaller one is also edited.
    for (const int depth : {100000, 2000}) {
        const auto nest = [depth](const QString& inner) {
            return QStringLiteral("<XMLElement Self=\"d\">").repeated(depth) + inner +
                   QStringLiteral("</XMLElement>").repeated(depth);
        };
        // The wrappers are put around the content, the character range and the paragraph range in
        // turn, so a story holds three times the depth: 300000 tags in the first round and 6000 in
        // the second.
        const QString content = nest(QStringLiteral("<Content>deep text</Content>"));
        const QString range = nest(QStringLiteral("<CharacterStyleRange AppliedCharacterStyle=\"C\">") +
                                   content + QStringLiteral("<Br/></CharacterStyleRange>"));
        const QString xml = QStringLiteral("<Story Self=\"u1\">") +
                            nest(QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"P\">") + range +
                                 QStringLiteral("</ParagraphStyleRange>")) +
                            QStringLiteral("</Story>");
        VizuModule_Log::TestCapture capture;
        const Loaded loaded = Load(xml);
        // The text and its break are found through every level, the break as a carriage return.
        EXPECT_EQ(loaded.story->ToString(), QStringLiteral("deep text\r")) << depth;
        if (depth > 2000) {
            EXPECT_TRUE(WriteBack(loaded) == xml) << depth;
        } else {
            // "deep text" has one "d", so a single character changes, far inside the tags.
            EditText(loaded.story->GetCharacterStyleRuns().first(),
                     [](const QString& text) { return QString(text).replace(u'd', u'D'); });
            EXPECT_TRUE(WriteBack(loaded) ==
                        QString(xml).replace(QStringLiteral(">deep"), QStringLiteral(">Deep")))
                << depth;
        }
        // Unlike hyperlink sources, wrappers may nest this deep without an error being logged.
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << depth;
    }
}
