/*
 * Checks how a property list dictionary stores typed entries and gives them back. A table of
 * single setter calls runs on bare nodes and compares the type name and text they leave behind.
 * The remaining tests load one small list, work on its top dictionary and follow failures through
 * the error state of the file object that owns it. Besides calling getters, they look straight
 * into the node's types, values and searched maps, because a getter may convert the text or store
 * a default of its own.
 */
#include "library/plist/VizuPListDict.h"
#include "PListTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using plisttest::Flat;
using plisttest::LoadList;

// gtest builds a new fixture for each test, so entries changed or added by one test are not seen
// by the next. Failures of m_root are reported on m_list, which is why both are kept.
class PListValues : public ::testing::Test
{
protected:
    // Holds one entry for each kind the tests need. The text of s is neither a number, a
    // hexadecimal colour nor a date, so it drives the failing conversions, while n is a string
    // that does read as a number. The booleans come in two spellings, an empty element and an
    // element with upper-case text.
    VizuPListPtr m_list = LoadList(
        {"<key>s</key>", "<string>never</string>", "<key>b</key>", "<true/>", "<key>caps</key>",
         "<boolean>TRUE</boolean>", "<key>d</key>", "<date>2009-03-05T14:07:09Z</date>", "<key>n</key>",
         "<string>42</string>", "<key>i</key>", "<integer>17</integer>", "<key>dict</key>", "<dict/>",
         "<key>list</key>", "<array>", "<string>a</string>", "<string>b</string>", "</array>"});
    // Members are initialised in the order they are declared, so this has to stay below m_list.
    VizuPListDictPtr m_root = m_list->GetDictionary();

    // The message counts only while the error flag is set. An empty result therefore means that no
    // error is pending, whatever errorMessage may still hold.
    QString Error() const { return m_list->error ? m_list->errorMessage : QString(); }
};

// One setter call on an empty node, with the type name and the stored text it must leave.
struct TextCase
{
    // Becomes the last part of the gtest name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Has to write the key k, the one key the test body looks at, and passes on the setter's own
    // success result.
    std::function<bool(VizuPListDict&)> set;
    const char* type;
    QString text;
};

// gtest finds this by argument-dependent lookup and prints the name in failure messages; without
// it the parameter would appear as a dump of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class PListSetterText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(PListSetterText, StoresTypeAndText)
{
    const auto root = std::make_shared<VizuPListDict>();
    ASSERT_TRUE(GetParam().set(*root));
    EXPECT_EQ(root->GetType(QStringLiteral("k")), QString::fromLatin1(GetParam().type));
    EXPECT_EQ(root->values.Value(QStringLiteral("k")).ToText(), GetParam().text);
    // Setters also mark the key as searched. The append operations do not, as
    // AppendersNumberElements shows.
    EXPECT_TRUE(root->searched.HasKey(QStringLiteral("k")));
}

// Lives at namespace scope so that the lambdas in the table can use it without a capture.
const QString k = QStringLiteral("k");

// Integers are rounded to the nearest whole number, not cut off: 2.6 gives 3, -2.6 gives -3, and
// -0.2 gives 0 without a minus sign. A colour keeps its low 24 bits as six digits, so 0xAB010203
// loses AB and keeps the leading zero in 010203. A date is written with its local clock time and a
// Z, with no shift to UTC.
INSTANTIATE_TEST_SUITE_P(
    PListValues, PListSetterText,
    ::testing::Values(
        TextCase{"IntegerRoundsUp", [](VizuPListDict& n) { return n.SetInteger(k, 2.6); }, "integer", "3"},
        TextCase{"IntegerRoundsNegative", [](VizuPListDict& n) { return n.SetInteger(k, -2.6); }, "integer",
                 "-3"},
        TextCase{"IntegerZero", [](VizuPListDict& n) { return n.SetInteger(k, -0.2); }, "integer", "0"},
        TextCase{"Real", [](VizuPListDict& n) { return n.SetReal(k, 2.5); }, "real", "2.5"},
        TextCase{"Double", [](VizuPListDict& n) { return n.SetDouble(k, 0.1); }, "real", "0.1"},
        TextCase{"BooleanFalse", [](VizuPListDict& n) { return n.SetBoolean(k, false); }, "boolean", "false"},
        TextCase{"Color", [](VizuPListDict& n) { return n.SetColor(k, 0xFF0080); }, "string", "FF0080"},
        TextCase{"ColorSmallBytes", [](VizuPListDict& n) { return n.SetColor(k, 0xAB010203); }, "string",
                 "010203"},
        TextCase{"Date",
                 [](VizuPListDict& n) { return n.SetDate(k, QDateTime(QDate(2009, 3, 5), QTime(4, 7, 9))); },
                 "date", "2009-03-05T04:07:09Z"},
        TextCase{"DataUnchanged", [](VizuPListDict& n) { return n.SetData(k, QStringLiteral("<a&b>")); },
                 "data", "<a&b>"},
        TextCase{"String", [](VizuPListDict& n) { return n.SetString(k, QStringLiteral("x y")); }, "string",
                 "x y"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Number getters work from the stored text, so the string 42 reads as an integer and the integer
// 17 as a string or a real. A boolean yields 0 and raises no error. Setting r twice is accepted
// because the type stays real.
TEST_F(PListValues, NumbersReadBack)
{
    m_root->SetInteger(QStringLiteral("pos"), 2.6);
    m_root->SetInteger(QStringLiteral("neg"), -2.6);
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("pos")), 3);
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("neg")), -3);
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("n")), 42);
    EXPECT_EQ(m_root->GetString(QStringLiteral("i")), QStringLiteral("17"));
    EXPECT_DOUBLE_EQ(m_root->GetReal(QStringLiteral("i")), 17.0);
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("b")), 0);
    EXPECT_TRUE(Error().isEmpty());
    EXPECT_TRUE(m_root->SetReal(QStringLiteral("r"), 1.5));
    EXPECT_TRUE(m_root->SetReal(QStringLiteral("r"), 2.5));
    EXPECT_DOUBLE_EQ(m_root->GetDouble(QStringLiteral("r")), 2.5);
}

// The two refusals differ in result and message: a date gives -1 and a type mismatch, a container
// gives 0 and an illegal type. A caller cannot tell that 0 from a stored zero without looking at
// the error.
TEST_F(PListValues, NumberGettersRefuseDatesAndContainers)
{
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("d")), -1);
    EXPECT_EQ(Error(), QStringLiteral("Type Mismatch: d is a date"));
    EXPECT_DOUBLE_EQ(m_root->GetDouble(QStringLiteral("d")), -1.0);
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("dict")), 0);
    EXPECT_EQ(Error(), QStringLiteral("Illegal Type: dict is a dict"));
    EXPECT_DOUBLE_EQ(m_root->GetReal(QStringLiteral("list")), 0.0);
    EXPECT_EQ(Error(), QStringLiteral("Illegal Type: list is a array"));
}

// Reading an absent key is a write as well: the default is stored under that key with a type, and
// no error is raised. GetData is the odd one, since the entry it creates is typed as string and
// not data.
TEST_F(PListValues, AbsentKeysStoreTheirDefault)
{
    EXPECT_TRUE(m_root->GetBoolean(QStringLiteral("t")));
    EXPECT_EQ(m_root->values.Value(QStringLiteral("t")).ToText(), QStringLiteral("true"));
    EXPECT_FALSE(m_root->GetBoolean(QStringLiteral("f"), false));
    EXPECT_EQ(m_root->values.Value(QStringLiteral("f")).ToText(), QStringLiteral("false"));
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("count"), 7), 7);
    EXPECT_EQ(m_root->GetType(QStringLiteral("count")), QStringLiteral("integer"));
    EXPECT_EQ(m_root->GetData(QStringLiteral("blob")), QString());
    EXPECT_EQ(m_root->GetType(QStringLiteral("blob")), QStringLiteral("string"));
    EXPECT_EQ(m_root->GetColor(QStringLiteral("c")), 0u);
    EXPECT_EQ(m_root->values.Value(QStringLiteral("c")).ToText(), QStringLiteral("000000"));
    // The default date is not compared with a fixed time; validity and type are what count here.
    EXPECT_TRUE(m_root->GetDate(QStringLiteral("now")).isValid());
    EXPECT_EQ(m_root->GetType(QStringLiteral("now")), QStringLiteral("date"));
    EXPECT_TRUE(Error().isEmpty());
}

// The stored text is compared without regard to case, so TRUE reads as true. A string is refused
// with false and a type mismatch.
TEST_F(PListValues, Booleans)
{
    EXPECT_TRUE(m_root->GetBoolean(QStringLiteral("b")));
    EXPECT_TRUE(m_root->GetBoolean(QStringLiteral("caps")));
    EXPECT_FALSE(m_root->GetBoolean(QStringLiteral("s")));
    EXPECT_EQ(Error(), QStringLiteral("Type Mismatch: s is a string"));
}

TEST_F(PListValues, ColoursReadBack)
{
    m_root->SetColor(QStringLiteral("c1"), 0xFF0080);
    m_root->SetColor(QStringLiteral("c2"), 0x010203);
    EXPECT_EQ(m_root->GetColor(QStringLiteral("c1")), 0xFF0080u);
    EXPECT_EQ(m_root->GetColor(QStringLiteral("c2")), 0x010203u);
    // The type is checked before the text: 17 would be valid hexadecimal, yet an integer entry is
    // refused.
    EXPECT_EQ(m_root->GetColor(QStringLiteral("i")), 0u);
    EXPECT_EQ(Error(), QStringLiteral("Type Mismatch: i is a integer"));
    // Not hexadecimal: read as 0.
    EXPECT_EQ(m_root->GetColor(QStringLiteral("s")), 0u);
}

// The trailing Z is ignored on reading, just as it is written without conversion, so 14:07:09
// comes back as 14:07:09 local time in whatever zone the test runs.
TEST_F(PListValues, DatesReadBackInLocalTime)
{
    const QDateTime when(QDate(2009, 3, 5), QTime(14, 7, 9));
    m_root->SetDate(QStringLiteral("w"), when);
    EXPECT_EQ(m_root->values.Value(QStringLiteral("w")).ToText(), QStringLiteral("2009-03-05T14:07:09Z"));
    EXPECT_EQ(m_root->GetDate(QStringLiteral("w")), when);
    EXPECT_EQ(m_root->GetDate(QStringLiteral("d")), when);

    // Shorter texts in a string entry are accepted too: a missing time means midnight and missing
    // seconds mean zero.
    m_root->SetString(QStringLiteral("dayOnly"), QStringLiteral("2009-03-05"));
    EXPECT_EQ(m_root->GetDate(QStringLiteral("dayOnly")), QDateTime(QDate(2009, 3, 5), QTime(0, 0)));
    m_root->SetString(QStringLiteral("noSeconds"), QStringLiteral("2009-03-05T08:30"));
    EXPECT_EQ(m_root->GetDate(QStringLiteral("noSeconds")), QDateTime(QDate(2009, 3, 5), QTime(8, 30)));
    EXPECT_TRUE(Error().isEmpty());

    // Failures return an invalid date. Text that does not parse is quoted after its key in the
    // message, a container is refused by type, and a day that does not exist, such as 30 February,
    // is rejected instead of rolling over into March.
    EXPECT_FALSE(m_root->GetDate(QStringLiteral("s")).isValid());
    EXPECT_EQ(Error(), QStringLiteral("Could not create date object from s(never)"));
    EXPECT_FALSE(m_root->GetDate(QStringLiteral("dict")).isValid());
    EXPECT_EQ(Error(), QStringLiteral("Illegal Type: dict is a dict"));
    m_root->SetString(QStringLiteral("bad"), QStringLiteral("2009-02-30"));
    EXPECT_FALSE(m_root->GetDate(QStringLiteral("bad")).isValid());
}

// SetString leaves a boolean entry as it was, whereas SetData overwrites the same entry and turns
// its type into data.
TEST_F(PListValues, SettersKeepTheTypeOfAnExistingKey)
{
    EXPECT_FALSE(m_root->SetString(QStringLiteral("b"), QStringLiteral("x")));
    EXPECT_EQ(Error(), QStringLiteral("Type Mismatch: b is a boolean"));
    EXPECT_EQ(m_root->GetType(QStringLiteral("b")), QStringLiteral("boolean"));
    EXPECT_TRUE(m_root->SetData(QStringLiteral("b"), QStringLiteral("x")));
    EXPECT_EQ(m_root->GetType(QStringLiteral("b")), QStringLiteral("data"));
    // A colour is a string, so each may overwrite the other.
    EXPECT_TRUE(m_root->SetColor(QStringLiteral("s"), 0x123456));
    EXPECT_TRUE(m_root->SetString(QStringLiteral("s"), QStringLiteral("again")));
}

// Retyping by SetData stops at containers, so the array keeps its two elements.
TEST_F(PListValues, SetDataRefusesAContainer)
{
    EXPECT_FALSE(m_root->SetData(QStringLiteral("list"), QStringLiteral("x")));
    EXPECT_EQ(Error(), QStringLiteral("Type Mismatch: list is a array"));
    EXPECT_EQ(m_root->child(QStringLiteral("list"))->count(), 2);
}

// A container counts as a missing key for GetValue. The successful read that follows clears the
// error flag left by the first call.
TEST_F(PListValues, GetValueOfAContainer)
{
    EXPECT_EQ(m_root->GetValue(QStringLiteral("dict")), QString());
    EXPECT_EQ(Error(), QStringLiteral("Key dict does not exist"));
    EXPECT_EQ(m_root->GetValue(QStringLiteral("d")), QStringLiteral("2009-03-05T14:07:09Z"));
    EXPECT_TRUE(Error().isEmpty());
}

TEST_F(PListValues, AppendersNumberElements)
{
    m_root->AddArray(QStringLiteral("arr"));
    const auto array = m_root->child(QStringLiteral("arr"));
    EXPECT_TRUE(array->AppendString(QStringLiteral("a")));
    EXPECT_TRUE(array->AppendInteger(7));
    EXPECT_TRUE(array->AppendDouble(1.5));
    EXPECT_EQ(Flat(*array), QStringLiteral("0:string=a;1:integer=7;2:double=1.5;"));
    // indexOf holds the number of the last element added, not the count: three elements leave it
    // at 2, and the next one becomes 3.
    EXPECT_EQ(array->indexOf, 2);
    EXPECT_FALSE(array->searched.HasKey(QStringLiteral("0")));
    const auto inner = array->AppendDict();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->name, QStringLiteral("3"));
    EXPECT_EQ(array->index(3), inner);

    EXPECT_FALSE(m_root->AppendString(QStringLiteral("x")));
    EXPECT_EQ(Error(), QStringLiteral("root is not an array"));
}

// The list starts as a, b; c becomes element 2, and removing 1 leaves 0 and 2. The next append
// must take 3. Numbering by count would give 2 and overwrite c.
TEST_F(PListValues, AppendAfterRemovalKeepsExistingElements)
{
    const auto array = m_root->child(QStringLiteral("list"));
    array->AppendString(QStringLiteral("c"));
    array->Remove(1);
    ASSERT_TRUE(array->AppendString(QStringLiteral("d")));
    EXPECT_EQ(Flat(*array), QStringLiteral("0:string=a;2:string=c;3:string=d;"));
}

// Appends a nested array holding an inclusive range of the list, so 1 to 1 gives just b. The range
// 5 to 10 of three entries yields the whole list, while an empty list or a start of -1 yields an
// empty array.
TEST_F(PListValues, AppendList)
{
    const QStringList abc{"a", "b", "c"};
    m_root->AddArray(QStringLiteral("arr"));
    const auto array = m_root->child(QStringLiteral("arr"));
    array->AppendList(abc, 1, 1);
    array->AppendList(abc, 5, 10);
    array->AppendList({}, 0, 3);
    array->AppendList(abc, -1, 2);
    EXPECT_EQ(Flat(*array), QStringLiteral("0:array{0:string=b;};1:array{0:string=a;1:string=b;2:string=c;};"
                                           "2:array{};3:array{};"));
}

// Unlike SetString, this replaces an entry of another type: the string s becomes an array holding
// elements 0 to 1 inclusive.
TEST_F(PListValues, SetListReplacesAKey)
{
    m_root->SetList(QStringLiteral("s"), {"a", "b"}, 0, 1);
    EXPECT_EQ(m_root->GetType(QStringLiteral("s")), QStringLiteral("array"));
    EXPECT_EQ(Flat(*m_root->child(QStringLiteral("s"))), QStringLiteral("0:string=a;1:string=b;"));
    EXPECT_TRUE(m_root->searched.HasKey(QStringLiteral("s")));
}

// The output list is emptied first, so stale goes away. The last argument is the position of the
// first element: with 1, an empty string fills position 0. An absent key gives an empty list and
// leaves a new entry of type dict behind.
TEST_F(PListValues, GetList)
{
    QStringList list{"stale"};
    m_root->GetList(QStringLiteral("list"), list, 0);
    EXPECT_EQ(list, QStringList({"a", "b"}));
    m_root->GetList(QStringLiteral("list"), list, 1);
    EXPECT_EQ(list, QStringList({"", "a", "b"}));
    m_root->GetList(QStringLiteral("absent"), list, 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(m_root->GetType(QStringLiteral("absent")), QStringLiteral("dict"));
}

TEST_F(PListValues, GetListOfSomethingElseEnds)
{
    // A dictionary whose keys are not element numbers, and a leaf.
    m_root->child(QStringLiteral("dict"))->SetString(QStringLiteral("name"), QStringLiteral("x"));
    QStringList list;
    // The filler for position 0 is still delivered although no element is found, so the result has
    // one empty string and not zero entries.
    m_root->GetList(QStringLiteral("dict"), list, 1);
    EXPECT_EQ(list, QStringList{""});
    EXPECT_EQ(Error(), QStringLiteral("dict is not an array"));
    m_root->GetList(QStringLiteral("s"), list, 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(Error(), QStringLiteral("s is not an array"));
    EXPECT_EQ(m_root->GetString(QStringLiteral("s")), QStringLiteral("never"));
}

} // namespace
