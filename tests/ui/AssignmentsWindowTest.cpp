// Window kMain over real Frettle Sets on disk, in process: which command buttons,
// caption labels and menu items each state of the session allows, the empty
// states, the title, the write-back of a cell to its own row, Tab past
// exported rows, the header's sort through rebuilds, keys and drops.
#include "app/installations/QMInDesignExecutables.h"
#include "common/FileContents.h"
#include "common/RunningTask.h"
#include "common/Samples.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "scripting/HostInstallations.h"
#include "ui/QMAssignmentsWindow.h"
#include "WindowsTestSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

namespace {

namespace WM = VizuModule_WindowManager;

// Puts the real window over a session and sets in a folder of its own. The helpers change the
// model first (OpenSet, Select, KnowLayoutApplication) and then, through Rebuild or Select, flag
// the change and notify the session's listeners, which is when the window catches up. Buttons,
// Menus and RowNames read back what the window shows, so a test compares strings rather than
// widgets.
class AssignmentsWindowTest : public windowstest::WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The list of installations is reached through a static instance that outlives a test. It
        // is cleared before the session is made and again in TearDown, so that what
        // KnowLayoutApplication put there does not decide another test's Create and Generate
        // buttons.
        QMInDesignExecutables::ClearInstance();
        session = NewSession(true);
        session->SetupUI();
        WM::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
        window =
            qobject_cast<QMAssignmentsWindow*>(WM::GetRegisteredWindow(session.get(), QMWindowID::kMain));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // window without checking it again.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The current task is also held outside the fixture. It is reset before the base class
        // takes things down, so that a test left early does not leave a running task for the next
        // one, where the buttons would stay disabled.
        VizuModule_Tasks::SetCurrentTask(nullptr);
        WindowsFixture::TearDown();
        QMInDesignExecutables::ClearInstance();
    }

    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }

    // Opens "<name>.qmts" with members named as given; the listed ones exported.
    void OpenSet(const QString& name, const QStringList& names, const QList<int>& exported = {})
    {
        // Members are made in folders named by position and get their names afterwards. {"Beta",
        // "Alpha", "Gamma"} with exported {2} becomes m0, m1 and m2, with m2 named Gamma and
        // marked exported. The folder is thus the one sure key until the Name is set.
        QStringList folders;
        for (int i = 0; i < names.size(); ++i)
            folders << QStringLiteral("m%1").arg(i);
        // An ASSERT in a helper returns from the helper alone. The calling test goes on, so a
        // failure here also means that the Rebuild at the end did not run.
        ASSERT_TRUE(set()->OpenFolder(MakeFrettleSet(name, folders), false));
        for (int i = 0; i < names.size(); ++i) {
            const auto member = MemberNamedFolder(folders[i]);
            ASSERT_TRUE(member);
            member->SetPref(QStringLiteral("Name"), Variant(names[i]));
            member->SetPref(QStringLiteral("Language"), Variant(QStringLiteral("en")));
            member->SetPref(QStringLiteral("Comments"), Variant(QString()));
            member->SetPref(QStringLiteral("Exported"), Variant(exported.contains(i)));
            // Saved at once, so that a test starts from a set without pending changes; the Tab
            // test relies on this when it expects the set not to be dirty.
            ASSERT_TRUE(member->SavePrefs());
        }
        // The names and flags were set after OpenFolder, so the rows have to be built again to
        // show them.
        Rebuild();
    }
    std::shared_ptr<QMAssignment> MemberNamedFolder(const QString& folder)
    {
        for (const Variant& id : set()->GetDataKeys())
            if (const auto member = set()->GetAssignmentByID(id); member->GetFolder()->Name() == folder)
                return member;
        return nullptr;
    }
    std::shared_ptr<QMAssignment> MemberNamed(const QString& name)
    {
        // The comparison respects letter case and the first match wins. Names in a test should
        // therefore differ, and "smith" is no longer found once the member is called "Smith".
        for (const Variant& id : set()->GetDataKeys())
            if (const auto member = set()->GetAssignmentByID(id);
                member->GetPref(QStringLiteral("Name")).ToText() == name)
                return member;
        return nullptr;
    }
    void Rebuild()
    {
        // The flag says what changed and the notification delivers it, so the flag has to come
        // first. This one stands for the whole set; Select uses the narrower flag for assignments.
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    void Select(const QStringList& names)
    {
        // Selects in the model by ID instead of clicking rows, so the window has to follow the
        // set. Each name must belong to a member, because the result of MemberNamed is used
        // without a null check.
        std::vector<Variant> ids;
        for (const QString& name : names)
            ids.push_back(MemberNamed(name)->GetID());
        set()->SetSelected(ids);
        session->SetChanged(Variant(QMSessionObj::kChangedAssignment), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    // The session's list of installations, with the layout host installed or empty.
    void KnowLayoutApplication(bool known)
    {
        const auto list = QMInDesignExecutables::GetNewInstance(7, false);
        if (!known) {
            // Leaves a list that exists but holds nothing, the state of a computer without a
            // layout application.
            list->Clear();
            return;
        }
        // The installation on disk is made at the first call with true and kept for the life of
        // the fixture. A later false empties the list but not the disk, so the next true needs no
        // more than the Rescan below.
        if (!hosts) {
            hosts = std::make_unique<qmtest::HostInstallations>(Path(QStringLiteral("apps")));
            hosts->Install(QStringLiteral("Adobe InDesign CS5"));
        }
        list->Rescan();
    }
    QStringList RowNames() const
    {
        // Reads the first column from top to bottom, so the result is the order as sorted on
        // screen, not that of the set. RowOf builds on it and gives -1 for a name that is not
        // shown.
        QStringList names;
        for (int row = 0; row < window->lsbAssignments()->topLevelItemCount(); ++row)
            names << window->lsbAssignments()->topLevelItem(row)->text(0);
        return names;
    }
    int RowOf(const QString& name) const { return static_cast<int>(RowNames().indexOf(name)); }

    // "create open add remove edit export import generate": 1 enabled, 0 not;
    // each label must agree with its button.
    std::string Buttons() const
    {
        // The order of the pairs is the order of the digits. A label that disagrees with its
        // button gives '?', which no expected string contains, so the mismatch fails the
        // comparison at the place of that button.
        const std::pair<VizuButton*, QLabel*> pairs[] = {
            {window->bbnCreateFrettleSet(), window->labCreateFrettleSet()},
            {window->bbnOpenFrettleSet(), window->labOpenFrettleSet()},
            {window->bbnAddAssignment(), window->labAddAssignment()},
            {window->bbnRemoveAssignment(), window->labRemoveAssignment()},
            {window->bbnEditAssignment(), window->labEditAssignment()},
            {window->bbnExportAssignment(), window->labExportAssignment()},
            {window->bbnImportAssignment(), window->labImportAssignment()},
            {window->bbnGenerateDocument(), window->labGenerateDocument()}};
        std::string states;
        for (const auto& [button, label] : pairs)
            states += button->isEnabled() != label->isEnabled() ? '?' : button->isEnabled() ? '1' : '0';
        return states;
    }
    // "close add remove edit export import selectAll generate" as the menus show them.
    std::string Menus() const
    {
        // The items are brought up to date before they are read; without this the digits could
        // show the state before the last change. A hidden item counts as 0 just like a disabled
        // one.
        window->MenuBarView()->Update();
        const MenuItemPtr items[] = {window->FileCloseFrettleSet(), window->AssignmentsAdd(),
                                     window->AssignmentsRemove(),   window->AssignmentsEdit(),
                                     window->AssignmentsExport(),   window->AssignmentsImport(),
                                     window->EditSelectAll(),       window->FileGenerateDocument()};
        std::string states;
        for (const MenuItemPtr& item : items)
            states += item->Visible() && item->Enabled() ? '1' : '0';
        return states;
    }

    std::shared_ptr<QMSession> session;
    QMAssignmentsWindow* window = nullptr;
    std::unique_ptr<qmtest::HostInstallations> hosts;
};

TEST_F(AssignmentsWindowTest, ButtonsLabelsAndMenusFollowTheStateOfTheSession)
{
    // One state of the session and what it allows. The fields before buttons are applied in the
    // loop below, where the task comes last; buttons and menus are digits in the order of
    // Buttons() and Menus().
    struct Case
    {
        const char* name;
        bool layoutApp;
        bool openSet;
        bool assignments;
        QStringList selected;
        bool task;
        std::string buttons;
        std::string menus;
    };
    const QStringList none;
    // Take the row with Gamma, the exported one: buttons "11110010" is create, open, add and
    // remove on, edit and export off, import on, generate off. Its menus "11100111" is close, add
    // and remove on, edit and export off, import, select all and generate on. The two strings have
    // different orders, and here generate differs between button and menu.
    const std::vector<Case> cases = {
        {"no set open", false, false, false, none, false, "01000000", "00000000"},
        {"no set open, a layout application known", true, false, false, none, false, "11000000", "00000000"},
        {"an open set without assignments", true, true, false, none, false, "11100010", "11000100"},
        {"three assignments, none selected", true, true, true, none, false, "11100010", "11000110"},
        {"one selected", true, true, true, {"Alpha"}, false, "11111111", "11111111"},
        {"one selected, no layout application", false, true, true, {"Alpha"}, false, "01111110", "11111110"},
        {"the exported one selected", true, true, true, {"Gamma"}, false, "11110010", "11100111"},
        {"two selected", true, true, true, {"Alpha", "Beta"}, false, "11110110", "11100110"},
        {"mixed selection", true, true, true, {"Alpha", "Gamma"}, false, "11110010", "11100110"},
        {"a running task", true, true, true, {"Alpha"}, true, "00000000", "00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set()->Close(true);
        // Comes before the set is opened or the window rebuilt, so that the rebuild already sees
        // the right list of installations.
        KnowLayoutApplication(c.layoutApp);
        // The set takes its name from the case, with commas replaced, so each case has a set of
        // its own. Index 2 marks Gamma as exported in each case with assignments, selected or not;
        // with no names it marks nothing.
        if (c.openSet)
            OpenSet(QString::fromLatin1(c.name).replace(QLatin1Char(','), QLatin1Char('_')),
                    c.assignments ? QStringList{"Alpha", "Beta", "Gamma"} : QStringList{}, {2});
        else
            Rebuild();
        if (!c.selected.isEmpty()) Select(c.selected);
        // The task starts after the set is open and the selection made, since it is the state on
        // top of them that is tested. Setting it does not go through Rebuild, hence the
        // notification.
        if (c.task) {
            VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
            session->NotifyAllListeners(QStringLiteral("Test"));
        }
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_EQ(Menus(), c.menus);
        // isHidden tells whether the widget itself was hidden, whereas isVisible also depends on
        // its parents being on screen.
        EXPECT_EQ(!window->prbBusy()->isHidden(), c.task);
        EXPECT_EQ(!window->bbnCancel()->isHidden(), c.task);
        EXPECT_EQ(window->lsbAssignments()->isEnabled(), c.assignments && !c.task);
        // Never while this window is in front.
        for (const MenuItemPtr& hidden :
             {window->FileCloseWindow(), window->FileSaveAssignment(), window->FileRevertAssignment(),
              window->FileProperties(), window->EditClear(), window->EditCopy(), window->EditUndo()})
            EXPECT_FALSE(hidden->Visible()) << hidden->Name().toStdString();
        // Ended here because the next case begins by closing the set and opening another, which
        // should not happen under a running task.
        VizuModule_Tasks::SetCurrentTask(nullptr);
    }
}

TEST_F(AssignmentsWindowTest, TheEmptyStatesAndTheTitle)
{
    Rebuild();
    EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Frettle Set"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(window->cnvNoFrettleSet()->isHidden());
    EXPECT_EQ(
        window->labNoAssignments()->text(),
        QStringLiteral("\nNo Frettle Set loaded. Choose 'Open Frettle Set...' from the File menu to open a "
                       "Frettle Set,\nor you can choose 'Create Frettle Set from InDesign® Document...' to "
                       "create a new Frettle "
                       "Set."));

    // Quotes in the name separate two ways of showing it: the title takes the name as it is, while
    // the text in the empty list puts a backslash before each inner quote.
    OpenSet(QStringLiteral("Spring \"Issue\""), {});
    EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Frettle Set - Spring \"Issue\""));
    EXPECT_TRUE(window->cnvNoFrettleSet()->isHidden());
    EXPECT_FALSE(window->labNoAssignments()->isHidden());
    EXPECT_EQ(
        window->labNoAssignments()->text(),
        QStringLiteral("\nNo Assignments for Frettle Set: \"Spring \\\"Issue\\\"\" \nClick the plus button "
                       "to add an Assignment."));

    set()->SetDirty();
    // SetDirty is followed by a notification before the modified mark of the window is checked.
    session->NotifyAllListeners(QStringLiteral("Test"));
    EXPECT_TRUE(window->isWindowModified());

    set()->Close(true);
    // No Rebuild is called after Close, so the title, the empty state and the rows must follow
    // from the closing itself.
    EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Frettle Set"));
    EXPECT_FALSE(window->cnvNoFrettleSet()->isHidden());
    EXPECT_EQ(window->lsbAssignments()->topLevelItemCount(), 0);
}

TEST_F(AssignmentsWindowTest, RowsShowTheAssignmentsAndMarkTheExportedOne)
{
    OpenSet(QStringLiteral("Rows"), {"Beta", "Alpha", "Gamma"}, {2});
    // The set was made in the order Beta, Alpha, Gamma; the list starts sorted by name, ascending.
    EXPECT_EQ(RowNames(), (QStringList{"Alpha", "Beta", "Gamma"}));
    QTreeWidget* list = window->lsbAssignments();
    for (int row = 0; row < 3; ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        const bool exported = item->text(0) == QLatin1String("Gamma");
        // Bold and italic are tested as a pair: the exported row must have both, and another row
        // must not have both.
        EXPECT_EQ(item->font(0).bold() && item->font(0).italic(), exported);
        EXPECT_EQ(bool(item->flags() & Qt::ItemIsEditable), !exported);
        // The tag ties a row to its member whatever the sort order, so it is checked against the
        // ID of the member with the name shown.
        EXPECT_EQ(VizuGUIConstUtil_List::CellTag(item, 0).ToInt32(),
                  MemberNamed(item->text(0))->GetID().ToInt32());
        EXPECT_EQ(item->text(1), QStringLiteral("en"));
    }
}

TEST_F(AssignmentsWindowTest, TheHeaderSortSurvivesARebuild)
{
    OpenSet(QStringLiteral("Sorting"), {"Beta", "Alpha", "Gamma"});
    // Alpha becomes the one member with "fr", so that sorting by language gives an order that
    // sorting by name does not.
    MemberNamed(QStringLiteral("Alpha"))->SetPref(QStringLiteral("Language"), Variant(QStringLiteral("fr")));
    Rebuild();
    QHeaderView* header = window->lsbAssignments()->header();
    // The click goes to the viewport, which receives the mouse events of a header. The list is
    // already ascending by name, so a first click on that column turns it to descending: Gamma,
    // Beta, Alpha.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(RowNames(), (QStringList{"Gamma", "Beta", "Alpha"}));
    Rebuild();
    EXPECT_EQ(RowNames(), (QStringList{"Gamma", "Beta", "Alpha"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    Rebuild();
    // Beta and Gamma both have "en", so their order is a tie; the place of Alpha is what the
    // language decides.
    EXPECT_EQ(RowNames().last(), QStringLiteral("Alpha")) << "sorted by language, fr last";
}

TEST_F(AssignmentsWindowTest, AHeaderPressWithRowsSelectedIgnoresOnlyTheSortsOwnSelectionChange)
{
    OpenSet(QStringLiteral("Header"), {"Alpha", "Beta", "Gamma"});
    Select({QStringLiteral("Alpha")});
    QHeaderView* header = window->lsbAssignments()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    // The user's next click is handed to the set.
    window->lsbAssignments()->topLevelItem(RowOf(QStringLiteral("Beta")))->setSelected(true);
    // Alpha from before and Beta from now. If selection changes were still being ignored after the
    // sort, Beta would not reach the set and the count would stay at 1.
    EXPECT_EQ(set()->GetSelected().size(), 2u);
}

TEST_F(AssignmentsWindowTest, AnEditedCellGoesToItsOwnRowAndALetterCaseChangeIsStored)
{
    OpenSet(QStringLiteral("WriteBack"), {"smith", "Jones", "Brown"});
    QTreeWidget* list = window->lsbAssignments();
    struct Case
    {
        const char* name;
        QStringList selected; // the set's selection while the edit ends
        QString row;          // the edited row
        QString typed;
    };
    // The cases share one set and build on each other: Jones becomes Jonas in the second and Jonah
    // in the third. They have to stay in this order.
    const std::vector<Case> cases = {
        {"a change of letter case", {"smith"}, "smith", "Smith"},
        {"two rows selected", {"Jones", "Brown"}, "Jones", "Jonas"},
        {"the selection moved on first", {"Brown"}, "Jonas", "Jonah"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        // The member is held from before the edit, because a lookup by the old name fails once the
        // new one is stored. Checking this very object also shows that the text went to the edited
        // row and not to the selected one, which in the last case is Brown.
        const auto member = MemberNamed(c.row);
        ASSERT_TRUE(member);
        const int row = RowOf(c.row);
        ASSERT_TRUE(VizuGUIConstUtil_List::Edit_Cell(list, row, 0));
        auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, 0)));
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The write-back need not be finished when the key press returns, so the test waits for
        // the name.
        EXPECT_TRUE(
            windowtest::WaitFor([&] { return member->GetPref(QStringLiteral("Name")).ToText() == c.typed; }));
        EXPECT_TRUE(set()->IsDirty());
    }
}

TEST_F(AssignmentsWindowTest, TabSkipsExportedRowsAndStopsAtTheEnds)
{
    OpenSet(QStringLiteral("Tabs"), {"A", "B", "C", "D"}, {1, 2});
    QTreeWidget* list = window->lsbAssignments();
    // Gives the open editor of a cell, or null when that cell is not being edited; the tests below
    // use it to see where the editing went.
    const auto editorAt = [&](int row, int column) {
        return qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, column)));
    };
    Select({QStringLiteral("A")});
    ASSERT_TRUE(VizuGUIConstUtil_List::Edit_Cell(list, 0, 2));
    // Row 0, column 2 is the last cell of A. The next cells in order belong to rows 1 and 2, B and
    // C, which cannot be edited, so the editor should open at row 3, column 0.
    QTest::keyClick(editorAt(0, 2), Qt::Key_Tab);
    ASSERT_TRUE(windowtest::WaitFor([&] { return editorAt(3, 0) != nullptr; }))
        << "B and C are exported " << log.Messages().join("\n").toStdString() << " sel "
        << set()->GetSelected().size() << " cur " << list->currentIndex().row() << ","
        << list->currentIndex().column();
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("D"));
    EXPECT_FALSE(set()->IsDirty()) << "moving through cells stores nothing unchanged";

    // Delta still sorts after A, B and C, so the row stays at 3, and Shift+Tab has to pass the
    // exported rows backwards to row 0, column 2.
    editorAt(3, 0)->setText(QStringLiteral("Delta"));
    QTest::keyClick(editorAt(3, 0), Qt::Key_Backtab);
    EXPECT_TRUE(windowtest::WaitFor([&] { return editorAt(0, 2) != nullptr; }));
    EXPECT_EQ(MemberNamed(QStringLiteral("Delta")) != nullptr, true) << "written back on leaving";

    // Shift+Tab in the first cell only writes back; the key is consumed.
    QTest::keyClick(editorAt(0, 2), Qt::Key_Backtab);
    // The step before went from column 2 to column 1; this one reaches column 0, the first cell,
    // where there is nowhere left to go.
    QTest::keyClick(editorAt(0, 1), Qt::Key_Backtab);
    ASSERT_NE(editorAt(0, 0), nullptr);
    editorAt(0, 0)->setText(QStringLiteral("Alpha"));
    QTest::keyClick(editorAt(0, 0), Qt::Key_Backtab);
    EXPECT_NE(editorAt(0, 0), nullptr) << "nothing moved";
    EXPECT_TRUE(MemberNamed(QStringLiteral("Alpha")));
    EXPECT_FALSE(window->timDeselectionTimer()->isActive()) << "no save is due while editing goes on";

    // Tab in the last cell of the last row only writes back too.
    QTest::keyClick(editorAt(0, 0), Qt::Key_Escape);
    Select({QStringLiteral("Delta")});
    // Row 3, column 2 is the far end, the mirror of the first cell: the text is stored as a
    // comment and the editor stays open.
    ASSERT_TRUE(VizuGUIConstUtil_List::Edit_Cell(list, 3, 2));
    editorAt(3, 2)->setText(QStringLiteral("last"));
    QTest::keyClick(editorAt(3, 2), Qt::Key_Tab);
    EXPECT_NE(editorAt(3, 2), nullptr) << "nothing moved";
    EXPECT_EQ(MemberNamed(QStringLiteral("Delta"))->GetPref(QStringLiteral("Comments")).ToText(),
              QStringLiteral("last"));
}

// Creating a set gives up the open one first; when the document is then
// refused, the window shows what it shows with no set, not the old rows.
TEST_F(AssignmentsWindowTest, ARefusedCreateLeavesTheWindowAsWithNoSet)
{
    KnowLayoutApplication(true);
    // The plain text file is tried on every computer; the sample joins in where it is present.
    QStringList documents{Path(QStringLiteral("Not a layout.indd"))};
    ASSERT_TRUE(qmtest::WriteBytes(documents.front(), "plain text, no layout document"));
    if (qmtest::HasSample(QStringLiteral("interview.idml")))
        documents << qmtest::SamplePath(QStringLiteral("interview.idml")); // of a newer version
    for (const QString& document : documents) {
        SCOPED_TRACE(document.toStdString());
        OpenSet(QStringLiteral("Example"), {"Anna"});
        ASSERT_EQ(RowNames(), QStringList{QStringLiteral("Anna")});
        QStringList told;
        // Stands in for the user and notes which message was asked for. It answers OK, so the call
        // can return without anybody at the screen.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const VizuGUIConstUtil_UI::DialogRequest& request) {
            told << request.textKey;
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        EXPECT_FALSE(
            session->CreateFrettleSetFromDocument(FolderItem::FromPath(Path(QStringLiteral("New.qmts"))),
                                                  FolderItem::FromPath(document), QString(), true));
        // The script refers to told, which ends with this round of the loop, so it has to be taken
        // away before then.
        VizuGUIConstUtil_UI::Testing::SetDialogScript(nullptr);
        EXPECT_EQ(told.size(), 1) << "the refusal is told";
        EXPECT_EQ(windowstest::ShownTitle(window), QStringLiteral("Frettle Set"));
        EXPECT_EQ(window->lsbAssignments()->topLevelItemCount(), 0) << RowNames().join(u'|').toStdString();
        EXPECT_FALSE(window->cnvNoFrettleSet()->isHidden());
        EXPECT_TRUE(
            window->labNoAssignments()->text().startsWith(QStringLiteral("\nNo Frettle Set loaded.")));
    }
}

TEST_F(AssignmentsWindowTest, BackspaceAndDeleteAskToRemoveTheSelectionOnce)
{
    OpenSet(QStringLiteral("Keys"), {"Alpha", "Beta"});
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        Select({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        dialogs.clear();
        window->activateWindow();
        window->lsbAssignments()->setFocus();
        // Cancel keeps both members, so the second key starts from the same set as the first. The
        // script adds each request to dialogs itself, as the count below reads from there; two
        // selected rows must still give one question.
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                dialogs.push_back(request);
                return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::Cancel, false,
                                                         true};
            });
        QTest::keyClick(window->lsbAssignments(), key);
        EXPECT_EQ(dialogs.size(), 1u) << key;
        EXPECT_EQ(set()->GetDataKeys().size(), 2u) << "cancelled";
    }
}

TEST_F(AssignmentsWindowTest, DropsOfTheAcceptedKindsReachTheDispatcherOthersAreRefused)
{
    struct Case
    {
        const char* path;
        bool folder;
        bool accepted;
    };
    // The ending alone does not decide: "a.zip" is taken as a file but "b.zip" is refused as a
    // folder, while ".qmts" is taken as both.
    const std::vector<Case> cases = {
        {"a.zip", false, true},        {"a.qmts", false, true},  {"a.qmas", false, true},
        {"a.qmcm", false, true},       {"b.qmts", true, true},   {"b.assignment", true, true},
        {"a.indd", false, false},      {"a.idml", false, false}, {"b.zip", true, false},
        {"noextension", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QMAssignmentsWindow::AcceptsDroppedPath(QString::fromLatin1(c.path), c.folder), c.accepted)
            << c.path;

    // Two files dropped: the first decides and is the one opened.
    const QString qmcm = Path(QStringLiteral("sets/run.qmcm"));
    const QString indd = Path(QStringLiteral("sets/doc.indd"));
    sessiontest::WriteText(qmcm, QStringLiteral("x"));
    sessiontest::WriteText(indd, QStringLiteral("x"));
    const auto drop = [&](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &enter);
        // A refused drag gets no drop, as with a real one, so false means that the window turned
        // the files away on entering.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(50, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &dropped);
        return true;
    };
    // Cleared so that the two checks below count what these drops log and nothing from before.
    log.Clear();
    // The same two files in both orders: with doc.indd first the drag is refused although run.qmcm
    // would be accepted, and the other way round the command file is opened exactly once.
    EXPECT_FALSE(drop({indd, qmcm}));
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("QMSession.OpenFolderItem")).isEmpty());
    EXPECT_TRUE(drop({qmcm, indd}));
    EXPECT_EQ(log.Messages()
                  .filter(QStringLiteral("QMSession.OpenFolderItem : Opening command file: run.qmcm"))
                  .size(),
              1);
}

} // namespace

namespace {

TEST_F(AssignmentsWindowTest, CommandShortcutsUseControl)
{
    window->MenuBarView()->Update();
    const std::vector<std::pair<MenuItemPtr, QString>> cases = {
        {window->FileOpenFrettleSet(), QStringLiteral("Ctrl+O")},
        {window->FileCloseFrettleSet(), QStringLiteral("Ctrl+Shift+W")},
        {window->FileCreateFrettleSet(), QStringLiteral("Ctrl+Shift+O")},
        {window->AssignmentsAdd(), QStringLiteral("Ctrl+N")},
        {window->AssignmentsRemove(), QStringLiteral("Del")},
        {window->AssignmentsExport(), QStringLiteral("Ctrl+E")},
    };
    for (const auto& [item, keys] : cases) {
        ASSERT_TRUE(item);
        const QAction* action = window->MenuBarView()->ActionFor(item.get());
        // Stops before a null action is used. The shortcuts below are compared as key sequences
        // rather than as text, so the spelling in the table does not matter as long as it names
        // the same keys.
        ASSERT_NE(action, nullptr) << item->Name().toStdString();
        EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << item->Name().toStdString();
    }
}

} // namespace
