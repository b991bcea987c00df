/*
 * Turns the XML of a story into lines of text with exact positions, sorted by text frame, and
 * paints them or reports their baselines. A reader first walks the story and yields paragraphs
 * whose fonts, colours, leading and indents are already resolved. The layout step then breaks each
 * paragraph into lines and fills the columns of the threaded frames with them, from the first
 * frame to the last. Results are kept by the frame's Self, so the first question about a frame
 * lays out its whole story and later ones reuse it. Placed lines share ownership of their
 * QTextLayout, which keeps it alive for drawing.
 */
#include "layouthost/HostRenderText.h"

#include "layouthost/HostFonts.h"
#include "layouthost/PackageXml.h"

#include <algorithm>
#include <cmath>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextCharFormat>
#include <QTextOption>
#include <utility>

namespace layouthost {

namespace {

using PackageXml::Text;

using Kind = RenderResources::StyleKind;

// Used when neither a range nor its styles give a value. Auto leading is a percentage of the point
// size; the sizes and the gutter are in points.
constexpr double kDefaultPointSize = 12;
constexpr double kMaxPointSize = 1296;
constexpr double kDefaultAutoLeading = 120;
constexpr double kDefaultGutter = 12;
// Bounds the count read from the package, so a huge value cannot create a huge list of columns.
constexpr int kMaxColumns = 40;
// Tab stops every half inch unless a paragraph sets its own.
constexpr double kTabDistance = 36;
// Slack in points for the bottom test, so rounding does not push out a line that fits exactly.
constexpr double kFitTolerance = 0.01;

// Fonts are measured at 72 dots per inch, so that a point is one unit of the
// drawing, whatever device the page is drawn on afterwards.
const QPaintDevice* PointDevice()
{
    // Built once, on first use, and kept until the program ends, so the pointer stays valid for
    // every layout made with it.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 72 / 0.0254 is 2834.6, rounded to 2835 dots per metre, which Qt turns back into 72 dots
        // per inch.
        const int dotsPerMeter = static_cast<int>(std::lround(72 / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

double Number(const std::optional<QString>& text, double fallback)
{
    if (!text) return fallback;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// Characters that mark objects in the text (anchors, footnote and table
// markers, control codes) take no room on the page.
QString Printable(QString text)
{
    // Line feeds go too, so "a\nb" becomes "ab"; a tab stays because the layout gives it a tab
    // stop.
    text.removeIf(
        [](QChar c) { return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar(0xFFFC); });
    // A paragraph separator inside the text becomes a forced line break within the same paragraph;
    // in the reader a Br is what ends one.
    text.replace(QChar(0x2029), QChar(QChar::LineSeparator));
    return text;
}

// Elements of a story that hold no text of the story itself.
bool IsSkipped(const char* name)
{
    // Names not listed are walked into, so text inside an unknown wrapper element still counts as
    // text of the story.
    for (const char* skipped : {"Properties", "Table", "Footnote", "Note", "HiddenText", "Rectangle", "Oval",
                                "Polygon", "GraphicLine", "TextFrame", "Group", "Button", "XMLAttribute",
                                "XMLInstruction", "XMLComment", "StoryPreference", "InCopyExportOption"})
        if (qstrcmp(name, skipped) == 0) return true;
    return false;
}

// A stretch of Paragraph::text with the vertical measures that Qt's format ranges do not carry for
// us. Append adds one for each format range, with the same start and length.
struct Run
{
    int start = 0;
    int length = 0;
    double leading = 0;
    double ascent = 0; // typographic, in points; 0 when the face has none
};

struct Paragraph
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    std::vector<Run> runs;
    QFont font;
    // Leading and ascent for a paragraph without text, which has no runs to take them from.
    double emptyLeading = 0;
    double emptyAscent = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    double spaceBefore = 0;
    double spaceAfter = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstIndent = 0;
    // Set once the paragraph's values have been read; later text in the same paragraph leaves them
    // alone.
    bool started = false;
};

// Walks a story in document order and collects its paragraphs with their
// formats resolved from the ranges and their styles.
class StoryReader
{
public:
    // With a font list given, reading also records each family and style it meets. Both the
    // resources and the list are held by reference and must outlive the reader.
    explicit StoryReader(const RenderResources& resources, std::vector<NamedFont>* fonts = nullptr)
        : m_resources(resources), m_fonts(fonts)
    {
    }

    // Text after the last Br is still in m_current when the walk ends and is added here. "A", Br,
    // "B" gives two paragraphs; "A", Br gives one, without an empty paragraph at the end. The
    // result is moved out, so a reader serves one story.
    std::vector<Paragraph> Read(pugi::xml_node story)
    {
        Walk(story, 0);
        if (!m_current.text.isEmpty()) m_paragraphs.push_back(std::move(m_current));
        return std::move(m_paragraphs);
    }

private:
    // Elements nested deeper are ignored, which bounds the recursion of Walk.
    static constexpr int kMaxDepth = 256;

    void Walk(pugi::xml_node node, int depth)
    {
        if (depth > kMaxDepth) return;
        for (const pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const char* name = child.name();
            if (qstrcmp(name, "ParagraphStyleRange") == 0) {
                // The outer range is put back after the children, so text that follows a nested
                // range takes the outer formatting again. The character range below works the same
                // way.
                const pugi::xml_node saved = std::exchange(m_paragraphRange, child);
                Walk(child, depth + 1);
                m_paragraphRange = saved;
            } else if (qstrcmp(name, "CharacterStyleRange") == 0) {
                const pugi::xml_node saved = std::exchange(m_characterRange, child);
                Walk(child, depth + 1);
                m_characterRange = saved;
            } else if (qstrcmp(name, "Content") == 0) {
                // A processing instruction or comment can split the text into several nodes. Each
                // text node becomes a run of its own and the rest is passed over.
                for (const pugi::xml_node text : child.children())
                    if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
                        Append(Printable(QString::fromUtf8(text.value())));
            } else if (qstrcmp(name, "Br") == 0) {
                EndParagraph();
            } else if (qstrcmp(name, "Change") == 0) {
                // Text deleted under change tracking is still in the XML but must not be set;
                // other changes are read like ordinary text.
                if (Text(child.attribute("ChangeType")) != QLatin1String("DeletedText"))
                    Walk(child, depth + 1);
            } else if (!IsSkipped(name)) {
                Walk(child, depth + 1);
            }
        }
    }

    // Empty outside any range, so that the lookups fall through to the callers' defaults.
    std::vector<pugi::xml_node> Chain(Kind kind, pugi::xml_node range, const char* applied) const
    {
        if (!range) return {};
        return m_resources.StyleChain(kind, Text(range.attribute(applied)));
    }

    // A character attribute: the character range, its style, the paragraph
    // range, its style, each with the styles they are based on.
    std::optional<QString> CharacterValue(const char* name) const
    {
        // The order of this list is the precedence, as the first source with a value wins: a
        // PointSize on the character range hides one from a paragraph style. The ranges can be
        // null handles, which the loop below skips.
        std::vector<pugi::xml_node> sources{m_characterRange};
        for (const pugi::xml_node style : Chain(Kind::Character, m_characterRange, "AppliedCharacterStyle"))
            sources.push_back(style);
        for (const pugi::xml_node node : ParagraphSources())
            sources.push_back(node);
        for (const pugi::xml_node source : sources)
            if (source)
                if (auto value = RenderResources::Value(source, name)) return value;
        return std::nullopt;
    }

    // The range's own values stand before its style's. The first entry is a null handle for text
    // outside a paragraph range, so callers test each one.
    std::vector<pugi::xml_node> ParagraphSources() const
    {
        std::vector<pugi::xml_node> sources{m_paragraphRange};
        for (const pugi::xml_node style : Chain(Kind::Paragraph, m_paragraphRange, "AppliedParagraphStyle"))
            sources.push_back(style);
        return sources;
    }

    std::optional<QString> ParagraphValue(const char* name) const
    {
        for (const pugi::xml_node source : ParagraphSources())
            if (source)
                if (auto value = RenderResources::Value(source, name)) return value;
        return std::nullopt;
    }

    // The font of the text here, its size in points and the ascent in points
    // its first line stands by (0 when the drawing's own applies).
    QFont CurrentFont(double* size, double* ascent) const
    {
        QString family = CharacterValue("AppliedFont").value_or(QString());
        // Removed before the name is recorded or looked up, so that "$ID/Name" and "Name" count as
        // one family.
        if (family.startsWith(QLatin1String("$ID/"))) family.remove(0, 4);
        const QString style = CharacterValue("FontStyle").value_or(QString());
        // The linear search keeps the order of first use. Family and style count together, so one
        // family in two styles gives two entries. Empty paragraphs add their font too, since
        // StartParagraph comes through here.
        if (m_fonts) {
            const NamedFont named{family, style};
            if (std::find(m_fonts->begin(), m_fonts->end(), named) == m_fonts->end())
                m_fonts->push_back(named);
        }
        double points = Number(CharacterValue("PointSize"), kDefaultPointSize);
        // Zero and negative sizes get the default and large ones are cut, so the size handed on
        // lies above 0 and at most at kMaxPointSize.
        if (!(points > 0)) points = kDefaultPointSize;
        points = std::min(points, kMaxPointSize);
        *size = points;
        *ascent = HostFonts::FirstLineAscent(family, style).value_or(0) * points;

        QFont font = HostFonts::FontFor(family, style, points);
        // Hinting would fit glyph widths to the pixels of one device; without it the line breaks
        // measured here also hold at other resolutions.
        font.setHintingPreference(QFont::PreferNoHinting);
        const QString caps = CharacterValue("Capitalization").value_or(QString());
        if (caps == QLatin1String("AllCaps"))
            font.setCapitalization(QFont::AllUppercase);
        else if (caps == QLatin1String("SmallCaps") || caps == QLatin1String("CapToSmallCap"))
            font.setCapitalization(QFont::SmallCaps);
        const double tracking = Number(CharacterValue("Tracking"), 0);
        // Tracking counts in thousandths of the point size: 50 at 12 points adds 50 / 1000 * 12 =
        // 0.6 points per character.
        if (tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, tracking / 1000 * points);
        // A missing value compares unequal to "true", so it means off.
        font.setUnderline(CharacterValue("Underline") == QStringLiteral("true"));
        font.setStrikeOut(CharacterValue("StrikeThru") == QStringLiteral("true"));
        return font;
    }

    // A number above zero is a fixed leading in points. A keyword or a missing value becomes -1
    // and leads to auto leading, whose percentage is looked up on the paragraph level: 120 at 10
    // points gives 12.
    double CurrentLeading(double size) const
    {
        const std::optional<QString> leading = CharacterValue("Leading");
        const double fixed = Number(leading, -1);
        if (fixed > 0) return fixed;
        return Number(ParagraphValue("AutoLeading"), kDefaultAutoLeading) / 100 * size;
    }

    // Reads the paragraph's values from the range in force at its first text or, when it has none,
    // at its Br.
    void StartParagraph()
    {
        if (m_current.started) return;
        m_current.started = true;
        const QString justification = ParagraphValue("Justification").value_or(QString());
        // Every justified variant maps to Qt's single justified alignment, so their different last
        // lines are not told apart. Values matched by no branch keep the default, left.
        if (justification.endsWith(QLatin1String("Justified")))
            m_current.alignment = Qt::AlignJustify;
        else if (justification == QLatin1String("CenterAlign"))
            m_current.alignment = Qt::AlignHCenter;
        else if (justification == QLatin1String("RightAlign"))
            m_current.alignment = Qt::AlignRight;
        // Negative spacing counts as zero. Indents may be negative, as hanging lines need it: a
        // left indent of 18 with a first line indent of -18 starts the first line at the column's
        // edge.
        m_current.spaceBefore = std::max(0.0, Number(ParagraphValue("SpaceBefore"), 0));
        m_current.spaceAfter = std::max(0.0, Number(ParagraphValue("SpaceAfter"), 0));
        m_current.leftIndent = Number(ParagraphValue("LeftIndent"), 0);
        m_current.rightIndent = Number(ParagraphValue("RightIndent"), 0);
        m_current.firstIndent = Number(ParagraphValue("FirstLineIndent"), 0);
        double size = 0;
        m_current.font = CurrentFont(&size, &m_current.emptyAscent);
        m_current.emptyLeading = CurrentLeading(size);
    }

    void Append(const QString& text)
    {
        if (text.isEmpty()) return;
        StartParagraph();
        double size = 0;
        double ascent = 0;
        QTextCharFormat format;
        const QFont font = CurrentFont(&size, &ascent);
        format.setFont(font);
        // Text without a fill colour is black, and -1 stands for a tint that is not set.
        const std::optional<QColor> color =
            m_resources.SwatchColor(CharacterValue("FillColor").value_or(QStringLiteral("Color/Black")),
                                    Number(CharacterValue("FillTint"), -1));
        // Text whose swatch yields no colour keeps its room in the line but paints nothing.
        format.setForeground(color ? *color : QColor(Qt::transparent));
        // Taken before the text is added, since ranges are offsets into the whole paragraph: after
        // "Hello", a run "World" starts at 5.
        const int start = static_cast<int>(m_current.text.size());
        m_current.text += text;
        m_current.formats.append({start, static_cast<int>(text.size()), format});
        m_current.runs.push_back({start, static_cast<int>(text.size()), CurrentLeading(size), ascent});
    }

    void EndParagraph()
    {
        // A Br with no text before it still makes a paragraph, which needs its font, leading and
        // spacing to take up room.
        StartParagraph();
        m_paragraphs.push_back(std::move(m_current));
        // Moving leaves started set, so a fresh paragraph has to take its place; otherwise the
        // next one would skip reading its own values.
        m_current = Paragraph();
    }

    const RenderResources& m_resources;
    // Not owned; null when nobody asks for the fonts.
    std::vector<NamedFont>* m_fonts;
    // The innermost ranges around the node being walked, null outside any. Walk sets and restores
    // them, and the value lookups read them.
    pugi::xml_node m_paragraphRange;
    pugi::xml_node m_characterRange;
    Paragraph m_current;
    std::vector<Paragraph> m_paragraphs;
};

// The largest leading among the runs that share a character with the line. With 12 on characters 0
// to 4 and 18 on 5 to 9, a line over 3 to 7 gets 18 and one over 0 to 4 gets 12.
double LineLeading(const Paragraph& paragraph, const QTextLine& line)
{
    const int from = line.textStart();
    // A line without characters is widened to one, so it can still meet the run at its start.
    // Behind the end of the text no run matches and the empty leading applies.
    const int to = from + std::max(1, line.textLength());
    double leading = 0;
    for (const Run& run : paragraph.runs)
        if (run.start < to && run.start + run.length > from) leading = std::max(leading, run.leading);
    return leading > 0 ? leading : paragraph.emptyLeading;
}

// How far a frame's first line stands below the frame's top: the largest
// typographic ascent of its text's fonts, as a layout application sets it
// (HostFonts::FirstLineAscent); the drawing's own ascent for faces without one.
double FirstLineAscent(const Paragraph& paragraph, const QTextLine& line)
{
    const int from = line.textStart();
    const int to = from + std::max(1, line.textLength());
    double ascent = 0;
    for (const Run& run : paragraph.runs)
        if (run.start < to && run.start + run.length > from) ascent = std::max(ascent, run.ascent);
    // Without runs the loop finds nothing, so the ascent of the font in force at the paragraph's
    // start is used.
    if (paragraph.runs.empty()) ascent = paragraph.emptyAscent;
    return ascent > 0 ? ascent : line.ascent();
}

// Gives four insets, from a list of four items or from one number for all sides: 6 becomes 6, 6,
// 6, 6. An item that is no number counts as 0. Another item count or an infinite value gives an
// empty list, which Columns takes as no inset.
std::vector<double> Insets(pugi::xml_node element)
{
    if (!element) return {};
    std::vector<double> values;
    for (const pugi::xml_node item : element.children("ListItem"))
        values.push_back(QString::fromUtf8(item.text().get()).toDouble());
    // One value for all four sides.
    if (values.empty()) values.assign(4, QString::fromUtf8(element.text().get()).toDouble());
    const bool usable = values.size() == 4 &&
                        std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    return usable ? values : std::vector<double>{};
}

} // namespace

// Keeps node handles and a reference to the resources, so the XML documents and the resources must
// outlive this object.
StoryLayouts::StoryLayouts(const RenderResources& resources, const std::vector<pugi::xml_node>& frames)
    : m_resources(resources)
{
    for (const pugi::xml_node frame : frames)
        m_framesOfStory[Text(frame.attribute("ParentStory"))].push_back(frame);
}

StoryLayouts::~StoryLayouts() = default;

// The frame's own preference goes before those of its object style chain.
std::optional<QString> StoryLayouts::FrameSetting(pugi::xml_node frame, const char* name) const
{
    if (auto value = RenderResources::Value(frame.child("TextFramePreference"), name)) return value;
    for (const pugi::xml_node style :
         m_resources.StyleChain(Kind::Object, Text(frame.attribute("AppliedObjectStyle"))))
        if (auto value = RenderResources::Value(style.child("TextFramePreference"), name)) return value;
    return std::nullopt;
}

// The same search as FrameSetting for values kept as elements, such as the list of insets. The
// result is a null handle when nothing sets it.
pugi::xml_node StoryLayouts::FrameSettingElement(pugi::xml_node frame, const char* name) const
{
    const auto find = [name](pugi::xml_node preference) {
        return preference.child("Properties").child(name);
    };
    if (const pugi::xml_node found = find(frame.child("TextFramePreference"))) return found;
    for (const pugi::xml_node style :
         m_resources.StyleChain(Kind::Object, Text(frame.attribute("AppliedObjectStyle"))))
        if (const pugi::xml_node found = find(style.child("TextFramePreference"))) return found;
    return {};
}

std::vector<QRectF> StoryLayouts::Columns(pugi::xml_node frame) const
{
    QRectF area = ItemPath(frame).boundingRect();
    const std::vector<double> insets = Insets(FrameSettingElement(frame, "InsetSpacing"));
    // The insets come as top, left, bottom, right, while adjust takes left, top, right, bottom and
    // needs negative values to pull the far sides in.
    if (!insets.empty()) area.adjust(insets[1], insets[0], -insets[3], -insets[2]);
    // Insets that use up the frame leave it without columns, so LayOut passes it by and the text
    // goes on in the next frame.
    if (area.width() <= 0 || area.height() <= 0) return {};
    const int count =
        std::clamp(static_cast<int>(Number(FrameSetting(frame, "TextColumnCount"), 1)), 1, kMaxColumns);
    const double gutter = std::max(0.0, Number(FrameSetting(frame, "TextColumnGutter"), kDefaultGutter));
    // An area 300 wide with 3 columns and a gutter of 12 gives (300 - 24) / 3 = 92, with columns
    // starting 0, 104 and 208 from its left edge.
    const double width = (area.width() - gutter * (count - 1)) / count;
    // Gutters that use up the width leave no room for columns, so the whole area serves as one.
    if (count == 1 || width <= 0) return {area};
    std::vector<QRectF> columns;
    for (int i = 0; i < count; ++i)
        columns.emplace_back(area.left() + i * (width + gutter), area.top(), width, area.height());
    return columns;
}

std::vector<pugi::xml_node> StoryLayouts::Thread(const QString& story) const
{
    const std::vector<pugi::xml_node> frames = m_framesOfStory.value(story);
    QHash<QString, pugi::xml_node> bySelf;
    for (const pugi::xml_node frame : frames)
        bySelf.insert(Text(frame.attribute("Self")), frame);
    std::vector<pugi::xml_node> thread;
    QSet<QString> placed;
    // Adds a frame and its successors until the next one is not in this story or has been placed
    // already. The second test is what ends a ring of frames.
    const auto follow = [&](pugi::xml_node frame) {
        while (frame && !placed.contains(Text(frame.attribute("Self")))) {
            placed.insert(Text(frame.attribute("Self")));
            thread.push_back(frame);
            frame = bySelf.value(Text(frame.attribute("NextTextFrame")));
        }
    };
    // From the first frame of the thread; frames a broken thread does not
    // reach follow in document order.
    for (const pugi::xml_node frame : frames)
        if (!bySelf.contains(Text(frame.attribute("PreviousTextFrame")))) follow(frame);
    // Frames in a ring all have a predecessor, so the loop above starts at none of them; those
    // placed already end follow at once.
    for (const pugi::xml_node frame : frames)
        follow(frame);
    return thread;
}

// Treats the columns of all the story's frames as one list of places and fills it line by line,
// moving on when a line does not fit.
void StoryLayouts::LayOut(const QString& story)
{
    // Marked first, so a story that ends early below, without columns or without an element, is
    // not tried again for each frame.
    m_laidOut.insert(story, true);
    struct Place
    {
        QString frame;
        QRectF column;
    };
    std::vector<Place> places;
    for (const pugi::xml_node frame : Thread(story)) {
        const QString self = Text(frame.attribute("Self"));
        // Frames that no text reaches get an entry as well, so TextOf finds an empty one for them.
        m_frameText.insert(self, FrameText());
        for (const QRectF& column : Columns(frame))
            places.push_back({self, column});
    }
    const pugi::xml_node storyElement = m_resources.Story(story);
    if (places.empty() || !storyElement) return;

    // These four carry over from paragraph to paragraph: the current column, whether it is still
    // empty, the last baseline, and the paragraph spacing waiting to be added.
    size_t place = 0;
    bool atTop = true;
    double baseline = 0;
    double space = 0;
    for (const Paragraph& paragraph : StoryReader(m_resources).Read(storyElement)) {
        auto layout = std::make_shared<QTextLayout>(paragraph.text, paragraph.font, PointDevice());
        QTextOption option(paragraph.alignment);
        // A word wider than the column is broken inside instead of running over the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(kTabDistance);
        layout->setTextOption(option);
        layout->setFormats(paragraph.formats);
        layout->beginLayout();
        // Adds to the space after the previous paragraph: 6 after and 4 before put 10 points on
        // top of the leading.
        space += paragraph.spaceBefore;
        bool first = true;
        // Empty text still yields one line, so an empty paragraph takes up its leading. The second
        // test ends the loop once the columns are full.
        for (QTextLine line = layout->createLine(); line.isValid() && place < places.size();
             line = layout->createLine()) {
            const double indent = paragraph.leftIndent + (first ? paragraph.firstIndent : 0);
            while (place < places.size()) {
                const QRectF& column = places[place].column;
                // Setting the width decides which characters the line takes, so it must come
                // before leading and ascent are read, and again for every column tried, as widths
                // can differ. Indents wider than the column leave a width of 1.
                line.setLineWidth(std::max(1.0, column.width() - indent - paragraph.rightIndent));
                const double leading = LineLeading(paragraph, line);
                // From a baseline at 100, 6 points of space and a leading of 14.4 lead to 120.4.
                // At the top of a column neither counts, just the ascent of the first line.
                const double next =
                    atTop ? column.top() + FirstLineAscent(paragraph, line) : baseline + space + leading;
                if (next + line.descent() <= column.bottom() + kFitTolerance) {
                    baseline = next;
                    // Qt places a line by its top, so its own ascent is taken off the baseline,
                    // even where FirstLineAscent chose another one.
                    const QPointF position(column.left() + indent, baseline - line.ascent());
                    line.setPosition(position);
                    m_frameText[places[place].frame].lines.push_back({layout, line.lineNumber(), position});
                    break;
                }
                // The rest of the column stays empty; space before is not carried over.
                ++place;
                atTop = true;
            }
            atTop = false;
            first = false;
            space = 0;
        }
        layout->endLayout();
        // The columns are full, so the remaining paragraphs are not set.
        if (place >= places.size()) break;
        space = paragraph.spaceAfter;
    }

    // Text that stands centred or at the bottom of a single-column frame.
    for (const pugi::xml_node frame : Thread(story)) {
        const QString justification = FrameSetting(frame, "VerticalJustification").value_or(QString());
        const double share = justification == QLatin1String("CenterAlign")   ? 0.5
                             : justification == QLatin1String("BottomAlign") ? 1.0
                                                                             : 0.0;
        const std::vector<QRectF> columns = Columns(frame);
        FrameText& text = m_frameText[Text(frame.attribute("Self"))];
        if (share == 0 || columns.size() != 1 || text.lines.empty()) continue;
        const PlacedLine& placed = text.lines.back();
        const QTextLine last = placed.layout->lineAt(placed.line);
        // The bottom edge of the last line, to compare with the column's.
        const double used = placed.position.y() + last.ascent() + last.descent();
        // With 40 points left over, centred text moves down by 20 and bottom text by 40. A last
        // line that fitted thanks to the tolerance can end below the column; the offset is then 0.
        text.offset = QPointF(0, std::max(0.0, columns.front().bottom() - used) * share);
    }
}

// The pointer leads into m_frameText, where laying out another story inserts entries, so use it
// before asking for a frame of another story. It is null for a Self that no layout has entered.
const StoryLayouts::FrameText* StoryLayouts::TextOf(pugi::xml_node frame)
{
    const QString story = Text(frame.attribute("ParentStory"));
    if (!m_laidOut.contains(story)) LayOut(story);
    const auto found = m_frameText.constFind(Text(frame.attribute("Self")));
    return found == m_frameText.constEnd() ? nullptr : &*found;
}

void StoryLayouts::DrawFrame(QPainter& painter, pugi::xml_node frame)
{
    const FrameText* text = TextOf(frame);
    if (!text) return;
    // Runs bring their own foreground from Append, which goes before this pen.
    painter.setPen(Qt::black);
    for (const PlacedLine& placed : text->lines) {
        const QTextLine line = placed.layout->lineAt(placed.line);
        // Drawing adds the line's own coarser position to the point given; taking it off first
        // leaves the exact one plus the vertical offset.
        line.draw(&painter, placed.position - line.position() + text->offset);
    }
}

std::vector<NamedFont> FontsOfStory(const RenderResources& resources, pugi::xml_node story)
{
    std::vector<NamedFont> fonts;
    // Run for the list it fills; the paragraphs are dropped and nothing is laid out.
    StoryReader(resources, &fonts).Read(story);
    return fonts;
}

std::vector<QPointF> StoryLayouts::Baselines(pugi::xml_node frame)
{
    std::vector<QPointF> baselines;
    const FrameText* text = TextOf(frame);
    if (!text) return baselines;
    for (const PlacedLine& placed : text->lines) {
        const QTextLine line = placed.layout->lineAt(placed.line);
        // The stored position is the line's top, so adding the ascent gives back the baseline
        // LayOut chose. Its x is the column's left plus the indent, also for centred or
        // right-aligned text, whose glyphs start further in.
        baselines.push_back(placed.position + QPointF(0, line.ascent()) + text->offset);
    }
    return baselines;
}

} // namespace layouthost
