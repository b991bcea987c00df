// The ready-made field opens in edit view with narrow margins, without
// pilcrows or a horizontal bar, whatever its window set before, and the
// window's own Open handler comes after.

#include "textkit/control/FTEditField.h"

#include "ControlTestSupport.h"

namespace {

using namespace controltest;

class FTEditFieldTest : public ControlFixture
{
};

TEST_F(FTEditFieldTest, OpensAsAPlainFieldWhateverTheWindowSet)
{
    FTEditField field;
    field.resize(300, 200);
    field.Mode = static_cast<int32_t>(FormattedText::ViewMode::Page);
    field.ShowPilcrows = true;
    field.EditViewMargin = 1.0;
    field.hostEvents().GetHorizontalScrollbar = [] { return NewBar(Qt::Horizontal); };
    field.hostEvents().GetVerticalScrollbar = [] { return NewBar(Qt::Vertical); };
    bool seenEdit = false;
    field.hostEvents().Open = [&] { seenEdit = field.isEditViewMode() && !field.ShowPilcrows; };
    field.open();
    EXPECT_TRUE(seenEdit) << "the window's Open runs after the field's settings";
    EXPECT_TRUE(field.isEditViewMode());
    EXPECT_FALSE(field.ShowPilcrows);
    const FTUtilities::DisplayMargins margins = field.getDoc()->getDisplayMargins();
    for (const double side : {margins.left, margins.right, margins.top, margins.bottom})
        EXPECT_DOUBLE_EQ(side, FTEditField::kMargin);
    EXPECT_EQ(field.getHScrollbar(), nullptr);
    EXPECT_NE(field.getVerticalScrollbar(), nullptr);
}

TEST_F(FTEditFieldTest, TheWindowsOpenMayChangeTheSettings)
{
    FTEditField field;
    field.resize(300, 200);
    field.hostEvents().Open = [&] { field.ShowPilcrows = true; };
    field.open();
    EXPECT_TRUE(field.ShowPilcrows);
}

} // namespace
