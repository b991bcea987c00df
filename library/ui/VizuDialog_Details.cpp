#include "library/ui/VizuDialog_Details.h"

#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

constexpr int32_t kMinimumWidth = 480;
constexpr int32_t kMinimumHeight = 165;
constexpr int32_t kMaximumSize = 32000;
constexpr int32_t kRowHeight = 20;
// Room beside a row's text.
constexpr double kRowMargin = 10;

const QString kHasCheckBox = QStringLiteral("HasCheckBox");
const QString kButton = QStringLiteral("Button");
const QString kNeverShowAgain = QStringLiteral("NeverShowAgain");

template <class Control> Control* Place(Control* control, int x, int y, int width, int height, bool visible)
{
    control->setGeometry(x, y, width, height);
    control->setVisible(visible);
    return control;
}

} // namespace

VizuDialog_Details::VizuDialog_Details(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setSizeGripEnabled(false);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(kMaximumSize, kMaximumSize);
    resize(kMinimumWidth, kMinimumHeight);
    CreateControls();

    p_Settings.SetValue(kHasCheckBox, !m_cbxNeverShowAgain->isHidden());
    p_Settings.SetValue(kButton, static_cast<int32_t>(e_DialogResult::Cancel));
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
    Reset();
}

void VizuDialog_Details::CreateControls()
{
    using Edge = VizuEdgeAnchors::e_Edge;
    const QFont plain = VizuDialogLabel::DialogFont(11, false);
    m_anchors = new VizuEdgeAnchors(this);

    m_labMessage = Place(new VizuDialogLabel(QStringLiteral("Message"), this), 135, 25, 320, 30, true);
    m_labMessage->setFont(VizuDialogLabel::DialogFont(12, true));
    m_anchors->Anchor(m_labMessage, Edge::Left | Edge::Top | Edge::Right);

    m_cnvLogo = Place(new VizuDialogLogo(this), 15, 15, 100, 100, true);
    m_anchors->Anchor(m_cnvLogo, Edge::Left | Edge::Top);

    m_bbnCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), 130, 130, 100, 20, false);
    m_bbnCancel->setFont(plain);
    m_bbnCancel->setAutoDefault(false);
    m_anchors->Anchor(m_bbnCancel, Edge::Left | Edge::Bottom);

    m_bbnOK = Place(new QPushButton(QStringLiteral("OK"), this), 360, 130, 100, 20, true);
    m_bbnOK->setFont(plain);
    m_bbnOK->setDefault(true);
    m_anchors->Anchor(m_bbnOK, Edge::Right | Edge::Bottom);

    m_bbnAlternate = Place(new QPushButton(QStringLiteral("Alt"), this), 245, 130, 100, 20, false);
    m_bbnAlternate->setFont(plain);
    m_bbnAlternate->setAutoDefault(false);
    m_anchors->Anchor(m_bbnAlternate, Edge::Right | Edge::Bottom);

    m_cbxNeverShowAgain = Place(new QCheckBox(QStringLiteral("CheckBox"), this), 135, 100, 320, 20, true);
    m_cbxNeverShowAgain->setFont(plain);
    m_anchors->Anchor(m_cbxNeverShowAgain, Edge::Left | Edge::Right | Edge::Bottom);

    m_lsbDetails = Place(new QTreeWidget(this), 135, 60, 320, 35, true);
    m_lsbDetails->setFont(VizuDialogLabel::DialogFont(10, false));
    m_lsbDetails->setColumnCount(1);
    m_lsbDetails->setHeaderHidden(true);
    m_lsbDetails->setRootIsDecorated(false);
    m_lsbDetails->setIndentation(0);
    m_lsbDetails->setItemsExpandable(false);
    m_lsbDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsbDetails->setDragEnabled(false);
    m_lsbDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lsbDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lsbDetails->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The one column fills the list and is never narrower than its widest row.
    m_lsbDetails->header()->setStretchLastSection(true);
    m_lsbDetails->header()->setSectionsMovable(false);
    m_lsbDetails->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_anchors->Anchor(m_lsbDetails, VizuEdgeAnchors::All);

    setTabOrder(m_bbnOK, m_bbnCancel);
    setTabOrder(m_bbnCancel, m_cbxNeverShowAgain);
    setTabOrder(m_cbxNeverShowAgain, m_bbnAlternate);
    setTabOrder(m_bbnAlternate, m_lsbDetails);

    connect(m_bbnCancel, &QPushButton::clicked, this, [this] { Controls_bbnCancelAction(); });
    connect(m_bbnOK, &QPushButton::clicked, this, [this] { Controls_bbnOK_Action(); });
    connect(m_bbnAlternate, &QPushButton::clicked, this, [this] { Controls_bbnAlternate_Action(); });
    connect(m_cbxNeverShowAgain, &QCheckBox::toggled, this, [this] { Controls_cbxNeverShowAgain_Action(); });
}

e_DialogResult VizuDialog_Details::GetButton() const
{
    return VizuConstUtil_Dialog::DialogResultFromVariant(p_Settings.Value(kButton));
}

bool VizuDialog_Details::NeverShow() const
{
    return p_Settings.Value(kNeverShowAgain).ToBool();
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
    resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
    m_anchors->Sync();
}

void VizuDialog_Details::SetBackDrop(const PicturePtr& picture)
{
    m_cnvLogo->SetBackDrop(picture);
}

void VizuDialog_Details::SetDetails(const QStringList& details)
{
    const QFontMetricsF measure(m_lsbDetails->font());
    m_lsbDetails->clear();
    int32_t widest = 0;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(details.size());
    for (const QString& detail : details) {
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

void VizuDialog_Details::SetMessage(const QString& title, const QString& message)
{
    VizuModule_WindowManager::SetTitle(this, title);
    m_labMessage->setText(message.isEmpty() ? title : message);
    m_labMessage->update();
}

void VizuDialog_Details::ShowCheckBox(bool show)
{
    if (show == p_Settings.Value(kHasCheckBox).ToBool()) return;
    p_Settings.SetValue(kHasCheckBox, show);
    VizuGUIConstUtil_UI::ResizeControl(m_lsbDetails, show ? -kRowHeight : kRowHeight, 0);
    m_cbxNeverShowAgain->setVisible(show);
}

void VizuDialog_Details::SetButtonCaption(QPushButton* button, const QString& caption)
{
    if (!button) return;
    button->setText(caption);
    const int needed = button->sizeHint().width();
    if (needed <= button->width()) return;
    const int left = button == m_bbnOK ? button->x() - (needed - button->width()) : button->x();
    button->setGeometry(left, button->y(), needed, button->height());
}

void VizuDialog_Details::Answer(e_DialogResult result)
{
    p_Settings.SetValue(kButton, static_cast<int32_t>(result));
    done(static_cast<int>(result));
}

void VizuDialog_Details::Controls_bbnOK_Action()
{
    Answer(e_DialogResult::OK);
}

void VizuDialog_Details::Controls_bbnCancelAction()
{
    Answer(e_DialogResult::Cancel);
}

void VizuDialog_Details::Controls_bbnAlternate_Action()
{
    Answer(e_DialogResult::Alternate);
}

void VizuDialog_Details::Controls_cbxNeverShowAgain_Action()
{
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
}

void VizuDialog_Details::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    HandleEvent_Open();
}

void VizuDialog_Details::HandleEvent_Open()
{
    VizuModule_Log::LogInfo(QStringLiteral("VizuDialog_Details.HandleEvent_Open : Showing Details Dialog"));
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    VizuModule_WindowManager::BringToForeground(this);
}
