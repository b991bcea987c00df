#include "library/VizuModule_FolderItem_Support.h"

#include <QStringDecoder>

namespace VizuModule_FolderItem::detail {

QString ApplyBOM(const QByteArray& bytes)
{
    struct Mark
    {
        QByteArray bytes;
        QStringConverter::Encoding encoding;
    };
    // Longer marks first: FF FE 00 00 is UTF-32LE, not UTF-16LE.
    static const Mark marks[] = {
        {QByteArray("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
        {QByteArray("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
        {QByteArray("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
        {QByteArray("\xFE\xFF", 2), QStringConverter::Utf16BE},
        {QByteArray("\xFF\xFE", 2), QStringConverter::Utf16LE},
    };
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            return decoder(bytes.mid(mark.bytes.size()));
        }
    }
    return QString::fromUtf8(bytes);
}

} // namespace VizuModule_FolderItem::detail
