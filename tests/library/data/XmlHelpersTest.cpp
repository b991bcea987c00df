/*
 * Checks the XML helpers from writing to reading: indentation, escaped attributes and text,
 * lookups by path, tag checks and deep import. Written layout depends on an indent level kept in
 * the export options, which writers raise before the children and lower afterwards. Lookups and
 * tag names ignore case. Failures come back as null nodes, empty text or false, and tests that
 * expect a report read it from a captured log.
 */
#include "framework/XmlDocument.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

#include <functional>
#include <gtest/gtest.h>

namespace X = VizuConstUtil_XML;
using VizuModule_Log::e_Level;

namespace {

// Callers use the result without a null check, so pass only well-formed text.
XmlDocumentPtr Parse(const QString& xml)
{
    return XmlDocument::Create(xml);
}

// A document whose root element is written by the caller; ToString of the root.
struct Writer
{
    XmlDocumentPtr doc = XmlDocument::Create();
    // Nested writes share this one object, so its level is the current depth. It starts at 0 and
    // must return there.
    VizuXMLExportOptions options{QStringLiteral("\t")};
};

} // namespace

TEST(VizuXMLExportOptions, LinePrefixFollowsTheLevel)
{
    VizuXMLExportOptions tab(QStringLiteral("\t"));
    EXPECT_EQ(tab.GetLinePrefix(), QString());
    // The level stops at 0. If it went to -1, the next increment would give an empty prefix
    // instead of one tab.
    tab.DecrementLinePrefix();
    EXPECT_EQ(tab.p_Indents, 0);
    tab.IncrementLinePrefix();
    EXPECT_EQ(tab.GetLinePrefix(), QStringLiteral("\t"));
    tab.IncrementLinePrefix();
    tab.IncrementLinePrefix();
    EXPECT_EQ(tab.GetLinePrefix(), QStringLiteral("\t\t\t"));
    tab.DecrementLinePrefix();
    EXPECT_EQ(tab.GetLinePrefix(), QStringLiteral("\t\t"));

    // With an empty indent string the level still counts, but the prefix stays empty at any depth.
    VizuXMLExportOptions none{QString()};
    none.IncrementLinePrefix();
    EXPECT_EQ(none.GetLinePrefix(), QString());
}

namespace {

// Writes one element under parent by the program's convention.
XmlNode WriteElement(Writer& w, const XmlNode& parent, const QString& name,
                     const std::function<void(const XmlNode&)>& children)
{
    XmlNode e = w.doc->CreateElement(name);
    X::SetAttribute(e, QStringLiteral("Name"), name, true);
    // The level must be raised before the children run, because they read it when they place their
    // own line breaks.
    w.options.IncrementLinePrefix();
    children(e);
    w.options.DecrementLinePrefix();
    // The order of these three calls makes the layout. The first break goes inside the element at
    // its own level and puts the end tag on its own line; the second goes into the parent and puts
    // the start tag on a new line, so it must come before the element is attached. For Inner at
    // level 2, both breaks are followed by two tabs.
    X::AppendNewLine(e, *w.doc, w.options);
    X::AppendNewLine(parent, *w.doc, w.options);
    X::AppendNode(parent, e);
    return e;
}

} // namespace

// Children one level deeper, each end tag on its own line at its own level.
TEST(VizuConstUtil_XML, WritingConventionLaysOutNestedElements)
{
    Writer w;
    WriteElement(w, w.doc->DocumentNode(), QStringLiteral("Notes"), [&](const XmlNode& notes) {
        WriteElement(w, notes, QStringLiteral("Note"), [&](const XmlNode& note) {
            // A bool is written as True with a capital, and a number as plain decimal text.
            X::SetAttribute(note, QStringLiteral("Open"), true);
            X::SetAttribute(note, QStringLiteral("Count"), int32_t(-3));
        });
        WriteElement(w, notes, QStringLiteral("Set"), [&](const XmlNode& set) {
            WriteElement(w, set, QStringLiteral("Inner"), [](const XmlNode&) {});
        });
    });
    EXPECT_EQ(w.doc->ToString(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Notes Name=\"Notes\">\n"
                             "\t<Note Name=\"Note\" Open=\"True\" Count=\"-3\">\n\t</Note>\n"
                             "\t<Set Name=\"Set\">\n"
                             "\t\t<Inner Name=\"Inner\">\n\t\t</Inner>\n"
                             "\t</Set>\n"
                             "</Notes>\n"));
    // Each increment was matched by a decrement, even across nested calls.
    EXPECT_EQ(w.options.p_Indents, 0);
    // What the writer made loads back to the same text.
    EXPECT_EQ(Parse(w.doc->ToString())->ToString(), w.doc->ToString());
}

TEST(VizuConstUtil_XML, AttributesAreEscapedAndCased)
{
    Writer w;
    XmlNode e = w.doc->CreateElement(QStringLiteral("e"));
    const struct
    {
        QString key;
        QString value;
        bool keepCase;
        QString stored;
    } cases[] = {
        {"Name", "Hello World", false, "hello world"},
        {"Path", "A<b>&\"c\"", true, "A\\u003Cb\\u003E\\u0026\\u0022c\\u0022"},
        {"Empty", "", false, ""},
        {"Line", "a\nb\tc\\", true, "a\\u000Ab\\u0009c\\u005C"},
        {"Accent", "\u00C9t\u00E9", true, "\\u00C9t\\u00E9"},
        {"Clef", "\U0001D11E", true, "\\uD834\\uDD1E"},
    };
    for (const auto& c : cases) {
        X::SetAttribute(e, c.key, c.value, c.keepCase);
        // The plain node call shows the escaped text as stored, while the helper below decodes it.
        // The upper-cased key shows that the helper finds attributes regardless of case.
        EXPECT_EQ(e.GetAttribute(c.key), c.stored) << qPrintable(c.key);
        // Without keepCase the value was lowered on writing, so the original case cannot be
        // recovered.
        EXPECT_EQ(X::GetAttributeValue(e, c.key.toUpper()).ToText(),
                  c.keepCase ? c.value : c.value.toLower());
    }
    EXPECT_EQ(e.GetAttributeNode(0).Name(), QStringLiteral("Name")); // key keeps its case
    // A missing attribute reads as empty text, the same as one stored empty. Use HasAttribute to
    // tell them apart.
    const Variant missing = X::GetAttributeValue(e, QStringLiteral("nothing"));
    EXPECT_TRUE(missing.IsText());
    EXPECT_EQ(missing.ToText(), QString());
}

TEST(VizuConstUtil_XML, RemoveAttributeKeyRemovesEveryMatch)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    XmlNode e = doc->CreateElement(QStringLiteral("e"));
    e.SetAttribute(QStringLiteral("a"), QStringLiteral("1"));
    e.SetAttribute(QStringLiteral("Keep"), QStringLiteral("2"));
    // A second attribute of the same name can only come from a parsed file.
    XmlNode parsed = Parse(QStringLiteral("<e Self=\"1\" keep=\"k\" SELF=\"2\"/>"))->DocumentElement();
    EXPECT_TRUE(X::HasAttribute(parsed, QStringLiteral("self")));
    // One call has to take out both Self and SELF; stopping at the first match would leave the
    // second behind.
    X::RemoveAttributeKey(parsed, QStringLiteral("sElF"));
    EXPECT_EQ(parsed.ToString(), QStringLiteral("<e keep=\"k\"/>")); // the loaded form of empty tags
    EXPECT_FALSE(X::HasAttribute(parsed, QStringLiteral("self")));
    X::RemoveAttributeKey(e, QStringLiteral("A"));
    // An element built in code prints a space before the closing slash, unlike the parsed one
    // above.
    EXPECT_EQ(e.ToString(), QStringLiteral("<e Keep=\"2\" />"));
}

TEST(VizuConstUtil_XML, GetTextReadsTheFirstTextChild)
{
    VizuModule_Log::TestCapture log;
    XmlNode root =
        Parse(QStringLiteral("<r><a>caf\\u00E9</a><b>\n\t<c/>text</b><d><c/></d></r>"))->DocumentElement();
    EXPECT_EQ(X::GetText(root.Child(0), false), QStringLiteral("caf\\u00E9"));
    EXPECT_EQ(X::GetText(root.Child(0), true), QStringLiteral("caf\u00E9"));
    // The first text child wins even if it is only whitespace, so the later "text" is not reached.
    // This counts as a normal result and logs nothing.
    EXPECT_EQ(X::GetText(root.Child(1), false), QStringLiteral("\n\t"));
    EXPECT_TRUE(log.Messages().isEmpty());
    // An element without a text child gives empty text and also logs an error, so the log is what
    // separates it from other empty results.
    EXPECT_EQ(X::GetText(root.Child(2), false), QString());
    EXPECT_TRUE(
        log.Contains(e_Level::Error, QStringLiteral("VizuConstUtil_XML.GetText : XML Text Object Is nil.")));

    Writer w;
    XmlNode e = w.doc->CreateElement(QStringLiteral("e"));
    X::AppendText(e, *w.doc, QStringLiteral("a<b\n"), true);
    X::AppendText(e, *w.doc, QStringLiteral("<plain>"), false);
    EXPECT_EQ(e.ToString(), QStringLiteral("<e>a\\u003Cb\\u000A&lt;plain&gt;</e>"));
}

TEST(VizuConstUtil_XML, ChildLookups)
{
    XmlNode root =
        Parse(QStringLiteral("<Root><Properties><Label>first</Label></Properties>"
                             "<Properties><Label>second</Label><PathGeometry><GeometryPathType>"
                             "<PathPointArray>deep</PathPointArray></GeometryPathType></PathGeometry>"
                             "</Properties><!--c-->tail</Root>"))
            ->DocumentElement();
    // Each slash steps one level down, taking the first child whose name matches without regard to
    // case.
    EXPECT_EQ(X::GetText(X::GetChildXMLNode(root, QStringLiteral("properties/label")), false),
              QStringLiteral("first"));
    // No backtracking: only the first Properties is searched.
    EXPECT_TRUE(X::GetChildXMLNode(root, QStringLiteral("Properties/PathGeometry")).IsNull());
    // An empty path or an empty segment, whether leading, trailing or doubled, matches nothing
    // instead of being skipped.
    for (const char* path : {"", "/Properties", "Properties/", "Properties//Label", "Missing"})
        EXPECT_TRUE(X::GetChildXMLNode(root, QString::fromLatin1(path)).IsNull()) << path;
    // Starting from the second Properties node reaches what the same path could not reach from the
    // root.
    XmlNode second = root.Child(1);
    EXPECT_EQ(
        X::GetText(X::GetChildXMLNode(second, QStringLiteral("PathGeometry/GeometryPathType/PathPointArray")),
                   false),
        QStringLiteral("deep"));

    EXPECT_EQ(X::GetChildXMLNodes(root, QStringLiteral("PROPERTIES")).size(), 2);
    // Comments and text can be asked for by their node names, and a list gathers the matches for
    // all its names.
    EXPECT_EQ(X::GetChildXMLNodes(root, QStringList{"#comment", "#text"}).size(), 2);
    EXPECT_TRUE(X::GetChildXMLNodes(root, QString()).isEmpty());
    EXPECT_TRUE(X::GetChildXMLNodes(root, QStringList()).isEmpty());
    // Counts every kind of node: two elements, one comment and one text.
    EXPECT_EQ(X::GetAllChildXMLNodes(root).size(), 4);
}

namespace {

// Smallest object that CheckXMLObject can work with. Only its tag list matters; the other
// overrides are there to make the class concrete.
class Tagged : public VizuXMLObj
{
public:
    QStringList GetXMLChildTags() override { return {}; }
    XmlNode GetXMLObject(XmlDocument&, VizuXMLExportOptions&) override { return {}; }
    QStringList GetXMLTags() override { return {QStringLiteral("Story"), QStringLiteral("Cell")}; }
    void Load(const XmlNode&) override {}
};

} // namespace

TEST(VizuConstUtil_XML, TagChecks)
{
    VizuModule_Log::TestCapture log;
    EXPECT_TRUE(X::CheckXMLTag(QStringLiteral("M.L"), QStringLiteral("story"), QStringLiteral("Story")));
    EXPECT_FALSE(X::CheckXMLTag(QStringLiteral("M.L"), QStringLiteral("Cell"), QStringLiteral("Story")));
    EXPECT_TRUE(log.Contains(e_Level::Warning, QStringLiteral("M.L : Cell is not a valid tag [Story].")));

    // Needed because the empty-log check below would otherwise see the warning from the mismatch
    // above.
    log.Clear();
    const QStringList tags{"Story", "Cell"};
    EXPECT_TRUE(X::CheckXMLTags(QStringLiteral("M.L"), QStringLiteral("CELL"), tags));
    // Comments and text are refused without a warning, so a loader can pass every child through
    // the check and not fill the log. A real element with the wrong name does warn.
    EXPECT_FALSE(X::CheckXMLTags(QStringLiteral("M.L"), QStringLiteral("#comment"), tags));
    EXPECT_FALSE(X::CheckXMLTags(QStringLiteral("M.L"), QStringLiteral("#text"), tags));
    EXPECT_TRUE(log.Messages().isEmpty());
    EXPECT_TRUE(X::CheckXMLTags(QStringLiteral("M.L"), QStringLiteral("Table"), tags));
    EXPECT_TRUE(
        log.Contains(e_Level::Warning, QStringLiteral("M.L : Table is not a valid tag [Story, Cell]")));
    // A missing tag list is an error and fails even for a name that would otherwise match.
    EXPECT_FALSE(X::CheckXMLTags(QStringLiteral("M.L"), QStringLiteral("Story"), std::nullopt));
    EXPECT_TRUE(
        log.Contains(e_Level::Error, QStringLiteral("VizuConstUtil_XML.CheckXMLTags : Tags Is nil.")));

    log.Clear();
    Tagged object;
    // The line break inside gives the element a text child, used below as a node that must be
    // turned down silently.
    XmlNode story = Parse(QStringLiteral("<Story>\n</Story>"))->DocumentElement();
    EXPECT_TRUE(X::CheckXMLObject(QStringLiteral("S.Load"), story, object, QStringLiteral("XML Story")));
    EXPECT_FALSE(
        X::CheckXMLObject(QStringLiteral("S.Load"), story.FirstChild(), object, QStringLiteral("XML Story")));
    EXPECT_TRUE(log.Messages().isEmpty());
    // A null node, unlike a text node, is reported, using the description passed in as the last
    // argument.
    EXPECT_FALSE(X::CheckXMLObject(QStringLiteral("S.Load"), XmlNode(), object, QStringLiteral("XML Story")));
    EXPECT_TRUE(log.Contains(e_Level::Error, QStringLiteral("S.Load : XML Story Is nil.")));
}

TEST(VizuConstUtil_XML, DeepImportLaysOutAfresh)
{
    // The number of source children decides the layout, but whitespace-only text is dropped from
    // the copy. In the row with b and c on separate lines, the three whitespace pieces bring the
    // count to five, so it is laid out. In the last row the outer element has one child and stays
    // inline without raising the level, so the three inner nodes get one tab, not two.
    const struct
    {
        const char* source;
        const char* expected;
    } cases[] = {
        // One or two children stay on one line.
        {"<a><b/><c/></a>", "<a><b /><c /></a>"},
        {"<a>\n  <b x=\"1\"/></a>", "<a><b x=\"1\" /></a>"},
        // Three or more (whitespace counted) are laid out one level deeper.
        {"<a>\n  <b/>\n  <c/>\n</a>", "<a>\n\t<b />\n\t<c />\n</a>"},
        {"<a>\n  <b x=\"1\"/>\n</a>", "<a>\n\t<b x=\"1\" />\n</a>"},
        {"<a>text <i>it</i> more</a>", "<a>\n\ttext \n\t<i>it</i>\n\t more\n</a>"},
        {"<a><!--c--><?p d?><![CDATA[x]]></a>", "<a>\n\t<!--c-->\n\t<?p d?>\n\t<![CDATA[x]]>\n</a>"},
        {"<a>one\r\ntwo\rthree</a>", "<a>one\ntwo\nthree</a>"},
        {"<a>\n <b>\n  <c/>\n </b>\n</a>", "<a>\n\t<b>\n\t\t<c />\n\t</b>\n</a>"},
        {"<a><b><c/><d/><e/></b></a>", "<a><b>\n\t<c />\n\t<d />\n\t<e />\n</b></a>"},
    };
    for (const auto& c : cases) {
        Writer w;
        // The copy comes back unattached, and the caller has to append it. The level in the
        // options ends where it began.
        const XmlNode copy = X::ImportXMLNodeVizu(*w.doc, w.options, QString::fromUtf8(c.source));
        EXPECT_EQ(copy.ToString(), QString::fromUtf8(c.expected)) << c.source;
        EXPECT_TRUE(copy.Parent().IsNull());
        EXPECT_EQ(w.options.p_Indents, 0);
    }
}

TEST(VizuConstUtil_XML, DeepImportNormalizesTheSourceItself)
{
    XmlDocumentPtr source = Parse(QStringLiteral("<a>x\r\ny</a>"));
    Writer w;
    XmlNode parent = w.doc->CreateElement(QStringLiteral("p"));
    X::ImportNodeVizu(parent, *w.doc, w.options, source->DocumentElement());
    EXPECT_EQ(parent.ToString(), QStringLiteral("<p><a>x\ny</a></p>"));
    // Line ends are rewritten in the source node as well as in the copy, so a caller that keeps
    // the source afterwards sees it changed.
    EXPECT_EQ(source->DocumentElement().FirstChild().Value(), QStringLiteral("x\ny"));
}

TEST(VizuConstUtil_XML, ImportFailuresAreLogged)
{
    VizuModule_Log::TestCapture log;
    Writer w;
    XmlNode parent = w.doc->CreateElement(QStringLiteral("p"));
    // The mismatched end tag leads to two log entries, one for the parse exception and one for the
    // null node that follows from it.
    EXPECT_TRUE(X::ImportXMLNodeVizu(*w.doc, w.options, QStringLiteral("<a><b></a>")).IsNull());
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("VizuConstUtil_XML.ImportXMLNodeVizu : XML Node Is nil.")));
    bool sawXmlError = false;
    // Only the start of the message is compared, which leaves the rest of its wording free to
    // vary.
    for (const QString& m : log.Messages(e_Level::Error))
        sawXmlError |= m.startsWith(QStringLiteral("VizuConstUtil_XML.ImportXMLNodeVizu ~ XML Exception"));
    EXPECT_TRUE(sawXmlError) << qPrintable(log.Messages().join(u'\n'));

    log.Clear();
    // A null node is reported and the parent stays empty.
    X::ImportNodeVizu(parent, *w.doc, w.options, XmlNode());
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("VizuConstUtil_XML.ImportNodeVizu : Imported XML Node Is nil.")));
    EXPECT_EQ(parent.ChildCount(), 0);

    // A refused append (a second root element) is logged, not raised.
    log.Clear();
    // A document can hold one root element, so the first append succeeds and the second is
    // refused, leaving the count at 1.
    XmlNode docNode = w.doc->DocumentNode();
    X::AppendNode(docNode, w.doc->CreateElement(QStringLiteral("one")));
    X::AppendNode(docNode, w.doc->CreateElement(QStringLiteral("two")));
    EXPECT_EQ(w.doc->ChildCount(), 1);
    EXPECT_FALSE(log.Messages(e_Level::Error).isEmpty());
}
