/*
 * Serves bytes, integers and decoded text from a file or memory block through one QIODevice and a
 * read-ahead buffer. The device stands just behind the last buffered byte, so the logical position
 * is the device position less the unread part of the buffer; code that moves the device must drop
 * the buffer too. Integer reads check the remaining length first and move only on success. Text
 * read from position 0 first looks for a byte-order mark, then guesses if no encoding is known.
 * Decoders report failure through p_Error and an empty string, on which NextString switches to
 * single bytes.
 */
#include "library/plist/VizuStreamReader.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <array>
#include <limits>
#include <QBuffer>
#include <QFile>

std::shared_ptr<Dictionary> VizuStreamReader::p_ErrorFiles;

namespace {

// Smallest request UpdateBuffer makes of the device; a larger count raises it, so NextBytes(10000)
// can ask for 10000 bytes at once.
constexpr int32_t kMinimumRead = 4096;

// One known signature and the encoding it selects. Marks without an encoding are listed too, so
// that ReadBOM can recognise them and log them as unsupported.
struct ByteOrderMark
{
    QByteArray bytes;
    VizuStreamReader::TextEncoding encoding; // none: not supported
};

const std::array<ByteOrderMark, 14>& Marks()
{
    using E = QStringConverter::Encoding;
    // The explicit lengths are needed because the two UTF-32 marks contain zero bytes, at which a
    // plain C string would end. The table is static, so the pointer ReadBOM keeps into it stays
    // valid.
    static const std::array<ByteOrderMark, 14> marks{{
        {QByteArray("\xEF\xBB\xBF", 3), E::Utf8},
        {QByteArray("\xFE\xFF", 2), E::Utf16BE},
        {QByteArray("\xFF\xFE", 2), E::Utf16LE},
        {QByteArray("\x00\x00\xFE\xFF", 4), E::Utf32BE},
        {QByteArray("\xFF\xFE\x00\x00", 4), E::Utf32LE},
        {QByteArray("\x2B\x2F\x76\x38", 4), std::nullopt}, // UTF-7
        {QByteArray("\x2B\x2F\x76\x39", 4), std::nullopt},
        {QByteArray("\x2B\x2F\x76\x2B", 4), std::nullopt},
        {QByteArray("\x2B\x2F\x76\x2F", 4), std::nullopt},
        {QByteArray("\xF7\x64\x4C", 3), std::nullopt},     // UTF-1
        {QByteArray("\xDD\x73\x66\x73", 4), std::nullopt}, // UTF-EBCDIC
        {QByteArray("\x0E\xFE\xFF", 3), std::nullopt},     // SCSU
        {QByteArray("\xFB\xEE\x28", 3), std::nullopt},     // BOCU-1
        {QByteArray("\x84\x31\x95\x33", 4), std::nullopt}, // GB 18030
    }};
    return marks;
}

QString InternetName(QStringConverter::Encoding encoding)
{
    if (encoding == QStringConverter::Latin1) return QStringLiteral("US-ASCII");
    return QString::fromLatin1(QStringConverter::nameForEncoding(encoding));
}

// The explicit length makes code point 0 a one-character string, which matters because NextString
// takes an empty string as a failed decode. A code point above FFFF becomes two QChars but still
// counts as one character there.
QString CodePointText(uint32_t codePoint)
{
    const char32_t c = codePoint;
    return QString::fromUcs4(&c, 1);
}

} // namespace

// ---- Construction and sources --------------------------------------------------------

VizuStreamReader::VizuStreamReader(const FolderItemPtr& file)
{
    p_ErrorFiles = std::make_shared<Dictionary>();
    Open(file);
}

VizuStreamReader::VizuStreamReader(const QByteArray& block)
{
    p_ErrorFiles = std::make_shared<Dictionary>();
    Open(block);
}

VizuStreamReader::~VizuStreamReader()
{
    Clear();
    ClearError();
}

void VizuStreamReader::Open(const FolderItemPtr& file)
{
    // Closing the old source first means that a failed open leaves the reader without any source,
    // not with the previous one.
    Clear();
    if (!VizuModule_FolderItem::CheckFile(QStringLiteral("VizuStreamReader.Open"), file, QString(),
                                          VizuModule_FolderItem::e_FolderItem_State::Readable))
        return;
    p_File = file;
    try {
        auto stream = std::make_unique<QFile>();
        if (VizuModule_FolderItem::OpenToRead(file, *stream) != FileRead::e_Opened::Opened)
            throw IOException(QStringLiteral("Could not open ") + file->NativePath());
        // Positions are int32_t, so the length is capped at 2147483647. The bound is the offset of
        // the last byte: 9 for a 10-byte file, -1 for an empty one.
        const qint64 length = std::min<qint64>(stream->size(), std::numeric_limits<int32_t>::max());
        p_Stream = std::move(stream);
        p_StreamBound = static_cast<int32_t>(length) - 1;
        ClearBuffer();
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, QStringLiteral("VizuStreamReader.Open"));
    }
}

void VizuStreamReader::Open(const QByteArray& block)
{
    Clear();
    try {
        auto stream = std::make_unique<QBuffer>();
        stream->setData(block.left(std::numeric_limits<int32_t>::max()));
        if (!stream->open(QIODevice::ReadOnly))
            throw IOException(QStringLiteral("Could not open a memory block"));
        // The size must be taken before the move, which leaves `stream` null.
        p_StreamBound = static_cast<int32_t>(stream->size()) - 1;
        p_Stream = std::move(stream);
        ClearBuffer();
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, QStringLiteral("VizuStreamReader.Open"));
    }
}

void VizuStreamReader::Close()
{
    Clear();
}

void VizuStreamReader::Clear()
{
    p_File.reset();
    ClearStream();
}

// Resets stream, limits, encoding state and buffer together. The two detection flags must fall
// with the stream, otherwise NextString would skip the mark search and the guess on the next
// source.
void VizuStreamReader::ClearStream()
{
    if (p_Stream) {
        p_Stream->close();
        p_Stream.reset();
    }
    p_StreamStart = 0;
    p_StreamBound = -1;
    p_StreamReadBOM = false;
    p_StreamDetectedEncoding = false;
    ClearEncoding();
    ClearBuffer();
}

void VizuStreamReader::ClearBuffer()
{
    p_Buffer = QByteArray();
    p_BufferPos = 0;
}

void VizuStreamReader::ClearError()
{
    p_Error.clear();
}

// ---- Queries -----------------------------------------------------------------------

bool VizuStreamReader::IsValid()
{
    const QString method = QStringLiteral("VizuStreamReader.IsValid");
    // The buffer always exists; the stream only while a source is open.
    return VizuConstUtil_ValidObj::CheckIsValid(method, p_Stream ? Variant(true) : Variant(),
                                                QStringLiteral("Binary Stream"), true) &&
           VizuConstUtil_ValidObj::CheckIsValid(method, Variant(true), QStringLiteral("Buffer"), true);
}

bool VizuStreamReader::HasError() const
{
    return !p_Error.isEmpty();
}

bool VizuStreamReader::HasNext()
{
    return HasNext(1);
}

bool VizuStreamReader::HasNext(int32_t count)
{
    if (!p_Stream) return false;
    // Bytes still to come from the device plus the unread ones in the buffer. For a fully buffered
    // 10-byte source with p_BufferPos 7 this is 10 - 10 + 3 = 3. The sum is 64-bit so that a bound
    // near the int32_t limit cannot overflow.
    const int64_t remaining = static_cast<int64_t>(p_StreamBound) + 1 - StreamPosition() +
                              (static_cast<int64_t>(p_Buffer.size()) - p_BufferPos);
    return remaining >= count;
}

// Callers need this before StreamPosition, which uses p_Stream unchecked.
void VizuStreamReader::RequireStream() const
{
    if (!p_Stream) throw NilObjectException(QStringLiteral("The stream reader has no open source"));
}

int32_t VizuStreamReader::StreamPosition() const
{
    return static_cast<int32_t>(p_Stream->pos());
}

int32_t VizuStreamReader::GetLength() const
{
    RequireStream();
    return p_StreamBound + 1;
}

int32_t VizuStreamReader::GetPosition() const
{
    RequireStream();
    // The device runs ahead of the reader: at device position 8192 with 4096 buffered bytes and
    // p_BufferPos 10, the result is 4106.
    return StreamPosition() - static_cast<int32_t>(p_Buffer.size()) + p_BufferPos;
}

bool VizuStreamReader::IsNotUnicodeFile()
{
    return IsErrorFile();
}

bool VizuStreamReader::IsErrorFile()
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuStreamReader.IsErrorFile"),
                                              Variant(p_ErrorFiles), QStringLiteral("Error Files"), true))
        return false;
    // A reader over a memory block has no file, hence no key to look up, and gives false.
    return p_File && p_ErrorFiles->HasKey(VizuModule_FolderItem::GetPath(p_File));
}

void VizuStreamReader::StoreError()
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuStreamReader.StoreError"),
                                              Variant(p_ErrorFiles), QStringLiteral("Error Files"), true))
        return;
    if (p_File) p_ErrorFiles->SetValue(VizuModule_FolderItem::GetPath(p_File), p_Error);
}

// ---- Buffer ------------------------------------------------------------------------

bool VizuStreamReader::UpdateBuffer(int32_t count)
{
    // Unread bytes survive a refill: with 4096 buffered bytes, p_BufferPos 4094 and count 4, the
    // last 2 are kept, up to 4096 more are appended, and p_BufferPos restarts at 0. The logical
    // position does not change.
    QByteArray tail;
    if (p_BufferPos < 0 || p_BufferPos >= p_Buffer.size()) {
        ClearBuffer();
    } else if (p_Buffer.size() < static_cast<qsizetype>(p_BufferPos) + count) {
        tail = p_Buffer.mid(p_BufferPos);
        ClearBuffer();
    }
    // A buffer that survived the tests above already covers the request, so the device is left
    // alone.
    if (!p_Buffer.isEmpty()) return true;
    p_Buffer = tail + p_Stream->read(std::max(kMinimumRead, count));
    p_BufferPos = 0;
    // True promises at least one byte, not `count` bytes; callers that need them all must check
    // the size themselves.
    return !p_Buffer.isEmpty();
}

void VizuStreamReader::UpdatePosition(int32_t count)
{
    p_BufferPos += count;
}

// Gives 0 both for a zero byte and at the end of the source, and logs nothing; a caller that must
// tell the two apart asks HasNext first.
uint8_t VizuStreamReader::ReadByte()
{
    if (!p_Stream || !UpdateBuffer(1)) return 0;
    const auto byte = static_cast<uint8_t>(p_Buffer.at(p_BufferPos));
    UpdatePosition(1);
    return byte;
}

std::optional<QByteArray> VizuStreamReader::ReadBytes(int32_t count)
{
    if (!p_Stream || !UpdateBuffer(count)) return std::nullopt;
    const QByteArray bytes = p_Buffer.mid(p_BufferPos, count);
    // mid() may return fewer bytes than asked, so the position moves by what was really taken.
    UpdatePosition(static_cast<int32_t>(bytes.size()));
    return bytes;
}

// ---- Movement ----------------------------------------------------------------------

void VizuStreamReader::JumpTo(int32_t target)
{
    RequireStream();
    // Offset within the source of the first buffered byte.
    const int32_t start = StreamPosition() - static_cast<int32_t>(p_Buffer.size());
    if (start + p_BufferPos == target) return;
    const int64_t d = static_cast<int64_t>(target) - start;
    // A target inside the buffer needs no device access: with the buffer starting at 4096 and
    // holding 4096 bytes, target 5000 only sets p_BufferPos to 904.
    if (d >= 0 && d <= p_Buffer.size() - 1) {
        p_BufferPos = static_cast<int32_t>(d);
        // Keeps the reader behind a byte-order mark: with p_StreamStart 3 and a buffer starting at
        // 0, a jump to 1 lands on 3.
        if (start < p_StreamStart) p_BufferPos = std::max(p_BufferPos, p_StreamStart - start);
        return;
    }
    ClearBuffer();
    // The upper limit is one past the last byte, so a jump to the very end is allowed and leaves
    // nothing to read.
    const double clamped =
        VizuConstUtil_Number::KeepValuePositiveInRange(target, p_StreamStart, p_StreamBound + 1.0);
    p_Stream->seek(static_cast<qint64>(clamped));
}

void VizuStreamReader::JumpBy(int32_t delta)
{
    RequireStream();
    if (delta == 0) return;
    JumpTo(GetPosition() + delta);
}

// ---- Numbers -----------------------------------------------------------------------

bool VizuStreamReader::CheckRemaining(const char* method, int32_t count)
{
    if (HasNext(count)) return true;
    // A source too short for the value (a cut-off file): the caller gets 0.
    if (p_Stream)
        VizuModule_Log::LogError(QStringLiteral("VizuStreamReader.") + QLatin1String(method) +
                                 QStringLiteral(" : Only %1 of %2 bytes left at position %3.")
                                     .arg(GetLength() - GetPosition())
                                     .arg(count)
                                     .arg(GetPosition()));
    return false;
}

uint8_t VizuStreamReader::NextByte()
{
    return CheckRemaining("NextByte", 1) ? ReadByte() : 0;
}

uint8_t VizuStreamReader::NextUInt8()
{
    return static_cast<uint8_t>(ReadUnsigned(1, false, "NextUInt8"));
}

int8_t VizuStreamReader::NextInt8()
{
    return static_cast<int8_t>(ReadUnsigned(1, false, "NextInt8"));
}

// Common base of the integer readers: the whole value is taken, or the position stays and the
// result is 0. The last test is needed because UpdateBuffer also succeeds with too few bytes, as
// when a file shrank after it was opened.
uint32_t VizuStreamReader::ReadUnsigned(int width, bool littleEndian, const char* method)
{
    if (!CheckRemaining(method, width) || !UpdateBuffer(width) || p_Buffer.size() - p_BufferPos < width)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        // The value is built from its most significant byte down, so little-endian data is taken
        // from its far end. The bytes 01 02 give 258 big-endian and 513 little-endian.
        const auto byte = static_cast<uint8_t>(p_Buffer.at(p_BufferPos + (littleEndian ? width - 1 - i : i)));
        value = (value << 8) | byte;
    }
    UpdatePosition(width);
    return value;
}

int16_t VizuStreamReader::NextInt16(bool littleEndian)
{
    // The cast keeps the bits and changes their meaning: big-endian FF FE is 65534 in NextUInt16
    // and -2 here.
    return static_cast<int16_t>(ReadUnsigned(2, littleEndian, "NextInt16"));
}

uint16_t VizuStreamReader::NextUInt16(bool littleEndian)
{
    return static_cast<uint16_t>(ReadUnsigned(2, littleEndian, "NextUInt16"));
}

int32_t VizuStreamReader::NextInt32(bool littleEndian)
{
    return static_cast<int32_t>(ReadUnsigned(4, littleEndian, "NextInt32"));
}

uint32_t VizuStreamReader::NextUInt32(bool littleEndian)
{
    return ReadUnsigned(4, littleEndian, "NextUInt32");
}

std::optional<QByteArray> VizuStreamReader::NextBytes(int32_t count)
{
    if (count == 0) return QByteArray();
    // The sign is tested first because HasNext is true for a negative count, which would then
    // reach ReadBytes.
    if (count < 0 || !CheckRemaining("NextBytes", count)) return std::nullopt;
    auto bytes = ReadBytes(count);
    return bytes ? bytes : QByteArray();
}

// ---- Text --------------------------------------------------------------------------

void VizuStreamReader::ClearEncoding()
{
    // In this neutral state ReadChar decodes UTF-8. p_StreamEncoding has no value, so the next
    // Encoding_Set takes effect.
    p_StreamEncoding.reset();
    p_StreamEncodingSize = 1;
    p_StreamEncodingLE = false;
    p_StreamEncodingBinary = false;
}

QString VizuStreamReader::NextChar()
{
    return NextString(1, std::nullopt);
}

QString VizuStreamReader::NextString(int32_t length, const TextEncoding& encoding)
{
    // Must come before GetPosition, which throws without a source.
    if (length == 0) return {};
    const bool atStart = GetPosition() == 0;
    if (!HasNext()) return {};
    // Detection belongs to a read that begins at byte 0 and runs once per source. A mark, or an
    // encoding named by the caller, makes the guess unnecessary.
    if (atStart && !p_StreamReadBOM) {
        ReadBOM();
        if (!p_StreamEncoding && !encoding && !p_StreamDetectedEncoding) Encoding_Detect();
    }
    // Must follow the mark search: Encoding_Set keeps an encoding that is already chosen, so a
    // mark wins over the caller's value.
    if (encoding) Encoding_Set(encoding);

    QString result;
    int32_t count = 0;
    // `count` never equals a negative length, so such a call runs until HasNext fails.
    while (HasNext() && count != length) {
        const int32_t before = GetPosition();
        const QString character = ReadChar();
        if (!p_Error.isEmpty()) {
            VizuModule_Log::LogError(QStringLiteral("VizuStreamReader.NextString : Reading error: ") +
                                     p_Error);
            // Left set, p_Error would make ReadChar return an empty string for every later
            // character.
            ClearError();
        }
        if (!character.isEmpty()) {
            // A source that shrank under the reader yields no more bytes.
            if (GetPosition() == before) break;
            result += character;
            ++count;
            continue;
        }
        // Reached after a failed decode, and for UTF-32, whose reader returns an empty string
        // without setting p_Error. In binary mode ReadChar never returns an empty string, so this
        // branch runs at most once per call.
        ClearEncoding();
        p_StreamEncodingBinary = true;
        result.clear();
        count = 0;
    }
    return result;
}

void VizuStreamReader::ReadBOM()
{
    if (p_StreamReadBOM) return;
    p_StreamReadBOM = true;

    // Bytes are collected while they still begin some mark. The byte that breaks the match has
    // been consumed as well, so the position must be set again below.
    QByteArray seen;
    while (HasNext()) {
        seen += static_cast<char>(ReadByte());
        const bool continues = std::any_of(Marks().begin(), Marks().end(), [&seen](const ByteOrderMark& m) {
            return m.bytes.startsWith(seen);
        });
        if (!continues) break;
    }
    const ByteOrderMark* found = nullptr;
    for (const auto& mark : Marks()) {
        // The longest match wins, because FF FE begins both the UTF-16LE and the UTF-32LE mark.
        // For FF FE 41 the search stops at 41 and picks UTF-16LE; p_StreamStart becomes 2 and the
        // 41 is read again as text.
        if (seen.startsWith(mark.bytes) && (!found || mark.bytes.size() > found->bytes.size())) found = &mark;
    }
    if (!found) {
        JumpTo(0);
        return;
    }
    if (!found->encoding) {
        // Reading stays behind the bytes the comparison took.
        VizuModule_Log::LogError(QStringLiteral("VizuStreamReader.ReadBOM : Unsupported Encoding: 1"));
        p_StreamStart = GetPosition();
        return;
    }
    Encoding_Set(found->encoding);
    p_StreamStart = static_cast<int32_t>(found->bytes.size());
    JumpTo(p_StreamStart);
}

// The position is derived from device and buffer together, so both are reset.
void VizuStreamReader::RewindToFirstByte()
{
    p_Stream->seek(0);
    ClearBuffer();
}

void VizuStreamReader::Encoding_Detect()
{
    if (p_StreamDetectedEncoding) return;
    p_StreamDetectedEncoding = true;
    TextEncoding chosen;
    RewindToFirstByte();
    if (HasNext(4)) {
        // A zero among the first four bytes is taken as a sign of UTF-16. Without one, or with
        // fewer than four bytes, the source is read as single bytes.
        bool zero = false;
        for (int i = 0; i < 4 && !zero; ++i)
            zero = NextByte() == 0;
        if (zero) {
            JumpTo(0);
            // Distinct values are counted for each half of up to 99 byte pairs, and the half with
            // fewer is taken as the high byte. The bytes 48 00 69 00 give two first values and one
            // second value, hence little-endian; equal counts give big-endian.
            QList<uint8_t> firsts;
            QList<uint8_t> seconds;
            for (int pairs = 0; pairs < 99 && HasNext(2); ++pairs) {
                const uint8_t first = NextByte();
                const uint8_t second = NextByte();
                if (!firsts.contains(first)) firsts.append(first);
                if (!seconds.contains(second)) seconds.append(second);
            }
            chosen = seconds.size() < firsts.size() ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        }
    }
    if (!chosen) p_StreamEncodingBinary = true;
    RewindToFirstByte();
    Encoding_Set(chosen);
}

void VizuStreamReader::Encoding_Set(const TextEncoding& encoding)
{
    if (!encoding) return;
    // The first encoding stays until ClearEncoding; a different one named later is logged and
    // ignored.
    if (p_StreamEncoding) {
        if (*p_StreamEncoding != *encoding)
            VizuModule_Log::LogError(
                QStringLiteral("VizuStreamReader.Encoding_Set : Setting different encoding: ") +
                InternetName(*encoding));
        return;
    }
    int32_t size = 0;
    bool littleEndian = false;
    switch (*encoding) {
    case QStringConverter::Latin1:
    case QStringConverter::Utf8:
        size = 1;
        break;
    // UTF-16 without a stated byte order is read as big-endian.
    case QStringConverter::Utf16:
    case QStringConverter::Utf16BE:
        size = 2;
        break;
    case QStringConverter::Utf16LE:
        size = 2;
        littleEndian = true;
        break;
    case QStringConverter::Utf32BE:
        size = 4;
        break;
    case QStringConverter::Utf32LE:
        size = 4;
        littleEndian = true;
        break;
    // Any encoding not listed above leaves the state as it was.
    default:
        return;
    }
    p_StreamEncoding = encoding;
    p_StreamEncodingSize = size;
    p_StreamEncodingLE = littleEndian;
}

QString VizuStreamReader::ReadChar()
{
    QString character;
    // The unit size is tested before the binary flag, so UTF-16 named by a caller after the guess
    // chose single bytes still takes effect.
    if (p_StreamEncodingSize == 4) {
        character = ReadCharUTF32();
    } else if (p_StreamEncodingSize == 2) {
        character = ReadCharUTF16();
    } else if (p_StreamEncodingBinary) {
        const uint8_t byte = ReadByte();
        // Every byte outside printable ASCII, line feed and carriage return becomes a space, a tab
        // included.
        const bool plain = (byte >= 32 && byte <= 126) || byte == 10 || byte == 13;
        character = plain ? QString(QChar(byte)) : QStringLiteral(" ");
    } else {
        character = ReadCharUTF8();
    }
    return p_Error.isEmpty() ? character : QString();
}

QString VizuStreamReader::ReadCharUTF8()
{
    const uint8_t lead = ReadByte();
    int length = 0;
    uint32_t codePoint = 0;
    // The high bits of the lead byte give the sequence length, its low bits the start of the code
    // point. C3 A9 has length 2 and gives 3 * 64 + 41 = 233.
    if ((lead & 0x80) == 0) {
        length = 1;
        codePoint = lead & 0x7F;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        p_Error = QStringLiteral("Invalid Leading UTF8 cctet");
        return {};
    }
    if (!HasNext(length - 1)) {
        p_Error = QStringLiteral("Incomplete UTF-8 octet sequence");
        return {};
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t byte = ReadByte();
        if ((byte & 0xC0) != 0x80) {
            p_Error = QStringLiteral("Invalid trailing UTF-8 octet");
            return {};
        }
        codePoint = codePoint * 64 + (byte & 0x3F);
    }
    // Rejects code points written with more bytes than they need: C0 80 would decode to 0, for
    // which one byte is enough.
    if ((length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800) ||
        (length == 4 && codePoint < 0x10000)) {
        p_Error = QStringLiteral("Invalid length of a UTF-8 sequence");
        return {};
    }
    // Surrogates are reserved for UTF-16, and Unicode ends at 10FFFF.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        p_Error = QStringLiteral("Invalid UTF-8 character");
        return {};
    }
    return CodePointText(codePoint);
}

QString VizuStreamReader::ReadCharUTF16()
{
    const auto readUnit = [this]() -> uint32_t {
        // Separate statements fix the order of the two reads, which C++ leaves open for operands
        // within one expression.
        const uint32_t first = NextByte();
        const uint32_t second = NextByte();
        return p_StreamEncodingLE ? second * 256 + first : first * 256 + second;
    };
    if (!HasNext(2)) {
        p_Error = QStringLiteral("Incomplete UTF-16 character");
        return {};
    }
    const uint32_t unit = readUnit();
    // The top six bits tell the halves of a pair apart: 110110 marks the first, 110111 the second.
    // A second half cannot begin a character.
    if ((unit & 0xFC00) == 0xDC00) {
        p_Error = QStringLiteral("Unexpected low surrogate area");
        return {};
    }
    if ((unit & 0xFC00) != 0xD800) return CodePointText(unit);
    if (!HasNext(2)) {
        p_Error = QStringLiteral("Incomplete UTF-16 surrogate pair");
        return {};
    }
    const uint32_t second = readUnit();
    if ((second & 0xFC00) != 0xDC00) {
        p_Error = QStringLiteral("Expected low surrogate area");
        return {};
    }
    // Each half carries ten bits: D83D DE00 gives 65536 + 61 * 1024 + 512 = 128512, which is
    // 1F600.
    return CodePointText(0x10000 + (unit & 0x3FF) * 1024 + (second & 0x3FF));
}

// Consumes nothing, so once NextString has switched to single bytes the same bytes are read again
// one at a time.
QString VizuStreamReader::ReadCharUTF32()
{
    VizuModule_Log::LogError(
        QStringLiteral("VizuStreamReader.ReadCharUTF32 : !!! Unimplemented: UTF32 Reading"));
    return {};
}
