/*
 * Puts margins or a page size back by writing a stored structure to the document and marking its
 * paragraphs for composing. Undo applies the old values and redo the new ones, through one apply
 * method per record. Composing and redrawing follow in the manager, once the step has ended.
 */
#include "FTCUndoMargins.h"

#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/undo/FTCUndoManager.h"

namespace {

// Every line is composed again for the new geometry.
void MarkAllParagraphsDirty(const FTCUndoBase& record)
{
    FTRequire(record.managerControl().getDoc(), QStringLiteral("the control's document"))
        .markAllParagraphsDirty();
}

} // namespace

FTCUndoMargins::FTCUndoMargins(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                               const FTUtilities::DisplayMargins& margins)
    : FTCUndoBase(manager, name), oldMargins(margins)
{
}

FTCUndoMargins::~FTCUndoMargins() = default;

void FTCUndoMargins::redo()
{
    // Needs setNewContent to have been called, or zeros are applied.
    apply(newMargins);
}

void FTCUndoMargins::undo()
{
    apply(oldMargins);
}

void FTCUndoMargins::apply(const FTUtilities::DisplayMargins& margins)
{
    requireDoc().setDisplayMargins(margins);
    MarkAllParagraphsDirty(*this);
}

FTCUndoPage::FTCUndoPage(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                         const FTUtilities::DocumentMargins& pageSize)
    : FTCUndoBase(manager, name), oldDocMargins(pageSize)
{
}

FTCUndoPage::~FTCUndoPage() = default;

void FTCUndoPage::redo()
{
    apply(newDocMargins);
}

void FTCUndoPage::undo()
{
    apply(oldDocMargins);
}

void FTCUndoPage::apply(const FTUtilities::DocumentMargins& pageSize)
{
    requireDoc().setDocumentMargins(pageSize);
    MarkAllParagraphsDirty(*this);
    // Marking paragraphs concerns the lines alone; the page background depends on the page size
    // and has to be redrawn too.
    managerControl().invalidateBackground();
}
