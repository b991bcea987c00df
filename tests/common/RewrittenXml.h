#pragma once

// An XML file as another program may write it back: the same document in
// another encoding, its declaration naming that encoding.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringEncoder>
#include <vector>

namespace qmtest {

struct XmlEncodingForm
{
    const char* what;
    // Writes the document, given in UTF-8, in this form.
    QByteArray (*write)(const QByteArray& utf8);
};

namespace rewrittenxml {

// The document's text after a declaration naming the encoding.
inline QString Declared(const QByteArray& utf8, const char* encoding)
{
    QString text = QString::fromUtf8(utf8);
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>\\s*"));
    text.remove(declaration);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(encoding)) + text;
}

} // namespace rewrittenxml

// UTF-16 with a byte-order mark, UTF-16 big-endian without one, ISO-8859-1,
// and UTF-8 with a byte-order mark.
inline const std::vector<XmlEncodingForm>& RewrittenXmlForms()
{
    static const std::vector<XmlEncodingForm> forms{
        {"UTF-16 with a byte-order mark",
         [](const QByteArray& utf8) {
             QStringEncoder encode(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
             return QByteArray(encode(rewrittenxml::Declared(utf8, "UTF-16")));
         }},
        {"UTF-16 big-endian without one",
         [](const QByteArray& utf8) {
             QStringEncoder encode(QStringConverter::Utf16BE);
             return QByteArray(encode(rewrittenxml::Declared(utf8, "UTF-16BE")));
         }},
        {"ISO-8859-1",
         [](const QByteArray& utf8) { return rewrittenxml::Declared(utf8, "ISO-8859-1").toLatin1(); }},
        {"UTF-8 with a byte-order mark",
         [](const QByteArray& utf8) {
             return "\xEF\xBB\xBF" + rewrittenxml::Declared(utf8, "UTF-8").toUtf8();
         }},
    };
    return forms;
}

} // namespace qmtest
