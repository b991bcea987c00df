/*
 * Checks the tree nodes by themselves: lookup and adding of children, the cursor over keys,
 * removal, paths and teardown. Most tests build a small tree with LoadList and start from its
 * root. When a node refuses a call, the reason is read from error and errorMessage on the list, so
 * the tests keep the list at hand. Keys are compared without regard to case, and in an array they
 * are numbers written as text.
 */
#include "library/plist/VizuPListDict.h"
#include "PListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using plisttest::LoadList;

TEST(PListNode, FreshNodeIsEmpty)
{
    const auto node = std::make_shared<VizuPListDict>();
    EXPECT_EQ(node->count(), 0);
    EXPECT_FALSE(node->Exists(QStringLiteral("a")));
    EXPECT_FALSE(node->index(0));
    EXPECT_EQ(node->indexOf, -1);
    EXPECT_FALSE(node->isArray);
}

TEST(PListNode, CursorOnAnEmptyNode)
{
    const auto node = std::make_shared<VizuPListDict>();
    node->MoveFirst();
    EXPECT_TRUE(node->CurrentKey().isEmpty());
    EXPECT_TRUE(node->eof);
    // Cleared by hand, so that the check below sees eof set anew and not left over from before.
    node->eof = false;
    node->MoveLast();
    // MoveLast goes to count minus one, here -1. This must be checked before CurrentKey, because
    // that call moves the cursor: it finds no key and leaves currentIndex at 0.
    EXPECT_EQ(node->currentIndex, -1);
    EXPECT_TRUE(node->CurrentKey().isEmpty());
    EXPECT_TRUE(node->eof);
    EXPECT_EQ(node->currentIndex, 0);
}

TEST(PListNode, CursorWalksKeysInOrder)
{
    const auto list = LoadList(
        {"<key>b</key>", "<string>1</string>", "<key>a</key>", "<dict/>", "<key>c</key>", "<true/>"});
    const auto root = list->GetDictionary();
    QStringList keys;
    root->MoveFirst();
    while (!root->eof) {
        keys << root->CurrentKey();
        root->MoveNext();
    }
    EXPECT_EQ(keys, QStringList({"b", "a", "c"}));
    // Passing the last key sets eof and puts the cursor back to 0, so currentIndex alone cannot
    // tell the end from the start.
    EXPECT_EQ(root->currentIndex, 0);
    // After a finished walk MoveLast keeps eof and CurrentKey still answers.
    root->MoveLast();
    EXPECT_TRUE(root->eof);
    EXPECT_EQ(root->CurrentKey(), QStringLiteral("c"));
}

TEST(PListNode, ChildAddsAMissingDictionaryOnce)
{
    const auto list = LoadList({"<key>s</key>", "<string>x</string>"});
    const auto root = list->GetDictionary();
    const auto made = root->child(QStringLiteral("new"));
    ASSERT_TRUE(made);
    EXPECT_EQ(root->count(), 2);
    EXPECT_EQ(root->GetType(QStringLiteral("new")), QStringLiteral("dict"));
    EXPECT_TRUE(root->searched.HasKey(QStringLiteral("new")));
    EXPECT_EQ(made->name, QStringLiteral("new"));
    EXPECT_EQ(made->parent.lock(), root);
    // Another spelling finds the node made above instead of adding a third key.
    EXPECT_EQ(root->child(QStringLiteral("NEW")), made);
    EXPECT_EQ(root->count(), 2);
    EXPECT_FALSE(list->error);

    // A key held by a leaf has no child and none can be made.
    EXPECT_FALSE(root->child(QStringLiteral("s")));
    EXPECT_TRUE(list->error);
    EXPECT_EQ(list->errorMessage, QStringLiteral("Child exists: s already exists"));
}

TEST(PListNode, KeysDifferingInCaseAreOneKey)
{
    const auto list = LoadList({});
    const auto root = list->GetDictionary();
    root->AddChild(QStringLiteral("name"));
    EXPECT_FALSE(list->error);
    root->AddChild(QStringLiteral("Name"));
    // The message uses the spelling asked for, not the one stored.
    EXPECT_EQ(list->errorMessage, QStringLiteral("Child exists: Name already exists"));
    EXPECT_FALSE(root->AddArray(QStringLiteral("NAME")));
    EXPECT_EQ(list->errorMessage, QStringLiteral("Array exists: NAME already exists"));
    EXPECT_EQ(root->count(), 1);
    EXPECT_TRUE(root->AddArray(QStringLiteral("list")));
    EXPECT_TRUE(root->child(QStringLiteral("LIST"))->isArray);
}

TEST(PListNode, IndexFindsContainerElementsOnly)
{
    const auto list =
        LoadList({"<key>dicts</key>", "<array>", "<dict/>", "<dict/>", "<dict>", "<key>k</key>",
                  "<string>v</string>", "</dict>", "</array>", "<key>strings</key>", "<array>",
                  "<string>a</string>", "<string>b</string>", "<string>c</string>", "</array>"});
    const auto root = list->GetDictionary();
    const auto third = root->child(QStringLiteral("dicts"))->index(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetString(QStringLiteral("k")), QStringLiteral("v"));
    const auto strings = root->child(QStringLiteral("strings"));
    // Element 2 is the string c. Leaves take up a number but index returns only containers, so the
    // result is null although count is 3.
    EXPECT_FALSE(strings->index(2));
    EXPECT_EQ(strings->count(), 3);
}

TEST(PListNode, RemoveDoesNotRenumber)
{
    const auto list = LoadList(
        {"<key>l</key>", "<array>", "<string>a</string>", "<dict/>", "<string>c</string>", "</array>"});
    const auto array = list->GetDictionary()->child(QStringLiteral("l"));
    // Takes out the dictionary. The other keys stay 0 and 2 while count drops to 2, so a loop from
    // 0 to count minus one would miss c.
    array->Remove(1);
    EXPECT_EQ(array->count(), 2);
    EXPECT_TRUE(array->Exists(QStringLiteral("0")));
    EXPECT_FALSE(array->Exists(QStringLiteral("1")));
    EXPECT_FALSE(array->index(1));
    EXPECT_EQ(array->GetString(QStringLiteral("2")), QStringLiteral("c"));
    array->Remove(QStringLiteral("missing"));
    EXPECT_EQ(array->count(), 2);
}

TEST(PListNode, AbsolutePaths)
{
    const auto list = LoadList({"<key>a</key>", "<dict>", "<key>b</key>", "<dict/>", "<key>Root</key>",
                                "<dict>", "<key>c</key>", "<dict/>", "</dict>", "</dict>", "<key>list</key>",
                                "<array>", "<dict/>", "</array>"});
    const auto root = list->GetDictionary();
    // The top node carries the name root, and the climb through the parents stops at that name in
    // any case. That is why c, which lies under a and Root, gives a path without a below.
    EXPECT_EQ(root->AbsolutePath(), QStringLiteral(":root"));
    const auto a = root->child(QStringLiteral("a"));
    EXPECT_EQ(a->child(QStringLiteral("b"))->AbsolutePath(), QStringLiteral(":root:a:b"));
    EXPECT_EQ(root->child(QStringLiteral("list"))->index(0)->AbsolutePath(), QStringLiteral(":root:list:0"));
    // A container keyed "root" ends the walk where it stands.
    EXPECT_EQ(a->child(QStringLiteral("Root"))->child(QStringLiteral("c"))->AbsolutePath(),
              QStringLiteral(":root:c"));
}

TEST(PListNode, ChecksReportThroughTheErrorPair)
{
    const auto list = LoadList({"<key>s</key>", "<string>x</string>", "<key>d</key>", "<dict/>"});
    const auto root = list->GetDictionary();
    EXPECT_FALSE(root->CheckArray());
    EXPECT_EQ(list->errorMessage, QStringLiteral("root is not an array"));
    // The key d is in the tree, but as a container; GetValue looks only at leaves and reports it
    // as missing.
    EXPECT_EQ(root->GetValue(QStringLiteral("d")), QString());
    EXPECT_EQ(list->errorMessage, QStringLiteral("Key d does not exist"));
    // The setter does not change the type of a leaf: s was read as a string, so the call returns
    // false.
    EXPECT_FALSE(root->SetInteger(QStringLiteral("s"), 1));
    EXPECT_EQ(list->errorMessage, QStringLiteral("Type Mismatch: s is a string"));
}

TEST(PListNode, SecondTeardownDoesNothingMore)
{
    const auto list = LoadList({"<key>d</key>", "<dict>", "<key>a</key>", "<string>x</string>", "</dict>"});
    const auto root = list->GetDictionary();
    const auto d = root->child(QStringLiteral("d"));
    // Called on the root itself, not through the list. It reaches down into d, which the test
    // keeps alive to see that it was emptied too.
    root->Destructor();
    EXPECT_EQ(root->count(), 0);
    EXPECT_EQ(d->count(), 0);
    EXPECT_FALSE(root->index(0));
    root->Destructor();
    EXPECT_EQ(root->count(), 0);
}

} // namespace
