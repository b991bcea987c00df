#pragma once

#include <optional>
#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

// The installed face that stands in for a font a document names, as
// fontconfig answers for the family with the weight, width and slant its
// style name says ("Bold", "SemiBold Condensed Italic") and the kind of face
// its name says: a family that is not installed takes the face fontconfig
// puts in its place for that kind (a serif for "Minion Pro"), the sans-serif
// one when the name tells nothing.
namespace layouthost::HostFonts {

enum class Generic { Unknown, Serif, SansSerif, Monospace };

// From the words of the family's name ("Sans", "Serif", "Mono" ...), else
// when it is one of the well-known families.
Generic GenericOf(const QString& family);

struct Face
{
    QString family; // empty when fontconfig has no answer
    QString style;
    int weight = QFont::Normal; // on Qt's scale
    bool italic = false;
    int stretch = QFont::Unstretched;
    bool synthetic = false; // fontconfig would embolden or slant the face
    // The document's own face: its family, in the style asked, not made up.
    bool exact = false;
    // The family whose ascent the font's first lines stand by: its own when
    // installed, else the first installed one made to its metrics whose face
    // has a typographic ascent above 0: the host's own choice for the
    // well-known fonts ("Liberation Serif" for "Times"), then those
    // fontconfig puts in its place before any face of its kind, even where
    // a face of its kind is drawn; empty when there is none.
    QString metricFamily;
    // That face's typographic ascender (OS/2) in ems, as fontconfig's file of
    // it has it; nullopt when the file has no OS/2 table.
    std::optional<double> metricAscent;
};

// Fontconfig's answer; the same pair always gets the same face while the
// same document fonts are known.
Face Match(const QString& family, const QString& style);

// A font of that size (in points) drawn with the matched face.
QFont FontFor(const QString& family, const QString& style, double pointSize);

// The ascent in ems a frame's first line of text in the font a document
// names stands by, as a layout application sets it by the font's own: the
// typographic ascent of its metric family's face, else (a missing font
// without one, or a face whose ascent is not above 0) a typical ascent of its
// kind; nullopt for an installed face without a typographic ascent.
std::optional<double> FirstLineAscent(const QString& family, const QString& style);

// "Document fonts" beside the document's file, as layout applications keep
// the fonts that come with a document.
QString DocumentFontsFolder(const QString& documentPath);

// The fonts of such a folder, known to matching and drawing while the object
// lasts and gone again after it: for one document's use, never installed.
// One thread sets them up and ends them, while no other draws.
class DocumentFonts
{
public:
    explicit DocumentFonts(const QString& folder);
    ~DocumentFonts();
    DocumentFonts(const DocumentFonts&) = delete;
    DocumentFonts& operator=(const DocumentFonts&) = delete;

    // The families the folder's fonts added.
    const QStringList& Families() const { return m_families; }

private:
    std::vector<int> m_ids;
    QStringList m_families;
    QString m_previousSet;
};

} // namespace layouthost::HostFonts
