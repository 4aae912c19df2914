/*
 * Builds CSS font-face rules that carry subsets of the used fonts as base64 data. note_font_text
 * is called first for each piece of text and gathers code points per face file;
 * build_embedded_font_css then writes a rule for each usable face. Code points a face lacks are
 * handed to the coverage fonts. The usage map stores pointers to the font specs, so those must
 * live until the CSS is built.
 */
#include "app/export/embedded_fonts.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/export/truetype_subset.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/assets/base64.hpp"
#include "ui2/text/font_file.hpp"
#include "util/unicode.hpp"

namespace app::export_utils {

namespace {

std::optional<ttf::TrueTypeFont> load_face(std::string_view asset) {
    if (asset.empty()) return std::nullopt;
    return ttf::parse_font(ui2::text::read_font_file(ui2::assets::asset_path(asset)));
}

// Takes the first named or bundled family in the stack, else the spec's own family. The result is
// a view into the spec.
std::string_view rule_family(const ui2::text::FontSpec& spec) {
    for (const ui2::text::FontStackEntry& e : spec.family_stack) {
        if (e.kind == ui2::text::FontStackKind::Family || e.kind == ui2::text::FontStackKind::Bundled) return e.name;
    }
    return spec.family;
}

std::string_view weight_text(ui2::text::FontWeight weight) {
    if (weight == ui2::text::FontWeight::SemiBold) return "600";
    if (weight == ui2::text::FontWeight::Bold) return "700";
    return "400";
}

void append_hex(std::string& out, std::uint32_t value) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
    out.append(buffer, static_cast<std::size_t>(n));
}

// A coverage face, read and parsed only once a code point needs it.
struct Fallback {
    const ui2::text::FontSpec* spec = nullptr;
    // Set before loading, so a face that fails to load is not read again for every code point.
    bool tried = false;
    std::optional<ttf::TrueTypeFont> font;
    std::vector<std::uint32_t> code_points;

    bool covers(std::uint32_t cp) {
        if (!tried) {
            tried = true;
            font = load_face(
                ui2::text::find_face_file(*spec, {ui2::text::FontWeight::Regular, ui2::text::FontSlant::Upright}).file);
        }
        // Glyph 0 is the TrueType missing-glyph entry, so it counts as not covered.
        return font && font->glyph_for(cp) != 0;
    }
};

}  // namespace

void note_font_text(FontUsageMap& usage, const ui2::text::FontSpec& spec, ui2::text::FaceStyle style,
                    std::string_view text) {
    const ui2::text::FaceChoice face = ui2::text::find_face_file(spec, style);
    if (face.file.empty()) return;
    auto it = usage.find(face.file);
    if (it == usage.end()) it = usage.emplace(std::string(face.file), FontUsage{}).first;
    // Calls that resolve to the same file share one entry: the last spec and style win, while code
    // points add up.
    it->second.spec = &spec;
    it->second.style = style;
    if (face.substituted) {
        // The rule describes the face file, not the request it stands in for.
        for (const ui2::text::FontSpecFace& f : spec.faces) {
            // If a bold request is answered by a regular face file, the rule declares that file's
            // own weight.
            if (f.file == face.file) it->second.style = {f.weight, f.italic};
        }
    }
    for (std::size_t pos = 0; pos < text.size();) {
        const util::DecodedCodePoint d = util::decode_utf8(text, pos);
        // Invalid bytes are recorded as the replacement character U+FFFD.
        it->second.code_points.insert(d.valid ? d.code_point : 0xFFFDu);
        pos += d.length;
    }
}

// Expects ascending code points without duplicates, since only neighbours that differ by one are
// joined. The values 65, 66, 67 and 97 become "U+41-43,U+61". An empty list gives no rule at all.
std::string build_font_face_rule(const ttf::TrueTypeFont& font, std::string_view family, std::string_view weight,
                                 bool italic, const std::vector<std::uint32_t>& code_points) {
    if (code_points.empty()) return {};
    std::string ranges;
    for (std::size_t i = 0; i < code_points.size();) {
        std::size_t j = i;
        while (j + 1 < code_points.size() && code_points[j + 1] == code_points[j] + 1) ++j;
        if (!ranges.empty()) ranges += ',';
        ranges += "U+";
        append_hex(ranges, code_points[i]);
        if (j > i) {
            ranges += '-';
            append_hex(ranges, code_points[j]);
        }
        i = j + 1;
    }
    const std::vector<std::uint8_t> subset = ttf::subset_font(font, code_points);
    std::string rule = "@font-face{font-family:\"";
    rule += family;
    rule += "\";font-style:";
    rule += italic ? "italic" : "normal";
    rule += ";font-weight:";
    rule += weight;
    rule += ";unicode-range:";
    rule += ranges;
    rule += ";src:url(data:font/ttf;base64,";
    rule += ui2::assets::encode_base64(subset.data(), subset.size());
    rule += ") format(\"truetype\")}\n";
    return rule;
}

std::string build_embedded_font_css(const FontUsageMap& usage) {
    std::vector<Fallback> fallbacks;
    for (const ui2::text::FontSpec& spec : ui2::text::coverage_font_specs()) {
        Fallback& fallback = fallbacks.emplace_back();
        fallback.spec = &spec;
    }

    std::string css;
    for (const auto& [path, entry] : usage) {
        if (entry.spec == nullptr) continue;
        const auto font = load_face(path);
        // A face that cannot be loaded is skipped together with its code points.
        if (!font) continue;
        std::vector<std::uint32_t> own;
        for (std::uint32_t cp : entry.code_points) {
            if (font->glyph_for(cp) != 0) {
                own.push_back(cp);
                continue;
            }
            // The first coverage font with a glyph takes the code point, so it is not embedded
            // twice. One that no font covers appears in no rule.
            for (Fallback& f : fallbacks) {
                if (f.covers(cp)) {
                    f.code_points.push_back(cp);
                    break;
                }
            }
        }
        css += build_font_face_rule(*font, rule_family(*entry.spec), weight_text(entry.style.weight),
                                    entry.style.italic == ui2::text::FontSlant::Italic, own);
    }
    for (Fallback& f : fallbacks) {
        // Several faces may have passed on the same code point, in no common order, so the list is
        // sorted and made unique as the range builder needs.
        std::sort(f.code_points.begin(), f.code_points.end());
        f.code_points.erase(std::unique(f.code_points.begin(), f.code_points.end()), f.code_points.end());
        // The weight range lets this one regular face serve every weight from 100 to 900.
        if (f.font) css += build_font_face_rule(*f.font, rule_family(*f.spec), "100 900", false, f.code_points);
    }
    return css;
}

}  // namespace app::export_utils
