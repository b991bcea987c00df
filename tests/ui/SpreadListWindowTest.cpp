// The spread list (window kSpreadList) on hand-made packages: the cells of the
// thumbnails, the two panes, the current spread's outline, clicks, the wheel
// and scrolling the current spread into view.

#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"
#include "library/ui/VizuCanvas.h"
#include "ListWindowsTestSupport.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"

#include <QGroupBox>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using listwindowstest::ListPreferences;
using listwindowstest::ListWindowsFixture;
using listwindowstest::SizedPackageEntries;
using listwindowstest::SpreadSizes;

// Preference that brings up the master pane. Tests set it before loading, or later together with a
// change flag and a message.
const QString kIncludeMasters = QStringLiteral("QM1.2.2_IncludeMasterSpreadStories");

// A spread whose pages gave no picture.
class NoPreviewSpread : public QMSpread
{
public:
    // A null image is what makes the list draw its placeholder.
    QImage GetSpreadPicture() override { return {}; }
};

// Tests set sizes and preferences, load a package, call Show() and then read the window's entries,
// canvas buffers and scroll bar. The expected numbers follow from a thumbnail of 119 by 84 pixels,
// a label area of 15 below it and a top padding of 20.
class SpreadListFixture : public ListWindowsFixture
{
protected:
    void LoadSizes(const SpreadSizes& sizes) { Load(SizedPackageEntries(sizes)); }
    // With the master pane showing, the spreads' canvas is 120 pixels high and holds one row.
    void LoadWithMasterPane()
    {
        // Set ahead of the load, so the window finds the preference in place when it first fills
        // its panes.
        ListPreferences::Set(kIncludeMasters, true);
        LoadSizes({});
    }
    QMSpreadListWindow* List() const { return Window<QMSpreadListWindow>(); }
    void Show()
    {
        ShowWindow(QMSpreadListWindow::kWindowID);
        ASSERT_TRUE(List()->isVisible());
    }
    // The content (below the menu bar) made this tall.
    void SetContentHeight(int height)
    {
        QMSpreadListWindow* window = List();
        // The menu bar takes its height from the window, so the difference is added back: with a
        // bar of 25 pixels, a content height of 355 makes the window 380 high. Events are then
        // processed so that the new layout is in place when the test reads it.
        const int bar = window->height() - window->centralWidget()->height();
        window->resize(window->width(), height + bar);
        QApplication::processEvents();
    }
    static QStringList Ids(const std::vector<QMSpreadListWindow::Entry>& entries)
    {
        QStringList ids;
        for (const auto& entry : entries)
            ids << entry.id;
        return ids;
    }
    QString CurrentSpread() const { return Spreads()->GetCurrentID().ToText(); }
};

TEST_F(SpreadListFixture, TheLargestSpreadSizesEveryCellAndTheLonePageStartsAtTheCentre)
{
    LoadSizes({});
    Show();
    QMSpreadListWindow* window = List();
    // The two-page spread sets the size for both cells. Each image adds the 15 label pixels to the
    // height, 84 + 15 = 99, which is also where the second row starts.
    EXPECT_EQ(window->SpreadWidth(), 119);
    EXPECT_EQ(window->SpreadHeight(), 84);
    const auto& entries = window->Entries(QMSpreadListWindow::kSpreadsPane);
    ASSERT_EQ(Ids(entries), QStringList({"ub0", "uc0"}));
    for (const auto& entry : entries)
        EXPECT_EQ(entry.image.size(), QSize(119, 99)) << entry.id.toStdString();
    // The first spread has one page of a facing-pages document: a right-hand page.
    EXPECT_EQ(entries[0].position->GetX(), 0);
    EXPECT_EQ(entries[0].position->GetY(), 0);
    // Positions are measured from the centre line, x 0. A spread 119 wide starts at -59, half its
    // width rounded towards zero; the lone page is 59 wide and fills the right half from 0.
    EXPECT_EQ(entries[1].position->GetX(), -59);
    EXPECT_EQ(entries[1].position->GetY(), 99);
    EXPECT_EQ(entries[1].bounds->cp_X1(), -59);
    EXPECT_EQ(entries[1].bounds->GetWidth(), 119);
    EXPECT_EQ(entries[1].bounds->cp_Y1(), 99);
    // The bounds cover the thumbnail without its label, 84 and not 99 high, so a click on the
    // label misses them.
    EXPECT_EQ(entries[1].bounds->GetHeight(), 84);
    EXPECT_EQ(entries[0].bounds->GetWidth(), 59);
    EXPECT_FALSE(assignment->HasChangedFor(8));
    EXPECT_FALSE(assignment->HasChangedFor(9));
    // Qt keeps the "[*]" mark for unsaved changes in the title string, so it is taken out before
    // comparing.
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Spreads"));
}

// One document layout and the left edge expected for its first spread, measured from the centre
// line.
struct FirstSpreadCase
{
    bool facingPages;
    int firstPages;
    double x;
};

class FirstSpreadPlace : public SpreadListFixture, public ::testing::WithParamInterface<FirstSpreadCase>
{
};

TEST_P(FirstSpreadPlace, OnlyALoneFacingPageStartsAtTheCentre)
{
    SpreadSizes sizes;
    sizes.firstPages = GetParam().firstPages;
    sizes.facingPages = GetParam().facingPages;
    LoadSizes(sizes);
    Show();
    const auto& entries = List()->Entries(QMSpreadListWindow::kSpreadsPane);
    // Stops the test before entries[0] is read from an empty list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].position->GetX(), GetParam().x);
    EXPECT_EQ(entries[0].bounds->cp_X1(), GetParam().x);
}

// Only the first case starts at 0. Two pages, or a single page in a document without facing pages,
// start at the cell's left edge, -59.
INSTANTIATE_TEST_SUITE_P(Cases, FirstSpreadPlace,
                         ::testing::Values(FirstSpreadCase{true, 1, 0}, FirstSpreadCase{true, 2, -59},
                                           FirstSpreadCase{false, 1, -59}));

TEST_F(SpreadListFixture, MasterSpreadsCountForTheCellsWhileTheirPaneIsHidden)
{
    SpreadSizes sizes;
    sizes.masterPages = 3;
    LoadSizes(sizes);
    Show();
    QMSpreadListWindow* window = List();
    // The hidden three-page master is the widest spread: one and a half times the two-page width,
    // 178.5, cut to 178.
    EXPECT_EQ(window->SpreadWidth(), 178);
    EXPECT_TRUE(window->Entries(QMSpreadListWindow::kMasterSpreadsPane).empty());
    EXPECT_TRUE(window->grbLayoutMaster()->isHidden());
    // The spreads box took the master box's place and height.
    EXPECT_EQ(window->grbLayout()->geometry(), QRect(5, 5, 255, 330));

    ListPreferences::Set(kIncludeMasters, true);
    // The flag is raised before the message goes out, so it is already set when the window handles
    // the message and fills the master pane.
    assignment->SetChanged(QMAssignment::kChangedSpreadPictures, true);
    Notify(QStringLiteral("Included master spreads."));
    EXPECT_EQ(Ids(window->Entries(QMSpreadListWindow::kMasterSpreadsPane)), QStringList({"ua0"}));
    EXPECT_FALSE(window->grbLayoutMaster()->isHidden());
    // The bottom edge stays where it was, 5 + 330 = 175 + 160 = 335; the top moves down by 170 and
    // the height shrinks by as much.
    EXPECT_EQ(window->grbLayout()->geometry(), QRect(5, 175, 255, 160));
}

TEST_F(SpreadListFixture, HidingTheMasterPaneTwiceMovesTheSpreadsBoxOnce)
{
    LoadWithMasterPane();
    Show();
    QMSpreadListWindow* window = List();
    ASSERT_FALSE(window->grbLayoutMaster()->isHidden());
    window->ShowMasterSpreads(false);
    // Must change nothing. Moving the box up by 170 a second time would put its top at -165 and
    // make it 500 high.
    window->ShowMasterSpreads(false);
    EXPECT_EQ(window->grbLayout()->geometry(), QRect(5, 5, 255, 330));
    window->ShowMasterSpreads(true);
    EXPECT_EQ(window->grbLayout()->geometry(), QRect(5, 175, 255, 160));
}

TEST_F(SpreadListFixture, SpreadsBelow200UnitsGiveOneWarningAndNoRows)
{
    SpreadSizes sizes;
    // Thumbnails are a tenth of the page units, so two pages of 90 give a width of 18, below the
    // minimum of 20.
    sizes.pageWidth = 90;
    sizes.pageHeight = 90;
    LoadSizes(sizes);
    // Begun after the load, so the messages read below are those of showing the window.
    VizuModule_Log::TestCapture log;
    Show();
    QStringList warnings;
    // Other classes may warn too; just the list window's own lines are compared, and exactly one
    // is expected.
    for (const QString& line : log.Messages(VizuModule_Log::e_Level::Warning))
        if (line.startsWith(QStringLiteral("QMSpreadListWindow."))) warnings << line;
    EXPECT_EQ(warnings, QStringList({"QMSpreadListWindow.UpdateSpreads : Spread Width is less than the "
                                     "minimum [20]."}));
    EXPECT_TRUE(List()->Entries(QMSpreadListWindow::kSpreadsPane).empty());
    EXPECT_FALSE(assignment->HasChangedFor(8));
}

TEST_F(SpreadListFixture, ASpreadWithoutPictureShowsTheRedPlaceholder)
{
    LoadSizes({});
    const auto parsed = modeltest::Parse(listwindowstest::SizedSpreadXml("uz0", 2, 595, 842), "Spread");
    auto blank = std::make_shared<NoPreviewSpread>();
    blank->Constructor(parsed.element);
    // Added before Show(), so the blank spread is among the entries when the window first draws
    // them.
    Spreads()->AddData(blank, false);
    Show();
    const auto& entries = List()->Entries(QMSpreadListWindow::kSpreadsPane);
    const auto found =
        std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.id == "uz0"; });
    // Checked before the iterator is used, as the end iterator must not be dereferenced.
    ASSERT_NE(found, entries.end());
    // Inside the thumbnail, away from the text; the outline is black.
    EXPECT_EQ(found->image.pixelColor(10, 10), QColor(0xFF, 0x74, 0x77));
    EXPECT_EQ(found->image.pixelColor(0, 0), QColor(Qt::black));
    // "???" in black about the middle.
    int dark = 0;
    // Glyph shapes vary with the installed fonts, so dark pixels are counted in an area instead of
    // being checked one by one. The red background has a lightness of about 185, (255 + 116) / 2,
    // and cannot fall below the limit of 80.
    for (int x = 40; x < 80; ++x)
        for (int y = 20; y < 45; ++y)
            if (found->image.pixelColor(x, y).lightness() < 80) ++dark;
    EXPECT_GT(dark, 0);
}

TEST_F(SpreadListFixture, TheCurrentSpreadIsOutlinedInDarkBlueThreePixelsWide)
{
    LoadWithMasterPane();
    Show();
    ASSERT_EQ(CurrentSpread(), QStringLiteral("ub0"));
    const QImage& buffer = List()->CanvasBuffer(QMSpreadListWindow::kSpreadsPane);
    ASSERT_FALSE(buffer.isNull());
    // Rows do not fit: the bar narrows the drawable width to 220, so x 0 lies at 110.
    ASSERT_FALSE(List()->scbLayout()->isHidden());
    const QColor blue(0x00, 0x28, 0x7C);
    // y 60 lies within the first thumbnail, which reaches from 20 to 104, so these three pixels
    // cross its left outline; x 113 is already inside the picture.
    for (const int x : {110, 111, 112})
        EXPECT_EQ(buffer.pixelColor(x, 60), blue) << x;
    EXPECT_NE(buffer.pixelColor(113, 60), blue);
    // The label area below it keeps no outline.
    EXPECT_NE(buffer.pixelColor(111, 20 + 84 + 5), blue);
}

TEST_F(SpreadListFixture, AClickOnAThumbnailMakesItsSpreadCurrentAndThePreviewLearnsIt)
{
    LoadSizes({});
    Show();
    QMSpreadListWindow* window = List();
    // Both rows fit: no bar, the centre at 117.
    ASSERT_TRUE(window->scbLayout()->isHidden());
    // Another registered window of the assignment, used to see that the message reaches more than
    // the session.
    auto* least = dynamic_cast<QMAssignmentWindow*>(
        VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMWindowID::kPreview));
    ASSERT_NE(least, nullptr);

    // The label area under the second thumbnail selects nothing.
    QTest::mouseClick(window->cnvLayout(), Qt::LeftButton, {}, QPoint(100, 20 + 99 + 84 + 5));
    EXPECT_EQ(CurrentSpread(), QStringLiteral("ub0"));
    EXPECT_TRUE(session->messages.isEmpty());

    // y 159 is 40 pixels into the second thumbnail, and x 100 lies between its edges at 58 and
    // 177.
    QTest::mouseClick(window->cnvLayout(), Qt::LeftButton, {}, QPoint(100, 20 + 99 + 40));
    EXPECT_EQ(CurrentSpread(), QStringLiteral("uc0"));
    EXPECT_EQ(session->messages, QStringList({"Set Spread uc0"}));
    EXPECT_TRUE(least->Messages().contains(QStringLiteral("Set Spread uc0")));
    const QImage& buffer = window->CanvasBuffer(QMSpreadListWindow::kSpreadsPane);
    // x 59 is the second pixel of the outline, whose left edge is at 117 - 59 = 58, so the click
    // has also redrawn the buffer.
    EXPECT_EQ(buffer.pixelColor(117 - 59 + 1, 20 + 99 + 40), QColor(0x00, 0x28, 0x7C));

    // The current spread again: nothing is sent.
    session->messages.clear();
    QTest::mouseClick(window->cnvLayout(), Qt::LeftButton, {}, QPoint(100, 20 + 99 + 40));
    EXPECT_TRUE(session->messages.isEmpty());
}

TEST_F(SpreadListFixture, OneWheelNotchMovesTheListTwoPixels)
{
    LoadWithMasterPane();
    Show();
    QScrollBar* bar = List()->scbLayout();
    // Two rows of 99 and the top padding of 20 make 218 pixels; the canvas shows 120 of them,
    // which leaves 98 to scroll.
    ASSERT_EQ(bar->maximum(), 2 * 99 + 20 - 120);
    ASSERT_EQ(bar->value(), 0);
    // Sends a vertical turn straight to the canvas. Qt counts one notch as 120, and a negative
    // angle moves down the list. sendEvent handles the event before returning, so a local event
    // object is enough.
    const auto turn = [this](int angle) {
        QWheelEvent wheel(QPointF(50, 50), List()->cnvLayout()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(List()->cnvLayout(), &wheel);
    };
    turn(-120);
    EXPECT_EQ(bar->value(), 2);
    // A hundred notches would lead to 2 + 200 = 202, so the bar has to stop at its maximum of 98.
    turn(-120 * 100);
    EXPECT_EQ(bar->value(), bar->maximum());
    turn(120);
    EXPECT_EQ(bar->value(), bar->maximum() - 2);
}

TEST_F(SpreadListFixture, TheCurrentSpreadScrollsIntoViewFromBelowAndAbove)
{
    LoadWithMasterPane();
    Show();
    QScrollBar* bar = List()->scbLayout();
    // The selection alone moves the bar; the test sends no message.
    Spreads()->SelectCurrentByID(Variant(QStringLiteral("uc0")));
    // Its bottom padding ends at the canvas bottom: 20 + 99 + 84 + 15 - 120.
    EXPECT_EQ(bar->value(), 98);
    // Needs the list scrolled down by the step before. The value ends at 20 and not 0, because the
    // thumbnail's own top is brought to the edge and the padding above it stays out of view.
    Spreads()->SelectCurrentByID(Variant(QStringLiteral("ub0")));
    // Its top comes to the canvas top.
    EXPECT_EQ(bar->value(), 20);
}

TEST_F(SpreadListFixture, TheScrollBarShowsOnlyWhileTheRowsDoNotFit)
{
    LoadWithMasterPane();
    Show();
    EXPECT_FALSE(List()->scbLayout()->isHidden());
    // The rows need 218 pixels and the canvas starts with 120, so the bar is there at first.
    // Growing the window and shrinking it again checks the change in both directions.
    SetContentHeight(500);
    EXPECT_TRUE(List()->scbLayout()->isHidden());
    SetContentHeight(355);
    EXPECT_FALSE(List()->scbLayout()->isHidden());
}

} // namespace
