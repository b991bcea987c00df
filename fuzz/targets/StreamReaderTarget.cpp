// The stream reader over any block: the first bytes choose a sequence of
// reads, the rest is the block read.
#include "FuzzTarget.h"
#include "library/plist/VizuStreamReader.h"

#include <QStringConverter>

// Runs 1 to 16 reads, jumps and queries on one reader, so each step starts where the previous one
// left the position. Returned values are ignored; only the position is checked, after every step.
// An input too short for its whole program ends before a reader is built.
QM_FUZZ_TARGET(stream_reader)
{
    if (data.size() < 2) return {};
    // Unsigned, since a negative char would give a negative remainder: 0xF5 is 245, so 245 % 16 +
    // 1 = 6 steps.
    const int steps = static_cast<unsigned char>(data[0]) % 16 + 1;
    // An exact fit passes and leaves an empty block.
    if (data.size() < 1 + 2 * steps) return {};
    const QByteArray program = data.mid(1, 2 * steps);
    VizuStreamReader reader(data.mid(1 + 2 * steps));
    const VizuStreamReader::TextEncoding encodings[] = {std::nullopt,
                                                        QStringConverter::Utf8,
                                                        QStringConverter::Utf16LE,
                                                        QStringConverter::Utf16BE,
                                                        QStringConverter::Utf32,
                                                        QStringConverter::Latin1};
    for (int i = 0; i < steps; ++i) {
        const auto op = static_cast<unsigned char>(program[2 * i]);
        const auto arg = static_cast<unsigned char>(program[2 * i + 1]);
        // The top bit counts in op % 12 too: 0x82 is 130, giving case 10 with little set.
        const bool little = (op & 0x80) != 0;
        switch (op % 12) {
        case 0:
            reader.NextByte();
            break;
        case 1:
            reader.NextBytes(arg);
            break;
        case 2:
            reader.NextInt16(little);
            break;
        case 3:
            reader.NextUInt32(little);
            break;
        case 4:
            // Lengths run from -1 to 30; arg 37 gives 4 with Utf8.
            reader.NextString(arg % 32 - 1, encodings[arg % 6]);
            break;
        case 5:
            reader.NextChar();
            break;
        case 6:
            reader.JumpTo(arg);
            break;
        case 7:
            // Signed, so 0xFF jumps by -1.
            reader.JumpBy(static_cast<signed char>(arg));
            break;
        case 8:
            reader.HasNext(arg);
            break;
        case 9:
            reader.NextInt8();
            break;
        case 10:
            reader.NextInt32(little);
            break;
        default:
            reader.NextUInt16(little);
            break;
        }
        // A position equal to the length, just past the last byte, is allowed.
        if (reader.GetPosition() < 0 || reader.GetPosition() > reader.GetLength())
            return "the position left the block";
    }
    return {};
}
