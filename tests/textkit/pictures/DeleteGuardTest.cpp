// The guard that keeps edits from deleting protected markers, and its warning.

#include "../document/DocumentTestSupport.h"
#include "common/TestHome.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "PictureTestSupport.h"
#include "tests/common/QuietGUISession.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <vector>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

// Reaches the document's protected selection setter.
struct SelectionAccess : FTDocument
{
    static void Select(FTDocument& document, const FTInsertionOffset* start, const FTInsertionOffset* end)
    {
        void (FTDocument::*set)(const FTInsertionOffset*, const FTInsertionOffset*) =
            &SelectionAccess::setSelectionRange;
        (document.*set)(start, end);
    }
};

// Paragraphs: "ab|F" (a footnote marker at the end), "F|ab" (at the start),
// "ab|F|cd" (in the middle) and "ab|P|cd" (a page number, which may go).
class DeleteGuardTest : public kittest::DocumentFixture
{
protected:
    void SetUp() override
    {
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("machine")));
        VizuModule_Preferences::Setup({QmKey()}, std::make_shared<Dictionary>(),
                                      std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        UseLanguage(QStringLiteral("en_US"));
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const DialogRequest& request) {
            shown.push_back(request);
            return DialogAnswer{e_DialogResult::OK, tickNeverShow, true};
        });
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());

        for (const QString& line : {QStringLiteral("ab|F"), QStringLiteral("F|ab"), QStringLiteral("ab|F|cd"),
                                    QStringLiteral("ab|P|cd")}) {
            const FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
            paragraph->clearItems(-1);
            for (const QString& token : line.split(QLatin1Char('|'))) {
                if (token == QLatin1String("F"))
                    paragraph->addObjectFast(
                        FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, &control, QStringLiteral("u9")));
                else if (token == QLatin1String("P"))
                    paragraph->addObjectFast(FTSpecialChar::CreateIDMLSpecialChar(
                        nullptr, 1, &control, IDML_Global::e_IDML_ContentType::AutoPageNumber));
                else
                    paragraph->addObjectFast(Item(token));
            }
            paragraph->updatePositions(true);
        }
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        VizuGUIConstUtil_UI::Takedown();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    static QString QmKey() { return QMModule_FTC::kNeverShowCannotDeleteCharacter.Key(); }
    // The program's two languages, the one in effect chosen at start.
    static void UseLanguage(const QString& code)
    {
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(code);
    }

    FTInsertionOffsetPtr At(int32_t paragraph, int32_t offset)
    {
        return std::make_shared<FTInsertionOffset>(document, paragraph, offset, false);
    }
    // The guard on a range, then the event loop that shows its warning.
    bool Guard(int32_t startParagraph, int32_t startOffset, int32_t endParagraph, int32_t endOffset)
    {
        const bool allowed =
            QMModule_FTC::CanDelete(*document, At(startParagraph, startOffset), At(endParagraph, endOffset));
        QCoreApplication::processEvents();
        return allowed;
    }

    std::vector<DialogRequest> shown;
    bool tickNeverShow = false;
};

TEST_F(DeleteGuardTest, ProtectedMarkersAtTheStartMiddleAndEndOfParagraphs)
{
    struct Case
    {
        int32_t startParagraph, startOffset, endParagraph, endOffset;
        bool allowed;
        const char* what;
    };
    const Case cases[] = {
        // A caret stands for the character before it (Backspace; Delete passes the caret + 1).
        {0, 3, 0, 3, false, "Backspace right after a marker at the end"},
        {0, 2, 0, 2, true, "Backspace before it"},
        {0, 4, 0, 4, true, "Backspace at a caret of L + 1 removes nothing"},
        {1, 1, 1, 1, false, "Backspace right after a marker at the start; Delete right before it"},
        {1, 2, 1, 2, true, "Backspace one character after it"},
        {1, 0, 1, 0, true, "Backspace at the start of a paragraph that begins with a marker"},
        {2, 3, 2, 3, false, "Backspace right after a marker in the middle"},
        {3, 3, 3, 3, true, "a page number may go"},
        // Ranges remove the characters after the start up to the end.
        {1, 1, 1, 2, true, "deleting the character right after a marker"},
        {2, 2, 2, 3, false, "a range holding a marker"},
        {2, 3, 2, 5, true, "a range right after a marker"},
        {0, 2, 0, 9, false, "a range whose end lies beyond the text reaches its end"},
        {0, 3, 1, 0, true, "a range ending at offset 0 of a paragraph that begins with a marker"},
        {0, 3, 1, 1, false, "... and one taking that marker"},
        {0, 3, 2, 1, false, "three paragraphs, the marker in the middle one"},
        {1, 1, 2, 2, true, "the marker of the last paragraph after the range's end"},
        {2, 4, 3, 5, true, "text and a page number"},
        {0, 0, 3, 5, false, "everything"},
        // Reversed ends are the same range.
        {2, 3, 2, 2, false, "a reversed range holding a marker"},
        {2, 3, 0, 3, false, "a reversed range over three paragraphs"},
        {2, 5, 2, 3, true, "a reversed range right after a marker"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Guard(c.startParagraph, c.startOffset, c.endParagraph, c.endOffset), c.allowed) << c.what;

    FTParagraph& middle = *document->getParagraph(2);
    EXPECT_FALSE(QMModule_FTC::CanDelete(middle, -1, -1)) << "the whole paragraph";
    EXPECT_TRUE(QMModule_FTC::CanDelete(middle, 0, 2));
    EXPECT_TRUE(QMModule_FTC::CanDelete(middle, 4, -1));
    EXPECT_TRUE(QMModule_FTC::CanDelete(middle, 3, 2)) << "no characters";
    EXPECT_FALSE(QMModule_FTC::CanDelete(middle, 3, 3));
}

TEST_F(DeleteGuardTest, TheWarningComesAfterTheRefusalAndCanBeSwitchedOff)
{
    EXPECT_FALSE(QMModule_FTC::CanDelete(*document, At(0, 3), At(0, 3)));
    EXPECT_FALSE(QMModule_FTC::CanDelete(*document, At(2, 3), At(2, 3)));
    EXPECT_TRUE(shown.empty()) << "nothing shows while the control's handler still runs";
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1U) << "refusals before it shows share one warning";
    EXPECT_EQ(shown[0].textKey, "CannotDeleteCharacter");
    EXPECT_EQ(shown[0].title, "Cannot delete this character.");
    EXPECT_EQ(shown[0].message,
              "This character represents a special character in InDesign® and cannot be deleted.");
    EXPECT_EQ(shown[0].width, 500);
    EXPECT_EQ(shown[0].okCaption, "OK");
    EXPECT_FALSE(shown[0].showAlternate || shown[0].showCancel);
    EXPECT_TRUE(shown[0].showCheckBox);

    // The user ticks "don't show again": later refusals still refuse, silently.
    tickNeverShow = true;
    EXPECT_FALSE(Guard(0, 3, 0, 3));
    EXPECT_EQ(shown.size(), 2U);
    EXPECT_EQ(VizuModule_Preferences::GetUserPref(QmKey(), false).ToInt32(), 1);
    EXPECT_FALSE(Guard(1, 1, 1, 1));
    EXPECT_FALSE(Guard(0, 0, 3, 5));
    EXPECT_EQ(shown.size(), 2U);
}

TEST_F(DeleteGuardTest, ASelectionIsCheckedWhenNoRangeIsGiven)
{
    EXPECT_TRUE(QMModule_FTC::CanDelete(*document, nullptr, nullptr)) << "nothing selected";
    const auto start = At(2, 1);
    const auto end = At(2, 4);
    SelectionAccess::Select(*document, start.get(), end.get());
    EXPECT_FALSE(QMModule_FTC::CanDelete(*document, nullptr, At(2, 2)));
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].textKey, "CannotDeleteSelection");
    EXPECT_EQ(shown[0].title, "Cannot delete this text selection.");

    UseLanguage(QStringLiteral("de_DE"));
    EXPECT_FALSE(Guard(2, 2, 2, 3));
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[1].textKey, "CannotDeleteSelection") << "the document has a selection";
    EXPECT_EQ(shown[1].title, "Kann nicht gelöscht werden Textauswahl.");
    EXPECT_EQ(shown[1].message,
              "Dieser Text Auswahl enthält ein oder mehrere Zeichen, die Sonderzeichen in indesign "
              "und kann nicht gelöscht werden.");
}

} // namespace
