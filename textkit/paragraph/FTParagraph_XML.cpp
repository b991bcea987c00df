// The paragraph's kit XML element "FTParagraph": its attributes, its tab-stop
// list, its host tag and the elements of its items.

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "FTParagraph.h"
#include "idml/IDML_Global.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <cmath>
#include <QStringList>
#include <QVarLengthArray>

namespace {

constexpr FTColor kNoBackground = 0xFFFFFF;

bool IsPictureClass(const FTObjectPtr& item)
{
    return dynamic_cast<const FTPicture*>(item.get()) != nullptr;
}

// Missing, non-positive or unreadable spacing is single spacing, as the
// setter corrects it: foreign XML must not make lines of no height.
double LineSpacing(const XmlAttributes& attributes, const QString& reader)
{
    const double value = FTKitXml::number(attributes, QLatin1StringView("ls"));
    if (value > 0.0 && value <= FTKitXml::maxLineSpacing) return value;
    if (value > FTKitXml::maxLineSpacing)
        VizuModule_Log::LogError(QStringLiteral("%1 : The line spacing \"%2\" is refused.")
                                     .arg(reader, attributes.Get(QLatin1StringView("ls")).left(40)));
    return 1.0;
}

// Whether the run read from the element keeps to the bounds: its text and
// both of its sizes. A run beyond them is logged and left out.
bool RunFits(const XmlAttributes& attributes, const FTStyleRun& run, const QString& reader)
{
    if (run.getLength() > FTKitXml::maxRunText) {
        VizuModule_Log::LogError(
            QStringLiteral("%1 : A run of %2 characters is refused.").arg(reader).arg(run.getLength()));
        return false;
    }
    for (const QLatin1StringView name : {QLatin1StringView("s"), QLatin1StringView("os")}) {
        const double size = FTKitXml::number(attributes, name);
        if (std::isfinite(size) && size <= FTKitXml::maxFontSize) continue;
        VizuModule_Log::LogError(QStringLiteral("%1 : A run of size \"%2\" is refused.")
                                     .arg(reader, attributes.Get(name).left(40)));
        return false;
    }
    return true;
}

} // namespace

// ---- Writing ------------------------------------------------------------------------

void FTParagraph::xmlAttributes(FTKitXml::Attributes& attributes)
{
    // A paragraph's look alone (a copy without items) writes no item.
    if (!items.empty()) optimizeParagraph();
    const auto setUnlessZero = [&attributes](const char* name, double value) {
        if (value != 0.0) attributes.addNumber(name, value);
    };
    setUnlessZero("as", pa->afterSpace);
    setUnlessZero("bs", pa->beforeSpace);
    attributes.addNumber("ls", pa->lineSpacing);
    attributes.add("a", qint64{pa->alignment});
    setUnlessZero("lm", pa->leftMargin);
    setUnlessZero("rm", pa->rightMargin);
    if (pa->backgroundColor != kNoBackground)
        attributes.add("bc", FTUtilities::colorToString(pa->backgroundColor));
    setUnlessZero("fi", pa->firstIndent);
    if (pa->pageBreak) attributes.add("pb", FTUtilities::booleanToString(true));
    if (QMModule_FTC::HasLineEnding(*this)) {
        const auto type = static_cast<IDML_Global::e_IDML_LineEndingType>(QMModule_FTC::GetLineEnding(*this));
        attributes.add("eol", IDML_Global::LineEndingToString(type));
        attributes.add("eol_style", qint64{QMModule_FTC::GetLineEndingStyle(*this)});
    }
    if (const FTParagraphStylePtr style = controlDocument().getParagraphStyle(pa->paragraphStyle))
        attributes.add("ps", style->getStyleName());
    // The document's default stops merged in for layout are not the paragraph's own.
    QStringList entries;
    for (const FTTabStopPtr& stop : rare.read().ownStops)
        if (!stop->isDefault())
            entries << QString::number(stop->getTabType()) + QLatin1Char(':') +
                           FTKitXml::numberText(stop->getTabStop());
    if (!entries.isEmpty()) attributes.add("ts", entries.join(QLatin1Char(' ')));
}

void FTParagraph::getXML(XmlDocument& document, const XmlNode& element)
{
    FTKitXml::Attributes attributes;
    xmlAttributes(attributes);
    attributes.setOn(element);
    for (const FTObjectPtr& item : items)
        item->getXML(document, element);
    getXMLTagData(element);
}

void FTParagraph::writeXML(FTKitXml::Writer& writer)
{
    FTKitXml::Attributes attributes;
    xmlAttributes(attributes);
    // The items first, as the tree writes them, then the host tag: the
    // host is asked in the same order either way.
    FTKitXml::Writer& children = writer.children();
    for (const FTObjectPtr& item : items)
        item->writeXML(children);
    if (const QString tag = xmlTagText(); !tag.isEmpty()) attributes.add("tg", tag);
    writer.element("FTParagraph", attributes);
}

// ---- Reading ------------------------------------------------------------------------

void FTParagraph::addXMLParagraphAttributes(const XmlAttributes& attributes)
{
    const QString reader = QStringLiteral("FTParagraph.addXMLParagraphAttributes");
    using Attributes = FTUtilities::ParagraphAttributes;
    const auto length = [&](const char* name, double Attributes::*target) {
        if (const auto value = FTKitXml::length(attributes, QLatin1StringView(name), reader))
            pa.set(target, *value);
    };
    const auto value = [&attributes](const char* name) { return attributes.Value(QLatin1StringView(name)); };
    length("as", &Attributes::afterSpace);
    length("bs", &Attributes::beforeSpace);
    pa.set(&Attributes::lineSpacing, LineSpacing(attributes, reader));
    setAlignment(FTKitXml::integer(attributes, QLatin1StringView("a")));
    length("lm", &Attributes::leftMargin);
    length("rm", &Attributes::rightMargin);
    length("fi", &Attributes::firstIndent);
    if (const FTParagraphStylePtr style = controlDocument().getParagraphStyle(FTKitXml::text(value("ps"))))
        pa.set(&Attributes::paragraphStyle, style->getId());
    pa.set(&Attributes::backgroundColor, FTKitXml::colour(value("bc"), kNoBackground));
    pa.set(&Attributes::pageBreak, FTKitXml::boolean(value("pb")));
    const QString lineEnding = FTKitXml::text(value("eol"));
    if (!lineEnding.isEmpty())
        QMModule_FTC::SetLineEnding(*this, static_cast<int32_t>(IDML_Global::StringToLineEnding(lineEnding)),
                                    FTKitXml::integer(attributes, QLatin1StringView("eol_style")));
    else if (QMModule_FTC::HasLineEnding(*this))
        QMModule_FTC::SetLineEnding(*this, 0, -1);
    // The values went in directly; what was derived from the old ones goes.
    reset();
}

void FTParagraph::addXMLTabstops(const XmlAttributes& attributes)
{
    unmergeDefaultTabStops();
    dropTabStops();
    const QString value = attributes.Get(QLatin1StringView("ts")).trimmed();
    if (value.isEmpty()) return;
    const QString reader = QStringLiteral("FTParagraph.addXMLTabstops");
    // Each stop is an ordered insertion: a list without end would take the
    // program with it.
    if (value.count(QLatin1Char(' ')) >= FTKitXml::maxTabStops) {
        VizuModule_Log::LogError(QStringLiteral("%1 : A list of more than %2 tab stops is refused.")
                                     .arg(reader)
                                     .arg(FTKitXml::maxTabStops));
        return;
    }
    int refused = 0;
    for (const QString& piece : value.split(QLatin1Char(' '))) {
        const QStringList fields = piece.split(QLatin1Char(':'));
        const int32_t type = Variant::DoubleToInt32(Variant::TextToDouble(fields.at(0)));
        const double position = fields.size() > 1 ? Variant::TextToDouble(fields.at(1)) : 0.0;
        if (!std::isfinite(position) || std::abs(position) > FTKitXml::maxLength) {
            ++refused;
            continue;
        }
        addTabStop(type, position);
    }
    if (refused > 0)
        VizuModule_Log::LogError(QStringLiteral("%1 : %2 tab stops at no readable position are refused.")
                                     .arg(reader)
                                     .arg(refused));
}

FTObjectPtr FTParagraph::createXmlItem(const XmlNode& child)
{
    FormattedText& control = requireControl();
    if (child.NameIs(QLatin1StringView("FTStyleRun"))) {
        const XmlAttributes attributes(child);
        auto run = std::make_shared<FTStyleRun>(&control, attributes, true);
        // A paragraph's text holds no line end, whichever way the run arrives.
        run->removeLineEndings();
        return RunFits(attributes, *run, QStringLiteral("FTParagraph.createXmlItem")) ? run : nullptr;
    }
    if (child.NameIs(QLatin1StringView("FTTab")))
        return std::make_shared<FTTab>(&control, XmlAttributes(child), true);
    // A picture whose size or pixels are refused is left out; the picture logs why.
    if (child.NameIs(QLatin1StringView("FTPicture"))) return FTPicture::fromXML(&control, child, true);
    FTObjectPtr item = control.callXmlObjectCreate(child);
    if (!item) control.callUnrecognizedXmlObject(child);
    return item;
}

void FTParagraph::addXmlNode(const XmlNode& element)
{
    const XmlAttributes attributes(element);
    addXMLParagraphAttributes(attributes);
    requireControl().callXmlDecodeTag(attributes.Get(QLatin1StringView("tg")), *this);
    addXMLTabstops(attributes);
    // A paragraph holds a few items: they are gathered without the heap.
    QVarLengthArray<FTObjectPtr, 8> read;
    for (XmlNode child = element.FirstChild(); child; child.MoveToNextSibling())
        if (child.IsElement())
            if (FTObjectPtr item = createXmlItem(child)) read.push_back(std::move(item));
    if (read.empty()) return;
    // The items take the place of the new paragraph's empty run, whose look
    // would otherwise stand in for theirs.
    if (getLength() == 0) clearItems(-1);
    items.reserve(items.size() + static_cast<size_t>(read.size()));
    for (const FTObjectPtr& item : read) {
        // An empty run the writer kept holds the format typing takes after a
        // tab; addObject would drop it from the third item on.
        const auto* run = dynamic_cast<const FTStyleRun*>(item.get());
        if (run && run->getLength() == 0)
            addObjectFast(item);
        else if (appendObject(item))
            makeSpellingDirty(); // as addObject; made dirty once, below
    }
    if (items.empty()) addObjectFast(newParagraphStyleRun());
    makeDirty();
    updatePositions(false);
}

int32_t FTParagraph::insertXmlNode(const XmlNode& element, FTParagraphOffset offset, bool withAttributes,
                                   std::vector<FTObjectPtr>* items)
{
    const XmlAttributes attributes(element);
    if (withAttributes) addXMLParagraphAttributes(attributes);
    if (getLength() == 0) clearItems(-1);
    FormattedText& control = requireControl();
    control.callXmlDecodeTag(attributes.Get(QLatin1StringView("tg")), *this);
    // The tab stops belong to the attributes: a paragraph that keeps its own
    // attributes keeps its own stops.
    if (withAttributes) addXMLTabstops(attributes);
    const std::vector<FTObjectPtr> inserted = items ? std::move(*items) : readXmlItems(element);
    const int32_t characters = takenLength(inserted);
    insertObjects(offset, inserted);
    return characters;
}

std::vector<FTObjectPtr> FTParagraph::readXmlItems(const XmlNode& element)
{
    std::vector<FTObjectPtr> read;
    for (XmlNode child = element.FirstChild(); child; child.MoveToNextSibling())
        if (child.IsElement())
            if (FTObjectPtr item = createXmlItem(child)) read.push_back(std::move(item));
    return read;
}

int32_t FTParagraph::takenLength(const std::vector<FTObjectPtr>& items)
{
    const bool pictures = requireControl().AllowPictures;
    int32_t characters = 0;
    for (const FTObjectPtr& item : items)
        if (pictures || !IsPictureClass(item)) characters += item->getLength();
    return characters;
}

void FTParagraph::takeEmptyLook(const XmlNode& element)
{
    const auto isLook = [](const FTObjectPtr& item) {
        return dynamic_cast<const FTStyleRun*>(item.get()) && item->getLength() == 0;
    };
    if (getLength() != 0) {
        // Only a run is read: any other item may be the host's to make.
        XmlNode last;
        for (XmlNode child = element.FirstChild(); child; child.MoveToNextSibling())
            if (child.IsElement()) last = child;
        if (!last || !last.NameIs(QLatin1StringView("FTStyleRun"))) return;
        if (const FTObjectPtr look = createXmlItem(last); look && isLook(look))
            insertObjects(FTParagraphOffset(getLength()), {look});
        return;
    }
    std::vector<FTObjectPtr> read;
    for (XmlNode child = element.FirstChild(); child; child.MoveToNextSibling())
        if (child.IsElement())
            if (FTObjectPtr item = createXmlItem(child)) read.push_back(std::move(item));
    if (read.empty() || !std::all_of(read.begin(), read.end(), isLook)) return;
    clearItems(-1);
    for (const FTObjectPtr& item : read)
        addObjectFast(item);
    length = -1;
    makeDirty();
    updatePositions(true);
}
