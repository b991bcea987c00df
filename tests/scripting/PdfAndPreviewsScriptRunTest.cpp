// The PDF and page preview export in the running layout host: the
// create-Frettle-Set script on a package built by the test and on the sample
// packages (the PDF's pages and sizes, one preview per page and master page
// named by the page's id, at 128 dpi, with frames and text where the document
// puts them), and the PDF preset, viewPDF, page strings and progress shares of
// the two script functions on their own.
#include "ExportRunSupport.h"
#include "tests/common/Es3Script.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/PageImages.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QDir>
#include <QImage>
#include <QSet>
#include <vector>

namespace {

using qmtest::DarkPixels;
using qmtest::Near;
using qmtest::Pixel;

// The previews in the folder, by name.
QStringList Previews(const QString& folder)
{
    // A folder that is missing gives an empty list, so a run that wrote no previews fails in the
    // comparison that follows. The order is by name as text.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Report lines of successful exports, oldest first.
QStringList ExportedLines(const QStringList& reports)
{
    // The report file gives its newest line first, so the filtered lines are turned round to
    // follow the order of the exports. A line has the fields code, text and progress, parted by
    // ";;", as in "1;;Exported Page #tro1;;76".
    QStringList lines = reports.filter(QStringLiteral(";;Exported "));
    std::reverse(lines.begin(), lines.end());
    return lines;
}

// Tests at two levels share this fixture: whole runs of the create script, whose results are read
// below the set's Base folder, and single script functions called through Value, where a name
// between percent signs stands for a function of the program's script library.
class PdfAndPreviewsScriptRunTest : public qmtest::ExportRunTest
{
protected:
    QString Base(const QString& set) const { return Path(set + QStringLiteral("/Base")); }
    // The lines after the constants block that every main script starts with.
    QString ValueAfterConstants(const QString& lines)
    {
        // The line feed keeps the block's last line apart from the first line of the test. Both
        // run as one script, so the test's lines can use what the block defines, and the value is
        // that of the last expression.
        return Value(QMModule_Extendscript::GetScriptConstants() + QLatin1Char('\n') + lines);
    }
};

// Runs the whole script once on a package whose contents are known, then checks in turn the files
// in Base, the PDF's pages, the previews' names and sizes, colours and text at chosen places, the
// reported progress and the host's PDF settings after the run.
TEST_F(PdfAndPreviewsScriptRunTest, BaseHoldsThePdfAndAPreviewOfEveryPageAndMasterPage)
{
    Write(QStringLiteral("Layout.indd"), qmtest::LayoutPackageEntries());
    // Empties the report so that the lines taken at the end belong to this run alone.
    TakeReports();
    RunScript(CreateScript(QStringLiteral("Layout.indd"), QStringLiteral("Layout.qmts"),
                           Prefs(QStringLiteral("Layout"))));

    const QString base = Base(QStringLiteral("Layout.qmts"));
    // The full listing is compared, so a temporary file or folder left behind in Base fails the
    // test as well.
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Layout.indd", "Layout.pdf", "Original.idml", "Previews"}));
    int pages = 0;
    // Three pages of one size: the list holds the same text three times. The page count comes back
    // through the pointer and is checked apart from the sizes.
    EXPECT_EQ(qmtest::PdfPageSizes(base + QStringLiteral("/Layout.pdf"), &pages),
              QStringList(3, QStringLiteral("400 x 600")));
    EXPECT_EQ(pages, 3);

    // Pages 177, 193, 194 and master pages 161, 162; none by the id of a page added to draw a master.
    const QString previews = base + QStringLiteral("/Previews/");
    // The numbers are the pages' hexadecimal ids written in decimal: the page ub1 of the package
    // is 0xb1 = 177. This check has to stop the test, because the probes below read these images
    // by name.
    ASSERT_EQ(Previews(previews), QStringList({"161.jpg", "162.jpg", "177.jpg", "193.jpg", "194.jpg"}));
    // At 128 dpi a page of 400 x 600 points is about 711 x 1067 pixels, from 400 * 128 / 72 and
    // 600 * 128 / 72.
    for (const QString& name : Previews(previews))
        EXPECT_EQ(QImage(previews + name).size(), qmtest::PreviewSize(400, 600)) << name.toStdString();

    const QColor white(Qt::white), red(255, 0, 0), green(0, 160, 0), blue(0, 0, 255), yellow(255, 255, 0);
    struct Probe
    {
        const char* file;
        double x, y;
        QColor color;
        const char* what;
    };
    // Places are given in page points, and Pixel turns them into image pixels. Each coloured place
    // has a white one on the same preview, so a frame drawn unmoved, unturned or over the whole
    // page is noticed too. On the master pages the white probes also show that the left and the
    // right page were not exchanged.
    const std::vector<Probe> probes{
        {"177.jpg", 100, 75, red, "inside the moved frame"},
        {"177.jpg", 160, 75, white, "beside the moved frame"},
        {"177.jpg", 310, 250, yellow, "inside the turned frame"},
        {"177.jpg", 310, 95, white, "above the turned frame"},
        {"193.jpg", 260, 400, red, "inside the turned square"},
        {"193.jpg", 245, 445, white, "a corner of the square were it not turned"},
        {"161.jpg", 200, 20, green, "the left master page's band"},
        {"161.jpg", 200, 580, white, "no band of the right master page"},
        {"162.jpg", 200, 580, blue, "the right master page's band"},
        {"162.jpg", 220, 410, green, "the right master page's square"},
        {"162.jpg", 200, 20, white, "no band of the left master page"},
    };
    for (const Probe& probe : probes) {
        const QColor found =
            QImage(previews + QString::fromUtf8(probe.file)).pixelColor(Pixel(probe.x, probe.y));
        // Near instead of equality, since JPEG compression shifts colours a little.
        EXPECT_TRUE(Near(found, probe.color))
            << probe.file << " " << probe.what << ": " << found.name().toStdString();
    }
    struct Text
    {
        const char* file;
        QRectF area;
        bool inked;
        const char* what;
    };
    // Text is looked for as dark pixels within an area in points, not read. In the turned frame
    // the first line runs down the right side, so its area is narrow and tall (17 x 40) and the
    // strip from x 302 to 330 must be empty. In 194.jpg the area from y 165 down shows that the
    // story has ended by then.
    const std::vector<Text> texts{
        {"177.jpg", QRectF(342, 120, 17, 40), true, "the turned frame's first line, along its right side"},
        {"177.jpg", QRectF(302, 110, 28, 180), false, "the rest of the turned frame"},
        {"193.jpg", QRectF(52, 52, 150, 14), true, "the story's first line"},
        {"194.jpg", QRectF(52, 52, 150, 14), true, "the story going on in its second frame"},
        {"194.jpg", QRectF(52, 165, 280, 80), false, "below the story's end"},
    };
    for (const Text& text : texts) {
        const int dark = DarkPixels(QImage(previews + QString::fromUtf8(text.file)), text.area);
        // More than 20 dark pixels count as text. The count is part of the message, so a failure
        // near the limit can be told from a missing text.
        EXPECT_EQ(dark > 20, text.inked) << text.file << " " << text.what << ": " << dark;
    }

    // 71 points before the previews, then a share of 20 / (3 pages + 1 master spread) each.
    const QStringList reports = TakeReports();
    // The first page is tro1 because its section is named Intro and the section prefix In is
    // dropped from the start of that name. The progress begins at 71 + 5 = 76.
    EXPECT_EQ(ExportedLines(reports),
              QStringList({"1;;Exported Page #tro1;;76", "1;;Exported Page #tro2;;81",
                           "1;;Exported Page #PartBv;;86", "1;;Exported Master Page #PartBvii;;91",
                           "1;;Exported Master Page #PartBviii;;96"}));
    EXPECT_TRUE(reports.filter(QStringLiteral("-10000;;")).isEmpty())
        << reports.join(QLatin1Char('\n')).toStdString();
    // After the run no preset is left in the host and viewPDF is true.
    EXPECT_EQ(
        Value(QStringLiteral("[app.pdfExportPresets.length, app.pdfExportPreferences.viewPDF].join();")),
        QStringLiteral("0,true"));
}

// Every page and master page id of a sample package, and each page's size in points.
struct SamplePages
{
    // Counts pages of document spreads without master pages, because the PDF holds no master pages
    // while the previews do.
    int documentPages = 0;
    // Sorted by file name as text, so the first entry is the lowest name and not necessarily the
    // document's first page.
    std::map<QString, QSizeF> sizes; // by "<id>.jpg"
};

// Works out the expected result from the package itself, independently of the script: the design
// map names the spread files, and each spread file gives its pages with id and bounds.
SamplePages ReadSamplePages(const QString& package)
{
    SamplePages found;
    pugi::xml_document designMap;
    const QByteArray map = qmtest::PackageEntryBytes(package, QStringLiteral("designmap.xml"));
    designMap.load_buffer(map.constData(), static_cast<size_t>(map.size()));
    for (const pugi::xml_node reference : designMap.child("Document").children()) {
        const QString name = QString::fromUtf8(reference.name());
        // The design map also refers to other parts of the package; just these two kinds of
        // reference lead to pages.
        if (name != QLatin1String("idPkg:Spread") && name != QLatin1String("idPkg:MasterSpread")) continue;
        pugi::xml_document spread;
        const QByteArray bytes =
            qmtest::PackageEntryBytes(package, QString::fromUtf8(reference.attribute("src").value()));
        spread.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        // The search goes through the whole spread file, so a page is found at whatever depth it
        // stands.
        for (const pugi::xpath_node& page : spread.select_nodes("//Page")) {
            // The bounds are top, left, bottom, right. The width is therefore the fourth number
            // less the second, and the height the third less the first: "0 0 600 400" gives 400 x
            // 600. The code relies on all four being there.
            const QStringList b =
                QString::fromUtf8(page.node().attribute("GeometricBounds").value()).split(' ');
            // Cuts off the leading letter and reads the rest as hexadecimal: "ub1" becomes "b1"
            // and then 177, which gives 177.jpg. An id that is no such number would become 0, and
            // several of them would share one entry.
            const QString id = QString::number(
                QString::fromUtf8(page.node().attribute("Self").value()).mid(1).toULongLong(nullptr, 16));
            found.sizes[id + QStringLiteral(".jpg")] =
                QSizeF(b[3].toDouble() - b[1].toDouble(), b[2].toDouble() - b[0].toDouble());
            if (name == QLatin1String("idPkg:Spread")) ++found.documentPages;
        }
    }
    return found;
}

// Puts each sample through the complete create script and compares the result with what
// ReadSamplePages finds in the same package. Titles go into the messages because one test covers
// all samples.
TEST_F(PdfAndPreviewsScriptRunTest, EverySamplePackageGivesItsPdfAndPreviews)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList names = samples.entryList({QStringLiteral("*.idml")});
    if (names.isEmpty()) GTEST_SKIP() << "no IDML samples here";
    for (const QString& name : names) {
        const QString title = QFileInfo(name).completeBaseName();
        // The package is copied under the document extension the script is given. The copy fails
        // if the target exists, so the sample titles must differ from each other and from files
        // already in the test folder.
        ASSERT_TRUE(QFile::copy(samples.filePath(name), Path(title + QStringLiteral(".indd"))));
        const QString set = title + QStringLiteral(".qmts");
        TakeReports();
        RunScript(CreateScript(title + QStringLiteral(".indd"), set, Prefs(title)));
        const SamplePages expected = ReadSamplePages(samples.filePath(name));

        int pages = 0;
        const QStringList sizes =
            qmtest::PdfPageSizes(Base(set) + QLatin1Char('/') + title + QStringLiteral(".pdf"), &pages);
        EXPECT_EQ(pages, expected.documentPages) << title.toStdString();
        // Stops here if the PDF gave no sizes, since the next lines take the first one.
        ASSERT_FALSE(sizes.isEmpty()) << title.toStdString();
        const QStringList first = sizes.front().split(QStringLiteral(" x "));
        // The PDF's first page is compared with the map's first entry, which may be another page
        // or a master page. This holds for samples whose pages share one width; a sample with
        // mixed widths would need a lookup by page.
        EXPECT_NEAR(first[0].toDouble(), expected.sizes.begin()->second.width(), 0.01) << title.toStdString();

        const QString previews = Base(set) + QStringLiteral("/Previews/");
        QStringList wanted;
        for (const auto& [file, size] : expected.sizes) {
            wanted << file;
            EXPECT_EQ(QImage(previews + file).size(), qmtest::PreviewSize(size.width(), size.height()))
                << title.toStdString() << " " << file.toStdString();
        }
        // Both lists are in text order, where 1000.jpg stands before 177.jpg.
        wanted.sort();
        EXPECT_EQ(Previews(previews), wanted) << title.toStdString();
        const QStringList reports = TakeReports();
        // One success line for each preview, so a page that was exported but not reported, or
        // reported twice, is found.
        EXPECT_EQ(ExportedLines(reports).size(), wanted.size()) << title.toStdString();
        EXPECT_TRUE(reports.filter(QStringLiteral("Failed to export")).isEmpty()) << title.toStdString();
    }
}

// Calls the PDF function alone, with and without a preset of its name in the host, and with an
// export that succeeds or fails. A preset that was there before has to survive, one made for the
// export has to go even when the export raises an error, and viewPDF has to come back with its
// earlier value.
TEST_F(PdfAndPreviewsScriptRunTest, APresetOfTheProgramsNameIsUsedAndOnlyOneMadeHereIsRemoved)
{
    Write(QStringLiteral("Layout.indd"), qmtest::LayoutPackageEntries());
    QDir().mkpath(Path(QStringLiteral("blocked.pdf"))); // a folder where the PDF should go
    struct Case
    {
        bool userPreset;
        bool viewBefore;
        const char* pdf;
        const char* after; // raised|presets left|viewPDF
        bool warned;
    };
    // The second row keeps the user's preset, leaves viewPDF false and reports the warning. In the
    // last two the PDF's place is taken by a folder: the error reaches the caller, yet presets and
    // viewPDF are as before. The last row expects no warning although the preset existed, so the
    // warning line goes with an export that succeeded.
    const std::vector<Case> cases{
        {false, true, "a.pdf", "false||true", false},
        {true, false, "b.pdf", "false|Quillmate|false", true},
        {false, true, "blocked.pdf", "true||true", false},
        {true, true, "blocked.pdf", "true|Quillmate|true", false},
    };
    for (const Case& c : cases) {
        TakeReports();
        // The arg call binds to the literal alone, so the helpers' text is not searched for %1 to
        // %3, and a name such as %SavePDF% passes through it unchanged. The presets left are noted
        // first; then the script removes them all and closes the document, which lets the next
        // case start without presets.
        const QString result = Value(
            qmtest::Es3Helpers() +
            QStringLiteral("var d = app.open(File(dir + \"Layout.indd\"), false);\n"
                           "if (%1) app.pdfExportPresets.add({name: \"Quillmate\"});\n"
                           "app.pdfExportPreferences.viewPDF = %2;\n"
                           "var raised = false;\n"
                           "try { %SavePDF%(app, d, File(dir + \"%3\")); } catch (e) { raised = true; }\n"
                           "var left = t_map(app.pdfExportPresets.everyItem().getElements(), function (p) {\n"
                           "  return p.name; });\n"
                           "while (app.pdfExportPresets.length > 0) app.pdfExportPresets[0].remove();\n"
                           "d.close(SaveOptions.NO);\n"
                           "[raised, left.join(), app.pdfExportPreferences.viewPDF].join(\"|\");")
                .arg(c.userPreset ? QStringLiteral("true") : QStringLiteral("false"),
                     c.viewBefore ? QStringLiteral("true") : QStringLiteral("false"),
                     QString::fromUtf8(c.pdf)));
        EXPECT_EQ(result, QString::fromUtf8(c.after)) << c.pdf;
        // A file must exist exactly when no error was raised. The blocked path exists as a folder,
        // which isFile does not count.
        EXPECT_EQ(QFileInfo(Path(QString::fromUtf8(c.pdf))).isFile(),
                  result.startsWith(QStringLiteral("false")))
            << c.pdf;
        EXPECT_EQ(TakeReports().contains(QStringLiteral("-10000;;Quillmate PDF preset already existed.;;0")),
                  c.warned)
            << c.pdf;
    }
}

TEST_F(PdfAndPreviewsScriptRunTest, ThePageStringDropsTheSectionPrefixOnlyFromTheNamesStart)
{
    struct Case
    {
        const char* name;
        const char* prefix;
        const char* include;
        const char* pageString; // of the first page
    };
    // With prefix "In", "Intro" gives "tro" plus the page number 1. "PartA" contains its prefix
    // "A", but not at the start, so it stays whole, as do names with an empty or a foreign prefix.
    // Without IncludeSectionPrefix nothing is dropped.
    const std::vector<Case> cases{
        {"Intro", "In", "true", "tro1"}, {"Intro", "In", "false", "Intro1"}, {"PartA", "A", "true", "PartA1"},
        {"Intro", "", "true", "Intro1"}, {"Intro", "Ex", "true", "Intro1"},
    };
    int round = 0;
    for (const Case& c : cases) {
        std::vector<qmtest::PackageEntry> entries = qmtest::LayoutPackageEntries();
        // The sections are in the second package entry. A replacement whose search text is not
        // found changes nothing and gives no error, so these texts must follow the wording of
        // LayoutPackageEntries.
        entries[1].bytes.replace("Name=\"Intro\"", QByteArray("Name=\"") + c.name + "\"");
        entries[1].bytes.replace(
            "IncludeSectionPrefix=\"true\" Marker=\"\" PageStart=\"ub1\" SectionPrefix=\"In\"",
            QByteArray("IncludeSectionPrefix=\"") + c.include +
                "\" Marker=\"\" PageStart=\"ub1\" SectionPrefix=\"" + c.prefix + "\"");
        // A new name in each round keeps the documents and preview folders of the rounds apart.
        const QString document = QStringLiteral("strings%1.indd").arg(++round);
        Write(document, entries);
        TakeReports();
        ValueAfterConstants(QStringLiteral("var d = app.open(File(dir + \"%1\"), false);\n"
                                           "%SavePreviews%(d, Folder(dir + \"previews%2\"), 20);\n"
                                           "d.close(SaveOptions.NO);")
                                .arg(document)
                                .arg(round));
        const QStringList exported = ExportedLines(TakeReports());
        // Takes the second field of the first line. Without lines it is empty, and the comparison
        // fails instead of reading past the end.
        EXPECT_EQ(exported.value(0).section(QStringLiteral(";;"), 1, 1),
                  QStringLiteral("Exported Page #") + QString::fromUtf8(c.pageString))
            << c.name << " " << c.prefix;
        // The files are named by page id, so the section's name and prefix must not change their
        // number.
        EXPECT_EQ(Previews(Path(QStringLiteral("previews%1").arg(round))).size(), 5)
            << c.name << " " << c.prefix;
    }
}

TEST_F(PdfAndPreviewsScriptRunTest, EachPageAndMasterSpreadHasAnEqualShareOfTheProgress)
{
    std::vector<qmtest::PackageEntry> noMasters = qmtest::LayoutPackageEntries();
    // Removing the reference from the design map is enough to give a document without master
    // spreads; the spread's own file may stay in the package.
    noMasters[1].bytes.replace("\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ua0.xml\"/>\n", "");
    Write(QStringLiteral("Layout.indd"), qmtest::LayoutPackageEntries());
    Write(QStringLiteral("NoMasters.indd"), noMasters);
    struct Case
    {
        const char* document;
        QStringList progress;
        const char* spreadsAfter;
    };
    // A third of 20 is reported rounded to three decimals: 6.667, then 13.333, then 20. The second
    // page shows that the sum is rounded and not the share, as 2 * 6.667 would be 13.334.
    const std::vector<Case> cases{
        // 20 / (3 pages + 1 master spread); two spreads are added for the master spread.
        {"Layout.indd", {"5", "10", "15", "20", "25"}, "4"},
        // 20 / 3 pages; no spread is added.
        {"NoMasters.indd", {"6.667", "13.333", "20"}, "2"},
    };
    for (const Case& c : cases) {
        TakeReports();
        // The spreads are counted while the document is still open, which shows the ones added to
        // draw the masters. Closing without saving then drops them, so the file on disk keeps its
        // spreads. Both places of %1 are filled, giving each document its own folder.
        EXPECT_EQ(ValueAfterConstants(QStringLiteral("var d = app.open(File(dir + \"%1\"), false);\n"
                                                     "%SavePreviews%(d, Folder(dir + \"%1 previews\"), 20);\n"
                                                     "var spreads = d.spreads.length;\n"
                                                     "d.close(SaveOptions.NO);\n"
                                                     "spreads;")
                                          .arg(QString::fromUtf8(c.document))),
                  QString::fromUtf8(c.spreadsAfter))
            << c.document;
        QStringList progress;
        for (const QString& line : ExportedLines(TakeReports()))
            progress << line.section(QStringLiteral(";;"), 2, 2);
        EXPECT_EQ(progress, c.progress) << c.document;
    }
}

} // namespace
