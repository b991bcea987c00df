/*
 * Lists an assignment's spreads as thumbnails in two scrolling panes, one for master spreads and
 * one for the others, and makes a clicked thumbnail the current spread. UpdateSpreads turns the
 * spreads into entries that hold a finished cell picture, a position and bounds.
 * UpdateCanvasBuffer composes the entries of a pane into an off-screen image, and the paint event
 * only copies that image. Positions are stored relative to the pane's centre line and the list's
 * top, so drawing and clicking must apply the same shift. UpdateUI runs the steps in order, since
 * the scrollbars need the entries and cell height.
 */
#include "ui/QMSpreadListWindow.h"

#include "framework/Variant.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/base/QMPrefs.h"
#include "model/spreads/QMSpreads.h"
#include "ui/QMModule_ListWindows.h"

#include <algorithm>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Prefix of the method names given to the checks and the log.
const QString kClass = QStringLiteral("QMSpreadListWindow.");

// The room around a thumbnail in its cell: the label goes in the bottom padding.
constexpr int32_t kTopPadding = 0;
constexpr int32_t kLeftPadding = 0;
constexpr int32_t kBottomPadding = 15;
constexpr int32_t kRightPadding = 0;
// The smallest thumbnail side worth listing.
constexpr int32_t kMinimumThumbnail = 20;
// Room above the first row. It is part of the scrolled content, so it moves away with the rows.
constexpr int32_t kListTop = 20;

const QColor kBackground(255, 255, 255);
const QColor kOutline(0, 0, 0);
const QColor kCurrentOutline(0x00, 0x28, 0x7C);
const QColor kNoPreview(0xFF, 0x74, 0x77);

int32_t Thumbnail(int32_t size)
{
    // Thumbnails are a tenth of the spread's size: 600 units become 60 pixels.
    return Variant::DoubleToInt32(size * 0.1);
}

// An outline lying inside the rectangle, the pen pen pixels wide.
void Outline(QPainter& painter, const QRect& area, int pen, const QColor& colour)
{
    // Filled bars are used instead of a stroked pen, which would straddle the edge and spill
    // outside the rectangle.
    if (area.width() <= 0 || area.height() <= 0) return;
    // The pen is cut to the rectangle's size, so a pen of 3 on an area 2 pixels wide fills just
    // those 2.
    const int across = std::min(pen, area.width());
    const int down = std::min(pen, area.height());
    painter.fillRect(area.x(), area.y(), area.width(), down, colour);
    painter.fillRect(area.x(), area.y() + area.height() - down, area.width(), down, colour);
    painter.fillRect(area.x(), area.y(), across, area.height(), colour);
    painter.fillRect(area.x() + area.width() - across, area.y(), across, area.height(), colour);
}

QGroupBox* NewGroupBox(QWidget* pane, const QRect& place)
{
    // The pane owns the box as its parent.
    auto* box = new QGroupBox(pane);
    box->setGeometry(place);
    box->setFont(VizuModule_Graphics::LabelFont(13, true, VizuModule_Graphics::kDesignFace));
    return box;
}

} // namespace

QMSpreadListWindow* QMSpreadListWindow::New(int32_t left, int32_t top,
                                            const std::shared_ptr<QMAssignment>& assignment)
{
    return VizuWindow::New<QMSpreadListWindow>(left, top, Variant(kWindowID), assignment, false);
}

QMSpreadListWindow::QMSpreadListWindow()
{
    // Holds only until UpdateUI sets the translated title.
    setWindowTitle(QStringLiteral("Pages"));
    CreateControls();
}

QMSpreadListWindow::~QMSpreadListWindow() = default;

void QMSpreadListWindow::CreateControls()
{
    // Positions below are design coordinates in this pane; the edge anchors carry them along when
    // the window is resized.
    QWidget* pane = QMModule_ListWindows::SetupFloatingFrame(this, {265, 355}, {250, 355}, true);
    auto* anchors = new VizuEdgeAnchors(pane);
    // Builds the canvas and scrollbar that both group boxes share in form. The canvas is a child
    // of the box and the bar a child of the canvas, so Qt deletes them with their parents.
    const auto makePane = [this](QGroupBox* box, const QString& name) {
        auto* canvas = new VizuCanvas(box);
        canvas->setObjectName(QStringLiteral("cnv") + name);
        canvas->setGeometry(10, 30, 235, 120);
        canvas->setFocusPolicy(Qt::NoFocus);
        canvas->setAutoFillBackground(true);
        // Painting and wheel movement of the canvas are handled in eventFilter of this window.
        canvas->installEventFilter(this);
        (new VizuEdgeAnchors(box))->Anchor(canvas, VizuEdgeAnchors::All);
        auto* bar = new QScrollBar(Qt::Vertical, canvas);
        bar->setObjectName(QStringLiteral("scb") + name);
        // Over the canvas's right 15 pixels.
        bar->setGeometry(220, 0, 15, 120);
        // A provisional range; UpdateScrollbar sets the real maximum from the number of rows.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setSingleStep(1);
        bar->setPageStep(20);
        bar->setTracking(true);
        // Hidden explicitly, because DrawableWidth and UpdateScrollbar read the bar's own hidden
        // flag.
        bar->setVisible(false);
        (new VizuEdgeAnchors(canvas))
            ->Anchor(bar, VizuEdgeAnchors::Top | VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);
        return std::pair{canvas, bar};
    };
    // This box ends at 165 and the next begins at 175. ShowMasterSpreads counts on that gap of 10
    // when it moves the lower box.
    m_grbLayoutMaster = NewGroupBox(pane, {5, 5, 255, 160});
    m_grbLayoutMaster->setObjectName(QStringLiteral("grbLayoutMaster"));
    m_grbLayoutMaster->setTitle(QStringLiteral("Master Spreads"));
    std::tie(m_cnvLayoutMaster, m_scbLayoutMaster) =
        makePane(m_grbLayoutMaster, QStringLiteral("LayoutMaster"));
    anchors->Anchor(m_grbLayoutMaster, VizuEdgeAnchors::Left | VizuEdgeAnchors::Top | VizuEdgeAnchors::Right);

    m_grbLayout = NewGroupBox(pane, {5, 175, 255, 160});
    m_grbLayout->setObjectName(QStringLiteral("grbLayout"));
    m_grbLayout->setTitle(QStringLiteral("Spreads"));
    std::tie(m_cnvLayout, m_scbLayout) = makePane(m_grbLayout, QStringLiteral("Layout"));
    anchors->Anchor(m_grbLayout, VizuEdgeAnchors::All);

    // Connected last: Canvas and Scrollbar return the members set above, and the bars' first
    // values cause no redraw. The lambdas copy the pane index, as the loop variable is gone when
    // they run.
    for (const int32_t paneIndex : {kSpreadsPane, kMasterSpreadsPane}) {
        connect(Canvas(paneIndex), &VizuCanvas::MouseDown, this,
                [this, paneIndex](int x, int y) { HandleEvent_ClickLayout(x, y, paneIndex); });
        connect(Scrollbar(paneIndex), &QScrollBar::valueChanged, this,
                [this, paneIndex] { HandleEvent_ScrollLayout(paneIndex); });
    }
}

VizuCanvas* QMSpreadListWindow::Canvas(int32_t pane) const
{
    // Whatever is not the master pane is taken as the pane of ordinary spreads; Scrollbar does the
    // same.
    return pane == kMasterSpreadsPane ? m_cnvLayoutMaster : m_cnvLayout;
}

QScrollBar* QMSpreadListWindow::Scrollbar(int32_t pane) const
{
    return pane == kMasterSpreadsPane ? m_scbLayoutMaster : m_scbLayout;
}

int32_t QMSpreadListWindow::DrawableWidth(int32_t pane) const
{
    // With the bar showing, a canvas 235 wide leaves 220 for the list. Drawing and hit testing
    // both centre on this width, so they must both take it from here.
    const QScrollBar* bar = Scrollbar(pane);
    // The bar's own flag: the window may not be showing yet.
    return Canvas(pane)->width() - (bar->isHidden() ? 0 : bar->width());
}

// ---- Base window events -----------------------------------------------------------------------

void QMSpreadListWindow::Setup(VizuSubjectObj* subject)
{
    SetupAssignment(subject, kClass + QStringLiteral("HandleEvent_Setup"));
    // The window starts without cells; UpdateSpreads fills them at an update.
    for (auto& entries : p_Previews)
        entries.clear();
    using VizuConstUtil_Language::GetTextCaption;
    m_grbLayout->setTitle(GetTextCaption(QStringLiteral("SpreadList_Layout"), false));
    m_grbLayoutMaster->setTitle(GetTextCaption(QStringLiteral("SpreadList_LayoutMaster"), false));
}

void QMSpreadListWindow::UpdateUI(const QString&)
{
    VizuModule_WindowManager::SetTitle(
        this, VizuConstUtil_Language::GetTextTitle(QStringLiteral("SpreadList"), false));
    const auto spreads = cp_Spreads();
    // Without spreads the panes are emptied, and the steps below, which use cp_Spreads and the
    // cell sizes, are not reached.
    if (!spreads || !spreads->HasData()) {
        ClearWindow();
        return;
    }
    // The order matters: this step sets the entries and the cell height, from which
    // UpdateScrollbars works out the range and the row to bring into view.
    UpdateSpreads();
    UpdateSpreadsList();
    UpdateScrollbars();
}

void QMSpreadListWindow::ClearWindow()
{
    for (auto& entries : p_Previews)
        entries.clear();
    // Hidden first, so the refresh of the master pane below returns at once and the ordinary pane
    // is drawn at its new size.
    ShowMasterSpreads(false);
    RefreshMasterSpreads();
    RefreshSpreads();
}

void QMSpreadListWindow::Resize()
{
    // The canvases follow the window's size only after its resize event.
    if (m_ResizePending) return;
    // Further resize events before the queued call runs are covered by that one call. With this as
    // the context object, Qt drops the call if the window is destroyed first.
    m_ResizePending = true;
    QMetaObject::invokeMethod(
        this, [this] { HandleEvent_Resize(); }, Qt::QueuedConnection);
}

void QMSpreadListWindow::HandleEvent_Resize()
{
    // Cleared before any work, so that a resize arriving during the redraw can queue another call.
    m_ResizePending = false;
    if (!IsSetup()) return;
    Notify(QStringLiteral("Resized"));
    // The buffers have the size of their canvas, so both must be composed again after a resize.
    RefreshSpreads();
    RefreshMasterSpreads();
}

// ---- Entries ----------------------------------------------------------------------------------

void QMSpreadListWindow::RefreshSpreads()
{
    // The buffer has to be ready before the repaint, which does no drawing of its own.
    UpdateCanvasBuffer(kSpreadsPane);
    m_cnvLayout->update();
}

void QMSpreadListWindow::RefreshMasterSpreads()
{
    // A hidden pane is not composed, so ShowMasterSpreads(true) must come before this call.
    if (m_grbLayoutMaster->isHidden()) return;
    UpdateCanvasBuffer(kMasterSpreadsPane);
    m_cnvLayoutMaster->update();
}

void QMSpreadListWindow::UpdateSpreads()
{
    static const QString method = kClass + QStringLiteral("UpdateSpreads");
    // Building the cells is the costly part, so it is done only when the spread pictures have
    // changed.
    if (!p_Assignment->HasChangedFor(QMAssignment::kChangedSpreadPictures)) return;
    // Clears the change code on every way out, the early return below included, so that a spread
    // list that fails its check is not built again at each update.
    const auto clearCode =
        qScopeGuard([this] { p_Assignment->SetChanged(QMAssignment::kChangedSpreadPictures, false); });
    p_OffsetY = kListTop;
    for (auto& entries : p_Previews)
        entries.clear();
    const std::vector<VizuDataObjPtr> values = cp_Spreads()->GetDataValues();
    std::vector<QMSpreadPtr> spreads;
    for (const VizuDataObjPtr& value : values) {
        // An object of another type becomes null in the cast and is turned away by the check.
        const auto spread = std::dynamic_pointer_cast<QMSpread>(value);
        if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(spread), QStringLiteral("Spread"), true))
            spreads.push_back(spread);
    }
    // Every valid spread sizes the cells, listed or not.
    p_SpreadWidth = 0;
    p_SpreadHeight = 0;
    for (const QMSpreadPtr& spread : spreads) {
        // The largest width and the largest height may come from different spreads. Cells of one
        // common size keep the rows evenly spaced.
        p_SpreadWidth = std::max(p_SpreadWidth, Thumbnail(spread->GetWidth()));
        p_SpreadHeight = std::max(p_SpreadHeight, Thumbnail(spread->GetHeight()));
    }
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, p_SpreadWidth, QStringLiteral("Spread Width"),
                                                   kMinimumThumbnail, -1) ||
        !VizuConstUtil_Number::CheckPositiveNumber(method, p_SpreadHeight, QStringLiteral("Spread Height"),
                                                   kMinimumThumbnail, -1))
        return;
    const bool includeMasters = QMPrefs::kIncludeMasterSpreadStories.Get();
    // A cell height of 80 gives a step of 95, label room included. UpdateScrollbars works out the
    // same step and must stay in line with this one.
    const int32_t rowStep = kTopPadding + p_SpreadHeight + kBottomPadding;
    for (const QMSpreadPtr& spread : spreads) {
        const bool master = spread->IsMaster();
        // A skipped master takes up no row, though it has already counted in the cell size.
        if (master && !includeMasters) continue;
        // Index 1 holds the masters and index 0 the ordinary spreads.
        std::vector<Entry>& entries = p_Previews[master ? 1 : 0];
        // Rows are numbered within each list, so masters leave no gaps among the ordinary spreads.
        const int32_t row = static_cast<int32_t>(entries.size());
        const int32_t thumbWidth = Thumbnail(spread->GetWidth());
        const int32_t thumbHeight = Thumbnail(spread->GetHeight());
        // The lone first page of a facing-pages document is a right-hand page.
        const bool lonePage = QMModule_LoadInfo::g_DocumentPref_FacingPages && !master && row == 0 &&
                              spread->GetPages().size() == 1;
        Entry entry;
        entry.id = spread->cp_ID();
        entry.previewIdx = row;
        // X is measured from the centre line. With cells 120 wide a spread starts at -60 and is
        // centred, while a lone first page starts at 0, to the right of the spine. With a step of
        // 95, row 2 lies at y 190.
        entry.position = std::make_shared<VizuLocation>(
            lonePage ? 0.0 : static_cast<double>(-(p_SpreadWidth / 2)), static_cast<double>(row * rowStep));
        const double left = entry.position->GetX() + kLeftPadding;
        const double top = entry.position->GetY() + kTopPadding;
        // The bounds cover the spread's own thumbnail, not the whole cell, so the label is outside
        // the area used for clicks and for the current outline.
        entry.bounds = VizuBounds::New(left, top, left + thumbWidth, top + thumbHeight);
        bool drawn = true;
        entry.image = DrawCell(spread->GetSpreadPicture(), spread->GetName(), thumbWidth, thumbHeight, drawn);
        // A picture of unusable size ends the list here; the rows already added stay.
        if (!drawn) break;
        entries.push_back(std::move(entry));
    }
    // The pane must be shown or hidden before the refreshes, because this changes the size of the
    // lower canvas and decides whether the master pane is drawn at all.
    ShowMasterSpreads(!p_Previews[1].empty());
    RefreshMasterSpreads();
    RefreshSpreads();
}

QImage QMSpreadListWindow::DrawCell(const QImage& picture, const QString& name, int32_t thumbWidth,
                                    int32_t thumbHeight, bool& drawn) const
{
    // Messages carry the caller's name, as this is a step of UpdateSpreads.
    static const QString method = kClass + QStringLiteral("UpdateSpreads");
    // The cell has the common size; a smaller spread sits at its top left and leaves the rest
    // white.
    QImage cell(kLeftPadding + p_SpreadWidth + kRightPadding, kTopPadding + p_SpreadHeight + kBottomPadding,
                QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    cell.fill(Qt::white);
    QPainter painter(&cell);
    const QFont font = VizuModule_Graphics::LabelFont(10, false, VizuModule_Graphics::kDesignFace);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect thumb(kLeftPadding, kTopPadding, thumbWidth, thumbHeight);
    if (!picture.isNull()) {
        if (!VizuConstUtil_Number::CheckPositiveNumber(method, picture.width(),
                                                       QStringLiteral("Spread Picture Width"), 0, -1) ||
            !VizuConstUtil_Number::CheckPositiveNumber(method, picture.height(),
                                                       QStringLiteral("Spread Picture Height"), 0, -1)) {
            // Tells the caller to stop, which an empty image alone would not say.
            drawn = false;
            return {};
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(thumb, picture);
    } else {
        // A spread without a picture gets a coloured block with question marks, so it can still be
        // seen and clicked.
        painter.fillRect(thumb, kNoPreview);
        const QString unknown = QStringLiteral("???");
        const int width = metrics.horizontalAdvance(unknown);
        painter.setPen(kOutline);
        painter.drawText(kLeftPadding + thumbWidth / 2 - width / 2,
                         kTopPadding + thumbHeight / 2 - metrics.height() / 2, unknown);
    }
    // Drawn after the picture, which would otherwise cover it.
    Outline(painter, thumb, 1, kOutline);
    painter.setPen(kOutline);
    // Two pixels stay free on either side: a cell 120 wide gives the name 116, and a longer name
    // ends in an ellipsis.
    const int labelWidth = std::max(0, p_SpreadWidth + kRightPadding - 4);
    // The text's baseline lies 10 pixels below this spread's own thumbnail, so the label of a
    // lower spread moves up with it.
    painter.drawText(kLeftPadding + 2, kTopPadding + thumbHeight + 10,
                     metrics.elidedText(name, Qt::ElideRight, labelWidth));
    return cell;
}

void QMSpreadListWindow::UpdateSpreadsList()
{
    // A changed list needs no new cells: composing the panes again is enough to move the outline
    // of the current spread.
    if (p_Assignment->HasChangedFor(QMAssignment::kChangedSpreadList)) {
        RefreshMasterSpreads();
        RefreshSpreads();
    }
    p_Assignment->SetChanged(QMAssignment::kChangedSpreadList, false);
}

// ---- Panes ------------------------------------------------------------------------------------

void QMSpreadListWindow::UpdateCanvasBuffer(int32_t pane)
{
    static const QString method = kClass + QStringLiteral("UpdateCanvasBuffer");
    QImage& buffer = p_CanvasBuffers[Index(pane)];
    // Dropped first, so that a return below leaves a null buffer and the paint event draws nothing
    // instead of an outdated list.
    buffer = QImage();
    const VizuCanvas* canvas = Canvas(pane);
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, canvas->width(),
                                                   QStringLiteral("Spreads List Canvas Width"), 0, -1) ||
        !VizuConstUtil_Number::CheckPositiveNumber(method, canvas->height(),
                                                   QStringLiteral("Spreads List Canvas Height"), 0, -1))
        return;
    // An image with a zero side would be null and could not be painted on.
    if (canvas->width() == 0 || canvas->height() == 0) return;
    QImage picture(canvas->width(), canvas->height(), QImage::Format_ARGB32_Premultiplied);
    // The strip under a visible scrollbar stays transparent; only the drawable width gets the
    // list's background.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const int32_t width = DrawableWidth(pane);
    const int32_t height = picture.height();
    const int32_t cx = width / 2;
    // Turns list coordinates into canvas coordinates: with an offset of 20 and the bar at 50 the
    // shift is -30, so a row at 95 is drawn at 65. HandleEvent_ClickLayout undoes the same shift.
    const int32_t dy = p_OffsetY - Scrollbar(pane)->value();
    painter.fillRect(0, 0, width, height, kBackground);
    const auto spreads = cp_Spreads();
    // An empty text means that no spread is current, and then no entry is outlined.
    const QString current = spreads && spreads->HasCurrent() ? spreads->GetCurrentID().ToText() : QString();
    for (const Entry& entry : p_Previews[Index(pane)]) {
        painter.drawImage(Variant::DoubleToInt32(entry.position->GetX() + cx),
                          Variant::DoubleToInt32(entry.position->GetY() + dy), entry.image);
        // IDs are compared without regard to case, here and in UpdateScrollbars.
        if (current.isEmpty() || entry.id.compare(current, Qt::CaseInsensitive) != 0) continue;
        const QRect outline(Variant::DoubleToInt32(entry.bounds->cp_X1() + cx),
                            Variant::DoubleToInt32(entry.bounds->cp_Y1() + dy),
                            Variant::DoubleToInt32(entry.bounds->GetWidth()),
                            Variant::DoubleToInt32(entry.bounds->GetHeight()));
        // Painted over the cell, so the thicker outline replaces the thin one within it.
        Outline(painter, outline, 3, kCurrentOutline);
    }
    // The frame comes last, so that rows scrolled partly out of view do not paint over it.
    Outline(painter, QRect(0, 0, width, height), 1, kOutline);
    // The painter must let go of the image before it is moved into the buffer.
    painter.end();
    buffer = std::move(picture);
}

void QMSpreadListWindow::HandleEvent_PaintLayout(int32_t pane)
{
    // Runs inside the canvas's paint event, the only time Qt lets a painter open on a widget.
    const QImage& buffer = p_CanvasBuffers[Index(pane)];
    if (buffer.isNull()) return;
    QPainter painter(Canvas(pane));
    painter.drawImage(0, 0, buffer);
}

bool QMSpreadListWindow::UpdateScrollbar(int32_t pane, int32_t rowStep, const QString& label)
{
    QScrollBar* bar = Scrollbar(pane);
    // Remembered to find out below whether the drawable width has changed.
    const bool wasHidden = bar->isHidden();
    const auto count = static_cast<int32_t>(p_Previews[Index(pane)].size());
    const int32_t height = Canvas(pane)->height();
    // An empty list skips the check, since its bar is simply hidden.
    if (count >= 1 && !VizuConstUtil_Number::CheckPositiveNumber(kClass + QStringLiteral("UpdateScrollbars"),
                                                                 height, label, 0, -1))
        return false;
    // The list's full height less the visible part. Five rows of 95 with an offset of 20 in a
    // canvas of 120 give 375; a single row gives -5, which becomes 0 and hides the bar.
    const int32_t maximum = count < 1 ? 0 : std::max(0, rowStep * count + p_OffsetY - height);
    if (count >= 1 && bar->maximum() != maximum) bar->setMaximum(maximum);
    // Only rows that do not fit need the bar.
    VizuGUIConstUtil_UI::SetControlVisible(bar, maximum > 0);
    // The bar takes its width from the drawable area, or gives it back.
    if (bar->isHidden() != wasHidden) UpdateCanvasBuffer(pane);
    return true;
}

void QMSpreadListWindow::UpdateScrollbars()
{
    const int32_t rowStep = kTopPadding + p_SpreadHeight + kBottomPadding;
    // If the first pane fails its check, the second is not tried and nothing is scrolled.
    if (!UpdateScrollbar(kSpreadsPane, rowStep, QStringLiteral("Spreads List Canvas Height")) ||
        !UpdateScrollbar(kMasterSpreadsPane, rowStep, QStringLiteral("Master Spreads List Canvas Height")))
        return;
    // UpdateScrollbar may have composed a buffer again without asking for a repaint.
    m_cnvLayout->update();
    m_cnvLayoutMaster->update();
    const auto spreads = cp_Spreads();
    if (!spreads || !spreads->HasCurrent()) return;
    const QMSpreadPtr current = spreads->GetCurrentSpread();
    if (!current) return;
    const bool master = current->IsMaster();
    // Masters can be left out of the list by preference, so a current master without a row is no
    // error.
    if (master && p_Previews[1].empty()) return;
    const int32_t pane = master ? kMasterSpreadsPane : kSpreadsPane;
    const std::vector<Entry>& entries = p_Previews[Index(pane)];
    const QString id = current->cp_ID();
    const auto found = std::find_if(entries.begin(), entries.end(), [&id](const Entry& entry) {
        return entry.id.compare(id, Qt::CaseInsensitive) == 0;
    });
    // Rows can be missing when UpdateSpreads ended the list early; there is then nothing to scroll
    // to.
    if (found == entries.end()) {
        VizuModule_Log::LogError(kClass +
                                 QStringLiteral("UpdateScrollbars : Dictionary does not have key: ") + id);
        return;
    }
    QScrollBar* bar = Scrollbar(pane);
    // Top and bottom are in the bar's units. With a step of 95 and a cell height of 80, row 3 runs
    // from 305 to 400.
    const int32_t top = p_OffsetY + found->previewIdx * rowStep;
    const int32_t bottom = top + p_SpreadHeight + kBottomPadding;
    const int32_t height = Canvas(pane)->height();
    // Scrolls no further than needed: a row above the view goes to its top, a row below to its
    // bottom. In a canvas of 120 with the bar at 0, a bottom of 400 sets the bar to 280. A row in
    // full view leaves the bar alone.
    if (top < bar->value())
        bar->setValue(top);
    else if (bar->value() + height < bottom)
        bar->setValue(bottom - height);
    // Done even if the bar has not moved, because the outline may belong to another spread now.
    // The bar's signal cannot be relied on either, as its handler does nothing while
    // p_IgnoreEvents is set.
    UpdateCanvasBuffer(pane);
    bar->update();
    Canvas(pane)->update();
}

void QMSpreadListWindow::HandleEvent_ScrollLayout(int32_t pane)
{
    // Skips the redraw while events are held off; whoever moves the bar then has to compose the
    // pane itself, as UpdateScrollbars does.
    if (p_IgnoreEvents) return;
    if (pane == kMasterSpreadsPane)
        RefreshMasterSpreads();
    else
        RefreshSpreads();
}

void QMSpreadListWindow::HandleEvent_WheelLayout(int32_t, int32_t, int32_t, int32_t deltaY, int32_t pane)
{
    // One notch moves the list by two pixels; the pointer's position and sideways movement are not
    // used.
    QScrollBar* bar = Scrollbar(pane);
    // The bar keeps the value in its range, and its change redraws the pane.
    bar->setValue(bar->value() + 2 * deltaY);
    bar->update();
}

void QMSpreadListWindow::HandleEvent_ClickLayout(int32_t x, int32_t y, int32_t pane)
{
    // The reverse of the shift in UpdateCanvasBuffer. With a drawable width of 220 and the bar at
    // 50, a click at 100, 70 becomes -10, 100 in the list, which falls in row 1 if rows are 95
    // apart.
    const int32_t cx = DrawableWidth(pane) / 2;
    const int32_t dy = p_OffsetY - Scrollbar(pane)->value();
    const double listX = x - cx;
    const double listY = y - dy;
    for (const Entry& entry : p_Previews[Index(pane)]) {
        if (!entry.bounds->Contains(listX, listY)) continue;
        // The spreads ignore a choice of the spread that is current already.
        if (const auto spreads = cp_Spreads()) spreads->SelectCurrentByID(Variant(entry.id));
        // Rows do not overlap, so the first hit is the only one. A click beside the thumbnails
        // selects nothing.
        return;
    }
}

void QMSpreadListWindow::ShowMasterSpreads(bool show)
{
    // Returns if the box is already in the wanted state; otherwise the lower box would be shifted
    // a second time.
    if (m_grbLayoutMaster->isHidden() != show) return;
    const int32_t height = m_grbLayoutMaster->height();
    if (!VizuConstUtil_Number::CheckPositiveNumber(kClass + QStringLiteral("ShowMasterSpreads"), height,
                                                   QStringLiteral("Spreads List Height"), 0, -1))
        return;
    // The box and the gap of 10 below it. Hiding a box 160 high moves the lower one from y 175 to
    // 5 and makes it 330 high instead of 160, so its bottom edge stays at 335.
    const int32_t shift = height + 10;
    const QRect place = m_grbLayout->geometry();
    m_grbLayoutMaster->setVisible(show);
    if (show)
        m_grbLayout->setGeometry(place.x(), place.y() + shift, place.width(), place.height() - shift);
    else
        m_grbLayout->setGeometry(place.x(), place.y() - shift, place.width(), place.height() + shift);
}

// ---- Canvas events ----------------------------------------------------------------------------

bool QMSpreadListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Objects other than the two canvases get -1 and go on to the base class.
    const int32_t pane = watched == m_cnvLayoutMaster ? kMasterSpreadsPane
                         : watched == m_cnvLayout     ? kSpreadsPane
                                                      : -1;
    if (pane >= 0 && event->type() == QEvent::Paint) {
        HandleEvent_PaintLayout(pane);
        // Keeps the canvas's own paint handler from running after the buffer has been drawn.
        return true;
    }
    if (pane >= 0 && event->type() == QEvent::Wheel) {
        // The event type has been checked, so the cast is valid. An angle of -240 gives 2 notches
        // downwards, and the integer division drops any fraction of a notch.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // A notch is 120; the framework counts notches, downwards positive.
        const int32_t deltaY = -wheel->angleDelta().y() / 120;
        const int32_t deltaX = -wheel->angleDelta().x() / 120;
        const QPoint at = wheel->position().toPoint();
        HandleEvent_WheelLayout(at.x(), at.y(), deltaX, deltaY, pane);
        // The event ends here and is not passed on to the canvas.
        return true;
    }
    return QMAssignmentWindowBase::eventFilter(watched, event);
}
