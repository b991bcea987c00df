/*
 * Converts between attribute texts and values, and builds elements as UTF-8 bytes without a tree.
 * On the reading side an attribute reaches the number, flag, colour and text readers either from a
 * tree node or as a raw pointer; plain values take a short path there, and the rest go to the
 * Variant, FTUtilities or Qt conversions. On the writing side Attributes gathers names and values
 * in one buffer, which then goes into a tree through setOn or to a Writer as text. A Writer holds
 * a second Writer for children: the children are written first, then element() wraps a start and
 * end tag around their bytes. Output passes through a sink, so flush() has to come before the
 * target bytes are read.
 */
#include "FTKitXml.h"

#include "framework/Variant.h"
#include "framework/XmlStore.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTUtilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace FTKitXml {

QString numberText(double value)
{
    return Variant::NumberToText(value);
}

double number(const XmlNode& element, const QString& name)
{
    return Variant::TextToDouble(element.GetAttribute(name));
}

int32_t integer(const XmlNode& element, const QString& name)
{
    return Variant::DoubleToInt32(number(element, name));
}

// An absent attribute reads as 0 and so passes as a length of 0; nullopt comes back only for a
// refused value. With the limit of 200, "-200" is accepted and "200.5" is refused. NaN and
// infinities fail the finite test.
std::optional<double> length(const XmlNode& element, const QString& name, const QString& reader)
{
    const double value = number(element, name);
    if (std::isfinite(value) && std::abs(value) <= maxLength) return value;
    // Only the first 40 characters are logged, since the value may be text of any size from
    // another program.
    VizuModule_Log::LogError(QStringLiteral("%1 : The length \"%2\" is refused: %3")
                                 .arg(reader, name, element.GetAttribute(name).left(40)));
    return std::nullopt;
}

// Value gives null for an absent attribute, which the raw-pointer overload turns into 0, so absent
// and "0" read alike.
double number(const XmlAttributes& attributes, QLatin1StringView name)
{
    return number(attributes.Value(name));
}

int32_t integer(const XmlAttributes& attributes, QLatin1StringView name)
{
    return Variant::DoubleToInt32(number(attributes, name));
}

std::optional<double> length(const XmlAttributes& attributes, QLatin1StringView name, const QString& reader)
{
    const double value = number(attributes, name);
    if (std::isfinite(value) && std::abs(value) <= maxLength) return value;
    VizuModule_Log::LogError(QStringLiteral("%1 : The length \"%2\" is refused: %3")
                                 .arg(reader, name, attributes.Get(name).left(40)));
    return std::nullopt;
}

namespace {

// The value's length when it is all ASCII; -1 otherwise.
qsizetype AsciiLength(const char* value)
{
    qsizetype size = 0;
    for (; value[size]; ++size)
        if (static_cast<unsigned char>(value[size]) >= 0x80) return -1;
    return size;
}

// Each Base64 letter's six bits; kNotBase64 for every other byte.
constexpr uint8_t kNotBase64 = 0x40;
// The marker 0x40 lies just above the six value bits, so OR-ing several entries and testing that
// one bit finds a bad letter among them.
constexpr std::array<uint8_t, 256> kSextets = [] {
    std::array<uint8_t, 256> sextets{};
    sextets.fill(kNotBase64);
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t bits = 0; bits < 64; ++bits)
        sextets[static_cast<unsigned char>(kAlphabet[bits])] = bits;
    return sextets;
}();

// The bytes canonical Base64 of the given length holds (letters, digits,
// "+" and "/" in groups of four, "=" only to pad the last), decoded into out;
// false, with out as it was, for any other text.
bool DecodeCanonicalBase64(const char* value, qsizetype size, QVarLengthArray<char, 512>& out)
{
    // An empty value is refused here too, which leaves it to the caller's fallback.
    if (size == 0 || size % 4 != 0) return false;
    const auto sextet = [value](qsizetype i) -> uint32_t { return kSextets[static_cast<uint8_t>(value[i])]; };
    qsizetype padding = 0;
    while (padding < 2 && padding < size && value[size - 1 - padding] == '=')
        ++padding;
    const qsizetype start = out.size();
    // Groups without padding. For size 8 and one "=", (8 - 1) / 4 = 1 whole group, and the room is
    // 3 + 2 = 5 bytes.
    const qsizetype whole = (size - padding) / 4;
    // Room for every byte at once: the bytes are written in place.
    out.resize(start + whole * 3 + (padding == 1 ? 2 : padding == 2 ? 1 : 0));
    char* at = out.data() + start;
    for (qsizetype i = 0; i < whole * 4; i += 4) {
        const uint32_t a = sextet(i), b = sextet(i + 1), c = sextet(i + 2), d = sextet(i + 3);
        // A "=" anywhere but at the end carries the marker as well and is refused here. Bytes
        // already written go with the resize back to start.
        if ((a | b | c | d) & kNotBase64) {
            out.resize(start);
            return false;
        }
        const uint32_t bits = (a << 18) | (b << 12) | (c << 6) | d;
        *at++ = static_cast<char>(bits >> 16);
        *at++ = static_cast<char>(bits >> 8);
        *at++ = static_cast<char>(bits);
    }
    if (padding == 0) return true;
    // The last group's bits beyond its whole bytes are dropped, as Qt drops them.
    const qsizetype last = whole * 4;
    // The padded group gives one or two bytes. "QUI=" has the sextets 16, 20 and 8, which make
    // 0x41 and 0x42, the text "AB"; with two "=" the third sextet counts as 0 and only the first
    // byte is kept.
    const uint32_t a = sextet(last), b = sextet(last + 1), c = padding == 1 ? sextet(last + 2) : 0;
    if ((a | b | c) & kNotBase64) {
        out.resize(start);
        return false;
    }
    const uint32_t bits = (a << 18) | (b << 12) | (c << 6);
    *at++ = static_cast<char>(bits >> 16);
    if (padding == 1) *at++ = static_cast<char>(bits >> 8);
    return true;
}

} // namespace

bool boolean(const char* value)
{
    if (!value) return false;
    // The ASCII comparison below spares making a QString; other text takes the general reader.
    if (AsciiLength(value) < 0) return FTUtilities::stringToBoolean(QString::fromUtf8(value));
    return QLatin1StringView(value).compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0;
}

uint32_t colour(const char* value, uint32_t fallback)
{
    return value ? FTUtilities::stringToColor(QString::fromUtf8(value), fallback) : fallback;
}

double number(const char* value)
{
    if (!value) return 0.0;
    // Sizes, counts and codes are a few digits: read as they stand, exact.
    constexpr int kPlainDigits = 9;
    int64_t whole = 0;
    int digits = 0;
    // The loop may count a tenth digit, which makes the test below fail: "1234567890" goes to the
    // general parser, while "123456789" is taken here. Anything with a sign, point, exponent or
    // trailing text also goes on, as "12.5" does after two digits.
    for (; digits <= kPlainDigits && value[digits] >= '0' && value[digits] <= '9'; ++digits)
        whole = whole * 10 + (value[digits] - '0');
    if (digits > 0 && digits <= kPlainDigits && value[digits] == '\0') return static_cast<double>(whole);
    const qsizetype size = AsciiLength(value);
    if (size < 0) return Variant::TextToDouble(QString::fromUtf8(value));
    return Variant::TextToDouble(std::string_view(value, static_cast<std::size_t>(size)));
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QString sharedText(const char* value)
{
    if (!value) return {};
    // One per thread: readers may run on a task's thread.
    thread_local QByteArray lastValue;
    thread_local QString lastText;
    // A null lastValue means this thread has read nothing yet. When the value repeats, the
    // returned QString shares the data of lastText instead of decoding again.
    if (lastValue.isNull() || lastValue != value) {
        lastValue = value;
        lastText = QString::fromUtf8(value);
    }
    return lastText;
}

QString base64Text(const char* value)
{
    if (value) {
        // Nearly every value is what the kit writes: decoded without a byte array.
        QVarLengthArray<char, 512> bytes;
        if (DecodeCanonicalBase64(value, static_cast<qsizetype>(std::strlen(value)), bytes))
            return QString::fromUtf8(bytes.constData(), bytes.size());
    }
    // Reached for null, empty or non-canonical text. Qt's lenient decoder skips characters outside
    // the alphabet, so Base64 broken by line ends still reads. A null value ends as an empty text.
    const qsizetype size = value ? AsciiLength(value) : -1;
    if (size < 0) return QString::fromUtf8(QByteArray::fromBase64(text(value).toLatin1()));
    // fromRawData wraps the bytes without copying; value only has to last for this call.
    return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromRawData(value, size)));
}

XmlDocumentPtr parse(const QString& text)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    document->LoadXml(text);
    return document;
}

XmlDocumentPtr parse(const QByteArray& utf8)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    document->LoadXml(utf8);
    return document;
}

QString text(const XmlDocument& document)
{
    return document.ToString();
}

} // namespace FTKitXml

namespace FTKitXml {

void Attributes::begin(const char* name)
{
    // The value's place is kept as an offset because m_values may move when it grows. The name is
    // kept as a pointer, so it must outlive this object; string literals do.
    m_entries.append({name, m_values.size()});
}

void Attributes::add(const char* name, const QString& value)
{
    begin(name);
    bool plain = true;
    for (const QChar c : value)
        if (c.unicode() == 0 || c.unicode() >= 0x80) plain = false;
    // Plain characters are their own UTF-8 bytes and are appended directly. A NUL rules this path
    // out because value() is read up to its terminator, and a NUL inside would cut it short.
    if (plain) {
        for (const QChar c : value)
            m_values.append(static_cast<char>(c.unicode()));
    } else {
        // The tree cannot hold a NUL: it keeps the text around it.
        for (const char c : value.toUtf8())
            if (c != 0) m_values.append(c);
    }
    end();
}

void Attributes::add(const char* name, QByteArrayView value)
{
    begin(name);
    m_values.append(value.data(), value.size());
    end();
}

void Attributes::add(const char* name, qint64 value)
{
    // The longest qint64 takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    add(name, QByteArrayView(digits, result.ptr - digits));
}

void Attributes::addNumber(const char* name, double value)
{
    // Whole numbers below 100000 read the same either way (above, the
    // shortest text takes an exponent).
    if (value != 0.0 && std::trunc(value) == value && std::abs(value) < 100000.0) {
        add(name, static_cast<qint64>(value));
        return;
    }
    add(name, numberText(value));
}

namespace {

// The bytes in Base64, padded, appended to out; byte(i) gives the i-th.
template <typename Byte> void AppendBase64(qsizetype size, Byte byte, QVarLengthArray<char, 512>& out)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const qsizetype start = out.size();
    // Each started group of three bytes takes four letters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.resize(start + (size + 2) / 3 * 4);
    char* to = out.data() + start;
    qsizetype at = 0;
    for (; at + 3 <= size; at += 3) {
        const uint32_t triple = (uint32_t{byte(at)} << 16) | (uint32_t{byte(at + 1)} << 8) | byte(at + 2);
        *to++ = kAlphabet[(triple >> 18) & 63];
        *to++ = kAlphabet[(triple >> 12) & 63];
        *to++ = kAlphabet[(triple >> 6) & 63];
        *to++ = kAlphabet[triple & 63];
    }
    // One byte left gives two letters and "==", two give three letters and "=". The single byte
    // 0x41 becomes "QQ==".
    if (const qsizetype left = size - at; left > 0) {
        const uint32_t triple = (uint32_t{byte(at)} << 16) | (left > 1 ? uint32_t{byte(at + 1)} << 8 : 0);
        *to++ = kAlphabet[(triple >> 18) & 63];
        *to++ = kAlphabet[(triple >> 12) & 63];
        *to++ = left > 1 ? kAlphabet[(triple >> 6) & 63] : '=';
        *to++ = '=';
    }
}

} // namespace

void Attributes::addBase64(const char* name, const QString& text)
{
    begin(name);
    // Text of ASCII is its own UTF-8: it is encoded without a copy.
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const bool ascii = std::all_of(units, units + text.size(), [](char16_t unit) { return unit < 0x80; });
    if (ascii) {
        AppendBase64(
            text.size(), [units](qsizetype i) { return static_cast<unsigned char>(units[i]); }, m_values);
    } else {
        const QByteArray bytes = text.toUtf8();
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        AppendBase64(
            bytes.size(), [data](qsizetype i) { return data[i]; }, m_values);
    }
    end();
}

void Attributes::setOn(const XmlNode& element) const
{
    // The copy refers to the same node, so attributes set through it land on the element passed
    // in.
    XmlNode target = element;
    for (qsizetype index = 0; index < size(); ++index)
        target.SetAttribute(QString::fromLatin1(name(index)), QString::fromUtf8(value(index)));
}

// The sink writes into out, which must therefore outlive the writer.
Writer::Writer(QByteArray& out) : m_sink(std::make_unique<XmlSink>(out)) {}

// Defined here because the header only declares XmlSink, and destroying the unique_ptr needs the
// complete type.
Writer::~Writer() = default;

// Leaves the tag open, so that the caller closes it with " />" or with ">" and children.
void Writer::startTag(const char* name, const Attributes& attributes)
{
    XmlSink& out = *m_sink;
    out += '<';
    out += name;
    for (qsizetype index = 0; index < attributes.size(); ++index)
        XmlWriter::WriteAttribute(out, attributes.name(index), attributes.value(index));
}

void Writer::emptyElement(const char* name, const Attributes& attributes)
{
    startTag(name, attributes);
    // As a made document writes an element without children.
    m_sink->append(" />", 3);
}

// The same child writer serves one element after another, and it can have children of its own for
// deeper nesting.
Writer& Writer::children()
{
    if (!m_children) m_children = std::make_unique<Writer>(m_childBytes);
    return *m_children;
}

void Writer::element(const char* name, const Attributes& attributes)
{
    // The child writer's sink may still hold bytes; without this flush the emptiness test and the
    // copy below could miss them. After children().emptyElement("b", ...), element("a", ...)
    // writes a with b inside it.
    if (m_children) m_children->flush();
    if (m_childBytes.isEmpty()) {
        emptyElement(name, attributes);
        return;
    }
    startTag(name, attributes);
    XmlSink& out = *m_sink;
    out += '>';
    out.append(m_childBytes.constData(), static_cast<std::size_t>(m_childBytes.size()));
    out += "</";
    out += name;
    out += '>';
    m_childBytes.resize(0); // the room is kept for the next element
}

// Removing each written child is what moves the loop on, and it leaves the element empty for the
// next item.
void Writer::childrenOf(const XmlNode& element)
{
    XmlNode parent = element;
    while (const XmlNode child = parent.FirstChild()) {
        const QByteArray bytes = child.ToUtf8();
        m_sink->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        parent.RemoveChild(child);
    }
}

XmlDocument& Writer::scratch()
{
    if (!m_scratch) m_scratch = XmlDocument::Create();
    return *m_scratch;
}

// Flushes this writer only. Children not yet taken up by element() stay in m_children and
// m_childBytes.
void Writer::flush()
{
    m_sink->Flush();
}

} // namespace FTKitXml
