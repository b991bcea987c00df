/*
 * Builds packages in memory as lists of named byte entries, by editing the text of the small
 * package's files. SwatchPackageEntries makes the base list; the label and story variants take a
 * list by value and return the changed one, so they can be chained. Their edits are byte
 * replacements that find their place by exact text, tabs and line ends included, and change
 * nothing where that text is absent.
 */
#pragma once

// The small package with swatches: Resources/Graphic.xml holds the reserved
// swatches (Black, Paper, Registration, None), a CMYK, an RGB and a LAB colour,
// and the story is filled with the RGB one. Variants add a document label or
// leave the stories out.

#include "tests/common/IdmlPackages.h"

#include <algorithm>

namespace qmtest {

// Returns the first entry with exactly this name, or null. The pointer leads into the vector, so
// adding or erasing entries can invalidate it; the callers below use it at once, without a null
// check, so their list must hold the name.
inline PackageEntry* FindEntry(std::vector<PackageEntry>& entries, const QString& name)
{
    for (PackageEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

inline std::vector<PackageEntry> SwatchPackageEntries()
{
    std::vector<PackageEntry> entries = SmallPackageEntries();
    FindEntry(entries, QStringLiteral("designmap.xml"))
        ->bytes.replace("\t<idPkg:Styles",
                        "\t<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n\t<idPkg:Styles");
    // Every character range whose opening tag has attributes gets the fill, which must equal the
    // Self of a colour in Graphic.xml.
    FindEntry(entries, QStringLiteral("Stories/Story_u1.xml"))
        ->bytes.replace("<CharacterStyleRange ", "<CharacterStyleRange FillColor=\"Color/Leaf\" ");
    // Added after the edits above, as growing the vector may move its entries. The name must match
    // the src put into designmap.xml. Sand's Self, Color/u7a, differs from its name, and it alone
    // carries a label.
    entries.push_back(
        {QStringLiteral("Resources/Graphic.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<idPkg:Graphic xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
         "DOMVersion=\"7.0\">\n"
         "\t<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
         "ColorOverride=\"Specialblack\" Name=\"Black\" ColorEditable=\"false\" ColorRemovable=\"false\"/>\n"
         "\t<Color Self=\"Color/Ocean\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"100 0 0 50\" "
         "ColorOverride=\"Normal\" Name=\"Ocean\" ColorEditable=\"true\" ColorRemovable=\"true\" "
         "SwatchColorGroupReference=\"u20ColorGroupSwatch1\"/>\n"
         "\t<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
         "ColorOverride=\"Specialpaper\" Name=\"Paper\" ColorEditable=\"true\" ColorRemovable=\"false\"/>\n"
         "\t<Color Self=\"Color/Leaf\" Model=\"Spot\" Space=\"RGB\" ColorValue=\"0 128 0\" "
         "ColorOverride=\"Normal\" Name=\"Leaf\" ColorEditable=\"true\" ColorRemovable=\"true\"/>\n"
         "\t<Color Self=\"Color/Registration\" Model=\"Registration\" Space=\"CMYK\" "
         "ColorValue=\"100 100 100 100\" ColorOverride=\"Specialregistration\" Name=\"Registration\" "
         "ColorEditable=\"false\" ColorRemovable=\"false\"/>\n"
         "\t<Color Self=\"Color/u7a\" Model=\"Process\" Space=\"LAB\" ColorValue=\"80 5 20\" "
         "ColorOverride=\"Normal\" Name=\"Sand\" ColorEditable=\"true\" ColorRemovable=\"true\">\n"
         "\t\t<Properties>\n"
         "\t\t\t<Label>\n"
         "\t\t\t\t<KeyValuePair Key=\"origin\" Value=\"desert\"/>\n"
         "\t\t\t</Label>\n"
         "\t\t</Properties>\n"
         "\t</Color>\n"
         "\t<Ink Self=\"Ink/$ID/Process Cyan\" Name=\"$ID/Process Cyan\"/>\n"
         "\t<Swatch Self=\"Swatch/None\" Name=\"None\" ColorEditable=\"false\" ColorRemovable=\"false\"/>\n"
         "</idPkg:Graphic>"});
    return entries;
}

// The document carries the label under the key, in designmap.xml.
inline std::vector<PackageEntry> WithDocumentLabel(std::vector<PackageEntry> entries, const QByteArray& key,
                                                   const QByteArray& value)
{
    // Key and value go in as they are, so they must already be escaped for an XML attribute. The
    // block becomes the first child of the element whose tag ends in Self="d".
    FindEntry(entries, QStringLiteral("designmap.xml"))
        ->bytes.replace("Self=\"d\">\n",
                        "Self=\"d\">\n\t<Properties>\n\t\t<Label>\n\t\t\t<KeyValuePair Key=\"" + key +
                            "\" Value=\"" + value + "\"/>\n\t\t</Label>\n\t</Properties>\n");
    return entries;
}

inline std::vector<PackageEntry> WithoutStories(std::vector<PackageEntry> entries)
{
    // The reference goes as well as the file, so that designmap.xml does not name a story the
    // package lacks.
    FindEntry(entries, QStringLiteral("designmap.xml"))
        ->bytes.replace("\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n", "");
    std::erase_if(entries,
                  [](const PackageEntry& entry) { return entry.name.startsWith(QLatin1String("Stories/")); });
    return entries;
}

} // namespace qmtest
