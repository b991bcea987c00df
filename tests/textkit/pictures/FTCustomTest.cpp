// Custom inline objects: what the control and the picture machinery pass on
// to them, their focus and idle timer, painting and saving.

#include "textkit/pictures/FTCustom.h"

#include "../document/DocumentTestSupport.h"
#include "textkit/rtf/RTFWriter.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Records every event with its arguments; answers as the test sets.
class RecordingCustom : public FTCustom
{
public:
    // The tests make objects through create and createFromXML. A base constructor cannot reach the
    // overrides of this class, so the Open and Paint events they record can only be raised once
    // the whole object exists.
    RecordingCustom(FormattedText* control, int32_t width, int32_t height, bool paintNow)
        : FTCustom(control, width, height, true, paintNow)
    {
    }
    RecordingCustom(FormattedText* control, const XmlNode& element, bool newID)
        : FTCustom(control, element, newID)
    {
    }

    // Compared as a whole list, so a missing, extra or reordered event fails a test. Tests clear
    // it to leave out what the setup raised.
    QStringList events;
    // Becomes the idle timer's period; 0 starts no timer.
    int32_t gotFocusAnswer = 0;
    // A value other than 0 replaces the running timer's period; 0 leaves it alone.
    int32_t idleAnswer = 0;
    bool keyAnswer = false;
    // Empty means no element of its own, and the object is then saved as a plain picture.
    QString ownElement;
    // True makes getRTF leave out the usual picture group.
    bool writesOwnRtf = false;

protected:
    // The data is ignored, so tests may pass a null pointer for it.
    void Event_DropObject(const QMimeData*, int32_t action) override
    {
        events << QStringLiteral("Drop %1").arg(action);
    }
    int32_t Event_GotFocus() override
    {
        events << QStringLiteral("GotFocus");
        return gotFocusAnswer;
    }
    int32_t Event_Idle() override
    {
        events << QStringLiteral("Idle");
        return idleAnswer;
    }
    bool Event_KeyDown(const QString& key) override
    {
        events << QStringLiteral("KeyDown ") + key;
        return keyAnswer;
    }
    void Event_LostFocus() override { events << QStringLiteral("LostFocus"); }
    void Event_MouseDown(int32_t x, int32_t y) override
    {
        events << QStringLiteral("MouseDown %1,%2").arg(x).arg(y);
    }
    bool Event_MouseDrag(int32_t x, int32_t y) override
    {
        events << QStringLiteral("MouseDrag %1,%2").arg(x).arg(y);
        // A fixed true lets a test see that the answer gets back to the caller.
        return true;
    }
    void Event_MouseEnter() override { events << QStringLiteral("MouseEnter"); }
    void Event_MouseExit() override { events << QStringLiteral("MouseExit"); }
    void Event_MouseMove(int32_t x, int32_t y) override
    {
        events << QStringLiteral("MouseMove %1,%2").arg(x).arg(y);
    }
    void Event_MouseUp(int32_t x, int32_t y) override
    {
        events << QStringLiteral("MouseUp %1,%2").arg(x).arg(y);
    }
    bool Event_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY) override
    {
        events << QStringLiteral("MouseWheel %1,%2 %3,%4").arg(x).arg(y).arg(deltaX).arg(deltaY);
        return true;
    }
    void Event_Open() override { events << QStringLiteral("Open"); }
    void Event_OpenXML(const XmlNode& element) override
    {
        events << QStringLiteral("OpenXML ") + element.Name();
    }
    void Event_Paint(FTGraphics& g, bool printing, double scale) override
    {
        // The size comes from the graphics, not from the item, so the text shows how large a
        // surface was handed over, such as 6x6 when printing at scale 2.
        events << QStringLiteral("Paint %1x%2 %3 %4")
                      .arg(g.Width())
                      .arg(g.Height())
                      .arg(printing ? QStringLiteral("printing") : QStringLiteral("screen"))
                      .arg(scale);
        // Sets the single pixel (1, 1) to blue. The rest stays as it was handed over, so tests can
        // tell the white ground from what was painted.
        g.SetForeColor(0x0000FF);
        g.FillRect(1, 1, 1, 1);
    }
    void Event_Resize(FTGraphics& g) override
    {
        events << QStringLiteral("Resize %1x%2").arg(g.Width()).arg(g.Height());
    }
    void Event_Resized(FTGraphics& g) override
    {
        events << QStringLiteral("Resized %1x%2").arg(g.Width()).arg(g.Height());
    }
    bool Event_SaveRTF(RTFWriter&) override { return writesOwnRtf; }
    XmlNode Event_SaveXML(XmlDocument& document) override
    {
        // Makes the bare element only. The size and style attributes in the saved text are added
        // by the caller.
        return ownElement.isEmpty() ? XmlNode() : document.CreateElement(ownElement);
    }
};

class FTCustomTest : public kittest::DocumentFixture
{
protected:
    // A 40 by 30 object drawn at x 100 on baseline 200 of page 0.
    std::shared_ptr<RecordingCustom> Placed()
    {
        // With paintNow false the first painting is left to the drawing below.
        auto custom = FTCustom::create<RecordingCustom>(&control, 40, 30, false);
        // Drawing is what tells the object where it stands. A height of 30 on baseline 200 puts
        // its top at 170, and later pointer positions are measured from (100, 170).
        Drawn(300, 300,
              [&](FTGraphics& g) { custom->drawForeground(g, 0, 100, 200, 0, 300, 0.0, 0.0, false, 1.0); });
        // Drops the events of creation and drawing, so tests see only what they cause themselves.
        custom->events.clear();
        return custom;
    }
};

TEST_F(FTCustomTest, PointerEventsArriveRelativeToTheItem)
{
    const auto custom = Placed();
    // The top left corner of the object, hence 0,0. The next point gives 110 - 100 = 10 and 200 -
    // 170 = 30. Wheel distances are passed on unchanged, as they are no positions.
    custom->callMouseDown(100, 170);
    custom->callMouseUp(110, 200);
    EXPECT_TRUE(custom->callMouseWheel(105, 180, 1, -2));
    custom->keyAnswer = true;
    EXPECT_TRUE(custom->callKeyDown(QStringLiteral("a")));
    custom->callDropObject(nullptr, 2);
    EXPECT_EQ(custom->events,
              (QStringList{"MouseDown 0,0", "MouseUp 10,30", "MouseWheel 5,10 1,-2", "KeyDown a", "Drop 2"}));
}

TEST_F(FTCustomTest, PointerMovementEntersAndLeavesThePicture)
{
    control.Mode = 1; // normal view: one page
    const auto custom = Placed();
    // The object covers x from 100 to 140. The first point inside raises MouseEnter before the
    // move itself.
    custom->callMouseMovement(110, 180);
    EXPECT_TRUE(custom->isMouseInsideControl());
    // Beyond the right edge: one MouseExit, then the move, which is reported outside too. The
    // second point outside does not repeat the exit.
    custom->callMouseMovement(150, 180);
    custom->callMouseMovement(160, 190);
    // A drag that comes in from outside first raises the enter and move events and only then the
    // drag.
    EXPECT_TRUE(custom->callMouseDrag(120, 175));
    EXPECT_EQ(custom->events,
              (QStringList{"MouseEnter", "MouseMove 10,10", "MouseExit", "MouseMove 50,10", "MouseMove 60,20",
                           "MouseEnter", "MouseMove 20,5", "MouseDrag 20,5"}));

    control.Mode = 0; // page view: the pages are 792 high with a gap of 10
    custom->events.clear();
    // A page and its gap take 792 + 10 = 802, so 900 lies on the second page while the object is
    // on the first. The object still counts the pointer as inside, which is why the next move
    // raises MouseExit.
    custom->callMouseMovement(110, 900);
    EXPECT_TRUE(custom->events.isEmpty()) << "a point on another page raises nothing, not even MouseExit";
    // Back on the object's page but above it: 100 - 170 = -70.
    custom->callMouseMovement(110, 100);
    EXPECT_EQ(custom->events, (QStringList{"MouseExit", "MouseMove 10,-70"}));
}

TEST_F(FTCustomTest, FocusRunsTheIdleTimerAtThePeriodTheObjectAsks)
{
    const auto custom = Placed();
    custom->callGotFocus();
    EXPECT_EQ(custom->getIdleTimer(), nullptr) << "GotFocus answering 0 starts no timer";

    custom->gotFocusAnswer = 500;
    // The first call passes the focus on and so starts the timer with the answer 500. The second
    // changes nothing, as the mode is on already.
    custom->setResizeMode(true);
    custom->setResizeMode(true);
    ASSERT_NE(custom->getIdleTimer(), nullptr);
    EXPECT_EQ(custom->getIdleTimer()->getMode(), FTCustomTimer::kModeMultiple);
    EXPECT_EQ(custom->getIdleTimer()->getPeriod(), 500);
    // The action is called directly, so the test need not wait for the timer to fire.
    custom->getIdleTimer()->Event_Action();
    EXPECT_EQ(custom->getIdleTimer()->getPeriod(), 500) << "an Idle answer of 0 keeps the period";
    custom->idleAnswer = 1000;
    custom->getIdleTimer()->Event_Action();
    EXPECT_EQ(custom->getIdleTimer()->getPeriod(), 1000);

    // Puts the pointer inside, so that the check after leaving resize mode means something. That
    // step clears the inside state without raising MouseExit.
    custom->callMouseMovement(110, 180);
    custom->setResizeMode(false);
    EXPECT_EQ(custom->getIdleTimer(), nullptr);
    EXPECT_FALSE(custom->isMouseInsideControl());
    // Called by hand after setResizeMode(false) has already passed on the loss of focus, hence two
    // LostFocus events at the end.
    custom->callLostFocus();
    EXPECT_EQ(custom->events, (QStringList{"GotFocus", "GotFocus", "Idle", "Idle", "MouseEnter",
                                           "MouseMove 10,10", "LostFocus", "LostFocus"}))
        << "setResizeMode(true) twice passes the focus on once";
}

TEST_F(FTCustomTest, ThePictureIsPaintedOnWhiteAtEachDrawing)
{
    // Asks for 2 by 1 and gets 3 by 3. With paintNow true, Paint follows Open at once, before any
    // drawing.
    const auto custom = FTCustom::create<RecordingCustom>(&control, 2, 1, true);
    EXPECT_EQ(custom->events, (QStringList{"Open", "Paint 3x3 screen 1"})) << "never smaller than 3 by 3";
    EXPECT_EQ(custom->getOriginalPicture().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(custom->getOriginalPicture().pixel(1, 1), qRgb(0, 0, 255));

    custom->events.clear();
    // A height of 3 on baseline 10 starts at row 7, so the mask begins at (5, 7) and shows the
    // painted pixel in its middle.
    const QImage line =
        Drawn(20, 20, [&](FTGraphics& g) { custom->drawForeground(g, 0, 5, 10, 0, 20, 0, 0, false, 1.0); });
    EXPECT_EQ(kittest::Mask(line, 5, 7, 3, 3, 0x0000FF), QStringLiteral("...\n.#.\n...\n"));
    // At scale 2 the picture is 6 high and starts at row 4. Its pixel (1, 1) lands on (6, 5) and
    // stays one pixel large, because the object paints again instead of being enlarged.
    const QImage printed =
        Drawn(20, 20, [&](FTGraphics& g) { custom->drawForeground(g, 0, 5, 10, 0, 20, 0, 0, true, 2.0); });
    EXPECT_EQ(custom->events, (QStringList{"Paint 3x3 screen 1", "Paint 6x6 printing 2"}));
    EXPECT_EQ(kittest::RgbAt(printed, 6, 5), 0x0000FFU) << "painted into a fresh picture of the printed size";

    custom->events.clear();
    control.setInitialized(true);
    custom->updateContents();
    ASSERT_FALSE(control.updateCalls().empty());
    EXPECT_TRUE(control.updateCalls().back().compose && control.updateCalls().back().draw);
    // The resize events get a surface of the new size. The last Paint in the list comes from
    // resetSize, which goes back to 3 by 3.
    custom->setPictureSize(8, 6);
    custom->callResize();
    custom->callResized();
    custom->resetSize();
    EXPECT_EQ(custom->events,
              (QStringList{"Paint 3x3 screen 1", "Resize 8x6", "Resized 8x6", "Paint 3x3 screen 1"}));
}

TEST_F(FTCustomTest, SavingAsItsOwnElementOrAsAPicture)
{
    const auto custom = FTCustom::create<RecordingCustom>(&control, 3, 3, true);
    const QString asPicture = ItemXml(*custom);
    EXPECT_TRUE(asPicture.startsWith(QStringLiteral("<FTPicture d=")));
    const auto plain = FTPicture::fromXML(&control, Element(asPicture), true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(dynamic_cast<FTCustom*>(plain.get()), nullptr) << "read back, it is a plain picture";

    // The same element can be read as a custom object. OpenXML comes before Open, so the object
    // has seen its saved data by the time it opens.
    const auto read = FTCustom::createFromXML<RecordingCustom>(&control, Element(asPicture), true);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->events, (QStringList{"OpenXML FTPicture", "Open", "Paint 3x3 screen 1"}));
    XmlNode damaged = Element(asPicture);
    // Valid Base64, but only 3 bytes, where a 3 by 3 picture needs 4 * 4 samples of 3 bytes, 48 in
    // all.
    damaged.SetAttribute(QStringLiteral("d"), QStringLiteral("AAAA"));
    EXPECT_FALSE(FTCustom::createFromXML<RecordingCustom>(&control, damaged, true));

    custom->ownElement = QStringLiteral("Gauge");
    // Shows that the style goes into the object's own element as well; the pixel data does not.
    custom->underline = true;
    EXPECT_EQ(ItemXml(*custom), QStringLiteral("<Gauge w=\"3\" h=\"3\" sw=\"3\" sh=\"3\" u=\"true\" />"));

    for (const bool own : {false, true}) {
        custom->writesOwnRtf = own;
        RTFWriter writer;
        writer.newParagraph();
        custom->getRTF(writer);
        EXPECT_EQ(writer.getRTF().contains(QStringLiteral("\\pict")), !own);
    }
}

} // namespace
