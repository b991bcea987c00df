#include "library/plist/VizuPListDict.h"
#include "PListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using plisttest::Flat;
using plisttest::LoadList;

class PListCopy : public ::testing::Test
{
protected:
    VizuPListPtr m_list = LoadList({"<key>s</key>",
                                    "<string>text</string>",
                                    "<key>n</key>",
                                    "<integer>5</integer>",
                                    "<key>src</key>",
                                    "<dict>",
                                    "<key>inner</key>",
                                    "<dict>",
                                    "<key>x</key>",
                                    "<real>1.5</real>",
                                    "</dict>",
                                    "<key>flag</key>",
                                    "<false/>",
                                    "</dict>",
                                    "<key>target</key>",
                                    "<dict>",
                                    "<key>flag</key>",
                                    "<true/>",
                                    "<key>inner</key>",
                                    "<string>leaf</string>",
                                    "</dict>",
                                    "<key>arr</key>",
                                    "<array>",
                                    "<string>a</string>",
                                    "</array>",
                                    "<key>empty</key>",
                                    "<dict/>"});
    VizuPListDictPtr m_root = m_list->GetDictionary();

    QString Error() const { return m_list->error ? m_list->errorMessage : QString(); }
};

TEST_F(PListCopy, CopyKeepsTheSourceAndIsDeep)
{
    const auto dest = m_root->child(QStringLiteral("copyHere"));
    m_root->Copy(QStringLiteral("src"), dest);
    EXPECT_EQ(Flat(*dest), QStringLiteral("src:dict{inner:dict{x:real=1.5;};flag:boolean=false;};"));
    EXPECT_TRUE(m_root->Exists(QStringLiteral("src")));
    dest->child(QStringLiteral("src"))->child(QStringLiteral("inner"))->SetReal(QStringLiteral("x"), 9);
    EXPECT_DOUBLE_EQ(
        m_root->child(QStringLiteral("src"))->child(QStringLiteral("inner"))->GetReal(QStringLiteral("x")),
        1.5);
    // The source container's cursor is left at its end.
    const auto src = m_root->child(QStringLiteral("src"));
    EXPECT_TRUE(src->eof);
    EXPECT_EQ(src->currentIndex, 0);
}

TEST_F(PListCopy, MoveRemovesTheSource)
{
    const auto dest = m_root->child(QStringLiteral("moveHere"));
    m_root->Move(QStringLiteral("s"), dest);
    EXPECT_FALSE(m_root->Exists(QStringLiteral("s")));
    EXPECT_EQ(dest->GetString(QStringLiteral("s")), QStringLiteral("text"));
    EXPECT_TRUE(Error().isEmpty());
}

TEST_F(PListCopy, Refusals)
{
    m_root->Move(QStringLiteral("s"), nullptr);
    EXPECT_EQ(Error(), QStringLiteral("Destination is nil"));
    EXPECT_TRUE(m_root->Exists(QStringLiteral("s")));
    m_root->Copy(QStringLiteral("missing"), m_root->child(QStringLiteral("empty")));
    EXPECT_EQ(Error(), QStringLiteral("Source does not exist."));
    m_root->Rename(QStringLiteral("missing"), QStringLiteral("other"));
    EXPECT_EQ(Error(), QStringLiteral("Source does not exist."));
    m_root->Rename(QStringLiteral("s"), QStringLiteral("S"));
    EXPECT_EQ(Error(), QStringLiteral("Key S already exists."));
    EXPECT_EQ(m_root->GetString(QStringLiteral("s")), QStringLiteral("text"));
}

TEST_F(PListCopy, RenameInADictionary)
{
    m_root->Rename(QStringLiteral("src"), QStringLiteral("renamed"));
    EXPECT_FALSE(m_root->Exists(QStringLiteral("src")));
    EXPECT_EQ(Flat(*m_root->child(QStringLiteral("renamed"))),
              QStringLiteral("inner:dict{x:real=1.5;};flag:boolean=false;"));
    m_root->Rename(QStringLiteral("n"), QStringLiteral("number"));
    EXPECT_EQ(m_root->GetInteger(QStringLiteral("number")), 5);
    EXPECT_FALSE(m_root->Exists(QStringLiteral("n")));
}

TEST_F(PListCopy, IntoAnArrayAppends)
{
    const auto array = m_root->child(QStringLiteral("arr"));
    m_root->Move(QStringLiteral("s"), array, false, QStringLiteral("ignored"));
    m_root->Copy(QStringLiteral("src"), array);
    EXPECT_EQ(
        Flat(*array),
        QStringLiteral("0:string=a;1:string=text;2:dict{inner:dict{x:real=1.5;};flag:boolean=false;};"));
    // Renaming an element appends it at the end and drops the old one.
    array->Rename(QStringLiteral("0"), QStringLiteral("new"));
    EXPECT_EQ(
        Flat(*array),
        QStringLiteral("1:string=text;2:dict{inner:dict{x:real=1.5;};flag:boolean=false;};3:string=a;"));
}

TEST_F(PListCopy, EmptyContainerCopiesWithoutError)
{
    const auto dest = m_root->child(QStringLiteral("copyHere"));
    m_root->Copy(QStringLiteral("empty"), dest);
    EXPECT_EQ(Flat(*dest), QStringLiteral("empty:dict{};"));
    EXPECT_TRUE(Error().isEmpty());
}

TEST_F(PListCopy, OntoAnExistingContainerMerges)
{
    m_root->Copy(QStringLiteral("src"), m_root->child(QStringLiteral("holder")));
    const auto holder = m_root->child(QStringLiteral("holder"));
    // "target" holds flag (boolean) and inner (a string): flag is overwritten, inner refused.
    m_root->child(QStringLiteral("src"))
        ->Copy(QStringLiteral("flag"), m_root->child(QStringLiteral("target")));
    EXPECT_FALSE(m_root->child(QStringLiteral("target"))->GetBoolean(QStringLiteral("flag")));
    m_root->Move(QStringLiteral("src"), m_root, false, QStringLiteral("target"));
    EXPECT_EQ(m_root->child(QStringLiteral("target"))->GetString(QStringLiteral("inner")),
              QStringLiteral("leaf"));
    EXPECT_TRUE(holder->Exists(QStringLiteral("src")));
}

TEST_F(PListCopy, MoveKeepsTheSourceWhenTheCopyWasRefused)
{
    // "inner" cannot become a container at the target, so nothing is lost.
    m_root->Move(QStringLiteral("src"), m_root, true, QStringLiteral("target"));
    EXPECT_TRUE(m_root->Exists(QStringLiteral("src")));
    // A string onto a boolean key is refused; the source stays too.
    m_root->child(QStringLiteral("target"))
        ->Move(QStringLiteral("inner"), m_root->child(QStringLiteral("src")), true, QStringLiteral("flag"));
    EXPECT_EQ(Error(), QStringLiteral("Type Mismatch: flag is a boolean"));
    EXPECT_TRUE(m_root->child(QStringLiteral("target"))->Exists(QStringLiteral("inner")));
}

TEST_F(PListCopy, AppendedDoublesHaveNoCopyRule)
{
    const auto array = m_root->child(QStringLiteral("arr"));
    array->AppendDouble(2.5);
    const auto dest = m_root->child(QStringLiteral("copyHere"));
    m_root->Copy(QStringLiteral("arr"), dest);
    EXPECT_EQ(Flat(*dest), QStringLiteral("arr:dict{0:string=a;};"));
}

TEST_F(PListCopy, IntoItselfIsRefused)
{
    const auto src = m_root->child(QStringLiteral("src"));
    m_root->Copy(QStringLiteral("src"), src->child(QStringLiteral("inner")));
    EXPECT_TRUE(m_list->error);
    EXPECT_EQ(Flat(*src), QStringLiteral("inner:dict{x:real=1.5;};flag:boolean=false;"));
}

} // namespace
