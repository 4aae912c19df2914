#pragma once

// What a text input shows: its stored text, or for a masked input its first
// mask_visible_prefix characters in clear and one mask per further
// character, and byte offsets between the two.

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

// Byte length of the first visible_prefix characters (0 for 0 or below).
int32_t mask_prefix_bytes(std::string_view text, int32_t visible_prefix);
// The same for the input's stored text and its mask_visible_prefix.
int32_t mask_prefix_bytes(TextInputTrait& input);

// The first visible_prefix characters, then the mask once per further
// UTF-8 character of the text.
std::string mask_text(std::string_view text, std::string_view mask, int32_t visible_prefix = 0);

// The stored text (rebuilt from the buffer when stale), or the scratch string
// filled with the masked text for a masked, non-empty input.
const std::string& display_text(TextInputTrait& input, std::string& scratch);

// A stored byte offset as an offset into the displayed text; an offset inside
// a masked character counts that character.
int32_t display_offset(TextInputTrait& input, int32_t offset);
// A displayed byte offset as an offset into the stored text, at most its
// length; an offset inside a mask counts that mask's character.
int32_t to_text_offset(TextInputTrait& input, int32_t display_offset);

// The spans with their offsets moved from the stored text to the masked text
// (the prefix_bytes in clear, then mask_length bytes per character); spans
// that become empty are dropped. The spans must be sorted by start.
std::vector<ColoredSpan> convert_spans_for_mask(const std::vector<ColoredSpan>& spans, std::string_view text,
                                                std::size_t mask_length, int32_t prefix_bytes = 0);

}  // namespace ui2
