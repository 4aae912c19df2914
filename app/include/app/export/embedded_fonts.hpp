#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/export/truetype_font.hpp"
#include "ui2/text/font_spec.hpp"

namespace app::export_utils {

// What one export wrote with one face file.
struct FontUsage {
    const ui2::text::FontSpec* spec = nullptr;
    ui2::text::FaceStyle style;
    std::set<std::uint32_t> code_points;
};

// Keyed by the face file's asset path.
using FontUsageMap = std::map<std::string, FontUsage, std::less<>>;

// Records the code points of a text under the face file the family gives for
// the style; invalid UTF-8 records U+FFFD.
void note_font_text(FontUsageMap& usage, const ui2::text::FontSpec& spec, ui2::text::FaceStyle style,
                    std::string_view text);

// The @font-face rules of every used face, then of the coverage fonts for
// the code points the faces lack; empty when nothing is embedded.
std::string build_embedded_font_css(const FontUsageMap& usage);

// One rule with the font's subset for the code points; empty without any.
std::string build_font_face_rule(const ttf::TrueTypeFont& font, std::string_view family, std::string_view weight,
                                 bool italic, const std::vector<std::uint32_t>& code_points);

}  // namespace app::export_utils
