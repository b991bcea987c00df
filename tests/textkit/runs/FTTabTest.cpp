/*
 * Pins down how a tab run measures itself, goes to XML and back, and carries a style number. Its
 * width comes from the stop, the document's resolution and the scale, less the current offset,
 * while height and ascent come from the control's default font. The style number sits in a
 * dictionary held as the tab's tag, which QMModule_FTC reads and writes. So a tag of another kind
 * leaves the tab without a style, and a clone shares its style with its source.
 */
#include "textkit/runs/FTTab.h"

#include "framework/Dictionary.h"
#include "library/files/VizuModule_Log.h"
#include "RunTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <gtest/gtest.h>

namespace {

class FTTabTest : public kittest::RunFixture
{
};

TEST_F(FTTabTest, WidthRunsFromTheTabsStartToItsStop)
{
    // Width is stop × 72 × scale − offset, made whole: stop 1.0 from 50.5 leaves 21.5 and gives
    // 22, and 0.25 at scale 1.5 from 3.2 leaves 27 − 3.2 = 23.8 and gives 24. An offset past the
    // stop gives a negative width, not 0.
    const struct
    {
        double stop, scale, offset, width;
    } cases[] = {
        {1.0, 1.0, 50.0, 22.0}, {1.0, 1.0, 50.5, 22.0},  {1.0, 2.0, 100.0, 44.0},
        {0.0, 1.0, 0.0, 0.0},   {0.0, 1.0, 10.0, -10.0}, {0.25, 1.5, 3.2, 24.0},
    };
    auto tab = Tab();
    for (const auto& c : cases) {
        tab->setTabPosition(c.stop);
        EXPECT_EQ(tab->getWidth(c.scale, c.offset), c.width)
            << c.stop << " at " << c.scale << " from " << c.offset;
        EXPECT_EQ(tab->getWidth(7, 9, c.scale, c.offset), c.width) << "the range plays no part";
    }
    document->setResolution(96);
    tab->setTabPosition(1.0);
    EXPECT_EQ(tab->getWidth(1.0, 0.0), 96.0) << "the document's resolution";
}

TEST_F(FTTabTest, OneCharacterThatAlwaysFits)
{
    auto tab = Tab();
    EXPECT_EQ(tab->getLength(), 1);
    EXPECT_EQ(tab->seekEndPosition(1, 0), 1);
    EXPECT_EQ(tab->getText(true), QStringLiteral("\t"));
    EXPECT_EQ(tab->getText(false), QStringLiteral("\t"));
    EXPECT_TRUE(tab->isMonolithic());
}

TEST_F(FTTabTest, HeightAndAscentAreTheControlsDefaultFont)
{
    auto tab = Tab();
    EXPECT_EQ(tab->getHeight(1.0), 15.0);
    EXPECT_EQ(tab->getAscent(1.0), 10.0);
    EXPECT_EQ(measurer.fake().lastFont().name, QStringLiteral("Body Sans"));
    // The two scale at different points: height multiplies the measured height, 25 × 1.5 = 37.5,
    // while ascent multiplies the font size first, 20 × 1.5 = 30, and measures at that.
    control.setDefaultFontSize(20);
    EXPECT_EQ(tab->getHeight(1.5), 37.0) << "25 at size 20, × 1.5, fraction dropped";
    EXPECT_EQ(tab->getAscent(1.5), 24.0) << "measured at size 30";
}

TEST_F(FTTabTest, XmlGoldenAndReadBack)
{
    auto tab = Tab();
    QMModule_FTC::SetStyleID(*tab, 7);
    tab->strikeThrough = true;
    tab->setTabPosition(2.5);
    const QString golden = QStringLiteral("<FTTab st=\"true\" style=\"7\" />");
    ASSERT_EQ(ItemXml(*tab), golden);

    auto read = std::make_shared<FTTab>(&control, Element(golden), true);
    EXPECT_EQ(QMModule_FTC::GetStyleID(*read), 7);
    // Reading gives the tab a new id, whereas a clone keeps its source's.
    EXPECT_NE(read->getId(), tab->getId());
    EXPECT_EQ(read->getTabPosition(), 0.0) << "the stop is not part of the XML";
    EXPECT_EQ(ItemXml(*read), golden);

    // A missing or unreadable number reads as 0, not as the 1 of a fresh tab, and a fraction is
    // cut off.
    const struct
    {
        const char* xml;
        int32_t style;
    } styles[] = {{"<FTTab/>", 0}, {"<FTTab style=\"x\"/>", 0}, {"<FTTab style=\"12.9\"/>", 12}};
    for (const auto& s : styles)
        EXPECT_EQ(QMModule_FTC::GetStyleID(
                      *std::make_shared<FTTab>(&control, Element(QString::fromLatin1(s.xml)), true)),
                  s.style)
            << s.xml;
}

TEST_F(FTTabTest, AnUntouchedTabHasStyleOneAndNothingIsLogged)
{
    // The capture must exist before the tab, or messages logged while the tab is made would be
    // missed.
    VizuModule_Log::TestCapture log;
    auto tab = Tab();
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 1);
    EXPECT_EQ(ItemXml(*tab), QStringLiteral("<FTTab style=\"1\" />"));
    EXPECT_TRUE(QMModule_FTC::GetPrefs(*tab)->HasKey(QStringLiteral("HyperlinkInfo")));
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FTTabTest, ATagHoldingSomethingElseIsLoggedAndGivesStyleZero)
{
    VizuModule_Log::TestCapture log;
    auto tab = Tab();
    tab->setTag(QStringLiteral("not a dictionary"));
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 0);
    QMModule_FTC::SetStyleID(*tab, 4);
    EXPECT_EQ(tab->tag().ToText(), QStringLiteral("not a dictionary")) << "the host's tag is left alone";
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Error,
                             QStringLiteral("QMModule_FTC.GetPrefs : The tag holds no dictionary.")));
}

TEST_F(FTTabTest, CloneKeepsIdAndStopAndSharesTheStyle)
{
    auto tab = Tab();
    tab->setTabPosition(1.5);
    QMModule_FTC::SetStyleID(*tab, 2);
    const auto copy = tab->cloneAs<FTTab>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getId(), tab->getId());
    EXPECT_EQ(copy->getTabPosition(), 1.5);
    // Written through the copy and read through the source, which shows that the dictionary itself
    // is shared.
    QMModule_FTC::SetStyleID(*copy, 9);
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 9) << "one tag dictionary for both";
}

} // namespace
