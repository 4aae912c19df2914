#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/export/truetype_font.hpp"

namespace app::export_utils::ttf {

void push_u16(std::vector<std::uint8_t>& out, std::uint16_t value);
void push_zero_u16(std::vector<std::uint8_t>& out);

struct CodePointGlyph {
    std::uint32_t code_point = 0;
    std::uint16_t glyph = 0;  // id in the subset
};

struct OutputTable {
    std::uint32_t tag = 0;
    std::vector<std::uint8_t> bytes;
};

// A complete font holding glyph 0, the glyphs of the code points and every
// glyph their composites use, renumbered densely.
std::vector<std::uint8_t> subset_font(const TrueTypeFont& font, std::span<const std::uint32_t> code_points);

// Ascending ids of every glyph reachable from the seeds; ids outside the font
// are left out.
std::vector<std::uint16_t> glyph_closure(const TrueTypeFont& font, const std::vector<std::uint16_t>& seeds);

// Offsets, inside the glyph's bytes, of each component's glyph index; empty
// for a simple glyph.
std::vector<std::size_t> component_glyph_offsets(std::span<const std::uint8_t> glyph);

// Pairs ascending by code point, without duplicates.
std::vector<std::uint8_t> build_cmap_table(const std::vector<CodePointGlyph>& pairs);

// Sorts the tables by tag and writes the file with checksums.
std::vector<std::uint8_t> assemble_font(std::vector<OutputTable> tables);

}  // namespace app::export_utils::ttf
