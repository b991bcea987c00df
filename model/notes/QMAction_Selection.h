#pragma once

#include "framework/Dictionary.h"
#include "model/notes/QMActionObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

class QMNotes;
class VizuDataSet;

// The part every note action shares: before it works, it brings back the
// selection that was current when it was recorded (the spread, the story and
// the note), so that an undo or redo long after works on the same objects.
// A selection is a dictionary from e_Type to the current ID of that
// collection (-1 for none); an action and all its reverses share one, so
// what one of them writes into it (the note after an add or a removal) the
// others see. An entry missing for a type leaves that collection alone.
class QMAction_Selection : public QMActionObject
{
public:
    enum e_Type : int32_t { Note = 0, Spread = 1, Story = 2 };

    // A nil selection is recorded at Setup.
    explicit QMAction_Selection(DictionaryPtr selections);

    // Brings back the recorded selection: spread, story, note, stopping at
    // the first that fails (false). Without a recorded selection the
    // current one becomes it.
    bool DoAction(const std::shared_ptr<QMAssignment>& assignment, bool firstTime) override;
    // None: the base has no reverse.
    QMActionObjectPtr GetUndoAction() override;
    // Records the current selection unless one is held.
    void Setup(const std::shared_ptr<QMAssignment>& assignment) override;

    DictionaryPtr cp_Selections() const { return p_Selections; }

protected:
    // The note actions' own work: the framework's errors are logged under the
    // method and answer false; the quit error ends the program.
    static bool Guarded(const QString& method, const std::function<bool()>& work);
    // The assignment's notes; nil, with the error logged under the method,
    // when it has none.
    static std::shared_ptr<QMNotes> ValidNotes(const QString& method,
                                               const std::shared_ptr<QMAssignment>& assignment);

    DictionaryPtr p_CurSelections;
    DictionaryPtr p_Selections;

private:
    // The current IDs of the assignment's spreads, stories and notes, in
    // that order; a collection the assignment does not hold has no entry.
    static DictionaryPtr CurrentSelections(const std::shared_ptr<QMAssignment>& assignment);
    // Makes the recorded entry of the type current; true when it is (or no
    // change was needed).
    bool SetDataSelection(e_Type type, VizuDataSet& dataSet, bool byIndex);
};
