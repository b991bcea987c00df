// The command buttons with their caption labels, the busy row and the grey
// empty-state canvas, and the mouse and paint events of these controls.
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "ui/QMActionPictures.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMBusyRow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

// The drawings in CommandIcon use fixed coordinates meant for 18 by 18 pixels. Changing this value
// resizes the image but scales no drawing, so the coordinates have to change with it.
constexpr int kIconSize = 18;

// The pictures of the commands, drawn here: a sheet, a folder, plus and
// minus, a pencil, arrows out of and into a tray and a gear on a sheet.
PicturePtr CommandIcon(const QString& name)
{
    // The image starts fully transparent, so a name that matches no branch below gives an empty
    // picture of normal size and not a null pointer.
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x30);
    const QColor fill(0xF4, 0xF4, 0xF4);
    p.setPen(QPen(ink, 1.4));
    // The helpers draw with whatever pen is set when they are called, but set their own brush. The
    // sheet spans 3.5 to 14.5 across and 1.5 to 16.5 down.
    const auto sheet = [&] {
        p.setBrush(fill);
        p.drawRect(QRectF(3.5, 1.5, 11, 15));
    };
    const auto tray = [&] {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(2, 11), QPointF(2, 16), QPointF(16, 16), QPointF(16, 11)}));
    };
    const auto arrow = [&](QPointF from, QPointF to) {
        p.drawLine(from, to);
        // The y axis points down, so the barbs of an upward arrow lie below its tip. Export draws
        // from y 13 to y 2, which gives dy = 3.5 and barbs ending at (5.5, 5.5) and (12.5, 5.5).
        // Import ends at y 13, where dy = -3.5 puts them at y 9.5. The barbs fit vertical arrows
        // only.
        const double dy = to.y() < from.y() ? 3.5 : -3.5;
        p.drawLine(to, QPointF(to.x() - 3.5, to.y() + dy));
        p.drawLine(to, QPointF(to.x() + 3.5, to.y() + dy));
    };
    if (name == QLatin1String("img_action_createfrettleset")) {
        sheet();
        // The pen changes after the sheet is drawn, so the outline stays dark and just the plus
        // turns green.
        p.setPen(QPen(QColor(0x1E, 0x7B, 0x34), 2));
        p.drawLine(QPointF(9, 5), QPointF(9, 13));
        p.drawLine(QPointF(5, 9), QPointF(13, 9));
    } else if (name == QLatin1String("img_action_openfrettleset")) {
        p.setBrush(QColor(0xE8, 0xC0, 0x5A));
        QPainterPath folder;
        folder.moveTo(1.5, 4.5);
        folder.lineTo(6.5, 4.5);
        folder.lineTo(8, 6);
        folder.lineTo(16.5, 6);
        folder.lineTo(16.5, 15.5);
        folder.lineTo(1.5, 15.5);
        folder.closeSubpath();
        p.drawPath(folder);
    } else if (name == QLatin1String("img_action_add") || name == QLatin1String("img_action_remove")) {
        p.setPen(QPen(ink, 2.6));
        p.drawLine(QPointF(3, 9), QPointF(15, 9));
        // Both signs share the horizontal bar; the upright one turns the minus into a plus.
        if (name == QLatin1String("img_action_add")) p.drawLine(QPointF(9, 3), QPointF(9, 15));
    } else if (name == QLatin1String("img_action_edit")) {
        p.setBrush(QColor(0xF2, 0xC9, 0x4C));
        p.drawPolygon(
            QPolygonF({QPointF(3, 15), QPointF(4, 11), QPointF(13, 2), QPointF(16, 5), QPointF(7, 14)}));
    } else if (name == QLatin1String("img_action_export")) {
        tray();
        arrow(QPointF(9, 13), QPointF(9, 2));
    } else if (name == QLatin1String("img_action_import")) {
        tray();
        arrow(QPointF(9, 2), QPointF(9, 13));
    } else if (name == QLatin1String("img_action_generatedocument")) {
        sheet();
        p.setBrush(QColor(0x9A, 0x9A, 0x9A));
        p.drawEllipse(QPointF(9, 9), 3.5, 3.5);
        // The small ellipse in the sheet's own colour covers the middle of the grey one, which
        // leaves a ring with a hole.
        p.setBrush(fill);
        p.drawEllipse(QPointF(9, 9), 1.2, 1.2);
    }
    // Painting ends before the image is handed to the Picture, so no painter is still active on it
    // then.
    p.end();
    return std::make_shared<Picture>(image);
}

} // namespace

// ---- Set-up -------------------------------------------------------------------------------------

void QMAssignmentsWindow::SetupButtons()
{
    // Each row ties a button to its caption, its picture and its localization key. A picture name
    // has to match a branch in CommandIcon exactly, or the button gets an empty picture.
    const struct
    {
        VizuButton* button;
        QLabel* label;
        const char* icon;
        const char* key;
    } commands[] = {
        {m_bbnCreateFrettleSet, m_labCreateFrettleSet, "img_action_createfrettleset", "CreateFrettleSet"},
        {m_bbnOpenFrettleSet, m_labOpenFrettleSet, "img_action_openfrettleset", "OpenFrettleSet"},
        {m_bbnAddAssignment, m_labAddAssignment, "img_action_add", "AddAssignment"},
        {m_bbnRemoveAssignment, m_labRemoveAssignment, "img_action_remove", "RemoveAssignment"},
        {m_bbnEditAssignment, m_labEditAssignment, "img_action_edit", "EditAssignment"},
        {m_bbnExportAssignment, m_labExportAssignment, "img_action_export", "ExportAssignment"},
        {m_bbnImportAssignment, m_labImportAssignment, "img_action_import", "ImportAssignment"},
        {m_bbnGenerateDocument, m_labGenerateDocument, "img_action_generatedocument", "GenerateDocument"},
    };
    for (const auto& command : commands) {
        command.button->cp_Icon(CommandIcon(QString::fromLatin1(command.icon)));
        // Commands start disabled, and UpdateButtons later enables those that the state of the set
        // allows.
        command.button->setEnabled(false);
        VizuModule_Localization::LocalizeButton(QString::fromLatin1(command.key), command.button,
                                                command.label, true, QString());
    }
}

// Buttons reach their handlers through the Action signal, captions through eventFilter and
// CaptionLabel_MouseDown. A new command therefore has to be entered in both places, with the same
// handler. Cancel has no caption and is connected here only.
void QMAssignmentsWindow::ConnectCommandControls()
{
    connect(m_bbnCreateFrettleSet, &VizuButton::Action, this, [this] { _FileCreateFrettleSet_Action(); });
    connect(m_bbnOpenFrettleSet, &VizuButton::Action, this, [this] { _FileOpenFrettleSet_Action(); });
    connect(m_bbnAddAssignment, &VizuButton::Action, this, [this] { HandleEvent_NewAssignment(); });
    connect(m_bbnRemoveAssignment, &VizuButton::Action, this, [this] { HandleEvent_RemoveData(); });
    connect(m_bbnEditAssignment, &VizuButton::Action, this, [this] { HandleEvent_EditAssignment(); });
    connect(m_bbnExportAssignment, &VizuButton::Action, this, [this] { HandleEvent_ExportAssignment(); });
    connect(m_bbnImportAssignment, &VizuButton::Action, this, [this] { HandleEvent_ImportAssignment(); });
    connect(m_bbnGenerateDocument, &VizuButton::Action, this, [this] { _FileGenerateDocument_Action(); });
    connect(m_bbnCancel, &VizuButton::Action, this, [this] { HandleEvent_CancelTask(); });
}

// Runs the command of the button that belongs to the pressed caption. The caption's own enabled
// state decides, which works because the update and clear methods below switch a button and its
// caption together.
bool QMAssignmentsWindow::CaptionLabel_MouseDown(QLabel* label)
{
    if (!label->isEnabled()) return false;
    if (label == m_labCreateFrettleSet)
        _FileCreateFrettleSet_Action();
    else if (label == m_labOpenFrettleSet)
        _FileOpenFrettleSet_Action();
    else if (label == m_labAddAssignment)
        HandleEvent_NewAssignment();
    else if (label == m_labRemoveAssignment)
        HandleEvent_RemoveData();
    else if (label == m_labEditAssignment)
        HandleEvent_EditAssignment();
    else if (label == m_labExportAssignment)
        HandleEvent_ExportAssignment();
    else if (label == m_labImportAssignment)
        HandleEvent_ImportAssignment();
    else if (label == m_labGenerateDocument)
        _FileGenerateDocument_Action();
    // The result says nothing about whether a command ran. eventFilter ignores it and consumes the
    // press in either case, even on a disabled caption.
    return false;
}

// A press on the status text runs no command; it just schedules a repaint of the window.
bool QMAssignmentsWindow::labStatus_MouseDown()
{
    update();
    return false;
}

// Sees the events of the controls this window is installed on as a filter. Returning true ends an
// event here; what is not taken goes on to the base class.
bool QMAssignmentsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cnvNoFrettleSet && event->type() == QEvent::Paint) {
        // Qt allows painting on a widget only while that widget handles its paint event, so the
        // painter is opened here and not in the refresh. Returning true keeps the canvas from
        // painting itself afterwards.
        QPainter g(m_cnvNoFrettleSet);
        HandleEvent_PaintBackgroundCanvas(g);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_labStatus) {
            labStatus_MouseDown();
            return true;
        }
        // The empty-state text is a label too but stands for no command, so its presses are left
        // to the base class.
        if (auto* label = qobject_cast<QLabel*>(watched); label && label != m_labNoAssignments) {
            CaptionLabel_MouseDown(label);
            return true;
        }
    }
    // Backspace and Delete in the list (not in an open editor) remove the selection.
    if (watched == m_lsbAssignments && event->type() == QEvent::KeyPress) {
        // If HandleEvent_KeyDown declines the key, the event falls through to the base class and
        // the list can still use it.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) &&
            HandleEvent_KeyDown(key->key()))
            return true;
    }
    return QMSessionWindowBase::eventFilter(watched, event);
}

// ---- Buttons ------------------------------------------------------------------------------------

void QMAssignmentsWindow::UpdateButtons()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    const auto set = FrettleSet();
    const auto installations = QMInDesignExecutables::GetNewInstance(-1, false);
    // No installations object counts the same as no InDesign found. Creating a set and generating
    // a document depend on this flag, while opening a set does not.
    const bool layoutApp = installations && installations->HasInDesignExecutables();
    SetControlEnabled(m_bbnCreateFrettleSet, layoutApp);
    SetControlEnabled(m_labCreateFrettleSet, layoutApp);
    SetControlEnabled(m_bbnOpenFrettleSet, true);
    SetControlEnabled(m_labOpenFrettleSet, true);
    // Create and Open are already set above, so with no open set just the six assignment commands
    // remain to be disabled. The questions below are asked of an open set only.
    if (!set->IsOpen()) {
        ClearAssignmentButtons();
        return;
    }
    const bool add = CanAddAssignment(*set);
    const bool remove = CanRemoveAssignments(*set);
    const bool edit = CanEditAssignment(*set);
    const bool exportable = CanExportAssignments(*set);
    const bool import = CanImportAssignment(*set);
    // Generating needs all three at once: a selection, an InDesign installation and a selection
    // that the set reports as a single non-exported one.
    const bool generate = set->HasSelected() && layoutApp && set->HasSingleNonExportedSelection();
    // Button and caption get the same flag in each row. If they differed, a caption could start a
    // command whose button is disabled, or the other way round.
    const std::pair<QWidget*, bool> states[] = {
        {m_bbnAddAssignment, add},           {m_labAddAssignment, add},
        {m_bbnRemoveAssignment, remove},     {m_labRemoveAssignment, remove},
        {m_bbnEditAssignment, edit},         {m_labEditAssignment, edit},
        {m_bbnExportAssignment, exportable}, {m_labExportAssignment, exportable},
        {m_bbnImportAssignment, import},     {m_labImportAssignment, import},
        {m_bbnGenerateDocument, generate},   {m_labGenerateDocument, generate},
    };
    for (const auto& [control, enabled] : states)
        SetControlEnabled(control, enabled);
}

// Disables all eight commands whatever the state of the set. Cancel is left alone, and the next
// UpdateButtons call works the states out afresh.
void QMAssignmentsWindow::ClearAllButtons()
{
    ClearFrettleSetButtons();
    ClearAssignmentButtons();
}

// UpdateButtons does not use this method: it gives these two commands their states even when no
// set is open.
void QMAssignmentsWindow::ClearFrettleSetButtons()
{
    QWidget* const controls[] = {m_bbnCreateFrettleSet, m_labCreateFrettleSet, m_bbnOpenFrettleSet,
                                 m_labOpenFrettleSet};
    for (QWidget* control : controls)
        VizuGUIConstUtil_UI::SetControlEnabled(control, false);
}

// Also the path UpdateButtons takes for a closed set, so a new assignment command belongs in this
// list as well as in the table there.
void QMAssignmentsWindow::ClearAssignmentButtons()
{
    QWidget* const controls[] = {m_bbnAddAssignment,    m_labAddAssignment,    m_bbnRemoveAssignment,
                                 m_labRemoveAssignment, m_bbnEditAssignment,   m_labEditAssignment,
                                 m_bbnExportAssignment, m_labExportAssignment, m_bbnImportAssignment,
                                 m_labImportAssignment, m_bbnGenerateDocument, m_labGenerateDocument};
    for (QWidget* control : controls)
        VizuGUIConstUtil_UI::SetControlEnabled(control, false);
}

// ---- Busy row -----------------------------------------------------------------------------------

void QMAssignmentsWindow::SetupBusyIndicator()
{
    // Cancel takes its picture from QMActionPictures, as CommandIcon has no branch for it.
    QMBusyRow::Setup(m_bbnCancel, m_prbBusy, m_labStatus,
                     QMActionPictures::Get(QStringLiteral("img_action_cancel")));
}

void QMAssignmentsWindow::UpdateBusyIndicator(bool busy)
{
    QMBusyRow::Update(m_Content, m_bbnCancel, m_prbBusy, m_labStatus, busy);
}

// ---- Empty state --------------------------------------------------------------------------------

void QMAssignmentsWindow::UpdateBackgroundCanvasBuffer()
{
    const QString method = QStringLiteral("QMAssignmentsWindow.UpdateBackgroundCanvasBuffer");
    // The old buffer goes first, so a failed size check below leaves none and the canvas paints
    // nothing instead of a picture of an outdated size.
    p_BackgroundCanvasBuffer.reset();
    const int width = m_cnvNoFrettleSet->width();
    const int height = m_cnvNoFrettleSet->height();
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, width,
                                                   QStringLiteral("No Frettle Set Canvas Width"), 0, -1))
        return;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, height,
                                                   QStringLiteral("No Frettle Set Canvas Height"), 0, -1))
        return;
    // A QImage with a zero side is null and cannot be filled, so each side is kept at 1 or more: a
    // canvas of 300 by 0 that passed the checks would give 300 by 1.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xAA, 0xAA, 0xAA));
    p_BackgroundCanvasBuffer = std::make_shared<Picture>(image);
}

// To be called when the canvas size changes, since painting does not rebuild the buffer. The
// update only schedules a paint event, which then arrives through eventFilter.
void QMAssignmentsWindow::RefreshBackgroundCanvasBuffer()
{
    UpdateBackgroundCanvasBuffer();
    m_cnvNoFrettleSet->update();
}

void QMAssignmentsWindow::HandleEvent_PaintBackgroundCanvas(QPainter& g)
{
    if (!p_BackgroundCanvasBuffer) return;
    // Drawn unscaled from the top left corner, so the buffer has to be as large as the canvas to
    // cover it.
    g.drawImage(QPoint(0, 0), p_BackgroundCanvasBuffer->Image());
}
