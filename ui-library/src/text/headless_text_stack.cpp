/*
 * Bundles a font manager, a layout engine and a text measurer so that text can be laid out without
 * a glyph provider being set up here. Faces are loaded lazily: resolve builds a family from five
 * face_for calls, and both keep their results in tables. ensure_coverage_fallback separately loads
 * the fonts used for characters the main family lacks and hands them to the layout engine. A
 * process-wide counter tracks live stacks and warns when there are more than expected.
 */
#include "ui2/text/headless_text_stack.hpp"

#include <atomic>
#include <unordered_map>
#include <vector>

#include "ui2/core/log.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/font_file.hpp"
#include "ui2/text/glyph_provider.hpp"

namespace ui2::text {

namespace {

std::atomic<int> g_live_stacks{0};

}  // namespace

HeadlessTextStack::HeadlessTextStack(std::span<const FontSpec> specs, PathResolver resolve_path)
    : specs_(specs),
      resolve_path_(resolve_path ? std::move(resolve_path)
                                 : PathResolver([](std::string_view name) { return ui2::assets::asset_path(name); })),
      font_manager_(),
      layout_engine_(font_manager_),
      text_measure_(font_manager_, layout_engine_) {
    // With no provider attached, the engine falls back to these flags, so advances are those of
    // lightly hinted glyphs.
    layout_engine_.set_default_load_flags(RasterFlags{GlyphHinting::Light, false, false}.load_flags());
    // fetch_add returns the count before this stack, so the test below fires once before + 1
    // exceeds kExpectedMaxStacks.
    const int before = g_live_stacks.fetch_add(1);
    if (before > kExpectedMaxStacks - 1) {
        log::write_line(log::Level::Warn,
                    "HeadlessTextStack: {} stacks alive (expected at most {}) — a stack is meant to be owned per "
                    "thread, not per call",
                    g_live_stacks.load(), kExpectedMaxStacks);
    }
}

HeadlessTextStack::~HeadlessTextStack() { g_live_stacks.fetch_sub(1); }

int HeadlessTextStack::live_count() { return g_live_stacks.load(); }

FontHandle HeadlessTextStack::face_for(FontRole role, FaceStyle style) {
    const FaceKey key{role, style.weight, style.italic};
    if (auto it = face_table_.find(key); it != face_table_.end()) return it->second;
    FontHandle result;
    if (const FontSpec* spec = find_spec_by_role(specs_, role); spec != nullptr) {
        const FaceChoice choice = find_face_file(*spec, style);
        if (!choice.file.empty()) {
            const std::string path = resolve_path_(choice.file);
            const std::span<const uint8_t> bytes = read_font_file(path);
            if (!bytes.empty()) result = font_manager_.load_font_memory_view(path, bytes.data(), bytes.size());
        }
    }
    // Failures are stored too, as a default handle, so a missing or unreadable font file is not
    // looked up again on later calls.
    face_table_.emplace(key, result);
    return result;
}

const FontFamily& HeadlessTextStack::resolve(FontRole role) {
    if (auto it = family_table_.find(role); it != family_table_.end()) return it->second;
    FontFamily family;
    family.regular = face_for(role, {FontWeight::Regular, FontSlant::Upright});
    family.bold = face_for(role, {FontWeight::Bold, FontSlant::Upright});
    family.italic = face_for(role, {FontWeight::Regular, FontSlant::Italic});
    family.bold_italic = face_for(role, {FontWeight::Bold, FontSlant::Italic});
    family.semibold = face_for(role, {FontWeight::SemiBold, FontSlant::Upright});
    return family_table_.emplace(role, family).first->second;
}

void HeadlessTextStack::ensure_coverage_fallback() {
    if (coverage_loaded_) return;
    // Set before the loading starts, so an attempt that finds no fonts is not repeated.
    coverage_loaded_ = true;
    std::vector<FontHandle> chain;
    for (const FontSpec& spec : coverage_font_specs()) {
        const FaceChoice choice = find_face_file(spec, {FontWeight::Regular, FontSlant::Upright});
        if (choice.file.empty()) continue;
        const std::string path = resolve_path_(choice.file);
        const std::span<const uint8_t> bytes = read_font_file(path);
        // Order matters: glyph lookup walks the chain from the front and takes the first face that
        // has the character. Handles that failed to load may be pushed here, as set_coverage_chain
        // drops invalid ones.
        if (!bytes.empty()) chain.push_back(font_manager_.load_font_memory_view(path, bytes.data(), bytes.size()));
    }
    layout_engine_.set_coverage_chain(chain.data(), chain.size());
}

}  // namespace ui2::text
