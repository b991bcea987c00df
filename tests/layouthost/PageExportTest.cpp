// PDF and JPEG export of the layout host: the export preferences and presets
// scripts set, the page a page string selects, page sizes in the PDF (as
// pdfinfo reads them) and in the images, and pixels of the drawn pages where
// the document puts its frames and text, on moved, turned and threaded frames.
#include "InProcessHost.h"
#include "layouthost/HostExport.h"
#include "layouthost/HostRender.h"
#include "layouthost/ScriptEngine.h"
#include "LayoutHostProgram.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/ManyPagesPackage.h"
#include "tests/common/PageImages.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <vector>

using layouthost::HostExport;
using layouthost::HostPackage;
using layouthost::HostPages;
using layouthost::PageRenderer;
using layouthost::ScriptResult;
using qmtest::DarkPixels;
using qmtest::Near;
using qmtest::PdfPageSizes;
using qmtest::Pixel;

namespace {

// Memory a test leaves the host for drawing: a page at 600 dpi, not one at 1100 dpi.
constexpr uint64_t kDrawingRoom = 160 * 1024 * 1024;

// Scripts run through Run and Fail keep their variables from one call to the next, so a test can
// open "d" in one script and export it in a later one. Calls to m_host.Run go to another engine,
// which shares the application's settings but not those variables.
class ExportTest : public qmtest::InProcessHostTest
{
protected:
    ExportTest() : InProcessHostTest(QStringLiteral("export"), QStringLiteral("export")) {}

    // A failed assertion here keeps the test's body from running, so no test opens a layout.indd
    // that was not written.
    void SetUp() override { ASSERT_TRUE(qmtest::WriteLayoutPackage(Path(QStringLiteral("layout.indd")))); }

    // The JPEG settings the previews use, on the layout package opened as "d".
    void PrepareJpeg()
    {
        // Leaves "d" and "p" behind as script variables for the calls that follow. No page string
        // is set here; ExportPage sets it. At 128 dpi a page of 400 x 600 points becomes 711 x
        // 1067 pixels: 400 * 128 / 72 is 711.1 and 600 * 128 / 72 is 1066.7.
        Run(QStringLiteral("var d = app.open(File(dir + \"layout.indd\"), false);\n"
                           "var p = app.jpegExportPreferences;\n"
                           "p.jpegRenderingStyle = JPEGOptionsFormat.BASELINE_ENCODING;\n"
                           "p.jpegQuality = JPEGOptionsQuality.MEDIUM;\n"
                           "p.exportResolution = 128;\n"
                           "p.exportingSpread = false;\n"
                           "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;"));
    }
    // Exports the page of that page string; whether a file was written.
    bool ExportPage(const QString& pageString, const QString& file)
    {
        // The script's last expression is its result, so Run gives "true" or "false" as text. A
        // page string that selects no page shows only in the missing file, so a test must give a
        // file name not used before: an older file would count as written.
        return Run(QStringLiteral("app.jpegExportPreferences.pageString = \"%1\";\n"
                                  "d.exportFile(ExportFormat.JPG, File(dir + \"%2\"), false);\n"
                                  "File(dir + \"%2\").exists;")
                       .arg(pageString, file)) == QLatin1String("true");
    }
};

TEST_F(ExportTest, PdfPresetsAreFoundAddedAndRemoved)
{
    // Each list is joined by commas and the lists by bars. The missing preset at the end is null,
    // which join writes as nothing; that is why "||0" ends the expected text: the empty name, then
    // a length of 0.
    EXPECT_EQ(
        Run(QStringLiteral(
            "var presets = app.pdfExportPresets;\n"
            "var before = [presets.itemByName(\"Quillmate\") === null, presets.length];\n"
            "var made = presets.add({name: \"Quillmate\"});\n"
            "var found = presets.itemByName(\"Quillmate\");\n"
            "var after = [made === found, found.name, presets.length, presets[0] === made];\n"
            "made.remove();\n"
            "[before.join(), after.join(), presets.itemByName(\"Quillmate\"), presets.length].join(\"|\");")),
        QStringLiteral("true,0|true,Quillmate,1,true||0"));
    // The variable "kept" has to outlive this script: the next ones remove the preset through it
    // and then use it again.
    Run(QStringLiteral("var kept = app.pdfExportPresets.add({name: \"Kept\"});"));
    EXPECT_TRUE(Fail(QStringLiteral("app.pdfExportPresets.add({name: \"Kept\"});"))
                    .contains(QStringLiteral("already exists")));
    // A preset added without a name gets a numbered one. This preset is never removed and is the
    // one counted from the other engine at the end.
    EXPECT_EQ(Run(QStringLiteral("app.pdfExportPresets.add().name;")), QStringLiteral("PDF Export Preset 1"));
    Run(QStringLiteral("kept.remove();"));
    // The script's object outlives the preset it stood for. Both reading a property and removing
    // it a second time must raise, not act on some other preset.
    for (const char* use : {"kept.name", "kept.remove()"})
        EXPECT_TRUE(Fail(QString::fromUtf8(use)).contains(QStringLiteral("no longer exists"))) << use;
    // Presets belong to the application: another engine sees them.
    EXPECT_EQ(m_host.Run(QStringLiteral("app.pdfExportPresets.length;")).result, QStringLiteral("1"));
}

TEST_F(ExportTest, ViewPdfIsAPreferenceOfTheApplication)
{
    // The old value is kept in "v" before the new one is set, so the one result shows both the
    // default, true, and the change to false.
    EXPECT_EQ(Run(QStringLiteral("var v = app.pdfExportPreferences.viewPDF;\n"
                                 "app.pdfExportPreferences.viewPDF = false;\n"
                                 "v + \",\" + app.pdfExportPreferences.viewPDF;")),
              QStringLiteral("true,false"));
    // Read through the host itself, hence in another engine: the value must be held by the
    // application, not by the script object that set it.
    EXPECT_EQ(m_host.Run(QStringLiteral("app.pdfExportPreferences.viewPDF;")).result,
              QStringLiteral("false"));
}

TEST_F(ExportTest, JpegPreferencesTakeTheValuesTheApplicationKnows)
{
    // Property, value and expected value are pieces of script text pasted into a statement. A
    // string therefore carries its own quotes, as in "\"tro1\"".
    struct Case
    {
        const char* property;
        const char* value;
        const char* readBack; // nullptr: the value is refused
    };
    // The refused values are near misses: an enumerator of another enumeration, the enumerator's
    // name as a string, a boolean for an enumerator, and resolutions just outside the range. 2401
    // is refused here, while another test sets 2400 and fails only when it exports.
    const std::vector<Case> cases{
        {"jpegRenderingStyle", "JPEGOptionsFormat.PROGRESSIVE_ENCODING",
         "JPEGOptionsFormat.PROGRESSIVE_ENCODING"},
        {"jpegRenderingStyle", "JPEGOptionsQuality.LOW", nullptr},
        {"jpegQuality", "JPEGOptionsQuality.MAXIMUM", "JPEGOptionsQuality.MAXIMUM"},
        {"jpegQuality", "\"MEDIUM\"", nullptr},
        {"exportResolution", "128", "128"},
        {"resolution", "300", "300"},
        {"exportResolution", "0", nullptr},
        {"resolution", "2401", nullptr},
        {"jpegExportRange", "ExportRangeOrAllPages.EXPORT_RANGE", "ExportRangeOrAllPages.EXPORT_RANGE"},
        {"jpegExportRange", "true", nullptr},
        {"exportingSpread", "true", "true"},
        {"pageString", "\"tro1\"", "\"tro1\""},
    };
    for (const Case& c : cases) {
        const QString set = QStringLiteral("app.jpegExportPreferences.%1 = %2;")
                                .arg(QString::fromUtf8(c.property), QString::fromUtf8(c.value));
        // A refused value has nothing to read back, so the case ends once the error's text is
        // checked.
        if (!c.readBack) {
            EXPECT_TRUE(Fail(set).contains(QStringLiteral("Invalid value for set property")))
                << set.toStdString();
            continue;
        }
        // Setting and reading happen in one script, and === allows no conversion: a resolution
        // that came back as the string "128" would fail.
        EXPECT_EQ(Run(set + QStringLiteral("app.jpegExportPreferences.%1 === %2;")
                                .arg(QString::fromUtf8(c.property), QString::fromUtf8(c.readBack))),
                  QStringLiteral("true"))
            << set.toStdString();
    }
    // The resolution has two names for one value.
    EXPECT_EQ(Run(QStringLiteral("app.jpegExportPreferences.exportResolution = 96;\n"
                                 "app.jpegExportPreferences.resolution;")),
              QStringLiteral("96"));
}

TEST(PageStringTest, TheSectionPrefixIsDroppedOnlyFromTheStartOfTheName)
{
    // The section's name, its prefix, whether the section includes the prefix, and the page string
    // expected for a page named "7".
    struct Case
    {
        const char* name;
        const char* prefix;
        bool include;
        const char* pageString;
    };
    // "Intro" with the prefix "In" gives "tro7", but only when the prefix is included. "PartB"
    // keeps its "B" because the prefix does not stand at the start, and an empty prefix takes
    // nothing away. A section without a name leaves the page's name alone.
    const std::vector<Case> cases{
        {"Intro", "In", false, "Intro7"}, {"Intro", "In", true, "tro7"}, {"PartB", "B", true, "PartB7"},
        {"Intro", "Ex", true, "Intro7"},  {"Intro", "", true, "Intro7"}, {"", "", false, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostExport::PageString({QStringLiteral("u1"), QString::fromUtf8(c.name),
                                          QString::fromUtf8(c.prefix), c.include},
                                         QStringLiteral("7")),
                  QString::fromUtf8(c.pageString))
            << c.name << " " << c.prefix;
}

TEST_F(ExportTest, APageStringSelectsOnePageOrNone)
{
    PrepareJpeg();
    struct Case
    {
        const char* pageString;
        bool written;
    };
    // The first section, "Intro" with the prefix "In", makes "tro1" and "tro2". The second,
    // "PartB", counts from 5 in lower-case Roman numerals, which makes its page "PartBv". The full
    // name with the prefix, a part of a page string and the bare page number select nothing.
    const std::vector<Case> cases{
        {"tro1", true},   {"tro2", true}, {"PartBv", true}, {"Intro1", false},
        {"artBv", false}, {"1", false},   {"", false},
    };
    // Each case writes to a file of its own, p0.jpg, p1.jpg and so on, so a page written for one
    // case cannot pass for the next one's.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ExportPage(QString::fromUtf8(cases[i].pageString), QStringLiteral("p%1.jpg").arg(i)),
                  cases[i].written)
            << cases[i].pageString;

    // Two sections of one name and prefix: page 3 is "tro1" too, so no page is exported.
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    // The second section gets the first one's name, prefix, start and numerals, and all four must
    // match for page 3 to become "tro1". A replace that finds nothing changes nothing and reports
    // nothing; page 3 would then keep another page string and the "tro1" check below would fail.
    entries[1].bytes.replace("Name=\"PartB\" ContinueNumbering=\"false\" PageNumberStart=\"5\"",
                             "Name=\"Intro\" ContinueNumbering=\"false\" PageNumberStart=\"1\"");
    entries[1].bytes.replace("SectionPrefix=\"B\"", "SectionPrefix=\"In\"");
    entries[1].bytes.replace("LowerRoman", "Arabic");
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("twice.indd")), entries));
    // Only "d" changes to the new document. The JPEG settings belong to the application, so those
    // from PrepareJpeg still hold.
    Run(QStringLiteral("d = app.open(File(dir + \"twice.indd\"), false);"));
    EXPECT_FALSE(ExportPage(QStringLiteral("tro1"), QStringLiteral("twice.jpg")));
    // "tro2" still names a single page, so the doubled string stops its own pages and not the
    // whole document.
    EXPECT_TRUE(ExportPage(QStringLiteral("tro2"), QStringLiteral("twice2.jpg")));
}

TEST_F(ExportTest, ExportsThatCannotBeMadeRaise)
{
    // The limit is what the process holds now plus the room for drawing, so it does not depend on
    // how much memory earlier tests left in use. It has to be set before the exports that are to
    // run into it.
    m_host.SetMemoryLimit(layouthost::ScriptEngine::ResidentBytes() + kDrawingRoom);
    PrepareJpeg();
    // A script that must raise and a piece of the error it must raise with.
    struct Case
    {
        const char* script;
        const char* error;
    };
    // The cases share the settings and depend on their order: each script first puts right what
    // the one before it broke, and the page string "tro1" from the first serves the later JPEG
    // exports. At 2400 dpi the page would be 13333 x 20000 pixels, about 267 million. At 1100 dpi
    // it is 56 million, which at four bytes a pixel is about 214 MiB against the 160 MiB of room.
    const std::vector<Case> cases{
        {"p.pageString = 'tro1'; p.exportingSpread = true; d.exportFile(ExportFormat.JPG, File(dir + "
         "'a.jpg'));",
         "spreads"},
        {"p.exportingSpread = false; p.jpegExportRange = ExportRangeOrAllPages.EXPORT_ALL;"
         "d.exportFile(ExportFormat.JPG, File(dir + 'a.jpg'));",
         "page range"},
        {"p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE; p.exportResolution = 2400;"
         "d.exportFile(ExportFormat.JPG, File(dir + 'a.jpg'));",
         "more than can be exported"},
        // 6111 x 9167 pixels: fewer than the bound, but more than the memory holds.
        {"p.exportResolution = 1100; d.exportFile(ExportFormat.JPG, File(dir + 'a.jpg'));",
         "MiB of memory to be drawn"},
        {"p.exportResolution = 128; d.exportFile(ExportFormat.JPG, File(dir + 'missing/a.jpg'));",
         "Cannot write"},
        {"d.exportFile(ExportFormat.PDF_TYPE, File(dir + 'missing/a.pdf'));", "Cannot write"},
        {"d.exportFile(ExportFormat.PDF_TYPE, File(dir + 'a.pdf'), false, 'No such preset');", "'using'"},
        {"d.exportFile(12345, File(dir + 'a.pdf'));", "'format'"},
    };
    for (const Case& c : cases) {
        const QString error = Fail(QString::fromUtf8(c.script));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.script << ": " << error.toStdString();
    }
    // Checked once after all cases, since they share these two names: a refused export must not
    // leave even an empty or partial file.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("a.jpg"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("a.pdf"))));
}

// A page whose pixels at the resolution overflow a count in whole numbers, or
// make a line longer than an image can hold, raises and writes no file.
TEST_F(ExportTest, APageOfMorePixelsThanCanBeCountedOrHeldRaises)
{
    // Bounds run top, left, bottom, right. In the last case 0.5625 * 128 / 72 is 1 pixel of height
    // and 61875000 * 128 / 72 is 110 million of width. A side of 1e12 points gives about 3e24
    // pixels, beyond 64 bits; with 1e300 the product is beyond a double too.
    const struct
    {
        const char* bounds;
        const char* error;
    } cases[] = {
        {"0 0 1e12 1e12", "more than can be exported"},
        {"0 0 1e300 1e300", "more than can be exported"},
        // 110 million pixels wide and one high at 128 dpi: fewer than the bound.
        {"0 0 0.5625 61875000", "Cannot export page tro1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bounds);
        // The cases share one file name; a file left by an earlier one would fail the check for
        // this one.
        QFile::remove(Path(QStringLiteral("large.jpg")));
        std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
        // QByteArray::replace says nothing when it finds nothing. Without this check a change in
        // the package's text would leave the page at its normal size, and the failure below would
        // point to the export instead.
        ASSERT_TRUE(entries[6].bytes.contains("Self=\"ub1\" GeometricBounds=\"0 0 600 400\""));
        entries[6].bytes.replace("Self=\"ub1\" GeometricBounds=\"0 0 600 400\"",
                                 QByteArray("Self=\"ub1\" GeometricBounds=\"") + c.bounds + '"');
        ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("large.indd")), entries));
        // The page string picks the enlarged page, "tro1", which the last case's error also names.
        Run(QStringLiteral("var d = app.open(File(dir + \"large.indd\"), false);\n"
                           "var p = app.jpegExportPreferences;\n"
                           "p.exportResolution = 128;\n"
                           "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                           "p.pageString = \"tro1\";"));
        // The page's size is refused at the export: opening the package and setting the
        // preferences have to succeed before it.
        const QString error =
            Fail(QStringLiteral("d.exportFile(ExportFormat.JPG, File(dir + \"large.jpg\"));"));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("large.jpg"))));
        // The next case writes other bytes to the same large.indd, so this document is closed
        // first.
        Run(QStringLiteral("d.close();"));
    }
}

TEST_F(ExportTest, ThePdfHasEveryPageAtItsOwnSize)
{
    // The preset is passed as the object that add returned. A name that no preset has raises an
    // error about 'using', as another test checks.
    EXPECT_EQ(
        Run(QStringLiteral("var d = app.open(File(dir + \"layout.indd\"), false);\n"
                           "var preset = app.pdfExportPresets.add({name: \"For the test\"});\n"
                           "d.exportFile(ExportFormat.PDF_TYPE, File(dir + \"layout.pdf\"), false, preset);\n"
                           "File(dir + \"layout.pdf\").exists;")),
        QStringLiteral("true"));
    int pages = 0;
    // The list holds one size for each page, and the count comes back separately through the
    // pointer; both have to say three.
    EXPECT_EQ(PdfPageSizes(Path(QStringLiteral("layout.pdf")), &pages),
              QStringList(3, QStringLiteral("400 x 600")));
    EXPECT_EQ(pages, 3);
}

// The PDF writer counts in whole points; a page of half a point more keeps
// its size, and what stands on it keeps its place from the page's top.
TEST_F(ExportTest, APdfPageOfAFractionalSizeKeepsItsContentInPlace)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    // The replacement covers every page in this entry with these bounds, but only the first page's
    // size and content are looked at below.
    entries[6].bytes.replace("GeometricBounds=\"0 0 600 400\"", "GeometricBounds=\"0 0 600.5 400\"");
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("half.indd")), entries));
    Run(QStringLiteral("var d = app.open(File(dir + \"half.indd\"), false);\n"
                       "d.exportFile(ExportFormat.PDF_TYPE, File(dir + \"half.pdf\"), false);"));
    int pages = 0;
    EXPECT_EQ(PdfPageSizes(Path(QStringLiteral("half.pdf")), &pages).value(0), QStringLiteral("400 x 600.5"));

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // A missing tool fails the test here instead of skipping it, unlike the missing samples in the
    // test below.
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is not installed";
    QProcess process;
    // At 288 dpi there are 288 / 72 = 4 pixels to a point, enough to see a shift of half a point.
    // The options -f and -l limit the work to page 1, and pdftoppm adds the page number to the
    // given name, which makes half-1.png.
    process.start(pdftoppm,
                  {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-f"), QStringLiteral("1"),
                   QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"),
                   Path(QStringLiteral("half.pdf")), Path(QStringLiteral("half"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QImage page(Path(QStringLiteral("half-1.png")));
    ASSERT_FALSE(page.isNull());
    // Four pixels to a point: the moved red frame's top edge is at 50 points.
    EXPECT_TRUE(Near(page.pixelColor(400, 199), Qt::white)) << page.pixelColor(400, 199).name().toStdString();
    // Row 200 is the edge itself and is left out, as it may be blended. Content moved by half a
    // point would shift the edge by two pixels: moved up to row 198 it would colour row 199, moved
    // down to row 202 it would leave row 201 white.
    EXPECT_TRUE(Near(page.pixelColor(400, 201), QColor(255, 0, 0)))
        << page.pixelColor(400, 201).name().toStdString();
}

TEST_F(ExportTest, SamplePdfsHaveTheSamplesPagesAndSizes)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    // The samples may be absent on a machine; the test is then reported as skipped, not as passed.
    if (!samples.exists()) GTEST_SKIP() << "no sample packages at " << samples.path().toStdString();
    struct Case
    {
        const char* package;
        int pages;
        const char* size; // as pdfinfo prints it
    };
    // The sizes are fractions of a point, such as 566.929 points for 200 mm, so a PDF that rounded
    // its pages to whole points would fail here.
    const std::vector<Case> cases{
        {"four-pages-layers.idml", 4, "566.929 x 759.685"},
        {"interview.idml", 1, "651.969 x 841.89"},
    };
    for (const Case& c : cases) {
        // The PDF goes to the test's own folder, under the package's full name with .pdf added, so
        // nothing is written among the samples.
        const QString pdf = Path(QString::fromUtf8(c.package) + QStringLiteral(".pdf"));
        // Both paths are complete, so the script does not need "dir". The sample is closed without
        // saving, which leaves it as it was.
        Run(QStringLiteral("var d = app.open(File(\"%1\"), false);\n"
                           "d.exportFile(ExportFormat.PDF_TYPE, File(\"%2\"), false);\n"
                           "d.close(SaveOptions.NO);")
                .arg(samples.filePath(QString::fromUtf8(c.package)), pdf));
        int pages = 0;
        EXPECT_EQ(PdfPageSizes(pdf, &pages), QStringList(c.pages, QString::fromUtf8(c.size))) << c.package;
        EXPECT_EQ(pages, c.pages) << c.package;
    }
}

TEST_F(ExportTest, PagesAreDrawnWhereTheDocumentPutsTheirFrames)
{
    PrepareJpeg();
    const QColor white(Qt::white), red(255, 0, 0), green(0, 160, 0), blue(0, 0, 255), yellow(255, 255, 0),
        box(200, 200, 200);
    // A point on a page, in points from the page's top left corner, and the colour the drawing
    // must have there.
    struct Probe
    {
        const char* page;
        double x, y;
        QColor color;
        const char* what;
    };
    // Most coloured points have a white or differently coloured neighbour, so a frame that is
    // shifted, not turned or stacked in the wrong order shows up. For the turned square around
    // (200, 400): one with a half side of 50, turned by 45 degrees, would reach 70.7 to the right
    // and so cover (260, 400), but not (245, 445), which lies 63.6 from the centre straight across
    // a side at 50.
    const std::vector<Probe> probes{
        {"tro1", 100, 75, red, "inside the moved frame"},
        {"tro1", 160, 75, white, "right of the moved frame"},
        {"tro1", 100, 45, white, "above the moved frame"},
        {"tro1", 310, 250, yellow, "inside the turned frame"},
        {"tro1", 310, 95, white, "above the turned frame"},
        {"tro1", 370, 120, white, "right of the turned frame"},
        {"tro1", 110, 410, box, "the picture's box"},
        {"tro1", 240, 200, white, "where the frame of the hidden layer lies"},
        {"tro1", 125, 240, blue, "the front layer over the back layer"},
        {"tro1", 175, 270, green, "the back layer beside the front one"},
        {"tro1", 300, 450, red, "a page item over a master item"},
        {"tro1", 220, 410, green, "the master item beside it"},
        {"tro1", 200, 580, blue, "the right master page's band"},
        {"tro1", 200, 20, white, "no band of the left master page"},
        {"tro2", 200, 20, green, "the left master page's band"},
        {"tro2", 200, 580, white, "no band of the right master page"},
        {"tro2", 200, 400, red, "the centre of the turned square"},
        {"tro2", 260, 400, red, "a point of the turned square beyond its unturned side"},
        {"tro2", 245, 445, white, "a corner of the square were it not turned"},
        {"PartBv", 220, 410, green, "the right master page's square"},
    };
    std::map<QString, QImage> images;
    // The three pages are exported once and kept by page string; the probes and the text checks
    // below read the same images.
    for (const char* page : {"tro1", "tro2", "PartBv"}) {
        // Stops the test at the first page not written, since the probes would read their pixels
        // from an empty image.
        ASSERT_TRUE(ExportPage(QString::fromUtf8(page), QString::fromUtf8(page) + QStringLiteral(".jpg")));
        const QImage image(Path(QString::fromUtf8(page) + QStringLiteral(".jpg")));
        EXPECT_EQ(image.size(), QSize(711, 1067)) << page; // 400 x 600 points at 128 dpi
        images[QString::fromUtf8(page)] = image;
    }
    for (const Probe& probe : probes) {
        const QColor found = images[QString::fromUtf8(probe.page)].pixelColor(Pixel(probe.x, probe.y));
        EXPECT_TRUE(Near(found, probe.color))
            << probe.page << " " << probe.what << ": " << found.name().toStdString() << " instead of "
            << probe.color.name().toStdString();
    }
    // The cross over the picture's box.
    EXPECT_LT(qGray(images["tro1"].pixel(Pixel(110, 440))), qGray(box.rgb()) - 30);

    // An area of a page in points, as left, top, width and height, and whether text must have left
    // ink in it.
    struct Text
    {
        const char* page;
        QRectF area;
        bool inked;
        const char* what;
    };
    // The areas check where lines of text stand, not which letters they hold. Each inked area has
    // a blank one that belongs to it, which catches text that is drawn but overflows its frame,
    // starts too high or runs on after the story's end.
    const std::vector<Text> texts{
        {"tro1", QRectF(342, 120, 17, 40), true, "the first line of the turned frame, along its right side"},
        {"tro1", QRectF(302, 110, 28, 180), false, "the rest of the turned frame"},
        {"tro2", QRectF(52, 52, 150, 14), true, "the first line of the story's first frame"},
        {"tro2", QRectF(52, 36, 250, 12), false, "above the story's first frame"},
        {"PartBv", QRectF(52, 52, 150, 14), true, "the story going on in its second frame"},
        {"PartBv", QRectF(52, 165, 280, 80), false, "below the story's end in its second frame"},
    };
    for (const Text& text : texts) {
        // An inked area needs more than 20 dark pixels, so a few stray ones do not count as a line
        // of text; a blank area may not have a single one.
        const int dark = DarkPixels(images[QString::fromUtf8(text.page)], text.area);
        if (text.inked)
            EXPECT_GT(dark, 20) << text.page << " " << text.what;
        else
            EXPECT_EQ(dark, 0) << text.page << " " << text.what;
    }
}

// Master pages are exported from a spread added for them: each of its pages
// shows the master page at its own index.
TEST_F(ExportTest, AMasterSpreadAppliedToANewSpreadIsDrawnPageByPage)
{
    PrepareJpeg();
    // The added spread starts with one page and gets a second. Both go on with the last section's
    // numbering after "v", as "vi" and "vii". The section's name stays whole in the page strings
    // because its prefix "B" does not stand at the start of "PartB".
    EXPECT_EQ(
        Run(QStringLiteral("var s = d.spreads.add(LocationOptions.AT_END);\n"
                           "s.allowPageShuffle = false;\n"
                           "s.pages.add(LocationOptions.AT_END);\n"
                           "s.appliedMaster = d.masterSpreads[0];\n"
                           "s.pages[0].appliedSection.name + s.pages[0].name + ' ' + s.pages[1].name;")),
        QStringLiteral("PartBvi vii"));
    ASSERT_TRUE(ExportPage(QStringLiteral("PartBvi"), QStringLiteral("left.jpg")));
    ASSERT_TRUE(ExportPage(QStringLiteral("PartBvii"), QStringLiteral("right.jpg")));
    const QImage left(Path(QStringLiteral("left.jpg")));
    const QImage right(Path(QStringLiteral("right.jpg")));
    // The left master page has a green band at the top, the right one a blue band at the bottom.
    // Looking at both places on both pages catches master pages that are swapped as well as one
    // that is used twice.
    EXPECT_TRUE(Near(left.pixelColor(Pixel(200, 20)), QColor(0, 160, 0)));
    EXPECT_TRUE(Near(left.pixelColor(Pixel(200, 580)), Qt::white));
    EXPECT_TRUE(Near(right.pixelColor(Pixel(200, 20)), Qt::white));
    EXPECT_TRUE(Near(right.pixelColor(Pixel(200, 580)), QColor(0, 0, 255)));
    EXPECT_TRUE(Near(right.pixelColor(Pixel(220, 410)), QColor(0, 160, 0)));
}

// Loops, numbers out of range and deep nesting end in a drawing of what can
// be drawn, never in a crash or a hang.
TEST_F(ExportTest, ABrokenPackageIsDrawnWithoutHarm)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    QByteArray deep;
    // Opens 5000 groups, one inside the other, around a single rectangle. Code that descends by
    // calling itself for each level has to bear that depth, or stop before its stack runs out.
    for (int i = 0; i < 5000; ++i)
        deep += "<Group Self=\"g" + QByteArray::number(i) + "\" ItemTransform=\"1 0 0 1 0 0\">";
    deep += qmtest::LayoutRectangle("Rectangle", "udeep", "u92", "Color/Red", 0, 0, 10, 10);
    for (int i = 0; i < 5000; ++i)
        deep += "</Group>";
    // The nest goes in before the spread's end tag, so it is the last content of the spread.
    entries[6].bytes.replace("</Spread>", deep + "</Spread>");
    // 1e400 is beyond the largest double, about 1.8e308, so the matrix has no finite value for its
    // first number. The anchors in the next line get words that are not finite numbers either.
    entries[6].bytes.replace("ItemTransform=\"1 0 0 1 50 -250\"", "ItemTransform=\"1e400 0 0 1 50 -250\"");
    entries[6].bytes.replace("Anchor=\"0 0\"", "Anchor=\"nan inf\"");
    // In IDML "n" stands for no next frame. The story's thread now leads back to its first frame,
    // uc3, so following it would not end by itself.
    entries[7].bytes.replace("NextTextFrame=\"n\"", "NextTextFrame=\"uc3\"");
    // Leaves a master page without any bounds, so its size cannot be read from the package.
    entries[5].bytes.replace("Self=\"ua2\" GeometricBounds=\"0 0 600 400\"", "Self=\"ua2\"");
    // A master that had no master of its own now names ua0, which gives a chain of masters to
    // follow where there was none.
    entries[5].bytes.replace("AppliedMaster=\"n\"", "AppliedMaster=\"ua0\"");
    // A style that was based on no style is now based on Body; looking up an attribute through the
    // base styles must come to an end here too.
    entries[3].bytes.replace("$ID/[No paragraph style]</BasedOn>", "ParagraphStyle/Body</BasedOn>");
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("broken.indd")), entries));
    // The PDF covers all pages and the JPEG the one page "tro1". The result is "true" only if both
    // exports came back without an error and the image was written.
    EXPECT_EQ(Run(QStringLiteral("var d = app.open(File(dir + \"broken.indd\"), false);\n"
                                 "d.exportFile(ExportFormat.PDF_TYPE, File(dir + \"broken.pdf\"), false);\n"
                                 "var p = app.jpegExportPreferences;\n"
                                 "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                                 "p.pageString = \"tro1\";\n"
                                 "d.exportFile(ExportFormat.JPG, File(dir + \"broken.jpg\"), false);\n"
                                 "File(dir + \"broken.jpg\").exists;")),
              QStringLiteral("true"));
    int pages = 0;
    // Only the count matters here; the sizes are not compared.
    PdfPageSizes(Path(QStringLiteral("broken.pdf")), &pages);
    EXPECT_EQ(pages, 3);
}

// Strokes of a million points on turned frames, on the page and far beside
// it, cover the page as they would at their own weight, drawn well within a
// script's time.
TEST_F(ExportTest, StrokesWiderThanThePageCoverItWithinAScriptsTime)
{
    std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
    // The frames have no fill, so any blue found on the page can come only from their strokes.
    QByteArray strokes;
    for (int i = 0; i < 20; ++i) {
        // Nineteen frames start at 0, 10 and so on up to 180 points; the last starts at 3000, far
        // beside a page 400 points wide. Its stroke, half a million points to each side, still has
        // to reach the page.
        const double left = i == 19 ? 3000 : 10 * i;
        strokes +=
            qmtest::LayoutRectangle("Rectangle", qPrintable(QStringLiteral("us%1").arg(i)), "u90",
                                    "Swatch/None", left, -200, left + 50, -150, "0.866 0.5 -0.5 0.866 0 0")
                .replace("StrokeWeight=\"0\"", "StrokeWeight=\"1000000\" StrokeColor=\"Color/Blue\"");
    }
    entries[6].bytes.replace("</Spread>", strokes + "</Spread>");
    ASSERT_TRUE(qmtest::WritePackage(Path(QStringLiteral("strokes.indd")), entries));
    // Run on the host itself to set the limit of 30 seconds for all the drawing. This engine is
    // not the one behind Run, so the script has to define "dir" for itself.
    const ScriptResult result =
        m_host.Run(QStringLiteral("var dir = \"%1/\";\n"
                                  "var d = app.open(File(dir + \"strokes.indd\"), false);\n"
                                  "var p = app.jpegExportPreferences;\n"
                                  "p.exportResolution = 128;\n"
                                  "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                                  "p.pageString = \"tro1\";\n"
                                  "d.exportFile(ExportFormat.JPG, File(dir + \"strokes.jpg\"), false);\n"
                                  "d.exportFile(ExportFormat.PDF_TYPE, File(dir + \"strokes.pdf\"), false);")
                       .arg(m_folder),
                   std::chrono::seconds(30));
    // Running out of time counts as a failure too, so this assertion also checks the speed.
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QImage image(Path(QStringLiteral("strokes.jpg")));
    ASSERT_EQ(image.size(), QSize(711, 1067));
    // The middle and a point near each corner, two pixels in from the edges of the 711 x 1067
    // image: a stroke cut off too early would leave one of them uncovered.
    for (const QPoint at :
         {QPoint(2, 2), QPoint(708, 2), QPoint(355, 533), QPoint(2, 1064), QPoint(708, 1064)})
        EXPECT_TRUE(Near(image.pixelColor(at), QColor(0, 0, 255))) << at.x() << "," << at.y();
    int pages = 0;
    PdfPageSizes(Path(QStringLiteral("strokes.pdf")), &pages);
    EXPECT_EQ(pages, 3);
}

TEST_F(ExportTest, ImagesTakeTheResolutionQualityAndEncodingSet)
{
    PrepareJpeg();
    // A change to the settings, the file to export to, and the size and encoding the image must
    // then have.
    struct Case
    {
        const char* settings;
        const char* file;
        QSize size;
        bool progressive;
    };
    // The settings add up, as no case puts back what an earlier one changed. That is why the last
    // image, which only sets 72 dpi, is still expected to be progressive. At 72 dpi a pixel is a
    // point, so it measures 400 x 600.
    const std::vector<Case> cases{
        {"p.jpegQuality = JPEGOptionsQuality.LOW;", "low.jpg", {711, 1067}, false},
        {"p.jpegQuality = JPEGOptionsQuality.MAXIMUM;", "maximum.jpg", {711, 1067}, false},
        {"p.jpegRenderingStyle = JPEGOptionsFormat.PROGRESSIVE_ENCODING;",
         "progressive.jpg",
         {711, 1067},
         true},
        {"p.resolution = 72;", "72.jpg", {400, 600}, true},
    };
    for (const Case& c : cases) {
        Run(QString::fromUtf8(c.settings));
        ASSERT_TRUE(ExportPage(QStringLiteral("tro2"), QString::fromUtf8(c.file))) << c.file;
        QFile file(Path(QString::fromUtf8(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The raw bytes are needed as well as the image, because the encoding is read from them.
        // In a JPEG's compressed data an FF byte is followed by 00 or a restart marker, so FF C2
        // cannot turn up there by chance.
        const QByteArray bytes = file.readAll();
        const QImage image = QImage::fromData(bytes, "JPEG");
        EXPECT_EQ(image.size(), c.size) << c.file;
        // The start-of-frame marker tells baseline (C0) from progressive (C2) encoding.
        EXPECT_EQ(bytes.contains("\xFF\xC2"), c.progressive) << c.file;
    }
    // The file has to carry its resolution, not just the right number of pixels. It is stored by
    // the metre: 128 / 0.0254 is 5039.4, rounded to 5039.
    EXPECT_EQ(QImage(Path(QStringLiteral("low.jpg"))).dotsPerMeterX(),
              static_cast<int>(std::lround(128 / 0.0254)));
    // Both files show the same page at the same size, so the difference in length comes from the
    // quality.
    EXPECT_LT(QFile(Path(QStringLiteral("low.jpg"))).size(),
              QFile(Path(QStringLiteral("maximum.jpg"))).size());
}

// Pages too large to be drawn all at once in the memory left are drawn one
// after another, each whole.
TEST_F(ExportTest, LargePagesAreDrawnAsManyAtOnceAsTheMemoryHolds)
{
    // At 600 dpi a page has 3333 x 5000 pixels, which at four bytes a pixel is about 64 MiB. The
    // 160 MiB of room would hold two such pages but not three, and the document has three.
    m_host.SetMemoryLimit(layouthost::ScriptEngine::ResidentBytes() + kDrawingRoom);
    PrepareJpeg();
    Run(QStringLiteral("p.exportResolution = 600;"));
    // Each page must come out at full size: a page drawn smaller to fit the memory would fail, as
    // would one refused for lack of it.
    for (const qmtest::LayoutPage& page : qmtest::LayoutDocumentPages()) {
        const QString file = QString::fromUtf8(page.name) + QStringLiteral(".jpg");
        ASSERT_TRUE(ExportPage(QString::fromUtf8(page.pageString), file)) << page.pageString;
        EXPECT_EQ(QImage(Path(file)).size(), QSize(3333, 5000)) << page.pageString;
    }
}

namespace {

// Exports every page of the document open as "d" into the folder, by its
// page string, the program's way; with split, every other page into the
// folder's "odd" folder; the files' names in page order.
const char* const kExportEveryPage =
    "function exportEvery(folder, split) {\n"
    "  Folder(dir + folder + \"/odd\").create();\n"
    "  var names = [];\n"
    "  for (var i = 0; i < d.pages.length; i++) {\n"
    "    var page = d.pages[i];\n"
    "    var section = page.appliedSection;\n"
    "    var name = section.name;\n"
    "    if (section.includeSectionPrefix && name.indexOf(section.sectionPrefix) == 0)\n"
    "      name = name.substring(section.sectionPrefix.length);\n"
    "    app.jpegExportPreferences.pageString = name + page.name;\n"
    "    var file = (split && i % 2 ? \"odd/\" : \"\") + i + \".jpg\";\n"
    "    d.exportFile(ExportFormat.JPG, File(dir + folder + \"/\" + file), false);\n"
    "    names.push(file);\n"
    "  }\n"
    "  return names.join();\n"
    "}\n";

// The files of the folder named, in that order.
std::vector<QByteArray> Files(const QString& folder, const QString& names)
{
    // Keeps one entry for each name. A file that cannot be opened gives an empty one, so later
    // files stay at their page's index and the caller can see the gap.
    std::vector<QByteArray> files;
    for (const QString& name : names.split(u',')) {
        QFile file(folder + u'/' + name);
        files.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

// Pages drawn on all cores, while a script exports them one after another.
class ExportOnAllCoresTest : public ExportTest
{
protected:
    // The number of workers is set on HostExport itself, not on one host, so it would carry over
    // into the tests that follow.
    void TearDown() override { HostExport::SetPreviewWorkers(0); }

    // Exports all pages of "d" with this many workers and returns the files' bytes in page order.
    // The script function exportEvery must have been defined by an earlier Run, and the folder
    // should be new, as any other file in it fails the check.
    std::vector<QByteArray> ExportEvery(int workers, const QString& folder, bool split = false)
    {
        HostExport::SetPreviewWorkers(workers);
        const QString names =
            Run(QStringLiteral("exportEvery(\"%1\", %2);").arg(folder, split ? u"true" : u"false"));
        // The folders hold the pages' files and nothing else.
        QStringList held;
        // Hidden files are listed too, so a temporary file with a leading dot left behind by a
        // worker is found. Names from the inner folder get "odd/" in front, as the script reports
        // them.
        for (const QString& inside : {QString(), QStringLiteral("odd/")})
            for (const QString& name :
                 QDir(Path(folder + u'/' + inside)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                held << inside + name;
        QStringList expected = names.split(u',');
        // Page order and name order differ: as text, "10.jpg" comes before "2.jpg". Both lists are
        // sorted for the comparison, while "names" keeps the page order for the files returned.
        expected.sort();
        held.sort();
        EXPECT_EQ(held, expected) << folder.toStdString();
        return Files(Path(folder), names);
    }
};

} // namespace

// A long document's previews drawn on all cores are the files drawn one by
// one, byte for byte.
TEST_F(ExportOnAllCoresTest, PagesDrawnAtOnceAreThoseDrawnOneByOne)
{
    if (!QFileInfo::exists(qmtest::paths::Samples(u"/idml/interview.idml")))
        GTEST_SKIP() << "no interview sample here";
    // The document has 24 pages, more than the 8 workers used below, so the drawing cannot be done
    // in one round with a page for each worker.
    ASSERT_TRUE(qmtest::WriteManyPagesPackage(qmtest::paths::Samples(u"/idml/interview.idml"),
                                              Path(QStringLiteral("long.indd")), 24));
    // The same script also defines exportEvery, which the later calls find because Run keeps its
    // variables and functions.
    Run(QStringLiteral("var d = app.open(File(dir + \"long.indd\"), false);\n"
                       "var p = app.jpegExportPreferences;\n"
                       "p.jpegQuality = JPEGOptionsQuality.MEDIUM;\n"
                       "p.exportResolution = 128;\n"
                       "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n") +
        QString::fromLatin1(kExportEveryPage));
    // One worker gives the files that the others are measured against.
    const std::vector<QByteArray> one = ExportEvery(1, QStringLiteral("one"));
    ASSERT_EQ(one.size(), 24u);
    // Two empty files are equal, so an export that wrote nothing in either way would pass the
    // comparison without this check.
    for (std::size_t i = 0; i < one.size(); ++i)
        EXPECT_FALSE(one[i].isEmpty()) << i;
    // The pages differ: their own stories are drawn on them.
    EXPECT_NE(one[1], one[2]);
    // Files go where the first page's went, or elsewhere, as the script says.
    for (const bool split : {false, true}) {
        // A folder for each way of exporting keeps the files of one run from standing in for those
        // of the next. With split, pages 1, 3, 5 and so on go to "odd", so the place of the first
        // file does not tell where the next one goes.
        const QString folder = split ? QStringLiteral("split") : QStringLiteral("all");
        const std::vector<QByteArray> all = ExportEvery(8, folder, split);
        // The loop below reads both lists by the same index, so they must be equally long.
        ASSERT_EQ(all.size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i)
            EXPECT_TRUE(all[i] == one[i]) << folder.toStdString() << ": page " << i;
    }
}

// A page drawn ahead is not used once the document or the settings changed
// after it was drawn: it is drawn again as it is then.
TEST_F(ExportOnAllCoresTest, PagesDrawnAheadGoStaleWithTheDocumentAndTheSettings)
{
    PrepareJpeg();
    // Only builds script text and runs nothing. The tests below join several of these pieces into
    // one script, so that a change can fall between two exports of the same run.
    const auto exportLine = [](const char* pageString, const QString& file) {
        return QStringLiteral("app.jpegExportPreferences.pageString = \"%1\";\n"
                              "d.exportFile(ExportFormat.JPG, File(dir + \"%2\"), false);\n")
            .arg(QString::fromLatin1(pageString), file);
    };
    // Exports pages 2 and 3, the ones that can have been drawn ahead while page 1 was exported.
    const auto exportRest = [&](const QString& folder) {
        return exportLine("tro2", folder + QStringLiteral("-2.jpg")) +
               exportLine("PartBv", folder + QStringLiteral("-3.jpg"));
    };
    const auto files = [&](const QString& folder) {
        return Files(Path(QString()), folder + QStringLiteral("-2.jpg,") + folder + QStringLiteral("-3.jpg"));
    };
    // Files of pages drawn ahead but not asked for are gone once the script ends.
    const auto staged = [&] {
        // Lists what has a leading dot in its name; such files are hidden, so the listing has to
        // ask for them.
        return QDir(Path(QString()))
            .entryList(QDir::Files | QDir::Hidden)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    };
    HostExport::SetPreviewWorkers(8);
    // Asks for page 1 alone with 8 workers, so whatever was drawn ahead for the other two pages is
    // never used and has to be cleared away.
    Run(exportLine("tro1", QStringLiteral("first-1.jpg")));
    EXPECT_EQ(staged(), QStringList());
    // Exports all three pages with no change between them. These are the files a page drawn too
    // early would look like.
    Run(exportLine("tro1", QStringLiteral("before-1.jpg")) + exportRest(QStringLiteral("before")));
    const std::vector<QByteArray> before = files(QStringLiteral("before"));
    struct Case
    {
        const char* name;
        const char* change;
    };
    // One change to the document and two to the settings. They are not undone between the cases,
    // so each case starts from the result of the one before and adds its own change.
    const Case cases[] = {
        {"layer", "d.layers[d.layers.length - 1].visible = false;"},
        {"quality", "app.jpegExportPreferences.jpegQuality = JPEGOptionsQuality.LOW;"},
        {"resolution", "app.jpegExportPreferences.exportResolution = 100;"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Page 1 draws the others ahead; then, in the same script, the change and the others.
        HostExport::SetPreviewWorkers(8);
        // All of it has to be one script: pages drawn ahead do not last beyond the script's end,
        // so with two scripts nothing stale could be used.
        Run(exportLine("tro1", name + QStringLiteral("-1.jpg")) + QString::fromLatin1(c.change) +
            exportRest(name + QStringLiteral("-ahead")));
        // The same two pages again after the change, with one worker: this is how they have to
        // look now.
        HostExport::SetPreviewWorkers(1);
        Run(exportRest(name + QStringLiteral("-one")));
        const std::vector<QByteArray> ahead = files(name + QStringLiteral("-ahead"));
        const std::vector<QByteArray> one = files(name + QStringLiteral("-one"));
        EXPECT_FALSE(one.front().isEmpty()) << c.name;
        EXPECT_TRUE(ahead == one) << c.name;
        // Shows that the change can be seen in the files at all. If it could not, stale pages
        // would equal the fresh ones and the comparison above would prove nothing.
        EXPECT_NE(one, before) << c.name;
    }
    EXPECT_EQ(staged(), QStringList());
}

TEST_F(ExportTest, StoryLinesStandOnTheLeadingFromTheFrameTop)
{
    // Twelve lines of 14 points with auto leading: six in the first frame, six in the second.
    QString error;
    // Works on the package and the renderer directly, without a script: baselines can be compared
    // exactly there, while an image only shows them to the pixel.
    const auto package = HostPackage::Load(Path(QStringLiteral("layout.indd")), &error);
    ASSERT_TRUE(package) << error.toStdString();
    HostPages pages(*package);
    PageRenderer renderer(*package, pages);
    // Both frames are looked up by their Self among the direct children of the last spread.
    const auto baselines = [&](const char* frame) {
        const pugi::xml_node spread = pages.Spreads(HostPages::Kind::Spread).back();
        return renderer.Stories().Baselines(spread.find_child_by_attribute("TextFrame", "Self", frame));
    };
    const std::vector<QPointF> first = baselines("uc3");
    const std::vector<QPointF> second = baselines("uc4");
    // Asserted before front() is called below, which is undefined on an empty vector.
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 6u);
    for (const std::vector<QPointF>* frame : {&first, &second}) {
        // The x values are in the spread's coordinates, with 0 where its two pages meet. Both
        // frames start 50 points into their page: the left page begins at -400, which gives -350,
        // and the right one at 0, which gives 50.
        EXPECT_NEAR(frame->front().x(), frame == &first ? -350 : 50, 0.001);
        // The first baseline stands the font's ascent below the frame's top (y -250).
        EXPECT_GT(frame->front().y(), -250 + 10);
        // A range and not one value, because the ascent depends on the font that is found; for
        // text of 14 points it has to lie between 10 and 16.
        EXPECT_LT(frame->front().y(), -250 + 16);
        // Auto leading is 120 percent of the size, so 14 points give 14 * 1.2 = 16.8 from one
        // baseline to the next.
        for (size_t i = 1; i < frame->size(); ++i)
            EXPECT_NEAR((*frame)[i].y() - (*frame)[i - 1].y(), 16.8, 0.001);
    }
    // The seventh line opens the second frame as the first line opens the first: the new frame
    // starts again from its own top and does not carry on from the line before.
    EXPECT_NEAR(second.front().y(), first.front().y(), 0.001);
}

// Takes its host from LayoutHostProgramTest, so scripts go to the running program and not to a
// host inside the test's process.
class RunningHostExportTest : public qmtest::LayoutHostProgramTest
{
};

TEST_F(RunningHostExportTest, TheRunningHostExportsWithoutADisplay)
{
    // This test has no prepared folder and no "dir", so it makes a folder of its own and puts its
    // full path into the script wherever %1 stands.
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("running"));
    ASSERT_TRUE(qmtest::WriteLayoutPackage(folder + QStringLiteral("/layout.indd")));
    const ScriptResult result =
        Run(QStringLiteral("var d = app.open(File(\"%1/layout.indd\"), false);\n"
                           "d.exportFile(ExportFormat.PDF_TYPE, File(\"%1/layout.pdf\"), false);\n"
                           "var p = app.jpegExportPreferences;\n"
                           "p.exportResolution = 128;\n"
                           "p.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                           "p.pageString = \"tro2\";\n"
                           "d.exportFile(ExportFormat.JPG, File(\"%1/2.jpg\"), false);\n"
                           "d.close(SaveOptions.NO);")
                .arg(folder),
            60000);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    int pages = 0;
    // The number of sizes and the number of pages are compared separately, as in the test of the
    // PDF made inside the process.
    EXPECT_EQ(PdfPageSizes(folder + QStringLiteral("/layout.pdf"), &pages).size(), 3);
    EXPECT_EQ(pages, 3);
    const QImage image(folder + QStringLiteral("/2.jpg"));
    EXPECT_EQ(image.size(), QSize(711, 1067));
    // The same area and limit as for the story's first line in the test of drawn pages: without a
    // display the host must still find a font and draw the text, not just a page of the right
    // size.
    EXPECT_GT(DarkPixels(image, QRectF(52, 52, 150, 14)), 20);
}

} // namespace
