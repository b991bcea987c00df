/*
 * Keeps a list of styles, two detail boxes and a copy button in step with the style collection of
 * an assignment. Control runs in a circle: a click in the list sets the collection's current style
 * by the ID tagged on the row, and UpdateUI reads the collection back into rows, selection and
 * details. Selection changes made by the code itself are hidden behind signal blockers, so they
 * don't come back as user choices. The event filter sees each mouse press before the tree does and
 * leaves m_ContextualClick for the selection handler, which treats a press for the context menu
 * differently.
 */
#include "ui/QMStyleListWindow.h"

#include "framework/ContextualClick.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_List_Cells.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/styles/QMCombStyle.h"
#include "model/styles/QMCombStyles.h"
#include "ui/QMActionPictures.h"
#include "ui/QMModule_ListWindows.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Carried as the menu action's data, so HandleEvent_ContextualMenu recognises the command whatever
// language the item's text is in.
const QString kCopyStyleTag = QStringLiteral("CopyStyle");

// Plain text keeps a style name with angle brackets from being rendered as markup. In a box of 240
// by 120 the label leaves 10 pixels at the left, right and bottom and 30 at the top for the box's
// title.
QLabel* NewDetailsLabel(QGroupBox* box)
{
    auto* label = new QLabel(box);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(10, 30, 220, 80);
    label->setFont(VizuModule_Graphics::LabelFont(10, false, VizuModule_Graphics::kDesignFace));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    auto* anchors = new VizuEdgeAnchors(box);
    anchors->Anchor(label, VizuEdgeAnchors::All);
    return label;
}

QGroupBox* NewGroupBox(QWidget* pane, const QRect& place, const QString& caption)
{
    auto* box = new QGroupBox(caption, pane);
    box->setGeometry(place);
    box->setFont(VizuModule_Graphics::LabelFont(13, true, VizuModule_Graphics::kDesignFace));
    return box;
}

} // namespace

QMStyleListWindow* QMStyleListWindow::New(int32_t left, int32_t top,
                                          const std::shared_ptr<QMAssignment>& assignment)
{
    return VizuWindow::New<QMStyleListWindow>(left, top, Variant(kWindowID), assignment, false);
}

// Divides by ten until one digit is left: 120 goes to 12 and then 1, which makes 3 digits. Zero
// and negative values skip the loop and give 1.
int32_t QMStyleListWindow::DigitCount(int32_t highestIndex)
{
    // Counted in integers: a logarithm is undefined at 0 and rounds 1000 down.
    int32_t digits = 1;
    for (int32_t rest = highestIndex; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

// The text table comes first; when it yields nothing, a language code that starts with "de" in
// either case gives the German words and other codes give the English ones.
QString QMStyleListWindow::CopyStyleMenuText()
{
    const QString text =
        VizuConstUtil_Language::GetTextAction(QStringLiteral("MenuAction>>CopyStyle"), false);
    if (!text.isEmpty()) return text;
    return VizuLanguages::GetLanguageCode().startsWith(QStringLiteral("de"), Qt::CaseInsensitive)
               ? QStringLiteral("Stil kopieren")
               : QStringLiteral("Copy Style");
}

QMStyleListWindow::QMStyleListWindow()
{
    setWindowTitle(QStringLiteral("Styles"));
    CreateControls();
}

void QMStyleListWindow::CreateControls()
{
    QWidget* pane = QMModule_ListWindows::SetupFloatingFrame(this, {250, 440}, {250, 440}, true);
    auto* anchors = new VizuEdgeAnchors(pane);

    m_lsbStyles = new QTreeWidget(pane);
    m_lsbStyles->setObjectName(QStringLiteral("lsbStyles"));
    m_lsbStyles->setGeometry(5, 5, 240, 140);
    m_lsbStyles->setFont(VizuModule_Graphics::LabelFont(11, false, VizuModule_Graphics::kDesignFace));
    m_lsbStyles->setColumnCount(1);
    m_lsbStyles->setHeaderHidden(true);
    m_lsbStyles->setRootIsDecorated(false);
    m_lsbStyles->setIndentation(0);
    m_lsbStyles->setUniformRowHeights(true);
    m_lsbStyles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lsbStyles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lsbStyles->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With this policy Qt emits customContextMenuRequested, which is connected to
    // ShowContextualMenu below, in place of handling the menu request itself.
    m_lsbStyles->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sample rows without an ID tag; they stay until RebuildList or ClearWindow empties the list.
    for (const char* row : {"Style 1", "Style 2", "Style 3"})
        m_lsbStyles->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(row)}));
    VizuGUIConstUtil_List::SetColumnWidths(m_lsbStyles, QStringLiteral("100%"));
    anchors->Anchor(m_lsbStyles, VizuEdgeAnchors::All);

    m_grbSelectedStyle = NewGroupBox(pane, {5, 160, 240, 120}, QStringLiteral("Selected Style"));
    m_grbSelectedStyle->setObjectName(QStringLiteral("grbSelectedStyle"));
    m_labSelectedStyle = NewDetailsLabel(m_grbSelectedStyle);
    m_labSelectedStyle->setObjectName(QStringLiteral("labSelectedStyle"));
    anchors->Anchor(m_grbSelectedStyle,
                    VizuEdgeAnchors::Left | VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);

    m_grbCopiedStyle = NewGroupBox(pane, {5, 305, 240, 120}, QStringLiteral("Copied Style"));
    m_grbCopiedStyle->setObjectName(QStringLiteral("grbCopiedStyle"));
    m_labCopiedStyle = NewDetailsLabel(m_grbCopiedStyle);
    m_labCopiedStyle->setObjectName(QStringLiteral("labCopiedStyle"));
    anchors->Anchor(m_grbCopiedStyle,
                    VizuEdgeAnchors::Left | VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);

    m_bbnCopyStyle = new VizuButton(pane);
    m_bbnCopyStyle->setObjectName(QStringLiteral("bbnCopyStyle"));
    m_bbnCopyStyle->setGeometry(220, 285, 25, 25);
    m_bbnCopyStyle->setFocusPolicy(Qt::NoFocus);
    anchors->Anchor(m_bbnCopyStyle, VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);

    connect(m_lsbStyles, &QTreeWidget::itemSelectionChanged, this, [this] { HandleEvent_SelectData(); });
    connect(m_lsbStyles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowContextualMenu(position); });
    connect(m_bbnCopyStyle, &VizuButton::Action, this, [this] { HandleEvent_CopyStyle(); });
    // Item views get their mouse events on the viewport, so a filter on the tree itself would miss
    // the presses.
    m_lsbStyles->viewport()->installEventFilter(this);
}

// ---- Base window events -----------------------------------------------------------------------

void QMStyleListWindow::Setup(VizuSubjectObj* subject)
{
    SetupAssignment(subject, QStringLiteral("QMStyleListWindow.Event_Setup"));
    using VizuConstUtil_Language::GetTextCaption;
    using VizuConstUtil_Language::GetTextHelpTag;
    m_lsbStyles->setToolTip(GetTextHelpTag(QStringLiteral("StyleList"), false));
    m_grbCopiedStyle->setTitle(GetTextCaption(QStringLiteral("StyleList_CopiedStyle"), false));
    m_grbSelectedStyle->setTitle(GetTextCaption(QStringLiteral("StyleList_SelectedStyle"), false));
    m_bbnCopyStyle->setToolTip(GetTextHelpTag(QStringLiteral("CopyStyle"), false));
    m_bbnCopyStyle->cp_Icon(QMActionPictures::Get(QStringLiteral("img_action_copystyle")));
}

// Rows are rebuilt only when the style list is marked as changed, while the selection and both
// detail boxes are refreshed each time there are styles to show.
void QMStyleListWindow::UpdateUI(const QString&)
{
    VizuModule_WindowManager::SetTitle(
        this, VizuConstUtil_Language::GetTextTitle(QStringLiteral("StyleList"), false));
    const auto styles = cp_CombStyles();
    // This way out leaves the kChangedStyleList mark as it is, so a pending rebuild is still done
    // at the next update that finds data.
    if (!styles || !styles->HasData()) {
        ClearWindow();
        return;
    }
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbStyles, true);
    // The bound is the highest index, not the count. Rows and detail boxes get the same digit
    // count, so a style's number is padded alike in both.
    const int32_t digits = DigitCount(styles->GetDataBound());
    if (p_Assignment->HasChangedFor(QMAssignment::kChangedStyleList)) {
        RebuildList(digits);
        p_Assignment->SetChanged(QMAssignment::kChangedStyleList, false);
    }
    // Must follow the rebuild, which clears the tree and its selection with it.
    SelectCurrentRow();
    m_lsbStyles->setFont(VizuModule_Graphics::LabelFont(11, false, VizuModule_Graphics::kDesignFace));
    // The cast passes a null pointer through, so having no current style and having one of another
    // type both end in empty details and a disabled copy button.
    const auto current =
        std::dynamic_pointer_cast<QMCombStyle>(styles->HasCurrent() ? styles->GetCurrent() : nullptr);
    SetDetails(m_labSelectedStyle, current ? current->GetContents(true, digits) : QString());
    VizuGUIConstUtil_UI::SetControlEnabled(m_bbnCopyStyle, current != nullptr);
    const auto copied = styles->HasCopiedStyle() ? styles->GetCopiedStyle() : nullptr;
    SetDetails(m_labCopiedStyle, copied ? copied->GetContents(true, digits) : QString());
}

void QMStyleListWindow::ClearWindow()
{
    {
        // Blocked so that emptying the list can't reach HandleEvent_SelectData and change the
        // current style.
        const QSignalBlocker quiet(m_lsbStyles);
        m_lsbStyles->clear();
    }
    SetDetails(m_labSelectedStyle, QString());
    SetDetails(m_labCopiedStyle, QString());
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbStyles, false);
    VizuGUIConstUtil_UI::SetControlEnabled(m_bbnCopyStyle, false);
}

// ---- The list ---------------------------------------------------------------------------------

void QMStyleListWindow::RebuildList(int32_t digits)
{
    const auto styles = cp_CombStyles();
    const QSignalBlocker quiet(m_lsbStyles);
    m_lsbStyles->clear();
    QList<QTreeWidgetItem*> rows;
    // The bound is inclusive: a bound of 2 visits the indexes 0, 1 and 2, and a negative bound
    // leaves the list empty.
    for (int32_t i = 0; i <= styles->GetDataBound(); ++i) {
        const auto style = std::dynamic_pointer_cast<QMCombStyle>(styles->GetDataByIdx(i));
        // Skipped entries make row positions differ from collection indexes, which is why a row is
        // identified by its ID and not by its place.
        if (!style) continue;
        auto* row = new QTreeWidgetItem(QStringList{style->GetContents(false, digits)});
        // HandleEvent_SelectData reads this ID back from column 0 to find the clicked style.
        VizuGUIConstUtil_List::SetCellTag(row, 0, Variant(style->cp_ID()));
        rows << row;
    }
    m_lsbStyles->addTopLevelItems(rows);
}

void QMStyleListWindow::SelectCurrentRow()
{
    // The window's own selection is no choice of the user's.
    const QSignalBlocker quiet(m_lsbStyles);
    VizuGUIConstUtil_List::SetSelected(m_lsbStyles, cp_CombStyles(), 0);
    // Qt can have a current item that isn't selected; the list scrolls only to a row that is
    // really highlighted.
    if (QTreeWidgetItem* row = m_lsbStyles->currentItem(); row && row->isSelected())
        m_lsbStyles->scrollToItem(row);
}

void QMStyleListWindow::SetDetails(QLabel* label, const QString& text)
{
    label->setText(text);
    label->update();
}

// Runs on selection changes that aren't blocked, in practice those made by mouse or keyboard and
// the clearSelection in eventFilter.
void QMStyleListWindow::HandleEvent_SelectData()
{
    if (p_IgnoreEvents || !p_Assignment) return;
    // A press for the context menu must not change the current style. The list is marked as
    // changed and the listeners are told, so that the update rebuilds the rows and puts the
    // highlight back on the current style.
    if (m_ContextualClick) {
        p_Assignment->MarkChanged({QMAssignment::kChangedStyleList, QMAssignment::kChangedStyleListToo});
        p_Assignment->NotifyAllListeners(QStringLiteral("Contextual Click"));
        return;
    }
    const auto styles = cp_CombStyles();
    if (!styles) return;
    styles->SelectCurrentByID(VizuGUIConstUtil_List::GetCurrentID(m_lsbStyles, 0));
    // Reads the selection back from the collection, so the highlight shows what is current there
    // even if the clicked style was not taken.
    SelectCurrentRow();
}

// Returning true swallows the event before the tree sees it; everything else goes on to the base
// class.
bool QMStyleListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lsbStyles->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Noted before Qt moves the selection, which it does on this press.
            m_ContextualClick = IsContextualClick(*mouse);
            // Below the last row: no style.
            if (!m_ContextualClick && !m_lsbStyles->itemAt(mouse->position().toPoint()) &&
                !m_lsbStyles->selectedItems().isEmpty()) {
                // This emits itemSelectionChanged, so HandleEvent_SelectData runs at once, with
                // m_ContextualClick already false. The press is then consumed, as the tree has
                // nothing left to do with it.
                m_lsbStyles->clearSelection();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The mark lasts for one press; left set, it would make later selection changes, such
            // as those by keyboard, count as contextual.
            m_ContextualClick = false;
        }
    }
    return QMAssignmentWindowBase::eventFilter(watched, event);
}

// ---- Context menu and Copy Style --------------------------------------------------------------

bool QMStyleListWindow::GenContextualMenu(QMenu* menu)
{
    const auto styles = cp_CombStyles();
    if (!menu || !styles || !styles->HasCurrent()) return false;
    QAction* item = menu->addAction(CopyStyleMenuText());
    item->setData(kCopyStyleTag);
    // The current style may exist while no row is highlighted; the item is then shown but
    // disabled.
    item->setEnabled(!m_lsbStyles->selectedItems().isEmpty());
    return true;
}

void QMStyleListWindow::ShowContextualMenu(const QPoint& position)
{
    if (p_IgnoreEvents) return;
    QMenu menu(this);
    if (!GenContextualMenu(&menu)) return;
    // The lambda limits the guard to the menu's own event loop, so it is gone before the chosen
    // command runs. A dismissed menu gives a null action.
    const QAction* chosen = [&] {
        const NestedLoopGuard guard;
        return menu.exec(m_lsbStyles->viewport()->mapToGlobal(position));
    }();
    // The action belongs to the menu on the stack, so its data is read while that menu still
    // exists.
    if (chosen) HandleEvent_ContextualMenu(chosen->data().toString());
}

void QMStyleListWindow::HandleEvent_ContextualMenu(const QString& tag)
{
    if (p_IgnoreEvents) return;
    if (tag.compare(kCopyStyleTag, Qt::CaseInsensitive) == 0) HandleEvent_CopyStyle();
}

// Shared end of the button and the menu item; it copies the collection's current style, not the
// highlighted row.
void QMStyleListWindow::HandleEvent_CopyStyle()
{
    if (p_IgnoreEvents) return;
    if (const auto styles = cp_CombStyles()) styles->Copy_CurrentStyle();
}
