#pragma once

// Small Unicode toolkit on UTF-8 text: decoding and encoding one code point,
// full case folding, and the white space, punctuation/symbol and
// letter/digit tests (Unicode 15.0 data).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// The code point at a byte position. An invalid position gives code point 0,
// length 1 and valid false, so that walkers move on by one byte.
struct DecodedCodePoint {
    std::uint32_t code_point = 0;
    std::size_t length = 1;
    bool valid = false;
};

// Strict decoding of the sequence that starts at pos: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut off by the end.
DecodedCodePoint decode_utf8(std::string_view text, std::size_t pos) noexcept;

// Well-formed UTF-8 throughout, by the rules of decode_utf8; empty is valid.
bool is_valid_utf8(std::size_t length, const char* bytes) noexcept;

// Appends the 1 to 4 byte form of a code point; the value is not checked.
void append_utf8(std::string& out, std::uint32_t code_point);

// The text with U+FFFD for each byte that starts no valid sequence, so that
// outside bytes quoted into a message keep it UTF-8. Valid text is unchanged.
std::string replace_invalid_utf8(std::string_view text);

// Full case folding (the common and full mappings, no Turkic ones). Bytes
// that do not decode are copied unchanged.
std::string casefold_utf8(std::string_view text);

// Tab to carriage return, space, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000 and U+FEFF.
bool is_unicode_space(std::uint32_t code_point) noexcept;

// General categories P and S.
bool is_unicode_punctuation_or_symbol(std::uint32_t code_point) noexcept;

// General categories L and N.
bool is_unicode_letter_or_digit(std::uint32_t code_point) noexcept;

// 2 for a lead byte 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx, else 1.
constexpr std::size_t utf8_sequence_length(unsigned char lead) noexcept {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Byte length (1 to 3) of the white space character at pos; 0 when there is
// none, for a line feed, for a malformed sequence and at the end of the text.
std::size_t unicode_space_length(std::string_view text, std::size_t pos) noexcept;

// Other names the callers use for the same functions.
inline DecodedCodePoint decode_utf8_at(std::string_view text, std::size_t pos) noexcept {
    return decode_utf8(text, pos);
}
inline bool is_unicode_letter_or_number(std::uint32_t code_point) noexcept {
    return is_unicode_letter_or_digit(code_point);
}
inline bool is_unicode_alnum(std::uint32_t code_point) noexcept {
    return is_unicode_letter_or_digit(code_point);
}
inline bool is_unicode_punctuation(std::uint32_t code_point) noexcept {
    return is_unicode_punctuation_or_symbol(code_point);
}

}  // namespace util
