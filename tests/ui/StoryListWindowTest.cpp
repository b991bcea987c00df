// The story list (window kStoryList): rows of the stories' first 100 characters,
// locked ones bold and empty ones in italics, the two filters, clicks and
// double clicks, and the stories the preferences leave out.

#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_List_Cells.h"
#include "ListWindowsTestSupport.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using listwindowstest::ListPreferences;
using listwindowstest::ListWindowsFixture;

// The preferences say "show" while the window's boxes say "ignore", so a checked box goes with a
// preference of false.
const QString kShowLocked = QStringLiteral("QM1.9.0_ShowLockedStories");
const QString kShowEmpty = QStringLiteral("QM1.9.0_ShowEmptyStories");

// 250 characters with a paragraph break and a forced line break in the first 100.
QString LongStory()
{
    // The lengths fix where the marks fall: the a's fill 0 to 39, the paragraph break is at 40,
    // the b's fill 41 to 70, the forced break is at 71 and the c's start at 72. The first 100
    // characters thus end with 28 c's, and 40 + 1 + 30 + 1 + 178 gives the 250.
    const QString a(40, QLatin1Char('a'));
    const QString b(30, QLatin1Char('b'));
    const QString c(178, QLatin1Char('c'));
    return storytest::StoryFile(
        storiestest::Paragraph(storiestest::Content(a) + QStringLiteral("\t\t\t\t<Br/>\n")) +
            storiestest::Paragraph(storiestest::Content(b + QStringLiteral("&#x2028;") + c)),
        QStringLiteral("u1"));
}

// Tests call LoadStories before Show, and change locks or the current story in between when the
// first build of the rows has to see them. The helpers look rows up by story ID, so a test does
// not depend on a row's position or text.
class StoryListFixture : public ListWindowsFixture
{
protected:
    // The model's small package: u1 long, u2 to be locked, u3 emptied in the
    // edited package, u4, the master story um and the pasteboard story up.
    void LoadStories(bool withStories = true)
    {
        std::vector<qmtest::PackageEntry> original;
        std::vector<qmtest::PackageEntry> edited;
        for (qmtest::PackageEntry& entry : assignmenttest::PackageEntries()) {
            const bool story = entry.name.startsWith(QStringLiteral("Stories/"));
            if (story && !withStories) continue;
            // Replaced before the entry goes into either package, so both hold the long u1.
            if (entry.name.endsWith(QStringLiteral("_u1.xml"))) entry.bytes = LongStory().toUtf8();
            // Pushed as a copy before u3 is emptied below: the original package keeps u3's text
            // and only the edited one has it empty.
            original.push_back(entry);
            if (entry.name.endsWith(QStringLiteral("_u3.xml")))
                entry.bytes = storiestest::TextStory(QStringLiteral("u3"), QString()).toUtf8();
            edited.push_back(entry);
        }
        // The edited package has to be on disk before Load runs; a failed write ends the helper
        // here, without loading.
        ASSERT_TRUE(qmtest::WritePackage(Path("Frettled.idml"), edited));
        Load(original);
    }
    QMStoryListWindow* List() const { return Window<QMStoryListWindow>(); }
    void Show()
    {
        ShowWindow(QMStoryListWindow::kWindowID);
        ASSERT_TRUE(List()->isVisible());
    }
    QStringList RowIDs() const
    {
        // Reads the tags of column 0 from top to bottom, so a comparison checks which stories are
        // listed and also their order.
        QStringList ids;
        QTreeWidget* list = List()->lsbStories();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            ids << VizuGUIConstUtil_List::CellTag(list->topLevelItem(i), 0).ToText();
        return ids;
    }
    QTreeWidgetItem* Row(const QString& id) const
    {
        // A story that is not listed gives -1 and so a null row. The item is looked up anew on
        // each call, so no pointer has to be kept across a rebuild.
        const int index = static_cast<int>(RowIDs().indexOf(id));
        return index < 0 ? nullptr : List()->lsbStories()->topLevelItem(index);
    }
    QPoint RowCentre(const QString& id) const
    {
        // visualItemRect answers in viewport coordinates, which is why the clicks are sent to the
        // list's viewport and not to the list.
        return List()->lsbStories()->visualItemRect(Row(id)).center();
    }
    QString CurrentStory() const { return Stories()->GetCurrentID().ToText(); }
};

TEST_F(StoryListFixture, RowsShowTheFirst100CharactersWithTheBreaksMarked)
{
    LoadStories();
    Show();
    // The order is not that of the IDs: u3 comes before u2.
    EXPECT_EQ(RowIDs(), QStringList({"u1", "u3", "u2", "u4"}));
    QTreeWidgetItem* row = Row(QStringLiteral("u1"));
    ASSERT_NE(row, nullptr);
    const QString text = row->text(0);
    EXPECT_EQ(text.size(), 100);
    // The row is the start of the story's own marked contents, cut at 100, so the two must agree
    // character by character.
    EXPECT_EQ(text, Stories()->GetStoryByID(Variant(QStringLiteral("u1")))->GetContents(true).left(100));
    // The pilcrow stands for the paragraph break after the 40 a's; the not sign at 71 (40 + 1 +
    // 30) stands for the forced line break.
    EXPECT_EQ(text.at(40), QChar(0x00B6)) << text.toStdString();
    EXPECT_EQ(text.at(71), QChar(0x00AC)) << text.toStdString();
    // Qt keeps the placeholder for the modified mark in windowTitle(), so it is removed before
    // comparing.
    EXPECT_EQ(List()->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Stories"));
}

TEST_F(StoryListFixture, LockedRowsAreBoldAndEmptyOnesItalicWithTheEmptyStoryText)
{
    LoadStories();
    Stories()->GetStoryByID(Variant(QStringLiteral("u2")))->SetLocked(true);
    Show();
    // Both flags are checked on each row, so u1 and u4 must be plain, and neither style may spill
    // over to the other's row.
    for (const QString& id : RowIDs()) {
        QTreeWidgetItem* row = Row(id);
        EXPECT_EQ(VizuGUIConstUtil_List::CellBold(row, 0), id == QStringLiteral("u2")) << id.toStdString();
        EXPECT_EQ(VizuGUIConstUtil_List::CellItalic(row, 0), id == QStringLiteral("u3")) << id.toStdString();
    }
    EXPECT_EQ(Row(QStringLiteral("u3"))->text(0),
              VizuConstUtil_Language::GetTextMessage(QStringLiteral("EmptyStory"), false));
    // The lookup above would also agree with a wrong or changed message; the literal pins the
    // English text itself.
    EXPECT_EQ(Row(QStringLiteral("u3"))->text(0), QStringLiteral("Empty Story"));
}

TEST_F(StoryListFixture, EachIgnoreBoxWritesItsPreferenceAtOnceAndRebuildsTheRows)
{
    LoadStories();
    Stories()->GetStoryByID(Variant(QStringLiteral("u2")))->SetLocked(true);
    // Two selections in a row give the history a step back, which the check after the click
    // expects to be gone.
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    Stories()->SelectStoryByID(Variant(QStringLiteral("u4")));
    ASSERT_TRUE(Stories()->CanGoBack());
    Show();
    // The point lies near the left edge, on the box itself. Without one QTest clicks the widget's
    // centre, which can lie beyond the caption of a wide checkbox.
    QTest::mouseClick(List()->cbxIgnoreLockedStories(), Qt::LeftButton, {}, QPoint(6, 7));
    ASSERT_TRUE(List()->cbxIgnoreLockedStories()->isChecked());
    EXPECT_FALSE(ListPreferences::Get(kShowLocked));
    // Saved at once: the preference file holds it.
    VizuModule_Preferences::LoadAllPrefs();
    EXPECT_FALSE(ListPreferences::Get(kShowLocked));
    EXPECT_FALSE(Stories()->CanGoBack());
    // Only the locked u2 leaves; the empty u3 stays until its own box is checked.
    EXPECT_EQ(RowIDs(), QStringList({"u1", "u3", "u4"}));
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Set Show Locked Stories")));

    QTest::mouseClick(List()->cbxIgnoreEmptyStories(), Qt::LeftButton, {}, QPoint(6, 7));
    EXPECT_FALSE(ListPreferences::Get(kShowEmpty));
    EXPECT_EQ(RowIDs(), QStringList({"u1", "u4"}));
    // Unchecking lists them again.
    QTest::mouseClick(List()->cbxIgnoreLockedStories(), Qt::LeftButton, {}, QPoint(6, 7));
    EXPECT_TRUE(ListPreferences::Get(kShowLocked));
    // The filters work independently: u2 is back, while u3 stays out because the other box is
    // still checked.
    EXPECT_EQ(RowIDs(), QStringList({"u1", "u2", "u4"}));
}

TEST_F(StoryListFixture, AClickSelectsTheStoryAndThePreviewFollowsToItsSpread)
{
    LoadStories();
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    Show();
    // The preview has to start on another spread than u4's, or the move to uc0 below would prove
    // nothing.
    ASSERT_EQ(Spreads()->GetCurrentID().ToText(), QStringLiteral("ub0"));
    session->messages.clear();
    QTest::mouseClick(List()->lsbStories()->viewport(), Qt::LeftButton, {}, RowCentre(QStringLiteral("u4")));
    EXPECT_EQ(CurrentStory(), QStringLiteral("u4"));
    EXPECT_EQ(Spreads()->GetCurrentID().ToText(), QStringLiteral("uc0"));
    auto* preview = dynamic_cast<QMAssignmentWindow*>(
        VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMWindowID::kPreview));
    // The cast gives null for a missing window as well as for one of another kind, so this stops
    // the test before the pointer is used.
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->Messages().isEmpty());
    ASSERT_EQ(List()->lsbStories()->selectedItems().size(), 1);
    EXPECT_EQ(List()->lsbStories()->selectedItems().first(), Row(QStringLiteral("u4")));
}

TEST_F(StoryListFixture, ADoubleClickShowsTheFrettlingWindowOnTheStory)
{
    LoadStories();
    Show();
    // Not showing beforehand, so the checks below can put the window down to the double click.
    ASSERT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kFrettling));
    QTest::mouseDClick(List()->lsbStories()->viewport(), Qt::LeftButton, {}, RowCentre(QStringLiteral("u4")));
    EXPECT_EQ(CurrentStory(), QStringLiteral("u4"));
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMWindowID::kFrettling));
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Set ") + assignment->GetWindowName(106) +
                                           QStringLiteral(" window to be showing.")));
    EXPECT_TRUE(Window<QMFrettlingWindow>()->isVisible());
}

TEST_F(StoryListFixture, MasterAndPasteboardStoriesAreListedOnceTheirPreferencesAreOn)
{
    LoadStories();
    Show();
    EXPECT_FALSE(RowIDs().contains(QStringLiteral("um")));
    EXPECT_FALSE(RowIDs().contains(QStringLiteral("up")));
    ListPreferences::Set(QStringLiteral("QM1.2.2_IncludeMasterSpreadStories"), true);
    ListPreferences::Set(QStringLiteral("QM1.2.2_IncludePasteBoardStories"), true);
    // The changed mark is set before the notification, so that the window finds it when it is told
    // to update.
    assignment->SetChanged(QMAssignment::kChangedStoryList, true);
    Notify(QStringLiteral("Preferences"));
    EXPECT_TRUE(RowIDs().contains(QStringLiteral("um")));
    EXPECT_TRUE(RowIDs().contains(QStringLiteral("up")));
}

TEST_F(StoryListFixture, AnAssignmentWithoutStoriesShowsADisabledListAndDisabledBoxes)
{
    // Leaves the stories out of both packages, while the spreads and the other entries stay.
    LoadStories(false);
    Show();
    EXPECT_EQ(List()->lsbStories()->topLevelItemCount(), 0);
    EXPECT_FALSE(List()->lsbStories()->isEnabled());
    EXPECT_FALSE(List()->cbxIgnoreLockedStories()->isEnabled());
    EXPECT_FALSE(List()->cbxIgnoreEmptyStories()->isEnabled());
}

TEST_F(StoryListFixture, ARebuildKeepsTheTopRow)
{
    // Forty more stories on the first spread, one small frame each.
    std::vector<qmtest::PackageEntry> entries = assignmenttest::PackageEntries();
    // The spread's bytes are replaced as a whole below, so the frames of u1, u2, u3 and up are
    // given again beside the new ones.
    QString frames = modeltest::FrameXml("f1", "u1", 0, 0, 200, 100, "1 0 0 1 50 -300") +
                     modeltest::FrameXml("f2", "u2", 0, 0, 200, 100, "1 0 0 1 300 -300") +
                     modeltest::FrameXml("f3", "u3", 0, 0, 200, 100, "1 0 0 1 50 0") +
                     modeltest::FrameXml("fp", "up", 0, 0, 100, 100, "1 0 0 1 -400 -300");
    // The frames form a grid of ten columns 55 apart and four rows 40 apart. For i = 23 the column
    // is 3 and the row 2, which gives x = 20 + 165 = 185 and y = -380 + 80 = -300. At 10 by 10 the
    // new frames do not overlap one another.
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("us%1").arg(i);
        frames += modeltest::FrameXml(
            QStringLiteral("fs%1").arg(i), id, 0, 0, 10, 10,
            QStringLiteral("1 0 0 1 %1 %2").arg(20 + (i % 10) * 55).arg(-380 + (i / 10) * 40));
        entries.push_back({QStringLiteral("Stories/Story_") + id + QStringLiteral(".xml"),
                           storiestest::TextStory(id, QStringLiteral("Story number %1").arg(i)).toUtf8()});
    }
    for (qmtest::PackageEntry& entry : entries)
        if (entry.name == QStringLiteral("Spreads/Spread_ub0.xml"))
            entry.bytes =
                modeltest::LetterSpreadXml(QStringLiteral("ub0"), {QStringLiteral("1")}, frames).toUtf8();
    Load(entries);
    Show();
    QTreeWidget* list = List()->lsbStories();
    // A scroll bar clamps its value to its maximum, so with a shorter range the 5 set below would
    // not be kept even before the rebuild.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 5) << list->topLevelItemCount();
    list->verticalScrollBar()->setValue(5);
    // Nothing in the stories has changed; the mark alone asks for the rebuild, so the same rows
    // come back and position 5 means the same row.
    assignment->SetChanged(QMAssignment::kChangedStoryList, true);
    Notify(QStringLiteral("Rebuild"));
    EXPECT_EQ(list->verticalScrollBar()->value(), 5);
}

} // namespace
