// Pages as the layout application draws them, in the PDF (read back with
// pdftotext, pdffonts and pdftoppm) and in the JPEG previews: layers stacked
// from the first listed up, a layer added by a script in front and kept
// there, non-printing layers and items left out of the PDF only, colours
// through colour management, fonts as fontconfig matches them, and shapes
// pasted into frames and groups; fonts that are missing logged once each,
// their substitutes of their own kind, a document's own fonts beside it, and
// the first baseline where the face's typographic ascent puts it.
#include "InProcessHost.h"
#include "layouthost/HostFonts.h"
#include "LittleCmsOracle.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/MadeFont.h"
#include "tests/common/PageImages.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <vector>

using layouthost::HostColorSpaces::Space;
using qmtest::DarkPixels;
using qmtest::LayoutRectangle;
using qmtest::Pixel;

namespace {

// Text frames draw "Frame <self>" stories in DejaVu Sans unless a test sets a font.
QByteArray TextFrame(const char* self, const char* layer, const char* fill, double left, double top,
                     double right, double bottom, const char* story, const char* extra = "")
{
    return LayoutRectangle(
        "TextFrame", self, layer, fill, left, top, right, bottom, "1 0 0 1 0 0",
        (QByteArray("ParentStory=\"") + story + "\" PreviousTextFrame=\"n\" NextTextFrame=\"n\" " + extra)
            .constData());
}

struct Story
{
    const char* self;
    QByteArray text;
    const char* font = nullptr; // AppliedFont of the text
    const char* style = nullptr;
    double size = 18;
};

// One page of 400 x 600 points whose spread coordinates are the page's own;
// its page string is "1".
struct LookPackage
{
    QByteArray layers;
    QByteArray colors;
    QByteArray items;
    std::vector<Story> stories;
    QByteArray objectStyles;

    std::vector<qmtest::PackageEntry> Entries() const
    {
        const std::vector<qmtest::PackageEntry> layout = qmtest::LayoutPackageEntries();
        QByteArray storyList, storyEntries;
        std::vector<qmtest::PackageEntry> entries{layout[0]};
        for (const Story& story : stories) {
            storyList += QByteArray(" ") + story.self;
            storyEntries += QByteArray("\t<idPkg:Story src=\"Stories/Story_") + story.self + ".xml\"/>\n";
        }
        entries.push_back(
            {QStringLiteral("designmap.xml"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
             "DOMVersion=\"7.0\" Self=\"d\" StoryList=\"" +
                 storyList.trimmed() +
                 "\">\n"
                 "\t<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n"
                 "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
                 "\t<idPkg:Preferences src=\"Resources/Preferences.xml\"/>\n" +
                 layers +
                 "\t<idPkg:Spread src=\"Spreads/Spread_ub0.xml\"/>\n"
                 "\t<Section Self=\"u80\" Length=\"1\" Name=\"\" ContinueNumbering=\"true\" "
                 "IncludeSectionPrefix=\"false\" Marker=\"\" PageStart=\"ub1\" SectionPrefix=\"\"/>\n" +
                 storyEntries + "</Document>"});
        entries.push_back(
            {QStringLiteral("Resources/Graphic.xml"),
             qmtest::LayoutXml("Graphic", "<Color Self=\"Color/Black\" Model=\"Process\" "
                                          "Space=\"CMYK\" ColorValue=\"0 0 0 100\" Name=\"Black\"/>\n"
                                          "<Color Self=\"Color/Paper\" Model=\"Process\" "
                                          "Space=\"CMYK\" ColorValue=\"0 0 0 0\" Name=\"Paper\"/>\n" +
                                              colors + "<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n")});
        QByteArray styles = layout[3].bytes;
        styles.replace("</RootObjectStyleGroup>", objectStyles + "</RootObjectStyleGroup>");
        entries.push_back({layout[3].name, styles});
        entries.push_back(layout[4]);
        entries.push_back(
            {QStringLiteral("Spreads/Spread_ub0.xml"),
             qmtest::LayoutXml("Spread", "<Spread Self=\"ub0\" ItemTransform=\"1 0 0 1 0 0\" "
                                         "ShowMasterItems=\"true\" PageCount=\"1\" "
                                         "BindingLocation=\"0\">\n"
                                         "<Page Self=\"ub1\" GeometricBounds=\"0 0 600 400\" "
                                         "ItemTransform=\"1 0 0 1 0 0\" Name=\"1\" "
                                         "AppliedMaster=\"n\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n" +
                                             items + "</Spread>\n")});
        for (const Story& story : stories) {
            QByteArray bytes = qmtest::LayoutStory(story.self, story.size, {story.text});
            const QByteArray size = "PointSize=\"" + QByteArray::number(story.size) + "\"";
            if (story.font)
                bytes.replace(size + ">", size + " FontStyle=\"" + story.style +
                                              "\"><Properties><AppliedFont type=\"string\">" + story.font +
                                              "</AppliedFont></Properties>");
            entries.push_back(
                {QStringLiteral("Stories/Story_%1.xml").arg(QString::fromUtf8(story.self)), bytes});
        }
        return entries;
    }
};

QByteArray Layer(const char* self, const char* name, bool printable = true)
{
    return QByteArray("\t<Layer Self=\"") + self + "\" Name=\"" + name + "\" Visible=\"true\" Printable=\"" +
           (printable ? "true" : "false") + "\"/>\n";
}

QByteArray RgbColor(const char* name, const char* values)
{
    return QByteArray("<Color Self=\"Color/") + name + "\" Model=\"Process\" Space=\"RGB\" ColorValue=\"" +
           values + "\" Name=\"" + name + "\"/>\n";
}

// Where a colour is exact enough: PDF pages come back as drawn, JPEG previews
// with the blur of their compression.
constexpr int kPdfTolerance = 3;
constexpr int kJpegTolerance = 8;

bool Within(const QColor& found, const QColor& wanted, int tolerance)
{
    return std::abs(found.red() - wanted.red()) <= tolerance &&
           std::abs(found.green() - wanted.green()) <= tolerance &&
           std::abs(found.blue() - wanted.blue()) <= tolerance;
}

QString Tool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromUtf8(name));
    EXPECT_FALSE(path.isEmpty()) << name << " (poppler-utils, fontconfig) is not installed";
    return path;
}

QString Output(const char* tool, const QStringList& arguments)
{
    QProcess process;
    process.start(Tool(tool), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PageLookTest : public qmtest::InProcessHostTest
{
protected:
    PageLookTest() : InProcessHostTest(QStringLiteral("look"), QStringLiteral("look")) {}

    struct Rendered
    {
        QImage pdf;  // the PDF's page at the previews' resolution
        QImage jpeg; // the page's preview
        QString pdfFile;
    };

    // The package written as "<name>.indd", opened as "d" and exported.
    Rendered Export(const QString& name, const LookPackage& package)
    {
        EXPECT_TRUE(qmtest::WritePackage(Path(name + QStringLiteral(".indd")), package.Entries()));
        Run(QStringLiteral("var d = app.open(File(dir + \"%1.indd\"), false);").arg(name));
        return ExportOpen(name);
    }
    // The open document "d" exported as "<name>.pdf" and "<name>.jpg".
    Rendered ExportOpen(const QString& name)
    {
        Run(QStringLiteral("d.exportFile(ExportFormat.PDF_TYPE, File(dir + \"%1.pdf\"), false);\n"
                           "var p = app.jpegExportPreferences;\n"
                           "p.exportResolution = %2;\n"
                           "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                           "p.pageString = \"1\";\n"
                           "d.exportFile(ExportFormat.JPG, File(dir + \"%1.jpg\"), false);")
                .arg(name)
                .arg(qmtest::kPreviewResolution));
        Rendered rendered;
        rendered.pdfFile = Path(name + QStringLiteral(".pdf"));
        Output("pdftoppm", {QStringLiteral("-r"), QString::number(qmtest::kPreviewResolution),
                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), QStringLiteral("-png"), rendered.pdfFile, Path(name)});
        rendered.pdf = QImage(Path(name + QStringLiteral("-1.png")));
        rendered.jpeg = QImage(Path(name + QStringLiteral(".jpg")));
        EXPECT_FALSE(rendered.pdf.isNull()) << name.toStdString();
        EXPECT_FALSE(rendered.jpeg.isNull()) << name.toStdString();
        return rendered;
    }
};

QString PdfText(const QString& pdf)
{
    return Output("pdftotext", {pdf, QStringLiteral("-")}).simplified();
}

// A full-page background on the first layer, text on the second.
LookPackage BackgroundAndText()
{
    LookPackage package;
    package.layers = Layer("u90", "Background") + Layer("u91", "Text");
    package.colors = RgbColor("Cream", "255 240 190") + RgbColor("Sky", "0 0 255");
    package.items = TextFrame("ut1", "u91", "Swatch/None", 50, 50, 350, 100, "u300") +
                    LayoutRectangle("Rectangle", "ur1", "u90", "Color/Cream", 0, 0, 400, 600);
    package.stories = {{"u300", "Headline on the background"}};
    return package;
}

TEST_F(PageLookTest, TheFirstListedLayerLiesAtTheBottom)
{
    const Rendered rendered = Export(QStringLiteral("layers"), BackgroundAndText());
    EXPECT_TRUE(PdfText(rendered.pdfFile).contains(QStringLiteral("Headline on the background")));
    for (const QImage* image : {&rendered.pdf, &rendered.jpeg}) {
        const char* what = image == &rendered.pdf ? "PDF" : "JPEG";
        EXPECT_GT(DarkPixels(*image, QRectF(52, 52, 200, 20)), 20)
            << what << ": the text over the background";
        EXPECT_TRUE(qmtest::Near(image->pixelColor(Pixel(200, 400)), QColor(255, 240, 190)))
            << what << ": the background";
    }
}

TEST_F(PageLookTest, ALayerAddedByAScriptLiesInFrontAndStaysThereAfterSaving)
{
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("front.indd")), BackgroundAndText().Entries()));
    EXPECT_EQ(Run(QStringLiteral("var d = app.open(File(dir + \"front.indd\"), false);\n"
                                 "var n = d.layers.add();\n"
                                 "var f = d.spreads[0].textFrames.add(n);\n"
                                 "f.geometricBounds = [40, 40, 120, 120];\n"
                                 "f.fillColor = \"Sky\";\n"
                                 "var names = [];\n"
                                 "for (var i = 0; i < d.layers.length; i++) names.push(d.layers[i].name);\n"
                                 "d.save(File(dir + \"saved.indd\"));\n"
                                 "names.join();")),
              QStringLiteral("Layer 1,Text,Background"));
    const auto covered = [](const Rendered& rendered) {
        return qmtest::Near(rendered.jpeg.pixelColor(Pixel(80, 80)), QColor(0, 0, 255)) &&
               qmtest::Near(rendered.pdf.pixelColor(Pixel(80, 80)), QColor(0, 0, 255));
    };
    EXPECT_TRUE(covered(ExportOpen(QStringLiteral("added"))));

    // The package keeps the layers from the bottom up, so it reopens the same.
    const QByteArray designMap = Entry(QStringLiteral("saved.indd"), QStringLiteral("designmap.xml"));
    const qsizetype background = designMap.indexOf("Name=\"Background\"");
    const qsizetype text = designMap.indexOf("Name=\"Text\"");
    const qsizetype added = designMap.indexOf("Name=\"Layer 1\"");
    EXPECT_TRUE(background >= 0 && background < text && text < added) << designMap.toStdString();
    Run(QStringLiteral("d.close(SaveOptions.NO); d = app.open(File(dir + \"saved.indd\"), false);"));
    EXPECT_EQ(Run(QStringLiteral("d.layers[0].name;")), QStringLiteral("Layer 1"));
    EXPECT_TRUE(covered(ExportOpen(QStringLiteral("reopened"))));
}

TEST_F(PageLookTest, NonPrintingLayersAndItemsAreLeftOutOfThePdfOnly)
{
    LookPackage package;
    package.layers = Layer("u90", "Page") + Layer("u91", "Notes", false);
    package.colors =
        RgbColor("Rose", "255 0 255") + RgbColor("Lime", "0 200 0") + RgbColor("Teal", "0 128 128");
    package.objectStyles = "<ObjectStyle Self=\"ObjectStyle/Guide\" Name=\"Guide\" Nonprinting=\"true\"/>";
    package.items =
        TextFrame("ut1", "u90", "Swatch/None", 50, 50, 350, 100, "u300") +
        TextFrame("ut2", "u91", "Color/Rose", 50, 150, 350, 200, "u301") +
        LayoutRectangle("Rectangle", "ur1", "u90", "Color/Lime", 50, 250, 150, 300, "1 0 0 1 0 0",
                        "Nonprinting=\"true\"") +
        LayoutRectangle("Rectangle", "ur2", "u90", "Color/Teal", 200, 250, 300, 300, "1 0 0 1 0 0",
                        "AppliedObjectStyle=\"ObjectStyle/Guide\"") +
        "<Group Self=\"ug1\" ItemLayer=\"u90\" ItemTransform=\"1 0 0 1 0 0\" Nonprinting=\"true\">" +
        LayoutRectangle("Rectangle", "ur3", "u90", "Color/Lime", 50, 350, 150, 400) + "</Group>";
    package.stories = {{"u300", "Printed words"}, {"u301", "A note for the editor"}};
    const Rendered rendered = Export(QStringLiteral("notes"), package);

    const QString text = PdfText(rendered.pdfFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Printed words"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("note"))) << text.toStdString();
    struct Probe
    {
        double x, y;
        QColor preview; // the PDF shows white paper at each
        const char* what;
    };
    const std::vector<Probe> probes{
        {300, 190, QColor(255, 0, 255), "the frame of the non-printing layer"},
        {100, 290, QColor(0, 200, 0), "a non-printing item"},
        {250, 290, QColor(0, 128, 128), "an item of a non-printing object style"},
        {100, 390, QColor(0, 200, 0), "a non-printing group's item"},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(qmtest::Near(rendered.jpeg.pixelColor(Pixel(probe.x, probe.y)), probe.preview))
            << "JPEG: " << probe.what;
        EXPECT_TRUE(qmtest::Near(rendered.pdf.pixelColor(Pixel(probe.x, probe.y)), Qt::white))
            << "PDF: " << probe.what;
    }
    EXPECT_GT(DarkPixels(rendered.jpeg, QRectF(52, 152, 200, 20)), 20) << "the note in the preview";
    EXPECT_GT(DarkPixels(rendered.pdf, QRectF(52, 52, 150, 20)), 20) << "the printed words";
}

TEST_F(PageLookTest, ColoursAreThoseOfColourManagement)
{
    struct Swatch
    {
        const char* self;
        Space space;
        std::vector<double> values; // what it comes to, in its space
        const char* element;
    };
    const std::vector<Swatch> swatches{
        {"Color/Leaf",
         Space::CMYK,
         {75, 5, 100, 0},
         "<Color Self=\"Color/Leaf\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"75 5 100 0\" "
         "Name=\"Leaf\"/>"},
        {"Color/Ink",
         Space::CMYK,
         {0, 0, 0, 100},
         "<Color Self=\"Color/Ink\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
         "Name=\"Ink\"/>"},
        {"Color/Plum",
         Space::RGB,
         {150, 40, 90},
         "<Color Self=\"Color/Plum\" Model=\"Process\" Space=\"RGB\" ColorValue=\"150 40 90\" "
         "Name=\"Plum\"/>"},
        {"Color/Dusk",
         Space::LAB,
         {60, 40, -30},
         "<Color Self=\"Color/Dusk\" Model=\"Process\" Space=\"LAB\" ColorValue=\"60 40 -30\" "
         "Name=\"Dusk\"/>"},
        // A tint of a process colour is less of each ink.
        {"Tint/Leaf 40",
         Space::CMYK,
         {30, 2, 40, 0},
         "<Tint Self=\"Tint/Leaf 40\" BaseColor=\"Color/Leaf\" TintValue=\"40\" Name=\"$ID/\"/>"},
    };
    const qmtest::LittleCmsOracle oracle;
    ASSERT_TRUE(oracle.Ready()) << "install libgs-common for the CMYK profile";
    LookPackage package;
    package.layers = Layer("u90", "Page");
    for (size_t i = 0; i < swatches.size(); ++i) {
        package.colors += QByteArray(swatches[i].element) + "\n";
        const double top = 30 + 110 * static_cast<double>(i);
        package.items += LayoutRectangle("Rectangle", (QByteArray("ur") + QByteArray::number(i)).constData(),
                                         "u90", swatches[i].self, 50, top, 350, top + 80);
    }
    const Rendered rendered = Export(QStringLiteral("colours"), package);
    for (size_t i = 0; i < swatches.size(); ++i) {
        const Swatch& swatch = swatches[i];
        const QColor wanted = swatch.space == Space::RGB ? QColor(static_cast<int>(swatch.values[0]),
                                                                  static_cast<int>(swatch.values[1]),
                                                                  static_cast<int>(swatch.values[2]))
                                                         : oracle.Color(swatch.space, swatch.values);
        const QPoint at = Pixel(200, 70 + 110 * static_cast<double>(i));
        EXPECT_TRUE(Within(rendered.pdf.pixelColor(at), wanted, kPdfTolerance))
            << "PDF " << swatch.self << ": " << rendered.pdf.pixelColor(at).name().toStdString() << " for "
            << wanted.name().toStdString();
        EXPECT_TRUE(Within(rendered.jpeg.pixelColor(at), wanted, kJpegTolerance))
            << "JPEG " << swatch.self << ": " << rendered.jpeg.pixelColor(at).name().toStdString() << " for "
            << wanted.name().toStdString();
    }
}

// fc-match's family, style and PostScript name for a family and a style name as IDML gives them.
// The page's PDF drawn at 300 dots per inch.
constexpr double kFine = 300;

QImage FinePage(const QString& pdf, const QString& stem)
{
    Output("pdftoppm",
           {QStringLiteral("-r"), QString::number(kFine), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, stem});
    const QImage image(stem + QStringLiteral("-1.png"));
    EXPECT_FALSE(image.isNull()) << stem.toStdString();
    return image;
}

int FinePixel(double points)
{
    return static_cast<int>(std::lround(points * kFine / 72));
}

// The dark pixels' bounds inside an area of the page given in points.
QRect InkBounds(const QImage& image, const QRectF& area)
{
    QRect bounds;
    for (int y = FinePixel(area.top()); y < FinePixel(area.bottom()); ++y)
        for (int x = FinePixel(area.left()); x < FinePixel(area.right()); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// How wide the ink of a row of pixels is between its first and last dark pixel.
int InkWidth(const QImage& image, const QRect& bounds, int y)
{
    int first = -1, last = -1;
    for (int x = bounds.left(); x <= bounds.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

QString FcMatch(const char* family, const char* style)
{
    return Output("fc-match",
                  {QStringLiteral("-f"), QStringLiteral("%{family[0]}|%{style[0]}|%{postscriptname}"),
                   QString::fromUtf8(family) + QLatin1Char(':') +
                       QString::fromUtf8(style).toLower().replace(QLatin1Char(' '), QLatin1Char(':'))});
}

// The fonts a PDF embeds, by name, without a subset's tag.
QStringList EmbeddedFonts(const QString& pdf)
{
    QStringList names;
    const QStringList lines = Output("pdffonts", {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2))
        names << line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
    return names;
}

TEST_F(PageLookTest, TextIsDrawnInTheFaceFontconfigMatches)
{
    struct Case
    {
        const char* family;
        const char* style;
        const char* kind; // what fontconfig is asked for after the family
        bool installed;
    };
    // Families that are not installed, and installed ones in styles they have or lack.
    const std::vector<Case> cases{
        {"Montserrat", "Bold", "sans-serif", false},
        {"Raleway", "Regular", "sans-serif", false},
        {"Minion Pro", "Italic", "serif", false},
        {"DejaVu Serif", "Bold", "serif", true},
        {"DejaVu Sans", "Condensed", "sans-serif", true},
        {"Liberation Sans", "Bold Italic", "sans-serif", true},
        {"Liberation Mono", "Regular", "monospace", true},
    };
    const auto page = [](const char* family, const char* style) {
        LookPackage package;
        package.layers = Layer("u90", "Page");
        package.items = TextFrame("ut1", "u90", "Swatch/None", 50, 50, 390, 120, "u300");
        package.stories = {{"u300", "Quick brown fox jumps", family, style}};
        return package;
    };
    int round = 0;
    for (const Case& c : cases) {
        const QStringList matched =
            FcMatch((QByteArray(c.family) + ',' + c.kind).constData(), c.style).split(QLatin1Char('|'));
        ASSERT_EQ(matched.size(), 3) << c.family;
        const QByteArray family = matched[0].toUtf8(), style = matched[1].toUtf8();
        const Rendered asked = Export(QStringLiteral("asked%1").arg(++round), page(c.family, c.style));
        const Rendered answered =
            Export(QStringLiteral("answered%1").arg(round), page(family.constData(), style.constData()));
        // The PDF embeds the very face fontconfig names.
        EXPECT_EQ(EmbeddedFonts(asked.pdfFile), QStringList{matched[2]}) << c.family << " " << c.style;
        // Asked by the document's name or by fontconfig's, the page is the same;
        // but for a missing font the line stands by that font's first baseline,
        // so the same ink may lie higher or lower.
        if (c.installed) {
            EXPECT_EQ(asked.jpeg, answered.jpeg) << c.family << " " << c.style;
        } else {
            const QRectF frame(50, 50, 340, 70);
            const QRect inkAsked =
                InkBounds(FinePage(asked.pdfFile, Path(QStringLiteral("asked-fine"))), frame);
            const QRect inkAnswered =
                InkBounds(FinePage(answered.pdfFile, Path(QStringLiteral("answered-fine"))), frame);
            EXPECT_EQ(inkAsked.left(), inkAnswered.left()) << c.family << " " << c.style;
            EXPECT_EQ(inkAsked.width(), inkAnswered.width()) << c.family << " " << c.style;
            EXPECT_NEAR(inkAsked.height(), inkAnswered.height(), 1) << c.family << " " << c.style;
        }
        EXPECT_GT(DarkPixels(asked.jpeg, QRectF(52, 52, 150, 20)), 20) << c.family;
    }
}

TEST_F(PageLookTest, ShapesInsideFramesAndGroupsAreDrawnClippedToTheirFrame)
{
    LookPackage package;
    package.layers = Layer("u90", "Page");
    package.colors = RgbColor("Red", "255 0 0") + RgbColor("Green", "0 160 0") + RgbColor("Blue", "0 0 255") +
                     RgbColor("Yellow", "255 255 0");
    const auto oval = [](const char* self, const char* fill, double l, double t, double r, double b,
                         const char* transform = "1 0 0 1 0 0") {
        return LayoutRectangle("Oval", self, "u90", fill, l, t, r, b, transform);
    };
    // A frame at (50, 50)-(200, 150) holding a red oval that reaches out of it on the right,
    // moved by its own transform; the frame's black stroke lies over it.
    package.items =
        LayoutRectangle("Rectangle", "uf1", "u90", "Swatch/None", 50, 50, 200, 150, "1 0 0 1 0 0",
                        "StrokeColor=\"Color/Black\"",
                        oval("uo1", "Color/Red", 0, 0, 200, 80, "1 0 0 1 60 60").constData())
            .replace("StrokeWeight=\"0\"", "StrokeWeight=\"4\"") +
        // A group moved to (50, 250) holding a green polygon, a blue line and a group with a yellow square.
        "<Group Self=\"ug1\" ItemLayer=\"u90\" ItemTransform=\"1 0 0 1 50 250\">" +
        LayoutRectangle("Polygon", "up1", "u90", "Color/Green", 0, 0, 100, 60) +
        "<GraphicLine Self=\"ul1\" ItemLayer=\"u90\" StrokeColor=\"Color/Blue\" StrokeWeight=\"6\" "
        "ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry><GeometryPathType PathOpen=\"true\">"
        "<PathPointArray><PathPointType Anchor=\"150 0\" LeftDirection=\"150 0\" RightDirection=\"150 0\"/>"
        "<PathPointType Anchor=\"150 100\" LeftDirection=\"150 100\" RightDirection=\"150 100\"/>"
        "</PathPointArray></GeometryPathType></PathGeometry></Properties></GraphicLine>"
        "<Group Self=\"ug2\" ItemLayer=\"u90\" ItemTransform=\"1 0 0 1 200 0\">" +
        LayoutRectangle("Rectangle", "ur2", "u90", "Color/Yellow", 0, 0, 50, 50) + "</Group></Group>" +
        // A frame at (250, 400)-(350, 500) holding a group holding a green rectangle, and a hidden blue one.
        LayoutRectangle(
            "Rectangle", "uf2", "u90", "Swatch/None", 250, 400, 350, 500, "1 0 0 1 0 0", "",
            (QByteArray("<Group Self=\"ug3\" ItemLayer=\"u90\" ItemTransform=\"1 0 0 1 250 400\">") +
             LayoutRectangle("Rectangle", "ur3", "u90", "Color/Green", 10, 10, 60, 60) + "</Group>" +
             LayoutRectangle("Rectangle", "ur4", "u90", "Color/Blue", 270, 470, 340, 490, "1 0 0 1 0 0",
                             "Visible=\"false\""))
                .constData());
    const Rendered rendered = Export(QStringLiteral("nested"), package);
    struct Probe
    {
        double x, y;
        QColor color;
        const char* what;
    };
    const std::vector<Probe> probes{
        {150, 100, QColor(255, 0, 0), "the oval inside its frame"},
        {230, 100, Qt::white, "the oval beyond its frame's edge"},
        {200, 120, Qt::black, "the frame's stroke over the oval"},
        {100, 280, QColor(0, 160, 0), "the group's polygon"},
        {200, 300, QColor(0, 0, 255), "the group's line"},
        {275, 275, QColor(255, 255, 0), "the square of the group in the group"},
        {290, 440, QColor(0, 160, 0), "the rectangle of the group in the frame"},
        {300, 480, Qt::white, "the hidden rectangle in the frame"},
    };
    for (const Probe& probe : probes)
        for (const QImage* image : {&rendered.pdf, &rendered.jpeg}) {
            const QColor found = image->pixelColor(Pixel(probe.x, probe.y));
            EXPECT_TRUE(qmtest::Near(found, probe.color)) << (image == &rendered.pdf ? "PDF: " : "JPEG: ")
                                                          << probe.what << ": " << found.name().toStdString();
        }
}

// What the host logs while the object lasts.
class HostLog
{
public:
    HostLog() : m_previous(qInstallMessageHandler(&Keep)) {}
    ~HostLog()
    {
        qInstallMessageHandler(m_previous);
        const std::lock_guard lock(s_mutex);
        s_lines.clear();
    }
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // How many lines hold the text.
    int Count(const QString& text) const
    {
        const std::lock_guard lock(s_mutex);
        return static_cast<int>(std::count_if(s_lines.begin(), s_lines.end(),
                                              [&text](const QString& line) { return line.contains(text); }));
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        const std::lock_guard lock(s_mutex);
        s_lines << message;
    }

    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

QString MissingLine(const char* font)
{
    return QStringLiteral("uses the font \"%1\", which is missing").arg(QString::fromUtf8(font));
}

TEST_F(PageLookTest, MissingFontsAreLoggedOnceEachWhenTheDocumentOpens)
{
    LookPackage package;
    package.layers = Layer("u90", "Page");
    package.items = TextFrame("ut1", "u90", "Swatch/None", 50, 50, 350, 100, "u300");
    package.stories = {
        {"u300", "One", "Minion Pro", "Regular"},
        {"u301", "Two", "Minion Pro", "Regular"},
        {"u302", "Three", "Myriad Pro", "Bold"},
        {"u303", "Four", "DejaVu Serif", "Light"},
        {"u304", "Five", "Liberation Sans", "Bold Italic"},
        {"u305", "Six", "DejaVu Sans", "Condensed"},
    };
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("missing.indd")), package.Entries()));
    const HostLog log;
    const layouthost::ScriptResult opened = RunInEngine(
        QStringLiteral("var d = app.open(File(dir + \"missing.indd\"), false);\n"
                       "d.exportFile(ExportFormat.PDF_TYPE, File(dir + \"missing.pdf\"), false);\n"
                       "d.close(SaveOptions.NO);"));
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    // Nor family nor style installed; installed families in styles they lack.
    for (const char* font : {"Minion Pro Regular", "Myriad Pro Bold", "DejaVu Serif Light"})
        EXPECT_EQ(log.Count(MissingLine(font)), 1) << font;
    for (const char* font : {"Liberation Sans Bold Italic", "DejaVu Sans Condensed"})
        EXPECT_EQ(log.Count(MissingLine(font)), 0) << font;
    // The application tells a script nothing of them.
    EXPECT_TRUE(opened.alerts.isEmpty()) << opened.alerts.join(QStringLiteral(" / ")).toStdString();
}

TEST_F(PageLookTest, FontsThatAreNotInstalledAreReplacedByFacesOfTheirKind)
{
    struct Case
    {
        const char* family;
        bool serif;
    };
    // Known by their names, or told by a word of them.
    const std::vector<Case> cases{
        {"Minion Pro", true},       {"Adobe Garamond Pro", true}, {"Kelda Serif Text", true},
        {"Myriad Pro", false},      {"Frutiger LT Std", false},   {"Kelda Sans", false},
        {"Playfair Display", true}, {"Vollkorn", true},           {"Dutch 823 BT", true},
        {"MathJax_Main", true},
    };
    // Two columns of frames, each with a "T": a sans serif's "I" may have
    // bars at its ends, as Noto Sans's has.
    const auto frameOf = [](size_t i) {
        return QRectF(20 + 190 * static_cast<double>(i % 2), 20 + 110 * static_cast<double>(i / 2), 180, 100);
    };
    std::vector<QByteArray> selves; // the stories' ids, held while the package is written
    for (size_t i = 0; i < cases.size(); ++i)
        selves.push_back("u" + QByteArray::number(300 + static_cast<int>(i)));
    LookPackage package;
    package.layers = Layer("u90", "Page");
    for (size_t i = 0; i < cases.size(); ++i) {
        const QRectF frame = frameOf(i);
        const QByteArray self = "ut" + QByteArray::number(static_cast<int>(i));
        package.items += TextFrame(self.constData(), "u90", "Swatch/None", frame.left(), frame.top(),
                                   frame.right(), frame.bottom(), selves[i].constData());
        package.stories.push_back({selves[i].constData(), "T", cases[i].family, "Regular", 60});
    }
    const Rendered rendered = Export(QStringLiteral("kinds"), package);
    const QImage page = FinePage(rendered.pdfFile, Path(QStringLiteral("kinds-fine")));
    for (size_t i = 0; i < cases.size(); ++i) {
        const QRect ink = InkBounds(page, frameOf(i));
        ASSERT_GT(ink.height(), 100) << cases[i].family;
        // A serif's foot is much wider than its stem; a sans serif's is not.
        const int foot = InkWidth(page, ink, ink.bottom() - 2);
        const int stem = InkWidth(page, ink, ink.center().y());
        if (cases[i].serif)
            EXPECT_GT(foot, stem * 3 / 2) << cases[i].family << ": foot " << foot << ", stem " << stem;
        else
            EXPECT_LT(foot, stem * 5 / 4) << cases[i].family << ": foot " << foot << ", stem " << stem;
    }
}

qmtest::MadeFontSpec Boxes()
{
    qmtest::MadeFontSpec spec;
    spec.family = QStringLiteral("Kelda Boxes");
    return spec;
}

// One frame at (50, 50) with "MMMM" in the face at 40 points.
LookPackage BoxesPage(const char* family, const char* style)
{
    LookPackage package;
    package.layers = Layer("u90", "Page");
    package.items = TextFrame("ut1", "u90", "Swatch/None", 50, 50, 350, 150, "u300");
    package.stories = {{"u300", "MMMM", family, style, 40}};
    return package;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The package in a folder of its own, made when missing.
bool WritePackageIn(const QString& path, const LookPackage& package)
{
    return QDir().mkpath(QFileInfo(path).path()) && qmtest::WritePackage(path, package.Entries());
}

TEST_F(PageLookTest, FontsBesideADocumentAreUsedForThatDocumentOnly)
{
    ASSERT_TRUE(
        WriteFile(Path(QStringLiteral("carried/Document fonts/KeldaBoxes.ttf")), qmtest::MadeFont(Boxes())));
    ASSERT_TRUE(
        WritePackageIn(Path(QStringLiteral("carried/Boxes.indd")), BoxesPage("Kelda Boxes", "Regular")));
    ASSERT_TRUE(WritePackageIn(Path(QStringLiteral("bare/Boxes.indd")), BoxesPage("Kelda Boxes", "Regular")));
    struct Case
    {
        const char* folder;
        bool boxes;
    };
    for (const Case& c : {Case{"carried", true}, Case{"bare", false}}) {
        const HostLog log;
        Run(QStringLiteral("var d = app.open(File(dir + \"%1/Boxes.indd\"), false);")
                .arg(QString::fromUtf8(c.folder)));
        EXPECT_EQ(log.Count(MissingLine("Kelda Boxes Regular")), c.boxes ? 0 : 1) << c.folder;
        const Rendered rendered = ExportOpen(QString::fromUtf8(c.folder));
        Run(QStringLiteral("d.close(SaveOptions.NO);"));
        const QImage page =
            FinePage(rendered.pdfFile, Path(QString::fromUtf8(c.folder) + QStringLiteral("-fine")));
        const QRect ink = InkBounds(page, QRectF(50, 50, 300, 100));
        ASSERT_FALSE(ink.isEmpty()) << c.folder;
        int dark = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                if (qGray(page.pixel(x, y)) < 128) ++dark;
        const double filled = dark / double(ink.width() * ink.height());
        // Four boxes of half an em with three gaps of a tenth between them fill 87 %.
        if (c.boxes) {
            EXPECT_GT(filled, 0.8) << c.folder;
            EXPECT_NEAR(ink.height(), FinePixel(0.7 * 40), 2) << c.folder;
        } else {
            EXPECT_LT(filled, 0.6) << c.folder;
        }
        EXPECT_GT(DarkPixels(rendered.jpeg, QRectF(52, 52, 100, 40)), 20) << c.folder;
    }
    // Nothing of the document's fonts stays known after its use.
    EXPECT_FALSE(
        layouthost::HostFonts::Match(QStringLiteral("Kelda Boxes"), QStringLiteral("Regular")).exact);
    EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("Kelda Boxes")));
}

// A table of a TrueType or OpenType font file, by its tag.
QByteArray FontTable(const QByteArray& font, const char* tag)
{
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const char* record = font.constData() + 12 + 16 * i;
        if (QByteArray(record, 4) == tag)
            return font.mid(qFromBigEndian<quint32>(record + 8), qFromBigEndian<quint32>(record + 12));
    }
    return {};
}

// OS/2's typographic ascender in ems.
double TypoAscent(const QByteArray& font)
{
    const QByteArray os2 = FontTable(font, "OS/2");
    const QByteArray head = FontTable(font, "head");
    return qFromBigEndian<qint16>(os2.constData() + 68) /
           double(qFromBigEndian<quint16>(head.constData() + 18));
}

// hhea's ascender in ems.
double HheaAscent(const QByteArray& font)
{
    const QByteArray hhea = FontTable(font, "hhea");
    const QByteArray head = FontTable(font, "head");
    return qFromBigEndian<qint16>(hhea.constData() + 4) /
           double(qFromBigEndian<quint16>(head.constData() + 18));
}

// The file of the face fontconfig matches for a pattern ("DejaVu Serif:book").
QByteArray InstalledFont(const char* pattern)
{
    QFile installed(
        Output("fc-match", {QStringLiteral("-f"), QStringLiteral("%{file}"), QString::fromUtf8(pattern)}));
    EXPECT_TRUE(installed.open(QIODevice::ReadOnly)) << pattern;
    return installed.readAll();
}

// The ascent in ems a missing font's first line stands by when nothing is
// made to its metrics: a typical one of its kind.
constexpr double kTypicalAscent = 0.9;
constexpr double kTypicalMonospaceAscent = 0.8;

TEST_F(PageLookTest, TheFirstBaselineStandsTheTypographicAscentBelowTheFrameTop)
{
    qmtest::MadeFontSpec flat = Boxes();
    flat.family = QStringLiteral("Kelda Flat");
    flat.typoAscender = 0;
    flat.ascender = 1100;
    struct Case
    {
        const char* name;
        const char* family;
        const char* style;
        QByteArray carried; // in the document's own fonts
        double ascent;      // in ems
        // The face drawn, whose own ascents the first line must not take
        // when it only stands in for a missing font of another design.
        QByteArray drawn;
    };
    const QByteArray boxes = qmtest::MadeFont(Boxes());
    const std::vector<Case> cases{
        {"installed",
         "DejaVu Serif",
         "Book",
         {},
         TypoAscent(InstalledFont("DejaVu Serif:book")),
         InstalledFont("DejaVu Serif:book")},
        {"carried", "Kelda Boxes", "Regular", boxes, TypoAscent(boxes), boxes},
        // Missing, with a family made to its metrics: the Liberation one,
        // whichever other clones of the same originals are installed.
        {"Arial", "Arial", "Regular", {}, TypoAscent(InstalledFont("Liberation Sans")), {}},
        {"Times", "Times", "Regular", {}, TypoAscent(InstalledFont("Liberation Serif")), {}},
        {"Courier", "Courier", "Regular", {}, TypoAscent(InstalledFont("Liberation Mono")), {}},
        // Missing without one: a typical ascent of the kind, not the
        // substitute's, whichever face of the kind the machine draws.
        {"absent", "Kelda Boxes", "Regular", {}, kTypicalAscent, InstalledFont("Kelda Boxes,sans-serif")},
        {"serif", "Playfair Display", "Regular", {}, kTypicalAscent, InstalledFont("Playfair Display,serif")},
        {"monospace",
         "Gintronic",
         "Regular",
         {},
         kTypicalMonospaceAscent,
         InstalledFont("Gintronic,monospace")},
        // A face without a typographic ascent takes its kind's.
        {"flat", "Kelda Flat", "Regular", qmtest::MadeFont(flat), kTypicalAscent, qmtest::MadeFont(flat)},
    };
    constexpr double kTop = 50;
    // Large enough that a hundredth of an em shows beyond the tolerance.
    constexpr double kSize = 80;
    for (const Case& c : cases) {
        // The ascents differ, so a baseline set by another one is seen.
        if (!c.drawn.isEmpty()) {
            ASSERT_GT(HheaAscent(c.drawn) - c.ascent, 0.02) << c.name;
            if (c.ascent != TypoAscent(c.drawn)) {
                ASSERT_GT(std::abs(TypoAscent(c.drawn) - c.ascent), 0.02) << c.name;
            }
        }
        const QString folder = QString::fromUtf8(c.name) + QStringLiteral("-baseline");
        if (!c.carried.isEmpty()) {
            ASSERT_TRUE(WriteFile(Path(folder + QStringLiteral("/Document fonts/Font.ttf")), c.carried));
        }
        LookPackage package;
        package.layers = Layer("u90", "Page");
        package.items = TextFrame("ut1", "u90", "Swatch/None", 50, kTop, 350, 150, "u300");
        package.stories = {{"u300", "HHH", c.family, c.style, kSize}};
        ASSERT_TRUE(WritePackageIn(Path(folder + QStringLiteral("/Page.indd")), package));
        Run(QStringLiteral("var d = app.open(File(dir + \"%1/Page.indd\"), false);").arg(folder));
        const Rendered rendered = ExportOpen(folder);
        Run(QStringLiteral("d.close(SaveOptions.NO);"));
        const QImage page = FinePage(rendered.pdfFile, Path(folder + QStringLiteral("-fine")));
        // The letters stand on the baseline: their ink ends there.
        const QRect ink = InkBounds(page, QRectF(50, kTop, 300, 100));
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        EXPECT_NEAR(ink.bottom() + 1, FinePixel(kTop + c.ascent * kSize), 2) << c.name;
    }
}

// A font beside the document that is damaged is left out with a log line:
// the text is drawn in the face of its kind, as for any missing font.
TEST_F(PageLookTest, ADamagedDocumentFontIsLeftOutWithALogLine)
{
    const QByteArray sound = qmtest::MadeFont(Boxes());
    // A table of the font cleared: outlines, their places, advances, character map.
    for (const char* table : {"glyf", "loca", "hmtx", "cmap"}) {
        QByteArray damaged = sound;
        const int tables = qFromBigEndian<quint16>(damaged.constData() + 4);
        for (int i = 0; i < tables; ++i) {
            const char* record = damaged.constData() + 12 + 16 * i;
            if (QByteArray(record, 4) != table) continue;
            const auto offset = qFromBigEndian<quint32>(record + 8);
            const auto length = qFromBigEndian<quint32>(record + 12);
            damaged.replace(static_cast<qsizetype>(offset), static_cast<qsizetype>(length),
                            QByteArray(static_cast<qsizetype>(length), '\0'));
        }
        const QString folder = QStringLiteral("damaged-") + QString::fromUtf8(table);
        const QString font = Path(folder + QStringLiteral("/Document fonts/KeldaBoxes.ttf"));
        ASSERT_TRUE(WriteFile(font, damaged));
        ASSERT_TRUE(WritePackageIn(Path(folder + QStringLiteral("/Boxes.indd")),
                                   BoxesPage("Kelda Boxes", "Regular")));
        const HostLog log;
        Run(QStringLiteral("var d = app.open(File(dir + \"%1/Boxes.indd\"), false);").arg(folder));
        EXPECT_GE(log.Count(QStringLiteral("the document font \"%1\" cannot be read").arg(font)), 1) << table;
        EXPECT_EQ(log.Count(MissingLine("Kelda Boxes Regular")), 1) << table;
        const Rendered rendered = ExportOpen(folder);
        Run(QStringLiteral("d.close(SaveOptions.NO);"));
        // "MMMM" at 40 points, side by side in the substitute.
        const QRect ink = InkBounds(FinePage(rendered.pdfFile, Path(folder + QStringLiteral("-fine"))),
                                    QRectF(50, 50, 300, 100));
        EXPECT_GT(ink.width(), FinePixel(80)) << table;
        EXPECT_GT(DarkPixels(rendered.jpeg, QRectF(52, 52, 100, 40)), 20) << table;
    }
}

} // namespace
