/*
 * Builds the window's child controls and places them for the current content size. The constructor
 * calls CreateControls, which makes every control at its design position and then binds the
 * events. LayoutControls later moves just the canvas, its scroll bars and the bottom row; the
 * toolbar keeps its fixed positions, apart from captions that FitToolbarLabel widens once their
 * text is known.
 */
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_Graphics.h"
#include "ui/QMPreviewWindow.h"

#include <algorithm>
#include <cmath>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// The strip between a toolbar button and its caption label.
constexpr int kButtonGap = 5;

// For content of this size LayoutControls arrives at the canvas geometry CreateControls starts
// with: 810 - 20 = 790 wide and 450 - 100 = 350 high.
constexpr QSize kDesignSize(QMPreviewWindow::kDesignWidth, 450);

} // namespace

QMPreviewWindow::QMPreviewWindow()
    : QMAssignmentDocumentWindowBase(
          {QStringLiteral("Preview"), QStringLiteral("PreviewPane"), kDesignSize, kDesignSize})
{
    // The base is constructed by now, which matters because the controls become children of its
    // central widget.
    CreateControls();
}

VizuButton* QMPreviewWindow::NewToolbarButton(int left, int top, int width, int height)
{
    auto* button = new VizuButton(centralWidget());
    button->setGeometry(left, top, width, height);
    // A click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* QMPreviewWindow::NewToolbarLabel(int left, int top, int width)
{
    auto* label = new QLabel(centralWidget());
    label->setTextFormat(Qt::PlainText);
    // The label reaches up to its button, so a click between the two is no miss.
    label->setGeometry(left, top - kButtonGap, width, 30 + kButtonGap);
    // Pushes the text back down by the height added above: for top 35 the label starts at 30,
    // where a button at 10 with height 20 ends, and its text still starts at 35.
    label->setContentsMargins(0, kButtonGap, 0, 0);
    label->setFont(VizuModule_Graphics::LabelFont(10, false, VizuModule_Graphics::kDesignFace));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Lines break between words, so FitToolbarLabel has to make room for the widest word, not for
    // the whole text.
    label->setWordWrap(true);
    // Transparent: a caption grown past its neighbour's edge must not be
    // covered by that neighbour's background.
    label->setAutoFillBackground(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

void QMPreviewWindow::FitToolbarLabel(QLabel* label)
{
    // Some languages' words are wider than the design's labels: such a label
    // grows about its centre, under its button, until its widest word fits.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString& word : label->text().split(spaces, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // Rounded up, with one pixel to spare: a word 60.3 wide needs 62. A label without text needs 1
    // and so keeps its width.
    const int needed = static_cast<int>(std::ceil(widest)) + 1;
    if (needed <= label->width()) return;
    // For a label at 470 with width 55 the centre is 497; if 62 are needed, it moves to 466.
    // Labels only ever grow here, so a shorter text set later does not bring the design width
    // back.
    const int centre = label->x() + label->width() / 2;
    label->setGeometry(centre - needed / 2, label->y(), needed, label->height());
}

void QMPreviewWindow::CreateControls()
{
    QWidget* pane = centralWidget();
    m_cnvPreview = new QMPreviewCanvas(*this, pane);
    m_cnvPreview->setGeometry(10, 70, 790, 350);
    // The loop runs over the addresses of the members, so that it can store each new bar in its
    // field and tell by the address which direction it gets.
    for (QScrollBar** bar : {&m_sbrHorizontal, &m_sbrVertical}) {
        *bar = new QScrollBar(bar == &m_sbrHorizontal ? Qt::Horizontal : Qt::Vertical, pane);
        (*bar)->setFocusPolicy(Qt::NoFocus);
        (*bar)->setRange(0, 0);
        (*bar)->hide();
        // Connected last, so that setting up the range cannot call ScrollBarMoved.
        connect(*bar, &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    }
    m_bbnNextStory = NewToolbarButton(187, 10, 45, 20);
    m_bbnPreviousStory = NewToolbarButton(132, 10, 45, 20);
    m_bbnToggleNotes = NewToolbarButton(360, 7, 30, 24);
    m_bbnAddNote = NewToolbarButton(303, 10, 40, 20);
    m_bbnPreviousSpread = NewToolbarButton(17, 10, 45, 20);
    m_bbnNextSpread = NewToolbarButton(72, 10, 45, 20);
    m_bbnZoomIn = NewToolbarButton(477, 10, 45, 20);
    m_bbnFrettleStory = NewToolbarButton(247, 10, 40, 20);
    m_bbnZoomOut = NewToolbarButton(538, 10, 45, 20);
    m_bbnZoomToFit = NewToolbarButton(604, 10, 45, 20);
    m_labNextStory = NewToolbarLabel(185, 35, 50);
    m_labPreviousStory = NewToolbarLabel(130, 35, 50);
    m_labNextSpread = NewToolbarLabel(70, 35, 50);
    m_labPreviousSpread = NewToolbarLabel(15, 35, 50);
    m_labAddNote = NewToolbarLabel(300, 35, 45);
    m_labToggleNotes = NewToolbarLabel(345, 35, 60);
    m_labFrettleStory = NewToolbarLabel(245, 35, 45);
    m_labZoomOut = NewToolbarLabel(535, 35, 55);
    m_labZoomToFit = NewToolbarLabel(600, 35, 55);
    m_labZoomIn = NewToolbarLabel(470, 35, 55);

    m_labStatus = new QLabel(pane);
    m_labStatus->setTextFormat(Qt::PlainText);
    m_labStatus->setGeometry(140, 428, 645, 15);
    m_labStatus->setFont(VizuModule_Graphics::LabelFont(9, false, VizuModule_Graphics::kDesignFace));
    m_labStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    m_bbnCancel = NewToolbarButton(10, 425, 20, 20);
    m_prbBusy = new QProgressBar(pane);
    m_prbBusy->setGeometry(35, 430, 100, 10);
    // With minimum and maximum both 0, QProgressBar shows a moving busy indicator instead of a
    // share of work done.
    m_prbBusy->setRange(0, 0);
    m_prbBusy->setValue(0);
    m_prbBusy->setTextVisible(false);
    m_prbBusy->setFocusPolicy(Qt::NoFocus);

    m_bbnToggleStoryOverlays = NewToolbarButton(420, 7, 30, 24);
    m_labToggleStoryOverlays = NewToolbarLabel(405, 35, 60);
    m_bbnSaveAssignment = NewToolbarButton(675, 10, 40, 20);
    m_labSaveAssignment = NewToolbarLabel(665, 35, 60);
    m_bbnSendBackAssignment = NewToolbarButton(750, 10, 40, 20);
    m_labSendBackAssignment = NewToolbarLabel(740, 35, 60);
    // Has to come last: it connects the buttons and installs event filters on the labels and the
    // canvas, so all of them must exist.
    BindControlEvents();
}

void QMPreviewWindow::LayoutControls()
{
    const QSize content = ContentSize();
    const int w = content.width();
    const int h = content.height();
    // The bars take their room from the canvas.
    const int across = m_sbrVertical->isVisibleTo(this) ? m_sbrVertical->sizeHint().width() : 0;
    // isVisibleTo tells whether a bar would show along with the window, so its room is reserved
    // even while the window itself is still hidden. A hidden bar takes 0.
    const int down = m_sbrHorizontal->isVisibleTo(this) ? m_sbrHorizontal->sizeHint().height() : 0;
    // The canvas keeps 10 free on the left and right, 70 above for the toolbar and 30 below for
    // the bottom row. With content 810 wide and a vertical bar of 16 it gets 774, and the bar
    // starts at 784. The lower limit of 0 keeps a very small window from giving negative sizes.
    const int canvasWidth = std::max(0, w - 20 - across);
    const int canvasHeight = std::max(0, h - 100 - down);
    m_cnvPreview->setGeometry(10, 70, canvasWidth, canvasHeight);
    m_sbrVertical->setGeometry(10 + canvasWidth, 70, across, canvasHeight);
    m_sbrHorizontal->setGeometry(10, 70 + canvasHeight, canvasWidth, down);
    // The label starts at 140 and leaves 25 free on the right, hence 165. This row is placed from
    // the bottom edge, so it follows the window's height.
    m_labStatus->setGeometry(140, h - 22, std::max(0, w - 165), 15);
    m_bbnCancel->setGeometry(10, h - 25, 20, 20);
    m_prbBusy->setGeometry(35, h - 20, 100, 10);
}

void QMPreviewWindow::resizeEvent(QResizeEvent* event)
{
    // The controls first, so that the rendering the base's Resize asks for
    // has the canvas's new size.
    LayoutControls();
    QMAssignmentDocumentWindowBase::resizeEvent(event);
}
