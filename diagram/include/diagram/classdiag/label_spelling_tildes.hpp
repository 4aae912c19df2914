#pragma once
// Which tildes of class-diagram text are generic-type brackets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::classdiag {

// Unescaped tildes from start to the end of its comma-separated segment.
int count_generic_tildes(std::string_view text, std::size_t start);

// 0 pair within the segment, 1 every tilde opens, 2 every tilde closes,
// 3 every tilde is literal.
int tilde_segment_mode(std::string_view text, std::size_t segment_start, int previous_count, int count);

// One mark per byte: +1 an opening tilde, -1 a closing one, 0 otherwise.
// Brackets are balanced per comma-separated segment.
std::vector<std::int8_t> classify_generic_tildes(std::string_view text);

// The same marks with the whole text as one run: commas are ordinary.
std::vector<std::int8_t> classify_tildes_single(std::string_view text);

// From start on, in place: bracket tildes become "<" and ">", and each tilde
// left literal gets a backslash in front so that it reads back literal.
void convert_generic_tildes(std::string& text, std::size_t start);

}  // namespace diagram::classdiag
