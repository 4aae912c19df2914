#include "ui2/text/font_spec.hpp"

#include <array>
#include <cctype>

#include "ui2/assets/asset_path.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"

namespace ui2::text {

namespace {

constexpr std::array<std::string_view, 4> kInterAliases{"Inter", "sans-serif", "Arial", "Helvetica"};
constexpr std::array<std::string_view, 7> kFiraAliases{"Fira Code", "FiraCode", "monospace", "Courier",
                                                       "Courier New", "Consolas", "Menlo"};

// A family, the bundled fallback, the platform's CJK and emoji families, then a generic keyword.
constexpr std::array<FontStackEntry, 9> stack_for(std::string_view family, std::string_view generic) {
    return {{{family, FontStackKind::Family},
             {"DejaVu Sans Mono", FontStackKind::Bundled},
             {"Noto Sans CJK SC", FontStackKind::Platform},
             {"PingFang SC", FontStackKind::Platform},
             {"Microsoft YaHei", FontStackKind::Platform},
             {"Apple Color Emoji", FontStackKind::Platform},
             {"Segoe UI Emoji", FontStackKind::Platform},
             {"Noto Color Emoji", FontStackKind::Platform},
             {generic, FontStackKind::Generic}}};
}

constexpr std::array<FontStackEntry, 9> kInterStack = stack_for("Inter", "sans-serif");
constexpr std::array<FontStackEntry, 9> kFiraStack = stack_for("Fira Code", "monospace");
constexpr std::array<FontStackEntry, 1> kDejaVuStack{{{"DejaVu Sans Mono", FontStackKind::Bundled}}};

constexpr std::array<FontSpecFace, 5> kInterFaces{
    {{FontWeight::Regular, FontSlant::Upright, "fonts/Inter/Inter_18pt-Regular.ttf"},
     {FontWeight::Bold, FontSlant::Upright, "fonts/Inter/Inter_18pt-Bold.ttf"},
     {FontWeight::Regular, FontSlant::Italic, "fonts/Inter/Inter_18pt-Italic.ttf"},
     {FontWeight::Bold, FontSlant::Italic, "fonts/Inter/Inter_18pt-BoldItalic.ttf"},
     {FontWeight::SemiBold, FontSlant::Upright, "fonts/Inter/Inter_18pt-SemiBold.ttf"}}};
constexpr std::array<FontSpecFace, 2> kFiraFaces{
    {{FontWeight::Regular, FontSlant::Upright, "fonts/firacode/FiraCode-Regular.ttf"},
     {FontWeight::Bold, FontSlant::Upright, "fonts/firacode/FiraCode-Bold.ttf"}}};
constexpr std::array<FontSpecFace, 1> kDejaVuFaces{
    {{FontWeight::Regular, FontSlant::Upright, "fonts/dejavu/DejaVuSansMono.ttf"}}};

const std::array<FontSpec, 3> kBuiltinSpecs{{
    {FontRole::ui, 0, 0, false, "Inter", kInterAliases, kInterStack, kInterFaces},
    {FontRole::monospace, 0, 0, false, "Fira Code", kFiraAliases, kFiraStack, kFiraFaces},
    {FontRole::monospace, 0, 0, true, "DejaVu Sans Mono", {}, kDejaVuStack, kDejaVuFaces},
}};

std::string_view trim_family(std::string_view s) {
    auto strip = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    while (!s.empty() && strip(s.front())) s.remove_prefix(1);
    while (!s.empty() && strip(s.back())) s.remove_suffix(1);
    return s;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ascii_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

std::string default_asset_path(std::string_view name) { return ui2::assets::asset_path(name); }

}  // namespace

std::span<const FontSpec> builtin_font_specs() { return kBuiltinSpecs; }

std::span<const FontSpec> coverage_font_specs() { return std::span<const FontSpec>(kBuiltinSpecs).subspan(2, 1); }

const FontSpec* find_spec_by_role(std::span<const FontSpec> specs, FontRole role) {
    for (const FontSpec& s : specs) {
        if (!s.coverage_only && s.role == role) return &s;
    }
    return nullptr;
}

const FontSpec* find_spec_by_family(std::span<const FontSpec> specs, std::string_view families) {
    std::size_t start = 0;
    while (start <= families.size()) {
        std::size_t comma = families.find(',', start);
        if (comma == std::string_view::npos) comma = families.size();
        const std::string_view piece = trim_family(families.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        for (const FontSpec& s : specs) {
            if (s.coverage_only) continue;
            if (equals_ascii_ci(piece, s.family)) return &s;
            for (std::string_view alias : s.aliases) {
                if (equals_ascii_ci(piece, alias)) return &s;
            }
        }
    }
    return nullptr;
}

const FontSpec* find_spec_by_font(std::span<const FontSpec> specs, const FontManager& fonts, FontHandle font) {
    const std::string path = fonts.source_path(font);
    if (path.empty()) return nullptr;
    for (const FontSpec& s : specs) {
        for (const FontSpecFace& f : s.faces) {
            if (!f.file.empty() && std::string_view(path).ends_with(f.file)) return &s;
        }
    }
    return nullptr;
}

FaceChoice find_face_file(const FontSpec& spec, FaceStyle style) {
    for (const FontSpecFace& f : spec.faces) {
        if (f.weight == style.weight && f.italic == style.italic) return {f.file, false};
    }
    static constexpr FontWeight kSemibold[] = {FontWeight::SemiBold, FontWeight::Bold, FontWeight::Regular};
    static constexpr FontWeight kBold[] = {FontWeight::Bold, FontWeight::Regular};
    static constexpr FontWeight kRegular[] = {FontWeight::Regular};
    std::span<const FontWeight> order = kRegular;
    if (style.weight == FontWeight::SemiBold) order = kSemibold;
    if (style.weight == FontWeight::Bold) order = kBold;
    for (FontWeight weight : order) {
        for (const FontSpecFace& f : spec.faces) {
            if (f.italic == FontSlant::Upright && f.weight == weight) return {f.file, true};
        }
    }
    return {};
}

FaceFiles face_files(const FontSpec& spec) {
    FaceFiles out;
    out.regular = std::string(find_face_file(spec, {FontWeight::Regular, FontSlant::Upright}).file);
    out.bold = std::string(find_face_file(spec, {FontWeight::Bold, FontSlant::Upright}).file);
    out.italic = std::string(find_face_file(spec, {FontWeight::Regular, FontSlant::Italic}).file);
    out.bold_italic = std::string(find_face_file(spec, {FontWeight::Bold, FontSlant::Italic}).file);
    out.semibold = std::string(find_face_file(spec, {FontWeight::SemiBold, FontSlant::Upright}).file);
    return out;
}

std::string css_family_list(const FontSpec& spec) {
    std::string out;
    for (const FontStackEntry& e : spec.family_stack) {
        if (!out.empty()) out += ", ";
        const bool quote = e.name.find(' ') != std::string_view::npos;
        if (quote) out += '\'';
        out += e.name;
        if (quote) out += '\'';
    }
    return out;
}

std::string normalized_family_name(std::string_view name) {
    std::string out(trim_family(name));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

FontFamily load_font_family(const FaceFiles& files, FontManager& fonts, const PathResolver& resolve_path) {
    auto load = [&](const std::string& file) -> FontHandle {
        if (file.empty()) return {};
        return fonts.load_font_file(resolve_path(file));
    };
    FontFamily family;
    family.regular = load(files.regular);
    family.bold = load(files.bold);
    family.italic = load(files.italic);
    family.bold_italic = load(files.bold_italic);
    family.semibold = load(files.semibold);
    return family;
}

FontFamilies load_font_families(FontManager& fonts, std::span<const FontSpec> specs,
                                const PathResolver& resolve_path) {
    FontFamilies out;
    auto family_of = [&](FontRole role) -> FontFamily {
        const FontSpec* spec = find_spec_by_role(specs, role);
        if (spec == nullptr || spec->no_load != 0) return {};
        return load_font_family(face_files(*spec), fonts, resolve_path);
    };
    out.ui = family_of(FontRole::ui);
    out.monospace = family_of(FontRole::monospace);
    return out;
}

FontFamilies load_bundled_fonts(FontManager& fonts) {
    const PathResolver resolver = default_asset_path;
    FontFamilies out;
    out.ui = load_font_family(face_files(kBuiltinSpecs[0]), fonts, resolver);
    out.monospace = load_font_family(face_files(kBuiltinSpecs[1]), fonts, resolver);
    return out;
}

void load_coverage_fonts(FontManager& fonts, TextLayoutEngine& engine, std::span<const FontSpec> specs,
                         const PathResolver& resolve_path) {
    std::vector<FontHandle> chain;
    for (const FontSpec& s : specs) {
        if (!s.coverage_only || s.no_load != 0) continue;
        for (const FontSpecFace& f : s.faces) {
            if (f.weight == FontWeight::Regular && f.italic == FontSlant::Upright) {
                if (!f.file.empty()) chain.push_back(fonts.load_font_file(resolve_path(f.file)));
                break;
            }
        }
    }
    engine.set_coverage_chain(chain.data(), chain.size());
}

void load_coverage_fallback(FontManager& fonts, TextLayoutEngine& engine) {
    load_coverage_fonts(fonts, engine, kBuiltinSpecs, default_asset_path);
}

}  // namespace ui2::text
