#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui2 {

// Result of a case fold that keeps the way back to the source.
struct FoldedText {
    std::string text;
    // One entry per byte of text: the source offset of the character that
    // produced it; then one final entry equal to the source length.
    std::vector<uint32_t> source_offsets;
};

// Appends the UTF-8 encoding of cp (not validated; callers pass scalar values).
void utf8_append(uint32_t cp, std::string& out);
std::string utf8_encode(uint32_t cp);

// Number of bytes that are not continuation bytes.
int utf8_length(std::string_view text);

// index clamped to [0, size], then moved back to the start of its character.
int utf8_floor_boundary(std::string_view text, int index);
// Start of the character after the one at index, judged by its lead byte;
// 0 below the start, the length at or past the end.
int utf8_next_boundary(std::string_view text, int index);
// Start of the character before index; 0 at or before the start.
int utf8_previous_boundary(std::string_view text, int index);
// Byte offset after the first n characters, at most the length.
int utf8_byte_offset_of_char(std::string_view text, int n);

// True when a character starts at pos, or pos is the end, with the text read
// as the folding reads it (each invalid sequence one U+FFFD); false past the end.
bool utf8_is_character_start(std::string_view text, std::size_t pos);

// Unicode full case folding; invalid sequences become U+FFFD.
std::string utf8_casefold(std::string_view text);
FoldedText utf8_casefold_mapped(std::string_view text);

}  // namespace ui2
