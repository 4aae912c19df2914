#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ui2/render_context/types.hpp"

namespace ui2::text {

class FontManager;
class TextLayoutEngine;

// What a family is for.
enum class FontRole : uint8_t { ui = 0, monospace = 1 };

// Weight class and slant of a face.
enum class FontWeight : uint8_t { Regular = 0, SemiBold = 1, Bold = 2 };
enum class FontSlant : uint8_t { Upright = 0, Italic = 1 };


struct FaceStyle {
    FontWeight weight = FontWeight::Regular;
    FontSlant italic = FontSlant::Upright;

    // Weight in the low byte, slant in the high byte.
    constexpr uint16_t value() const noexcept {
        return static_cast<uint16_t>(static_cast<unsigned>(weight) | (static_cast<unsigned>(italic) << 8));
    }
    friend constexpr bool operator==(const FaceStyle&, const FaceStyle&) = default;
};

// Where a family of a vector-output font list comes from: the family itself,
// shipped with the program, the platform, or a generic keyword.
enum class FontStackKind : uint8_t { Family = 0, Bundled = 1, Platform = 2, Generic = 3 };

// One family of a vector-output font list.
struct FontStackEntry {
    std::string_view name;
    FontStackKind kind = FontStackKind::Family;
};

struct FontSpecFace {
    FontWeight weight = FontWeight::Regular;
    FontSlant italic = FontSlant::Upright;
    std::string_view file;  // relative to the asset folder
};

// Static description of one font family; all views point at static storage.
struct FontSpec {
    FontRole role = FontRole::ui;
    uint8_t no_load = 0;
    uint8_t reserved = 0;
    bool coverage_only = false;
    std::string_view family;
    std::span<const std::string_view> aliases;
    std::span<const FontStackEntry> family_stack;
    std::span<const FontSpecFace> faces;
};

// Five faces of one family; a null handle means the face is missing.
struct FontFamily {
    FontHandle regular;
    FontHandle bold;
    FontHandle italic;
    FontHandle bold_italic;
    FontHandle semibold;

    friend constexpr bool operator==(const FontFamily&, const FontFamily&) = default;
};

struct FontFamilies {
    FontFamily ui;
    FontFamily monospace;
};

using PathResolver = std::function<std::string(std::string_view)>;

// First usable family of each role, loaded as file fonts.
FontFamilies load_font_families(FontManager& fonts, std::span<const FontSpec> specs,
                                const PathResolver& resolve_path);

// The built-in specs: "Inter" (ui), "Fira Code" (monospace) and the
// coverage-only "DejaVu Sans Mono".
std::span<const FontSpec> builtin_font_specs();
std::span<const FontSpec> coverage_font_specs();

const FontSpec* find_spec_by_role(std::span<const FontSpec> specs, FontRole role);
// A comma-separated family list; pieces are trimmed of blanks and quotes and
// compared without regard to ASCII case. Coverage-only specs are skipped.
const FontSpec* find_spec_by_family(std::span<const FontSpec> specs, std::string_view families);
const FontSpec* find_spec_by_font(std::span<const FontSpec> specs, const FontManager& fonts,
                                  FontHandle font);

struct FaceChoice {
    std::string_view file;
    bool substituted = false;
};
FaceChoice find_face_file(const FontSpec& spec, FaceStyle style);

struct FaceFiles {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string bold_italic;
    std::string semibold;
};
FaceFiles face_files(const FontSpec& spec);

std::string css_family_list(const FontSpec& spec);
std::string normalized_family_name(std::string_view name);

FontFamily load_font_family(const FaceFiles& files, FontManager& fonts, const PathResolver& resolve_path);
FontFamilies load_bundled_fonts(FontManager& fonts);
void load_coverage_fonts(FontManager& fonts, TextLayoutEngine& engine, std::span<const FontSpec> specs,
                         const PathResolver& resolve_path);
void load_coverage_fallback(FontManager& fonts, TextLayoutEngine& engine);

}  // namespace ui2::text
