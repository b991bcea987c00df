#include "layouthost/HostXml.h"

#include <QVariantList>
#include <QXmlStreamReader>

namespace layouthost {

namespace {

struct Options
{
    bool ignoreWhitespace;
    bool ignoreComments;
    bool ignoreProcessingInstructions;
};

QVariantMap Leaf(const QString& kind, const QString& name, const QString& value)
{
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("name"), name},
            {QStringLiteral("value"), value},
            {QStringLiteral("attributes"), QVariantList()},
            {QStringLiteral("children"), QVariantList()}};
}

void AppendText(QVariantList& children, const QString& text)
{
    if (!children.isEmpty()) {
        QVariantMap last = children.last().toMap();
        if (last.value(QStringLiteral("kind")).toString() == QLatin1String("text")) {
            last[QStringLiteral("value")] = last.value(QStringLiteral("value")).toString() + text;
            children.last() = last;
            return;
        }
    }
    children.append(Leaf(QStringLiteral("text"), QString(), text));
}

// The reader stands on a start element; returns when its end is read.
QVariantMap ReadElement(QXmlStreamReader& reader, const Options& options)
{
    QVariantMap element = Leaf(QStringLiteral("element"), reader.qualifiedName().toString(), QString());
    QVariantList attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributes.append(QVariantMap{{QStringLiteral("name"), attribute.qualifiedName().toString()},
                                      {QStringLiteral("value"), attribute.value().toString()}});
    QVariantList children;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            children.append(ReadElement(reader, options));
            break;
        case QXmlStreamReader::Characters:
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
        case QXmlStreamReader::EndElement:
            element[QStringLiteral("attributes")] = attributes;
            element[QStringLiteral("children")] = children;
            return element;
        default:
            break;
        }
    }
    return element;
}

QVariantMap Failure(const QString& error)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

} // namespace

HostXml::HostXml(QObject* parent) : QObject(parent) {}

QVariantMap HostXml::parse(const QString& text, bool ignoreWhitespace, bool ignoreComments,
                           bool ignoreProcessingInstructions) const
{
    if (!text.trimmed().startsWith(QLatin1Char('<')))
        return {{QStringLiteral("ok"), true},
                {QStringLiteral("node"), Leaf(QStringLiteral("text"), {}, text)}};

    const Options options{ignoreWhitespace, ignoreComments, ignoreProcessingInstructions};
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    QVariantMap root;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (haveRoot) return Failure(QStringLiteral("XML text has more than one root element"));
        root = ReadElement(reader, options);
        haveRoot = true;
    }
    if (reader.hasError())
        return Failure(QStringLiteral("XML parse error at line %1, column %2: %3")
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString()));
    if (!haveRoot) return Failure(QStringLiteral("XML text has no element"));
    return {{QStringLiteral("ok"), true}, {QStringLiteral("node"), root}};
}

} // namespace layouthost
