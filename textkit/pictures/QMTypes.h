#pragma once

#include <cstdint>

// Kinds the program gives the objects it places in the text kit.
namespace QMTypes {

// What a special-character marker stands for; the member names are the
// words kit XML writes for them.
enum class e_SpecialCharType : int32_t {
    FOOTNOTE = 0,
    TABLE = 1,
    PAGEITEM = 2,
    IDMLCHAR = 3,
};

} // namespace QMTypes
