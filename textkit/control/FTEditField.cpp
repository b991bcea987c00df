/*
 * Both overrides put the field's own settings in place before calling the base class, so the base
 * versions already run with them.
 */
#include "FTEditField.h"

FTEditField::FTEditField(QWidget* parent) : FormattedTextWidget(parent) {}

void FTEditField::Event_Open()
{
    // The field answers GetHorizontalScrollbar itself: no bar.
    hostEvents().GetHorizontalScrollbar = nullptr;
    FormattedTextWidget::Event_Open();
}

void FTEditField::raiseOpen()
{
    setEditViewMode(kMargin);
    ShowPilcrows = false;
    FormattedTextWidget::raiseOpen();
}
