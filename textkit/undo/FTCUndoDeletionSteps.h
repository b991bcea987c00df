#pragma once

#include "textkit/base/FTForward.h"

#include <vector>

class FTDocument;
class FTInsertionOffset;

// The steps the Backspace and forward-delete records share.
namespace FTCUndoDeletionSteps {

// Puts a copy of one removed entry back at the caret: a removed paragraph
// splits the caret's paragraph again and lends the new one its style; any
// other object comes back as a copy (a picture never in resize mode).
void restoreEntry(FTDocument& document, const FTBasePtr& entry);
// Deletes forward from the position once per entry, composing after each.
void deleteAgain(FTDocument& document, const FTInsertionOffset& position, size_t count, bool endResizing);

} // namespace FTCUndoDeletionSteps
