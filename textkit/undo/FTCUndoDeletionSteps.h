#pragma once

#include "textkit/base/FTForward.h"

#include <vector>

class FTDocument;
class FTInsertionOffset;

// The steps the Backspace and forward-delete records share.
namespace FTCUndoDeletionSteps {

// Puts a copy of one removed entry back at the caret: a removed paragraph
// without text (a join) splits the caret's paragraph again, lends the new
// one its style and gives both the looks typing took at the joint; a
// paragraph copy
// cut down to the removed character brings it back with the empty runs
// beside it; any other object comes back as a copy (a picture never in
// resize mode).
void restoreEntry(FTDocument& document, const FTBasePtr& entry);
// Deletes from the position once per entry (forward, or back as Backspace
// does), composing after each.
void deleteAgain(FTDocument& document, const FTInsertionOffset& position, size_t count, bool forward,
                 bool endResizing);
// Where a run of backspaces that removed the entries began: the left end
// moved over each entry, leftmost (the last) first.
FTInsertionOffset rightEnd(const FTDocument& document, const FTInsertionOffset& left,
                           const std::vector<FTBasePtr>& entries);

} // namespace FTCUndoDeletionSteps
