/*
 * Checks the XML text that a dictionary node writes and that the loader can read it again. Trees
 * come from the editing operations, from direct changes to the maps or from a loaded list; Written
 * turns them into text and Parse builds a new tree from its lines. Flat reduces both trees to one
 * line, so a single comparison covers keys, types, values, order and nesting. The last test covers
 * Dump, a separate listing that shows which keys are marked as searched.
 */
#include "library/plist/VizuPListDict.h"
#include "PListTestSupport.h"

#include <gtest/gtest.h>
#include <QXmlStreamReader>

namespace {

using plisttest::Flat;
using plisttest::LoadList;
using plisttest::Parse;

// Returns what Write emits for the node at the given indent, which is the body without the
// surrounding dict or array tags.
QString Written(VizuPListDict& node, int indent)
{
    QString text;
    QTextStream out(&text);
    node.Write(out, indent);
    // QTextStream buffers its output, so without the flush the returned string could lack the end
    // of the text.
    out.flush();
    return text;
}

// A small tree made through the editing operations.
VizuPListDictPtr Sample()
{
    auto root = std::make_shared<VizuPListDict>();
    root->name = QStringLiteral("root");
    root->SetString(QStringLiteral("name"), QStringLiteral("Layout Host"));
    root->SetBoolean(QStringLiteral("on"), true);
    root->SetInteger(QStringLiteral("count"), 3);
    root->SetData(QStringLiteral("blob"), QStringLiteral("AAEC"));
    root->AddChild(QStringLiteral("empty"));
    root->AddArray(QStringLiteral("list"));
    const auto list = root->child(QStringLiteral("list"));
    list->AppendString(QStringLiteral("a"));
    list->AppendDict()->SetReal(QStringLiteral("r"), 1.5);
    list->AppendData(QStringLiteral("BBB="));
    return root;
}

// Array elements are written without their number, and each nesting level adds one tab. Data puts
// its content on a line of its own, at the indent of its tag and not one deeper.
TEST(PListWriter, WritesTheBodyIndentedByTabs)
{
    const auto root = Sample();
    EXPECT_EQ(Written(*root, 0).toStdString(), "<key>name</key>\n<string>Layout Host</string>\n"
                                               "<key>on</key>\n<true/>\n"
                                               "<key>count</key>\n<integer>3</integer>\n"
                                               "<key>blob</key>\n<data>\nAAEC\n</data>\n"
                                               "<key>empty</key>\n<dict/>\n"
                                               "<key>list</key>\n<array>\n"
                                               "\t<string>a</string>\n"
                                               "\t<dict>\n\t\t<key>r</key>\n\t\t<real>1.5</real>\n\t</dict>\n"
                                               "\t<data>\n\tBBB=\n\t</data>\n"
                                               "</array>\n");
    // The parent writes the short tag for an empty container, so the node itself has nothing to
    // write at whatever depth. An indent below zero acts like zero.
    EXPECT_TRUE(Written(*root->child(QStringLiteral("empty")), 3).isEmpty());
    EXPECT_TRUE(
        Written(*root->child(QStringLiteral("list")), -2).startsWith(QStringLiteral("<string>a</string>\n")));
}

// Fills the maps directly to get states the setters would not leave. Text other than true, in
// upper or lower case, is written as false, so yes becomes false. A leaf without a value becomes
// an empty element, and a container without a child leaves its key alone.
TEST(PListWriter, BooleansAndUntypedLeaves)
{
    auto root = std::make_shared<VizuPListDict>();
    root->types.SetValue(QStringLiteral("caps"), QStringLiteral("boolean"));
    root->values.SetValue(QStringLiteral("caps"), QStringLiteral("TRUE"));
    root->types.SetValue(QStringLiteral("other"), QStringLiteral("boolean"));
    root->values.SetValue(QStringLiteral("other"), QStringLiteral("yes"));
    // A leaf left without a value by an unfinished element.
    root->types.SetValue(QStringLiteral("open"), QStringLiteral("string"));
    // A container type with no child of its key.
    root->types.SetValue(QStringLiteral("lost"), QStringLiteral("dict"));
    EXPECT_EQ(Written(*root, 1).toStdString(),
              "\t<key>caps</key>\n\t<true/>\n\t<key>other</key>\n\t<false/>\n"
              "\t<key>open</key>\n\t<string></string>\n\t<key>lost</key>\n");
}

// Keys and values both need escaping. Text that already looks like an entity must have its
// ampersand escaped again, or reading it back would decode it into a different string. Text that
// looks like a closing tag must not end its element early.
TEST(PListWriter, EscapesSoTheOutputIsXmlAndReadsBack)
{
    auto root = std::make_shared<VizuPListDict>();
    root->SetString(QStringLiteral("a<b>&c"), QStringLiteral("x < y && y > z"));
    root->SetString(QStringLiteral("entities"), QStringLiteral("&lt;kept&gt; &amp;"));
    root->SetString(QStringLiteral("tags"), QStringLiteral("</string><key>x</key>"));
    root->SetData(QStringLiteral("data"), QStringLiteral("<&>"));
    const QString body = Written(*root, 1);
    EXPECT_TRUE(body.contains(QStringLiteral("<key>a&lt;b&gt;&amp;c</key>")));
    EXPECT_TRUE(body.contains(QStringLiteral("<string>x &lt; y &amp;&amp; y &gt; z</string>")));

    // Feeds the text to Qt's own parser, so that an error shared by Write and Load cannot hide.
    // The body is wrapped first because XML needs a single root element.
    QXmlStreamReader xml(QStringLiteral("<plist version=\"1.0\">\n<dict>\n") + body +
                         QStringLiteral("</dict>\n</plist>\n"));
    // atEnd also becomes true on a parse error, so the loop ends for malformed text as well and
    // hasError decides.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    // Body has no closing dict line; loading simply ends with the stream.
    const auto back = Parse(body.split(QLatin1Char('\n')));
    EXPECT_EQ(Flat(*back).toStdString(), Flat(*root).toStdString());
}

// Covers containers inside both dictionaries and arrays. Element numbers are not in the text, so
// matching trees mean the loader numbers them again in the same order.
TEST(PListWriter, RoundTripOfALoadedList)
{
    const auto list =
        LoadList({"<key>a</key>", "<dict>", "<key>b</key>", "<array>", "<integer>1</integer>", "<dict/>",
                  "<array>", "<string>deep</string>", "</array>", "</array>", "</dict>", "<key>d</key>",
                  "<date>2010-04-30T12:34:56Z</date>", "<key>t</key>", "<false/>"});
    const auto root = list->GetDictionary();
    const auto back = Parse(Written(*root, 1).split(QLatin1Char('\n')));
    EXPECT_EQ(Flat(*back).toStdString(), Flat(*root).toStdString());
}

// The loader ends every line of a multi-line value with a carriage return, the last one included.
// Such text therefore changes on its first round trip: one, newline, two comes back with two
// carriage returns and no newline.
TEST(PListWriter, MultiLineTextComesBackWithCarriageReturns)
{
    auto root = std::make_shared<VizuPListDict>();
    root->SetString(QStringLiteral("note"), QStringLiteral("one\ntwo"));
    const auto back = Parse(Written(*root, 0).split(QLatin1Char('\n')));
    EXPECT_EQ(back->GetString(QStringLiteral("note")), QStringLiteral("one\rtwo\r"));
}

// Keys that came from the file are marked nosearch, and the key written by SetString is marked
// search. A nested dictionary shows up as an empty pair of tags, without its inner key. Lines end
// in a carriage return.
TEST(PListWriter, DumpMarksKeysSetByTheEditingOperations)
{
    const auto list = LoadList({"<key>read</key>", "<string>x</string>", "<key>child</key>", "<dict>",
                                "<key>inner</key>", "<string>y</string>", "</dict>"});
    const auto root = list->GetDictionary();
    root->SetString(QStringLiteral("set"), QStringLiteral("z"));
    EXPECT_EQ(root->Dump(0).toStdString(), "<key>read</key>\r<nosearch/>\r<string>x</string>\r"
                                           "<key>child</key>\r<nosearch/>\r<dict>\r</dict>\r"
                                           "<key>set</key>\r<search/>\r<string>z</string>\r");
    const auto array = std::make_shared<VizuPListDict>();
    // The node was made by hand and has no parent to declare it an array, so the flag must be set
    // before appending; AppendString refuses a node that is not an array.
    array->isArray = true;
    array->AppendString(QStringLiteral("e"));
    EXPECT_EQ(array->Dump(2), QStringLiteral("\t\t<string>e</string>\r"));
}

} // namespace
