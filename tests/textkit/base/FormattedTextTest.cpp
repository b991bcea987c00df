/*
 * Checks the headless text control from the host's side: its starting settings, the values its
 * setters correct, when updates and events get through, how tag texts are decoded, and the pixels
 * of the misspelling mark. Tests build their own FTHeadlessControl, so no state passes from one to
 * the next. The control is observed through its records, updateCalls() and raisedEvents(), and
 * through its display image, while host handlers are plugged into hostEvents(). Several tests
 * depend on setInitialized(true), because updates and caret events are held back until then.
 */
#include "framework/XmlDocument.h"
#include "KitTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTBase.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/graphics/FTGraphics.h"

#include <gtest/gtest.h>

namespace {

TEST(FormattedTextTest, SettingsStartAsPlacedByDefault)
{
    const FTHeadlessControl control;
    EXPECT_EQ(control.BackgroundColor, 0xA0ADCDu);
    EXPECT_EQ(control.MarginGuideColor, 0xCACACAu);
    EXPECT_EQ(control.InvisiblesColor, 0x526AFFu);
    EXPECT_EQ(control.DefaultTextColor, 0x000000u);
    EXPECT_EQ(control.UndoLimit, 128);
    EXPECT_EQ(control.DefaultTabStop(), 0.5);
    // The size starts at 0 and the font name empty, although setting either of these stores 12 or
    // Arial instead. The fallbacks belong to the setters, so a control whose defaults were not set
    // still reports 0 and an empty name.
    EXPECT_EQ(control.DefaultFontSize(), 0);
    EXPECT_TRUE(control.DefaultFont().isEmpty());
    EXPECT_TRUE(control.AllowBackgroundUpdates);
    EXPECT_FALSE(control.AllowPictures);
    EXPECT_TRUE(control.isPageViewMode());
    EXPECT_EQ(control.getScale(), 1.0);
    EXPECT_EQ(control.getDisplayScale(), 1.0);
    EXPECT_FALSE(control.isInitialized());
    // Construction alone makes no document, so code that runs before set-up has to expect a null
    // here.
    EXPECT_EQ(control.getDoc(), nullptr);
}

TEST(FormattedTextTest, ComputedSettingsReplaceOutOfRangeValues)
{
    FTHeadlessControl control;
    // Zero and negative sizes are stored as 12. One control takes all the sizes in turn, so 72
    // after -5 also shows that the fallback does not stick.
    const struct
    {
        int32_t size;
        int32_t stored;
    } sizes[] = {{9, 9}, {0, 12}, {-5, 12}, {72, 72}};
    for (const auto& c : sizes) {
        control.setDefaultFontSize(c.size);
        EXPECT_EQ(control.DefaultFontSize(), c.stored) << c.size;
    }

    const struct
    {
        double interval;
        double stored;
    } intervals[] = {{0.25, 0.25}, {0.0, 0.5}, {-1.0, 0.5}, {1.0, 1.0}};
    for (const auto& c : intervals) {
        control.setDefaultTabStop(c.interval);
        EXPECT_EQ(control.DefaultTabStop(), c.stored) << c.interval;
    }

    // Names are trimmed before they are judged: three blanks count as empty and give Arial, while
    // "  Georgia " is kept without its blanks. "Systematic" is kept as it is, which shows that the
    // system names are compared whole and not as prefixes.
    const QString fallback = QStringLiteral("Arial");
    const struct
    {
        QString name;
        QString stored;
    } names[] = {{QStringLiteral("  Georgia "), QStringLiteral("Georgia")},
                 {QString(), fallback},
                 {QStringLiteral("   "), fallback},
                 {QStringLiteral("system"), fallback},
                 {QStringLiteral("SmallSystem"), fallback},
                 {QStringLiteral("Systematic"), QStringLiteral("Systematic")}};
    for (const auto& c : names) {
        control.setDefaultFont(c.name);
        EXPECT_EQ(control.DefaultFont(), c.stored) << c.name.toStdString();
        // checkFontName has to agree with what the setter stores, for accepted names and replaced
        // ones alike.
        EXPECT_EQ(control.checkFontName(c.name), c.stored) << c.name.toStdString();
    }
}

TEST(FormattedTextTest, ZoomAndViewMode)
{
    const struct
    {
        int32_t mode;
        double scale;
        double expectedScale;
        // The display scale parts from the scale in page view below 1: a scale of 0.5 is kept as
        // 0.5, but the display scale stays at 1.0. At 2.0 both are 2.0.
        double expectedDisplayScale;
    } cases[] = {
        {0, 0.5, 0.5, 1.0}, {0, 2.0, 2.0, 2.0},  {1, 1.5, 1.5, 1.5},
        {0, 0.0, 1.0, 1.0}, {0, -2.0, 1.0, 1.0}, {2, 2.0, 1.0, 1.0}, // edit view keeps its scale
        {3, 0.5, 1.0, 1.0},                                          // and so does single view
    };
    for (const auto& c : cases) {
        // A new control for each case makes 1.0 the scale that the edit and single views keep; a
        // shared one would carry over the scale of the case before.
        FTHeadlessControl control;
        // The mode has to be set before the scale, because setScale decides by the mode whether it
        // takes the value.
        control.Mode = c.mode;
        control.setScale(c.scale, false);
        EXPECT_EQ(control.getScale(), c.expectedScale) << c.mode << ' ' << c.scale;
        EXPECT_EQ(control.getDisplayScale(), c.expectedDisplayScale) << c.mode << ' ' << c.scale;
        EXPECT_EQ(control.getViewMode(), static_cast<FormattedText::ViewMode>(c.mode));
        EXPECT_EQ(control.isPageViewMode(), c.mode == 0);
        EXPECT_EQ(control.isNormalViewMode(), c.mode == 1);
        EXPECT_EQ(control.isEditViewMode(), c.mode == 2);
        EXPECT_EQ(control.isSingleViewMode(), c.mode == 3);
    }
}

TEST(FormattedTextTest, UpdatesWaitForSetUpAndRespectTheInhibitFlag)
{
    FTHeadlessControl control;
    control.setScale(2.0, true);
    EXPECT_TRUE(control.updateCalls().empty()) << "not set up yet";

    control.setInitialized(true);
    // setInhibitUpdates returns the previous state, so the first call answers false and the one
    // that lifts the inhibition answers true. A caller can use this to restore what it found.
    EXPECT_FALSE(control.setInhibitUpdates(true));
    control.Refresh();
    EXPECT_TRUE(control.updateCalls().empty()) << "inhibited";
    EXPECT_TRUE(control.setInhibitUpdates(false));

    control.updateFlag = true;
    control.setScale(1.5, true);
    // Exactly one update is on record, the one from setScale(1.5, true). The Refresh made while
    // updates were inhibited was dropped, not saved up for later.
    ASSERT_EQ(control.updateCalls().size(), 1u);
    EXPECT_TRUE(control.updateCalls().front().compose && control.updateCalls().front().draw);
    // The flag was raised by hand just before setScale, so finding it lowered shows that the
    // update itself clears it.
    EXPECT_FALSE(control.updateFlag);
}

TEST(FormattedTextTest, UnhandledEventsAnswerNothing)
{
    FTHeadlessControl control;
    // Without this the caret event below would not be raised and the recorded list would be one
    // name short.
    control.setInitialized(true);
    FTBase object(&control);
    const auto document = XmlDocument::Create();
    const XmlNode element = document->CreateElement(QStringLiteral("Mystery"));

    EXPECT_EQ(control.callDefaultParagraphStyle(), nullptr);
    EXPECT_EQ(control.callNewPage(), nullptr);
    control.callSelectionChangedEvent();
    control.callInsertionPointChangedEvent(nullptr, nullptr);
    EXPECT_TRUE(control.callXmlEncodeTag(object).isEmpty());
    EXPECT_EQ(control.callXmlObjectCreate(element), nullptr);
    control.callUnrecognizedXmlObject(element);
    EXPECT_TRUE(control.callSpellCheckParagraphEvent(QStringLiteral("Teh text")).empty());
    EXPECT_FALSE(control.checkPicture(nullptr));
    control.callXmlDecodeTag(QStringLiteral("YWJj"), object); // no host to hand it to: not raised

    // Events are recorded in call order even when no host handler answers them. checkPicture
    // appears under the name InsertImage, and XmlDecodeTag is absent.
    EXPECT_EQ(control.raisedEventNames(),
              (QStringList{QStringLiteral("DefaultParagraphStyle"), QStringLiteral("NewPage"),
                           QStringLiteral("SelectionChanged"), QStringLiteral("InsertionPointChanged"),
                           QStringLiteral("XmlEncodeTag"), QStringLiteral("XmlObjectCreate"),
                           QStringLiteral("UnrecognizedXmlObject"), QStringLiteral("SpellCheckParagraph"),
                           QStringLiteral("InsertImage")}));
    // Positions 5 and 7 count from 0 in the list above, so they are XmlObjectCreate, recorded with
    // the element's name, and SpellCheckParagraph, recorded with its text. A new call placed
    // earlier in the test shifts both.
    EXPECT_EQ(control.raisedEvents().at(5).arguments, QStringList{QStringLiteral("Mystery")});
    EXPECT_EQ(control.raisedEvents().at(7).arguments, QStringList{QStringLiteral("Teh text")});
}

TEST(FormattedTextTest, HandledEventsReachTheHost)
{
    FTHeadlessControl control;
    int moves = 0;
    int selections = 0;
    control.hostEvents().InsertionPointChanged = [&moves](const FTInsertionOffsetPtr&,
                                                          const FTInsertionOffsetPtr&) { ++moves; };
    control.hostEvents().SelectionChanged = [&selections] { ++selections; };
    // The handler reports a word only for texts that start with "Teh", so the two calls below show
    // that a host's answer comes back unchanged and that an empty answer stays empty.
    control.hostEvents().SpellCheckParagraph = [](const QString& text) {
        return text.startsWith(QLatin1String("Teh")) ? std::vector<FTSpellCheckWord>{{1, 3}}
                                                     : std::vector<FTSpellCheckWord>{};
    };
    control.hostEvents().InsertImage = [](const FTPicturePtr&) { return true; };

    control.callInsertionPointChangedEvent(nullptr, nullptr);
    EXPECT_EQ(moves, 0) << "no caret events reach the host before the control is set up";
    // The early caret event is not merely kept from the host; it is not recorded either.
    EXPECT_TRUE(control.raisedEvents().empty());
    control.setInitialized(true);
    control.callInsertionPointChangedEvent(nullptr, nullptr);
    EXPECT_EQ(moves, 1);

    control.callSelectionChangedEvent();
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(control.callSpellCheckParagraphEvent(QStringLiteral("Teh cat")),
              (std::vector<FTSpellCheckWord>{{1, 3}}));
    EXPECT_TRUE(control.callSpellCheckParagraphEvent(QStringLiteral("The cat")).empty());
    // The same null picture is refused when no handler is set, so the true here can only be the
    // host's answer.
    EXPECT_TRUE(control.checkPicture(nullptr));
}

TEST(FormattedTextTest, TagTextsAreDecodedBeforeTheHostSeesThem)
{
    // Three outcomes are told apart: an empty text is passed over silently, a valid one is decoded
    // to UTF-8 text and raised, and one that is not Base64 is logged as an error and not raised.
    const struct
    {
        const char* what;
        QString text;
        bool raised;
        QString decoded;
        bool logged;
    } cases[] = {
        {"empty attribute", QString(), false, QString(), false},
        {"Base64 of UTF-8", QString::fromLatin1(QStringLiteral("Grüße").toUtf8().toBase64()), true,
         QStringLiteral("Grüße"), false},
        {"not Base64", QStringLiteral("#not*base64!"), false, QString(), true},
    };
    for (const auto& c : cases) {
        // The capture lives for one case only, so an error logged by one case is not counted in
        // another.
        VizuModule_Log::TestCapture log;
        FTHeadlessControl control;
        FTBase object(&control);
        QStringList received;
        control.hostEvents().XmlDecodeTag = [&received, &object](const QString& text, FTBase& target) {
            EXPECT_EQ(&target, &object);
            received << text;
        };
        control.callXmlDecodeTag(c.text, object);
        EXPECT_EQ(received, c.raised ? QStringList{c.decoded} : QStringList()) << c.what;
        EXPECT_EQ(control.raisedEvents().size(), c.raised ? 1u : 0u) << c.what;
        EXPECT_EQ(!log.Messages(VizuModule_Log::e_Level::Error).isEmpty(), c.logged) << c.what;
    }
}

TEST(FormattedTextTest, MisspelledIndicatorIsTwoPixelsOfLightRed)
{
    FTHeadlessControl control;
    control.setDisplaySize(16, 8);
    FTGraphics* display = control.getDisplay();
    ASSERT_NE(display, nullptr);
    control.drawMisspelledIndicator(*display, 2, 3, 11, 3);
    // The mask begins at row 1, so its third and fourth lines are rows 3 and 4 of the image: the
    // mark starts at the given y of 3 and is two rows high. Both end columns are included, so 2 to
    // 11 gives ten pixels.
    EXPECT_EQ(kittest::Mask(control.displayImage(), 0, 1, 16, 6, 0xFF7F7F),
              QStringLiteral("................\n"
                             "................\n"
                             "..##########....\n"
                             "..##########....\n"
                             "................\n"
                             "................\n"));
}

} // namespace
