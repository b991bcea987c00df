#pragma once

// The story edit field as the Frettling window holds it, for the benchmarks
// that open stories in it: text wrapped to the field, page view, or the text
// unwrapped (wrap off).

#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "model/assignment/QMAssignment.h"
#include "ui/QMEditField.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QString>
#include <vector>

namespace bench {

enum class View { Wrapped, Page, Unwrapped };

struct Field
{
    std::shared_ptr<QMAssignment> assignment;
    std::unique_ptr<QMEditField> field;
    // What the field's text came from, kept while it is typed into.
    std::vector<std::shared_ptr<const void>> kept;
};

// Bound to an assignment, 700 by 520, text at 12, filled, in the view asked
// for, shown with the focus.
inline Field NewField(View view, const std::function<void(Field&)>& fill)
{
    EnsureGuiApplication();
    IDML_Global::Setup();
    IDML_Table::Register();
    IDML_Footnote::Register();
    Field made;
    made.assignment = QMAssignment::New(nullptr);
    made.field = std::make_unique<QMEditField>();
    QMEditField& field = *made.field;
    field.Setup(made.assignment);
    field.resize(700, 520);
    field.setDefaultFontSize(12);
    field.open();
    fill(made);
    switch (view) {
    case View::Wrapped:
        field.setEditViewMode(0.01);
        break;
    case View::Page:
        field.setPageViewMode();
        break;
    case View::Unwrapped:
        // As the Frettling window unwraps: a page wide enough that lines
        // break only at paragraph ends.
        field.setNormalViewMode();
        field.adjustPageSize();
        break;
    }
    field.show();
    field.setFocus();
    QApplication::setActiveWindow(&field);
    return made;
}

inline Field NewField(View view, const QString& text)
{
    return NewField(view, [&text](Field& made) { made.field->setText(text); });
}

} // namespace bench
