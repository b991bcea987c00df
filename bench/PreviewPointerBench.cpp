// The preview's pointer on the largest spread of the largest sample (its
// widest spread, a preview of one colour per page): a drag event on a note,
// which moves the box and redraws the canvas, at zoom step 0 and 5; and a
// pointer move that changes no hover, which must cost no redraw.

#include "framework/Dictionary.h"
#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMSessionObj.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpread.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "PreviewBenchProgram.h"
#include "tests/common/ProgramLanguages.h"
#include "tests/ui/PreviewSamplePackage.h"
#include "ui/QMPreviewWindow.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QTemporaryDir>

namespace {

// The sample's assignment with its preview window showing its widest spread
// at 1000 × 700, and one note in the middle of it.
class PointerShowing
{
public:
    // Any early return leaves window null and note empty, so a caller has to ask Ok() before it
    // touches either of them.
    PointerShowing()
    {
        previewbench::SetUpProgram();
        const QString root = m_Dir.path();
        previewbench::UsePreferences(root);

        const QString folder = root + QStringLiteral("/sample");
        m_ok = previewtest::WriteSampleFolder(folder);
        if (!m_ok) return;
        // m_ok first tells whether the sample was written and from here on whether a preview
        // window was found for it.
        window = previewbench::LoadWithPreview(assignment, folder);
        m_ok = window != nullptr;
        if (!m_ok) return;
        // The note below takes its spread index and its graphics size from the canvas, so the
        // spread is selected and the window shown and updated before the note is made.
        SelectWidestSpread();
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true,
                                                      false);
        Notify();
        const QMNotePtr added = QMNote::New(window->cnvPreview()->spreadIdx(), assignment->cp_Spreads());
        assignment->cp_Notes()->AddData(added, true);
        note = added->cp_Preview();
        note->SetGraphicsWidth(window->cnvPreview()->drawWidth());
        note->SetGraphicsHeight(window->cnvPreview()->drawHeight());
        // The box is 100 wide and high, so its corner lies 50 before the middle on both axes: on a
        // drawing 800 wide it spans 350 to 450, with its centre at 400.
        note->MoveTo(window->cnvPreview()->drawWidth() / 2 - 50, window->cnvPreview()->drawHeight() / 2 - 50);
        note->ResizeTo(100, 100);
        assignment->SetChanged(3, true);
        Notify();
    }
    // The body runs before any member is destroyed, so the temporary folder still exists while the
    // assignment is taken down. It also runs after a failed set-up.
    ~PointerShowing() { previewbench::TakeDown(assignment); }
    // A copy would take the same assignment down a second time.
    PointerShowing(const PointerShowing&) = delete;
    PointerShowing& operator=(const PointerShowing&) = delete;

    bool Ok() const { return m_ok; }
    // Code 1000 is cleared only after the window has had its update, so a flag raised before the
    // call is still up while the window handles it.
    void Notify()
    {
        window->Notify(QStringLiteral("Update"));
        assignment->SetChanged(1000, false);
    }
    // The note's centre on the canvas.
    QPoint NoteCentre() const
    {
        // The note's place is relative to the drawn picture, so the preview's offset is added to
        // reach canvas coordinates: left 350, width 100 and offset 12 give 350 + 50 + 12 = 412.
        // The cast drops any fraction.
        return {static_cast<int>(note->cp_ALeft() + note->cp_AWidth() / 2 +
                                 window->cnvPreview()->previewOffsetX()),
                static_cast<int>(note->cp_ATop() + note->cp_AHeight() / 2 +
                                 window->cnvPreview()->previewOffsetY())};
    }

    // Declared before the assignment, because members are initialised in this order and
    // QMAssignment::New takes the session.
    std::shared_ptr<previewbench::QuietSession> session = std::make_shared<previewbench::QuietSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    QMPreviewWindow* window = nullptr;
    QMNotePreviewPtr note;

private:
    // Master spreads come first in the collection, so the search starts behind them and runs up to
    // the last index inclusive. With one master and widths 612, 1224 and 1224 at indices 1 to 3 it
    // picks 2, since an equal width does not replace the earlier find. If no width is above 0, the
    // first index after the masters is selected.
    void SelectWidestSpread()
    {
        const auto spreads = assignment->cp_Spreads();
        int32_t widest = spreads->GetMasterSpreadCount();
        double width = 0;
        for (int32_t i = widest; i <= spreads->GetDataBound(); ++i) {
            const auto spread = std::dynamic_pointer_cast<QMSpread>(spreads->GetDataByIdx(i));
            if (spread && spread->GetWidth() > width) {
                width = spread->GetWidth();
                widest = i;
            }
        }
        spreads->SelectCurrentByIdx(widest);
    }

    QTemporaryDir m_Dir;
    bool m_ok = false;
};

void BM_PreviewNoteDragEvent(benchmark::State& state)
{
    // Declared before showing and so destroyed after it, which keeps the log captured during
    // set-up and take-down too.
    VizuModule_Log::TestCapture quiet;
    PointerShowing showing;
    if (!showing.Ok()) {
        state.SkipWithError("no sample package");
        return;
    }
    // The loop ends only because zooming in raises zoomNumber() up to the step asked for.
    while (showing.window->cnvPreview()->zoomNumber() < state.range(0))
        showing.window->_ViewZoomIn_Action();
    // Read after zooming, so the press uses the note's place and the offset at this zoom step.
    const QPoint press = showing.NoteCentre();
    showing.window->cnvPreview_MouseDown(press.x(), press.y());
    int step = 1;
    for (auto _ : state) {
        // Back and forth by 3 pixels, so that no event ends against an edge.
        step = -step;
        // The step is flipped before its first use, so the first event lands on the press point
        // itself, the second 3 pixels to the right, the third back again.
        showing.window->cnvPreview_MouseDrag(press.x() + 3 * (step > 0 ? 1 : 0), press.y());
    }
    // Ends the drag outside the timed loop, before showing is taken down.
    showing.window->cnvPreview_MouseUp(press.x(), press.y());
}
BENCHMARK(BM_PreviewNoteDragEvent)->ArgName("zoom")->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_PreviewPointerMoveWithoutHoverChange(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    PointerShowing showing;
    if (!showing.Ok()) {
        state.SkipWithError("no sample package");
        return;
    }
    const QPoint at = showing.NoteCentre();
    // This untimed move brings the pointer onto the note, and the counter is read only afterwards,
    // so a redraw caused by entering the note is not counted.
    showing.window->cnvPreview_MouseMove(at.x(), at.y());
    const int64_t before = showing.window->cnvPreview()->scaleCount();
    int wiggle = 0;
    for (auto _ : state) {
        // Alternates 1 and 0, so each event has a new position, yet one pixel off the centre of a
        // box made 100 wide.
        wiggle ^= 1;
        showing.window->cnvPreview_MouseMove(at.x() + wiggle, at.y());
    }
    // The total over the whole run, not a mean per iteration, so even one scaling among many moves
    // shows up as 1.
    state.counters["scaled"] = static_cast<double>(showing.window->cnvPreview()->scaleCount() - before);
}
BENCHMARK(BM_PreviewPointerMoveWithoutHoverChange)->Unit(benchmark::kMicrosecond);

} // namespace
