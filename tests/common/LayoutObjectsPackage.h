/*
 * Derives its package from the small one: the design map and the styles are replaced whole, a
 * graphic resource is added, and the list goes to WritePackage. The remaining entries stay as
 * SmallPackageEntries made them, "mimetype" still in front, where it is written stored. The parts
 * refer to each other by path and by Self, so a change to one of them may need a matching change
 * in another.
 */
#pragma once

// A small package with what the layout objects need: two layers (the lower
// one, listed first, active), a few swatches, and style groups that hold decoys of the notes
// objects (a notes style at the top level, a notes group inside another
// group), so that look-ups that must stay inside one group are seen to do so.

#include "tests/common/IdmlPackages.h"

#include <vector>

namespace qmtest {

// Replaces bytes in place and adds at the end, so no entry that was there changes its position.
// The story is still the small package's and applies "ParagraphStyle/Body" and the "[No character
// style]" character style; the new styles must therefore go on defining both, while "Emphasis",
// which the story does not use, is gone.
inline std::vector<PackageEntry> LayoutObjectsPackageEntries()
{
    std::vector<PackageEntry> entries = SmallPackageEntries();
    // Entries are found by their exact names. Were one renamed in the small package, nothing would
    // match here and its old bytes would stay in the list without any error.
    for (PackageEntry& entry : entries) {
        // ActiveLayer must equal the Self of a listed layer, here "ua2". The ids run against the
        // order of the layers, "ua2" before "ua1", so sorting by id gives another result than
        // reading in document order. The layers differ in form as well: the first has a child
        // element, while the second is an empty element, locked and not printable.
        if (entry.name == QLatin1String("designmap.xml"))
            entry.bytes =
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<?aid style=\"50\" type=\"document\" readerVersion=\"6.0\" featureSet=\"257\"?>\n"
                "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                "DOMVersion=\"7.0\" Self=\"d\" ActiveLayer=\"ua2\">\n"
                "\t<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n"
                "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
                "\t<idPkg:Preferences src=\"Resources/Preferences.xml\"/>\n"
                "\t<Layer Self=\"ua2\" Name=\"Text\" Visible=\"true\" Locked=\"false\" IgnoreWrap=\"false\" "
                "ShowGuides=\"true\" LockGuides=\"false\" UI=\"true\" Expendable=\"true\" "
                "Printable=\"true\">\n"
                "\t\t<Properties><LayerColor type=\"enumeration\">LightBlue</LayerColor></Properties>\n"
                "\t</Layer>\n"
                "\t<Layer Self=\"ua1\" Name=\"Remarks\" Visible=\"true\" Locked=\"true\" "
                "IgnoreWrap=\"false\" "
                "ShowGuides=\"true\" LockGuides=\"false\" UI=\"true\" Expendable=\"true\" "
                "Printable=\"false\"/>\n"
                "\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n"
                "</Document>";
        // Neither the paragraph nor the object root has a notes group as a direct child; each has
        // one inside "Other", and a notes style beside that group. A search through all
        // descendants, or one that compares just the end of a name, would therefore hit a decoy.
        // The nested paragraph style carries PointSize 9, which the top-level one lacks, so the
        // two can be told apart. In Self the colon between group and style is written %3a, in Name
        // it is a plain colon.
        if (entry.name == QLatin1String("Resources/Styles.xml"))
            entry.bytes =
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<idPkg:Styles xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                "DOMVersion=\"7.0\">\n"
                "\t<RootCharacterStyleGroup Self=\"u6b\">\n"
                "\t\t<CharacterStyle Self=\"CharacterStyle/$ID/[No character style]\" Name=\"$ID/[No "
                "character "
                "style]\"/>\n"
                "\t</RootCharacterStyleGroup>\n"
                "\t<RootParagraphStyleGroup Self=\"u6a\">\n"
                "\t\t<ParagraphStyle Self=\"ParagraphStyle/$ID/[No paragraph style]\" Name=\"$ID/[No "
                "paragraph "
                "style]\"/>\n"
                "\t\t<ParagraphStyle Self=\"ParagraphStyle/Body\" Name=\"Body\"/>\n"
                "\t\t<ParagraphStyle Self=\"ParagraphStyle/Quillmate Notes Paragraph Style\" "
                "Name=\"Quillmate "
                "Notes Paragraph Style\"/>\n"
                "\t\t<ParagraphStyleGroup Self=\"ParagraphStyleGroup/Other\" Name=\"Other\">\n"
                "\t\t\t<ParagraphStyle Self=\"ParagraphStyle/Other%3aQuillmate Notes Paragraph Style\" "
                "Name=\"Other:Quillmate Notes Paragraph Style\" PointSize=\"9\"/>\n"
                "\t\t\t<ParagraphStyleGroup Self=\"ParagraphStyleGroup/Other%3aQuillmate Notes\" "
                "Name=\"Other:Quillmate Notes\"/>\n"
                "\t\t</ParagraphStyleGroup>\n"
                "\t</RootParagraphStyleGroup>\n"
                "\t<RootObjectStyleGroup Self=\"u75\">\n"
                "\t\t<ObjectStyle Self=\"ObjectStyle/$ID/[None]\" Name=\"$ID/[None]\"/>\n"
                "\t\t<ObjectStyle Self=\"ObjectStyle/Quillmate Notes Object Style\" Name=\"Quillmate Notes "
                "Object Style\"/>\n"
                "\t\t<ObjectStyleGroup Self=\"ObjectStyleGroup/Other\" Name=\"Other\">\n"
                "\t\t\t<ObjectStyleGroup Self=\"ObjectStyleGroup/Other%3aQuillmate Notes\" "
                "Name=\"Other:Quillmate "
                "Notes\">\n"
                "\t\t\t\t<ObjectStyle Self=\"ObjectStyle/Other%3aQuillmate Notes%3aQuillmate Notes Object "
                "Style\" Name=\"Other:Quillmate Notes:Quillmate Notes Object Style\"/>\n"
                "\t\t\t</ObjectStyleGroup>\n"
                "\t\t</ObjectStyleGroup>\n"
                "\t</RootObjectStyleGroup>\n"
                "</idPkg:Styles>";
    }
    // The small package has no such entry, so it is added here, and the design map above names it
    // by this path; without it that reference would lead nowhere. "Orange" has the Self
    // "Color/u90", so its id cannot be built from its name as "Color/Black" can. It is also the
    // one RGB colour, with parts up to 255 where the CMYK ones go to 100, and the one swatch
    // marked as removable.
    entries.push_back(
        {QStringLiteral("Resources/Graphic.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<idPkg:Graphic xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
         "DOMVersion=\"7.0\">\n"
         "\t<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
         "Name=\"Black\" ColorEditable=\"false\" ColorRemovable=\"false\" Visible=\"true\"/>\n"
         "\t<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
         "Name=\"Paper\" "
         "ColorEditable=\"true\" ColorRemovable=\"false\" Visible=\"true\"/>\n"
         "\t<Color Self=\"Color/u90\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 128 0\" "
         "Name=\"Orange\" ColorEditable=\"true\" ColorRemovable=\"true\" Visible=\"true\"/>\n"
         "\t<Swatch Self=\"Swatch/None\" Name=\"None\" ColorEditable=\"false\" ColorRemovable=\"false\" "
         "Visible=\"true\"/>\n"
         "</idPkg:Graphic>"});
    return entries;
}

// The result is that of WritePackage, so true means that the archive was closed successfully;
// whether the parts fit together is not checked.
inline bool WriteLayoutObjectsPackage(const QString& path)
{
    return WritePackage(path, LayoutObjectsPackageEntries());
}

} // namespace qmtest
