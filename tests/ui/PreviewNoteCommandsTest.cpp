// The preview's commands on notes and stories: the context menu's items and
// choices, adding notes from the menu and the toolbar, and screenshots of
// the menus and of a note being dragged, in English and German.

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuButton.h"
#include "NoteDialogTestSupport.h"
#include "PreviewPointerSupport.h"
#include "PreviewSamplePackage.h"
#include "tests/common/TextFit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using previewtest::PointerFixture;
using previewtest::PreviewPreferences;
using VizuConstUtil_Dialog::e_DialogResult;

// Drives a live preview window and reads the outcome back from the notes, the stories, the undo
// history and the log. One line of fixtures mostly calls the window's own menu handlers, building
// a menu at a canvas point and then choosing an item from it by name. The other remakes the window
// per language, opens real popups and saves screenshots, and its last fixture also counts text
// lines in the drawn pixels. Dialogs and popups are answered by helpers or timers that must be set
// up before the action that opens them.
class PreviewNoteCommandsOnScreen : public PointerFixture
{
protected:
    // The names and texts of the menu the canvas builds at the point.
    QStringList MenuAt(QPoint at) const
    {
        const MenuItemPtr base = MenuItem::New(QString());
        EXPECT_TRUE(window->cnvPreview_ConstructContextualMenu(base, at.x(), at.y()));
        QStringList items;
        for (int32_t i = 0; i < base->Count(); ++i)
            items << base->Item(i)->Name() + QLatin1Char('=') + base->Item(i)->Text();
        return items;
    }
    // Builds the menu at the point and chooses the item, as the canvas does.
    void Choose(QPoint at, const char* name)
    {
        // The ASSERTs here end this helper but not the calling test, which runs on. Callers
        // therefore check the effect of the choice themselves, such as how often a dialog was
        // shown.
        const MenuItemPtr base = MenuItem::New(QString());
        ASSERT_TRUE(window->cnvPreview_ConstructContextualMenu(base, at.x(), at.y()));
        // Looked up by the item's name, not its displayed text, so the tests don't depend on the
        // wording.
        const MenuItemPtr item = base->Child(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(window->cnvPreview_ContextualMenuAction(item));
    }
    // The note with the highest ID, which is the one just added as long as new notes get higher
    // IDs than the existing ones. Values that aren't notes are skipped; with no note at all the
    // result is null.
    QMNotePtr Newest() const
    {
        QMNotePtr newest;
        for (const VizuDataObjPtr& value : Notes()->GetDataValues())
            if (const auto note = std::dynamic_pointer_cast<QMNote>(value);
                note && (!newest || note->cp_ID() > newest->cp_ID()))
                newest = note;
        return newest;
    }
};

TEST_F(PreviewNoteCommandsOnScreen, TheMenuOffersWhatLiesUnderThePointer)
{
    const QRectF b = BoxRect(2);
    // Note 1 is made current before menus are built over a story, over note 2 and over neither. A
    // build that selected something would then show as another current note or as a current story.
    Notes()->SelectNoteByID(1, QMNotes::SelectedNote);
    EXPECT_EQ(MenuAt(StoryPoint()),
              (QStringList{QStringLiteral("PreviewAddNote=Add Note"), QStringLiteral("PreviewEditNoteSep=-"),
                           QStringLiteral("PreviewEditStory=Edit Story")}));
    EXPECT_EQ(
        MenuAt(At(b.center().x(), b.center().y())),
        (QStringList{QStringLiteral("PreviewEditNote=Edit Note"), QStringLiteral("PreviewEditNoteSep=-"),
                     QStringLiteral("PreviewRemoveNote=Remove Note")}));
    EXPECT_EQ(MenuAt(QPoint(5, 600)), QStringList{QStringLiteral("PreviewAddNote=Add Note")});
    // Building selects nothing.
    EXPECT_EQ(CurrentNote(), 1);
    EXPECT_FALSE(Stories()->HasCurrent());
}

TEST_F(PreviewNoteCommandsOnScreen, TheRightButtonAndCtrlWithTheLeftOpenTheMenuAndSelectNothing)
{
    const struct
    {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"right button", Qt::RightButton, {}},
                 {"ctrl and left", Qt::LeftButton, Qt::ControlModifier}};
    for (const auto& c : cases) {
        QStringList texts;
        // Armed before the press, so it still fires if the open menu holds up the press until it
        // closes. It writes to this round's list by reference, so the wait below has to outlast
        // its 200 ms.
        QTimer::singleShot(200, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* action : menu->actions())
                texts << action->text();
            menu->close();
        });
        // Through the window, as the platform delivers it: the window raises
        // the menu event of the right button itself.
        QWindow* handle = window->windowHandle();
        // The press goes to the window's handle, so the canvas point has to be turned into window
        // coordinates first.
        const QPoint at = Canvas()->mapTo(window, StoryPoint());
        QTest::mousePress(handle, c.button, c.modifiers, at);
        windowtest::WaitFor([&] { return !texts.isEmpty(); }, 2000);
        QTest::mouseRelease(handle, c.button, c.modifiers, at);
        // If no popup came up, value(0) gives an empty string instead of reading past the end, and
        // the comparison fails with the case's name.
        EXPECT_EQ(texts.value(0), QStringLiteral("Add Note")) << c.name;
        EXPECT_FALSE(Stories()->HasCurrent()) << c.name;
    }
}

TEST_F(PreviewNoteCommandsOnScreen, AddNoteAtASpreadPointAtZoom15PlacesTheBoxAt180By113BesideNoteA)
{
    // The point lies on note A: with the notes hidden, on nothing; the new box
    // goes beside A in its row, which it would cover.
    PreviewPreferences::Set("QM1.2.2_ShowNotes", false);
    emit window->bbnZoomIn()->Action();
    ASSERT_DOUBLE_EQ(window->cnvPreview()->zoom(), 1.5);
    // Fixes the pan after the zoom, so the clicked point doesn't depend on where zooming left the
    // view.
    window->cnvPreview()->SetPan(0, 0);
    // Presses OK as soon as the note dialog comes up and counts the showings. It has to exist
    // before the choice that opens the dialog.
    notedialogtest::WhenShown ok([](QMNoteDialog* dialog) { dialog->psbOK()->click(); });
    Choose(At(300, 200), "PreviewAddNote");
    ASSERT_EQ(ok.shown, 1);
    const QMNotePtr added = Newest();
    ASSERT_TRUE(added);
    ASSERT_EQ(Notes()->GetDataValues().size(), 3u);
    const QMNotePreviewPtr box = Box(added->cp_ID());
    // At zoom 1.5 the place in the test's name, 180 by 113, becomes 270 by 169.5. The top stays at
    // 169.5, while the left must be greater than 270 because the box was moved aside along its
    // row.
    EXPECT_GT(box->cp_ALeft(), 270) << "right of the click's place";
    for (const int32_t other : {1, 2})
        EXPECT_FALSE(BoxRect(added->cp_ID()).intersects(BoxRect(other))) << other;
    EXPECT_DOUBLE_EQ(box->cp_ATop(), 169.5);
    EXPECT_DOUBLE_EQ(box->cp_AWidth(), 70);
    EXPECT_EQ(CurrentNote(), added->cp_ID());
    // One step: the add.
    Actions()->Undo();
    // A single undo goes from three notes back to two and leaves nothing more to undo, so pressing
    // OK in the dialog added no step of its own.
    EXPECT_EQ(Notes()->GetDataValues().size(), 2u);
    EXPECT_FALSE(Actions()->CanUndo());
}

TEST_F(PreviewNoteCommandsOnScreen, RemoveNoteRemovesTheNoteUnderThePointerNotTheSelectedOne)
{
    const QRectF b = BoxRect(2);
    const QRectF a = BoxRect(1);
    // Note 2 lies over the lower right quarter of note 1, so a point near note 1's upper left
    // corner hits note 1 alone.
    Click(At(a.left() + 10, a.top() + 20));
    ASSERT_EQ(CurrentNote(), 1);
    // Note 1 is selected while the pointer is on note 2, so removing by selection instead of by
    // position would delete the wrong note and fail below.
    Choose(At(b.right() - 20, b.bottom() - 20), "PreviewRemoveNote");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Note(2), nullptr);
    EXPECT_TRUE(Note(1));
    // Declined: nothing removed, nothing to undo beyond the first removal.
    answer = {e_DialogResult::Cancel, false, true};
    Choose(At(a.left() + 10, a.top() + 20), "PreviewRemoveNote");
    EXPECT_TRUE(Note(1));
    Actions()->Undo();
    EXPECT_TRUE(Note(2));
    // One undo restores note 2 and empties the history, so neither the selecting click nor the
    // declined removal left a step.
    EXPECT_FALSE(Actions()->CanUndo());
}

TEST_F(PreviewNoteCommandsOnScreen, EditNoteOnADeleteSquareOpensWithoutOfferingRemoval)
{
    const QRectF b = BoxRect(2);
    notedialogtest::WhenShown ok([](QMNoteDialog* dialog) { dialog->psbOK()->click(); });
    // Five units left of and above the box's corner is outside the box itself, yet the menu still
    // takes the point as note 2's. Since no question is asked and the selected type ends as a
    // plain note, the square's own removal is not triggered.
    Choose(At(b.left() - 5, b.top() - 5), "PreviewEditNote");
    EXPECT_EQ(ok.shown, 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(Note(2));
    EXPECT_EQ(CurrentNote(), 2);
    EXPECT_EQ(Notes()->cp_SelectedType(), QMNotes::SelectedNote);
}

TEST_F(PreviewNoteCommandsOnScreen, EditStoryMakesItCurrentAndFrontsTheFrettlingWindow)
{
    // Starts with a current note to show that making a story current also clears the note
    // selection.
    Notes()->SelectNoteByID(1, QMNotes::SelectedNote);
    Choose(StoryPoint(), "PreviewEditStory");
    EXPECT_TRUE(Stories()->HasCurrent());
    EXPECT_FALSE(Notes()->HasCurrent());
    EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
}

TEST_F(PreviewNoteCommandsOnScreen, AnUnknownItemIsLoggedAndStillHandled)
{
    VizuModule_Log::TestCapture log;
    // The item is made by hand because no menu offers this name. The handler still returns true
    // for it, so the warning is the one sign that nothing matched.
    EXPECT_TRUE(window->cnvPreview_ContextualMenuAction(MenuItem::New(QStringLiteral("Elsewhere"))));
    EXPECT_TRUE(
        log.Contains(VizuModule_Log::e_Level::Warning,
                     "QMPreviewWindow.HandleEvent_ContextualMenu : Unknown contextual menuitem: Elsewhere"));
}

// The toolbar's new boxes start from the default cascade, each placed beside
// the boxes it would cover.
TEST_F(PreviewNoteCommandsOnScreen, TheToolbarsAddNoteCoversNoBoxAndAddsNothingWithoutADrawnSpread)
{
    notedialogtest::WhenShown* current = nullptr;
    std::vector<QMNotePreviewPtr> added;
    for (const double cascade : {10.0, 20.0, 30.0}) {
        // A fresh helper each round, so its count starts at zero and exactly one dialog per click
        // is checked.
        notedialogtest::WhenShown ok([](QMNoteDialog* dialog) { dialog->psbOK()->click(); });
        current = &ok;
        emit window->bbnAddNote()->Action();
        ASSERT_EQ(ok.shown, 1);
        const QMNotePreviewPtr box = Box(Newest()->cp_ID());
        // Only the top is fixed to the cascade, at 10, 20 and 30. The left may differ, as a box
        // that would cover another is moved sideways.
        EXPECT_DOUBLE_EQ(box->cp_ATop(), cascade) << "beside, in the cascade's row";
        EXPECT_DOUBLE_EQ(box->cp_AWidth(), 70);
        const int32_t id = Newest()->cp_ID();
        // Compares with the notes from earlier rounds as well as the first two, so new boxes must
        // not cover each other either.
        for (const VizuDataObjPtr& data : Notes()->GetDataValues()) {
            const int32_t other = std::dynamic_pointer_cast<QMNote>(data)->cp_ID();
            if (other == id) continue;
            EXPECT_FALSE(BoxRect(id).intersects(BoxRect(other))) << cascade << " on " << other;
        }
        added.push_back(box);
    }
    EXPECT_DOUBLE_EQ(added.front()->cp_ALeft(), 10) << "the first default place is free";
    (void)current;
    // A new note cancelled in its dialog is gone again; redo brings it back.
    {
        notedialogtest::WhenShown cancel([](QMNoteDialog* dialog) { dialog->psbRemove()->click(); });
        emit window->bbnAddNote()->Action();
        ASSERT_EQ(cancel.shown, 1);
    }
    // Two notes from the start plus three from the loop make five; the cancelled one is not among
    // them but stays available to redo, which makes six.
    EXPECT_EQ(Notes()->GetDataValues().size(), 5u);
    Actions()->Redo();
    EXPECT_EQ(Notes()->GetDataValues().size(), 6u);

    SelectSpread(3);
    ASSERT_TRUE(window->cnvPreview()->previewPicture().isNull());
    VizuModule_Log::TestCapture log;
    emit window->bbnAddNote()->Action();
    // The menu still offers the item when no spread is drawn, so both the toolbar and the menu
    // reach the handler. Each logs one warning, hence the count of two, and the notes stay at six.
    Choose(QPoint(400, 300), "PreviewAddNote");
    EXPECT_EQ(Notes()->GetDataValues().size(), 6u);
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning)
                  .count(QStringLiteral(
                      "QMPreviewWindow.HandleEvent_AddNote : No spread is drawn, ignore adding a note.")),
              2);
}

// ---- Screenshots ---------------------------------------------------------------------------------

class PreviewPointerShotsOnScreen : public PointerFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        PointerFixture::SetUp();
        // A fatal failure or skip in the base SetUp returns from that call alone. Without this
        // check the steps below would run on a window that may not be there.
        if (HasFatalFailure() || IsSkipped()) return;
        // The parameter is true for German. This comes before the sizing, clock and overlay steps
        // because they have to apply to the remade window.
        RemakeWindow(GetParam());
        ShowWindow();
        ResizeContent(820, 720);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Every reading of the clock jumps on by 10000, so two pointer events in a row never look
        // close together in time.
        window->cnvPreview()->SetClock([this] { return now += 10000; });
        Stories()->SetShowStoryOverlays(true);
        Notify(QStringLiteral("Outlines"));
    }
    QString Name(const char* what) const
    {
        // For example, "menu_story" becomes preview_pointer_menu_story_de in the German run, so
        // the two languages don't overwrite each other's pictures.
        return QStringLiteral("preview_pointer_") + QLatin1String(what) +
               (GetParam() ? QStringLiteral("_de") : QStringLiteral("_en"));
    }
    // Opens the canvas's menu at the point with the right button, saves the
    // screen around the window with it open and closes it; its texts.
    QStringList ShootMenu(QPoint at, const char* what)
    {
        // Hovered first, as the pointer gets there.
        Move(at);
        Notify(QStringLiteral("Selected Hover Object"));
        QStringList texts;
        QTimer::singleShot(400, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // A separator is written as "-", so its place between the items is checked too.
            for (QAction* action : menu->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            // The menu can reach beyond the window's frame, so the saved area covers both
            // rectangles.
            const QRect area = window->frameGeometry().united(menu->geometry());
            windowtest::SaveScreenshot(Name(what), area);
            menu->close();
        });
        // Sent straight to the canvas, without a mouse press. The event carries the point twice,
        // in canvas and in screen coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Canvas()->mapToGlobal(at));
        QApplication::sendEvent(Canvas(), &event);
        // Keeps the list alive until the timer has written to it, 3000 ms against 400. If no menu
        // opened, the empty list is returned and the caller's comparison fails.
        windowtest::WaitFor([&] { return !texts.isEmpty(); }, 3000);
        windowtest::FlushEvents();
        return texts;
    }
};

TEST_P(PreviewPointerShotsOnScreen, TheThreeContextMenusAndANoteBeingDragged)
{
    const bool german = GetParam();
    const QRectF b = BoxRect(2);
    EXPECT_EQ(ShootMenu(StoryPoint(), "menu_story"),
              german ? (QStringList{QStringLiteral("Notiz hinzufügen"), QStringLiteral("-"),
                                    QStringLiteral("Artikel bearbeiten")})
                     : (QStringList{QStringLiteral("Add Note"), QStringLiteral("-"),
                                    QStringLiteral("Edit Story")}));
    EXPECT_EQ(ShootMenu(At(b.center().x(), b.center().y()), "menu_note"),
              german ? (QStringList{QStringLiteral("Notiz bearbeiten"), QStringLiteral("-"),
                                    QStringLiteral("Notiz entfernen")})
                     : (QStringList{QStringLiteral("Edit Note"), QStringLiteral("-"),
                                    QStringLiteral("Remove Note")}));
    EXPECT_EQ(ShootMenu(At(150, 450), "menu_empty"),
              QStringList{german ? QStringLiteral("Notiz hinzufügen") : QStringLiteral("Add Note")});
    // The menu itself changed nothing.
    EXPECT_FALSE(Notes()->HasCurrent());

    // The drag is played step by step: hover, press, selection notice, then a move with the left
    // button held. Checks and picture come before the release, while the note is still being
    // dragged.
    const QPoint press = At(b.center().x(), b.center().y());
    Move(press);
    Notify(QStringLiteral("Selected Hover Object"));
    Press(press);
    Notify(QStringLiteral("Selected Note: 2"));
    Move(press + QPoint(60, 90), Qt::LeftButton);
    EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
    QTest::qWait(200);
    windowtest::SaveWindowScreenshot(*window, Name("note_dragged"));
    // Released at the point of the last move, so letting go adds no further shift. The drag must
    // then have left a step to undo.
    Release(press + QPoint(60, 90));
    EXPECT_TRUE(Actions()->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Languages, PreviewPointerShotsOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

// A note's text as the preview window draws it: the rows of the box that hold
// dark signs fall into one band a line.
class PreviewNoteTextOnScreen : public PreviewPointerShotsOnScreen
{
protected:
    void SetUp() override
    {
        PreviewPointerShotsOnScreen::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The base SetUp turned the overlays on. They are turned off again because DrawnLines
        // counts any dark pixel in the box, whatever drew it.
        Stories()->SetShowStoryOverlays(false);
        Notify(QStringLiteral("Outlines"));
    }
    // The lines of text drawn inside the box down to the given spread height,
    // its border and resize square left out.
    int DrawnLines(const QRectF& box, double above) const
    {
        // Draws again before grabbing, so a text set just before the call is in the picture.
        window->cnvPreview()->DrawPreview();
        const QImage shown = Canvas()->grab().toImage();
        const QPoint corner = At(box.left(), box.top());
        // Stops 10 units above the box's bottom edge to leave out the resize square, or at the
        // given height if that comes first.
        const QPoint end = At(box.right(), std::min(box.bottom() - 10, above));
        const QRect inside(QPoint(corner.x() + 4, corner.y() + 4), QPoint(end.x() - 4, end.y() - 2));
        int lines = 0;
        bool inLine = false;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            bool dark = false;
            // One pixel with a grey value below 110 is enough to make the row dark, and the scan
            // of that row stops there.
            for (int x = inside.left(); x <= inside.right() && !dark; ++x)
                dark = qGray(shown.pixel(x, y)) < 110;
            // Adds one only where a dark row follows a light one. Rows light, dark, dark, light,
            // dark count as two lines; lines with no light row between them would count as one.
            lines += dark && !inLine;
            inLine = dark;
        }
        return lines;
    }
};

TEST_P(PreviewNoteTextOnScreen, ANoteBreaksAtABlankOrAHyphenBeforeInsideAWord)
{
    const QRectF box = BoxRect(1);
    // This small picture is never shown; it exists to measure the width of a character in the
    // given font.
    const PicturePtr probe = Picture::New(4, 4);
    Graphics g(*probe);
    g.SetTextFont(QStringLiteral("monospace"));
    g.SetTextSize(12);
    // The number of characters that fit on a line, with 10 units of the box's width set aside. If
    // a box were 70 wide and a character 7, that would be 60 / 7, rounded down to 8.
    const int signs = static_cast<int>((std::max(11.0, std::floor(box.width())) - 10) / g.StringWidth("n"));
    ASSERT_GE(signs, 7) << "the box is too narrow for the case";
    // "nun" and the hyphen's first part fill the first line, the second part
    // the next one; breaking inside the hyphenated word would take three.
    const QString text = QStringLiteral("nun ") + QString(signs - 5, QLatin1Char('a')) + QLatin1Char('-') +
                         QString(signs - 1, QLatin1Char('r'));
    // With 8 characters a line, "nun aaa-" fills the first and seven r's go on the second.
    // Breaking at blanks alone would leave the 11-character word to be split, making three lines.
    // None of these letters has a dot or a tall stem, so each line gives one unbroken band.
    Note(1)->cp_Preview()->cp_Text(text);
    // This text is there for the screenshot; the count below stops at the top of note 2's box and
    // doesn't reach it.
    Note(2)->cp_Preview()->cp_Text(QStringLiteral("Empfängerin: bitte den Frettle-Set-Titel prüfen"));
    // Note B covers A's lower right quarter.
    EXPECT_EQ(DrawnLines(box, BoxRect(2).top()), 2) << text.toStdString();
    Canvas()->repaint();
    windowtest::SaveWindowScreenshot(*window, Name("note_lines"));
}

// The inherited parameter doesn't bring its values along, so this fixture needs its own list of
// languages for its tests to run.
INSTANTIATE_TEST_SUITE_P(Languages, PreviewNoteTextOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace
