#pragma once

// A small IDML package with pages to draw, and where things stand on them.
//
// Pages are 400 x 600 points. A master spread "A-Master" of two pages (a
// green band at the top of its left page, a blue band at the bottom of its
// right page and a green square on its right page); three document pages:
// page 1 alone on the first spread (right of the spine), pages 2 (left) and
// 3 (right) on the second. Sections: "Intro" (prefix "In", included) from
// page 1, numbered 1 and 2; "PartB" (prefix "B", included) from page 3,
// numbered from 5 in lower-case roman numerals, so page 3 is "v".
//
// On page 1: a red frame moved to (50, 50)-(150, 100); a yellow text frame
// turned a quarter clockwise, standing at (300, 100)-(360, 300), whose first
// line runs down along x = 360; a picture frame at (50, 400)-(170, 480); a
// magenta frame on a hidden layer at (200, 150)-(280, 250); a blue frame on
// the front layer (listed last) at (50, 200)-(150, 260) over a green one on
// the back layer (listed first) at (100, 220)-(200, 280), although the green
// one comes later in the spread;
// a red frame at (250, 420)-(350, 480) over the master's green square
// (200, 400)-(390, 500).
// On page 2: a square of 100 points turned by 45 degrees around the page's
// centre (200, 400); the first frame of a threaded story at (50, 50)-(350, 160).
// On page 3: the story's second frame at (50, 50)-(350, 250). The story has
// twelve one-line paragraphs of 14 points on a leading of 16.8: six lines fill
// the first frame and six go on in the second, down to about y = 150.
//
// Every coordinate above is in points from the page's top left corner.

#include "tests/common/IdmlPackages.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace qmtest {

struct LayoutPage
{
    double id;
    const char* name;
    const char* pageString;
};

// The document pages in order and the master pages.
inline std::vector<LayoutPage> LayoutDocumentPages()
{
    return {{0xb1, "1", "tro1"}, {0xc1, "2", "tro2"}, {0xc2, "v", "PartBv"}};
}
inline std::vector<double> LayoutMasterPageIds()
{
    return {0xa1, 0xa2};
}
constexpr double kLayoutPageWidth = 400;
constexpr double kLayoutPageHeight = 600;

inline QByteArray LayoutRectangle(const char* kind, const char* self, const char* layer, const char* fill,
                                  double left, double top, double right, double bottom,
                                  const char* transform = "1 0 0 1 0 0", const char* extra = "",
                                  const char* inner = "")
{
    const auto point = [](double x, double y) {
        const QByteArray xy = QByteArray::number(x) + ' ' + QByteArray::number(y);
        return "<PathPointType Anchor=\"" + xy + "\" LeftDirection=\"" + xy + "\" RightDirection=\"" + xy +
               "\"/>";
    };
    return QByteArray("<") + kind + " Self=\"" + self + "\" ItemLayer=\"" + layer + "\" FillColor=\"" + fill +
           "\" StrokeWeight=\"0\" ItemTransform=\"" + transform + "\" " + extra +
           "><Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>" +
           point(left, top) + point(left, bottom) + point(right, bottom) + point(right, top) +
           "</PathPointArray></GeometryPathType></PathGeometry></Properties>" + inner + "</" + kind + ">\n";
}

inline QByteArray LayoutXml(const char* root, const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:") + root +
           " xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"7.0\">\n" +
           body + "</idPkg:" + root + ">";
}

inline QByteArray LayoutStory(const char* self, double pointSize, const std::vector<QByteArray>& paragraphs)
{
    QByteArray body =
        QByteArray("<Story Self=\"") + self +
        "\"><ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\" "
        "PointSize=\"" +
        QByteArray::number(pointSize) + "\">";
    for (size_t i = 0; i < paragraphs.size(); ++i)
        body += (i ? "<Br/>" : "") + QByteArray("<Content>") + paragraphs[i] + "</Content>";
    return LayoutXml("Story", body + "</CharacterStyleRange></ParagraphStyleRange></Story>\n");
}

inline std::vector<PackageEntry> LayoutPackageEntries()
{
    const QByteArray designMap =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<?aid style=\"50\" type=\"document\" readerVersion=\"6.0\" featureSet=\"257\"?>\n"
        "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"7.0\" "
        "Self=\"d\" StoryList=\"u300 u310\">\n"
        "\t<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n"
        "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
        "\t<idPkg:Preferences src=\"Resources/Preferences.xml\"/>\n"
        "\t<Layer Self=\"u92\" Name=\"Back\" Visible=\"true\"/>\n"
        "\t<Layer Self=\"u91\" Name=\"Secret\" Visible=\"false\"/>\n"
        "\t<Layer Self=\"u90\" Name=\"Front\" Visible=\"true\"/>\n"
        "\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ua0.xml\"/>\n"
        "\t<idPkg:Spread src=\"Spreads/Spread_ub0.xml\"/>\n"
        "\t<idPkg:Spread src=\"Spreads/Spread_uc0.xml\"/>\n"
        "\t<Section Self=\"u80\" Length=\"2\" Name=\"Intro\" ContinueNumbering=\"true\" "
        "IncludeSectionPrefix=\"true\" Marker=\"\" PageStart=\"ub1\" SectionPrefix=\"In\"/>\n"
        "\t<Section Self=\"u81\" Length=\"1\" Name=\"PartB\" ContinueNumbering=\"false\" "
        "PageNumberStart=\"5\" "
        "IncludeSectionPrefix=\"true\" Marker=\"\" PageStart=\"uc2\" SectionPrefix=\"B\"><Properties>"
        "<PageNumberStyle type=\"enumeration\">LowerRoman</PageNumberStyle></Properties></Section>\n"
        "\t<idPkg:Story src=\"Stories/Story_u300.xml\"/>\n"
        "\t<idPkg:Story src=\"Stories/Story_u310.xml\"/>\n"
        "</Document>";

    const QByteArray graphic = LayoutXml(
        "Graphic",
        "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
        "Name=\"Black\"/>\n"
        "<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
        "Name=\"Paper\"/>\n"
        "<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\" Name=\"Red\"/>\n"
        "<Color Self=\"Color/Green\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 160 0\" "
        "Name=\"Green\"/>\n"
        "<Color Self=\"Color/Blue\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 255\" "
        "Name=\"Blue\"/>\n"
        "<Color Self=\"Color/Yellow\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 255 0\" "
        "Name=\"Yellow\"/>\n"
        "<Color Self=\"Color/Magenta\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 255\" "
        "Name=\"Magenta\"/>\n"
        "<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n");

    const QByteArray styles = LayoutXml(
        "Styles",
        "<RootCharacterStyleGroup Self=\"u70\"><CharacterStyle Self=\"CharacterStyle/$ID/[No character "
        "style]\" "
        "Name=\"$ID/[No character style]\"/></RootCharacterStyleGroup>\n"
        "<RootParagraphStyleGroup Self=\"u71\">"
        "<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" Name=\"$ID/[No paragraph style]\" "
        "FillColor=\"Color/Black\" FontStyle=\"Regular\" PointSize=\"12\" AutoLeading=\"120\" "
        "Justification=\"LeftAlign\"><Properties><Leading type=\"enumeration\">Auto</Leading>"
        "<AppliedFont type=\"string\">DejaVu Sans</AppliedFont></Properties></ParagraphStyle>"
        "<ParagraphStyle Self=\"ParagraphStyle/Body\" Name=\"Body\"><Properties><BasedOn "
        "type=\"string\">$ID/[No paragraph style]</BasedOn></Properties></ParagraphStyle>"
        "</RootParagraphStyleGroup>\n"
        "<RootObjectStyleGroup Self=\"u72\"><ObjectStyle Self=\"ObjectStyle/$ID/[None]\" Name=\"$ID/[None]\" "
        "FillColor=\"Swatch/None\" StrokeColor=\"Swatch/None\" "
        "StrokeWeight=\"0\"/></RootObjectStyleGroup>\n");

    const QByteArray preferences = LayoutXml(
        "Preferences",
        "<DocumentPreference PageHeight=\"600\" PageWidth=\"400\" FacingPages=\"true\"/>\n"
        "<ViewPreference HorizontalMeasurementUnits=\"Points\" VerticalMeasurementUnits=\"Points\"/>\n");

    // Master spread coordinates: the left page spans x -400..0, the right 0..400, y -300..300.
    const QByteArray master = LayoutXml(
        "MasterSpread",
        "<MasterSpread Self=\"ua0\" ItemTransform=\"1 0 0 1 0 0\" Name=\"A-Master\" NamePrefix=\"A\" "
        "BaseName=\"Master\" PageCount=\"2\">\n"
        "<Page Self=\"ua1\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 -400 -300\" Name=\"A\" "
        "AppliedMaster=\"n\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n"
        "<Page Self=\"ua2\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 0 -300\" Name=\"A\" "
        "AppliedMaster=\"n\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n" +
            LayoutRectangle("Rectangle", "ua3", "u92", "Color/Green", -390, -290, -10, -270) +
            LayoutRectangle("Rectangle", "ua4", "u92", "Color/Blue", 10, 270, 390, 290) +
            LayoutRectangle("Rectangle", "ua5", "u92", "Color/Green", 200, 100, 390, 200) +
            "</MasterSpread>\n");

    // The first spread: its one page spans x 0..400, y -300..300.
    const QByteArray spread1 = LayoutXml(
        "Spread",
        "<Spread Self=\"ub0\" AllowPageShuffle=\"true\" ItemTransform=\"1 0 0 1 0 0\" "
        "ShowMasterItems=\"true\" "
        "PageCount=\"1\" BindingLocation=\"0\">\n"
        "<Page Self=\"ub1\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 0 -300\" Name=\"1\" "
        "AppliedMaster=\"ua0\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n" +
            LayoutRectangle("Rectangle", "ub2", "u92", "Color/Red", 0, 0, 100, 50, "1 0 0 1 50 -250") +
            LayoutRectangle("TextFrame", "ub3", "u92", "Color/Yellow", 0, 0, 200, 60, "0 1 -1 0 360 -200",
                            "ParentStory=\"u300\" PreviousTextFrame=\"n\" NextTextFrame=\"n\"") +
            LayoutRectangle("Rectangle", "ub4", "u92", "Color/Red", 0, 0, 120, 80, "1 0 0 1 50 100", "",
                            "<Image Self=\"ub5\" ItemTransform=\"1 0 0 1 0 0\"/>") +
            LayoutRectangle("Rectangle", "ub6", "u91", "Color/Magenta", 200, -150, 280, -50) +
            LayoutRectangle("Rectangle", "ub7", "u90", "Color/Blue", 50, -100, 150, -40) +
            LayoutRectangle("Rectangle", "ub8", "u92", "Color/Green", 100, -80, 200, -20) +
            LayoutRectangle("Rectangle", "ub9", "u92", "Color/Red", 250, 120, 350, 180) + "</Spread>\n");

    // The second spread: page 2 spans x -400..0, page 3 x 0..400, both y -300..300.
    const QByteArray spread2 = LayoutXml(
        "Spread",
        "<Spread Self=\"uc0\" AllowPageShuffle=\"true\" ItemTransform=\"1 0 0 1 0 700\" "
        "ShowMasterItems=\"true\" "
        "PageCount=\"2\" BindingLocation=\"1\">\n"
        "<Page Self=\"uc1\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 -400 -300\" Name=\"2\" "
        "AppliedMaster=\"ua0\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n"
        "<Page Self=\"uc2\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 0 -300\" Name=\"v\" "
        "AppliedMaster=\"ua0\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n" +
            LayoutRectangle(
                "Rectangle", "uc5", "u92", "Color/Red", -50, -50, 50, 50,
                "0.7071067811865476 0.7071067811865476 -0.7071067811865476 0.7071067811865476 -200 100") +
            LayoutRectangle("TextFrame", "uc3", "u92", "Swatch/None", -350, -250, -50, -140, "1 0 0 1 0 0",
                            "ParentStory=\"u310\" PreviousTextFrame=\"n\" NextTextFrame=\"uc4\"") +
            LayoutRectangle("TextFrame", "uc4", "u92", "Swatch/None", 50, -250, 350, -50, "1 0 0 1 0 0",
                            "ParentStory=\"u310\" PreviousTextFrame=\"uc3\" NextTextFrame=\"n\"") +
            "</Spread>\n");

    std::vector<QByteArray> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back("Line " + QByteArray::number(i) + " of the threaded story");

    return {
        {QStringLiteral("mimetype"), "application/vnd.adobe.indesign-idml-package"},
        {QStringLiteral("designmap.xml"), designMap},
        {QStringLiteral("Resources/Graphic.xml"), graphic},
        {QStringLiteral("Resources/Styles.xml"), styles},
        {QStringLiteral("Resources/Preferences.xml"), preferences},
        {QStringLiteral("MasterSpreads/MasterSpread_ua0.xml"), master},
        {QStringLiteral("Spreads/Spread_ub0.xml"), spread1},
        {QStringLiteral("Spreads/Spread_uc0.xml"), spread2},
        {QStringLiteral("Stories/Story_u300.xml"), LayoutStory("u300", 18, {"Turned"})},
        {QStringLiteral("Stories/Story_u310.xml"), LayoutStory("u310", 14, lines)},
    };
}

inline bool WriteLayoutPackage(const QString& path)
{
    return WritePackage(path, LayoutPackageEntries());
}

} // namespace qmtest
