/*
 * Turns a list of documents into the forms in which it travels and is reported: a JSON frame, a
 * script that opens files, and sentences for an error text. Of takes the list from the live
 * documents, Encode packs it into one frame, and Decode unpacks that on the receiving side and
 * leaves other payloads alone. From the unpacked list Reopenable picks what ReopenScript puts into
 * its script, and Outcome words the result. No state is kept between the calls.
 */
#include "layouthost/EngineDocuments.h"

#include "layouthost/HostDocuments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace layouthost::EngineDocuments {

namespace {

// Has to stay exactly what Encode's compact JSON begins with: the key in kKey, quoted, with no
// space after the colon. If the two drift apart, Decode no longer recognizes the frames.
const QByteArray kPrefix = QByteArrayLiteral("{\"engineDocuments\":");
const QString kKey = QStringLiteral("engineDocuments");

QString Listed(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// A script's string literal: JSON's, with the two line separators that end
// an ECMAScript 3 string escaped too.
QString Literal(const QString& text)
{
    // A QJsonDocument holds an array or an object at its top, not a bare string. So the text goes
    // in as a one-element array and the next line cuts off the two brackets: ["a\"b"] becomes
    // "a\"b".
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    literal = literal.mid(1, literal.size() - 2);
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

} // namespace

std::vector<Held> Of(const HostDocuments& documents)
{
    std::vector<Held> held;
    for (int i = 0; i < documents.count(); ++i)
        if (const HostDocument* document = documents.Find(documents.idAt(i)))
            held.push_back(
                {document->Name(), document->FilePath(), document->Visible(), document->Modified()});
    return held;
}

QByteArray Encode(const std::vector<Held>& held)
{
    QJsonArray list;
    for (const Held& document : held)
        list.append(QJsonObject{{QStringLiteral("name"), document.name},
                                {QStringLiteral("path"), document.path},
                                {QStringLiteral("visible"), document.visible},
                                {QStringLiteral("modified"), document.modified}});
    return QJsonDocument(QJsonObject{{kKey, list}}).toJson(QJsonDocument::Compact);
}

bool Decode(const QByteArray& payload, std::vector<Held>& held)
{
    if (!payload.startsWith(kPrefix)) return false;
    // From here on the payload counts as a document frame. The old list goes even if the rest does
    // not parse, and the new one is then empty.
    held.clear();
    for (const QJsonValue& value : QJsonDocument::fromJson(payload).object().value(kKey).toArray()) {
        const QJsonObject document = value.toObject();
        held.push_back({document.value(QStringLiteral("name")).toString(),
                        document.value(QStringLiteral("path")).toString(),
                        document.value(QStringLiteral("visible")).toBool(),
                        document.value(QStringLiteral("modified")).toBool()});
    }
    return true;
}

bool Reopenable(const Held& document)
{
    return !document.path.isEmpty() && !document.modified;
}

QString ReopenScript(const std::vector<Held>& held)
{
    QString list;
    for (const Held& document : held) {
        if (!Reopenable(document)) continue;
        if (!list.isEmpty()) list += QLatin1Char(',');
        // The three texts go in with one call of arg, so a "%2" inside a path is not taken for a
        // placeholder. A visible /a/b.x gives ["/a/b.x",true,"b.x"].
        list += QStringLiteral("[%1,%2,%3]")
                    .arg(Literal(document.path),
                         document.visible ? QStringLiteral("true") : QStringLiteral("false"),
                         Literal(document.name));
    }
    // Each open has its own try, so a file that fails does not keep the ones after it from
    // opening.
    return QStringLiteral("(function (list) {\n"
                          "  var failed = \"\";\n"
                          "  for (var i = 0; i < list.length; i++) {\n"
                          "    try { app.open(File(list[i][0]), list[i][1]); }\n"
                          "    catch (e) { failed += list[i][2] + \"\\u0000\"; }\n"
                          "  }\n"
                          "  return failed;\n"
                          "})([%1]);")
        .arg(list);
}

QString Outcome(const QStringList& reopened, const QStringList& closed)
{
    // Each sentence begins with a space because it is appended to an error text. Two empty lists
    // give an empty string.
    QString outcome;
    if (!reopened.isEmpty())
        outcome += QStringLiteral(" The documents it held were opened again from their files: %1.")
                       .arg(Listed(reopened));
    if (!closed.isEmpty())
        outcome +=
            QStringLiteral(" These documents it held were closed without saving: %1.").arg(Listed(closed));
    return outcome;
}

} // namespace layouthost::EngineDocuments
