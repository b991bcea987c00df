// The preview's pointer on a sample's assignment (a copy of the interview
// sample): hovering and clicking a story outline, a note added from the
// context menu, dragged and undone; and, while a real save of the
// assignment runs on its thread, a click, a drag, Delete and Add Note that
// change nothing, so the save writes the notes as they were.

#include "common/Samples.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/assignment/QMAssignmentTask.h"
#include "NoteDialogTestSupport.h"
#include "PreviewPointerSupport.h"
#include "PreviewSamplePackage.h"

#include <atomic>
#include <mutex>
#include <QPushButton>
#include <thread>

namespace {

using previewtest::PreviewFixture;
using previewtest::PreviewPreferences;

// The task factory: every task is the assignment's own task body.
class TaskSession : public QuietGUISession, public virtual VizuTaskFactoryObj, public virtual VizuSubjectObj
{
public:
    // Keeps a reference to the task it hands out, so that TearDown can wait for it and Last can
    // find it. The lock covers only the list, not the making of the task.
    std::shared_ptr<VizuTask> NewTask(const Variant& key, const QString& name, const DictionaryPtr& data,
                                      const QString& message) override
    {
        auto task = std::make_shared<QMAssignmentTask>(key, name, data, message);
        const std::lock_guard lock(mutex);
        tasks.push_back(task);
        return task;
    }
    void AttachListener(VizuListenerObj*) override {}
    void DetachListener(VizuListenerObj*) override {}
    bool HasChangedFor(const Variant&) override { return false; }
    void NotifyAllListeners(const QString&) override {}
    void SetChanged(const Variant&, bool) override {}
    // The newest task, or null while none has been made; the test below calls it only once it has
    // seen a task running.
    std::shared_ptr<VizuTask> Last()
    {
        const std::lock_guard lock(mutex);
        return tasks.empty() ? nullptr : tasks.back();
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<VizuTask>> tasks;
};

// Opens a copy of the sample as an assignment of its own and shows its preview window. The tests
// are skipped where there is no X server or no sample.
class PreviewPointerSampleOnScreen : public PreviewFixture
{
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        VizuModule_Tasks::Setup(tasks);
        SKIP_WITHOUT_SAMPLE("interview.idml");
        folder = qmtest::MakeTempFolder(QStringLiteral("sample"));
        ASSERT_TRUE(previewtest::WriteSampleFolder(folder));
        sample = QMAssignment::New(session);
        {
            // Captures the log only for this block, so the loading of the sample leaves nothing in
            // the capture the test makes later.
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(sample->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
            ASSERT_TRUE(sample->Load_Action());
        }
        others.push_back(sample);
        shown = WindowOf(sample);
        ASSERT_NE(shown, nullptr);
        PreviewPreferences::Set("QM1.9.0_ShowStoryOverlays", true);
        VizuModule_WindowManager::ShowWindowAndNotify(sample.get(), QMPreviewWindow::kWindowID, true, false);
        Notify(QStringLiteral("Show"), sample);
        shown->move(0, 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        // Each reading lies 10000 after the last, which keeps two clicks in a row from counting as
        // a double-click.
        shown->cnvPreview()->SetClock([this] { return now += 10000; });
    }
    // The order matters: the hook goes first, then each task made gets up to 20000 to end, and
    // only then are the tasks module and the base fixture taken down. It also runs after a skip,
    // when the list is empty and nothing is waited for.
    void TearDown() override
    {
        QMAssignmentPackage::Testing::SetBetweenEntries({});
        for (const auto& task : tasks->tasks)
            EXPECT_TRUE(windowtest::WaitFor([&] { return task->HasEnded(); }, 20000));
        VizuModule_Tasks::Takedown();
        PreviewFixture::TearDown();
    }

    // The first canvas point, on a grid, over a story outline and no note.
    QPoint StoryPoint() const
    {
        // GetPreviewObject takes points relative to the drawn spread, so the canvas offsets come
        // off first: x = 40 with an offset of 30 asks for 10. The cast gives null for a note or
        // for empty canvas, and the search goes on.
        for (int y = 30; y < shown->cnvPreview()->height(); y += 7)
            for (int x = 5; x < shown->cnvPreview()->width(); x += 7)
                if (std::dynamic_pointer_cast<QMStoryPreview>(
                        shown->cnvPreview()->GetPreviewObject(x - shown->cnvPreview()->previewOffsetX(),
                                                              y - shown->cnvPreview()->previewOffsetY())))
                    return {x, y};
        // No outline was hit; the test checks for a negative x before using the point.
        return {-1, -1};
    }
    QMNotePtr OnlyNote() const
    {
        // Looks the note up afresh on each call and gives null for no note as well as for two or
        // more, so a surplus note fails a test just as a lost one does.
        const auto values = sample->cp_Notes()->GetDataValues();
        return values.size() == 1 ? std::dynamic_pointer_cast<QMNote>(values.front()) : nullptr;
    }
    QPoint Centre(const QMNotePreviewPtr& box) const
    {
        // The box is laid out for the drawn size first, since its position is read right after. 35
        // in from the left and top is the middle of a box 70 on a side; a fraction is dropped by
        // the cast.
        box->SetGraphicsWidth(shown->cnvPreview()->drawWidth());
        box->SetGraphicsHeight(shown->cnvPreview()->drawHeight());
        return {static_cast<int>(box->cp_ALeft() + 35 + shown->cnvPreview()->previewOffsetX()),
                static_cast<int>(box->cp_ATop() + 35 + shown->cnvPreview()->previewOffsetY())};
    }
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move is caused by no button, so the held ones go only into the last but one argument.
        // sendEvent returns after delivery, so the effect can be checked at once.
        QMouseEvent event(QEvent::MouseMove, at, shown->cnvPreview()->mapToGlobal(at), Qt::NoButton, buttons,
                          {});
        QApplication::sendEvent(shown->cnvPreview(), &event);
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(shown->cnvPreview(), Qt::LeftButton, {}, from);
        Move(to, Qt::LeftButton);
        QTest::mouseRelease(shown->cnvPreview(), Qt::LeftButton, {}, to);
    }
    QByteArray NotesFile() const
    {
        // A file that can't be opened reads as empty, which then counts no notes and fails the
        // check at the end of the test.
        QFile file(folder + QStringLiteral("/Notes.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::shared_ptr<TaskSession> tasks = std::make_shared<TaskSession>();
    QString folder;
    std::shared_ptr<QMAssignment> sample;
    QMPreviewWindow* shown = nullptr;
    int64_t now = 0;
};

TEST_F(PreviewPointerSampleOnScreen, AStoryANoteAddedDraggedAndUndoneThenASaveThatInputCannotChange)
{
    const QPoint story = StoryPoint();
    ASSERT_GE(story.x(), 0) << "the sample's first spread shows no story outline";
    // Emptied so that the count below holds only what this one move sends.
    session->messages.clear();
    Move(story);
    EXPECT_EQ(session->messages.count(QStringLiteral("Selected Hover Object")), 1);
    EXPECT_TRUE(sample->cp_Stories()->HasHover());
    QTest::mouseClick(shown->cnvPreview(), Qt::LeftButton, {}, story);
    ASSERT_TRUE(sample->cp_Stories()->HasCurrent());

    // A note from the menu over the outline, then dragged by 12 pixels.
    {
        // Must be in place before the menu action, because the dialog is shown and answered within
        // that call.
        notedialogtest::WhenShown ok([](QMNoteDialog* dialog) { dialog->psbOK()->click(); });
        const MenuItemPtr base = MenuItem::New(QString());
        shown->cnvPreview_ConstructContextualMenu(base, story.x(), story.y());
        ASSERT_TRUE(base->Child(QStringLiteral("PreviewAddNote")));
        shown->cnvPreview_ContextualMenuAction(base->Child(QStringLiteral("PreviewAddNote")));
        ASSERT_EQ(ok.shown, 1);
    }
    const QMNotePtr note = OnlyNote();
    ASSERT_TRUE(note);
    const QPoint centre = Centre(note->cp_Preview());
    const double left = note->cp_Preview()->cp_ALeft();
    // Makes sure that the point hits the note itself; otherwise the drag would take hold of
    // something else.
    ASSERT_EQ(shown->cnvPreview()->GetPreviewObject(centre.x() - shown->cnvPreview()->previewOffsetX(),
                                                    centre.y() - shown->cnvPreview()->previewOffsetY()),
              note->cp_Preview());
    // To the left: the new box may lie flush with the spread's right edge.
    Drag(centre, centre + QPoint(-12, 0));
    EXPECT_NEAR(note->cp_Preview()->cp_ALeft(), left - 12, 0.01);
    EXPECT_TRUE(sample->IsDirty());
    sample->cp_Actions()->Undo();
    EXPECT_NEAR(OnlyNote()->cp_Preview()->cp_ALeft(), left, 0.01);
    // Taken after the undo: this is the box that must still be there when the save has ended.
    const QRectF before(OnlyNote()->cp_Preview()->cp_ALeft(), OnlyNote()->cp_Preview()->cp_ATop(),
                        OnlyNote()->cp_Preview()->cp_AWidth(), OnlyNote()->cp_Preview()->cp_AHeight());

    // The save holds between two entries of the package until released.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Runs on the save's thread, hence the atomics. Once release is true it stays so, and later
    // calls pass straight through. It refers to locals of this test, so it must be cleared before
    // they go.
    QMAssignmentPackage::Testing::SetBetweenEntries([&] {
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    VizuModule_Log::TestCapture log;
    sample->Save(true);
    // Input sent before the save has reached the hook could still be accepted, so the test waits
    // for both signs that it is under way.
    ASSERT_TRUE(windowtest::WaitFor([&] { return held.load(); }, 20000));
    ASSERT_TRUE(VizuModule_Tasks::IsTaskRunning());
    sample->cp_Notes()->SelectNothing();
    QTest::mouseClick(shown->cnvPreview(), Qt::LeftButton, {}, Centre(OnlyNote()->cp_Preview()));
    Drag(Centre(OnlyNote()->cp_Preview()), Centre(OnlyNote()->cp_Preview()) + QPoint(30, 30));
    // Delete acts on the selected note, and the click above was ignored. Without a selection made
    // directly, the key would have nothing to remove and would prove nothing.
    sample->cp_Notes()->SelectNoteByID(OnlyNote()->cp_ID(), QMNotes::SelectedNote);
    QTest::keyClick(shown, Qt::Key_Delete);
    emit shown->bbnAddNote()->Action();
    // Only now may the save go on, with all four gestures behind it.
    release = true;
    ASSERT_TRUE(windowtest::WaitFor([&] { return tasks->Last()->HasEnded(); }, 20000));
    QMAssignmentPackage::Testing::SetBetweenEntries({});

    ASSERT_TRUE(OnlyNote());
    const auto box = OnlyNote()->cp_Preview();
    EXPECT_EQ(QRectF(box->cp_ALeft(), box->cp_ATop(), box->cp_AWidth(), box->cp_AHeight()), before);
    // One warning each for the click, the drag, the key and the button; the drag's press, move and
    // release together give one. Filtering by text leaves other warnings out of the count.
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning)
                  .filter(QStringLiteral("Task is running, ignore"))
                  .size(),
              4)
        << log.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(sample->LastSaveSucceeded());
    // The space after the name keeps the enclosing "<Notes>" element from being counted.
    EXPECT_EQ(NotesFile().count("<Note "), 1);
}

} // namespace
