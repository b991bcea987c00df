/*
 * Exercises the inline picture item: fitting, resizing, drawing, hit tests, and saving and reading
 * back. An item keeps its original picture, a display picture fitted to the text area, and a
 * scaled picture only while its size differs from the fitted one; getPicture gives the one in use.
 * XML and RTF are written from the original, with the shown size beside it in XML. Pixel and RTF
 * data can be prepared ahead and are kept until markForUpdate drops them. Sizes depend on the
 * control's display scale, so tests that change it call callScaleChanged or make a new picture
 * afterwards.
 */
#include "../document/DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "PictureTestSupport.h"
#include "textkit/layout/FTBaseTimer.h"
#include "textkit/pictures/FTCPluginMethods.h"
#include "textkit/rtf/RTFUtilities.h"
#include "textkit/rtf/RTFWriter.h"

#include <gtest/gtest.h>
#include <QByteArray>

namespace {

// The items are made on the fixture's control but not put into its text, so the tests call their
// drawing and update methods directly.
class FTPictureTest : public kittest::DocumentFixture
{
protected:
    // The last constructor argument is false, so the item asks for its data to be prepared.
    // PreparedDataFollowsChangesAndCopies also makes one with true, which asks for nothing.
    std::shared_ptr<FTPicture> PictureOf(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::green);
        return std::make_shared<FTPicture>(&control, image, true, false);
    }
    std::shared_ptr<FTPicture> PictureOf(const QImage& image)
    {
        return std::make_shared<FTPicture>(&control, image, true, false);
    }
    // The size the item shows at scale 1, without descent.
    static QSize Shown(FTPicture& picture)
    {
        // The casts cut off fractions, so a metric a hair below a whole number would show up as
        // one pixel less.
        return {static_cast<int>(picture.getWidth(1.0, 0.0)), static_cast<int>(picture.getHeight(1.0))};
    }
    // The item's element, parsed.
    static XmlNode ElementOf(FTPicture& picture) { return Element(ItemXml(picture)); }
    // A 40 by 30 white image with the item's foreground drawn at x 5 on baseline 20.
    static QImage DrawnForeground(FTPicture& picture, bool printing = false, double printScale = 1.0)
    {
        // The bottom of the picture stands on the baseline, so a picture 6 high covers rows 14 to
        // 19.
        return Drawn(40, 30, [&](FTGraphics& g) {
            picture.drawForeground(g, 0, 5, 20, 0, 40, 0.0, 0.0, printing, printScale);
        });
    }
};

TEST_F(FTPictureTest, APictureIsFittedIntoTheTextArea)
{
    // The text area is 6.5 by 9 inches: 468 by 648 pixels.
    const std::shared_ptr<FTPicture> wide = PictureOf(600, 300);
    // The width is over its limit, so both sides shrink by 468 / 600 = 0.78, and 300 * 0.78 = 234.
    EXPECT_EQ(wide->getPicture().size(), QSize(468, 234));
    EXPECT_EQ(wide->getOriginalPicture().size(), QSize(600, 300));
    EXPECT_EQ(wide->getLength(), 1);
    int32_t width = 0;
    int32_t height = 0;
    // Descent counts above and below the picture: 234 + 2 * 2 = 238.
    wide->setDescent(2.0);
    wide->getCurrentSize(width, height);
    EXPECT_EQ(QSize(width, height), QSize(468, 238)) << "the height with twice the descent";

    wide->setPictureSize(300, 100);
    EXPECT_EQ(wide->getPicture().size(), QSize(300, 100)) << "a size of its own";
    // Asking for exactly the fitted size is no size of its own, so the scaled picture is dropped
    // instead of made again.
    wide->setPictureSize(468, 234);
    EXPECT_TRUE(wide->getScaledPicture().isNull()) << "back at the fitted size";

    const auto copy = wide->cloneAs<FTPicture>();
    // A clone keeps the id of its source.
    EXPECT_EQ(copy->getId(), wide->getId());
    EXPECT_EQ(copy->getOriginalPicture().size(), QSize(600, 300));
    // An item cannot exist without a picture; an empty image throws instead of giving an empty
    // item.
    EXPECT_THROW(FTPicture(&control, QImage(), true, false), FTException);
}

TEST_F(FTPictureTest, LimitingASize)
{
    // checkDimensions changes width and height in place. When it keeps proportions it uses those
    // of the picture, not those of the size passed in.
    const std::shared_ptr<FTPicture> picture = PictureOf(200, 100); // height / width 0.5
    struct Case
    {
        QSize size;
        bool keep;
        QSize limited;
    };
    // The width is checked first: 500 by 2000 becomes 468 by 234, and the height then needs no
    // limit. For 300 by 700 only the height is over, so the width becomes 648 / 0.5 = 1296, though
    // that passes 468. A size within the limits, such as 400 by 600, is left alone even when its
    // proportions differ. For 50 by 1 the width becomes 3 and the height 1.5, which is raised to
    // 3.
    const Case cases[] = {
        {{600, 300}, true, {468, 234}},  {{300, 700}, true, {1296, 648}}, // the picture's proportions
        {{500, 2000}, true, {468, 234}}, {{400, 600}, true, {400, 600}},
        {{2, 50}, true, {6, 3}},         {{50, 1}, true, {3, 3}}, // the larger side becomes 3
        {{1, 1000}, false, {3, 648}},    {{500, 2}, false, {468, 3}},
    };
    for (const Case& c : cases) {
        int32_t width = c.size.width();
        int32_t height = c.size.height();
        picture->checkDimensions(width, height, 468, 648, c.keep);
        EXPECT_EQ(QSize(width, height), c.limited) << c.size.width() << "x" << c.size.height();
    }
    int32_t width = 5000;
    int32_t height = 1;
    // A limit of 0 turns the whole check off, the minimum of 3 included, so the height of 1 stays.
    picture->checkDimensions(width, height, 0, 648, true);
    EXPECT_EQ(QSize(width, height), QSize(5000, 1)) << "no limit";
}

TEST_F(FTPictureTest, FittingAgainstThePage)
{
    // The text area is 468 by 648 pixels at scale 1.
    struct Case
    {
        QSize original;
        double scale;
        QSize display;
        QSize shown;
    };
    // The limits grow with the scale, so at 2.0 a 100 by 50 picture is displayed at 200 by 100 and
    // still counts as 100 by 50 at scale 1. For 936 by 200 the factor is 468 / 936 = 0.5. For 10
    // by 2 the larger side becomes 3 and the other 0.6, which is raised to 3.
    const Case cases[] = {
        {{100, 50}, 1.0, {100, 50}, {100, 50}},
        {{100, 50}, 2.0, {200, 100}, {100, 50}},
        {{936, 200}, 1.0, {468, 100}, {468, 100}},
        {{300, 1296}, 1.0, {150, 648}, {150, 648}},
        {{936, 2000}, 1.0, {468, 1000}, {468, 1000}}, // the width rule leaves the height over its limit
        // A side under 3: the larger side becomes 3, and no picture is
        // smaller than 3 by 3, however long its other side.
        {{2, 1}, 1.0, {3, 3}, {3, 3}},
        {{10, 2}, 1.0, {3, 3}, {3, 3}},
        {{1, 1}, 1.0, {3, 3}, {3, 3}},
        {{600, 2}, 1.0, {3, 3}, {3, 3}},
        {{2, 600}, 1.0, {3, 3}, {3, 3}},
    };
    for (const Case& c : cases) {
        // Must come before the picture is made, as the constructor fits it for the scale then in
        // force.
        control.setScale(c.scale, false);
        const auto picture = PictureOf(c.original.width(), c.original.height());
        EXPECT_EQ(picture->getPicture().size(), c.display)
            << c.original.width() << "x" << c.original.height();
        EXPECT_EQ(Shown(*picture), c.shown) << c.original.width() << "x" << c.original.height();
        EXPECT_EQ(picture->getWidth(c.scale, 0.0), c.shown.width() * c.scale);
        EXPECT_EQ(picture->getPictureHeight(), c.display.height());
    }
}

TEST_F(FTPictureTest, ASizeOfItsOwnScalesThePictureAndItsMetrics)
{
    const auto picture = PictureOf(100, 50);
    // The factors are 200 / 100 and 100 / 50. They apply to the metrics as well as to the picture.
    picture->setPictureSize(200, 100);
    EXPECT_EQ(picture->getScaledPicture().size(), QSize(200, 100));
    EXPECT_EQ(Shown(*picture), QSize(200, 100)) << "factors 2.0 and 2.0";
    picture->setDescent(3.0);
    // Descent is added on both sides: 100 + 2 * 3 = 106 in height, of which 103 lie above the
    // baseline and 3 below.
    EXPECT_EQ(picture->getHeight(1.0), 106.0);
    EXPECT_EQ(picture->getAscent(1.0), 103.0);
    EXPECT_EQ(picture->getDescent(1.0), 3.0);

    control.setScale(2.0, false);
    // The item makes its pictures for the new scale here: the size of 200 by 100 becomes 400 by
    // 200, while the size at scale 1 stays the same.
    picture->callScaleChanged();
    EXPECT_EQ(picture->getPicture().size(), QSize(400, 200)) << "both pictures follow the display scale";
    EXPECT_EQ(picture->getWidth(2.0, 0.0), 400.0);
    // Back to scale 1, so that 100 by 50 below is the fitted size again.
    control.setScale(1.0, false);
    picture->callScaleChanged();

    picture->setPictureSize(100, 50);
    EXPECT_TRUE(picture->getScaledPicture().isNull()) << "the fitted size drops the scaled picture";
    int32_t width = 0;
    int32_t height = 0;
    picture->getCurrentSize(width, height);
    EXPECT_EQ(QSize(width, height), QSize(100, 56)) << "the height with twice the descent";

    picture->resetSize();
    EXPECT_TRUE(picture->getScaledPicture().isNull()) << "the original's own size is the fitted one here";
    // Unlike a change of size, this replaces the original itself, so the lost pixels cannot be
    // brought back by resetSize.
    picture->scalePicture(0.5);
    EXPECT_EQ(picture->getOriginalPicture().size(), QSize(50, 25)) << "the reduced copy becomes the original";
}

TEST_F(FTPictureTest, PixelDataIsColumnMajorWithASampleBeyondEachEdge)
{
    // One more column and row are written than the picture has: (2 + 1) * (1 + 1) = 6 samples of 3
    // bytes, 18 bytes or 24 Base64 characters. Samples beyond the edge are zero.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const auto picture = PictureOf(image);
    const QString data = ElementOf(*picture).GetAttribute(QStringLiteral("d"));
    // Samples (0,0), (0,1), (1,0), (1,1), (2,0), (2,1); only (0,0) and (1,0) are pixels.
    EXPECT_EQ(data, QStringLiteral("/wAAAAAAAAD/AAAAAAAAAAAA"));
    // The same data as bytes, which shows the order: x is the outer loop, y the inner one, and
    // each sample is red, green, blue.
    EXPECT_EQ(QByteArray::fromBase64(data.toLatin1()), QByteArray::fromHex("ff0000"
                                                                           "000000"
                                                                           "0000ff"
                                                                           "000000"
                                                                           "000000"
                                                                           "000000"));
}

TEST_F(FTPictureTest, PictureXmlGoldenAndReadingBack)
{
    // A sample of 3 bytes is exactly 4 Base64 characters, so red reads as /wAA. Each column is
    // three red samples and a black one, and a fourth column is all black: 16 samples, 64
    // characters.
    const auto red = PictureOf(kittest::Filled(3, 3, Qt::red));
    red->changeStyle(3);
    EXPECT_EQ(
        ItemXml(*red),
        QStringLiteral("<FTPicture d=\"/wAA/wAA/wAAAAAA/wAA/wAA/wAAAAAA/wAA/wAA/wAAAAAAAAAAAAAAAAAAAAAA\" "
                       "w=\"3\" h=\"3\" sw=\"3\" sh=\"3\" u=\"true\" />"));

    // The colour depends on x and y in different channels, so swapped axes or a shift by one
    // sample would show in the comparison.
    QImage image(30, 15, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 16, 100));
    const auto resized = PictureOf(image);
    // Differs from the fitted size, so w and h (the original) and sw and sh (the shown size) come
    // out different.
    resized->setPictureSize(20, 10);
    const XmlNode element = ElementOf(*resized);
    EXPECT_EQ(element.GetAttribute(QStringLiteral("w")), "30");
    EXPECT_EQ(element.GetAttribute(QStringLiteral("h")), "15");
    EXPECT_EQ(element.GetAttribute(QStringLiteral("sw")), "20");
    EXPECT_EQ(element.GetAttribute(QStringLiteral("sh")), "10");
    const auto back = FTPicture::fromXML(&control, element, true);
    ASSERT_TRUE(back);
    // Holds the format too, not just the pixels: reading gives back the ARGB32 of the image above.
    EXPECT_EQ(back->getOriginalPicture(), image);
    EXPECT_EQ(Shown(*back), QSize(20, 10));
    EXPECT_EQ(back->getPicture().size(), QSize(20, 10));
    EXPECT_TRUE(back->underline == false);

    XmlNode unsized = Element(ItemXml(*red));
    // Both attributes are optional when reading; the pixel data alone is enough for a picture.
    unsized.RemoveAttribute(QStringLiteral("sw"));
    unsized.RemoveAttribute(QStringLiteral("sh"));
    const auto plain = FTPicture::fromXML(&control, unsized, true);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->underline);
    EXPECT_EQ(Shown(*plain), QSize(3, 3)) << "without sw and sh: the original's pixel size";
}

TEST_F(FTPictureTest, ShownSizesComeBackWholeThroughXml)
{
    // 100 × (57 / 100) falls a hair below 57; the picture read back is 57 wide.
    struct Case
    {
        QSize original;
        QSize shown;
    };
    // Cutting off the fraction instead of rounding would turn 57 into 56, and 29 of 100 has the
    // same trouble. The last case reduces both sides by 3 / 7.
    const Case cases[] = {{{100, 10}, {57, 10}}, {{100, 100}, {29, 57}}, {{7, 49}, {3, 21}}};
    for (const Case& c : cases) {
        const auto picture = PictureOf(c.original.width(), c.original.height());
        picture->setPictureSize(c.shown.width(), c.shown.height());
        const XmlNode written = ElementOf(*picture);
        const auto back = FTPicture::fromXML(&control, written, true);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getPicture().size(), c.shown) << c.shown.width() << "x" << c.shown.height();
        // Written a second time to show that the size does not shrink by a pixel with each save
        // and load.
        const XmlNode again = ElementOf(*back);
        for (const char* name : {"sw", "sh"})
            EXPECT_EQ(again.GetAttribute(QString::fromLatin1(name)),
                      written.GetAttribute(QString::fromLatin1(name)))
                << "written again the same";
    }
}

// The shown picture is made at the shown size: a size beyond what pixel data
// may hold, or beyond a page, is refused with a logged error and the picture
// shows at its own size, without a picture of the claimed size being made.
TEST_F(FTPictureTest, AShownSizeIsBoundedAsPixelDataIs)
{
    struct Case
    {
        QString sw;
        QString sh;
        QSize shown;
        bool refused;
    };
    // 9000 by 9000 is refused for its 81 million pixels, as each side alone would pass: 14400 is
    // accepted and 14401 is not. 1e300 is a number and therefore too large, while nan, a negative
    // value and an empty one count as no size and are passed over without an error. An accepted
    // size is not fitted to the text area, as 14400 by 8 shows.
    const Case cases[] = {
        {QStringLiteral("16"), QStringLiteral("24"), {16, 24}, false},
        {QStringLiteral("9000"), QStringLiteral("9000"), {8, 8}, true},
        {QStringLiteral("14400"), QStringLiteral("8"), {14400, 8}, false},
        {QStringLiteral("14401"), QStringLiteral("8"), {8, 8}, true},
        {QStringLiteral("1e300"), QStringLiteral("1e300"), {8, 8}, true},
        {QStringLiteral("nan"), QStringLiteral("8"), {8, 8}, false}, // no number: the own width
        {QStringLiteral("-5"), QString(), {8, 8}, false},
    };
    const QString valid = ItemXml(*PictureOf(kittest::Filled(8, 8, Qt::red)));
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.sw + QLatin1Char('x') + c.sh));
        VizuModule_Log::TestCapture log;
        // Parsed anew for each case, so that the attributes of one case do not stay for the next.
        XmlNode element = Element(valid);
        element.SetAttribute(QStringLiteral("sw"), c.sw);
        element.SetAttribute(QStringLiteral("sh"), c.sh);
        const auto read = FTPicture::fromXML(&control, element, true);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getPicture().size(), c.shown);
        // A refused size costs one error, but the picture is still read. Only bad pixel data makes
        // fromXML fail.
        EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error).size(), c.refused ? 1 : 0);
    }
}

TEST_F(FTPictureTest, MalformedPictureDataIsRefused)
{
    const QString valid = ItemXml(*PictureOf(kittest::Filled(3, 3, Qt::red)));
    const QString data = Element(valid).GetAttribute(QStringLiteral("d"));
    struct Case
    {
        const char* attribute;
        QString value;
    };
    // The data of the valid picture is 48 bytes. Four characters fewer or more are still proper
    // Base64 but one sample off, so only a check for the exact length finds them. A width of 2
    // would need 3 * 4 * 3 = 36 bytes. The two exclamation marks keep the length and are no Base64
    // characters.
    const Case cases[] = {
        {"w", QStringLiteral("0")},
        {"h", QStringLiteral("-3")},
        {"w", QString()},
        {"h", QStringLiteral("abc")},
        {"w", QStringLiteral("100000")},     // 100000 × 3 pixels would need no more data than it claims ...
        {"w", QStringLiteral("2147483647")}, // ... and a width at the end of 32 bits must not overflow
        {"w", QStringLiteral("40000000")},
        {"w", QStringLiteral("2")}, // the data is that of 3 × 3
        {"d", data.left(data.size() - 4)},
        {"d", data + QStringLiteral("AAAA")},
        {"d", QStringLiteral("!!") + data.mid(2)},
        {"d", QString()},
    };
    for (const Case& c : cases) {
        VizuModule_Log::TestCapture log;
        XmlNode element = Element(valid);
        element.SetAttribute(QString::fromLatin1(c.attribute), c.value);
        // Failure comes back as an empty pointer; no exception leaves fromXML.
        EXPECT_FALSE(FTPicture::fromXML(&control, element, true))
            << c.attribute << "=" << c.value.left(20).toStdString();
        // An ASSERT, because the next check reads the first message.
        ASSERT_EQ(log.Messages(VizuModule_Log::e_Level::Error).size(), 1)
            << c.attribute << "=" << c.value.left(20).toStdString();
        EXPECT_TRUE(log.Messages(VizuModule_Log::e_Level::Error)[0].startsWith(
            QStringLiteral("FTPicture.Constructor : ")));
    }
}

TEST_F(FTPictureTest, RtfCarriesTheOriginalAsPng)
{
    const QImage image = kittest::Filled(30, 15, QColor(10, 200, 30));
    const auto picture = PictureOf(image);
    // A size of its own, which must not reach the RTF: the header below still gives 30 by 15.
    picture->setPictureSize(20, 10);
    RTFWriter writer;
    writer.newParagraph();
    picture->getRTF(writer);
    const QString rtf = writer.getRTF();
    const QString prefix = QStringLiteral("{\\pict \\pngblip \\picw30 \\pich15 ");
    const qsizetype start = rtf.indexOf(prefix);
    ASSERT_GE(start, 0) << rtf.toStdString();
    // The data between header and brace is hex digits, so the first closing brace after the start
    // ends the picture.
    const qsizetype end = rtf.indexOf(QLatin1Char('}'), start);
    const QByteArray png =
        RTFUtilities::hexToBinary(rtf.mid(start + prefix.size(), end - start - prefix.size()));
    const PicturePtr decoded = FTCPluginMethods::PNGStringToPicture(png);
    ASSERT_TRUE(decoded);
    // The decoder may choose another format, and images compare equal only in the same one.
    EXPECT_EQ(decoded->Image().convertToFormat(QImage::Format_ARGB32), image);
    // getRTF keeps the text it made, so here the cache is filled without a call of updateData.
    EXPECT_FALSE(picture->getCachedRTFData().isEmpty()) << "written once, kept";
}

TEST_F(FTPictureTest, PreparedDataFollowsChangesAndCopies)
{
    const auto picture = PictureOf(10, 10);
    EXPECT_TRUE(picture->needsDataUpdate());
    EXPECT_TRUE(document->getUpdateDataTimer()->isRunning()) << "a change wakes the background update";
    EXPECT_TRUE(picture->getCachedPixelData().isEmpty());
    // Does the work the timer would do later, for both kinds of data, and clears the request.
    picture->updateData(false);
    EXPECT_FALSE(picture->needsDataUpdate());
    EXPECT_FALSE(picture->getCachedPixelData().isEmpty());
    EXPECT_FALSE(picture->getCachedRTFData().isEmpty());

    picture->setPictureSize(20, 20);
    // The copy takes over the prepared data and so has no request of its own. It does not take
    // over the size of 20 by 20.
    const auto copy = picture->cloneAs<FTPicture>();
    EXPECT_EQ(copy->getCachedPixelData(), picture->getCachedPixelData());
    EXPECT_EQ(copy->getCachedRTFData(), picture->getCachedRTFData());
    EXPECT_FALSE(copy->needsDataUpdate());
    EXPECT_EQ(Shown(*copy), QSize(10, 10)) << "a copy has the fitted size";

    // Drops both caches at once, so that data of an earlier state cannot be written out.
    picture->markForUpdate();
    EXPECT_TRUE(picture->getCachedPixelData().isEmpty());
    EXPECT_TRUE(picture->getCachedRTFData().isEmpty());
    picture->updateData(true);
    EXPECT_FALSE(picture->getCachedPixelData().isEmpty());

    // The first picture started the timer. Unless it is stopped here, the check below could not
    // tell whether the new item wakes it.
    document->getUpdateDataTimer()->stop();
    const auto inhibited = std::make_shared<FTPicture>(&control, kittest::Filled(4, 4, Qt::red), true, true);
    EXPECT_FALSE(inhibited->needsDataUpdate());
    EXPECT_FALSE(document->getUpdateDataTimer()->isRunning());
    // Without a request this returns with the caches still empty.
    inhibited->updateData(false);
    EXPECT_TRUE(inhibited->getCachedPixelData().isEmpty()) << "nothing asked, nothing prepared";
}

TEST_F(FTPictureTest, StyleCodes)
{
    const auto picture = PictureOf(10, 10);
    // A colour other than black, so that the reset by code 0 can be seen at the end.
    picture->textColor = 0x112233;
    // Codes 1 and 2 leave a picture's line styles alone. Code 3 toggles underline, 4 toggles
    // strike-through and 0 clears the styles and the colour.
    picture->changeStyle(1);
    picture->changeStyle(2);
    EXPECT_FALSE(picture->underline || picture->strikeThrough);
    picture->changeStyle(3);
    picture->changeStyle(4);
    EXPECT_TRUE(picture->underline && picture->strikeThrough);
    picture->changeStyle(3);
    EXPECT_FALSE(picture->underline) << "a toggle";
    // Strike-through is still on here, so this shows that code 0 turns it off.
    picture->changeStyle(0);
    EXPECT_FALSE(picture->strikeThrough);
    EXPECT_EQ(picture->textColor, 0x000000U);
}

TEST_F(FTPictureTest, DrawingThePictureInItsLine)
{
    const auto picture = PictureOf(10, 6); // green
    // At 10 by 6 the picture covers columns 5 to 14 and rows 14 to 19. The mask starts at (4, 13)
    // and is one pixel larger on each side, so a shift either way would show.
    QImage drawn = DrawnForeground(*picture);
    EXPECT_EQ(kittest::Mask(drawn, 4, 13, 12, 8, 0x00FF00), QStringLiteral("............\n"
                                                                           ".##########.\n"
                                                                           ".##########.\n"
                                                                           ".##########.\n"
                                                                           ".##########.\n"
                                                                           ".##########.\n"
                                                                           ".##########.\n"
                                                                           "............\n"))
        << "the bottom on the baseline";

    // Moves the picture to rows 16 to 21 without moving the baseline.
    picture->setNudge(2);
    picture->underline = true;
    drawn = DrawnForeground(*picture);
    EXPECT_EQ(kittest::RgbAt(drawn, 5, 15), 0xFFFFFFU);
    EXPECT_EQ(kittest::RgbAt(drawn, 5, 16), 0x00FF00U) << "nudged 2 down";
    // The line lies on row 21 and covers the last row of the nudged picture. It is 11 pixels long,
    // one more than the picture is wide.
    EXPECT_EQ(kittest::Mask(drawn, 4, 21, 12, 1, 0x000000), QStringLiteral(".###########\n"))
        << "underlined below the baseline like text";

    // Printing draws the original at the print scale, never the overlay.
    picture->setNudge(0);
    picture->underline = false;
    // Selected on purpose: on the screen this would lay grey over the green, so pure green below
    // shows that printing leaves the overlay out.
    picture->selectAll();
    drawn = DrawnForeground(*picture, true, 2.0);
    // At scale 2 the picture is 20 by 12 on the same baseline, so it starts at row 20 - 12 = 8 and
    // row 7 stays empty.
    EXPECT_EQ(kittest::Mask(drawn, 4, 7, 22, 1, 0x00FF00), QStringLiteral("......................\n"));
    EXPECT_EQ(kittest::Mask(drawn, 4, 8, 22, 1, 0x00FF00), QStringLiteral(".####################.\n"));
    EXPECT_EQ(kittest::RgbAt(drawn, 5, 19), 0x00FF00U);
}

TEST_F(FTPictureTest, ASelectedPictureShowsThroughItsOverlay)
{
    const auto picture = PictureOf(10, 6);
    picture->selectAll();
    // The grey expected below is the selection colour of a control without focus.
    control.setFocusState(false);
    const QImage drawn = DrawnForeground(*picture);
    // Grey DADADA over green at 155 of 255.
    const QColor pixel = drawn.pixelColor(8, 17);
    // DA is 218, so red and blue are 218 * 155 / 255 = 132. Green keeps 100 / 255 of its 255 and
    // comes to 232. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(pixel.red(), 218 * 155 / 255, 1);
    EXPECT_NEAR(pixel.green(), (218 * 155 + 255 * 100) / 255, 1);
    EXPECT_NEAR(pixel.blue(), 218 * 155 / 255, 1);

    // The band starts at 2 and is 20 high, so it covers rows 2 to 21: the full height of the line,
    // not the 6 rows of the picture, but only the picture's width.
    const QImage background =
        Drawn(40, 30, [&](FTGraphics& g) { picture->drawBackground(g, 5, 0, 0, 40, 2.0, 20.0, false, 1.0); });
    EXPECT_EQ(kittest::Mask(background, 4, 1, 12, 1, 0xDADADA), QStringLiteral("............\n"));
    EXPECT_EQ(kittest::Mask(background, 4, 2, 12, 1, 0xDADADA), QStringLiteral(".##########.\n"))
        << "the line's band behind a selected picture";
    EXPECT_EQ(kittest::RgbAt(background, 5, 21), 0xDADADAU);

    // The item is still selected, so only the mode can account for the missing band.
    picture->setResizeMode(true);
    const QImage resizing =
        Drawn(40, 30, [&](FTGraphics& g) { picture->drawBackground(g, 5, 0, 0, 40, 2.0, 20.0, false, 1.0); });
    EXPECT_EQ(kittest::RgbAt(resizing, 5, 2), 0xFFFFFFU) << "no background in resize mode";
}

TEST_F(FTPictureTest, ResizeModeDrawsHandlesAndBorder)
{
    const auto picture = PictureOf(100, 50);
    picture->setResizeMode(true);
    picture->borderColor = 0xFF0000;
    // Height 50 on baseline 60 puts the top at 10. Handles are 10 pixels square and lie inside the
    // picture: the corner one starts at 110 - 10 = 100 and 60 - 10 = 50, the bottom one at 10 +
    // (100 - 10) / 2 = 55, the right one at 10 + (50 - 10) / 2 = 30.
    const QImage drawn = Drawn(
        130, 70, [&](FTGraphics& g) { picture->drawForeground(g, 0, 10, 60, 0, 130, 0.0, 0.0, false, 1.0); });
    // The picture's corner is (10, 10); handles at (55, 50), (100, 50) and (100, 30).
    for (const QPoint corner : {QPoint(55, 50), QPoint(100, 50), QPoint(100, 30)}) {
        // The middle of a handle is grey; the next check finds its black outline on the left edge.
        EXPECT_EQ(kittest::RgbAt(drawn, corner.x() + 5, corner.y() + 5), 0xCACACAU)
            << corner.x() << "," << corner.y();
        EXPECT_EQ(kittest::RgbAt(drawn, corner.x(), corner.y() + 5), 0x000000U)
            << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(kittest::RgbAt(drawn, 30, 10), 0xFF0000U) << "the border";
    EXPECT_EQ(kittest::RgbAt(drawn, 30, 30), 0x00FF00U);

    // On 20 by 20 the handles would overlap, so the corner one alone is drawn. It starts at (20,
    // 20).
    const auto small = PictureOf(20, 20);
    small->setResizeMode(true);
    small->setDrawBorder(false);
    const QImage corner = Drawn(
        40, 40, [&](FTGraphics& g) { small->drawForeground(g, 0, 10, 30, 0, 40, 0.0, 0.0, false, 1.0); });
    EXPECT_EQ(kittest::RgbAt(corner, 25, 25), 0xCACACAU) << "the corner handle";
    EXPECT_EQ(kittest::RgbAt(corner, 15, 25), 0x00FF00U) << "no bottom handle on a picture 20 wide";
    EXPECT_EQ(kittest::RgbAt(corner, 25, 15), 0x00FF00U) << "no right handle on a picture 20 high";
    EXPECT_EQ(kittest::RgbAt(corner, 10, 10), 0x00FF00U) << "no border";
}

TEST_F(FTPictureTest, HandleAndPictureHitTests)
{
    const auto picture = PictureOf(100, 50);
    const auto square = PictureOf(20, 20);
    struct Case
    {
        FTPicture* item;
        QPoint point;
        int32_t handle;
    };
    // Points count from the picture's top left corner, and both edges of a handle belong to it:
    // the corner one takes 90 to 100 across and 40 to 50 down, so 89 misses. On the square, the
    // right handle starts at (10, 5) and the bottom one at (5, 10); the hit test answers for both
    // there, although drawing leaves them out at that size.
    const Case cases[] = {
        {picture.get(), {95, 45}, FTPicture::kCornerHandle},
        {picture.get(), {95, 25}, FTPicture::kRightHandle},
        {picture.get(), {50, 45}, FTPicture::kBottomHandle},
        {picture.get(), {50, 25}, FTPicture::kNoHandle},
        {picture.get(), {90, 40}, FTPicture::kCornerHandle},
        {picture.get(), {100, 50}, FTPicture::kCornerHandle},
        {picture.get(), {89, 45}, FTPicture::kNoHandle},
        {picture.get(), {95, 15}, FTPicture::kNoHandle},
        {square.get(), {15, 5}, FTPicture::kRightHandle},
        {square.get(), {5, 15}, FTPicture::kBottomHandle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item->isPointInHandle(c.point.x(), c.point.y()), c.handle)
            << c.point.x() << "," << c.point.y();
    // The far edges belong to the picture, so 100 and 50 still hit and 101 does not.
    EXPECT_TRUE(picture->isPointWithin(100, 50));
    EXPECT_TRUE(picture->isPointWithin(0, 0));
    EXPECT_FALSE(picture->isPointWithin(101, 50));
    EXPECT_FALSE(picture->isPointWithin(-1, 0));
}

TEST_F(FTPictureTest, ResizeDragSteps)
{
    struct Case
    {
        int32_t handle;
        QPoint pointer;
        bool keepAspect;
        QSize shown;
    };
    // With the two zeros passed before it, the pointer position is the new size. The bottom handle
    // takes only the height from it and the right one only the width, so 150, 80 on the bottom
    // handle gives 100 by 80. A width of 2 is raised to the minimum of 3.
    const Case cases[] = {
        {FTPicture::kCornerHandle, {200, 100}, true, {200, 100}},
        {FTPicture::kBottomHandle, {150, 80}, false, {100, 80}},
        {FTPicture::kRightHandle, {160, 10}, false, {160, 50}},
        {FTPicture::kCornerHandle, {2, 60}, false, {3, 60}},
        {FTPicture::kNoHandle, {300, 300}, false, {100, 50}},
        {FTPicture::kCornerHandle, {900, 450}, true, {468, 234}}, // limited, keeping the proportions
    };
    for (const Case& c : cases) {
        // A new picture for each case, as a drag would otherwise start from the size the last one
        // left.
        const auto picture = PictureOf(100, 50);
        picture->resizePictureMouseDrag(c.handle, 0, 0, c.pointer.x(), c.pointer.y(), c.keepAspect);
        EXPECT_EQ(Shown(*picture), c.shown) << c.handle << " to " << c.pointer.x() << "," << c.pointer.y();
    }

    // Dragged back to the fitted size, the picture takes the original's size.
    const auto picture = PictureOf(100, 50);
    // Gives the picture a size of its own first, so that the second drag has a scaled picture to
    // drop. The pointer's y of 0 has no effect on this handle.
    picture->resizePictureMouseDrag(FTPicture::kRightHandle, 0, 0, 150, 0, false);
    picture->resizePictureMouseDrag(FTPicture::kRightHandle, 0, 0, 100, 0, false);
    EXPECT_TRUE(picture->getScaledPicture().isNull());
}

TEST_F(FTPictureTest, CursorFollowsOnlyAChange)
{
    const auto picture = PictureOf(10, 10);
    // Starts with another cursor than the one asked for, so the first call is a real change.
    control.MouseCursor = Qt::IBeamCursor;
    picture->setCursor(Qt::SizeFDiagCursor);
    EXPECT_EQ(control.MouseCursor, Qt::SizeFDiagCursor);
    EXPECT_EQ(picture->getCurrentCursor(), Qt::SizeFDiagCursor);
    // Set on the control directly, past the picture. The call below then finds nothing to change
    // and leaves the picture's own record as it was.
    control.MouseCursor = Qt::ArrowCursor;
    picture->setCursor(Qt::ArrowCursor);
    EXPECT_EQ(picture->getCurrentCursor(), Qt::SizeFDiagCursor) << "the control had it already";
}

} // namespace
