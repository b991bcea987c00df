#pragma once

// Small spread files built in the tests, one feature each: pages, text
// frames and other page items with their paths, wrapped as the package holds
// them, and the document defaults a spread load reads.

#include "framework/Dictionary.h"
#include "framework/XmlDocument.h"
#include "library/data/VizuModule_Preferences.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/spreads/QMSpread.h"
#include "tests/common/PrivatePreferences.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPointF>
#include <QString>
#include <utility>
#include <vector>

namespace modeltest {

// A "Page" element; an empty bounds or transform text leaves the attribute out.
inline QString PageXml(const QString& self, const QString& name, const QString& bounds = "0 0 792 612",
                       const QString& transform = "1 0 0 1 0 -396", const QString& extra = {})
{
    QString page = QStringLiteral("<Page Self=\"%1\" Name=\"%2\"").arg(self, name);
    if (!bounds.isEmpty()) page += QStringLiteral(" GeometricBounds=\"%1\"").arg(bounds);
    if (!transform.isEmpty()) page += QStringLiteral(" ItemTransform=\"%1\"").arg(transform);
    return page + QLatin1Char(' ') + extra + QStringLiteral("/>\n");
}

// The path of a page item through the anchors given.
inline QString PathXml(const std::vector<QPointF>& anchors)
{
    QString points;
    for (const QPointF& p : anchors)
        points += QStringLiteral("<PathPointType Anchor=\"%1 %2\" LeftDirection=\"%1 %2\" "
                                 "RightDirection=\"%1 %2\"/>")
                      .arg(p.x())
                      .arg(p.y());
    return QStringLiteral("<Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>") +
           points + QStringLiteral("</PathPointArray></GeometryPathType></PathGeometry></Properties>");
}

// A rectangular path from (left, top) to (right, bottom).
inline QString BoxPathXml(double left, double top, double right, double bottom)
{
    return PathXml({{left, top}, {left, bottom}, {right, bottom}, {right, top}});
}

// A text frame of the story with a rectangular path; inner goes inside it.
inline QString FrameXml(const QString& self, const QString& story, double left, double top, double right,
                        double bottom, const QString& transform = "1 0 0 1 0 0", const QString& inner = {})
{
    return QStringLiteral("<TextFrame Self=\"%1\" ParentStory=\"%2\" ItemTransform=\"%3\">")
               .arg(self, story, transform) +
           BoxPathXml(left, top, right, bottom) + inner + QStringLiteral("</TextFrame>\n");
}

// A spread file as the package holds it: the spread element in its
// "idPkg:Spread" (or "idPkg:MasterSpread") root.
inline QString SpreadFileXml(const QString& self, int pageCount, const QString& body, bool master = false,
                             int binding = 1)
{
    const QString kind = master ? QStringLiteral("MasterSpread") : QStringLiteral("Spread");
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<idPkg:%1 xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
               "DOMVersion=\"7.0\">\n<%1 Self=\"%2\" ItemTransform=\"1 0 0 1 0 0\" PageCount=\"%3\" "
               "BindingLocation=\"%4\">\n%5</%1>\n</idPkg:%1>\n")
        .arg(kind, self)
        .arg(pageCount)
        .arg(binding)
        .arg(body);
}

// A spread of Letter pages (612 × 792) named as given, side by side from the
// spine: the first pages left of it, the last right of it. Page IDs are the
// spread's followed by two hexadecimal digits of the page's place.
inline QString LetterSpreadXml(const QString& self, const QStringList& names, const QString& items = {},
                               bool master = false)
{
    QString body;
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i)
        body += PageXml(self + QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')), names[i],
                        QStringLiteral("0 0 792 612"),
                        QStringLiteral("1 0 0 1 %1 -396").arg(612 * (i - count + 1)));
    return SpreadFileXml(self, count, body + items, master);
}

// A parsed document kept with one of its elements.
struct ParsedElement
{
    XmlDocumentPtr document;
    XmlNode element;
};

// The root element of the text, or its first child element with that name.
inline ParsedElement Parse(const QString& xml, const QString& child = {})
{
    ParsedElement parsed{XmlDocument::Create(), {}};
    parsed.document->SetPreserveWhitespace(true);
    parsed.document->LoadXml(xml);
    parsed.element = parsed.document->DocumentElement();
    if (!child.isEmpty()) parsed.element = parsed.element.FirstChildNamed(child);
    return parsed;
}

inline QMSpreadPtr LoadSpread(const QString& fileXml, bool master = false)
{
    const ParsedElement parsed =
        Parse(fileXml, master ? QStringLiteral("MasterSpread") : QStringLiteral("Spread"));
    return QMSpread::New(parsed.element);
}

// The document defaults of a Letter document for the life of a test.
class LetterDocument
{
public:
    LetterDocument()
    {
        QMModule_LoadInfo::Clear();
        QMModule_LoadInfo::g_DocumentPref_PageWidth = 612;
        QMModule_LoadInfo::g_DocumentPref_PageHeight = 792;
    }
    ~LetterDocument() { QMModule_LoadInfo::Clear(); }
    LetterDocument(const LetterDocument&) = delete;
    LetterDocument& operator=(const LetterDocument&) = delete;
};

// Each value within a millionth of the wanted one.
inline void ExpectNear(const std::vector<double>& found, const std::vector<double>& wanted)
{
    ASSERT_EQ(found.size(), wanted.size()) << ::testing::PrintToString(found);
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], wanted[i], 1e-6) << i << " of " << ::testing::PrintToString(found);
}

// A rectangle's edges in spread points: its fractions times the spread's size.
inline std::vector<double> PointsOf(const QMPreviewObjectPtr& preview, double width, double height)
{
    return {preview->cp_Left()->GetRel() * width, preview->cp_Top()->GetRel() * height,
            preview->cp_Right()->GetRel() * width, preview->cp_Bottom()->GetRel() * height};
}

// The user preferences in a private folder for the life of a test, with
// "QM1.2.2_IncludeMasterSpreadStories" false as the session declares it.
class UserPreferences : public qmtest::PrivatePreferences
{
public:
    UserPreferences()
        : PrivatePreferences(
              {}, std::make_shared<Dictionary>(Dictionary{{"QM1.2.2_IncludeMasterSpreadStories", false}}))
    {
    }

    static void IncludeMasterSpreads(bool include)
    {
        VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.2.2_IncludeMasterSpreadStories"), false,
                                            false, Variant(include));
    }
};

// A page preview of one colour, written as a JPEG.
inline bool WriteJpeg(const QString& path, int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG", 90);
}

// A small JPEG whose header claims width × height pixels.
inline bool WriteJpegClaiming(const QString& path, quint16 width, quint16 height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG")) return false;
    // The baseline frame header: marker, length, precision, height, width.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) return false;
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace modeltest
