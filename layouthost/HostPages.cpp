/*
 * Reads spreads, master spreads, pages and sections out of the package's XML, numbers and names
 * the document's pages, and adds new spreads and pages to that XML. Reads go through Current,
 * which keeps one reading for as long as the package's change count stands still; the public
 * methods hand out copies taken under m_readingLock. A write edits nodes in place and marks the
 * entry holding them, so the next read builds a new reading. Adding therefore has a fixed order:
 * insert, mark, lengthen the section, rename the pages.
 */
#include "layouthost/HostPages.h"

#include "layouthost/HostSelfIds.h"
#include "layouthost/PackageXml.h"

#include <algorithm>
#include <cmath>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace layouthost {

namespace {

using PackageXml::LocalName;
using PackageXml::Number;
using PackageXml::SetAttribute;
using PackageXml::Text;

constexpr const char* kDesignMap = "designmap.xml";
// Ids stay exact as script numbers (below 2^52).
constexpr int kMaxIdDigits = 13;
// A letter-sized page when the package tells no page size at all.
constexpr double kFallbackWidth = 612;
constexpr double kFallbackHeight = 792;

// Answers an empty list as soon as one part is not a finite number, so callers need only check the
// count: ItemTransform wants six numbers, PageBounds four.
std::vector<double> Numbers(const char* text)
{
    std::vector<double> numbers;
    for (const QString& part : QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value)) return {};
        numbers.push_back(value);
    }
    return numbers;
}

// Thirteen hexadecimal digits are 52 bits, so the number fits a double without rounding. "ubc"
// gives 188; a longer or differently formed Self gives nullopt, and Id then hands out a number of
// its own.
std::optional<unsigned long long> HexId(const QString& self)
{
    static const QRegularExpression pattern(QStringLiteral("^u([0-9a-fA-F]{1,%1})$").arg(kMaxIdDigits));
    const QRegularExpressionMatch match = pattern.match(self);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toULongLong(nullptr, 16);
}

// Takes the largest value that still fits, again and again. As the table holds the subtractive
// pairs too, 44 becomes "xl" and then "iv". Numbers outside 1 to 3999 come back as plain digits.
QString Roman(int number)
{
    if (number <= 0 || number >= 4000) return QString::number(number);
    static const std::pair<int, const char*> kDigits[]{
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    for (const auto& [value, digits] : kDigits)
        while (number >= value) {
            text += QLatin1String(digits);
            number -= value;
        }
    return text;
}

// Counts a to z, then aa, ab and so on; there is no digit for zero, hence the decrement before
// each division. For 28: 27 % 26 gives "b" and 27 / 26 leaves 1, which becomes 0 and gives "a" in
// front, so "ab". Zero and below come back as plain digits.
QString Letters(int number)
{
    if (number <= 0) return QString::number(number);
    QString text;
    while (number > 0) {
        --number;
        text.prepend(QChar(u'a' + number % 26));
        number /= 26;
    }
    return text;
}

// An empty or unlisted style gives plain digits, which is also how pages outside every section are
// numbered.
QString FormatNumber(int number, const QString& style)
{
    if (style == QLatin1String("UpperRoman")) return Roman(number).toUpper();
    if (style == QLatin1String("LowerRoman")) return Roman(number);
    if (style == QLatin1String("UpperLetters")) return Letters(number).toUpper();
    if (style == QLatin1String("LowerLetters")) return Letters(number);
    return QString::number(number);
}

// The style is the text of an element under Properties, not an attribute. If either element is
// missing the result is empty, since pugixml answers null nodes along the chain.
QString NumberStyle(pugi::xml_node section)
{
    return QString::fromUtf8(section.child("Properties").child("PageNumberStyle").text().get());
}

// Indents a new element like its neighbours: a line break and tabs before it.
void IndentBefore(pugi::xml_node element, int depth)
{
    pugi::xml_node space = element.parent().insert_child_before(pugi::node_pcdata, element);
    space.set_value(("\n" + std::string(static_cast<size_t>(depth), '\t')).c_str());
}

} // namespace

HostPages::HostPages(HostPackage& package) : m_package(package) {}

pugi::xml_node HostPages::DesignMap() const
{
    return m_package.Root(QString::fromLatin1(kDesignMap));
}

// The reference holds only while the caller keeps m_readingLock, because a later call may replace
// the reading. The mutex is not recursive, so nothing called from here may take it: ReadNumbers is
// handed the spreads and sections instead of asking Spreads or SectionElements, which lock.
HostPages::Reading& HostPages::Current() const
{
    if (m_reading && m_reading->changes == m_package.Changes()) return *m_reading;
    Reading reading;
    reading.changes = m_package.Changes();
    reading.spreads = ReadSpreads(Kind::Spread);
    reading.masters = ReadSpreads(Kind::Master);
    for (const pugi::xml_node section : DesignMap().children("Section"))
        reading.sections.push_back(section);
    reading.numbered = ReadNumbers(reading.spreads, reading.sections);
    for (const std::vector<pugi::xml_node>* spreads : {&reading.spreads, &reading.masters})
        for (const pugi::xml_node spread : *spreads)
            for (const pugi::xml_node page : spread.children("Page")) {
                const QString self = Text(page.attribute("Self"));
                if (!reading.pages.contains(self)) reading.pages.insert(self, page);
            }
    // Replacing the reading also drops its newNumber, so FreshNumber looks through the package
    // again after a change.
    m_reading = std::move(reading);
    return *m_reading;
}

// designmap.xml only refers to the spreads: each reference names an entry in src, and the real
// element is a child of that entry's root. References are compared without their namespace prefix,
// so "idPkg:Spread" matches "Spread". One whose entry holds no such element is left out.
std::vector<pugi::xml_node> HostPages::ReadSpreads(Kind kind) const
{
    const QString reference =
        kind == Kind::Spread ? QStringLiteral("Spread") : QStringLiteral("MasterSpread");
    const char* element = kind == Kind::Spread ? "Spread" : "MasterSpread";
    std::vector<pugi::xml_node> spreads;
    for (const pugi::xml_node child : DesignMap().children()) {
        if (child.type() != pugi::node_element || LocalName(child) != reference) continue;
        const pugi::xml_node spread = m_package.Root(Text(child.attribute("src"))).child(element);
        if (spread) spreads.push_back(spread);
    }
    return spreads;
}

std::vector<pugi::xml_node> HostPages::Spreads(Kind kind) const
{
    const std::lock_guard lock(m_readingLock);
    const Reading& reading = Current();
    return kind == Kind::Spread ? reading.spreads : reading.masters;
}

std::vector<pugi::xml_node> HostPages::PagesOf(pugi::xml_node spread)
{
    std::vector<pugi::xml_node> pages;
    for (const pugi::xml_node page : spread.children("Page"))
        pages.push_back(page);
    return pages;
}

// Built from the numbered list, so master pages are not among them, and the order is that of the
// spreads and of the pages within each.
std::vector<pugi::xml_node> HostPages::DocumentPages() const
{
    const std::lock_guard lock(m_readingLock);
    std::vector<pugi::xml_node> pages;
    for (const Numbered& entry : Current().numbered)
        pages.push_back(entry.page);
    return pages;
}

pugi::xml_node HostPages::FindSpread(Kind kind, const QString& self) const
{
    for (const pugi::xml_node spread : Spreads(kind))
        if (Text(spread.attribute("Self")) == self) return spread;
    return {};
}

// Looks in the reading's hash, where the first page with a given Self was kept; an unknown Self
// gives a null node.
pugi::xml_node HostPages::FindPage(const QString& self) const
{
    const std::lock_guard lock(m_readingLock);
    return Current().pages.value(self);
}

bool HostPages::IsMasterPage(pugi::xml_node page)
{
    return qstrcmp(page.parent().name(), "MasterSpread") == 0;
}

// A Self of another form is remembered in m_otherIds, so asking again gives the same number. Call
// this without m_readingLock held, as FreshNumber takes it.
double HostPages::Id(pugi::xml_node element)
{
    const QString self = Text(element.attribute("Self"));
    if (const auto number = HexId(self)) return static_cast<double>(*number);
    const auto known = m_otherIds.find(self);
    if (known != m_otherIds.end()) return known->second;
    const double id = static_cast<double>(FreshNumber());
    m_otherIds.emplace(self, id);
    return id;
}

unsigned long long HostPages::FreshNumber()
{
    // Other parts of the host add ids to the package too; numbers given out
    // here that the package does not hold (ids of pages of another form) stay
    // taken all the same.
    const std::lock_guard lock(m_readingLock);
    Reading& reading = Current();
    // The search for the highest id is done once per reading, and only when a number is needed.
    // The leading "u" is cut off before the digits are parsed.
    if (!reading.newNumber) reading.newNumber = HostSelfIds::NewId(m_package).mid(1).toULongLong(nullptr, 16);
    const unsigned long long above = *reading.newNumber;
    // m_next covers numbers that are given out but not yet in the package. AddSpread takes two in
    // a row before writing either: if the first is 0x1f0, m_next is 0x1f1 and the second gets
    // that, though newNumber still says 0x1f0.
    const unsigned long long number = std::max(above, m_next);
    m_next = number + 1;
    return number;
}

QString HostPages::NewSelf()
{
    return QStringLiteral("u") + QString::number(FreshNumber(), 16);
}

std::vector<pugi::xml_node> HostPages::SectionElements() const
{
    const std::lock_guard lock(m_readingLock);
    return Current().sections;
}

std::vector<HostPages::Numbered> HostPages::NumberPages() const
{
    const std::lock_guard lock(m_readingLock);
    return Current().numbered;
}

// Walks the pages in document order, carrying the current section and number along. With five
// pages and a second section starting at the fourth, the numbers run 1 2 3 4 5 if it continues, or
// 1 2 3 1 2 if it restarts at 1. Pages before any section start keep section -1 and count from 1.
// If two sections name the same PageStart, the first in the list wins.
std::vector<HostPages::Numbered> HostPages::ReadNumbers(const std::vector<pugi::xml_node>& spreads,
                                                        const std::vector<pugi::xml_node>& sections) const
{
    std::vector<pugi::xml_node> pages;
    for (const pugi::xml_node spread : spreads)
        for (const pugi::xml_node page : spread.children("Page"))
            pages.push_back(page);
    std::vector<Numbered> numbered;
    int section = -1;
    int number = 0;
    for (const pugi::xml_node page : pages) {
        const QString self = Text(page.attribute("Self"));
        const auto starts = std::find_if(sections.begin(), sections.end(), [&](pugi::xml_node s) {
            return Text(s.attribute("PageStart")) == self;
        });
        if (starts != sections.end()) {
            section = static_cast<int>(starts - sections.begin());
            // Only the exact text "false" restarts the numbering; a missing attribute continues
            // it. A restart without PageNumberStart begins at 1.
            const bool continues =
                QString::fromUtf8(starts->attribute("ContinueNumbering").value()) != QLatin1String("false");
            number = continues ? number + 1 : starts->attribute("PageNumberStart").as_int(1);
        } else {
            ++number;
        }
        numbered.push_back({page, section, number});
    }
    return numbered;
}

HostPages::Section HostPages::SectionFrom(pugi::xml_node element)
{
    Section section;
    section.self = Text(element.attribute("Self"));
    section.name = Text(element.attribute("Name"));
    section.prefix = Text(element.attribute("SectionPrefix"));
    section.includePrefix = Text(element.attribute("IncludeSectionPrefix")) == QLatin1String("true");
    return section;
}

// The name is the bare formatted number; the section's prefix is not put in front of it.
QString HostPages::PageName(pugi::xml_node page) const
{
    if (IsMasterPage(page)) return Text(page.attribute("Name"));
    // entry.section is an index into this list, so both must come from the same reading: the
    // package must not change between this call and NumberPages.
    const std::vector<pugi::xml_node> sections = SectionElements();
    for (const Numbered& entry : NumberPages()) {
        if (entry.page != page) continue;
        const QString style = entry.section < 0 ? QString() : NumberStyle(sections[entry.section]);
        return FormatNumber(entry.number, style);
    }
    // Reached for a page that is in none of the spreads designmap.xml lists; its stored name is
    // all there is.
    return Text(page.attribute("Name"));
}

// Keeps two cases apart: a page before every section gives a Section with an empty self, while a
// master page or a page not in the numbering gives nullopt.
std::optional<HostPages::Section> HostPages::SectionOf(pugi::xml_node page) const
{
    if (IsMasterPage(page)) return std::nullopt;
    const std::vector<pugi::xml_node> sections = SectionElements();
    for (const Numbered& entry : NumberPages())
        if (entry.page == page) return entry.section < 0 ? Section{} : SectionFrom(sections[entry.section]);
    return std::nullopt;
}

// PageName and SectionOf each copy and search the whole numbering for one page; this goes through
// it once, which suits callers that need every page.
std::vector<HostPages::Labelled> HostPages::LabelledPages() const
{
    const std::vector<pugi::xml_node> sections = SectionElements();
    std::vector<Labelled> labelled;
    for (const Numbered& entry : NumberPages()) {
        const bool inSection = entry.section >= 0;
        labelled.push_back(
            {entry.page, inSection ? SectionFrom(sections[entry.section]) : Section{},
             FormatNumber(entry.number, inSection ? NumberStyle(sections[entry.section]) : QString())});
    }
    return labelled;
}

// An empty self is a valid question: it stands for the pages before every section, and gets the
// same empty Section that SectionOf gives for them.
std::optional<HostPages::Section> HostPages::FindSection(const QString& self) const
{
    if (self.isEmpty()) return Section{};
    for (const pugi::xml_node section : SectionElements())
        if (Text(section.attribute("Self")) == self) return SectionFrom(section);
    return std::nullopt;
}

// Call this after each edit of a node. Current compares the package's change count, so an unmarked
// edit to spreads, pages or sections may leave the old reading in use.
void HostPages::MarkChanged(pugi::xml_node node)
{
    m_package.MarkChanged(m_package.EntryHolding(node));
}

// Tries the document preference first, then the last document page, then the fallback. Width and
// height must both be above zero, so a missing attribute, which reads as 0, moves on to the next
// source.
QSizeF HostPages::NewPageSize() const
{
    const pugi::xml_node preference =
        m_package.Root(m_package.PartEntry("Preferences")).child("DocumentPreference");
    const double width = preference.attribute("PageWidth").as_double();
    const double height = preference.attribute("PageHeight").as_double();
    if (width > 0 && height > 0) return {width, height};
    const std::vector<pugi::xml_node> pages = DocumentPages();
    if (!pages.empty()) {
        const QRectF bounds = PageBounds(pages.back());
        if (bounds.width() > 0 && bounds.height() > 0) return bounds.size();
    }
    return {kFallbackWidth, kFallbackHeight};
}

// Takes the page just before a newly added one. The new page has a fresh Self that no section
// names as its PageStart, so the numbering puts it in that page's section, whose Length must grow
// by one, say from 3 to 4. Without a page before it, or before every section, there is nothing to
// lengthen.
void HostPages::GrowSection(pugi::xml_node lastPage)
{
    if (!lastPage) return;
    const std::optional<Section> section = SectionOf(lastPage);
    if (!section || section->self.isEmpty()) return;
    for (pugi::xml_node element : SectionElements()) {
        if (Text(element.attribute("Self")) != section->self) continue;
        if (pugi::xml_attribute length = element.attribute("Length")) length.set_value(length.as_int() + 1);
        MarkChanged(element);
        return;
    }
}

// Brings the stored Name attributes in line with the numbering after an insertion: a page added
// after page 2 becomes 3, and the old 3 becomes 4. Pages whose name already fits are skipped, so
// their entries are not marked as changed.
void HostPages::RenamePages()
{
    // Names take no part in the numbering: the pages are numbered once.
    for (const Labelled& labelled : LabelledPages()) {
        pugi::xml_node page = labelled.page;
        if (Text(page.attribute("Name")) == labelled.name) continue;
        SetAttribute(page, "Name", labelled.name);
        MarkChanged(page);
    }
}

// Adds a spread with one page at the end of the document. The page takes the master of the last
// page, else the first master spread, else "n" for none. The last page is looked up before
// anything is inserted, because GrowSection needs the page that stood last until now.
pugi::xml_node HostPages::AddSpread(QString* error)
{
    pugi::xml_node designMap = DesignMap();
    const std::vector<pugi::xml_node> pages = DocumentPages();
    const pugi::xml_node lastPage = pages.empty() ? pugi::xml_node() : pages.back();
    QString master = QStringLiteral("n");
    if (lastPage)
        master = Text(lastPage.attribute("AppliedMaster"));
    else if (const std::vector<pugi::xml_node> masters = Spreads(Kind::Master); !masters.empty())
        master = Text(masters.front().attribute("Self"));

    const QString spreadSelf = NewSelf();
    const QString pageSelf = NewSelf();
    const QSizeF size = NewPageSize();
    const QString entry = QStringLiteral("Spreads/Spread_%1.xml").arg(spreadSelf);
    const QString domVersion = Text(designMap.attribute("DOMVersion"));
    // The page's left edge lies at the spread's origin and the page is centred on it vertically:
    // with a height of 792 the shift is -396, so it reaches from -396 to 396. Name stays empty
    // until RenamePages fills it. All values go into one arg call, so a "%1" inside a value is not
    // replaced in turn.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<idPkg:Spread xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                       "DOMVersion=\"%1\">\n"
                       "\t<Spread Self=\"%2\" AllowPageShuffle=\"true\" ItemTransform=\"1 0 0 1 0 0\" "
                       "ShowMasterItems=\"true\" PageCount=\"1\" BindingLocation=\"0\">\n"
                       "\t\t<Page Self=\"%3\" GeometricBounds=\"0 0 %4 %5\" ItemTransform=\"1 0 0 1 0 %6\" "
                       "Name=\"\" AppliedMaster=\"%7\" MasterPageTransform=\"1 0 0 1 0 0\"/>\n"
                       "\t</Spread>\n"
                       "</idPkg:Spread>")
            .arg(domVersion.toHtmlEscaped(), spreadSelf, pageSelf, Number(size.height()),
                 Number(size.width()), Number(-size.height() / 2), master.toHtmlEscaped());
    // The entry is added before designmap.xml is touched, so a failure here leaves no reference to
    // a spread that does not exist.
    if (!m_package.AddXmlEntry(entry, xml.toUtf8(), error)) return {};

    // After the last spread, else after the last master spread, else before the sections.
    pugi::xml_node lastSpread;
    pugi::xml_node lastMaster;
    for (const pugi::xml_node child : designMap.children()) {
        if (child.type() != pugi::node_element) continue;
        if (LocalName(child) == QLatin1String("Spread")) lastSpread = child;
        if (LocalName(child) == QLatin1String("MasterSpread")) lastMaster = child;
    }
    const pugi::xml_node after = lastSpread ? lastSpread : lastMaster;
    const pugi::xml_node firstSection = designMap.child("Section");
    pugi::xml_node reference;
    if (after)
        reference = designMap.insert_child_after("idPkg:Spread", after);
    else if (firstSection)
        reference = designMap.insert_child_before("idPkg:Spread", firstSection);
    else
        reference = designMap.append_child("idPkg:Spread");
    reference.append_attribute("src").set_value(entry.toUtf8().constData());
    IndentBefore(reference, 1);
    // Must come before GrowSection and RenamePages: both read through Current and have to see the
    // new spread.
    m_package.MarkChanged(QString::fromLatin1(kDesignMap));

    GrowSection(lastPage);
    RenamePages();
    return m_package.Root(entry).child("Spread");
}

// Puts a page after the last one of the spread, or makes a first page if the spread is empty. A
// null node is refused like a master spread, since its name is empty.
pugi::xml_node HostPages::AddPage(pugi::xml_node spread, QString* error)
{
    if (qstrcmp(spread.name(), "Spread") != 0) {
        if (error) *error = QStringLiteral("pages are added to the spreads of a document only");
        return {};
    }
    const std::vector<pugi::xml_node> pages = PagesOf(spread);
    pugi::xml_node page;
    if (pages.empty()) {
        const QSizeF size = NewPageSize();
        page = spread.prepend_child("Page");
        SetAttribute(page, "Self", NewSelf());
        SetAttribute(page, "GeometricBounds",
                     QStringLiteral("0 0 %1 %2").arg(Number(size.height()), Number(size.width())));
        SetAttribute(page, "ItemTransform", TransformText(QTransform::fromTranslate(0, -size.height() / 2)));
        SetAttribute(page, "Name", QString());
        SetAttribute(page, "AppliedMaster", QStringLiteral("n"));
        SetAttribute(page, "MasterPageTransform", QStringLiteral("1 0 0 1 0 0"));
    } else {
        // The new page stands to the right of the spread's last page, as large as it.
        const pugi::xml_node last = pages.back();
        // The copy keeps the bounds, the applied master and the other attributes of the last page.
        // Its children are dropped, and its Self has to be replaced, as FindPage would otherwise
        // go on finding the original under it.
        page = spread.insert_copy_after(last, last);
        page.remove_children();
        SetAttribute(page, "Self", NewSelf());
        // In Qt the left factor applies first, so the shift is made in the page's own coordinates
        // and follows any rotation or scaling of the last page. A page 612 wide at "1 0 0 1 0
        // -396" gives "1 0 0 1 612 -396".
        const QTransform moved = QTransform::fromTranslate(PageBounds(last).width(), 0) * ItemTransform(last);
        SetAttribute(page, "ItemTransform", TransformText(moved));
    }
    IndentBefore(page, 2);
    SetAttribute(spread, "PageCount", QString::number(PagesOf(spread).size()));
    MarkChanged(spread);

    // Read after the mark above, so the list already holds the new page. The page before it may
    // belong to an earlier spread; a new page at the very front has none, and no section grows.
    const std::vector<pugi::xml_node> all = DocumentPages();
    const auto at = std::find(all.begin(), all.end(), page);
    GrowSection(at == all.begin() ? pugi::xml_node() : *(at - 1));
    RenamePages();
    return page;
}

// For a spread the first page decides, even if later pages are based on other masters. A value
// that names no master spread, such as "n", gives a null node.
pugi::xml_node HostPages::AppliedMaster(pugi::xml_node pageOrSpread) const
{
    const pugi::xml_node page =
        qstrcmp(pageOrSpread.name(), "Page") == 0 ? pageOrSpread : pageOrSpread.child("Page");
    return FindSpread(Kind::Master, Text(page.attribute("AppliedMaster")));
}

// All the pages changed here lie in one spread and so in one entry, which is why a single mark at
// the end is enough.
void HostPages::SetAppliedMaster(pugi::xml_node pageOrSpread, pugi::xml_node master)
{
    const QString self = master ? Text(master.attribute("Self")) : QStringLiteral("n");
    const std::vector<pugi::xml_node> pages = qstrcmp(pageOrSpread.name(), "Page") == 0
                                                  ? std::vector<pugi::xml_node>{pageOrSpread}
                                                  : PagesOf(pageOrSpread);
    for (pugi::xml_node page : pages)
        SetAttribute(page, "AppliedMaster", self);
    MarkChanged(pageOrSpread);
}

// A missing attribute counts as allowed; only the exact text "false" forbids it.
bool HostPages::AllowPageShuffle(pugi::xml_node spread)
{
    return QString::fromUtf8(spread.attribute("AllowPageShuffle").value()) != QLatin1String("false");
}

void HostPages::SetAllowPageShuffle(pugi::xml_node spread, bool allow)
{
    SetAttribute(spread, "AllowPageShuffle", allow ? QStringLiteral("true") : QStringLiteral("false"));
    MarkChanged(spread);
}

// The six numbers stand in the order of QTransform's constructor: m11 m12 m21 m22 dx dy.
// TransformText writes them in the same order, so a transform can be read, changed and written
// back. Any other count gives the identity.
QTransform HostPages::ItemTransform(pugi::xml_node element)
{
    const std::vector<double> m = Numbers(element.attribute("ItemTransform").value());
    if (m.size() != 6) return {};
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

// The attribute puts y before x, so the indices are swapped for QPointF: "0 0 792 612" is 612 wide
// and 792 high. Anything but four numbers gives an empty rectangle, which NewPageSize takes as no
// size.
QRectF HostPages::PageBounds(pugi::xml_node page)
{
    const std::vector<double> b = Numbers(page.attribute("GeometricBounds").value());
    if (b.size() != 4) return {};
    // Top, left, bottom, right.
    return QRectF(QPointF(b[1], b[0]), QPointF(b[3], b[2])).normalized();
}

// For a rotated page this is the upright rectangle around it, not its exact outline. A 612 by 792
// page at "1 0 0 1 612 -396" covers x 612 to 1224 and y -396 to 396.
QRectF HostPages::PageArea(pugi::xml_node page)
{
    return ItemTransform(page).mapRect(PageBounds(page));
}

QString HostPages::TransformText(const QTransform& t)
{
    return QStringList{Number(t.m11()), Number(t.m12()), Number(t.m21()),
                       Number(t.m22()), Number(t.dx()),  Number(t.dy())}
        .join(QLatin1Char(' '));
}

} // namespace layouthost
