#pragma once

#include "textkit/base/FTUtilities.h"
#include "textkit/undo/FTCUndoBase.h"

// A change of the document's four margins as one undo step. Made with the
// margins before the change; the manager hands it those after the change.
// Undo and redo put back the whole structure at once and have every
// paragraph of the control's document composed again.
class FTCUndoMargins : public FTCUndoBase
{
public:
    FTCUndoMargins(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                   const FTUtilities::DisplayMargins& margins);
    ~FTCUndoMargins() override;

    void redo() override;
    void undo() override;
    // The margins after the change; a later call replaces them.
    void setNewContent(const FTUtilities::DisplayMargins& margins) { newMargins = margins; }

    // Zeros until setNewContent.
    FTUtilities::DisplayMargins newMargins;
    FTUtilities::DisplayMargins oldMargins;

private:
    void apply(const FTUtilities::DisplayMargins& margins);
};

// A change of the page size as one undo step, made in two steps as the
// margins record is. Undo and redo also have the control draw its page
// background anew.
class FTCUndoPage : public FTCUndoBase
{
public:
    FTCUndoPage(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                const FTUtilities::DocumentMargins& pageSize);
    ~FTCUndoPage() override;

    void redo() override;
    void undo() override;
    void setNewContent(const FTUtilities::DocumentMargins& pageSize) { newDocMargins = pageSize; }

    // Zeros until setNewContent.
    FTUtilities::DocumentMargins newDocMargins;
    FTUtilities::DocumentMargins oldDocMargins;

private:
    void apply(const FTUtilities::DocumentMargins& pageSize);
};
