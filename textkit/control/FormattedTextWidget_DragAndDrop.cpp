// Dragging the selection out of the control and dropping into it: a drop of
// the control's own drag moves the content, any other drop inserts a copy.

#include "FormattedTextWidget.h"
#include "framework/FolderItem.h"
#include "framework/NestedLoop.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTCustom.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/undo/FTCUndoManager.h"
#include "textkit/undo/FTCUndoMove.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>

namespace {

FTDocument& Document(const FTDocumentPtr& document, const char* method)
{
    return FTRequire(document, QStringLiteral("FormattedText.") + QLatin1String(method) +
                                   QStringLiteral(": the document"));
}

// Drawn once per run, so that another running copy of the program, whose
// controls count from 1 as well, never names one of ours.
quint64 RunNumber()
{
    static const quint64 number = QRandomGenerator::system()->generate64();
    return number;
}

uint64_t NextSerial()
{
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

bool HasPlainText(const QMimeData& data)
{
    return data.hasFormat(QStringLiteral("text/plain")) ||
           data.hasFormat(QStringLiteral("text/plain;charset=utf-8"));
}

bool HasLocalFile(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Only what the control inserts, or hands to the host, is taken: RTF or a
// picture alone would be reported done with nothing inserted.
bool IsAcceptable(const QMimeData* data)
{
    return data && (data->hasFormat(FormattedTextWidget::kKitXmlMimeType) || HasPlainText(*data) ||
                    HasLocalFile(*data));
}

// What an insertion at a position leaves behind it, to find where the
// inserted content ends without trusting the caret's bias.
struct InsertionMark
{
    FTInsertionOffsetPtr at;
    int32_t paragraphs = 0;
    int32_t tail = 0;
};

InsertionMark MarkInsertion(const FTDocument& document, const FTInsertionOffsetPtr& at)
{
    const FTParagraphPtr paragraph = document.getParagraph(at->paragraph);
    const int32_t length = paragraph ? paragraph->getLength() : 0;
    return {at->clone(), document.getParagraphCount(), std::max(length - at->offset, 0)};
}

FTInsertionOffsetPtr InsertedEnd(FTDocument& document, const InsertionMark& mark)
{
    const int32_t index = mark.at->paragraph + document.getParagraphCount() - mark.paragraphs;
    const FTParagraphPtr paragraph = document.getParagraph(index);
    if (!paragraph) return mark.at->clone();
    return document.newInsertionOffset(index, std::max(paragraph->getLength() - mark.tail, 0));
}

} // namespace

QString FormattedTextWidget::dragSourceTag()
{
    if (m_dragSerial == 0) m_dragSerial = NextSerial();
    return QStringLiteral("%1:%2:%3")
        .arg(QCoreApplication::applicationPid())
        .arg(RunNumber(), 16, 16, QLatin1Char('0'))
        .arg(m_dragSerial);
}

// ---- The drag ------------------------------------------------------------------------------

QMimeData* FormattedTextWidget::makeDragData()
{
    QMimeData* data = makeSelectionData();
    if (data) data->setData(kSourceTagMimeType, dragSourceTag().toUtf8());
    return data;
}

QDrag* FormattedTextWidget::handleContentDrag(int32_t, int32_t, bool)
{
    if (!DragAndDrop) return nullptr;
    QMimeData* data = makeDragData();
    if (!data) return nullptr;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    setMouseCursor(std::nullopt);
    // Modal: any drop, into this control too, is handled before it returns.
    {
        const NestedLoopGuard guard;
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }
    m_gesture.inDragAndDrop = true;
    return drag;
}

// ---- Qt's drop events -----------------------------------------------------------------------

void FormattedTextWidget::dragEnterEvent(QDragEnterEvent* event)
{
    setInhibitUpdates(true);
    const QMimeData* data = event->mimeData();
    eventRaised(QStringLiteral("DragEnter"), {QString::number(static_cast<int>(event->proposedAction()))});
    const bool refused = !canTakeDrop(data) ||
                         (hostEvents().DragEnter && hostEvents().DragEnter(data, event->proposedAction()));
    if (refused) {
        // Qt sends no leave after a refused enter: redraws must come back now.
        setInhibitUpdates(false);
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void FormattedTextWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!canTakeDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void FormattedTextWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    setInhibitUpdates(false);
    eventRaised(QStringLiteral("DragExit"), {});
    if (hostEvents().DragExit) hostEvents().DragExit(nullptr, 0);
    event->accept();
}

void FormattedTextWidget::dropEvent(QDropEvent* event)
{
    setInhibitUpdates(false);
    const QPoint at = event->position().toPoint();
    bool taken = false;
    try {
        taken =
            callDropObject(event->mimeData(), static_cast<int32_t>(event->proposedAction()), at.x(), at.y());
    } catch (const std::exception& e) {
        // Kit XML from any program that does not read, and any other error:
        // logged, and nothing more is inserted.
        VizuModule_Log::Print(e, QStringLiteral("FormattedText.callDropObject"));
    }
    if (!taken) {
        // The other program keeps its data and is not told of a drop.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    // The source deletes nothing: a move was done here.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool FormattedTextWidget::canTakeDrop(const QMimeData* data)
{
    if (ReadOnly || !data) return false;
    // The host's handler may take any flavour; it answers at the drop.
    return IsAcceptable(data) || hostEvents().DropObject;
}

// ---- The drop --------------------------------------------------------------------------------

bool FormattedTextWidget::callDropObject(const QMimeData* item, int32_t action, int32_t x, int32_t y)
{
    if (ReadOnly || !item) return false;
    eventRaised(QStringLiteral("DropObject"), {QString::number(action)});
    if (hostEvents().DropObject && hostEvents().DropObject(item, action)) return true;
    FTDocument& document = Document(getDoc(), "callDropObject");

    FTParagraphPtr paragraph;
    FTPicturePtr picture;
    if (document.isPointInPicture(x, y, getYDisplayPosition(), getDisplayHeight(), paragraph, picture)) {
        if (const auto custom = std::dynamic_pointer_cast<FTCustom>(picture))
            custom->callDropObject(item, action);
        return true;
    }

    FTInsertionOffsetPtr selStart;
    FTInsertionOffsetPtr selEnd;
    const bool selected = document.isSelected(false);
    document.getSelectionRange(selStart, selEnd);
    if (!selected) {
        selStart = document.getInsertionOffset()->clone();
        selEnd = selStart->clone();
    }
    const QStringList fields = QString::fromUtf8(item->data(kSourceTagMimeType)).split(QLatin1Char('/'));
    // Only this control's own drag, to the letter, is a move.
    const bool own = item->hasFormat(kSourceTagMimeType) && fields.first() == dragSourceTag();

    bool bias = false;
    document.findInsertionPoint(x, y, bias);
    const FTInsertionOffsetPtr dropPos = document.getInsertionOffset()->clone();
    // The caret may stand one past its paragraph's end; the content goes in at the end.
    if (const FTParagraphPtr paragraph = dropPos->getParagraph())
        dropPos->offset = std::min(dropPos->offset, paragraph->getLength());
    // Dropped onto itself: nothing to do, and nothing failed.
    if (own && selected && document.isPositionSelected(dropPos.get())) return true;

    bool changed = false;
    bool handed = false;
    InsertionMark mark = MarkInsertion(document, dropPos);
    const auto recordDrop = [&] {
        const FTInsertionOffsetPtr endPos = InsertedEnd(document, mark);
        // A drop that added nothing leaves no record.
        if (*endPos == *mark.at) return;
        FTRequire(getUndoManager(), QStringLiteral("FormattedText.callDropObject: the undo manager"))
            .saveDrop(mark.at, endPos, document.getXML(mark.at.get(), endPos.get()), selStart, selEnd);
        changed = true;
    };
    if (item->hasFormat(kKitXmlMimeType) && own) {
        if (selected) changed = handleMoveContent(selStart, selEnd, dropPos);
    } else if (item->hasFormat(kKitXmlMimeType)) {
        document.deselectAll();
        setInsertionPoint(dropPos.get(), true);
        insertXML(QString::fromUtf8(item->data(kKitXmlMimeType)));
        recordDrop();
    } else if (HasPlainText(*item) && !item->hasUrls()) {
        document.deselectAll();
        setInsertionPoint(dropPos.get(), true);
        insertText(item->text());
        recordDrop();
    } else {
        for (const QUrl& url : item->urls()) {
            if (!url.isLocalFile()) continue;
            const FolderItemPtr file = FolderItem::FromPath(url.toLocalFile());
            const FTInsertionOffsetPtr before = document.getInsertionOffset()->clone();
            mark = MarkInsertion(document, before);
            if (handleFolderDrop(file, before)) {
                recordDrop();
            } else {
                eventRaised(QStringLiteral("DropFolderItem"), {file->NativePath()});
                if (hostEvents().DropFolderItem) {
                    hostEvents().DropFolderItem(file, dropPos);
                    handed = true;
                }
            }
        }
    }
    if (changed) callTextChanged();
    return changed || handed;
}

bool FormattedTextWidget::handleMoveContent(const FTInsertionOffsetPtr& start,
                                            const FTInsertionOffsetPtr& end,
                                            const FTInsertionOffsetPtr& destination)
{
    FTDocument& document = Document(getDoc(), "handleMoveContent");
    // The content goes back in through the host's reader, which refuses
    // protected markers: what the guard keeps must not move at all.
    if (!QMModule_FTC::CanDelete(document, start, end)) return false;
    const FTParagraphPtr first = document.getParagraph(start->paragraph);
    const FTParagraphPtr last = document.getParagraph(end->paragraph);
    const FTUtilities::ParagraphAttributes startAttributes =
        first ? first->getParagraphAttributes() : FTUtilities::ParagraphAttributes{};
    const FTUtilities::ParagraphAttributes endAttributes =
        last ? last->getParagraphAttributes() : FTUtilities::ParagraphAttributes{};
    for (int32_t i = start->paragraph; i <= end->paragraph; ++i)
        if (const FTParagraphPtr paragraph = document.getParagraph(i)) paragraph->makeDirty();
    const QString xml = document.getXML(start.get(), end.get());

    // The source goes first; a destination behind it moves up by what went,
    // so the copy lands where it was dropped and its ends are known exactly.
    FTInsertionOffsetPtr target = destination->clone();
    if (*target > *end) {
        if (target->paragraph == end->paragraph) {
            target->offset = start->offset + (target->offset - end->offset);
            target->paragraph = start->paragraph;
        } else {
            target->paragraph -= end->paragraph - start->paragraph;
        }
    }
    document.deselectAll();
    document.clearResizePicture();
    document.deleteSegment(start.get(), end.get());
    setInsertionPoint(target.get(), false);
    const InsertionMark mark = MarkInsertion(document, target);
    const FTParagraphPtr destinationParagraph = document.getParagraph(target->paragraph);
    const FTUtilities::ParagraphAttributes destinationAttributes =
        destinationParagraph ? destinationParagraph->getParagraphAttributes()
                             : FTUtilities::ParagraphAttributes{};
    const QString destinationLook = document.getXML(target.get(), target.get());
    insertXML(xml);
    const FTInsertionOffsetPtr insertedEnd = InsertedEnd(document, mark);
    document.selectSegment(target->clone(), insertedEnd->clone());
    update(true, true, 0);
    FTCUndoManager& undo =
        FTRequire(getUndoManager(), QStringLiteral("FormattedText.handleMoveContent: the undo manager"));
    // The record names what went in, to the letter: the selection takes in a
    // mark that stood at the destination, and its undo must leave that mark.
    undo.saveMove(start, target, insertedEnd, xml, startAttributes, endAttributes);
    // The record is on top, or right below the empty typing record after it.
    for (int32_t depth = 0; depth < 2; ++depth)
        if (const auto move = std::dynamic_pointer_cast<FTCUndoMove>(undo.peek(depth))) {
            move->destinationPa = destinationAttributes;
            move->destinationLook = destinationLook;
            break;
        }
    return true;
}

bool FormattedTextWidget::handleFolderDrop(const FolderItemPtr& file, const FTInsertionOffsetPtr&)
{
    // Pictures and RTF are not inserted by the control: such files, like any
    // other it does not take, go to the host.
    if (!file || FTUtilities::getSuffix(file->Name()).compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
        return false;
    QString text;
    if (!FTUtilities::readTextFile(file, text)) return false;
    insertText(text);
    return true;
}
