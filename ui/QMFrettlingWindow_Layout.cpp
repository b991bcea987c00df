/*
 * Builds the window's controls at fixed design coordinates and later refits the two panes to the
 * real window size. The constructor runs CreateControls, which makes each field before its scroll
 * bars, since a bar is placed relative to its field, and binds events last, when all the control
 * pointers used there are set. After that ResizeEditFields shares the width between the panes, or
 * gives it all to the editable one when the original is hidden. The bottom row follows the window
 * through edge anchors instead.
 */
#include "library/core/VizuConstUtil_Number.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuModule_Graphics.h"
#include "textkit/control/FTScrollbar.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

#include <cmath>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// The strip between a toolbar button and its caption label.
constexpr int kButtonGap = 5;

// The coordinates in CreateControls are for this size. Across: 10 margin + 390 pane + 15 gap + 390
// pane + 10 margin = 815. Down: 450 - 120 = 330, the pane height.
constexpr QSize kDesignSize(815, 450);
// The width equals the right end of the last toolbar caption, 575 + 60 = 635, so a narrower window
// would cut the toolbar off.
constexpr QSize kMinimumSize(635, 450);

constexpr int kOuterMargin = 10;
constexpr int kPaneGap = 15;
// The title canvases run from 65 to 90, which leaves two pixels between a title and its pane.
constexpr int kPaneTop = 92;
// Title bars above, busy row below: a pane is this much lower than the window.
constexpr int kPaneHeightLoss = 120;

const QString kMethod = QStringLiteral("QMFrettlingWindow.ResizeEditFields");

// Creates a bar as a child of its field, so the field must already have its position. The original
// pane's vertical bar at (384, 93), with its field at (10, 92), lands at (374, 1) inside the field
// and ends at its right edge, 374 + 16 = 390.
FTScrollbar* NewScrollbar(Qt::Orientation orientation, QWidget* field, const QRect& place)
{
    auto* bar = new FTScrollbar(orientation, field);
    // Placed in window coordinates; the field re-places it at its first layout.
    bar->setGeometry(place.translated(-field->x(), -field->y()));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setSingleStep(8);
    bar->setPageStep(20);
    bar->setTracking(true);
    // Scrolling with the mouse must not take the focus from a field, because the style commands
    // act on the focused one.
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

} // namespace

QMFrettlingWindow::QMFrettlingWindow()
    : QMAssignmentDocumentWindowBase(
          {QStringLiteral("Frettling Window"), QStringLiteral("FrettlingPane"), kDesignSize, kMinimumSize})
{
    CreateControls();
}

// Makes either pane's field: the editable one on the right, or the read-only original on the left.
// The geometry set here is the starting point for the scroll bars; ResizeEditFields changes it
// later.
QMEditField* QMFrettlingWindow::NewEditField(bool frettled)
{
    auto* field = new QMEditField(centralWidget());
    field->setObjectName(frettled ? QStringLiteral("steFrettledContents")
                                  : QStringLiteral("steOriginalContents"));
    field->setGeometry(frettled ? 415 : 10, kPaneTop, 390, 330);
    field->setFocusPolicy(Qt::StrongFocus);
    field->Mode = frettled ? 0 : 2;
    field->ReadOnly = !frettled;
    field->SpellCheckWhileTyping = frettled;
    // The original gets almost no margins, so its text uses nearly the whole page: 8.5 - 0.01 -
    // 0.05 = 8.44 across. The editable field keeps the margins QMEditField starts with.
    if (!frettled) {
        field->TopMargin = 0.01;
        field->BottomMargin = 0.01;
        field->LeftMargin = 0.01;
        field->RightMargin = 0.05;
        field->EditViewMargin = 0.01;
        field->EditViewPrintMargin = 0.5;
        field->PageHeight = 11.0;
    }
    // A page 390 inches wide would cost a picture of tens of megapixels.
    field->PageWidth = 8.5;
    field->setDefaultTabStop(0.5);
    field->AllowBackgroundUpdates = true;
    field->AllowPictures = true;
    field->DrawControlBorder = true;
    field->ShowPilcrows = true;
    field->DragAndDrop = false;
    field->InhibitSelections = false;
    field->ShowInvisibles = false;
    field->ShowMarginGuides = false;
    field->updateFlag = false;
    field->UndoLimit = 128;
    field->setDefaultFont(QStringLiteral("Arial"));
    field->setDefaultFontSize(12);
    field->BackgroundColor = 0xA0ADCD;
    field->BorderColor = 0xA0A0A0;
    field->CaretColor = 0x000000;
    field->DefaultTextColor = 0x000000;
    field->InvisiblesColor = 0x526AFF;
    field->MarginGuideColor = 0xCACACA;
    return field;
}

VizuButton* QMFrettlingWindow::NewToolbarButton(int left, int top, int width, int height, bool autoDeactivate)
{
    auto* button = new VizuButton(centralWidget());
    button->setGeometry(left, top, width, height);
    // A click on a button must leave the focus in the edit field; otherwise copy and paste style
    // would find no focused field to work on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("AutoDeactivate", autoDeactivate);
    return button;
}

QLabel* QMFrettlingWindow::NewToolbarLabel(int left, int top, int width, const QString& text)
{
    auto* label = new QLabel(text, centralWidget());
    // Captions are shown as written, even if a translation contains characters that look like
    // markup.
    label->setTextFormat(Qt::PlainText);
    // The label reaches up to its button, so a click between the two is no miss.
    label->setGeometry(left, top - kButtonGap, width, 30 + kButtonGap);
    // Pushes the text back down by the strip added above it. With top 35 the label starts at 30
    // and ends at 65, where the title canvases begin, while its text still starts at 35.
    label->setContentsMargins(0, kButtonGap, 0, 0);
    label->setFont(VizuModule_Graphics::LabelFont(10, false, VizuModule_Graphics::kDesignFace));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A caption of one line longer than the label breaks at its blanks.
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// Only ever widens, so a label keeps the width it needed for an earlier caption. The text is split
// at blanks and line breaks, since word wrap can break there but not inside a word; an empty
// caption changes nothing.
void QMFrettlingWindow::FitToolbarLabel(QLabel* label)
{
    // Some languages' words are wider than the design's labels: such a label
    // grows about its centre, under its button, until its widest word fits.
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString& word :
         label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // Rounded up, plus two spare pixels. A widest word of 61.3 gives 62 + 2 = 64; a label at 520
    // with width 50 has its centre at 545 and moves to 513.
    const int needed = static_cast<int>(std::ceil(widest)) + 2;
    if (needed <= label->width()) return;
    const int centre = label->x() + label->width() / 2;
    label->setGeometry(centre - needed / 2, label->y(), needed, label->height());
}

// Positions are design coordinates inside the central widget. Each field has to exist before its
// scroll bars, and both before the final binding call.
void QMFrettlingWindow::CreateControls()
{
    QWidget* pane = centralWidget();
    m_steOriginalContents = NewEditField(false);
    m_scbOriginalContents = NewScrollbar(Qt::Vertical, m_steOriginalContents, {384, 93, 16, 80});
    m_scbOriginalContentsX = NewScrollbar(Qt::Horizontal, m_steOriginalContents, {11, 404, 80, 16});
    m_cnvOriginalContentsTitle = new VizuCanvas(pane);
    m_cnvOriginalContentsTitle->setGeometry(10, 65, 390, 25);
    m_cnvFrettledContentsTitle = new VizuCanvas(pane);
    m_cnvFrettledContentsTitle->setGeometry(415, 65, 390, 25);
    for (VizuCanvas* canvas : {m_cnvOriginalContentsTitle, m_cnvFrettledContentsTitle}) {
        canvas->setFocusPolicy(Qt::NoFocus);
        // Qt no longer erases the background before painting, so whatever paints a canvas must
        // cover all of it; the title pictures are made at the full canvas size for this.
        canvas->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    m_bbnToggleOriginalContents = NewToolbarButton(158, 7, 30, 24, true);
    m_bbnGoForward = NewToolbarButton(82, 10, 40, 20, true);
    m_bbnGoBack = NewToolbarButton(22, 10, 40, 20, true);
    m_bbnToggleInvisibles = NewToolbarButton(294, 7, 30, 24, false);
    m_bbnToggleTags = NewToolbarButton(229, 7, 30, 24, false);
    m_bbnToggleStyle = NewToolbarButton(361, 7, 30, 24, false);
    m_bbnToggleLockStory = NewToolbarButton(591, 7, 30, 24, true);
    m_steFrettledContents = NewEditField(true);
    m_scbFrettledContents = NewScrollbar(Qt::Vertical, m_steFrettledContents, {789, 93, 16, 80});
    m_scbFrettledContentsX = NewScrollbar(Qt::Horizontal, m_steFrettledContents, {417, 404, 80, 16});
    m_labToggleOriginalContents = NewToolbarLabel(140, 35, 70, QStringLiteral("Show\nOriginal Text"));
    m_labGoForward = NewToolbarLabel(75, 35, 55, QStringLiteral("Go\nForward"));
    m_labGoBack = NewToolbarLabel(15, 35, 55, QStringLiteral("Go\nBack"));
    m_labToggleStyle = NewToolbarLabel(346, 35, 58, QStringLiteral("Show\nStyle"));
    m_labToggleTags = NewToolbarLabel(214, 35, 58, QStringLiteral("Show\nStyle Tags"));
    m_labToggleInvisibles = NewToolbarLabel(279, 35, 58, QStringLiteral("Show\nInvisibles"));
    m_labToggleLockStory = NewToolbarLabel(575, 35, 60, QStringLiteral("Mark As\nComplete"));
    m_bbnPasteStyle = NewToolbarButton(526, 10, 40, 20, false);
    m_labPasteStyle = NewToolbarLabel(520, 34, 50, QStringLiteral("Paste\nStyle #6"));
    m_labCopyStyle = NewToolbarLabel(470, 35, 50, QStringLiteral("Copy\nStyle #3"));
    m_bbnCopyStyle = NewToolbarButton(476, 10, 40, 20, false);
    m_bbnToggleWrap = NewToolbarButton(421, 7, 30, 24, false);
    m_labToggleWrap = NewToolbarLabel(410, 35, 50, QStringLiteral("Wrap\nText"));

    m_labStatus = new QLabel(QStringLiteral("Test"), pane);
    m_labStatus->setTextFormat(Qt::PlainText);
    m_labStatus->setGeometry(140, 428, 650, 15);
    m_labStatus->setFont(VizuModule_Graphics::LabelFont(9, false, VizuModule_Graphics::kDesignFace));
    m_labStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_bbnCancel = NewToolbarButton(10, 425, 20, 20, true);
    m_prbBusy = new QProgressBar(pane);
    m_prbBusy->setGeometry(35, 430, 100, 10);
    // Equal minimum and maximum make QProgressBar show a moving busy indicator instead of a share
    // done.
    m_prbBusy->setRange(0, 0);
    m_prbBusy->setTextVisible(false);

    // The status line stretches with the window's width, while the cancel button and busy bar keep
    // their size at the bottom left. The panes are not anchored, because ResizeEditFields places
    // them.
    auto* anchors = new VizuEdgeAnchors(pane);
    anchors->Anchor(m_labStatus, VizuEdgeAnchors::Left | VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);
    anchors->Anchor(m_bbnCancel, VizuEdgeAnchors::Left | VizuEdgeAnchors::Bottom);
    anchors->Anchor(m_prbBusy, VizuEdgeAnchors::Left | VizuEdgeAnchors::Bottom);

    // Only the two fields take the focus.
    setTabOrder(m_steOriginalContents, m_steFrettledContents);
    // Must stay last: it installs filters and callbacks on the controls created above and would
    // otherwise use pointers not yet set.
    BindControlEvents();
}

void QMFrettlingWindow::BindControlEvents()
{
    // Each field drives only its own pair of scroll bars.
    m_steOriginalContents->hostEvents().GetVerticalScrollbar = [this] { return m_scbOriginalContents; };
    m_steOriginalContents->hostEvents().GetHorizontalScrollbar = [this] { return m_scbOriginalContentsX; };
    m_steFrettledContents->hostEvents().GetVerticalScrollbar = [this] { return m_scbFrettledContents; };
    m_steFrettledContents->hostEvents().GetHorizontalScrollbar = [this] { return m_scbFrettledContentsX; };
    m_cnvOriginalContentsTitle->installEventFilter(this);
    m_cnvFrettledContentsTitle->installEventFilter(this);
    BindCommands();
}

// Fits titles and panes to the content size. Call it again after the original pane is shown or
// hidden as well as after a window resize, since both change the width each pane gets.
void QMFrettlingWindow::ResizeEditFields()
{
    if (!isVisible()) return;
    const QSize content = ContentSize();
    const int width = content.width();
    const int height = content.height();
    if (!VizuConstUtil_Number::CheckPositiveNumber(kMethod, width, QStringLiteral("Edit Field Width"), 0, -1))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kMethod, height, QStringLiteral("Edit Field Height"), 0,
                                                   -1))
        return;
    // isHidden tells whether the field itself was hidden, whatever the state of its parents.
    const bool originalShown = !m_steOriginalContents->isHidden();
    // At width 815 each pane gets (815 - 20 - 15) / 2 = 390; at 816 the half pixel is dropped and
    // one pixel stays free on the right. With the original hidden, the editable pane gets 815 - 20
    // = 795.
    const int w = originalShown ? static_cast<int>(std::floor((width - 2.0 * kOuterMargin - kPaneGap) / 2.0))
                                : width - 2 * kOuterMargin;
    const int h = height - kPaneHeightLoss;
    // The editable field stands for the whole layout. Showing or hiding the original changes w, so
    // that case gets past this test even when the window kept its size.
    if (m_steFrettledContents->width() == w && m_steFrettledContents->height() == h) return;

    m_cnvFrettledContentsTitle->resize(w, m_cnvFrettledContentsTitle->height());
    // The qualified call sets the widget's geometry; QMEditField has its own resize() without
    // arguments, called further down once the new size is in place.
    m_steFrettledContents->QWidget::resize(w, h);
    // Both fields stay quiet while text, size and page are refitted. No return may be added
    // between here and the matching calls at the end, or they would remain so.
    m_steFrettledContents->SetIgnoreEvents(true);
    m_steOriginalContents->SetIgnoreEvents(true);
    if (originalShown) {
        m_cnvOriginalContentsTitle->resize(w, m_cnvOriginalContentsTitle->height());
        RefreshOriginalText();
        m_steOriginalContents->QWidget::resize(w, h);
        m_steOriginalContents->resize();
        m_steOriginalContents->adjustPageSize();
        // The right-hand title starts where the left one ends, so the left must have its new width
        // first: 10 + 390 + 15 = 415.
        m_cnvFrettledContentsTitle->move(kOuterMargin + m_cnvOriginalContentsTitle->width() + kPaneGap,
                                         m_cnvFrettledContentsTitle->y());
        RefreshFrettledText();
        m_steFrettledContents->move(kOuterMargin + m_steOriginalContents->width() + kPaneGap,
                                    m_steFrettledContents->y());
    } else {
        // With the original hidden, the editable pane moves to the left margin. The hidden field
        // keeps its old size until a layout that shows it.
        m_cnvFrettledContentsTitle->move(kOuterMargin, m_cnvFrettledContentsTitle->y());
        RefreshFrettledText();
        m_steFrettledContents->move(kOuterMargin, m_steFrettledContents->y());
    }
    m_steFrettledContents->resize();
    m_steFrettledContents->adjustPageSize();
    m_steFrettledContents->SetIgnoreEvents(false);
    m_steOriginalContents->SetIgnoreEvents(false);
}
