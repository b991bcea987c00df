#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Encodings.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringConverter>

// Reads a file or a block of memory front to back through a read-ahead buffer
// of at least 4096 bytes: bytes, 8-, 16- and 32-bit integers in either byte
// order, and text after byte-order-mark and encoding detection. Positions are
// 0-based byte offsets from the start of the source, a byte-order mark
// included. A read that needs more bytes than remain gives 0 (or no block),
// does not move and is logged. The source is never written.
class VizuStreamReader : public VizuValidObj
{
public:
    // No value: no encoding named. Latin-1 stands for plain ASCII, as in the
    // library's shared encodings.
    using TextEncoding = VizuConstUtil_Encodings::Encoding;

    explicit VizuStreamReader(const FolderItemPtr& file);
    explicit VizuStreamReader(const QByteArray& block);
    ~VizuStreamReader() override;
    VizuStreamReader(const VizuStreamReader&) = delete;
    VizuStreamReader& operator=(const VizuStreamReader&) = delete;

    void Open(const FolderItemPtr& file);
    void Open(const QByteArray& block);
    void Close();

    bool IsValid() override;
    bool HasError() const;
    bool HasNext();
    bool HasNext(int32_t count);
    bool IsNotUnicodeFile();
    // These four need an open source: without one they throw NilObjectException.
    int32_t GetLength() const;
    int32_t GetPosition() const;
    void JumpBy(int32_t delta);
    void JumpTo(int32_t target);

    uint8_t NextByte();
    // No value when fewer than `count` bytes remain; an empty block for 0.
    std::optional<QByteArray> NextBytes(int32_t count);
    int8_t NextInt8();
    uint8_t NextUInt8();
    int16_t NextInt16(bool littleEndian);
    uint16_t NextUInt16(bool littleEndian);
    int32_t NextInt32(bool littleEndian);
    uint32_t NextUInt32(bool littleEndian);

    // Up to `length` characters (a negative length reads to the end). At
    // position 0 the first call looks for a byte-order mark and, when nothing
    // names an encoding, guesses UTF-16 or single bytes. A character that
    // cannot be decoded is logged and reading goes on one byte per character.
    // Needs an open source unless `length` is 0 (NilObjectException).
    QString NextString(int32_t length, const TextEncoding& encoding);
    QString NextChar();

private:
    void Clear();
    void ClearBuffer();
    void ClearError();
    void ClearStream();
    void ClearEncoding();
    bool IsErrorFile();
    void StoreError();
    uint8_t ReadByte();
    std::optional<QByteArray> ReadBytes(int32_t count);
    bool UpdateBuffer(int32_t count);
    void UpdatePosition(int32_t count);
    void RequireStream() const;
    int32_t StreamPosition() const;
    uint32_t ReadUnsigned(int width, bool littleEndian, const char* method);
    bool CheckRemaining(const char* method, int32_t count);

    void ReadBOM();
    void Encoding_Detect();
    void Encoding_Set(const TextEncoding& encoding);
    void RewindToFirstByte();
    QString ReadChar();
    QString ReadCharUTF8();
    QString ReadCharUTF16();
    QString ReadCharUTF32();

    QByteArray p_Buffer;
    int32_t p_BufferPos = 0;
    QString p_Error;
    FolderItemPtr p_File;
    std::unique_ptr<QIODevice> p_Stream;
    int32_t p_StreamBound = -1;
    bool p_StreamDetectedEncoding = false;
    TextEncoding p_StreamEncoding;
    bool p_StreamEncodingBinary = false;
    bool p_StreamEncodingLE = false;
    int32_t p_StreamEncodingSize = 1;
    bool p_StreamReadBOM = false;
    int32_t p_StreamStart = 0;

    // Shared by all readers: file path to error text; every construction
    // starts it afresh.
    static std::shared_ptr<Dictionary> p_ErrorFiles;
};
