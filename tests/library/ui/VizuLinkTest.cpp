// The link label: its text shortened with "..." to its width, and the
// addresses it hands to the system when pressed.

#include "library/ui/VizuLink.h"

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QTest>
#include <QUrl>

namespace {

using VizuModule_Log::e_Level;

const QString kText = QStringLiteral("Read the release notes");

// The width of the text in the link's font, the fraction dropped.
int WidthOf(const QString& text)
{
    // One pixel is enough, as nothing is drawn; the picture only provides a Graphics to measure
    // with.
    const PicturePtr scratch = Picture::New(1, 1);
    Graphics g(*scratch);
    // Font and size have to match the link's own, or the widths tested below would miss the exact
    // point where the text stops fitting.
    g.SetTextFont(QStringLiteral("sans-serif"));
    g.SetTextSize(10);
    return static_cast<int>(g.StringWidth(text));
}

TEST(VizuLinkTest, TextIsShortenedWithThreeFullStopsToTheLongestBeginningThatFits)
{
    const int whole = WidthOf(kText);
    // The widths go from ample room over an exact fit and one pixel too few down to one letter
    // with the stops, and 3 pixels, where nothing of the text may be left.
    for (const int width : {whole + 40, whole, whole - 1, whole / 2, WidthOf(QStringLiteral("R...")), 3}) {
        VizuLink link;
        link.Text(kText);
        link.resize(width, 20);
        const QString drawn = link.DrawnText();
        if (width >= whole) {
            EXPECT_EQ(drawn, kText) << "a text that fits is drawn whole, at " << width;
            continue;
        }
        // The next step cuts three characters off the end, which only makes sense when they are
        // the stops.
        ASSERT_TRUE(drawn.endsWith(QStringLiteral("..."))) << drawn.toStdString() << " at " << width;
        const QString beginning = drawn.chopped(3);
        EXPECT_TRUE(kText.startsWith(beginning));
        EXPECT_LT(beginning.size(), kText.size());
        // The stops are kept even in a link narrower than they are, so the width is not checked
        // for them alone.
        if (beginning.isEmpty()) continue; // nothing left to cut
        EXPECT_LE(WidthOf(drawn), width) << drawn.toStdString();
        // Together with the check before it this pins the longest beginning: if "Read..." is
        // drawn, "Read ..." must already be too wide.
        EXPECT_GT(WidthOf(kText.left(beginning.size() + 1) + QStringLiteral("...")), width)
            << "one more character would not fit: " << drawn.toStdString();
    }
}

// The first row with ink of the link drawn at the height, and whether that ink is blue.
std::pair<int, bool> TopInk(int height)
{
    VizuLink link;
    link.Text(QStringLiteral("Mm"));
    link.resize(60, height);
    QImage image(link.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Without the DrawWindowBackground flag the widget's background is left out, so the image
    // stays white except for the text.
    link.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Rows are searched from the top, so the first dark pixel found lies in the highest row with
    // ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Pure blue has a grey value of 39 and white 255; the limit of 160 skips the faint
            // edge pixels of smoothed letters.
            if (qGray(pixel) < 160) return {y, qBlue(pixel) > 200 && qRed(pixel) < 100};
        }
    return {-1, false};
}

TEST(VizuLinkTest, TheBlueTextStandsOnHalfTheHeightRoundedDown)
{
    const auto [top30, blue] = TopInk(30);
    EXPECT_TRUE(blue);
    // Leaves room for the baseline to move up three rows below without the letters being cut off
    // at the top edge.
    EXPECT_GT(top30, 3);
    EXPECT_EQ(TopInk(31).first, top30) << "baseline 15 at both heights";
    // Half of 25 rounds down to 12, three less than the 15 of height 30, so the ink starts three
    // rows higher.
    EXPECT_EQ(TopInk(25).first, top30 - 3) << "baseline 12";
}

// The opener is shared by all links and replaced here, so addresses land in opened instead of
// starting a program. It holds this fixture's address and is therefore reset in TearDown.
class VizuLinkOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuLink::SetURLOpener([this](const QUrl& url) { opened << url.toString(); });
        link.resize(120, 20);
    }
    void TearDown() override { VizuLink::SetURLOpener({}); }

    VizuLink link;
    QStringList opened;
    VizuModule_Log::TestCapture log;
};

TEST_F(VizuLinkOpenTest, WebAndMailAddressesOpenOnThePress)
{
    for (const char* address :
         {"https://example.org/notes", "http://example.org", "mailto:help@example.org"}) {
        opened.clear();
        link.URL(QString::fromUtf8(address));
        QTest::mousePress(&link, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(address)}) << "opened at once, before any release";
        // The release lies far outside the 120 by 20 link, as when the mouse is dragged away after
        // the press.
        QTest::mouseRelease(&link, Qt::LeftButton, Qt::NoModifier, QPoint(500, 500));
        EXPECT_EQ(opened.size(), 1) << "the release adds nothing";
    }
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(VizuLinkOpenTest, OtherAddressesAreRefusedAndLogged)
{
    const struct
    {
        const char* address;
        const char* logged;
    } cases[] = {
        {"file:///usr/bin/xterm", "VizuLink.Event_MouseDown : Address not opened, only web and mail "
                                  "addresses are: file:///usr/bin/xterm"},
        {"ssh://host",
         "VizuLink.Event_MouseDown : Address not opened, only web and mail addresses are: ssh://host"},
        {"", "VizuLink.Event_MouseDown : No address to open."},
    };
    for (const auto& c : cases) {
        // Cleared for each row, since the comparison is with the whole list of warnings and so
        // also shows that there is exactly one.
        log.Clear();
        link.URL(QString::fromUtf8(c.address));
        QTest::mouseClick(&link, Qt::LeftButton);
        EXPECT_EQ(log.Messages(e_Level::Warning), QStringList{QString::fromUtf8(c.logged)});
    }
    // Nothing clears opened inside the loop, so this single check covers all the rows.
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
