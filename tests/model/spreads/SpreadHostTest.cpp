// Spreads of real packages with their page previews made by the program's
// create-Frettle-Set script (PDF and previews) in the running layout host:
// every page pictured, the spread pictures sized from their pages, names and
// order, each text frame's outline against the bounds the host reports for
// it, every story's outlines per spread, and the outlines drawn over the
// spread pictures (saved under screenshots/spreads and probed). Then the
// spread index of restarted and repeated numbering against the spread the
// note-placing script puts a note on.
#include "framework/Graphics.h"
#include "idml/IDML_Global.h"
#include "library/ui/VizuModule_Graphics.h"
#include "model/assignment/QMAssignment.h"
#include "model/RecordingSession.h"
#include "model/SpreadFixtures.h"
#include "model/spreads/QMSpreads.h"
#include "scripting/ExportRunSupport.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/TestPaths.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <pugixml.hpp>
#include <QDir>
#include <QPainter>
#include <set>
#include <vector>

using namespace modeltest;

namespace {

// The text frames the host lists on each spread (master spreads, then
// spreads), by the spread's numeric ID, with their bounds in points from the
// top left corner of the spread's pages.
const QString kFrameBounds = QStringLiteral(R"JS(
var d = app.open(File(%1), false);
var view = d.viewPreferences;
view.horizontalMeasurementUnits = MeasurementUnits.POINTS;
view.verticalMeasurementUnits = MeasurementUnits.POINTS;
view.rulerOrigin = RulerOrigin.SPREAD_ORIGIN;
d.zeroPoint = [0, 0];
var spreads = d.masterSpreads.everyItem().getElements().concat(d.spreads.everyItem().getElements());
var out = [];
for (var s = 0; s < spreads.length; s++) {
  var frames = spreads[s].textFrames.everyItem().getElements();
  var bounds = [];
  for (var f = 0; f < frames.length; f++) {
    try { bounds.push(frames[f].geometricBounds.join(",")); } catch (e) { bounds.push("none"); }
  }
  out.push(spreads[s].id + ":" + bounds.join(";"));
}
d.close(SaveOptions.NO);
out.join("|");
)JS");

// For each spread index from 0, the numeric ID of the spread on which the
// note-placing script puts a note of that "SpreadIdx".
const QString kNoteSpreads = QStringLiteral(R"JS(
var g_name = "Numbering";
var d = app.open(File(%1), false);
var all = d.masterSpreads.everyItem().getElements().concat(d.spreads.everyItem().getElements());
var found = [];
for (var i = 0; i < %2; i++) {
  %LoadNote%(new XML('<Note SpreadIdx="' + i + '" left="10" top="10" right="90" bottom="60" Red="255" ' +
                     'Green="240" Blue="0">Note ' + i + '</Note>'), d, false, 100);
  var at = "none";
  for (var s = 0; s < all.length; s++) {
    var frames = all[s].textFrames.everyItem().getElements();
    for (var f = 0; f < frames.length; f++)
      if (frames[f].contents == "Note " + i) at = all[s].id;
  }
  found.push(at);
}
d.close(SaveOptions.NO);
found.join(",");
)JS");

struct Outline
{
    uint32_t colour;
    bool selected = false, hover = false, locked = false, overlays = false;
};

// The four states a story's outline is shown in, in turn.
const std::vector<Outline> kStates{
    {0x7EA8E5, true, false, false, false},
    {0xC7DBFF, false, true, false, false},
    {0xD5D5D5, false, false, true, false},
    {0xFF9DF4, false, false, false, true},
};

void DrawOutline(QImage* canvas, const QMStoryPreviewPtr& preview, const QString& storyID,
                 const Outline& state)
{
    preview->cp_StoryID(storyID);
    preview->cp_Selected(state.selected);
    preview->cp_Hover(state.hover);
    preview->cp_Locked(state.locked);
    preview->SetGraphicsWidth(canvas->width());
    preview->SetGraphicsHeight(canvas->height());
    Graphics g(*canvas);
    g.SetPenWidth(2);
    g.SetPenHeight(2);
    preview->Draw(&g, 0, 0, state.overlays);
}

// The spread picture over white.
QImage Canvas(const QImage& picture)
{
    QImage canvas(picture.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter(&canvas).drawImage(0, 0, picture);
    return canvas;
}

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class SpreadHostTest : public qmtest::ExportRunTest
{
protected:
    struct Loaded
    {
        std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
        std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
        QString base;
        std::shared_ptr<QMSpreads> Spreads() const { return assignment->cp_Spreads(); }
    };

    // The Frettle Set of the document, made by the create script in the
    // host, and its Base assignment loaded with the previews the script wrote.
    Loaded CreateAndLoad(const QString& title)
    {
        Loaded loaded;
        const QString set = title + QStringLiteral(".qmts");
        TakeReports();
        RunScript(CreateScript(title + QStringLiteral(".indd"), set, Prefs(title)));
        loaded.base = Path(set + QStringLiteral("/Base"));
        QMModule_LoadInfo::Clear();
        loaded.assignment->OpenAssignmentFolder(FolderItem::FromPath(loaded.base), nullptr);
        EXPECT_TRUE(loaded.assignment->LoadIDML(
            loaded.assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr))
            << title.toStdString();
        return loaded;
    }

    // The frames' bounds as the host reports them, by numeric spread ID, and
    // the spread IDs in the host's order.
    std::map<int32_t, std::vector<QRectF>> HostFrames(const QString& package, std::vector<int32_t>* order)
    {
        std::map<int32_t, std::vector<QRectF>> frames;
        const QString result = Value(kFrameBounds.arg(qmtest::ScriptLiteral(package)));
        for (const QString& spread : result.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const int32_t id = spread.section(QLatin1Char(':'), 0, 0).toInt();
            order->push_back(id);
            std::vector<QRectF>& list = frames[id];
            for (const QString& bounds : spread.section(QLatin1Char(':'), 1).split(';', Qt::SkipEmptyParts)) {
                const QStringList b = bounds.split(QLatin1Char(','));
                if (b.size() == 4)
                    list.push_back(QRectF(QPointF(b[1].toDouble(), b[0].toDouble()),
                                          QPointF(b[3].toDouble(), b[2].toDouble())));
            }
        }
        return frames;
    }

    // Story ID to the spread IDs whose files hold a frame or text path of the
    // story, with the number of such frames on each, read straight from the
    // package's spread files.
    static std::map<QString, std::map<QString, int>> StoryFrames(const QString& package)
    {
        std::map<QString, std::map<QString, int>> stories;
        for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package)) {
            if (!entry.name.startsWith("Spreads/") && !entry.name.startsWith("MasterSpreads/")) continue;
            pugi::xml_document document;
            document.load_buffer(entry.bytes.constData(), static_cast<size_t>(entry.bytes.size()));
            const pugi::xml_node spread = document.document_element().first_child();
            const QString self = QString::fromUtf8(spread.attribute("Self").value());
            for (const pugi::xpath_node& frame : spread.select_nodes(".//TextFrame | .//TextPath")) {
                const QString story = QString::fromUtf8(frame.node().attribute("ParentStory").value());
                if (!story.isEmpty()) ++stories[story][self];
            }
        }
        return stories;
    }

    static void SavePicture(const QImage& image, const QString& name)
    {
        const QString folder = qmtest::paths::Screenshots(u"/spreads");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            << name.toStdString();
    }

    // The story's outline drawn alone over the picture: the frame of its
    // first rectangle in the state's colour 5 pixels outside it, and for a
    // locked story with one large rectangle the lock silhouette, grey and
    // half opaque over the fill, centred in the outline. Counts what it probed.
    void ProbeOutline(const QImage& picture, const QMStoryPreviewPtr& preview,
                      const QMSpread::PageItemList& items, const QString& storyID, const Outline& state)
    {
        QImage alone = Canvas(picture);
        DrawOutline(&alone, preview, storyID, state);
        const QMPreviewObjectPtr first = items.front()->cp_Preview();
        const QRect outline(Variant::DoubleToInt32(first->cp_ALeft() - 5),
                            Variant::DoubleToInt32(first->cp_ATop() - 5),
                            Variant::DoubleToInt32(first->cp_AWidth() + 10),
                            Variant::DoubleToInt32(first->cp_AHeight() + 10));
        const QColor colour = QColor::fromRgb(state.colour);
        const int y = outline.center().y();
        if (alone.valid(outline.left(), y)) {
            bool edge = false;
            for (int x = outline.left() - 1; x <= outline.left() + 1; ++x)
                edge = edge || alone.pixelColor(x, y) == colour;
            EXPECT_TRUE(edge) << "no " << colour.name().toStdString() << " frame at " << outline.left() << ","
                              << y;
            ++m_framesProbed;
        }
        if (!state.locked || items.size() != 1 || std::min(outline.width(), outline.height()) < 80) return;
        QImage fill = Canvas(picture);
        {
            Graphics g(fill);
            VizuModule_Graphics::ApplyOverlay(&g, state.colour, 20, outline.left(), outline.top(),
                                              outline.width(), outline.height());
        }
        QRect lock;
        int pixels = 0;
        const QRect inside = outline.adjusted(4, 4, -4, -4).intersected(alone.rect());
        for (int py = inside.top(); py <= inside.bottom(); ++py)
            for (int px = inside.left(); px <= inside.right(); ++px) {
                const QColor drawn = alone.pixelColor(px, py);
                const QColor under = fill.pixelColor(px, py);
                if (Near(drawn, under, 8)) continue;
                ++pixels;
                lock |= QRect(px, py, 1, 1);
                // Between the fill and half of the silhouette's grey over it.
                const auto between = [](int found, int under) {
                    const int half = (under + 192) / 2;
                    return found >= std::min(under, half) - 6 && found <= std::max(under, half) + 6;
                };
                EXPECT_TRUE(between(drawn.red(), under.red()) && between(drawn.green(), under.green()) &&
                            between(drawn.blue(), under.blue()))
                    << px << "," << py << " " << drawn.name().toStdString() << " over "
                    << under.name().toStdString();
                if (HasFailure()) return;
            }
        EXPECT_GT(pixels, 50);
        ++m_locksProbed;
        EXPECT_NEAR(lock.center().x(), outline.center().x(), 4);
        EXPECT_NEAR(lock.center().y(), outline.center().y(), 4);
    }

    UserPreferences m_preferences;
    int m_framesProbed = 0;
    int m_locksProbed = 0;
};

} // namespace

TEST_F(SpreadHostTest, SamplePackagesGetTheirPicturesNamesOrderAndOutlines)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    const QStringList files = samples.entryList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) GTEST_SKIP() << "no IDML samples here";
    const std::map<QString, QStringList> names{
        {"article-nested-xml", {"A-Master", "1"}},
        {"four-pages-layers", {"A-Master", "1", "2-3", "4"}},
        {"interview", {"A-Master", "2"}},
        {"magazine-edito", {"A-Master", "1", "2"}},
    };
    int framesCompared = 0;
    for (const QString& file : files) {
        const QString title = QFileInfo(file).completeBaseName();
        SCOPED_TRACE(title.toStdString());
        ASSERT_TRUE(QFile::copy(samples.filePath(file), Path(title + QStringLiteral(".indd"))));
        const Loaded loaded = CreateAndLoad(title);
        const auto spreads = loaded.Spreads();
        const QString original = loaded.base + QStringLiteral("/Original.idml");

        // Names and order: the master spreads, then the spreads, as the host lists them.
        std::vector<int32_t> hostOrder;
        const std::map<int32_t, std::vector<QRectF>> hostFrames = HostFrames(original, &hostOrder);
        QStringList found;
        std::vector<int32_t> order;
        for (int32_t i = 0; i <= spreads->GetDataBound(); ++i) {
            found << spreads->GetSpreadByIdx(i)->GetName();
            order.push_back(IDML_Global::GetIDMLID(spreads->GetSpreadByIdx(i)->cp_ID()));
        }
        if (names.contains(title)) {
            EXPECT_EQ(found, names.at(title));
        }
        EXPECT_EQ(order, hostOrder);

        for (int32_t i = 0; i <= spreads->GetDataBound(); ++i) {
            const QMSpreadPtr spread = spreads->GetSpreadByIdx(i);
            SCOPED_TRACE(spread->GetName().toStdString());
            // Every page has its preview, decoded at its size in points; the
            // spread picture is the pages side by side, as high as the highest.
            int width = 0;
            int height = 0;
            for (const QMPagePtr& page : spread->GetPages()) {
                const int w = Variant::DoubleToInt32(page->cp_Bounds()->GetWidth());
                const int h = Variant::DoubleToInt32(page->cp_Bounds()->GetHeight());
                EXPECT_EQ(page->GetPicture().size(), QSize(w, h)) << page->cp_ID().toStdString();
                width += w;
                height = std::max(height, h);
            }
            EXPECT_EQ(spread->GetSpreadPicture().size(), QSize(width, height));

            // Each frame the host lists has an outline within a point of its bounds.
            const double spreadWidth = spread->GetWidth();
            const double spreadHeight = spread->GetHeight();
            std::vector<std::vector<double>> outlines;
            for (const QMPageItemPtr& item : *spread->GetPageItems()) {
                item->GenPreview(spread);
                if (item->cp_Preview())
                    outlines.push_back(PointsOf(item->cp_Preview(), spreadWidth, spreadHeight));
            }
            for (const QRectF& bounds : hostFrames.at(order[static_cast<size_t>(i)])) {
                const bool matched = std::any_of(outlines.begin(), outlines.end(), [&bounds](const auto& o) {
                    return std::abs(o[0] - bounds.left()) <= 1 && std::abs(o[1] - bounds.top()) <= 1 &&
                           std::abs(o[2] - bounds.right()) <= 1 && std::abs(o[3] - bounds.bottom()) <= 1;
                });
                EXPECT_TRUE(matched) << "host frame " << bounds.left() << "," << bounds.top() << " - "
                                     << bounds.right() << "," << bounds.bottom();
                ++framesCompared;
            }
        }

        // Every story's outlines: one per spread with its frames, holding
        // each frame's rectangle.
        std::map<QString, int32_t> indexOf;
        for (int32_t i = 0; i <= spreads->GetDataBound(); ++i)
            indexOf[spreads->GetSpreadByIdx(i)->cp_ID()] = i;
        std::map<int32_t, QImage> canvases;
        for (int32_t i = 0; i <= spreads->GetDataBound(); ++i)
            canvases[i] = Canvas(spreads->GetSpreadByIdx(i)->GetSpreadPicture());
        int story = 0;
        for (const auto& [storyID, onSpreads] : StoryFrames(original)) {
            SCOPED_TRACE(storyID.toStdString());
            const QMSpreads::StoryPreviews previews = spreads->GenPreviews(Variant(storyID));
            std::map<int32_t, int> wanted;
            for (const auto& [spreadID, count] : onSpreads)
                wanted[indexOf.at(spreadID)] = count;
            std::map<int32_t, int> got;
            for (const auto& [index, preview] : previews) {
                const QMSpreadPtr spread = spreads->GetSpreadByIdx(index);
                preview->SetGraphicsWidth(spread->GetWidth());
                preview->SetGraphicsHeight(spread->GetHeight());
                for (const QMPageItemPtr& item : spread->GetPageItemsForStory(storyID)) {
                    const QMPreviewObjectPtr r = item->cp_Preview();
                    ASSERT_TRUE(r);
                    EXPECT_TRUE(preview->Contains(r->cp_ALeft() + r->cp_AWidth() / 2,
                                                  r->cp_ATop() + r->cp_AHeight() / 2));
                    ++got[index];
                }
            }
            EXPECT_EQ(got, wanted);

            // Drawn over the spread pictures, each story in one of the four states.
            const Outline& state = kStates[static_cast<size_t>(story++) % kStates.size()];
            for (const auto& [index, preview] : previews) {
                const QImage picture = spreads->GetSpreadByIdx(index)->GetSpreadPicture();
                DrawOutline(&canvases[index], preview, storyID, state);
                ProbeOutline(picture, preview, spreads->GetSpreadByIdx(index)->GetPageItemsForStory(storyID),
                             storyID, state);
            }
        }
        for (const auto& [index, canvas] : canvases)
            SavePicture(canvas, QStringLiteral("%1-%2-%3")
                                    .arg(title)
                                    .arg(index)
                                    .arg(spreads->GetSpreadByIdx(index)->GetName()));
    }
    EXPECT_GT(framesCompared, 10);
    EXPECT_GT(m_framesProbed, 10);
    EXPECT_GT(m_locksProbed, 2);
    std::cout << "frames compared with the host: " << framesCompared
              << ", outlines probed: " << m_framesProbed << ", lock silhouettes probed: " << m_locksProbed
              << std::endl;
}

namespace {

// The layout package's document with other spreads: pages of 400 × 600
// named as given, one spread per list, each page right of the spine when
// alone, and sections as given in designmap.xml.
std::vector<qmtest::PackageEntry> NumberedPackage(const std::vector<QStringList>& spreads,
                                                  const QString& sections)
{
    std::vector<qmtest::PackageEntry> entries;
    QString references;
    int spreadID = 0xb0;
    for (const QStringList& names : spreads) {
        const QString self = QStringLiteral("u%1").arg(spreadID, 0, 16);
        QByteArray body;
        for (int i = 0; i < names.size(); ++i)
            body += QStringLiteral(
                        "<Page Self=\"u%1\" GeometricBounds=\"0 0 600 400\" ItemTransform=\"1 0 0 1 %2 "
                        "-300\" Name=\"%3\" AppliedMaster=\"ua0\"/>\n")
                        .arg(spreadID + 1 + i, 0, 16)
                        .arg(400 * (i - names.size() + 1))
                        .arg(names[i])
                        .toUtf8();
        const QString entry = QStringLiteral("Spreads/Spread_%1.xml").arg(self);
        entries.push_back(
            {entry, qmtest::LayoutXml("Spread", QStringLiteral("<Spread Self=\"%1\" ItemTransform=\"1 0 0 "
                                                               "1 0 0\" PageCount=\"%2\" "
                                                               "BindingLocation=\"%3\">\n")
                                                        .arg(self)
                                                        .arg(names.size())
                                                        .arg(names.size() > 1 ? 1 : 0)
                                                        .toUtf8() +
                                                    body + "</Spread>\n")});
        references += QStringLiteral("\t<idPkg:Spread src=\"%1\"/>\n").arg(entry);
        spreadID += 0x10;
    }
    for (qmtest::PackageEntry& entry : qmtest::LayoutPackageEntries()) {
        if (entry.name.startsWith(QLatin1String("Spreads/"))) continue;
        if (entry.name == QLatin1String("designmap.xml")) {
            QString map = QString::fromUtf8(entry.bytes);
            map.remove(QRegularExpression(QStringLiteral("\t<idPkg:Spread [^>]*>\n")));
            map.remove(QRegularExpression(QStringLiteral("\t<Section [^\n]*\n")));
            map.replace(QStringLiteral("\t<idPkg:Story"),
                        references + sections + QStringLiteral("\t<idPkg:Story"));
            map.replace(QStringLiteral("<idPkg:Story"), QStringLiteral("<idPkg:Story"));
            entry.bytes = map.toUtf8();
        }
        entries.push_back(entry);
    }
    return entries;
}

QString Section(const char* self, const char* start, int length, int numberStart)
{
    return QStringLiteral(
               "\t<Section Self=\"%1\" Length=\"%2\" Name=\"\" ContinueNumbering=\"%3\" "
               "PageNumberStart=\"%4\" IncludeSectionPrefix=\"false\" Marker=\"\" PageStart=\"%5\" "
               "SectionPrefix=\"\"/>\n")
        .arg(QString::fromLatin1(self))
        .arg(length)
        .arg(numberStart > 0 ? QStringLiteral("false") : QStringLiteral("true"))
        .arg(std::max(numberStart, 1))
        .arg(QString::fromLatin1(start));
}

} // namespace

// A second section that starts its numbering again, and two spreads named
// alike: each spread's index is the place the note-placing script counts it
// at, master spreads first, in the document's order.
TEST_F(SpreadHostTest, TheSpreadIndexIsWhereTheNotePlacingScriptPutsANote)
{
    struct Case
    {
        const char* title;
        std::vector<QStringList> spreads;
        QString sections;
        QStringList names;
    };
    const std::vector<Case> cases{
        {"Restarted",
         {{"1"}, {"2", "3"}, {"1", "2"}},
         Section("u80", "ub1", 3, 0) + Section("u81", "ud1", 2, 1),
         {"A-Master", "1", "2-3", "1-2"}},
        {"Alike",
         {{"1"}, {"5"}, {"5"}},
         Section("u80", "ub1", 1, 0) + Section("u81", "uc1", 1, 5) + Section("u82", "ud1", 1, 5),
         {"A-Master", "1", "5", "5"}},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromLatin1(c.title);
        SCOPED_TRACE(c.title);
        Write(title + QStringLiteral(".indd"), NumberedPackage(c.spreads, c.sections));
        const Loaded loaded = CreateAndLoad(title);
        const auto spreads = loaded.Spreads();
        QStringList names;
        QStringList ids;
        for (int32_t i = 0; i <= spreads->GetDataBound(); ++i) {
            names << spreads->GetSpreadByIdx(i)->GetName();
            ids << QString::number(IDML_Global::GetIDMLID(spreads->GetSpreadByIdx(i)->cp_ID()));
        }
        EXPECT_EQ(names, c.names);
        const QString placed =
            Value(kNoteSpreads.arg(qmtest::ScriptLiteral(loaded.base + QLatin1Char('/') + title + ".indd"))
                      .arg(spreads->GetDataBound() + 1));
        EXPECT_EQ(placed, ids.join(QLatin1Char(',')));
    }
}
