/*
 * Lists an assignment's stories, one row each, and keeps the selected row and the current story in
 * step in both directions. UpdateUI is the way in from the model: it sets the filter boxes from
 * the preferences, rebuilds the rows if the story list is marked as changed, then selects the
 * current story. User choices go the other way, through the HandleEvent methods to the stories or
 * the preferences. Signals of the list are blocked whenever the code itself changes it, as a
 * selection signal would otherwise be taken for the user's choice. Setup must have supplied the
 * assignment before UpdateUI runs.
 */
#include "ui/QMStoryListWindow.h"

#include "framework/ContextualClick.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_List_Cells.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "ui/QMConstUtil_List.h"
#include "ui/QMModule_ListWindows.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

QCheckBox* NewCheckBox(QWidget* pane, int top, const QString& caption)
{
    auto* box = new QCheckBox(caption, pane);
    box->setGeometry(5, top, 225, 15);
    box->setFont(VizuModule_Graphics::LabelFont(11, false, VizuModule_Graphics::kDesignFace));
    return box;
}

} // namespace

QMStoryListWindow* QMStoryListWindow::New(int32_t left, int32_t top,
                                          const std::shared_ptr<QMAssignment>& assignment)
{
    return VizuWindow::New<QMStoryListWindow>(left, top, Variant(kWindowID), assignment, false);
}

QMStoryListWindow::QMStoryListWindow()
{
    setWindowTitle(QStringLiteral("Stories"));
    CreateControls();
}

// The list ends at y = 5 + 345 = 350, and the boxes below it take 355 to 370 and 375 to 390. The
// list is anchored on all edges and the boxes on all but the top, so extra height goes to the
// list.
void QMStoryListWindow::CreateControls()
{
    QWidget* pane = QMModule_ListWindows::SetupFloatingFrame(this, {250, 400}, {250, 300}, true);
    auto* anchors = new VizuEdgeAnchors(pane);

    m_lsbStories = new QTreeWidget(pane);
    m_lsbStories->setObjectName(QStringLiteral("lsbStories"));
    m_lsbStories->setGeometry(5, 5, 240, 345);
    m_lsbStories->setFont(VizuModule_Graphics::LabelFont(11, false, VizuModule_Graphics::kDesignFace));
    m_lsbStories->setColumnCount(1);
    m_lsbStories->setHeaderHidden(true);
    m_lsbStories->setRootIsDecorated(false);
    m_lsbStories->setIndentation(0);
    m_lsbStories->setUniformRowHeights(true);
    m_lsbStories->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsbStories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lsbStories->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lsbStories->setTextElideMode(Qt::ElideRight);
    VizuGUIConstUtil_List::SetColumnWidths(m_lsbStories, QStringLiteral("100%"));
    anchors->Anchor(m_lsbStories, VizuEdgeAnchors::All);

    const int lowEdges = VizuEdgeAnchors::Left | VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom;
    m_cbxIgnoreLockedStories = NewCheckBox(pane, 375, QStringLiteral("Ignore Locked Stories"));
    m_cbxIgnoreLockedStories->setObjectName(QStringLiteral("cbxIgnoreLockedStories"));
    anchors->Anchor(m_cbxIgnoreLockedStories, lowEdges);
    m_cbxIgnoreEmptyStories = NewCheckBox(pane, 355, QStringLiteral("Ignore Empty Stories"));
    m_cbxIgnoreEmptyStories->setObjectName(QStringLiteral("cbxIgnoreEmptyStories"));
    anchors->Anchor(m_cbxIgnoreEmptyStories, lowEdges);

    connect(m_lsbStories, &QTreeWidget::itemSelectionChanged, this, [this] { HandleEvent_SelectData(); });
    connect(m_lsbStories, &QTreeWidget::itemDoubleClicked, this, [this] { HandleEvent_OpenStory(); });
    // clicked is emitted for the user's clicks but not for setChecked, so UpdateUI can set the
    // boxes without running Toggle and writing the preferences again.
    connect(m_cbxIgnoreLockedStories, &QCheckBox::clicked, this,
            [this] { HandleEvent_ToogleLockedStories(); });
    connect(m_cbxIgnoreEmptyStories, &QCheckBox::clicked, this, [this] { HandleEvent_ToogleEmptyStories(); });
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss the presses.
    m_lsbStories->viewport()->installEventFilter(this);
}

// ---- Base window events -----------------------------------------------------------------------

void QMStoryListWindow::Setup(VizuSubjectObj* subject)
{
    // Comes first because it supplies p_Assignment, which the next line dereferences.
    SetupAssignment(subject, QStringLiteral("QMStoryListWindow.HandleEvent_Setup"));
    p_Session = p_Assignment->cp_Session();
    VizuModule_Localization::LocalizeOption(QStringLiteral("IgnoreEmptyStories"), m_cbxIgnoreEmptyStories,
                                            QString());
    VizuModule_Localization::LocalizeOption(QStringLiteral("IgnoreLockedStories"), m_cbxIgnoreLockedStories,
                                            QString());
}

void QMStoryListWindow::UpdateUI(const QString&)
{
    VizuModule_WindowManager::SetTitle(
        this, VizuConstUtil_Language::GetTextTitle(QStringLiteral("StoryList"), false));
    const auto stories = cp_Stories();
    if (!stories || !stories->HasData()) {
        // UpdateStories isn't reached on this path, so kChangedStoryList is left as it is and can
        // still trigger the rebuild once stories are there.
        ClearWindow();
        return;
    }
    // A window cleared before stories came offers its filters again.
    VizuGUIConstUtil_UI::SetControlEnabled(m_cbxIgnoreLockedStories, true);
    VizuGUIConstUtil_UI::SetControlEnabled(m_cbxIgnoreEmptyStories, true);
    // The boxes say what to leave out while the preferences say what to show, hence the negation:
    // a preference of true leaves its box unchecked.
    m_cbxIgnoreLockedStories->setChecked(!QMPrefs::kShowLockedStories.Get());
    m_cbxIgnoreEmptyStories->setChecked(!QMPrefs::kShowEmptyStories.Get());
    UpdateStories();
    UpdateStory();
}

void QMStoryListWindow::ClearWindow()
{
    ClearStories();
    VizuGUIConstUtil_UI::SetControlEnabled(m_cbxIgnoreLockedStories, false);
    VizuGUIConstUtil_UI::SetControlEnabled(m_cbxIgnoreEmptyStories, false);
}

void QMStoryListWindow::ClearStories()
{
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbStories, false);
    // Clearing a list with a selected row would emit itemSelectionChanged and send
    // HandleEvent_SelectData off with no row to read an ID from.
    const QSignalBlocker quiet(m_lsbStories);
    m_lsbStories->clear();
}

// ---- Rows -------------------------------------------------------------------------------------

void QMStoryListWindow::UpdateStories()
{
    // Relies on UpdateUI having checked that there are stories; cp_Stories() isn't tested for nil
    // here. The rows are rebuilt only while kChangedStoryList is set, otherwise they stay as they
    // are.
    static const QString method = QStringLiteral("QMStoryListWindow.UpdateStories");
    const auto stories = cp_Stories();
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbStories, stories->HasData());
    if (p_Assignment->HasChangedFor(QMAssignment::kChangedStoryList)) {
        if (!stories->HasData()) {
            ClearStories();
        } else {
            const bool includeMaster = QMPrefs::kIncludeMasterSpreadStories.Get();
            const bool includePasteboard = QMPrefs::kIncludePasteBoardStories.Get();
            const bool showEmpty = QMPrefs::kShowEmptyStories.Get();
            const bool showLocked = QMPrefs::kShowLockedStories.Get();
            // Read before clear() empties the view, so the list can be put back where the user had
            // scrolled. A value beyond the bar's range is clamped when it is set.
            const int top = m_lsbStories->verticalScrollBar()->value();
            const QSignalBlocker quiet(m_lsbStories);
            // Holds back repainting while rows are removed and added one by one; it must be
            // switched on again after the loop, or the list stays unpainted.
            m_lsbStories->setUpdatesEnabled(false);
            m_lsbStories->clear();
            for (const VizuDataObjPtr& value : stories->GetDataValues()) {
                const auto story = std::dynamic_pointer_cast<QMStory>(value);
                if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(story),
                                                          QStringLiteral("IDML Story"), true))
                    continue;
                // A story has to pass every filter. With locked stories shown and empty ones not,
                // a story that is both locked and empty is left out by the test for empty ones.
                if (story->IsMasterStory() && !includeMaster) continue;
                if (story->IsPasteboardStory() && !includePasteboard) continue;
                // The preference is tested first, so IsFrettledEmpty is called only when empty
                // stories are to be left out.
                if (!showEmpty && story->IsFrettledEmpty()) continue;
                const bool locked = story->IsLocked();
                if (locked && !showLocked) continue;
                // The row is given the story's ID because filtering makes row numbers differ from
                // positions in the stories: if the first of three stories is left out, row 0 is
                // the second one. HandleEvent_SelectData looks the story up by ID.
                QMConstUtil_List::AddStoryEntry(m_lsbStories, -1, story->GetContentsStart(true, kRowLength),
                                                Variant(story->cp_ID()), locked);
            }
            m_lsbStories->setUpdatesEnabled(true);
            m_lsbStories->verticalScrollBar()->setValue(top);
            m_lsbStories->setFont(
                VizuModule_Graphics::LabelFont(11, false, VizuModule_Graphics::kDesignFace));
        }
    }
    // Marks the rebuild as done, so the next UpdateUI keeps the rows. kChangedStoryListToo, which
    // Toggle sets as well, isn't touched here.
    p_Assignment->SetChanged(QMAssignment::kChangedStoryList, false);
}

void QMStoryListWindow::UpdateStory()
{
    const auto stories = cp_Stories();
    // Without a current story the list's selection is left as it is.
    if (!stories->HasCurrent()) return;
    // The window's own selection is no choice of the user's.
    const QSignalBlocker quiet(m_lsbStories);
    VizuGUIConstUtil_List::SetSelected(m_lsbStories, stories, 0);
}

// ---- User events ------------------------------------------------------------------------------

void QMStoryListWindow::HandleEvent_SelectData()
{
    if (p_IgnoreEvents || !p_Assignment) return;
    // A contextual click moves the list's selection as well, but it only sends a message; the
    // current story isn't changed. eventFilter sets the flag before the selection signal arrives.
    if (m_ContextualClick) {
        p_Assignment->NotifyAllListeners(QStringLiteral("Contextual Click"));
        return;
    }
    const auto stories = cp_Stories();
    if (!stories) return;
    // The stories decide what is current, and the row is then selected from their state, so list
    // and model agree afterwards. The blocker keeps that second selection from calling this method
    // again.
    stories->SelectStoryByID(VizuGUIConstUtil_List::GetCurrentID(m_lsbStories, 0));
    const QSignalBlocker quiet(m_lsbStories);
    VizuGUIConstUtil_List::SetSelected(m_lsbStories, stories, 0);
}

void QMStoryListWindow::HandleEvent_OpenStory()
{
    if (p_IgnoreEvents || !p_Assignment) return;
    // No story is passed along. The first press of the double-click has already selected the row,
    // and with it the current story, through HandleEvent_SelectData.
    VizuModule_WindowManager::ShowWindowAndNotify(p_Assignment.get(), Variant(QMWindowID::kFrettling), true,
                                                  true);
}

void QMStoryListWindow::HandleEvent_ToogleLockedStories()
{
    Toggle(m_cbxIgnoreLockedStories, QMPrefs::kShowLockedStories, QStringLiteral("Set Show Locked Stories"));
}

void QMStoryListWindow::HandleEvent_ToogleEmptyStories()
{
    Toggle(m_cbxIgnoreEmptyStories, QMPrefs::kShowEmptyStories, QStringLiteral("Set Show Empty Stories"));
}

// Shared by both filter boxes. A checked box stores false in the preference, an unchecked one
// true; for example, checking "Ignore Empty Stories" sets kShowEmptyStories to false.
void QMStoryListWindow::Toggle(QCheckBox* box, const VizuPref<bool>& shown, const QString& message)
{
    if (p_IgnoreEvents || !p_Assignment) return;
    const bool leaveOut = box->isChecked();
    shown.Set(!leaveOut, true);
    const auto stories = cp_Stories();
    if (stories) {
        // Needed only when stories begin to be left out, as the history could then hold stories
        // that the list no longer shows. Showing more stories can't cause that.
        if (leaveOut) stories->ClearSelectionHistory();
        // Runs after the preference is stored, so that anything it reads from there is already the
        // new value.
        stories->CalculateIndexes();
    }
    // Marked before the listeners are told: UpdateStories rebuilds the rows only if it finds
    // kChangedStoryList set, so a notification sent first would leave the old rows in place.
    p_Assignment->MarkChanged({QMAssignment::kChangedAppearance, QMAssignment::kChangedStoryList,
                               QMAssignment::kChangedStoryListToo});
    if (const auto session = p_Assignment->cp_Session()) session->NotifyAllListeners(message);
}

bool QMStoryListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: the event still goes to the base class, whose answer is returned.
    // The release resets the flag, so a later selection by keyboard counts as an ordinary choice.
    if (watched == m_lsbStories->viewport()) {
        // Noted before Qt moves the selection, which it does on the press.
        if (event->type() == QEvent::MouseButtonPress)
            m_ContextualClick = IsContextualClick(*static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::MouseButtonRelease)
            m_ContextualClick = false;
    }
    return QMAssignmentWindowBase::eventFilter(watched, event);
}
