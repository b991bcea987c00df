/*
 * Runs a small stay-on-top window that shows a task's message, an explanation line, a busy wheel
 * or a bar, and a cancel button. Callers push texts and values through the setters, or attach a
 * progress source whose reports arrive through UpdateProgress and are carried over to the main
 * thread. Optional rows come and go by relative changes of height, so the current rows and the
 * minimum size are kept in p_Settings beside the starting values Reset uses. Lock makes the
 * setters do nothing until Reset. The window's place is loaded before it shows and saved once it
 * has come to rest, and open dialogs keep it hidden.
 */
#include "library/ui/VizuProgressDialog.h"

#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "library/ui/VizuProgressWheel.h"
#include "library/ui/VizuPushButton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <vector>

namespace {

using VizuGUIConstUtil_UI::PlaceControl;

// Milliseconds from Cancel until the window hides, long enough to read the canceling message.
constexpr int32_t kCloseDelay = 5000;
// X11 reports a move for every step of the pointer; the frame is written
// once the window has rested this long.
constexpr int32_t kFrameRest = 300;
constexpr int32_t kBarRow = 20;
// The message starts at x 65 beside the wheel; with the bar it moves 45 left to x 20, the bar's
// own left edge, and becomes 45 wider.
constexpr int32_t kBarIndent = 45;
constexpr int32_t kCancelRow = 40;
// Five less than the row, so the message label gives up the rest: it is 25 high with the cancel
// row and 20 without.
constexpr int32_t kCancelLabelChange = 35;

// The Init entries are written once, by the constructor, and read back by Reset.
const QString kInitWidth = QStringLiteral("InitWidth");
const QString kInitHeight = QStringLiteral("InitHeight");
const QString kInitCanCancel = QStringLiteral("InitCanCancel");
const QString kInitHasBar = QStringLiteral("InitHasBar");
const QString kInitHasExplanation = QStringLiteral("InitHasExplanation");
// MinWidth stays as constructed, while MinHeight follows the rows shown, through GrowRow.
const QString kMinWidth = QStringLiteral("MinWidth");
const QString kMinHeight = QStringLiteral("MinHeight");
// The rows' present state. The Show methods compare against it, because their changes are
// relative: showing a row twice would add its height twice.
const QString kCanCancel = QStringLiteral("CanCancel");
const QString kHasBar = QStringLiteral("HasBar");
const QString kHasExplanation = QStringLiteral("HasExplanation");
const QString kLocked = QStringLiteral("Locked");
const QString kCanceled = QStringLiteral("Canceled");

// Whole by cutting off the fraction; what is no number counts as 0.
int32_t Whole(double value)
{
    // Infinities count as 0 too, not as the nearest limit.
    if (!std::isfinite(value)) return 0;
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, since converting a double outside the int32_t range is undefined:
    // 3e9 gives 2147483647, and -2.7 gives -2.
    return static_cast<int32_t>(std::trunc(std::clamp(value, low, high)));
}

QProgressBar* MakeBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// The live progress windows and the dialogs open over them (main thread only).
std::vector<VizuProgressDialog*>& LiveWindows()
{
    // Holds plain pointers and owns nothing. The constructor adds a window and the destructor
    // takes it out, so DialogOpened meets no destroyed one.
    static std::vector<VizuProgressDialog*> windows;
    return windows;
}
// A count rather than a flag, since dialogs can open over one another; Show does nothing while it
// is above zero.
int g_OpenDialogs = 0;

} // namespace

VizuProgressDialog::VizuProgressDialog(const std::shared_ptr<VizuGUISessionObj>& session)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The window appears without taking the keyboard from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Set before the controls are made, because their rectangles are laid out for this size: the
    // bar ends at x 185, 15 short of the right edge.
    setFixedSize(200, 110);
    CreateControls();
    m_barMaximum = 100;
    ShowBarValues();

    p_Settings.SetValue(kInitWidth, width());
    p_Settings.SetValue(kInitHeight, height());
    // Asked with isHidden, not isVisible: the window itself is not shown yet, so isVisible would
    // be false for every control.
    p_Settings.SetValue(kInitCanCancel, !m_bbnCancel->isHidden());
    p_Settings.SetValue(kInitHasBar, !m_prbBusy->isHidden());
    p_Settings.SetValue(kInitHasExplanation, !m_labExplanation->isHidden());
    p_Settings.SetValue(kMinWidth, width());
    p_Settings.SetValue(kMinHeight, height());
    p_Settings.SetValue(kCanCancel, p_Settings.Value(kInitCanCancel));
    p_Settings.SetValue(kHasBar, p_Settings.Value(kInitHasBar));
    p_Settings.SetValue(kHasExplanation, p_Settings.Value(kInitHasExplanation));
    p_Session = session;
    // Needs the Init entries and the row flags written above.
    Reset();
    HandleEvent_Open();
    LiveWindows().push_back(this);
}

VizuProgressDialog::~VizuProgressDialog()
{
    std::erase(LiveWindows(), this);
    // The source keeps a plain pointer to its viewer.
    if (p_Progress) p_Progress->SetViewer(nullptr);
}

void VizuProgressDialog::CreateControls()
{
    using Edge = VizuEdgeAnchors::e_Edge;
    m_anchors = new VizuEdgeAnchors(this);

    // The wheel and the bar share the same corner; ShowBar shows one and hides the other.
    m_prwBusy = PlaceControl(new VizuProgressWheel(this), QRect(20, 15, 32, 32), true);
    m_anchors->Anchor(m_prwBusy, Edge::Left | Edge::Top);

    m_prbBusy = PlaceControl(MakeBar(this), QRect(20, 15, 165, 15), false);
    m_anchors->Anchor(m_prbBusy, Edge::Left | Edge::Top | Edge::Right);

    // Anchored on all edges, so it absorbs every change of the window's size. The row methods
    // correct its height for that reason.
    m_labMessage = PlaceControl(new VizuDialogLabel(QStringLiteral("Progress Text"), this),
                                QRect(65, 20, 115, 25), true);
    m_labMessage->setFont(VizuModule_Graphics::LabelFont(12, true));
    m_anchors->Anchor(m_labMessage, VizuEdgeAnchors::All);

    m_labExplanation =
        PlaceControl(new VizuDialogLabel(QStringLiteral("Explanation"), this), QRect(65, 45, 115, 15), true);
    m_labExplanation->setFont(VizuModule_Graphics::LabelFont(11, false));
    m_anchors->Anchor(m_labExplanation, Edge::Left | Edge::Right | Edge::Bottom);

    // In the program's language, as the other windows' Cancel: an English word
    // would stand alone in a German window.
    const QString cancel =
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Cancel"), false, QString());
    m_bbnCancel = PlaceControl(new VizuPushButton(cancel.isEmpty() ? QStringLiteral("Cancel") : cancel, this),
                               QRect(85, 75, 100, 21), true);
    m_bbnCancel->setFont(VizuModule_Graphics::LabelFont(11, false));
    m_bbnCancel->setAutoDefault(false);
    m_anchors->Anchor(m_bbnCancel, Edge::Right | Edge::Bottom);
    connect(m_bbnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // The window's cancel button answers the cancel key and its letter; Return, with no default
    // button, stops nothing.
    VizuModule_DialogKeys::GiveMnemonics(this);
    VizuModule_DialogKeys::AnswerReturnAndEscape(this, m_bbnCancel);

    m_lnkWebsite = PlaceControl(new VizuLink(this), QRect(10, 80, 65, 20), true);
    m_lnkWebsite->setFocusPolicy(Qt::NoFocus);
    m_anchors->Anchor(m_lnkWebsite, Edge::Left | Edge::Right | Edge::Bottom);

    m_timClose = new QTimer(this);
    m_timClose->setSingleShot(true);
    m_timClose->setInterval(kCloseDelay);
    connect(m_timClose, &QTimer::timeout, this, [this] { timClose_Action(); });

    // Started again by each move or resize, so it fires only after a pause.
    m_frameRest = new QTimer(this);
    m_frameRest->setSingleShot(true);
    m_frameRest->setInterval(kFrameRest);
    connect(m_frameRest, &QTimer::timeout, this, [this] { SaveFrame(); });
}

// ---- State -------------------------------------------------------------------

void VizuProgressDialog::Cancel()
{
    // Set even when the window is locked, although SetMessage then leaves the text alone. The task
    // has to ask IsCanceled; nothing here stops it.
    p_Settings.SetValue(kCanceled, true);
    SetMessage(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Canceling"), false), QString());
    m_timClose->start();
}

bool VizuProgressDialog::IsCanceled() const
{
    return p_Settings.Value(kCanceled).ToBool();
}

bool VizuProgressDialog::IsLocked() const
{
    return p_Settings.Value(kLocked).ToBool();
}

void VizuProgressDialog::Lock()
{
    // Holds back the setters, not an attached source: UpdateProgress does not ask for the lock and
    // goes on changing the bar and the message.
    p_Settings.SetValue(kLocked, true);
}

void VizuProgressDialog::Reset()
{
    // Unlocked first, or the calls below would return without doing anything. An attached progress
    // source stays attached.
    p_Settings.SetValue(kLocked, false);
    p_Settings.SetValue(kCanceled, false);
    SetDimensions(p_Settings.Value(kInitWidth).ToInt32(), p_Settings.Value(kInitHeight).ToInt32());
    SetMessage(QString(), QString());
    SetExplanation(QString());
    ShowCancel(p_Settings.Value(kInitCanCancel).ToBool());
    ShowBar(p_Settings.Value(kInitHasBar).ToBool());
    ShowExplanation(p_Settings.Value(kInitHasExplanation).ToBool());
    m_barValue = 0;
    ShowBarValues();
}

int32_t VizuProgressDialog::MinimumHeight() const
{
    return p_Settings.Value(kMinHeight).ToInt32();
}

// ---- Size and rows -------------------------------------------------------------

void VizuProgressDialog::ApplySize(int32_t width, int32_t height)
{
    // Fixed: only the content changes the size, never the user.
    setFixedSize(width, height);
    // Done here and not left to the resize event, which Qt holds back while a window is hidden;
    // GrowRow needs the controls in their new places at once.
    m_anchors->Sync();
}

void VizuProgressDialog::SetDimensions(int32_t width, int32_t height)
{
    if (IsLocked()) return;
    // The size asked for is a wish: it is raised to the minimum, to the height of the rows shown
    // and to the width of the present message.
    ApplySize(std::max({width, p_Settings.Value(kMinWidth).ToInt32(), WidthForMessage()}),
              std::max(height, p_Settings.Value(kMinHeight).ToInt32()));
}

// A task's message is often a few letters wider than the width it asks for,
// in one language or another; the window grows rather than cut it short.
int32_t VizuProgressDialog::WidthForMessage() const
{
    // The window's width less the label's is the room around the text, and the widest line is
    // added to it with one pixel to spare. With a window of 200, a label of 115 and a line of 150:
    // 200 - 115 + 151 = 236.
    const QFontMetrics metrics(m_labMessage->font());
    int32_t widest = 0;
    for (const QString& line :
         m_labMessage->text().split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n"))))
        widest = std::max(widest, static_cast<int32_t>(std::ceil(metrics.horizontalAdvance(line))) + 1);
    int32_t needed = width() - m_labMessage->width() + widest;
    // Limits only what the message may claim; a greater width passed to SetDimensions still
    // stands.
    if (const QScreen* shown = screen()) needed = std::min(needed, shown->availableGeometry().width() - 40);
    return needed;
}

void VizuProgressDialog::ShowMessageText(const QString& text)
{
    if (m_labMessage->text() == text) return;
    m_labMessage->setText(text);
    // Only ever widens, so the window does not jump back and forth as messages of different
    // lengths follow each other.
    if (const int32_t needed = WidthForMessage(); needed > width()) ApplySize(needed, height());
}

void VizuProgressDialog::GrowRow(int32_t delta, const std::function<void()>& ownChanges)
{
    // Own changes come first when shrinking and last when growing, so the message label never has
    // to go below zero height. Without the cancel row it goes 25, 60, 20; shrinking the window
    // first would ask for 25 - 40 = -15, which a widget cannot hold, and the later correction
    // would then be wrong.
    if (delta < 0) ownChanges();
    // The minimum moves with the row, so a later SetDimensions cannot cut off a row that is shown.
    p_Settings.SetValue(kMinHeight, MinimumHeight() + delta);
    ApplySize(width(), height() + delta);
    if (delta > 0) ownChanges();
}

void VizuProgressDialog::ShowBar(bool show)
{
    if (IsLocked() || show == p_Settings.Value(kHasBar).ToBool()) return;
    const int32_t d = show ? kBarRow : -kBarRow;
    const int32_t w = show ? kBarIndent : -kBarIndent;
    p_Settings.SetValue(kHasBar, show);
    // Showing the bar takes the window from 110 to 130 high. The anchors stretch the message from
    // 25 to 45, and these steps bring it back to 25, with its top going from 20 to 40 and its
    // width from 115 to 160.
    GrowRow(d, [this, d, w] {
        // The message keeps its height and moves under the bar, into the wheel's place.
        VizuGUIConstUtil_UI::ResizeControl(m_labMessage, -d, w);
        VizuGUIConstUtil_UI::ResizeControl(m_labExplanation, 0, w);
        VizuGUIConstUtil_UI::ShiftControl(m_labMessage, d, -w);
        VizuGUIConstUtil_UI::ShiftControl(m_labExplanation, 0, -w);
    });
    m_prwBusy->setVisible(!show);
    m_prbBusy->setVisible(show);
}

void VizuProgressDialog::ShowCancel(bool show)
{
    if (IsLocked() || show == p_Settings.Value(kCanCancel).ToBool()) return;
    const int32_t d = show ? kCancelRow : -kCancelRow;
    const int32_t m = show ? -kCancelLabelChange : kCancelLabelChange;
    p_Settings.SetValue(kCanCancel, show);
    // The explanation hangs on the bottom edge, so it is shifted to stay right below the message:
    // when the row goes, its top runs 45, 80, 40.
    GrowRow(d, [this, m] {
        VizuGUIConstUtil_UI::ResizeControl(m_labMessage, m, 0);
        VizuGUIConstUtil_UI::ShiftControl(m_labExplanation, m, 0);
    });
    m_bbnCancel->setVisible(show);
    m_lnkWebsite->setVisible(show);
}

void VizuProgressDialog::ShowExplanation(bool show)
{
    if (IsLocked() || show == p_Settings.Value(kHasExplanation).ToBool()) return;
    const int32_t e = show ? m_labExplanation->height() : -m_labExplanation->height();
    p_Settings.SetValue(kHasExplanation, show);
    // The message keeps its height: the line below it comes and goes.
    GrowRow(e, [this, e] { VizuGUIConstUtil_UI::ResizeControl(m_labMessage, -e, 0); });
    m_labExplanation->setVisible(show);
}

// ---- Texts -----------------------------------------------------------------------

void VizuProgressDialog::SetMessage(const QString& title, const QString& message)
{
    if (IsLocked()) return;
    VizuModule_WindowManager::SetTitle(this, title);
    // Without a message the title serves as the text too.
    const QString shown = message.isEmpty() ? title : message;
    // Compared exactly: a change of letter case shows.
    ShowMessageText(shown);
}

void VizuProgressDialog::SetExplanation(const QString& text)
{
    if (IsLocked()) return;
    if (m_labExplanation->text() != text) m_labExplanation->setText(text);
}

// ---- Progress ----------------------------------------------------------------------

void VizuProgressDialog::ShowBarValues()
{
    // A range of 0 to 0 would turn the bar into a busy bar.
    const int32_t maximum = std::max(m_barMaximum, 1);
    // The maximum goes first, because QProgressBar ignores a value outside its present range.
    m_prbBusy->setMaximum(maximum);
    m_prbBusy->setValue(std::clamp(m_barValue, 0, maximum));
    // Drawn at once, so the bar moves even while work on the main thread keeps the event loop
    // waiting.
    m_prbBusy->repaint();
}

void VizuProgressDialog::SetProgressVal(double value)
{
    if (IsLocked()) return;
    // Plain values are percentages; a source may have left another maximum behind.
    m_barMaximum = 100;
    m_barValue = Whole(value);
    ShowBarValues();
}

void VizuProgressDialog::SetProgress(const std::shared_ptr<VizuProgressObj>& source)
{
    if (IsLocked() || source == p_Progress) return;
    // The old source is released before the new one is taken, so it no longer reports here.
    // Passing nil just detaches.
    if (p_Progress) p_Progress->SetViewer(nullptr);
    p_Progress = source;
    if (p_Progress) p_Progress->SetViewer(this);
}

void VizuProgressDialog::UpdateProgress()
{
    if (!VizuModule_Tasks::IsMainThread()) {
        // A source may report from a task's thread; the window is drawn on the main one.
        QMetaObject::invokeMethod(
            this, [this] { UpdateProgress(); }, Qt::QueuedConnection);
        // The queued call belongs to this window, so Qt drops it if the window is destroyed first.
        return;
    }
    if (!p_Progress) return;
    m_barMaximum = Whole(p_Progress->GetMaximum());
    m_barValue = Whole(p_Progress->GetValue());
    ShowBarValues();
    const QString message = p_Progress->GetMessage();
    // An empty message from the source leaves the present text standing.
    if (!message.isEmpty()) ShowMessageText(message);
}

void VizuProgressDialog::SetProperties(const VizuProgressDialogProperties& record)
{
    if (IsLocked()) return;
    const VizuProgressDialogProperties::Fields fields = record.Snapshot();
    // Rows and texts come before the size, since SetDimensions measures against both. From the
    // starting state, a record asking for height 110 with the bar shown ends at 130.
    ShowCancel(fields.ShowCancel);
    ShowBar(fields.ShowProgressBar);
    ShowExplanation(fields.ShowExplanation);
    SetMessage(fields.Title, fields.Message);
    SetExplanation(fields.Explanation);
    SetDimensions(fields.Width, fields.Height);
    if (fields.ProgressObj) {
        // With a source the record's own Progress value is not used. The update follows directly,
        // so the window does not wait for the next report, even when the source was already
        // attached.
        SetProgress(fields.ProgressObj);
        UpdateProgress();
    } else {
        SetProgressVal(fields.Progress);
    }
}

// ---- Showing and the kept frame ---------------------------------------------------------

VizuGUISubjectObj* VizuProgressDialog::Subject() const
{
    return dynamic_cast<VizuGUISubjectObj*>(p_Session.get());
}

void VizuProgressDialog::Show()
{
    // The request is not remembered: the caller has to show the window again once the dialogs are
    // closed.
    if (g_OpenDialogs > 0) return;
    // Only the position is loaded, as the content decides the size, and before showing, so the
    // window does not jump.
    if (p_Session) VizuModule_WindowManager::LoadWindowPosition(Subject(), this, kWindowID);
    show();
}

void VizuProgressDialog::DialogOpened()
{
    // Counted before hiding, so a Show from here on is refused.
    ++g_OpenDialogs;
    for (VizuProgressDialog* window : LiveWindows())
        if (window->isVisible()) window->hide();
}

void VizuProgressDialog::DialogClosed()
{
    // Stops at zero: at -1 the next dialog would bring the count to 0, and Show would open the
    // window over it.
    if (g_OpenDialogs > 0) --g_OpenDialogs;
}

void VizuProgressDialog::timClose_Action()
{
    if (isVisible()) hide();
}

void VizuProgressDialog::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    HandleEvent_UpdateDimensions();
}

void VizuProgressDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    HandleEvent_UpdateDimensions();
}

void VizuProgressDialog::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A move that has not come to rest yet is kept now.
    if (m_frameRest->isActive()) SaveFrame();
}

void VizuProgressDialog::HandleEvent_UpdateDimensions()
{
    // Each event starts the wait anew: moves at 0, 100 and 200 ms give one save at 500 ms. Placing
    // the hidden window, as Show does, starts nothing.
    if (isVisible() && p_Session) m_frameRest->start();
}

void VizuProgressDialog::SaveFrame()
{
    // Also called from hideEvent with the wait still running; stopping it prevents a second save.
    m_frameRest->stop();
    if (p_Session) VizuModule_WindowManager::SaveWindowDimensions(Subject(), this, kWindowID);
}

void VizuProgressDialog::HandleEvent_Open()
{
    // Made hidden, as the window is, it has nothing to bring forward.
    if (!isVisible()) return;
    VizuModule_Log::LogInfo(QStringLiteral("VizuProgressDialog.HandleEvent_Open : Showing Progress Dialog"));
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    VizuModule_WindowManager::BringToForeground(this);
}
