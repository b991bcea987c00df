#pragma once

#include "textkit/control/FormattedTextWidget.h"

// A text control ready to place in a window for a plain, page-less field: it
// opens in edit view with narrow margins, without pilcrows and without a
// horizontal bar. The window's Open handler runs after these settings and may
// change them; the window's GetHorizontalScrollbar handler is never asked.
class FTEditField : public FormattedTextWidget
{
    Q_OBJECT

public:
    explicit FTEditField(QWidget* parent = nullptr);

    static constexpr double kMargin = 0.06; // inches, all four sides

protected:
    void Event_Open() override;
    void raiseOpen() override;
};
