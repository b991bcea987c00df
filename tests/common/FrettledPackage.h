#pragma once

// An assignment's edited package as notes are placed on it: the layout
// package (tests/common/LayoutPackage.h) with a second master spread, so that
// the spread list holds "A-Master" (0), "B-Master" (1), the spread of page 1
// (2) and the spread of pages 2 and 3 (3); the view in millimetres across and
// picas down from the page origin, the zero point moved to (36, 18) points;
// and the colour labels the export writes, on Red and Green (Blue's is empty).
//
// B-Master has one page at x 0..400, y -300..300 of its spread.

#include "tests/common/LayoutPackage.h"

#include <vector>

namespace qmtest {

inline std::vector<PackageEntry> FrettledPackageEntries()
{
    std::vector<PackageEntry> entries = LayoutPackageEntries();
    for (PackageEntry& entry : entries) {
        if (entry.name == QLatin1String("designmap.xml")) {
            entry.bytes.replace("StoryList=\"u300 u310\"", "StoryList=\"u300 u310\" ZeroPoint=\"36 18\"");
            entry.bytes.replace("\t<idPkg:Spread src=\"Spreads/Spread_ub0.xml\"/>\n",
                                "\t<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ud0.xml\"/>\n"
                                "\t<idPkg:Spread src=\"Spreads/Spread_ub0.xml\"/>\n");
        } else if (entry.name == QLatin1String("Resources/Preferences.xml")) {
            entry.bytes.replace("<ViewPreference HorizontalMeasurementUnits=\"Points\" "
                                "VerticalMeasurementUnits=\"Points\"/>",
                                "<ViewPreference HorizontalMeasurementUnits=\"Millimeters\" "
                                "VerticalMeasurementUnits=\"Picas\" RulerOrigin=\"PageOrigin\"/>");
        } else if (entry.name == QLatin1String("Resources/Graphic.xml")) {
            const auto label = [](const char* value) {
                return QByteArray("><Properties><Label><KeyValuePair Key=\"QM_RGB_VAL\" Value=\"") + value +
                       "\"/></Label></Properties></Color>";
            };
            entry.bytes.replace("Name=\"Red\"/>", "Name=\"Red\"" + label("255 0 0"));
            entry.bytes.replace("Name=\"Green\"/>", "Name=\"Green\"" + label("0 160 0"));
            entry.bytes.replace("Name=\"Blue\"/>", "Name=\"Blue\"" + label(""));
        }
    }
    entries.push_back(
        {QStringLiteral("MasterSpreads/MasterSpread_ud0.xml"),
         LayoutXml(
             "MasterSpread",
             "<MasterSpread Self=\"ud0\" ItemTransform=\"1 0 0 1 0 0\" Name=\"B-Master\" NamePrefix=\"B\" "
             "BaseName=\"Master\" PageCount=\"1\">\n"
             "<Page Self=\"ud1\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 0 -300\" "
             "Name=\"B\" AppliedMaster=\"n\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n"
             "</MasterSpread>\n")});
    return entries;
}

inline bool WriteFrettledPackage(const QString& path)
{
    return WritePackage(path, FrettledPackageEntries());
}

} // namespace qmtest
