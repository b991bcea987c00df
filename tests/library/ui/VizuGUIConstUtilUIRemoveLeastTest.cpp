// The least remove question: its texts in English and German, the answer
// remembered under its never-show key, and the box that remembers it,
// answered by the dialog script.
#include "common/TestHome.h"
#include "framework/Dictionary.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_RemoveLeast.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

// The key goes both to the preference setup and to Ask, so what the box stores and what the tests
// read back is the same entry.
const QString kKey = QStringLiteral("QM1.2.2_NeverShowWarning_RemoveNote");

class Printed : public VizuPrintObj
{
public:
    QString ToString() override { return QStringLiteral("Check the headline"); }
};

// Each test asks through a scripted dialog: the script keeps a copy of the request in asked and
// gives back answer, so a test sets answer, calls Ask and then reads what would have been shown.
// The script, the languages and the preferences are program-wide, which is why TearDown takes them
// down again.
class RemoveQuestionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuConstUtil_Busy::Setup();
        // Both folders are set before LoadAllPrefs, so the loading looks into fresh temporary
        // folders instead of those of whoever runs the tests.
        VizuModule_FolderItem::g_PrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("machine")));
        VizuModule_Preferences::Setup({kKey}, std::make_shared<Dictionary>(), std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
        Language(false);
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const DialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        // The script holds this fixture's address, so it must be gone before the fixture is.
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLanguages::Clear();
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }

    // Starts from an empty list, because a test may switch languages several times. English stays
    // the base language either way; only the current one changes.
    static void Language(bool german)
    {
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        const auto english = std::make_shared<QMLanguage_English>();
        const auto germanTable = std::make_shared<QMLanguage_German>();
        VizuLanguages::AddLanguage(english);
        VizuLanguages::AddLanguage(germanTable);
        VizuLanguages::SetBaseLanguage(english->GetCode());
        VizuLanguages::SetLanguage(german ? germanTable->GetCode() : english->GetCode());
    }

    e_DialogResult Ask(bool hideBox = false)
    {
        return VizuGUIConstUtil_UI::ShowOptionalRemoveDialog(
            500, nullptr, QStringLiteral("RemoveNote"), false, std::make_shared<Printed>(), kKey, hideBox);
    }

    // In order: the button pressed, whether the never-show box was ticked, and whether the dialog
    // could be shown at all.
    DialogAnswer answer{e_DialogResult::OK, false, true};
    std::vector<DialogRequest> asked;
};

} // namespace

TEST_F(RemoveQuestionTest, NamesTheObjectInEachLanguage)
{
    struct Case
    {
        bool german;
        QString title, message, remove, cancel;
    };
    // Only the words around the object change with the language; the text from Printed stands
    // between the quotes unchanged.
    const std::vector<Case> cases{
        {false, "Are you sure you want to remove?",
         "Are you sure you want to remove the following note: \n\"Check the headline\" ?", "Remove",
         "Cancel"},
        {true, "Wollen Sie wirklich entfernen?",
         "Wollen Sie die folgende Notiz wirklich entfernen: \n\"Check the headline\" ?", "Entfernen",
         "Abbrechen"},
    };
    for (const Case& c : cases) {
        Language(c.german);
        asked.clear();
        EXPECT_EQ(Ask(), e_DialogResult::OK);
        // Stops the test here when nothing was asked, since front() of an empty vector is
        // undefined.
        ASSERT_EQ(asked.size(), 1u);
        const DialogRequest& request = asked.front();
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.message, c.message);
        EXPECT_EQ(request.textKey, QStringLiteral("RemoveNote"));
        EXPECT_EQ(request.width, 500);
        // Remove answers 1, Cancel 2; the buttons' captions are their actions' texts.
        EXPECT_EQ(request.button1, QStringLiteral("Remove"));
        EXPECT_TRUE(request.button2.isEmpty());
        EXPECT_EQ(request.button3, QStringLiteral("Cancel"));
        // The request carries the action's key, which stays "Remove" in German too; looking it up
        // gives "Entfernen".
        EXPECT_EQ(VizuConstUtil_Language::GetTextAction(request.button1, false), c.remove);
        EXPECT_EQ(VizuConstUtil_Language::GetTextAction(request.button3, false), c.cancel);
        EXPECT_TRUE(request.neverShowBox);
        EXPECT_TRUE(request.explanation.isEmpty());
    }
    // Without an object the question is of the "_Multi" message, without quotes.
    asked.clear();
    // The loop left German as the current language, so only the marks are checked here, not the
    // words.
    VizuGUIConstUtil_UI::ShowOptionalRemoveDialog(450, nullptr, QStringLiteral("RemoveNote"), false, nullptr,
                                                  {}, false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.front().message.endsWith(QLatin1Char('?')));
    EXPECT_FALSE(asked.front().message.contains(QLatin1Char('"')));
    EXPECT_FALSE(asked.front().neverShowBox) << "no key, no box";
}

TEST_F(RemoveQuestionTest, TheNeverShowBoxRemembersAnyAnswerButCancel)
{
    struct Case
    {
        e_DialogResult result;
        bool ticked;
        bool hidden;
        // The number stored under kKey afterwards: 0 for nothing remembered, otherwise the result
        // itself, 1 for OK.
        int remembered;
    };
    // The first three rows each lack one condition: the tick, an answer other than Cancel, and a
    // visible box. Only the last row has them all and stores 1.
    const std::vector<Case> cases{
        {e_DialogResult::OK, false, false, 0},
        {e_DialogResult::Cancel, true, false, 0},
        {e_DialogResult::OK, true, true, 0},
        {e_DialogResult::OK, true, false, 1},
    };
    for (const Case& c : cases) {
        // Back to 0 before each row, as a stored answer would be returned without asking and asked
        // would stay empty.
        VizuModule_Preferences::SetUserPref(kKey, false, false, Variant(0));
        asked.clear();
        answer = DialogAnswer{c.result, c.ticked, true};
        // The pressed button is returned in every row, whether or not it is stored.
        EXPECT_EQ(Ask(c.hidden), c.result);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().neverShowBox, !c.hidden);
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(kKey, false).ToInt32(), c.remembered);
    }
    // A remembered answer is given without asking; so is a remembered Cancel.
    for (const int remembered : {1, 2, 3}) {
        // Written directly, because the box would not store 2, the number of Cancel. The stored
        // number comes back as the result unchanged.
        VizuModule_Preferences::SetUserPref(kKey, false, false, Variant(remembered));
        asked.clear();
        EXPECT_EQ(static_cast<int>(Ask()), remembered);
        EXPECT_TRUE(asked.empty());
    }
    // A dialog that cannot be shown answers Cancel.
    VizuModule_Preferences::SetUserPref(kKey, false, false, Variant(0));
    // OK and a ticked box count for nothing when the last value is false: the result is Cancel and
    // the preference stays at the 0 set just before, so the next call would ask again.
    answer = DialogAnswer{e_DialogResult::OK, true, false};
    EXPECT_EQ(Ask(), e_DialogResult::Cancel);
    EXPECT_EQ(VizuModule_Preferences::GetUserPref(kKey, false).ToInt32(), 0);
}
