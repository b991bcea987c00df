#include "library/localization/VizuLocalizationStore.h"

#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SmallStore : public VizuLocalizationStore
{
public:
    SmallStore() : VizuLocalizationStore(QStringLiteral("VizuLocalization_English"), "en_US", "English (US)")
    {
    }
};

TEST(VizuLocalizationStore, FirstNonEmptyTextWins)
{
    qmtest::LocalizationLogCapture log;
    SmallStore store;
    store.SetString("OK>>Caption", "OK");
    store.SetString("ok>>caption", "Okay");
    EXPECT_EQ(store.GetString("OK>>Caption"), "OK");
    EXPECT_EQ(log.Count("VizuLocalization_English.SetString : Already defined localization key: ok>>caption"),
              1);

    store.SetKeyboardShortcut("FileSave", "");
    store.SetKeyboardShortcut("FileSave", "Cmd+S");
    EXPECT_EQ(store.GetKeyboardShortcut("FileSave"), "Cmd+S");
    EXPECT_EQ(log.Lines().size(), 1);
}

TEST(VizuLocalizationStore, EmptyShortcutIsAKey)
{
    SmallStore store;
    store.SetKeyboardShortcut("FileClose", "");
    EXPECT_TRUE(store.HasKey("FileClose>>KeyboardShortcut"));
    EXPECT_EQ(store.GetKeyboardShortcut("FileClose"), "");
    EXPECT_FALSE(store.HasKey("Never"));
    EXPECT_EQ(store.GetString("Never"), "");
}

TEST(VizuLocalizationStore, KeysListedOnceAndClearEmpties)
{
    SmallStore store;
    store.SetString("A>>Caption", "a");
    store.SetString("B>>Caption", "b");
    EXPECT_EQ(store.GetKeys(), (QStringList{"A>>Caption", "B>>Caption"}));
    store.SetString("C>>Caption", "c");
    EXPECT_EQ(store.GetKeys().size(), 2);
    store.Clear();
    EXPECT_TRUE(store.GetKeys().isEmpty());
    EXPECT_FALSE(store.HasKey("A>>Caption"));
}

} // namespace
