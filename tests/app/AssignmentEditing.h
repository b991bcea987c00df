#pragma once

// Edits of an assignment as the program's windows make them: text typed into
// a story through the story model, a note placed on the last spread.

#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"

#include <gtest/gtest.h>

namespace qmtest {

// Types at the start of the first story with text, as the Frettling window
// does; the story's ID.
inline QString TypeInto(const std::shared_ptr<QMAssignment>& assignment, const QString& text)
{
    const auto measurer =
        FTUtilities::setMeasurer(std::make_shared<FTFakeTextMeasurer>(FTFakeTextMeasurer::Settings{}));
    FTHeadlessControl control;
    control.setDefaultFontSize(12);
    QMStoryPtr story;
    for (const VizuDataObjPtr& data : assignment->cp_Stories()->GetDataValues()) {
        const auto candidate = std::dynamic_pointer_cast<QMStory>(data);
        if (candidate->cp_Type() == IDML_Global::e_IDML_StoryType::Story &&
            !candidate->GetContents(false).isEmpty()) {
            story = candidate;
            break;
        }
    }
    EXPECT_TRUE(story);
    if (!story) return {};
    assignment->cp_Stories()->SelectStoryByID(story->GetID());
    const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
    control.setDoc(document);
    story->Populate_FrettledDocument(assignment->cp_CombStyles(), document, true, -1, false);
    story->cp_Document(document);
    document->setInsertionPoint(0, 0, false);
    document->insertString(text, nullptr);
    assignment->cp_Stories()->SetCurrentDirty(true);
    assignment->cp_Stories()->ApplyCurrent();
    FTUtilities::setMeasurer(measurer);
    return story->GetID().ToText();
}

inline void PlaceNote(const std::shared_ptr<QMAssignment>& assignment, const QString& text)
{
    const int32_t spread = assignment->cp_Spreads()->GetDataBound();
    const auto note = QMNote::New(spread, assignment->cp_Spreads());
    note->cp_Text(text);
    // The box on the spread is what the note's save keeps.
    if (const auto box = note->cp_Preview()) box->cp_Text(text);
    assignment->cp_Notes()->AddData(note, true);
    assignment->SetDirty();
}

} // namespace qmtest
