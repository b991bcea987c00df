#include "framework/BinaryPlist.h"

#include "framework/Variant.h"

#include <cstdlib>
#include <memory>
#include <plist/plist.h>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace BinaryPlist {

namespace {

// A crafted file can nest containers deeply; the writer recurses.
constexpr int kMaxDepth = 512;

struct PlistDeleter
{
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

QByteArray Escaped(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

class XmlWriter
{
public:
    bool Write(plist_t node, int depth)
    {
        if (depth > kMaxDepth) {
            m_error = QStringLiteral("Containers nested too deeply");
            return false;
        }
        const QByteArray tabs(depth, '\t');
        switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return WriteDict(node, depth, tabs);
        case PLIST_ARRAY:
            return WriteArray(node, depth, tabs);
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            Line(tabs, b ? "<true/>" : "<false/>");
            return true;
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            // Binary lists store 64-bit integers signed.
            Line(tabs, "<integer>" + QByteArray::number(static_cast<qint64>(v)) + "</integer>");
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            Line(tabs, "<real>" + Variant::NumberToText(d).toUtf8() + "</real>");
            return true;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t len = 0;
            const char* s = plist_get_string_ptr(node, &len);
            Line(tabs, "<string>" + Escaped(QByteArray(s ? s : "", static_cast<qsizetype>(s ? len : 0))) +
                           "</string>");
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
            Line(tabs, "<date>" +
                           epoch.addSecs(sec).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")).toUtf8() +
                           "</date>");
            return true;
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* d = plist_get_data_ptr(node, &len);
            Line(tabs, "<data>");
            Line(tabs, QByteArray(d ? d : "", static_cast<qsizetype>(d ? len : 0)).toBase64());
            Line(tabs, "</data>");
            return true;
        }
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            Line(tabs, "<dict>");
            Line(tabs + '\t', "<key>CF$UID</key>");
            Line(tabs + '\t', "<integer>" + QByteArray::number(static_cast<quint64>(v)) + "</integer>");
            Line(tabs, "</dict>");
            return true;
        }
        case PLIST_NONE:
            break;
        }
        m_error = QStringLiteral("Unknown node type");
        return false;
    }

    QByteArray m_out;
    QString m_error;

private:
    void Line(const QByteArray& tabs, const QByteArray& text)
    {
        m_out += tabs;
        m_out += text;
        m_out += '\n';
    }

    bool WriteDict(plist_t node, int depth, const QByteArray& tabs)
    {
        if (plist_dict_get_size(node) == 0) {
            Line(tabs, "<dict/>");
            return true;
        }
        Line(tabs, "<dict>");
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = it != nullptr;
        while (ok) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            Line(tabs + '\t', "<key>" + Escaped(QByteArray(key ? key : "")) + "</key>");
            std::free(key);
            ok = Write(value, depth + 1);
        }
        std::free(it);
        if (ok) Line(tabs, "</dict>");
        return ok;
    }

    bool WriteArray(plist_t node, int depth, const QByteArray& tabs)
    {
        const uint32_t n = plist_array_get_size(node);
        if (n == 0) {
            Line(tabs, "<array/>");
            return true;
        }
        Line(tabs, "<array>");
        for (uint32_t i = 0; i < n; ++i) {
            const plist_t item = plist_array_get_item(node, i);
            if (!item || !Write(item, depth + 1)) return false;
        }
        Line(tabs, "</array>");
        return true;
    }
};

void SetError(QString* error, const QString& text)
{
    if (error) *error = text;
}

} // namespace

bool IsBinary(const QByteArray& bytes)
{
    return bytes.startsWith("bplist");
}

QByteArray ToXml(const QByteArray& binary, QString* error)
{
    if (!IsBinary(binary) || binary.size() > static_cast<qsizetype>(UINT32_MAX)) {
        SetError(error, QStringLiteral("Not a binary property list"));
        return {};
    }
    plist_t raw = nullptr;
    plist_from_bin(binary.constData(), static_cast<uint32_t>(binary.size()), &raw);
    const PlistPtr root(raw);
    if (!root) {
        SetError(error, QStringLiteral("Malformed binary property list"));
        return {};
    }
    XmlWriter writer;
    writer.m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                   "<plist version=\"1.0\">\n";
    if (!writer.Write(root.get(), 0)) {
        SetError(error, writer.m_error);
        return {};
    }
    writer.m_out += "</plist>\n";
    return writer.m_out;
}

bool ConvertFileToXml(const QString& path, QString* error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        SetError(error, in.errorString());
        return false;
    }
    const QByteArray binary = in.readAll();
    in.close();
    const QByteArray xml = ToXml(binary, error);
    if (xml.isEmpty()) return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(xml) != xml.size() || !out.commit()) {
        SetError(error, out.errorString());
        return false;
    }
    return true;
}

} // namespace BinaryPlist
