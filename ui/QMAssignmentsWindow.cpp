// The frame of window kMain: its controls at their places, the one-time set-up,
// the update cycle run on every notification of the session, and the
// window-level events (activation, quit, clear, resize, take-down).
#include "ui/QMAssignmentsWindow.h"

#include "app/application/QMMenuBar.h"
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "ui/QMAssignmentsWindow_CellDelegate.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The strip between a toolbar button and its caption label.
constexpr int kButtonGap = 5;

using Edge = VizuEdgeAnchors::e_Edge;

} // namespace

QMAssignmentsWindow::QMAssignmentsWindow()
{
    Layout();
    CreateControls();
}

QMAssignmentsWindow::~QMAssignmentsWindow() = default;

// ---- Frame --------------------------------------------------------------------------------------

void QMAssignmentsWindow::Layout()
{
    SetMenuBar(QMMenuBar::Instance());
    setWindowTitle(QStringLiteral("Assignments") + QStringLiteral("[*]"));
    m_Content = new QWidget(this);
    m_Content->setObjectName(QStringLiteral("content"));
    m_Content->setMinimumSize(540, 250);
    m_Content->setMaximumSize(32000, 32000);
    m_Content->resize(540, 250);
    setCentralWidget(m_Content);
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    resize(540, 250 + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    setAcceptDrops(true);
}

void QMAssignmentsWindow::CreateControls()
{
    _CreateControls0();
    AddMenuHandlers();
}

VizuButton* QMAssignmentsWindow::NewCommandButton(int32_t left, int32_t top, int32_t width, int32_t height,
                                                  const char* name)
{
    auto* button = new VizuButton(m_Content);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    button->cp_BevelButton(false);
    button->cp_Toggle(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* QMAssignmentsWindow::NewCaptionLabel(int32_t left, const char* name)
{
    auto* label = new QLabel(m_Content);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(name));
    // The label reaches up to its button, so a click between the two is no miss.
    label->setGeometry(left, 35 - kButtonGap, 60, 30 + kButtonGap);
    label->setContentsMargins(0, kButtonGap, 0, 0);
    label->setFont(VizuModule_Graphics::LabelFont(10));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(false);
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->installEventFilter(this);
    return label;
}

void QMAssignmentsWindow::_CreateControls0()
{
    m_Anchors = new VizuEdgeAnchors(m_Content);

    m_lsbAssignments = new QTreeWidget(m_Content);
    m_lsbAssignments->setObjectName(QStringLiteral("lsbAssignments"));
    m_lsbAssignments->setGeometry(10, 65, 520, 155);
    m_lsbAssignments->setFont(VizuModule_Graphics::LabelFont(12));
    m_lsbAssignments->setColumnCount(3);
    m_lsbAssignments->setRootIsDecorated(false);
    m_lsbAssignments->setItemsExpandable(false);
    m_lsbAssignments->setUniformRowHeights(true);
    m_lsbAssignments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lsbAssignments->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lsbAssignments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lsbAssignments->setDragEnabled(false);
    m_lsbAssignments->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_lsbAssignments->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_lsbAssignments->installEventFilter(this);
    m_CellDelegate = new QMAssignmentsWindow_CellDelegate(this, m_lsbAssignments);
    m_lsbAssignments->setItemDelegate(m_CellDelegate);
    m_Anchors->Anchor(m_lsbAssignments, Edge::All);

    // Laid out inside the list; set-up makes them children of the window.
    m_cnvNoFrettleSet = new QWidget(m_lsbAssignments);
    m_cnvNoFrettleSet->setObjectName(QStringLiteral("cnvNoFrettleSet"));
    m_cnvNoFrettleSet->setGeometry(1, 20, 518, 134);
    m_cnvNoFrettleSet->setFocusPolicy(Qt::NoFocus);
    m_cnvNoFrettleSet->setAttribute(Qt::WA_OpaquePaintEvent);
    m_cnvNoFrettleSet->installEventFilter(this);

    m_labNoAssignments = new QLabel(m_cnvNoFrettleSet);
    m_labNoAssignments->setTextFormat(Qt::PlainText);
    m_labNoAssignments->setObjectName(QStringLiteral("labNoAssignments"));
    m_labNoAssignments->setGeometry(27, 25, 455, 89);
    m_labNoAssignments->setFont(VizuModule_Graphics::LabelFont(12));
    m_labNoAssignments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_labNoAssignments->setWordWrap(true);
    m_labNoAssignments->setAttribute(Qt::WA_TranslucentBackground);
    m_labNoAssignments->setTextInteractionFlags(Qt::NoTextInteraction);

    m_bbnRemoveAssignment = NewCommandButton(215, 10, 40, 20, "bbnRemoveAssignment");
    m_bbnImportAssignment = NewCommandButton(410, 10, 40, 20, "bbnImportAssignment");
    m_bbnExportAssignment = NewCommandButton(345, 10, 40, 20, "bbnExportAssignment");
    m_bbnEditAssignment = NewCommandButton(280, 10, 40, 20, "bbnEditAssignment");
    m_bbnGenerateDocument = NewCommandButton(475, 10, 40, 20, "bbnGenerateDocument");
    m_bbnAddAssignment = NewCommandButton(150, 10, 40, 20, "bbnAddAssignment");
    m_bbnOpenFrettleSet = NewCommandButton(85, 10, 40, 20, "bbnOpenFrettleSet");
    m_bbnCancel = NewCommandButton(10, 225, 20, 20, "bbnCancel");
    m_Anchors->Anchor(m_bbnCancel, Edge::Left | Edge::Bottom);
    m_labOpenFrettleSet = NewCaptionLabel(75, "labOpenFrettleSet");
    m_labImportAssignment = NewCaptionLabel(400, "labImportAssignment");
    m_labExportAssignment = NewCaptionLabel(335, "labExportAssignment");
    m_labGenerateDocument = NewCaptionLabel(465, "labGenerateDocument");
    m_labAddAssignment = NewCaptionLabel(140, "labAddAssignment");
    m_labRemoveAssignment = NewCaptionLabel(205, "labRemoveAssignment");
    m_labEditAssignment = NewCaptionLabel(270, "labEditAssignment");
    m_labCreateFrettleSet = NewCaptionLabel(10, "labCreateFrettleSet");
    m_bbnCreateFrettleSet = NewCommandButton(20, 10, 40, 20, "bbnCreateFrettleSet");

    m_timDeselectionTimer = new QTimer(this);
    m_timDeselectionTimer->setObjectName(QStringLiteral("timDeselectionTimer"));
    m_timDeselectionTimer->setInterval(1000);
    m_timDeselectionTimer->setSingleShot(true);
    connect(m_timDeselectionTimer, &QTimer::timeout, this, [this] { timDeselectionTimer_Action(); });

    m_labStatus = new QLabel(QStringLiteral("Test"), m_Content);
    m_labStatus->setTextFormat(Qt::PlainText);
    m_labStatus->setObjectName(QStringLiteral("labStatus"));
    m_labStatus->setGeometry(140, 228, 389, 15);
    m_labStatus->setFont(VizuModule_Graphics::LabelFont(11));
    m_labStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labStatus->setAttribute(Qt::WA_TranslucentBackground);
    m_labStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    m_labStatus->installEventFilter(this);
    m_Anchors->Anchor(m_labStatus, Edge::Left | Edge::Right | Edge::Bottom);

    m_prbBusy = new QProgressBar(m_Content);
    m_prbBusy->setObjectName(QStringLiteral("prbBusy"));
    m_prbBusy->setGeometry(35, 230, 100, 10);
    m_prbBusy->setRange(0, 0);
    m_prbBusy->setTextVisible(false);
    m_Anchors->Anchor(m_prbBusy, Edge::Left | Edge::Bottom);

    ConnectCommandControls();
    SetupList();
}

std::shared_ptr<QMFrettleSet> QMAssignmentsWindow::FrettleSet() const
{
    return p_Session ? p_Session->GetCurrentFrettleSet() : nullptr;
}

// ---- The base window's events -------------------------------------------------------------------

void QMAssignmentsWindow::Setup(VizuSubjectObj* subject)
{
    HandleEvent_Setup(subject);
}

void QMAssignmentsWindow::UpdateUI(const QString&)
{
    HandleEvent_UpdateUI();
}

void QMAssignmentsWindow::UpdateUIAsBusy(const QString&)
{
    HandleEvent_UpdateUIAsBusy();
}

void QMAssignmentsWindow::ClearWindow()
{
    HandleEvent_Clear();
}

bool QMAssignmentsWindow::CancelQuit()
{
    return HandleEvent_CancelQuit();
}

void QMAssignmentsWindow::Quit()
{
    HandleEvent_Quit();
}

void QMAssignmentsWindow::Resize()
{
    HandleEvent_Resize();
}

void QMAssignmentsWindow::Takedown()
{
    HandleEvent_Takedown();
}

void QMAssignmentsWindow::changeEvent(QEvent* event)
{
    QMSessionWindowBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) HandleEvent_Activate();
}

// ---- Set-up -------------------------------------------------------------------------------------

void QMAssignmentsWindow::HandleEvent_Setup(VizuSubjectObj*)
{
    const auto session = std::dynamic_pointer_cast<QMSession>(GetGUISubject());
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMAssignmentsWindow.HandleEvent_Setup"),
                                              Variant(session), QStringLiteral("Session"), true))
        return;
    p_Session = session;
    setCursor(Qt::ArrowCursor);
    p_CurrentRow = 0;
    p_CurrentColumn = -1;
    p_EditRow = -1;
    p_EditColumn = -1;

    // The empty state lies over the list's body, the label above the canvas,
    // so the label shows also while the canvas is hidden.
    // Placed from the list's present frame, which may differ from the laid-out one already.
    const QRect list = m_lsbAssignments->geometry();
    m_cnvNoFrettleSet->setParent(m_Content);
    m_labNoAssignments->setParent(m_Content);
    m_cnvNoFrettleSet->setGeometry(list.x() + 1, list.y() + 17, list.width() - 2, list.height() - 18);
    m_labNoAssignments->setGeometry(list.x() + 28, list.y() + 45, list.width() - 65, list.height() - 66);
    m_cnvNoFrettleSet->raise();
    m_labNoAssignments->raise();
    m_Anchors->Anchor(m_cnvNoFrettleSet, Edge::All);
    m_Anchors->Anchor(m_labNoAssignments, Edge::All);
    m_cnvNoFrettleSet->show();
    m_labNoAssignments->show();

    SetupButtons();
    m_lsbAssignments->setCursor(Qt::ArrowCursor);
    SetupBusyIndicator();
}

// ---- Update cycle -------------------------------------------------------------------------------

void QMAssignmentsWindow::HandleEvent_UpdateUI()
{
    const auto set = FrettleSet();
    if (!set) return;
    VizuModule_WindowManager::SetModified(this, set->IsDirty());
    const QString title =
        VizuModule_Strings::Append(VizuConstUtil_Language::GetTextTitle(QStringLiteral("Assignments"), false),
                                   set->GetTitle(), QStringLiteral(" - "), true);
    VizuModule_WindowManager::SetTitle(this, title);
    UpdateButtons();
    UpdateBackgroundCanvasBuffer();
    UpdateAssignments();
    UpdateAssignment();
    UpdateBusyIndicator(false);
}

void QMAssignmentsWindow::HandleEvent_UpdateUIAsBusy()
{
    ClearAllButtons();
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbAssignments, false);
    UpdateBusyIndicator(true);
}

// ---- Window events ------------------------------------------------------------------------------

void QMAssignmentsWindow::HandleEvent_Activate()
{
    if (VizuModule_App::IsAppQuitting() || p_IgnoreEvents || !IsSetup() || !p_Session) return;
    p_Session->CloseFrettleSetIfInvalid(QStringLiteral("QMAssignmentsWindow.HandleEvent_Activate"));
}

bool QMAssignmentsWindow::HandleEvent_CancelQuit()
{
    return p_Session && p_Session->CancelClose(false);
}

void QMAssignmentsWindow::HandleEvent_Quit()
{
    if (!p_Session) return;
    const auto session = p_Session;
    session->Quit();
    // The user kept unsaved work: the program goes on, and so does its main window.
    if (!VizuModule_App::IsAppQuitting() && IsSetup())
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
}

void QMAssignmentsWindow::HandleEvent_CancelTask()
{
    if (p_IgnoreEvents) return;
    VizuModule_Tasks::StopCurrentTask();
}

void QMAssignmentsWindow::HandleEvent_Clear()
{
    ClearAssignments();
    ClearAllButtons();
}

void QMAssignmentsWindow::HandleEvent_Resize()
{
    RefreshBackgroundCanvasBuffer();
}

void QMAssignmentsWindow::HandleEvent_Takedown()
{
    m_timDeselectionTimer->stop();
    p_Session.reset();
    p_BackgroundCanvasBuffer.reset();
}
