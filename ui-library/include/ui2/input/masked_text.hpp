#pragma once

// What a text input shows: its stored text, or for a masked input one mask
// character per stored character, and byte offsets between the two.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/render_context/colored_span.hpp"

namespace ui2 {

struct TextInputTrait;

// A masked input shows its mask string once per character.
bool is_masked(const TextInputTrait& input) noexcept;

// Byte offset of each character start, then the text length.
std::vector<int32_t> char_starts(std::string_view text);

// The mask repeated once per UTF-8 character of the text.
std::string mask_text(std::string_view text, std::string_view mask);

// The stored text (rebuilt from the buffer when stale), or the scratch string
// filled with the masked text for a masked, non-empty input.
const std::string& display_text(TextInputTrait& input, std::string& scratch);

// A stored byte offset as an offset into the displayed text; an offset inside
// a character counts that character.
int32_t display_offset(TextInputTrait& input, int32_t offset);

// The spans with their offsets moved from the stored text to the masked text
// (mask_length bytes per character); spans that become empty are dropped.
// The spans must be sorted by start.
std::vector<ColoredSpan> convert_spans_for_mask(const std::vector<ColoredSpan>& spans, std::string_view text,
                                                std::size_t mask_length);

}  // namespace ui2
