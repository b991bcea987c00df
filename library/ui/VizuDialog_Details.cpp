/*
 * Builds a resizable dialog around a one-column list and keeps its layout by edge distances
 * instead of counting text lines. The constructor sizes the window first, then creates and anchors
 * the controls, stores the starting keys and finally resets the content. Later size changes reach
 * the controls as differences through the shared anchor helper. The never-show-again row is a
 * trade inside the window: the list gives up the height, and the window keeps its size.
 */
#include "library/ui/VizuDialog_Details.h"

#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int32_t kMinimumWidth = 480;
constexpr int32_t kMinimumHeight = 165;
constexpr int32_t kMaximumSize = 32000;
// Room beside a row's text.
constexpr double kRowMargin = 10;

} // namespace

VizuDialog_Details::VizuDialog_Details(QWidget* parent)
    : VizuDialogWindow(parent, QStringLiteral("VizuDialog_Details.HandleEvent_Open : Showing Details Dialog"))
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(kMaximumSize, kMaximumSize);
    // This must come before CreateControls: the anchor helper takes the window's size at its
    // creation as its starting point, and the places below are laid out for 480 × 165. With
    // another starting size the first Sync would shift the controls by a false difference.
    resize(kMinimumWidth, kMinimumHeight);
    CreateControls();

    StoreCheckBoxKey();
    StoreAnswerKeys();
    Reset();
}

void VizuDialog_Details::CreateControls()
{
    using Edge = VizuEdgeAnchors::e_Edge;
    m_anchors = new VizuEdgeAnchors(this);

    CreateMessageLabel({135, 25, 320, 30});
    m_anchors->Anchor(labMessage(), Edge::Left | Edge::Top | Edge::Right);

    CreateLogo();
    m_anchors->Anchor(cnvLogo(), Edge::Left | Edge::Top);

    CreateCancelButton({130, 130});
    m_anchors->Anchor(bbnCancel(), Edge::Left | Edge::Bottom);

    CreateOKButton({360, 130});
    m_anchors->Anchor(bbnOK(), Edge::Right | Edge::Bottom);

    CreateAlternateButton({245, 130});
    m_anchors->Anchor(bbnAlternate(), Edge::Right | Edge::Bottom);

    CreateNeverShowAgain({135, 100, 320, 20});
    m_anchors->Anchor(cbxNeverShowAgain(), Edge::Left | Edge::Right | Edge::Bottom);

    CreateDetailsList();
    // Anchored to every edge, the list absorbs the whole change. A window going from 480 × 165 to
    // 600 × 215 makes it 120 pixels wider and 50 higher, while OK only moves by the same amounts.
    m_anchors->Anchor(m_lsbDetails, VizuEdgeAnchors::All);

    // Each call puts its second control right after its first, so the calls have to follow the
    // chain from start to end.
    setTabOrder(bbnOK(), bbnCancel());
    setTabOrder(bbnCancel(), cbxNeverShowAgain());
    setTabOrder(cbxNeverShowAgain(), bbnAlternate());
    setTabOrder(bbnAlternate(), m_lsbDetails);
}

void VizuDialog_Details::CreateDetailsList()
{
    m_lsbDetails = VizuGUIConstUtil_UI::PlaceControl(new QTreeWidget(this), QRect(135, 60, 320, 35), true);
    m_lsbDetails->setFont(VizuModule_Graphics::LabelFont(10, false));
    m_lsbDetails->setColumnCount(1);
    m_lsbDetails->setHeaderHidden(true);
    m_lsbDetails->setRootIsDecorated(false);
    // Without indentation or an expander, a row needs only its text and the margin that SetDetails
    // adds.
    m_lsbDetails->setIndentation(0);
    m_lsbDetails->setItemsExpandable(false);
    m_lsbDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsbDetails->setDragEnabled(false);
    m_lsbDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lsbDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list has a single column, so scrolling item by item would offer no stops inside a wide
    // row.
    m_lsbDetails->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The one column fills the list and is never narrower than its widest row.
    m_lsbDetails->header()->setStretchLastSection(true);
    m_lsbDetails->header()->setSectionsMovable(false);
    m_lsbDetails->header()->setSectionResizeMode(QHeaderView::Fixed);
}

void VizuDialog_Details::Reset()
{
    SetDimensions(minimumWidth(), minimumHeight());
    ShowCheckBox(false);
    SetMessage(QString(), QString());
    SetDetails({});
}

void VizuDialog_Details::SetDimensions(int32_t width, int32_t height)
{
    // A smaller request is raised to the minimum: 300 × 400 becomes 480 × 400.
    resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    m_anchors->Sync();
}

void VizuDialog_Details::SetDetails(const QStringList& details)
{
    // The measuring font is the list's own, so a font change after this call needs a new
    // SetDetails to get the width right.
    const QFontMetricsF measure(m_lsbDetails->font());
    m_lsbDetails->clear();
    int32_t widest = 0;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(details.size());
    for (const QString& detail : details) {
        // Rounding goes up, so a fraction of a pixel never cuts the text: an advance of 100.2
        // gives 110.2 and then 111. With no details, widest stays 0 and the column takes the
        // viewport's width.
        widest =
            std::max(widest, static_cast<int32_t>(std::ceil(measure.horizontalAdvance(detail) + kRowMargin)));
        rows.append(new QTreeWidgetItem(QStringList{detail}));
    }
    m_lsbDetails->addTopLevelItems(rows);
    // The column stretches over the list's inside, so it is never narrower
    // than the list; its minimum keeps the widest row whole, and a wider
    // row makes the list scroll sideways instead of widening the window.
    QHeaderView* header = m_lsbDetails->header();
    header->setMinimumSectionSize(widest);
    header->resizeSection(0, std::max(widest, m_lsbDetails->viewport()->width()));
}

void VizuDialog_Details::MakeRoomForCheckBox(int32_t delta)
{
    // The first number changes the height, the second the width. A delta of 20 turns a list 55
    // pixels high into one of 35, and -20 restores it.
    VizuGUIConstUtil_UI::ResizeControl(m_lsbDetails, -delta, 0);
}
