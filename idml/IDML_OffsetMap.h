#pragma once

#include <cstdint>
#include <QList>
#include <QString>

// Places between characters of a text followed through an edit of that text,
// so that what is anchored between two characters stays between them.
namespace IDML_OffsetMap {

// Where each offset of before (0 to its length: the place before that
// character) lands in after. A place keeps to the character before it while
// that character stays; else to the character after it while that one stays;
// inside text replaced as a whole it lands at the same share of the text that
// replaced it, so where text was only deleted, it lands where the text was.
QList<int32_t> Map(const QString& before, const QString& after, const QList<int32_t>& offsets);

} // namespace IDML_OffsetMap
