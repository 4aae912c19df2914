#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui2/render_context/types.hpp"
#include "ui2/text/font_manager.hpp"

namespace ui2 {

// Height of a block of `lines` lines: 0 below one line, else ascender +
// descender + line advance x (lines - 1).
float text_block_height(const text::FontMetrics& metrics, int lines, float line_spacing);
// Distance between consecutive baselines.
float line_advance(const text::FontMetrics& metrics, float line_spacing);

}  // namespace ui2

namespace ui2::text {

class IGlyphProvider;

struct LayoutStyle {
    FontHandle family;
    std::vector<FontHandle> fallbacks;  // replaced by the coverage chain on resolution
    int size_px = 16;
    float line_spacing = 1.0f;
    float max_width = 0.0f;  // above 0: word-wrap at this width
    TextAlign h_align = TextAlign::Start;
    TextAlign v_align = TextAlign::Start;
    float tab_width = 0.0f;  // 0 or below: four space advances
    uint8_t break_words = 0;
    int load_flags = 0;
    int chain_generation = 0;
};

struct ShapedGlyph {
    uint32_t glyph_id = 0;
    float x_offset = 0.0f;  // kerning plus tab expansion before the glyph
    float y_offset = 0.0f;
    float x_advance = 0.0f;
    float y_advance = 0.0f;
    uint32_t codepoint = 0;
    uint32_t cluster = 0;  // byte offset from the start of the line
    FontHandle font;
};

struct GlyphRun {
    FontHandle font;
    int size_px = 0;
    std::vector<ShapedGlyph> glyphs;
    float width = 0.0f;
    int line_index = 0;
};

struct LineBox {
    int start = 0;
    int length = 0;
    float ascent = 0.0f;
    float descent = 0.0f;
    float baseline = 0.0f;

    friend bool operator==(const LineBox&, const LineBox&) = default;
};

struct TextLayout {
    std::vector<GlyphRun> runs;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<float> line_widths;
    int line_count = 0;
    std::vector<LineBox> lines;
    uint32_t text_length = 0;
};

// The face and glyph chosen for one code point.
struct GlyphChoice {
    FontHandle font;
    uint32_t glyph = 0;
};

// Shapes UTF-8 text into lines of positioned glyphs: one glyph per scalar
// value, left to right, same-face kerning, tab stops, coverage fallback.
class TextLayoutEngine {
public:
    static constexpr std::size_t kMaxCoverageFonts = 2;
    static constexpr std::size_t kGlyphCacheLimit = 4096;

    explicit TextLayoutEngine(FontManager& fonts);

    FontManager& font_manager() noexcept { return fonts_; }
    const FontManager& font_manager() const noexcept { return fonts_; }

    void set_glyph_provider(IGlyphProvider* provider) noexcept { provider_ = provider; }
    IGlyphProvider* glyph_provider() const noexcept { return provider_; }
    void set_default_load_flags(int flags) noexcept { default_load_flags_ = flags; }
    int default_load_flags() const noexcept { return default_load_flags_; }
    int load_flags() const;

    std::span<const FontHandle> coverage_chain() const noexcept { return coverage_chain_; }
    void set_coverage_chain(const FontHandle* fonts, std::size_t count);
    int chain_generation() const noexcept { return chain_generation_; }

    LayoutStyle resolve_style(const LayoutStyle& style) const;
    void trim_glyph_cache();

    TextLayout layout(std::string_view text, const LayoutStyle& style);
    TextLayout layout_lines(std::string_view text, const LayoutStyle& style);
    std::pair<float, float> measure(std::string_view text, const LayoutStyle& style);

    // Per-character font choice, keyed by family index, chain generation and code point.
    std::unordered_map<uint64_t, GlyphChoice, std::hash<uint64_t>>& glyph_cache() noexcept { return glyph_cache_; }
    std::size_t glyph_cache_size() const noexcept { return glyph_cache_.size(); }

    // Code points shaped by rich runs and by wrapping, for tests that count work.
    uint64_t shaped_codepoint_count = 0;

private:
    TextLayout layout_impl(std::string_view text, const LayoutStyle& style, bool keep_glyphs);
    void wrap(std::string_view text, const LayoutStyle& style, TextLayout& result, bool with_glyphs);

    FontManager& fonts_;
    IGlyphProvider* provider_ = nullptr;
    int default_load_flags_ = 0;
    std::vector<FontHandle> coverage_chain_;
    int chain_generation_ = 0;
    std::unordered_map<uint64_t, GlyphChoice, std::hash<uint64_t>> glyph_cache_;
};

// Decodes one scalar at `cursor` (< end) and advances it; malformed input
// gives U+FFFD. At or past the end: U+FFFD, cursor unchanged.
uint32_t utf8_decode(const char*& cursor, const char* end);

// Paragraphs split at LF, CR LF and lone CR; always at least one.
std::vector<std::string_view> split_paragraphs(std::string_view text);

// Shaping constants of one call over a resolved style.
struct ShapingContext {
    TextLayoutEngine* engine = nullptr;
    const LayoutStyle* style = nullptr;
    int size_px = 2;       // quantised
    uint32_t load_flags = 0;
    float tab_interval = 0.0f;
};
ShapingContext make_shaping_context(TextLayoutEngine& engine, const LayoutStyle& resolved);

// Width of one paragraph without producing glyphs (trailing tabs included).
float measure_line_width(std::string_view paragraph, const LayoutStyle& resolved, const ShapingContext& ctx);

// The face that draws a code point: the family, then the coverage chain, else
// glyph 0 of the family. Cached in the engine; a miss everywhere is reported once.
GlyphChoice lookup_glyph(TextLayoutEngine& engine, const LayoutStyle& resolved, uint32_t codepoint);
FontHandle find_glyph_uncached(const FontManager& fonts, const LayoutStyle& style, uint32_t codepoint,
                               uint32_t& glyph_out);

}  // namespace ui2::text
