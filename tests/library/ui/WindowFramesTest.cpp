// Keeping frames on screens, over screen rectangles alone, and loading saved
// frames into a window that is never shown.

#include "library/geometry/VizuBounds.h"
#include "WindowTestSupport.h"

#include <QWidget>

namespace {

using namespace windowtest;
namespace WM = VizuModule_WindowManager;
using WM::Frame;
using WM::ScreenAreas;

const QRect kFirst(0, 0, 1280, 1024);
const QRect kSecond(1280, 0, 1024, 768);

Frame MakeFrame(int32_t left, int32_t top, int32_t width, int32_t height)
{
    Frame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    return frame;
}

struct CorrectCase
{
    const char* what;
    Frame frame;
    ScreenAreas screens;
    QRect expected;
    const char* warning;
};

class CorrectDimensionsTable : public ::testing::TestWithParam<CorrectCase>
{
protected:
    VizuModule_Log::TestCapture log;
};

TEST_P(CorrectDimensionsTable, KeepsTheWindowOnAScreen)
{
    const CorrectCase& c = GetParam();
    const Frame corrected = WM::CorrectDimensions(c.frame, c.screens);
    EXPECT_EQ(QRect(corrected.left, corrected.top, corrected.width, corrected.height), c.expected) << c.what;
    const QStringList warnings = log.Messages(VizuModule_Log::e_Level::Warning);
    if (c.warning[0] == '\0')
        EXPECT_TRUE(warnings.isEmpty()) << c.what;
    else
        EXPECT_EQ(warnings, QStringList{QString::fromUtf8(c.warning)}) << c.what;
}

Frame Limited(Frame frame, int32_t minWidth, int32_t maxWidth, int32_t minHeight, int32_t maxHeight)
{
    frame.minWidth = minWidth;
    frame.maxWidth = maxWidth;
    frame.minHeight = minHeight;
    frame.maxHeight = maxHeight;
    frame.title = QStringLiteral("Story List");
    return frame;
}

Frame WithTitleBar(Frame frame, int32_t height)
{
    frame.titleBarHeight = height;
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CorrectDimensionsTable,
    ::testing::Values(
        CorrectCase{"inside stays", MakeFrame(100, 100, 300, 200), {kFirst}, QRect(100, 100, 300, 200), ""},
        CorrectCase{"right edge 5 short of the area's snaps to it",
                    MakeFrame(975, 100, 300, 200),
                    {kFirst},
                    QRect(980, 100, 300, 200),
                    ""},
        CorrectCase{"left edge 5 inside the area's snaps to it",
                    MakeFrame(5, 100, 300, 200),
                    {kFirst},
                    QRect(0, 100, 300, 200),
                    ""},
        CorrectCase{"bottom edge 5 short snaps",
                    MakeFrame(100, 819, 300, 200),
                    {kFirst},
                    QRect(100, 824, 300, 200),
                    ""},
        CorrectCase{"right edge 20 right of the area's left: 30 pixels stay",
                    MakeFrame(-280, 100, 300, 200),
                    {kFirst},
                    QRect(-270, 100, 300, 200),
                    ""},
        CorrectCase{"out past the right edge: 30 pixels stay",
                    MakeFrame(1270, 100, 300, 200),
                    {kFirst},
                    QRect(1250, 100, 300, 200),
                    ""},
        CorrectCase{"above the area: the top edge comes back into it",
                    MakeFrame(100, -150, 300, 200),
                    {kFirst},
                    QRect(100, 0, 300, 200),
                    ""},
        CorrectCase{"below the area: the top edge stays on it",
                    MakeFrame(100, 1500, 300, 200),
                    {kFirst},
                    QRect(100, 1024, 300, 200),
                    ""},
        CorrectCase{"wider than the area: as wide as the area, left from the former width",
                    MakeFrame(100, 100, 1500, 200),
                    {kFirst},
                    QRect(100, 100, 1280, 200),
                    ""},
        CorrectCase{"wider than the area with a larger minimum",
                    Limited(MakeFrame(100, 100, 1500, 200), 1400, 16777215, 0, 16777215),
                    {kFirst},
                    QRect(100, 100, 1400, 200),
                    ""},
        CorrectCase{
            "maximum width below the minimum ends at the minimum",
            Limited(MakeFrame(100, 100, 350, 200), 400, 300, 0, 16777215),
            {kFirst},
            QRect(100, 100, 400, 200),
            "VizuModule_WindowManager.CorrectDimensions : The window has a max width less than the min "
            "width: Story List"},
        CorrectCase{
            "maximum height below the minimum ends at the minimum",
            Limited(MakeFrame(100, 100, 300, 200), 0, 16777215, 250, 150),
            {kFirst},
            QRect(100, 100, 300, 250),
            "VizuModule_WindowManager.CorrectDimensions : The window has a max height less than the min "
            "height: Story List"},
        CorrectCase{"on the second screen stays there",
                    MakeFrame(1400, 100, 300, 200),
                    {kFirst, kSecond},
                    QRect(1400, 100, 300, 200),
                    ""},
        CorrectCase{"a top corner on the second screen is enough",
                    MakeFrame(1100, 100, 300, 200),
                    {kFirst, kSecond},
                    QRect(1100, 100, 300, 200),
                    ""},
        CorrectCase{"the second screen gone: back onto the first",
                    MakeFrame(1400, 100, 300, 200),
                    {kFirst},
                    QRect(1250, 100, 300, 200),
                    ""},
        CorrectCase{"on no screen: onto the nearest centre",
                    MakeFrame(1400, 400, 200, 200),
                    {QRect(0, 0, 1000, 1000), QRect(2100, 0, 1000, 1000)},
                    QRect(970, 400, 200, 200),
                    ""},
        CorrectCase{"on no screen, two equally near: onto the later screen",
                    MakeFrame(1400, 400, 200, 200),
                    {QRect(0, 0, 1000, 1000), QRect(2000, 0, 1000, 1000)},
                    QRect(1830, 400, 200, 200),
                    ""},
        CorrectCase{"the title bar stays below the area's top",
                    WithTitleBar(MakeFrame(100, 0, 300, 200), 22),
                    {kFirst},
                    QRect(100, 22, 300, 200),
                    ""},
        CorrectCase{
            "no screen: unchanged", MakeFrame(100, 100, 300, 200), {}, QRect(100, 100, 300, 200), ""}));

TEST(WindowFrames, CentredOnTheNearestScreenWithItsSize)
{
    const Frame centred = WM::CenterDimensions(MakeFrame(1500, 50, 301, 201), {kFirst, kSecond});
    // The second screen's centre is (1792, 384); halves drop their fraction.
    EXPECT_EQ(QRect(centred.left, centred.top, centred.width, centred.height), QRect(1641, 283, 301, 201));
}

TEST(WindowFrames, WithoutAScreenNothingIsFoundAndTheCheckLogs)
{
    VizuModule_Log::TestCapture log;
    EXPECT_EQ(WM::GetScreenBounds(WM::e_BoundsType::Nearest, MakeFrame(0, 0, 10, 10), {}), nullptr);
    WM::CenterDimensions(MakeFrame(0, 0, 10, 10), {});
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Error,
                             QStringLiteral("VizuModule_WindowManager.CenterDimensions : Screen Is nil.")));
}

// ---- Saved frames applied to a window that is never shown ------------------

class SavedFrames : public WindowManagerFixture
{
protected:
    void SetUp() override
    {
        WindowManagerFixture::SetUp();
        WM::Testing::SetScreenAreas(ScreenAreas{kFirst});
        window.setMinimumSize(200, 0);
        window.setGeometry(100, 100, 400, 300);
    }
    QRect Load(const QString& saved, bool positionOnly = false)
    {
        VizuModule_Preferences::SetUserPref(QStringLiteral("Test_WindowPosition_Document"), false, false,
                                            saved);
        WM::LoadWindowDimensions(subject.get(), &window, 10, positionOnly);
        return window.geometry();
    }

    QWidget window;
};

TEST_F(SavedFrames, AppliedAndCorrected)
{
    struct Case
    {
        const char* saved;
        bool positionOnly;
        QRect expected;
    } cases[] = {
        {"120;80;640;480", false, QRect(120, 80, 640, 480)},
        // Read as four times -1, so width and height 1: the correction gives the
        // window its minimum width inside the screen area.
        {"10;20;300", false, QRect(29, 29, 200, 1)},
        {"10;20;0;50", false, QRect(29, 20, 200, 50)},
        {"not;a;frame;text", false, QRect(29, 29, 200, 1)},
        {"2000;100;640;480", false, QRect(1250, 100, 640, 480)},
        // The size stays the window's own, but is still limited to the screen.
        {"50;60;10;10", true, QRect(50, 60, 640, 480)},
    };
    for (const Case& c : cases) {
        window.setGeometry(100, 100, 640, 480);
        EXPECT_EQ(Load(QString::fromUtf8(c.saved), c.positionOnly), c.expected) << c.saved;
    }
    window.setGeometry(100, 100, 2000, 480);
    EXPECT_EQ(Load(QStringLiteral("70;60;5;5"), true), QRect(70, 60, 1280, 480));
}

TEST_F(SavedFrames, WithoutAFrameTheWindowKeepsItsPlaceAndAGlobalFloatingOneIsCentred)
{
    EXPECT_EQ(Load(QString()), QRect(100, 100, 400, 300));
    EXPECT_EQ(Logged(QStringLiteral("Couldn't find user pref key")), 0);

    WM::LoadWindowDimensions(subject.get(), &window, 7, false);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 400, 300));
    EXPECT_EQ(
        Logged(QStringLiteral("VizuModule_WindowManager.LoadWindowDimensions : Couldn't find user pref key: "
                              "Window_7_Dimensions")),
        1);

    QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    tool.setGeometry(5, 5, 200, 100);
    WM::LoadWindowDimensions(subject.get(), &tool, 11, false);
    EXPECT_EQ(tool.geometry(), QRect(540, 462, 200, 100));
    tool.setGeometry(5, 5, 200, 100);
    WM::LoadWindowDimensions(subject.get(), &tool, Variant(), false);
    EXPECT_EQ(tool.geometry(), QRect(540, 462, 200, 100));

    // A palette, a floating window that does not stay above every other, opens where it was put.
    QWidget palette(nullptr, Qt::Tool);
    EXPECT_EQ(WM::GetFrameType(&palette), WM::kFrameTypeFloatingWindow);
    palette.setGeometry(5, 5, 200, 100);
    WM::LoadWindowDimensions(subject.get(), &palette, 12, false);
    EXPECT_EQ(palette.geometry(), QRect(5, 5, 200, 100));

    WM::LoadWindowDimensions(subject.get(), &window, Variant(), false);
    EXPECT_EQ(Logged(QStringLiteral("LoadWindowDimensions : Couldn't set window dimensions.")), 1);
}

TEST_F(SavedFrames, SavingCorrectsFirstAndWritesTheFrameText)
{
    window.setGeometry(1275, 100, 400, 300);
    WM::SaveWindowDimensions(subject.get(), &window, 10);
    EXPECT_EQ(window.geometry(), QRect(1250, 100, 400, 300));
    EXPECT_EQ(Pref(QStringLiteral("Test_WindowPosition_Document")), QStringLiteral("1250;100;400;300"));
}

TEST_F(SavedFrames, ANilWindowIsLogged)
{
    WM::CorrectDimensions(static_cast<QWidget*>(nullptr));
    WM::SetTitle(nullptr, QStringLiteral("x"));
    EXPECT_EQ(Logged(QStringLiteral("VizuModule_WindowManager.CorrectDimensions : Window Is nil.")), 1);
    EXPECT_EQ(Logged(QStringLiteral("VizuModule_WindowManager.SetTitle : Window Is nil.")), 1);
}

} // namespace
