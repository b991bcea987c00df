#pragma once

#include <QFont>
#include <QString>

// The installed face that stands in for a font a document names, as
// fontconfig answers for the family with the weight, width and slant its
// style name says ("Bold", "SemiBold Condensed Italic"): a family that is not
// installed takes the face fontconfig puts in its place, never one guessed
// from the family's name.
namespace layouthost::HostFonts {

struct Face
{
    QString family; // empty when fontconfig has no answer
    QString style;
    int weight = QFont::Normal; // on Qt's scale
    bool italic = false;
    int stretch = QFont::Unstretched;
    bool synthetic = false; // fontconfig would embolden or slant the face
};

// Fontconfig's answer; the same pair always gets the same face.
Face Match(const QString& family, const QString& style);

// A font of that size (in points) drawn with the matched face.
QFont FontFor(const QString& family, const QString& style, double pointSize);

} // namespace layouthost::HostFonts
