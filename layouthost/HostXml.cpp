/*
 * Reads XML text into nested maps, in one call that keeps no state for the next. Length,
 * attributes per element and number of nodes are checked first, and only then does a second stream
 * reader build the tree. Its tokens drive a stack of open elements: a start tag pushes, content
 * goes to the top entry, and an end tag pops it and hangs the finished map on its parent. Failures
 * come back as maps too, and a partly built tree is dropped.
 */
#include "layouthost/HostXml.h"

#include "framework/XmlLimits.h"

#include <QVariantList>
#include <QXmlStreamReader>
#include <vector>

namespace layouthost {

namespace {

// parse() fills this by position, so the fields must keep the order of its three flags; all are
// bool, and a swap would still compile.
struct Options
{
    bool ignoreWhitespace;
    bool ignoreComments;
    bool ignoreProcessingInstructions;
};

// Gives every kind of node the same five keys, so a walk of the tree finds empty lists instead of
// missing entries on a text or comment.
QVariantMap Leaf(const QString& kind, const QString& name, const QString& value)
{
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("name"), name},
            {QStringLiteral("value"), value},
            {QStringLiteral("attributes"), QVariantList()},
            {QStringLiteral("children"), QVariantList()}};
}

// Joins a text to the one before it, because the reader delivers plain text and CDATA as separate
// tokens: a, a CDATA section holding b, and c become one text abc. Texts on both sides of an
// ignored comment join as well.
void AppendText(QVariantList& children, const QString& text)
{
    if (!children.isEmpty()) {
        QVariantMap last = children.last().toMap();
        if (last.value(QStringLiteral("kind")).toString() == QLatin1String("text")) {
            last[QStringLiteral("value")] = last.value(QStringLiteral("value")).toString() + text;
            // toMap() returned a copy, so the longer text has to be stored back.
            children.last() = last;
            return;
        }
    }
    children.append(Leaf(QStringLiteral("text"), QString(), text));
}

QVariantMap StartElement(const QXmlStreamReader& reader)
{
    QVariantMap element = Leaf(QStringLiteral("element"), reader.qualifiedName().toString(), QString());
    QVariantList attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributes.append(QVariantMap{{QStringLiteral("name"), attribute.qualifiedName().toString()},
                                      {QStringLiteral("value"), attribute.value().toString()}});
    element[QStringLiteral("attributes")] = attributes;
    return element;
}

// An element being read, with its children so far.
struct Open
{
    QVariantMap element;
    // Held beside the map until the end tag; inside it, each append would mean taking the list out
    // and putting it back.
    QVariantList children;
};

QVariantMap Failure(const QString& error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// An element with its attributes, a text, a comment or an instruction.
qsizetype NodesOf(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token)
{
    // Counts by token, whatever the ignore flags say: an element with two attributes and one text
    // inside adds 3 + 1 = 4, and its end tag 0.
    switch (token) {
    case QXmlStreamReader::StartElement:
        return 1 + reader.attributes().size();
    case QXmlStreamReader::Characters:
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
        return 1;
    default:
        return 0;
    }
}

// Counted before anything is kept: the nodes kept cost far more than the text.
bool HoldsMoreNodes(const QString& text, qsizetype most)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    qsizetype nodes = 0;
    // Stops at the first token that passes the limit. Malformed text also ends the loop, and its
    // error is left to the second read in parse().
    while (!reader.atEnd() && nodes <= most)
        nodes += NodesOf(reader, reader.readNext());
    return nodes > most;
}

QVariantMap TooLarge(const QString& what)
{
    QVariantMap failure =
        Failure(QStringLiteral("Out of memory: the XML text %1, more than a script may read").arg(what));
    failure.insert(QStringLiteral("memory"), true);
    return failure;
}

} // namespace

HostXml::HostXml(QObject* parent) : QObject(parent) {}

QVariantMap HostXml::parse(const QString& text, bool ignoreWhitespace, bool ignoreComments,
                           bool ignoreProcessingInstructions) const
{
    if (text.size() > kMaxLength)
        return TooLarge(QStringLiteral("is longer than %1 characters").arg(kMaxLength));
    // The text is returned untrimmed and ignoreWhitespace has no say here: an empty or blank text
    // is a successful text node.
    if (!text.trimmed().startsWith(QLatin1Char('<')))
        return {{QStringLiteral("ok"), true},
                {QStringLiteral("node"), Leaf(QStringLiteral("text"), {}, text)}};

    // Before any reader: the stream reader's own cost grows with the square of
    // an element's attributes, its count of the nodes too.
    if (XmlLimits::HasElementWithMoreAttributes(text))
        return Failure(QStringLiteral("XML text has too many attributes: an element carries more than %1")
                           .arg(XmlLimits::kMaxAttributesPerElement));
    if (HoldsMoreNodes(text, kMaxNodes))
        return TooLarge(QStringLiteral("holds more than %1 elements, attributes and texts").arg(kMaxNodes));
    const Options options{ignoreWhitespace, ignoreComments, ignoreProcessingInstructions};
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    // Read with a stack of its own: a hostile nesting depth must not exhaust
    // the thread's stack, here or in the scripts that walk the tree.
    std::vector<Open> open;
    QVariantMap root;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A document type declaration could declare entities, external ones
        // among them; none is loaded or expanded here.
        if (token == QXmlStreamReader::DTD)
            return Failure(QStringLiteral("XML text with a document type declaration is not read here"));
        // Outside the root only a start tag matters, so comments and instructions before or after
        // it are dropped whatever the flags.
        if (open.empty()) {
            if (token != QXmlStreamReader::StartElement) continue;
            if (haveRoot) return Failure(QStringLiteral("XML text has more than one root element"));
            haveRoot = true;
            open.push_back({StartElement(reader), {}});
            continue;
        }
        // Valid only until the stack changes: a push may move the entries and a pop destroys this
        // one, so the end tag case fetches the parent's list afresh.
        QVariantList& children = open.back().children;
        switch (token) {
        case QXmlStreamReader::StartElement:
            // The root is level 1; with 512 elements open, a 513th is refused.
            if (open.size() >= static_cast<size_t>(kMaxDepth))
                return Failure(
                    QStringLiteral("XML text nests elements deeper than %1 levels").arg(kMaxDepth));
            open.push_back({StartElement(reader), {}});
            break;
        case QXmlStreamReader::Characters:
            // A CDATA section of blanks is kept even when whitespace is ignored.
            if (reader.isWhitespace() && !reader.isCDATA() && options.ignoreWhitespace) break;
            AppendText(children, reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            if (!options.ignoreComments)
                children.append(Leaf(QStringLiteral("comment"), QString(), reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!options.ignoreProcessingInstructions)
                children.append(Leaf(QStringLiteral("processing-instruction"),
                                     reader.processingInstructionTarget().toString(),
                                     reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::EndElement: {
            Open done = std::move(open.back());
            open.pop_back();
            done.element[QStringLiteral("children")] = done.children;
            // After the pop the top entry is the parent. Siblings close in document order, so text
            // x, element b and text y stay x, b, y.
            if (open.empty())
                root = std::move(done.element);
            else
                open.back().children.append(done.element);
            break;
        }
        default:
            break;
        }
    }
    // Checked before the result is used: text cut off inside the root has haveRoot set while root
    // is still empty.
    if (reader.hasError())
        return Failure(QStringLiteral("XML parse error at line %1, column %2: %3")
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString()));
    if (!haveRoot) return Failure(QStringLiteral("XML text has no element"));
    return {{QStringLiteral("ok"), true}, {QStringLiteral("node"), root}};
}

} // namespace layouthost
