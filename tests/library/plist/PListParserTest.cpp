/*
 * Pins down how the parser turns lines into nodes, odd cases included. Parse takes the lines of
 * the top dictionary's body and returns the root, and Flat writes the tree as one text to compare.
 * The table covers single inputs that way; the tests after it check counters, parents, written
 * output and the exception for deep nesting. Reading goes line by line, so blanks and the place of
 * line breaks change the result.
 */
#include "framework/Exceptions.h"
#include "library/plist/VizuPListDict.h"
#include "PListTestSupport.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using plisttest::Flat;
using plisttest::Parse;

// In expected, a leaf is key:type=value; and a container is key:type{...};. A leaf without an
// equals sign has a type but no value, which differs from an empty value.
struct ParseCase
{
    const char* name;
    QStringList lines; // the body of the top dictionary
    QString expected;  // Flat() of the top node
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
    return os << c.name;
}

// Array keys come from lines, not from values. In ArrayKeysCountLines a gets 0, the empty line
// uses up 1, and b and c share a line and so the key 2, where c replaces b. Only 0 and 2 are left.
class PListParseTable : public ::testing::TestWithParam<ParseCase>
{
};

// A value stays open until its closing tag. In BlankBeforeSlashOpensValueThatNeverCloses the type
// becomes true with a trailing blank, no closing tag matches, and the remaining lines are
// swallowed, so one entry without a value is left.
TEST_P(PListParseTable, ReadsTheTreeTheLineRulesGive)
{
    const auto root = Parse(GetParam().lines);
    EXPECT_EQ(Flat(*root).toStdString(), GetParam().expected.toStdString());
}

// Each case is one quirk of the line parser, written as the rules read it.
const ParseCase kCases[] = {
    {"UsualLayout",
     {"\t<key>a</key>", "\t<string>x</string>", "\t<key>n</key>", "\t<integer>5</integer>", "\t<key>r</key>",
      "\t<real>1.5</real>", "\t<key>d</key>", "\t<date>2010-04-30T12:34:56Z</date>", "</dict>"},
     "a:string=x;n:integer=5;r:real=1.5;d:date=2010-04-30T12:34:56Z;"},
    {"KeyAndValueOnOneLine", {"<key>a</key><string>x</string>"}, "a:string=x;"},
    {"EmptyStringElement", {"<key>a</key><string></string>"}, "a:string=;"},
    {"BlankBetweenKeyAndValueKeepsLineWhole",
     {"<key>a</key> <string>x</string>", "<string>y</string>"},
     "a</key> <string>x</string>:string=y;"},
    {"StringOverTwoLinesLosesLeadingTabs",
     {"<key>s</key>", "<string>one", "\t\ttwo</string>", "<key>k</key>", "<string>v</string>"},
     "s:string=one\rtwo\r;k:string=v;"},
    {"StringClosedOnALineOfItsOwn",
     {"<key>s</key>", "<string>one", "two", "</string>", "<key>k</key>", "<string>v</string>"},
     "s:string=one\rtwo\r;k:string=v;"},
    {"DataLinesJoinedWithNothingBetween",
     {"<key>d</key>", "\t<data>", "\tAAEC", "\tAwQF", "\t</data>"},
     "d:data=AAECAwQF;"},
    {"BooleansInAnyCase", {"<key>t</key><true/>", "<key>f</key><FALSE/>"}, "t:boolean=true;f:boolean=false;"},
    {"BlankBeforeSlashOpensValueThatNeverCloses",
     {"<key>t</key><true />", "<key>u</key>", "<string>x</string>", "</dict>", "<key>after</key>",
      "<string>y</string>"},
     "t:true ;"},
    {"SelfClosingStringSwallowsTheRest",
     {"<key>s</key>", "<string/>", "<key>k</key>", "<integer>1</integer>"},
     "s:string;"},
    {"SelfClosingContainersAreEmptyChildren",
     {"<key>d</key>", "<dict/>", "<key>a</key>", "<array/>", "<key>x</key>", "<string>y</string>"},
     "d:dict{};a:array{};x:string=y;"},
    {"OpenAndCloseOnOneLineReadsFollowingLines",
     {"<key>d</key>", "<dict></dict>", "<key>in</key>", "<string>v</string>", "</dict>", "<key>out</key>",
      "<string>w</string>"},
     "d:dict{in:string=v;};out:string=w;"},
    {"FieldsAfterOpeningContainerGoToParent",
     {"<key>d</key><dict><key>after</key>", "<key>in</key>", "<string>v</string>", "</dict>",
      "<string>w</string>"},
     "d:dict{in:string=v;};after:string=w;"},
    {"ClosingTagFollowedByKeyDoesNotEnd",
     {"<key>d</key>", "<dict>", "<key>a</key>", "<string>1</string>", "</dict><key>x</key>",
      "<string>2</string>", "</dict>", "<key>y</key>", "<string>3</string>"},
     "d:dict{a:string=1;x:string=2;};y:string=3;"},
    {"BlanksBeforeTagAreMisread", {"  <key>a</key>", "  <string>x</string>"}, ":  <key;"},
    {"ClosingTagWithTrailingBlankDoesNotEnd",
     {"<key>d</key>", "<dict>", "<key>a</key>", "<string>1</string>", "</dict> ", "<key>b</key>",
      "<string>2</string>", "</dict>", "<key>c</key>", "<string>3</string>"},
     "d:dict{a:/dict=1;};c:string=3;"},
    {"EntitiesDecodedOnce",
     {"<key>e</key>", "<string>&lt;x&GT; &amp; &amp;lt; &quot;</string>"},
     "e:string=<x> & &lt; &quot;;"},
    {"EntitiesInMultiLineValue", {"<key>e</key>", "<string>&lt;a", "b&gt;</string>"}, "e:string=<a\rb>\r;"},
    {"KeyEntitiesDecoded", {"<key>a&lt;b&amp;c</key>", "<string>v</string>"}, "a<b&c:string=v;"},
    {"ArrayKeysCountLines",
     {"<key>l</key>", "<array>", "<string>a</string>", "", "<string>b</string><string>c</string>",
      "</array>"},
     "l:array{0:string=a;2:string=c;};"},
    {"ValueBeforeAnyKey", {"<string>x</string>"}, ":string=x;"},
    {"RepeatedLeafKeyReplaces",
     {"<key>a</key>", "<string>x</string>", "<key>A</key>", "<integer>2</integer>"},
     "a:integer=2;"},
    {"CommentTakenForOpeningTag",
     {"<!-- note -->", "<key>a</key>", "<string>x</string>", "</dict>"},
     ":!-- note --;"},
    {"EndInsideNestedContainers",
     {"<key>d</key>", "<dict>", "<key>l</key>", "<array>", "<string>x</string>"},
     "d:dict{l:array{0:string=x;};};"},
    {"TagsInAnyCase", {"<KEY>a</Key>", "<String>x</STRING>", "</DICT>", "<key>b</key>"}, "a:String=x;"},
    {"KeyWithoutClosingTag", {"<key>abc", "<string>x</string>"}, "abc:string=x;"},
    {"LinesAfterClosingTagAreNotRead",
     {"<key>a</key>", "<string>x</string>", "</dict>", "<key>b</key>", "<string>y</string>"},
     "a:string=x;"},
};

// A container ends only at a line with nothing after its closing tag. In
// OpenAndCloseOnOneLineReadsFollowingLines both tags share a line, so d stays open and takes the
// key in; the next closing line ends it, and out lands in the top node.
INSTANTIATE_TEST_SUITE_P(Quirks, PListParseTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(PListParser, ArrayCounterEndsAtElementCount)
{
    const auto root = Parse({"<key>l</key>", "<array>", "\t<string>a</string>", "\t<integer>1</integer>",
                             "\t<true/>", "</array>"});
    const auto list = root->child(QStringLiteral("l"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isArray);
    // The elements have the keys 0, 1 and 2, and the counter ends one past the last. An empty line
    // raises it too, so it equals count only when each line holds one element.
    EXPECT_EQ(list->indexOf, 3);
    EXPECT_EQ(list->count(), 3);
}

TEST(PListParser, RepeatedContainerKeyAddsSecondChild)
{
    const auto root = Parse({"<key>d</key>", "<dict>", "<key>a</key>", "<string>1</string>", "</dict>",
                             "<key>d</key>", "<dict>", "<key>b</key>", "<string>2</string>", "</dict>"});
    // Counts keys, not containers: both dictionaries share the key d.
    EXPECT_EQ(root->count(), 1);
    // Lookups take the first child; both are written after one key line.
    EXPECT_EQ(root->child(QStringLiteral("d"))->GetString(QStringLiteral("a")), QStringLiteral("1"));
    QString text;
    QTextStream out(&text);
    // At depth 0 the top keys get no tab and the contents of each dictionary get one. The root
    // writes its entries but no tags of its own.
    root->Write(out, 0);
    out.flush();
    EXPECT_EQ(text, QStringLiteral("<key>d</key>\n<dict>\n\t<key>a</key>\n\t<string>1</string>\n</dict>\n"
                                   "<dict>\n\t<key>b</key>\n\t<string>2</string>\n</dict>\n"));
    // Remove takes the last one.
    root->Remove(QStringLiteral("d"));
    // One Remove is enough for the key to be gone, although two containers shared it.
    EXPECT_FALSE(root->Exists(QStringLiteral("d")));
}

TEST(PListParser, ChildrenKnowTheirPlace)
{
    const auto root =
        Parse({"<key>a</key>", "<dict>", "<key>list</key>", "<array>", "<dict/>", "</array>", "</dict>"});
    const auto a = root->child(QStringLiteral("a"));
    const auto list = a->child(QStringLiteral("list"));
    const auto element = list->index(0);
    // Unlike child, index adds nothing and gives null for a missing element. This also catches a
    // wrong key in the two lookups above, which would hand back a new, empty dictionary.
    ASSERT_TRUE(element);
    EXPECT_EQ(element->parent.lock(), list);
    EXPECT_EQ(element->AbsolutePath(), QStringLiteral(":root:a:list:0"));
    EXPECT_FALSE(element->isArray);
    EXPECT_TRUE(list->isArray);
}

TEST(PListParser, NestingTooDeepStopsWithAnErrorInsteadOfOverflowing)
{
    QStringList lines;
    // Each pair of lines opens one more level and none is closed. The parser has to give up at a
    // limit of its own, before 5000 levels use up the stack.
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("<key>k</key>") << QStringLiteral("<dict>");
    EXPECT_THROW(Parse(lines), RuntimeException);
}

} // namespace
