// The style list (window kStyleList): padded numbers, names, the selected and the
// copied style in detail, Copy Style from the button and the context menu,
// contextual clicks and clicks below the last row.

#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "ListWindowsTestSupport.h"
#include "model/assignment/QMAssignment.h"
#include "model/styles/QMCombStyle.h"
#include "model/styles/QMCombStyles.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using listwindowstest::ListWindowsFixture;

const QString kBodyParagraph = QStringLiteral("ParagraphStyle/Body");
// The built-in paragraph style, whose name the list shows as "[ Default ]" or "[ Standardmäßig ]".
const QString kDefaultParagraph = QStringLiteral("ParagraphStyle/$ID/NormalParagraphStyle");
const QString kNoCharacter = QStringLiteral("CharacterStyle/$ID/[No character style]");

// Each test starts with a loaded assignment and then usually replaces its styles through
// MakeStyles before Show. Rows are addressed by index from 0 and styles by ID from 1, so row 1
// holds style 2.
class StyleListFixture : public ListWindowsFixture
{
protected:
    void SetUp() override
    {
        ListWindowsFixture::SetUp();
        Load(assignmenttest::PackageEntries());
    }
    QMStyleListWindow* List() const { return Window<QMStyleListWindow>(); }
    std::shared_ptr<QMCombStyles> Styles() const { return assignment->cp_CombStyles(); }
    // The registry holding only count styles of the body paragraph, each with a manual style of its own.
    void MakeStyles(int count)
    {
        VizuModule_Log::TestCapture quiet;
        // Loading may have left styles and a current one; both are cleared so that the IDs start
        // at 1 and no test begins with a selection.
        Styles()->Clear();
        Styles()->ClearCurrent();
        // The manual style differs on each pass (m0, m1, ...), so each call asks for a new
        // combination and adds a style instead of finding an earlier one.
        for (int i = 0; i < count; ++i)
            Styles()->GetStyle(kBodyParagraph, QStringLiteral("m%1").arg(i), kNoCharacter, QString());
    }
    void Show()
    {
        ShowWindow(QMStyleListWindow::kWindowID);
        ASSERT_TRUE(List()->isVisible());
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List()->lsbStyles()->topLevelItemCount(); ++i)
            rows << List()->lsbStyles()->topLevelItem(i)->text(0);
        return rows;
    }
    QPoint RowCentre(int row) const
    {
        QTreeWidget* list = List()->lsbStyles();
        // In viewport coordinates, as the clicks are sent to the viewport.
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
    QString CurrentID() const { return Styles()->GetCurrentID().ToText(); }
};

TEST(StyleListDigits, AreCountedInIntegersFromTheHighestIndex)
{
    // The cases sit on both sides of each power of ten, and 0 still takes one digit. A logarithm
    // could slip here: in doubles log(1000) / log(10) comes out just under 3, which would cost
    // 1000 its fourth digit.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},   {9, 1},   {10, 2},  {99, 2},
                                                 {100, 3}, {999, 3}, {1000, 4}};
    for (const auto& [highest, digits] : cases)
        EXPECT_EQ(QMStyleListWindow::DigitCount(highest), digits) << highest;
}

struct PaddingCase
{
    // The number of styles to make, then the texts with which the first and the last row must
    // begin.
    int styles;
    const char* first;
    const char* last;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class StylePadding : public StyleListFixture, public ::testing::WithParamInterface<PaddingCase>
{
};

TEST_P(StylePadding, RowsPadTheirNumbersToTheDigitsOfTheHighestIndex)
{
    MakeStyles(GetParam().styles);
    Show();
    const QStringList rows = Rows();
    // Checked before first() and last(), which must not be called on an empty list.
    ASSERT_EQ(rows.size(), GetParam().styles);
    EXPECT_TRUE(rows.first().startsWith(QString::fromLatin1(GetParam().first))) << rows.first().toStdString();
    EXPECT_TRUE(rows.last().startsWith(QString::fromLatin1(GetParam().last))) << rows.last().toStdString();
    // The tags are the styles' IDs.
    EXPECT_EQ(VizuGUIConstUtil_List::CellTag(List()->lsbStyles()->topLevelItem(0), 0).ToInt32(), 1);
}

// The width follows the highest index, which is one less than the highest number shown. Ten styles
// end at index 9, so one digit is enough and the last row reads "10 - " beside an unpadded "1 - ".
// Eleven end at index 10, which takes two digits and gives "01 - "; 101 and 1001 cross the next
// limits in the same way.
INSTANTIATE_TEST_SUITE_P(Counts, StylePadding,
                         ::testing::Values(PaddingCase{1, "1 - ", "1 - "}, PaddingCase{10, "1 - ", "10 - "},
                                           PaddingCase{11, "01 - ", "11 - "},
                                           PaddingCase{101, "001 - ", "101 - "},
                                           PaddingCase{1001, "0001 - ", "1001 - "}));

TEST_F(StyleListFixture, BuiltInNamesShowDefaultInEitherLanguageAndAnEmptyNameNoBrackets)
{
    {
        VizuModule_Log::TestCapture quiet;
        Styles()->Clear();
        Styles()->ClearCurrent();
        Styles()->GetStyle(kDefaultParagraph, QString(), kNoCharacter, QString());
        // Neither ID belongs to a style of the document, which gives the combined style the empty
        // name this test needs.
        Styles()->GetStyle(QStringLiteral("ParagraphStyle/Missing"), QString(),
                           QStringLiteral("CharacterStyle/Missing"), QString());
    }
    const auto second = std::dynamic_pointer_cast<QMCombStyle>(Styles()->GetDataByIdx(1));
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->GetName().isEmpty()) << second->GetName().toStdString();
    Show();
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("1 - [ Default ]:  "))) << Rows()[0].toStdString();
    // mid(4) drops as many characters as "2 - " has, so the rest of the row is compared with the
    // style's own short contents.
    EXPECT_EQ(Rows()[1], QStringLiteral("2 - ") + second->GetContents(false, 1).mid(4));
    EXPECT_FALSE(Rows()[1].contains(QLatin1Char('['))) << Rows()[1].toStdString();

    UseLanguage(true);
    // The language changes first, then the list is marked and notified, so the rows are built
    // again with the new texts.
    assignment->SetChanged(QMAssignment::kChangedStyleList, true);
    Notify(QStringLiteral("Language"));
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("1 - [ Standardmäßig ]:  "))) << Rows()[0].toStdString();
    EXPECT_EQ(List()->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Stilliste"));
}

TEST_F(StyleListFixture, AClickShowsTheStyleInDetailAndCopyStyleTheCopiedOne)
{
    MakeStyles(3);
    Show();
    QTest::mouseClick(List()->lsbStyles()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    // The second row holds ID 2, as the IDs start at 1.
    ASSERT_EQ(CurrentID(), QStringLiteral("2"));
    const auto style = std::dynamic_pointer_cast<QMCombStyle>(Styles()->GetDataByIdx(1));
    EXPECT_EQ(List()->labSelectedStyle()->text(), style->GetContents(true, 1));
    EXPECT_TRUE(List()->labSelectedStyle()->text().startsWith(QStringLiteral("ID: 2\n")));
    EXPECT_TRUE(List()->bbnCopyStyle()->isEnabled());
    // Selecting alone copies nothing: this label stays empty until the button is clicked.
    EXPECT_TRUE(List()->labCopiedStyle()->text().isEmpty());
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Selected Style: 2")));

    QTest::mouseClick(List()->bbnCopyStyle(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(Styles()->GetCopiedStyleID(), 2);
    EXPECT_EQ(List()->labCopiedStyle()->text(), style->GetContents(true, 1));
    // Again: the copied style is already the current one.
    session->messages.clear();
    QTest::mouseClick(List()->bbnCopyStyle(), Qt::LeftButton, {}, QPoint(12, 12));
    // Copying the style that is already copied posts no message.
    EXPECT_TRUE(session->messages.isEmpty());
}

TEST_F(StyleListFixture, CopyStyleFromButtonAndMenuReachesTheFrettlingWindowsPasteLabel)
{
    MakeStyles(3);
    // The Frettling window shows while there is a current story.
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    ShowWindow(QMFrettlingWindow::kWindowID);
    Show();
    auto* frettling = Window<QMFrettlingWindow>();
    ASSERT_NE(frettling, nullptr);
    // Reads the label anew on each call and turns its line breaks into spaces, so the checks do
    // not depend on where the text wraps.
    const auto pasteLabel = [frettling] {
        return frettling->labPasteStyle()->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    };

    QTest::mouseClick(List()->lsbStyles()->viewport(), Qt::LeftButton, {}, RowCentre(0));
    QTest::mouseClick(List()->bbnCopyStyle(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_TRUE(pasteLabel().endsWith(QStringLiteral("#1"))) << pasteLabel().toStdString();

    QTest::mouseClick(List()->lsbStyles()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    ASSERT_EQ(CurrentID(), QStringLiteral("3"));
    QMenu menu;
    // The menu is filled without being popped up, so the test can inspect its item and no open
    // popup waits for input.
    ASSERT_TRUE(List()->GenContextualMenu(&menu));
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* item = menu.actions().first();
    EXPECT_EQ(item->text(), QStringLiteral("Copy Style"));
    EXPECT_TRUE(item->isEnabled());
    // The item's data is the command the window acts on; passing it on by hand does what choosing
    // the item would.
    List()->HandleEvent_ContextualMenu(item->data().toString());
    EXPECT_TRUE(pasteLabel().endsWith(QStringLiteral("#3"))) << pasteLabel().toStdString();
}

TEST_F(StyleListFixture, TheContextMenuIsOfferedOnlyWithACurrentStyleAndInTheUsersLanguage)
{
    MakeStyles(2);
    Show();
    // The edit field may have made the style at its caret current.
    Styles()->ClearCurrent();
    QMenu none;
    // Without a current style the method returns false and also leaves the menu it was given
    // empty.
    EXPECT_FALSE(List()->GenContextualMenu(&none));
    EXPECT_TRUE(none.actions().isEmpty());
    UseLanguage(true);
    EXPECT_EQ(QMStyleListWindow::CopyStyleMenuText(), QStringLiteral("Stil kopieren"));
}

TEST_F(StyleListFixture, AContextualClickOnAnotherRowKeepsTheCurrentStyle)
{
    MakeStyles(3);
    Show();
    QTest::mouseClick(List()->lsbStyles()->viewport(), Qt::LeftButton, {}, RowCentre(0));
    ASSERT_EQ(CurrentID(), QStringLiteral("1"));
    session->messages.clear();
    // The menu that the click opens is closed at once.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::mousePress(List()->lsbStyles()->viewport(), Qt::RightButton, {}, RowCentre(2));
    QTest::mouseRelease(List()->lsbStyles()->viewport(), Qt::RightButton, {}, RowCentre(2));
    // Lets the timer run here if the press did not wait for the menu.
    QApplication::processEvents();
    EXPECT_EQ(CurrentID(), QStringLiteral("1"));
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Contextual Click")));
    const auto selected = List()->lsbStyles()->selectedItems();
    // An item view would by default move its selection to the row pressed, even with the right
    // button, so the highlight has to be checked apart from the current style.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(List()->lsbStyles()->indexOfTopLevelItem(selected.first()), 0);
}

TEST_F(StyleListFixture, AClickBelowTheLastRowLeavesNoCurrentStyle)
{
    MakeStyles(2);
    Show();
    QTest::mouseClick(List()->lsbStyles()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    ASSERT_EQ(CurrentID(), QStringLiteral("2"));
    // The point must lie below both rows and still inside the viewport; a change of row height or
    // window size can make it miss.
    QTest::mouseClick(List()->lsbStyles()->viewport(), Qt::LeftButton, {}, QPoint(20, 130));
    EXPECT_FALSE(Styles()->HasCurrent());
    EXPECT_TRUE(List()->labSelectedStyle()->text().isEmpty());
    EXPECT_FALSE(List()->bbnCopyStyle()->isEnabled());
}

TEST_F(StyleListFixture, WithoutStylesTheListAndTheButtonAreDisabled)
{
    // With a count of 0 the loop adds nothing, but the styles that came with the package are still
    // cleared.
    MakeStyles(0);
    Show();
    EXPECT_EQ(List()->lsbStyles()->topLevelItemCount(), 0);
    EXPECT_FALSE(List()->lsbStyles()->isEnabled());
    EXPECT_FALSE(List()->bbnCopyStyle()->isEnabled());
    EXPECT_EQ(List()->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Styles"));
}

} // namespace
