// The progress window on its own: its size and controls for the rows a record
// asks for, texts, the bar, the lock, Cancel and its close timer, a progress
// source, and the position kept under window kProgress.

#include "library/ui/VizuProgressDialog.h"

#include "common/ProgramLanguages.h"
#include "common/QuietGUISession.h"
#include "common/ShownText.h"
#include "library/ui/VizuDialog_Message.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "library/ui/VizuProgressWheel.h"
#include "WindowTestSupport.h"

#include <atomic>
#include <future>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

using namespace windowtest;
namespace WM = VizuModule_WindowManager;

const QString kFrameKey = QStringLiteral("VizuGUI1.2.10_WindowPosition_Dialog_Progress");

// Lets a window have a session without an application behind it: names and keys come back empty
// and the other calls do nothing. The position tests need one, since without a session no position
// is kept.
class Session : public QuietGUISession, public virtual VizuGUISubjectObj
{
public:
    QString GetWindowName(const Variant&) override { return {}; }
    void UpdateMenuBar(const std::shared_ptr<MenuItem>&) override {}
    void CheckForUpdate(bool) override {}
    void SetWindowShowing(const Variant&, bool) override {}
    QString GetWindowUserPrefKey(const Variant&) override { return {}; }
};

// A progress source that only stores what it is given. Changing a field tells nobody: a test sets
// the fields and then calls UpdateProgress(), and the window reads the new state through the
// getters.
class Source : public VizuProgressObj
{
public:
    void IncrementValue(double amount) override { value += amount; }
    double GetValue() override { return value; }
    double GetMaximum() override { return maximum; }
    void SetViewer(VizuProgressViewerObj* newViewer) override { viewer = newViewer; }
    void SetRangeEnd(double) override {}
    double GetRangeEnd() override { return maximum; }
    void SetMessage(const QString& text) override { message = text; }
    QString GetMessage() override { return message; }

    double value = 0;
    double maximum = 100;
    QString message;
    // Not owned, and left dangling if a window went without detaching, which one test checks.
    // Atomic because a task's thread reads it to report.
    std::atomic<VizuProgressViewerObj*> viewer{nullptr};
};

// Pairs each control with the name used in the expected lists. The lists name only the controls
// that show.
void ExpectRects(const VizuProgressDialog& window, const std::vector<Box>& expected)
{
    windowtest::ExpectRects({{"prwBusy", window.prwBusy()},
                             {"prbBusy", window.prbBusy()},
                             {"labMessage", window.labMessage()},
                             {"labExplanation", window.labExplanation()},
                             {"bbnCancel", window.bbnCancel()},
                             {"lnkWebsite", window.lnkWebsite()}},
                            expected);
}

// The places of the window and of all six controls, hidden ones included, so one comparison proves
// that a layout is wholly unchanged.
std::vector<QRect> Geometries(const VizuProgressDialog& window)
{
    return {window.geometry(),
            window.prwBusy()->geometry(),
            window.prbBusy()->geometry(),
            window.labMessage()->geometry(),
            window.labExplanation()->geometry(),
            window.bbnCancel()->geometry(),
            window.lnkWebsite()->geometry()};
}

// Qt keeps the [*] placeholder for the modified mark in windowTitle(), so it is taken out before
// titles are compared.
QString Title(const QWidget& window)
{
    return window.windowTitle().remove(QStringLiteral("[*]"));
}

// The defaults match a record nobody has changed: of the three rows only Cancel shows.
struct Rows
{
    bool cancel = true;
    bool bar = false;
    bool explanation = false;
};

// A width or height of 0 asks for no size, so the window takes 200 and the least height for its
// rows.
std::shared_ptr<VizuProgressDialogProperties> Record(Rows rows, int width = 0, int height = 0)
{
    auto record = std::make_shared<VizuProgressDialogProperties>();
    record->SetShowCancel(rows.cancel);
    record->SetShowProgressBar(rows.bar);
    record->SetShowExplanation(rows.explanation);
    record->SetWidth(width);
    record->SetHeight(height);
    return record;
}

class ProgressWindow : public ::testing::Test
{
protected:
    void SetUp() override { qmtest::UseProgramLanguages(QStringLiteral("en_US")); }
    void TearDown() override { VizuLanguages::Clear(); }
};

// Where the task gives no fraction the wheel shows that it works: it turns
// while the window shows it, and rests once the bar takes its place.
TEST_F(ProgressWindow, TheWheelTurnsWhileItShows)
{
    VizuProgressDialog window(nullptr);
    window.Show();
    // The wheel turns only while the window shows it, so this wait comes before any turn is
    // expected.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy turns(window.prwBusy(), &VizuProgressWheel::Turned);
    ASSERT_TRUE(turns.wait(2000));
    // Read between two signals, so one step should lie between the readings; the remainder brings
    // the last spoke back to 0.
    const int32_t first = window.prwBusy()->Step();
    ASSERT_TRUE(turns.wait(2000));
    EXPECT_EQ(window.prwBusy()->Step(), (first + 1) % VizuProgressWheel::kSpokes);
    window.ShowBar(true);
    EXPECT_FALSE(window.prwBusy()->IsTurning());
    window.ShowBar(false);
    EXPECT_TRUE(window.prwBusy()->IsTurning());
}

// The Cancel button speaks the program's language, as every other window's.
TEST_F(ProgressWindow, CancelIsInTheProgramsLanguage)
{
    qmtest::SetupProgramLocalization();
    for (const auto& [code, caption] : {std::pair{"en_US", "Cancel"}, std::pair{"de_DE", "Abbrechen"}}) {
        qmtest::UseBothTextSystems(QString::fromLatin1(code));
        VizuProgressDialog window(nullptr);
        EXPECT_EQ(qmtest::ShownCaption(window.bbnCancel()->text()), QString::fromLatin1(caption)) << code;
    }
    qmtest::TakedownProgramLocalization();
}

TEST_F(ProgressWindow, NewWindowIsHiddenWithTheWheelTheExplanationAndTheCancelRow)
{
    VizuProgressDialog window(nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(200, 110));
    EXPECT_EQ(WM::GetFrameType(&window), WM::kFrameTypeFloating);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(Title(window).isEmpty());
    EXPECT_TRUE(window.labMessage()->text().isEmpty());
    EXPECT_TRUE(window.labExplanation()->text().isEmpty());
    EXPECT_FALSE(window.prwBusy()->isHidden());
    EXPECT_TRUE(window.prbBusy()->isHidden());
    EXPECT_FALSE(window.prwBusy()->IsTurning()) << "a hidden wheel rests";
    EXPECT_FALSE(window.IsCanceled());
    EXPECT_FALSE(window.IsLocked());
    EXPECT_EQ(window.timClose()->interval(), 5000);
    EXPECT_FALSE(window.timClose()->isActive());
    // The places follow from the size of 200 × 110: Cancel ends 15 pixels from the right edge, 85
    // + 100 = 185, and the link ends 10 pixels before Cancel, 10 + 65 = 75. The hidden bar is left
    // out.
    ExpectRects(window, {{"prwBusy", {20, 15, 32, 32}},
                         {"labMessage", {65, 20, 115, 25}},
                         {"labExplanation", {65, 45, 115, 15}},
                         {"bbnCancel", {85, 75, 100, 21}},
                         {"lnkWebsite", {10, 80, 65, 20}}});
}

TEST_F(ProgressWindow, RecordsGiveTheirSizeAndPlaces)
{
    {
        SCOPED_TRACE("defaults");
        VizuProgressDialog window(nullptr);
        // A default record drops the explanation row of 15 pixels that a new window has, so the
        // height falls from 110 to 95 and Cancel rises from 75 to 60.
        window.SetProperties(VizuProgressDialogProperties());
        EXPECT_EQ(window.size(), QSize(200, 95));
        EXPECT_TRUE(window.labExplanation()->isHidden());
        ExpectRects(window, {{"prwBusy", {20, 15, 32, 32}},
                             {"labMessage", {65, 20, 115, 25}},
                             {"bbnCancel", {85, 60, 100, 21}},
                             {"lnkWebsite", {10, 65, 65, 20}}});
    }
    {
        SCOPED_TRACE("bar at width 450");
        VizuProgressDialog window(nullptr);
        // The bar takes the wheel's place and adds 20 to the height of 95. The extra width goes to
        // the bar, 450 - 20 - 15 = 415, and to the message and the link, while Cancel keeps its
        // size and moves to 450 - 15 - 100 = 335.
        window.SetProperties(*Record({true, true, false}, 450, 0));
        EXPECT_EQ(window.size(), QSize(450, 115));
        EXPECT_TRUE(window.prwBusy()->isHidden());
        EXPECT_FALSE(window.prbBusy()->isHidden());
        ExpectRects(window, {{"prbBusy", {20, 15, 415, 15}},
                             {"labMessage", {20, 40, 410, 25}},
                             {"bbnCancel", {335, 80, 100, 21}},
                             {"lnkWebsite", {10, 85, 315, 20}}});
    }
    {
        SCOPED_TRACE("width 250, height 50");
        VizuProgressDialog window(nullptr);
        // A height below the minimum is raised to it; the width is taken as asked.
        window.SetProperties(*Record({}, 250, 50));
        EXPECT_EQ(window.size(), QSize(250, 95));
    }
}

TEST_F(ProgressWindow, HidingAndShowingTheCancelRowGivesTheOldPlacesBack)
{
    VizuProgressDialog window(nullptr);
    window.SetProperties(VizuProgressDialogProperties());
    const std::vector<QRect> before = Geometries(window);
    window.ShowCancel(false);
    // The Cancel row accounts for 40 of the 95 pixels; the message label also gives up 5 of its
    // 25.
    EXPECT_EQ(window.size(), QSize(200, 55));
    EXPECT_EQ(window.labMessage()->geometry(), QRect(65, 20, 115, 20));
    EXPECT_TRUE(window.bbnCancel()->isHidden());
    EXPECT_TRUE(window.lnkWebsite()->isHidden());
    window.ShowCancel(true);
    EXPECT_EQ(Geometries(window), before);

    // Each row shown again gives the same places; asking twice changes nothing.
    for (int i = 0; i < 2; ++i) {
        // The second round must not add to the height again, which would leave the window larger
        // once the rows are hidden.
        window.ShowBar(true);
        window.ShowExplanation(true);
    }
    window.ShowBar(false);
    window.ShowExplanation(false);
    EXPECT_EQ(Geometries(window), before);
}

TEST_F(ProgressWindow, MinimumHeightByTheRowsShown)
{
    struct Case
    {
        Rows rows;
        // The least height adds up: 55 for wheel and message, 40 for the Cancel row, 20 for the
        // bar and 15 for the explanation. With all three, 55 + 40 + 20 + 15 = 130. The table holds
        // each of the eight combinations.
        int minimum;
    };
    const Case cases[] = {
        {{true, false, true}, 110}, {{true, false, false}, 95}, {{true, true, true}, 130},
        {{true, true, false}, 115}, {{false, false, true}, 70}, {{false, false, false}, 55},
        {{false, true, true}, 90},  {{false, true, false}, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cancel " << c.rows.cancel << ", bar " << c.rows.bar
                                          << ", explanation " << c.rows.explanation);
        VizuProgressDialog window(nullptr);
        window.SetProperties(*Record(c.rows));
        EXPECT_EQ(window.MinimumHeight(), c.minimum);
        EXPECT_EQ(window.size(), QSize(200, c.minimum));
        // Every control stays inside the window with a size of its own.
        for (QWidget* control :
             {static_cast<QWidget*>(window.labMessage()), static_cast<QWidget*>(window.labExplanation()),
              static_cast<QWidget*>(window.bbnCancel())})
            if (!control->isHidden()) {
                EXPECT_TRUE(window.rect().contains(control->geometry()));
                EXPECT_GT(control->height(), 0);
            }
    }
}

TEST_F(ProgressWindow, TextsAndTheirLetterCase)
{
    VizuProgressDialog window(nullptr);
    // With an empty second text the first serves as title and message alike.
    window.SetMessage(QStringLiteral("A"), QString());
    EXPECT_EQ(Title(window), QStringLiteral("A"));
    EXPECT_EQ(window.labMessage()->text(), QStringLiteral("A"));
    window.SetMessage(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(Title(window), QStringLiteral("A"));
    EXPECT_EQ(window.labMessage()->text(), QStringLiteral("B"));
    // A change of letter case alone shows.
    window.SetMessage(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(Title(window), QStringLiteral("a"));
    EXPECT_EQ(window.labMessage()->text(), QStringLiteral("b"));
    window.SetExplanation(QStringLiteral("Step one"));
    // Only the case differs, so a comparison that ignores case would keep the old text.
    window.SetExplanation(QStringLiteral("step one"));
    EXPECT_EQ(window.labExplanation()->text(), QStringLiteral("step one"));

    // An explanation sent while its line is hidden shows with the line.
    auto record = Record({});
    record->SetExplanation(QStringLiteral("Page 3 of 12"));
    window.SetProperties(*record);
    EXPECT_TRUE(window.labExplanation()->isHidden());
    record->SetShowExplanation(true);
    window.SetProperties(*record);
    EXPECT_FALSE(window.labExplanation()->isHidden());
    EXPECT_EQ(window.labExplanation()->text(), QStringLiteral("Page 3 of 12"));
}

TEST_F(ProgressWindow, BarValuesOutsideTheRangeShowFullOrEmpty)
{
    struct Case
    {
        double value;
        // What the window remembers, cut to a whole number but not limited, as 150 shows.
        int kept;
        // What the bar itself gets, limited to 0 to 100. QProgressBar ignores a value outside its
        // range, so without the limit 150 would leave the bar at the value before. NaN has no
        // integer value and has to be caught before the conversion.
        int shown;
    };
    VizuProgressDialog window(nullptr);
    window.ShowBar(true);
    for (const Case c : {Case{40.7, 40, 40}, Case{150, 150, 100}, Case{-5, -5, 0}, Case{NAN, 0, 0}}) {
        window.SetProgressVal(c.value);
        EXPECT_EQ(window.BarMaximum(), 100);
        EXPECT_EQ(window.BarValue(), c.kept) << c.value;
        EXPECT_EQ(window.prbBusy()->maximum(), 100);
        EXPECT_EQ(window.prbBusy()->value(), c.shown) << c.value;
    }
}

TEST_F(ProgressWindow, ASourceDrivesTheBarAndTheMessage)
{
    const auto source = std::make_shared<Source>();
    // Whole numbers reach the bar: 12.9 gives 12 and 3.5 gives 3.
    source->maximum = 12.9;
    source->value = 3.5;
    source->message = QStringLiteral("Page 3");
    {
        VizuProgressDialog window(nullptr);
        auto record = Record({true, true, false});
        record->SetTitle(QStringLiteral("Exporting"));
        // The source wins over this number: the bar holds 3, not 90.
        record->SetProgress(90);
        record->SetProgressObj(source);
        window.SetProperties(*record);
        EXPECT_EQ(source->viewer, &window);
        EXPECT_EQ(window.BarMaximum(), 12);
        EXPECT_EQ(window.BarValue(), 3);
        EXPECT_EQ(window.labMessage()->text(), QStringLiteral("Page 3"));
        EXPECT_EQ(Title(window), QStringLiteral("Exporting")) << "the source never sets the title";

        // A source reporting from a task's thread is drawn on the main thread.
        source->value = 9;
        // get() holds the main thread until the call has returned, so UpdateProgress() may not
        // wait for the main thread, or both would stand still. It can only leave the work for
        // later: the value is still 3 on the next line and becomes 9 during the WaitFor() after
        // it.
        std::async(std::launch::async, [&] { source->viewer.load()->UpdateProgress(); }).get();
        EXPECT_EQ(window.BarValue(), 3);
        EXPECT_TRUE(WaitFor([&] { return window.BarValue() == 9; }));

        // An empty message leaves the label; a maximum of 0 is no busy bar.
        source->message.clear();
        source->maximum = 0;
        window.UpdateProgress();
        EXPECT_EQ(window.labMessage()->text(), QStringLiteral("Page 3"));
        // QProgressBar with minimum and maximum both 0 shows a moving busy bar, so the maximum is
        // held at 1.
        EXPECT_EQ(window.prbBusy()->maximum(), 1);

        window.SetProgress(nullptr);
        EXPECT_EQ(source->viewer, nullptr);
        // Attached again so that the end of this scope, and not the call above, is what clears the
        // viewer.
        window.SetProgress(source);
    }
    EXPECT_EQ(source->viewer, nullptr) << "a window that goes detaches itself";
}

TEST_F(ProgressWindow, ALockedWindowTakesOnlyTheSourceAndCancel)
{
    const auto source = std::make_shared<Source>();
    VizuProgressDialog window(nullptr);
    window.SetProperties(*Record({true, true, false}));
    // The source has to be attached before Lock(); afterwards SetProgress() is ignored, as the
    // null below shows.
    window.SetProgress(source);
    window.SetMessage(QStringLiteral("Before"), QString());
    const std::vector<QRect> before = Geometries(window);
    window.Lock();
    ASSERT_TRUE(window.IsLocked());

    // These settings differ from the current ones, so one that got past the lock would change a
    // place, a text or the bar.
    auto record = Record({false, false, true}, 500, 300);
    record->SetTitle(QStringLiteral("After"));
    window.SetProperties(*record);
    window.SetDimensions(600, 400);
    window.ShowBar(false);
    window.ShowCancel(false);
    window.ShowExplanation(true);
    window.SetMessage(QStringLiteral("After"), QString());
    window.SetExplanation(QStringLiteral("After"));
    window.SetProgressVal(70);
    window.SetProgress(nullptr);
    EXPECT_EQ(Geometries(window), before);
    EXPECT_EQ(Title(window), QStringLiteral("Before"));
    EXPECT_EQ(window.BarValue(), 0);
    EXPECT_EQ(source->viewer, &window);

    source->value = 55;
    // An update through the attached source still passes the lock, unlike SetProgressVal() above.
    window.UpdateProgress();
    EXPECT_EQ(window.BarValue(), 55);

    window.Cancel();
    EXPECT_TRUE(window.IsCanceled());
    EXPECT_TRUE(window.timClose()->isActive());
    EXPECT_EQ(Title(window), QStringLiteral("Before")) << "the canceling text does not show";

    // Reset() lifts the lock and the canceled state and brings back the layout of a new window,
    // explanation row included and bar hidden, hence 110 and not 115.
    window.Reset();
    EXPECT_FALSE(window.IsLocked());
    EXPECT_FALSE(window.IsCanceled());
    EXPECT_EQ(window.size(), QSize(200, 110));
}

TEST_F(ProgressWindow, CancelShowsCancelingAndTheCloseTimerHidesTheWindow)
{
    for (const auto& [language, canceling] :
         {std::pair{"en_US", "Canceling..."}, {"de_DE", "Abbrechen..."}}) {
        SCOPED_TRACE(language);
        qmtest::UseProgramLanguages(QString::fromUtf8(language));
        VizuProgressDialog window(nullptr);
        window.SetProperties(*Record({}));
        window.SetMessage(QStringLiteral("Exporting"), QStringLiteral("Page 1"));
        window.timClose()->setInterval(20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Only UseProgramLanguages() runs here, so the caption stays English.
        // CancelIsInTheProgramsLanguage switches both text systems and sees it translated.
        EXPECT_EQ(qmtest::ShownCaption(window.bbnCancel()->text()), QStringLiteral("Cancel"))
            << "the same in every language";
        QTest::mouseClick(window.bbnCancel(), Qt::LeftButton);
        EXPECT_TRUE(window.IsCanceled());
        EXPECT_EQ(Title(window), QString::fromUtf8(canceling));
        EXPECT_EQ(window.labMessage()->text(), QString::fromUtf8(canceling));
        EXPECT_TRUE(window.isVisible()) << "the task timer hides it on its next tick";
        EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }));
        // A timer left running would hide a window that is shown again.
        EXPECT_FALSE(window.timClose()->isActive()) << "off until the next Cancel";
    }
}

// ---- The kept position -------------------------------------------------------------

class ProgressWindowFrame : public WindowManagerFixture
{
protected:
    void SetUp() override
    {
        WindowManagerFixture::SetUp();
        // One screen of known size, whose centre is 640, 512. The base fixture is set up first and
        // taken down last, so what is added here lives inside it.
        WM::Testing::SetScreenAreas(WM::ScreenAreas{QRect(0, 0, 1280, 1024)});
        qmtest::UseProgramLanguages(QStringLiteral("en_US"));
    }
    void TearDown() override
    {
        VizuLanguages::Clear();
        WindowManagerFixture::TearDown();
    }
    // The window's frame as the window manager writes it.
    static QString FrameText(const QWidget& window)
    {
        // geometry() leaves out any title bar and border, so the kept text is compared with the
        // window's inner area.
        const QRect frame = window.geometry();
        return QStringLiteral("%1;%2;%3;%4")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height());
    }
    // The key stands empty until a frame is kept.
    bool Kept() const { return !Pref(kFrameKey).isEmpty(); }

    std::shared_ptr<Session> session = std::make_shared<Session>();
};

TEST_F(ProgressWindowFrame, ShowCentresAFirstWindowAndPutsALaterOneWhereItWasLeft)
{
    VizuProgressDialog first(session);
    first.SetProperties(VizuProgressDialogProperties());
    // Moves of the hidden window keep nothing.
    first.move(300, 300);
    FlushEvents();
    // Gives a delayed write time to happen, so a key still empty means that none was due.
    QTest::qWait(400);
    EXPECT_FALSE(Kept());

    first.Show();
    // QRect::center() rounds for even sizes, so a pixel either way is accepted.
    EXPECT_LE(std::abs(first.geometry().center().x() - 640), 1) << "centred on the screen";
    EXPECT_LE(std::abs(first.geometry().center().y() - 512), 1);

    first.move(100, 200);
    ASSERT_TRUE(WaitFor([&] { return Kept(); }, 3000)) << "written once the move has come to rest";
    EXPECT_EQ(Pref(kFrameKey), FrameText(first));

    // A move not yet at rest is kept when the window hides.
    first.move(140, 220);
    // Delivers the move without waiting for it to come to rest, so the write is left to hide().
    FlushEvents();
    const QString left = FrameText(first);
    first.hide();
    EXPECT_EQ(Pref(kFrameKey), left);

    VizuProgressDialog next(session);
    next.SetProperties(VizuProgressDialogProperties());
    next.Show();
    EXPECT_EQ(FrameText(next), left);
    EXPECT_EQ(next.size(), QSize(200, 95)) << "the size is the window's own";
}

TEST_F(ProgressWindowFrame, WithoutASessionNothingIsRestoredOrKept)
{
    VizuProgressDialog window(nullptr);
    window.move(50, 60);
    window.Show();
    // Without a session Show() doesn't centre the window either; it stays where it was put.
    EXPECT_EQ(window.pos(), QPoint(50, 60));
    window.move(70, 80);
    FlushEvents();
    QTest::qWait(400);
    window.hide();
    EXPECT_FALSE(Kept());
}

} // namespace

// A progress window never covers a dialog or an alert: it steps aside while one is open and
// comes back at the next Show once the last one has closed.
TEST_F(ProgressWindow, StepsAsideWhileADialogIsOpen)
{
    VizuProgressDialog progress(nullptr);
    progress.Show();
    ASSERT_TRUE(progress.isVisible());
    {
        VizuDialog_Message first;
        first.show();
        EXPECT_FALSE(progress.isVisible());
        VizuDialog_Message second;
        second.show();
        // The second dialog is still open, so closing one of them must not be taken as the end of
        // all.
        first.hide();
        // The task timer's next tick asks again while the other dialog is still open.
        progress.Show();
        EXPECT_FALSE(progress.isVisible());
        second.hide();
    }
    progress.Show();
    EXPECT_TRUE(progress.isVisible());
    {
        // A dialog that goes while it still shows counts as closed too.
        auto dialog = std::make_unique<VizuDialog_Message>();
        // The dialog is destroyed at the end of this scope without a hide() before it, and must
        // still stop holding the progress window back.
        dialog->show();
        EXPECT_FALSE(progress.isVisible());
    }
    progress.Show();
    EXPECT_TRUE(progress.isVisible());
}
