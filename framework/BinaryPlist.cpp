/*
 * Converts binary property lists to XML text, either in memory or by rewriting a file. ToXml
 * checks the signature and size, lets GraphCheck walk the raw bytes, and hands them to libplist
 * only when no problem was found. XmlWriter then recurses through the resulting node tree and
 * gathers the text in m_out. The order matters, because libplist must not meet input whose nesting
 * and expanded size are still unbounded. ConvertFileToXml adds reading and a replacement on
 * commit, so a failed conversion leaves the old file in place.
 */
#include "framework/BinaryPlist.h"

#include "framework/FileRead.h"
#include "framework/FileWrite.h"
#include "framework/Variant.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <plist/plist.h>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <vector>

namespace BinaryPlist {

namespace {

// A crafted file can nest containers deeply; the writer recurses.
constexpr int kMaxDepth = 512;
// libplist makes one node per reference, so a small file whose containers
// share their children can stand for billions of nodes, or for a long text
// copied a million times. No property list a program or bundle carries comes
// near either bound.
constexpr qint64 kMaxNodes = 1000000;
constexpr qint64 kMaxBytes = qint64{64} * 1024 * 1024;

struct PlistDeleter
{
    // unique_ptr calls this only for a non-null tree. plist_free releases the root together with
    // its children, so child nodes must not be freed on their own.
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

QByteArray Escaped(const QByteArray& text)
{
    // One pass over the original bytes, so an ampersand added here is not escaped again. Quotes
    // stay as they are because the result stands between tags and not inside an attribute.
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
    // Appends one node and, through WriteDict and WriteArray, its descendants. After false the
    // text in m_out is incomplete and has to be dropped, as ToXml does.
    bool Write(plist_t node, int depth)
    {
        // The root has depth 0, so 512 levels below it pass, which is the limit Walk applies to
        // the root's height.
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
            // The pointer is lent by the node and must not be freed; QByteArray copies the text
            // before it is escaped. A null pointer gives an empty string element.
            const char* s = plist_get_string_ptr(node, &len);
            Line(tabs, "<string>" + Escaped(QByteArray(s ? s : "", static_cast<qsizetype>(s ? len : 0))) +
                           "</string>");
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0;
            int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // The seconds count from the start of 2001 in UTC, so 86400 becomes
            // 2001-01-02T00:00:00Z. The text form has whole seconds, so usec is not used.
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
            // A UID is written as a dictionary with the single key CF$UID. Its number is printed
            // unsigned, unlike a plain integer.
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
            // Each key is an allocated copy that this loop has to free, while the value still
            // belongs to the tree.
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null value marks the end of the entries. ok is still true here, so the closing tag
            // is written.
            if (!value) {
                std::free(key);
                break;
            }
            Line(tabs + '\t', "<key>" + Escaped(QByteArray(key ? key : "")) + "</key>");
            std::free(key);
            ok = Write(value, depth + 1);
        }
        // The iterator is a heap block owned by this method. The loop ends through ok rather than
        // a return so that it is freed after a failed child too.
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

// The object graph of a binary list, walked without recursion before libplist
// sees the bytes: libplist parses recursively (deep nesting overflows the
// stack), expands shared objects once per reference and asserts on a
// dictionary key holding U+0000. Returns the problem, empty when there is none.
class GraphCheck
{
public:
    // Keeps a pointer into the array and no copy, so the bytes must outlive the check.
    explicit GraphCheck(const QByteArray& bytes)
        : m_data(reinterpret_cast<const unsigned char*>(bytes.constData())),
          m_size(static_cast<quint64>(bytes.size()))
    {
    }

    QString Problem()
    {
        // ReadTrailer fills the sizes and positions that the later reads depend on, so it has to
        // succeed before Walk.
        if (!ReadTrailer()) return QStringLiteral("Malformed binary property list");
        return Walk();
    }

private:
    // New is not reached yet, Open is on the stack with its visit unfinished, and Done has its
    // final totals.
    enum class Mark : quint8 { New, Open, Done };

    struct Object
    {
        quint8 type = 0;   // high nibble of the marker
        quint8 info = 0;   // low nibble
        quint64 count = 0; // characters, bytes or entries
        quint64 body = 0;  // where the content starts
    };

    struct Frame
    {
        quint64 index;
        Object object;
        quint64 next = 0; // next child reference to visit
    };

    // Does no range check: callers make sure that the bytes exist and that width is at most 8. The
    // bytes 01 02 give 258.
    quint64 BigEndian(quint64 at, unsigned width) const
    {
        quint64 value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | m_data[at + i];
        return value;
    }

    // Bytes [at, at + length) lie between the header and the offset table.
    bool InObjects(quint64 at, quint64 length) const
    {
        // Testing at against m_table first keeps the subtraction from wrapping, and comparing
        // length with the remainder avoids a sum that could overflow.
        return at >= 8 && at <= m_table && length <= m_table - at;
    }

    bool ReadTrailer()
    {
        // The smallest size leaves room for the 8-byte header and the 32-byte trailer, so the
        // trailer reads below stay in range.
        if (m_size < 8 + 32) return false;
        const quint64 trailer = m_size - 32;
        m_offsetSize = m_data[trailer + 6];
        m_refSize = m_data[trailer + 7];
        m_objects = BigEndian(trailer + 8, 8);
        m_root = BigEndian(trailer + 16, 8);
        m_table = BigEndian(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8) return false;
        if (m_objects == 0 || m_root >= m_objects || m_table < 8 || m_table > trailer) return false;
        // Dividing avoids an overflowing product. With 20 bytes between table and trailer and
        // 2-byte offsets, at most 10 objects pass, so an index below m_objects has its whole
        // offset inside the table.
        return m_objects <= (trailer - m_table) / m_offsetSize;
    }

    // The marker, length and content start of an object; false when any of it
    // lies outside the object area.
    bool Read(quint64 index, Object& object) const
    {
        // The index must be below m_objects; ReadTrailer checks this for the root and Walk for
        // each child. The offset found is untested input, hence the InObjects call next.
        const quint64 at = BigEndian(m_table + index * m_offsetSize, m_offsetSize);
        if (!InObjects(at, 1)) return false;
        object.type = m_data[at] >> 4;
        object.info = m_data[at] & 0x0F;
        object.body = at + 1;
        object.count = object.info;
        // A low nibble below 15 is the count itself: marker 0x53 means type 5 with 3 characters,
        // starting at the next byte.
        if (object.info != 0x0F || !HasLength(object.type)) return true;
        // The length follows as an integer object of 1, 2, 4 or 8 bytes.
        if (!InObjects(object.body, 1) || (m_data[object.body] >> 4) != 0x1) return false;
        // For the bytes 5F 10 14 the width is 1, the count is 20 and the content starts three
        // bytes after the marker. A nibble above 3 gives a width over 8 and is refused.
        const unsigned width = 1u << (m_data[object.body] & 0x0F);
        if (width > 8 || !InObjects(object.body + 1, width)) return false;
        object.count = BigEndian(object.body + 1, width);
        object.body += 1 + width;
        return true;
    }

    // For other types a low nibble of 15 does not announce a separate length object.
    static bool HasLength(quint8 type)
    {
        return type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
    }

    static bool IsContainer(quint8 type) { return type == 0xA || type == 0xC || type == 0xD; }

    // Child references of a container: a dictionary's keys, then its values.
    quint64 References(const Object& object) const
    {
        return object.type == 0xD ? object.count * 2 : object.count;
    }

    // What a text or data object holds once libplist has copied it (a UTF-16
    // text as UTF-8, up to three bytes a character); containers hold their
    // children's.
    static qint64 OwnBytes(const Object& object)
    {
        // Capping one past the limit still counts as too large and keeps the cast and later sums
        // in range. The UTF-16 case caps before multiplying for the same reason.
        if (object.type == 0x4 || object.type == 0x5)
            return static_cast<qint64>(std::min<quint64>(object.count, kMaxBytes + 1));
        if (object.type == 0x6) return static_cast<qint64>(std::min<quint64>(object.count, kMaxBytes) * 3);
        return 0;
    }

    bool ReferencesFit(const Object& object) const
    {
        // This bound comes first so that doubling the count for a dictionary, and then multiplying
        // by the reference size, cannot wrap around and pass the range check.
        if (object.count > m_table / 2) return false;
        return InObjects(object.body, References(object) * m_refSize);
    }

    quint64 Reference(const Object& object, quint64 n) const
    {
        return BigEndian(object.body + n * m_refSize, m_refSize);
    }

    // A key must be a text without U+0000.
    bool IsKey(quint64 index) const
    {
        Object key;
        if (!Read(index, key)) return false;
        if (key.type == 0x5) {
            if (!InObjects(key.body, key.count)) return false;
            // An empty key passes, since memchr finds nothing in zero bytes.
            return std::memchr(m_data + key.body, 0, key.count) == nullptr;
        }
        if (key.type != 0x6 || key.count > m_table / 2 || !InObjects(key.body, key.count * 2)) return false;
        // Only a pair of zero bytes is U+0000. A single one is normal: the letter A is 00 41.
        for (quint64 i = 0; i < key.count; ++i)
            if (m_data[key.body + 2 * i] == 0 && m_data[key.body + 2 * i + 1] == 0) return false;
        return true;
    }

    QString Walk()
    {
        // These arrays run parallel, indexed by object number. ReadTrailer has tied m_objects to
        // the file size, which bounds their memory. Each object starts by counting itself as one
        // node.
        std::vector<Mark> marks(m_objects, Mark::New);
        std::vector<int> height(m_objects, 0);
        std::vector<qint64> nodes(m_objects, 1);
        std::vector<qint64> bytes(m_objects, 0);
        std::vector<Frame> stack;
        // Reads an object on its first visit. One without children is Done at once, while a
        // container is pushed and stays Open until its references have been visited.
        const auto open = [&](quint64 index) -> QString {
            Frame frame{index, {}, 0};
            if (!Read(index, frame.object)) return QStringLiteral("Malformed binary property list");
            if (!IsContainer(frame.object.type)) {
                bytes[index] = OwnBytes(frame.object);
                marks[index] = Mark::Done;
                return {};
            }
            if (!ReferencesFit(frame.object)) return QStringLiteral("Malformed binary property list");
            if (stack.size() > static_cast<size_t>(kMaxDepth))
                return QStringLiteral("Malformed binary property list: containers nested too deeply");
            marks[index] = Mark::Open;
            stack.push_back(frame);
            return {};
        };
        // Saturated just past the bounds, so that no sum overflows.
        const auto add = [&](quint64 parent, quint64 child) {
            height[parent] = std::max(height[parent], height[child] + 1);
            nodes[parent] = std::min(nodes[parent] + nodes[child], kMaxNodes + 1);
            bytes[parent] = std::min(bytes[parent] + bytes[child], kMaxBytes + 1);
        };
        const auto tooLarge = [&](quint64 index) -> QString {
            if (nodes[index] > kMaxNodes)
                return QStringLiteral("Malformed binary property list: it stands for too many objects");
            if (bytes[index] > kMaxBytes)
                return QStringLiteral("Malformed binary property list: it stands for more than %1 MiB of "
                                      "texts and data")
                    .arg(kMaxBytes / (1024 * 1024));
            return {};
        };
        if (QString problem = open(m_root); !problem.isEmpty()) return problem;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == References(frame.object)) {
                // The index is copied before pop_back because frame refers to the element being
                // removed. The finished container's totals then go to its parent, now at the top.
                const quint64 done = frame.index;
                marks[done] = Mark::Done;
                stack.pop_back();
                if (!stack.empty()) add(stack.back().index, done);
                continue;
            }
            const quint64 child = Reference(frame.object, frame.next);
            const bool isKey = frame.object.type == 0xD && frame.next < frame.object.count;
            // Advanced before open runs, because its push_back can move the stack's storage and
            // leave frame dangling. For that reason the top is fetched anew further down.
            ++frame.next;
            if (child >= m_objects || (isKey && !IsKey(child)))
                return QStringLiteral("Malformed binary property list");
            // An Open child is an ancestor still on the stack, or the container itself, so
            // following it would never end.
            if (marks[child] == Mark::Open)
                return QStringLiteral("Malformed binary property list: a container holds itself");
            if (marks[child] == Mark::New) {
                if (QString problem = open(child); !problem.isEmpty()) return problem;
                // A container that was just pushed has no totals yet; they are added when it is
                // popped, and adding them here as well would count it twice.
                if (marks[child] == Mark::Open) continue;
            }
            // A finished child: its counts go to the container at the top.
            const quint64 top = stack.back().index;
            // A shared child is added once per reference but walked only once. If a container
            // holds the same array of three numbers twice, it stands for 1 + 4 + 4 = 9 nodes.
            add(top, child);
            if (const QString problem = tooLarge(top); !problem.isEmpty()) return problem;
        }
        // The stack limit alone misses depth reached through Done children, which are not pushed
        // again; height includes them.
        if (height[m_root] > kMaxDepth)
            return QStringLiteral("Malformed binary property list: containers nested too deeply");
        // Totals added when a container is popped are not tested there. Saturation carries an
        // excess up to the root, where this last test finds it.
        return tooLarge(m_root);
    }

    const unsigned char* m_data;
    quint64 m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_objects = 0;
    quint64 m_root = 0;
    quint64 m_table = 0;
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
    // libplist takes the length as 32 bits, so a longer array would be cut by the cast below.
    if (!IsBinary(binary) || binary.size() > static_cast<qsizetype>(UINT32_MAX)) {
        SetError(error, QStringLiteral("Not a binary property list"));
        return {};
    }
    if (const QString problem = GraphCheck(binary).Problem(); !problem.isEmpty()) {
        SetError(error, problem);
        return {};
    }
    plist_t raw = nullptr;
    plist_from_bin(binary.constData(), static_cast<uint32_t>(binary.size()), &raw);
    // Takes ownership at once, so the tree is freed on each return below.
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
    QFile in;
    if (!FileRead::OpenRegular(in, QFile::encodeName(path), FileRead::e_Links::Followed)) {
        SetError(error, QStringLiteral("it cannot be read as a regular file"));
        return false;
    }
    const QByteArray binary = in.readAll();
    in.close();
    const QByteArray xml = ToXml(binary, error);
    // Successful XML holds at least its header, so empty means failure, and ToXml has already set
    // the error.
    if (xml.isEmpty()) return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so the returns
    // before that keep the original.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        SetError(error, out.errorString());
        return false;
    }
    if (const QString reason = FileWrite::WriteAll(out, xml); !reason.isEmpty()) {
        out.cancelWriting();
        SetError(error, reason);
        return false;
    }
    if (!out.commit()) {
        SetError(error, out.errorString());
        return false;
    }
    return true;
}

} // namespace BinaryPlist
