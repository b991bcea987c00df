#pragma once

#include <array>

// Single-byte tables of the character sets the platform's converters lack,
// from the public vendor mappings: each entry is the first UTF-16 unit of the
// byte's character, U+FFFD where the byte stands for no character by itself.
// The Symbol table covers every byte; the others the bytes 0x80-0xFF, below
// which these sets are ASCII.
namespace RTFCharacterSetTables {

extern const std::array<char16_t, 256> macSymbol;
extern const std::array<char16_t, 128> macHebrew;
extern const std::array<char16_t, 128> macArabic;
extern const std::array<char16_t, 128> macThai;
extern const std::array<char16_t, 128> macKorean;
extern const std::array<char16_t, 128> macChineseSimplified;

} // namespace RTFCharacterSetTables
