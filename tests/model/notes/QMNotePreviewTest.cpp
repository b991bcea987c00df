// Note boxes: the default boxes' cascade, the stored form laid on a spread and
// taken back (at another zoom too), the hit test's edges, copies, and what a
// box draws, probed on the pixels.
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "model/NotesTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace notestest;

namespace {

class QMNotePreviewTest : public NotesFixture
{
};

// A box of the colour at (100, 100), width × height on a 400 × 300 surface.
QMNotePreviewPtr Box(double width, double height, Color background, const QString& text = {})
{
    const QMNotePreviewPtr box = QMNotePreview::New();
    box->SetGraphicsWidth(400);
    box->SetGraphicsHeight(300);
    box->MoveTo(100, 100);
    box->ResizeTo(width, height);
    box->cp_Background(background);
    box->cp_TextColor(Color::FromPacked(0x000000));
    box->cp_Text(text);
    return box;
}

bool Near(const QColor& found, int red, int green, int blue, int tolerance = 3)
{
    return std::abs(found.red() - red) <= tolerance && std::abs(found.green() - green) <= tolerance &&
           std::abs(found.blue() - blue) <= tolerance;
}

// The channel over white with the opacity (0 to 1).
int Over(int channel, double opacity)
{
    return static_cast<int>(std::lround(channel * opacity + 255 * (1 - opacity)));
}

// The rectangle of dark pixels (text) inside the area.
QRect DarkIn(const QImage& image, const QRect& area)
{
    QRect dark;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < 100) dark |= QRect(x, y, 1, 1);
    return dark;
}

std::vector<double> Edges(const QMNotePtr& note)
{
    const auto bounds = note->cp_Bounds();
    return {bounds->GetLeft(), bounds->GetTop(), bounds->GetRight(), bounds->GetBottom()};
}

} // namespace

TEST_F(QMNotePreviewTest, NewBoxesCascadeOnAFourHundredPointSquare)
{
    for (const bool german : {false, true}) {
        modeltest::UseLanguage(german);
        CascadeReset::Reset();
        for (int n = 1; n <= 3; ++n) {
            const QMNotePreviewPtr box = QMNotePreview::GetDefault();
            EXPECT_DOUBLE_EQ(box->cp_ALeft(), 10.0 * n);
            EXPECT_DOUBLE_EQ(box->cp_ATop(), 10.0 * n);
            EXPECT_DOUBLE_EQ(box->cp_AWidth(), 70);
            EXPECT_DOUBLE_EQ(box->cp_AHeight(), 70);
            EXPECT_DOUBLE_EQ(box->cp_Left()->GetRel(), 10.0 * n / 400);
            EXPECT_TRUE(box->cp_LockLeft() && box->cp_LockTop() && box->cp_LockWidth() &&
                        box->cp_LockHeight());
            EXPECT_FALSE(box->cp_LockRight() || box->cp_LockBottom());
            EXPECT_EQ(box->cp_Background(), Color::FromPacked(0xFFE916));
            EXPECT_EQ(box->cp_TextColor(), Color::FromPacked(0x000000));
            EXPECT_EQ(box->cp_Text(),
                      german ? QStringLiteral("Neue Notiz...") : QStringLiteral("New note..."));
        }
    }
    // A new note takes the next box; laid on a larger surface it keeps its
    // size and follows with its position.
    const QMNotePtr note = QMNote::New(2, Spreads());
    const QMNotePreviewPtr box = note->cp_Preview();
    EXPECT_DOUBLE_EQ(box->cp_ALeft(), 40);
    box->SetGraphicsWidth(800);
    box->SetGraphicsHeight(1200);
    EXPECT_DOUBLE_EQ(box->cp_ALeft(), 80);
    EXPECT_DOUBLE_EQ(box->cp_ATop(), 120);
    EXPECT_DOUBLE_EQ(box->cp_AWidth(), 70);
    EXPECT_DOUBLE_EQ(box->cp_AHeight(), 70);
}

TEST_F(QMNotePreviewTest, TheStoredFormComesBackFromTheBox)
{
    struct Case
    {
        int spread;
        std::vector<double> edges;
    };
    for (const Case& c : std::vector<Case>{{1, {20, 30, 220, 130}},
                                           {2, {700.25, 100.5, 900.75, 250.125}},
                                           {0, {-3.5, -10, 40, 20}},
                                           {2, {0, 0, 1224, 792}}}) {
        const QMNotePtr note = Read(QStringLiteral("<Note id=\"1\" SpreadIdx=\"%1\" left=\"%2\" top=\"%3\" "
                                                   "right=\"%4\" bottom=\"%5\" Red=\"9\" Green=\"8\" "
                                                   "Blue=\"7\">Kept</Note>")
                                        .arg(c.spread)
                                        .arg(c.edges[0])
                                        .arg(c.edges[1])
                                        .arg(c.edges[2])
                                        .arg(c.edges[3]));
        const QMNotePreviewPtr box = note->cp_Preview();
        ASSERT_TRUE(box);
        // The box holds the rectangle in spread points.
        EXPECT_NEAR(box->cp_ALeft(), c.edges[0], 1e-9);
        EXPECT_NEAR(box->cp_AWidth(), c.edges[2] - c.edges[0], 1e-9);
        note->cp_Bounds()->SetLeft(-1);
        note->StorePreview(Spreads());
        modeltest::ExpectNear(Edges(note), c.edges);
        EXPECT_EQ(note->cp_Color(), Color::FromRGB(9, 8, 7));
        EXPECT_EQ(note->cp_Text(), QStringLiteral("Kept"));
    }
}

TEST_F(QMNotePreviewTest, ASizeMadeAtAnotherZoomIsStoredInPointsAndThePositionScales)
{
    // Spread 2 is 1224 × 792; drawn at half size the box is resized to 120 × 80.
    const QMNotePtr note =
        Read(QStringLiteral("<Note id=\"1\" SpreadIdx=\"2\" left=\"300\" top=\"200\" "
                            "right=\"400\" bottom=\"260\" Red=\"9\" Green=\"8\" Blue=\"7\"/>"));
    const QMNotePreviewPtr box = note->cp_Preview();
    box->SetGraphicsWidth(612);
    box->SetGraphicsHeight(396);
    EXPECT_DOUBLE_EQ(box->cp_ALeft(), 150);
    EXPECT_DOUBLE_EQ(box->cp_AWidth(), 100) << "the size stays as it is";
    box->ResizeTo(120, 80);
    note->StorePreview(Spreads());
    modeltest::ExpectNear(Edges(note), {300, 200, 420, 280});

    // Moved at twice the size: the position is halved on the way back.
    box->SetGraphicsWidth(2448);
    box->SetGraphicsHeight(1584);
    box->MoveTo(1000, 800);
    note->StorePreview(Spreads());
    modeltest::ExpectNear(Edges(note), {500, 400, 620, 480});

    // Colour and text come from the box, which keeps the spread's size.
    box->cp_Background(Color::FromPacked(0x123456));
    box->cp_Text(QStringLiteral("Changed"));
    note->StorePreview(Spreads());
    EXPECT_EQ(note->cp_Color(), Color::FromPacked(0x123456));
    EXPECT_EQ(note->cp_Text(), QStringLiteral("Changed"));
    EXPECT_DOUBLE_EQ(box->cp_ALeft(), 500);
}

TEST_F(QMNotePreviewTest, ThePartsOfTheBoxAHitFinds)
{
    struct Case
    {
        double x, y;
        bool inside;
    };
    // The box at (100, 100), 70 × 50; the delete square from 92.5 to 107.5.
    const QMNotePreviewPtr box = Box(70, 50, Color());
    for (const Case& c : std::vector<Case>{{100, 100, true},
                                           {170, 150, true},
                                           {170.01, 150, false},
                                           {135, 150.01, false},
                                           {92.5, 92.5, true},
                                           {107.5, 92.5, true},
                                           {92.4, 100, false},
                                           {92, 100, false},
                                           {107.6, 92.5, false},
                                           {100, 92.4, false}})
        EXPECT_EQ(box->Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;

    // A box of 5 × 5 is drawn 11 × 31, but is hit in its own 5 × 5 only.
    const QMNotePreviewPtr small = Box(5, 5, Color::FromPacked(0x3366CC));
    const QImage drawn = DrawnBox(small, 400, 300, 0, 0, 100, false);
    EXPECT_TRUE(Near(drawn.pixelColor(105, 115), 0x33, 0x66, 0xCC));
    EXPECT_TRUE(Near(drawn.pixelColor(109, 129), 0x33 + 80, 0x66 + 80, 255)) << "its resize square, clamped";
    EXPECT_FALSE(small->Contains(105, 115));
    EXPECT_TRUE(small->Contains(105, 105));
    EXPECT_TRUE(small->Contains(107, 100)) << "in the delete square";
    EXPECT_FALSE(small->Contains(105, 108));
}

TEST_F(QMNotePreviewTest, ACopyCarriesAllButTheHoverAndSelection)
{
    const QMNotePreviewPtr box = Box(70, 50, Color::FromPacked(0xABCDEF), QStringLiteral("Copied"));
    box->cp_NoteID(42);
    box->cp_TextColor(Color::FromPacked(0x010203));
    box->cp_HoverType(QMNotes::HoverDelete);
    box->cp_SelectedType(QMNotes::SelectedResize);
    box->cp_LockWidth(true);
    box->cp_SpreadID(QStringLiteral("uc0"));
    const auto copy = std::dynamic_pointer_cast<QMNotePreview>(box->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->cp_NoteID(), 42);
    EXPECT_EQ(copy->cp_Background(), Color::FromPacked(0xABCDEF));
    EXPECT_EQ(copy->cp_TextColor(), Color::FromPacked(0x010203));
    EXPECT_EQ(copy->cp_Text(), QStringLiteral("Copied"));
    EXPECT_EQ(copy->cp_SpreadID(), QStringLiteral("uc0"));
    EXPECT_TRUE(copy->cp_LockWidth());
    EXPECT_DOUBLE_EQ(copy->cp_ALeft(), 100);
    EXPECT_DOUBLE_EQ(copy->cp_AHeight(), 50);
    EXPECT_EQ(copy->cp_HoverType(), QMNotes::HoverNone);
    EXPECT_EQ(copy->cp_SelectedType(), QMNotes::SelectedNone);
    // Its own edges: moving the copy leaves the box.
    copy->MoveTo(5, 5);
    EXPECT_DOUBLE_EQ(box->cp_ALeft(), 100);
}

TEST_F(QMNotePreviewTest, OpacityMakesTheBoxTwoTranslucentLayers)
{
    struct Case
    {
        int32_t opacity;
        double layer; // the opacity of one layer
    };
    // An opacity below 20 is drawn as 20: never more than 80 % transparent.
    for (const Case& c :
         std::vector<Case>{{100, 1.0}, {150, 1.0}, {50, 0.5}, {20, 0.2}, {10, 0.2}, {-5, 0.2}}) {
        const QImage drawn =
            DrawnBox(Box(120, 80, Color::FromRGB(200, 100, 50)), 400, 300, 0, 0, c.opacity, false);
        const double both = 1 - (1 - c.layer) * (1 - c.layer);
        EXPECT_TRUE(Near(drawn.pixelColor(160, 150), Over(200, both), Over(100, both), Over(50, both)))
            << c.opacity << ": " << drawn.pixelColor(160, 150).name().toStdString();
    }
}

TEST_F(QMNotePreviewTest, TheShadowFallsFivePixelsRightAndBelowAsTheOpacityAllows)
{
    struct Case
    {
        int32_t opacity;
        int grey; // of the shadow over white
    };
    // 30 % black behind an opaque box, 15 % at transparency 25, none from 50 on.
    for (const Case& c : std::vector<Case>{{100, Over(0, 0.3)}, {75, Over(0, 0.15)}, {50, 255}, {10, 255}}) {
        const QImage drawn =
            DrawnBox(Box(120, 80, Color::FromRGB(200, 100, 50)), 400, 300, 0, 0, c.opacity, true);
        EXPECT_TRUE(Near(drawn.pixelColor(222, 150), c.grey, c.grey, c.grey)) << c.opacity;
        EXPECT_TRUE(Near(drawn.pixelColor(160, 182), c.grey, c.grey, c.grey)) << c.opacity;
        EXPECT_EQ(drawn.pixelColor(225, 150), QColor(Qt::white)) << c.opacity;
        EXPECT_EQ(drawn.pixelColor(160, 185), QColor(Qt::white)) << c.opacity;
    }
    const QImage flat = DrawnBox(Box(120, 80, Color::FromRGB(200, 100, 50)), 400, 300, 0, 0, 100, false);
    EXPECT_EQ(flat.pixelColor(222, 150), QColor(Qt::white));
}

TEST_F(QMNotePreviewTest, BorderResizeSquareAndDeleteDiscFollowTheState)
{
    struct Case
    {
        QMNotes::e_HoverType hover;
        QMNotes::e_SelectedType selected;
        int border; // shift of the border
        int disc;   // grey of the disc; -1: none
    };
    const std::vector<Case> cases{
        {QMNotes::HoverNone, QMNotes::SelectedNone, -20, -1},
        {QMNotes::HoverNote, QMNotes::SelectedNone, -80, -1},
        {QMNotes::HoverDelete, QMNotes::SelectedNone, -20, 102},
        {QMNotes::HoverNone, QMNotes::SelectedNote, -140, -1},
        {QMNotes::HoverNote, QMNotes::SelectedNote, -140, -1},
        {QMNotes::HoverNote, QMNotes::SelectedResize, -80, -1},
        {QMNotes::HoverDelete, QMNotes::SelectedDelete, -20, 34},
        {QMNotes::HoverNone, QMNotes::SelectedDelete, -20, 34},
    };
    const auto shifted = [](int channel, int shift) { return std::clamp(channel + shift, 0, 255); };
    for (const Color background : {Color::FromRGB(200, 100, 50), Color::FromRGB(30, 230, 250)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.hover << " " << c.selected << " on "
                                              << background.ToQColor().name().toStdString());
            const QMNotePreviewPtr box = Box(120, 80, background);
            box->cp_HoverType(c.hover);
            box->cp_SelectedType(c.selected);
            const QImage drawn = DrawnBox(box, 400, 300, 0, 0, 100, false);
            const auto expect = [&](const QPoint& p, int shift) {
                EXPECT_TRUE(Near(drawn.pixelColor(p), shifted(background.Red(), shift),
                                 shifted(background.Green(), shift), shifted(background.Blue(), shift), 0))
                    << p.x() << "," << p.y() << " " << drawn.pixelColor(p).name().toStdString();
            };
            expect({160, 100}, c.border);
            expect({219, 140}, c.border);
            // The resize square: filled lighter, outlined less light.
            expect({215, 175}, 80);
            expect({210, 175}, 40);
            expect({219, 175}, 40);
            // The disc, centred on the top left corner, outside the box too.
            if (c.disc < 0)
                EXPECT_EQ(drawn.pixelColor(99, 95), QColor(Qt::white));
            else
                EXPECT_TRUE(Near(drawn.pixelColor(99, 95), c.disc, c.disc, c.disc, 0))
                    << drawn.pixelColor(99, 95).name().toStdString();
            EXPECT_EQ(drawn.pixelColor(91, 99), QColor(Qt::white));
        }
    }
}

// A box's lines, in a fixed-width face where every sign is as wide: blanks
// and hyphens break a line; a word breaks inside only when it alone is wider
// than the box, and then between graphemes.
TEST_F(QMNotePreviewTest, LinesBreakAtBlanksAndHyphensAndWordsOnlyWhenTheyMustBetweenGraphemes)
{
    const PicturePtr picture = Picture::New(10, 10);
    Graphics g(*picture);
    g.SetTextFont(QStringLiteral("monospace"));
    g.SetTextSize(12);
    const double sign = g.StringWidth(QStringLiteral("m"));
    ASSERT_GT(sign, 0);
    ASSERT_DOUBLE_EQ(g.StringWidth(QStringLiteral("mmmm")), 4 * sign) << "not a fixed-width face";
    const QString accented = QStringLiteral("e\u0301");
    struct Case
    {
        const char* name;
        QString text;
        int signs; // that fit the width
        QStringList lines;
    };
    const Case cases[] = {
        {"a word that fits alone goes whole to the next line",
         QStringLiteral("Die Empfängerin: bitte"),
         12,
         {"Die", "Empfängerin:", "bitte"}},
        {"a word wider than the box breaks where the box ends",
         QStringLiteral("Recipient note: ok"),
         8,
         {"Recipien", "t note:", "ok"}},
        {"after a hyphen rather than inside a word",
         QStringLiteral("bitte Frettle-Set-Fenster"),
         14,
         {"bitte Frettle-", "Set-Fenster"}},
        {"a hyphenated word wider than the box at its hyphens first",
         QStringLiteral("Frettle-Set-Fenster"),
         8,
         {"Frettle-", "Set-", "Fenster"}},
        {"an accent stays with its letter",
         accented.repeated(6),
         4,
         {accented.repeated(4), accented.repeated(2)}},
        {"the text's own line ends stay, blanks in a row are one",
         QStringLiteral("one  two\nthree\r\n\rfour"),
         20,
         {"one two", "three", "", "four"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QMNotePreview::TextLines(g, c.text, c.signs * sign + 0.5), c.lines);
    }
}

TEST_F(QMNotePreviewTest, TheTextWrapsInsideTheBoxInAFixedWidthFace)
{
    const QString text = QStringLiteral("Check the caption on page three against the proof, please.");
    const QImage drawn =
        DrawnBox(Box(150, 60, Color::FromRGB(255, 255, 200), text), 400, 300, 0, 0, 100, false);
    // Inside the box: from 5 pixels in, the first baseline 14 below the top,
    // no line whose baseline passes 10 above the bottom.
    const QRect dark = DarkIn(drawn, QRect(0, 0, 400, 300));
    EXPECT_GE(dark.left(), 105);
    EXPECT_LE(dark.left(), 107);
    EXPECT_LE(dark.right(), 245);
    EXPECT_GE(dark.top(), 102);
    EXPECT_LE(dark.bottom(), 100 + 60 - 10 + 3);
    EXPECT_GT(dark.height(), 24) << "wrapped onto more than one line";

    // Fixed width: a line of narrow letters is as long as one of wide letters.
    const QRect narrow =
        DarkIn(DrawnBox(Box(200, 40, Color::FromRGB(255, 255, 255), QStringLiteral("iiiiiiii")), 400, 300, 0,
                        0, 100, false),
               QRect(100, 100, 200, 40));
    const QRect wide =
        DarkIn(DrawnBox(Box(200, 40, Color::FromRGB(255, 255, 255), QStringLiteral("MMMMMMMM")), 400, 300, 0,
                        0, 100, false),
               QRect(100, 100, 200, 40));
    EXPECT_NEAR(narrow.right(), wide.right(), 6);

    // A word wider than the box goes on over the next line, inside the box,
    // rather than being cut to a few letters.
    const QRect broken = DarkIn(
        DrawnBox(Box(70, 70, Color::FromRGB(255, 255, 255), QStringLiteral("Empfängerinnen überschreiben")),
                 400, 300, 0, 0, 100, false),
        QRect(100, 100, 70, 70));
    EXPECT_GT(broken.height(), 3 * 12) << "four lines of the two long words";
    EXPECT_LE(broken.right(), 100 + 70 - 5);

    // A box offset in the graphics, and one of all-zero fractions, which is not drawn.
    const QImage moved = DrawnBox(Box(120, 80, Color::FromRGB(0, 0, 255)), 400, 300, 50, 20, 100, false);
    EXPECT_TRUE(Near(moved.pixelColor(200, 170), 0, 0, 255, 0));
    EXPECT_EQ(moved.pixelColor(160, 110), QColor(Qt::white));
    const QMNotePreviewPtr zero = Box(120, 80, Color::FromRGB(0, 0, 255));
    for (const auto& edge : {zero->cp_Left(), zero->cp_Top(), zero->cp_Right(), zero->cp_Bottom()})
        edge->SetRel(0);
    EXPECT_EQ(DarkIn(DrawnBox(zero, 400, 300, 0, 0, 100, false), QRect(0, 0, 400, 300)), QRect());
}
