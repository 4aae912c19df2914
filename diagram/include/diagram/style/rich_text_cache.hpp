#pragma once

// Label text formats, and the cache of parsed and laid-out rich labels.

#include "diagram/style/rich_layout.hpp"
#include "diagram/style/rich_text.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace diagram {

enum class LabelTextFormat : std::uint8_t {
    Plain = 0,
    Creole = 1,
    Markdown = 2,
    MermaidClass = 3,
    MermaidEr = 4,
    MermaidState = 5,
};

// Any format but plain.
constexpr bool is_rich_text_format(std::uint8_t format) noexcept { return format != 0; }

RichText parse_rich_text(LabelTextFormat format, std::string_view text, int base_size);
RichTextLayout parse_and_lay_out_rich_text(LabelTextFormat format, std::string_view text,
                                           const RichTextLayoutOptions& options, float max_width);

struct RichTextParseKey {
    std::string text;
    LabelTextFormat format = LabelTextFormat::Plain;
    int base_size = 0;
    bool operator==(const RichTextParseKey&) const = default;
};

struct RichTextLayoutKey {
    std::string text;
    LabelTextFormat format = LabelTextFormat::Plain;
    std::uint8_t font_role = 0;
    std::int32_t font_size = 0;
    float line_spacing = 0.0f;
    std::uint8_t face = 0;
    float max_width = 0.0f;
    bool operator==(const RichTextLayoutKey&) const = default;
};

struct RichTextParseKeyHash {
    std::size_t operator()(const RichTextParseKey& key) const noexcept;
};
struct RichTextLayoutKeyHash {
    std::size_t operator()(const RichTextLayoutKey& key) const noexcept;
};

class RichTextCache {
public:
    const RichText& parse(LabelTextFormat format, std::string_view text, int base_size);
    const RichTextLayout& lay_out(LabelTextFormat format, std::string_view text, const RichTextLayoutOptions& options,
                                  float max_width);
    // Once per drawn frame; beyond 4096 entries, those unused for a frame go.
    void begin_generation();
    void clear();

    std::size_t parse_entries() const noexcept { return parsed_.size(); }
    std::size_t layout_entries() const noexcept { return laid_out_.size(); }
    std::uint32_t generation() const noexcept { return generation_; }

    static constexpr std::size_t kKeepAllUpTo = 4096;

private:
    struct ParseEntry {
        RichText text;
        std::uint32_t last_use = 0;
    };
    struct LayoutEntry {
        RichTextLayout layout;
        std::uint32_t last_use = 0;
    };

    std::unordered_map<RichTextParseKey, ParseEntry, RichTextParseKeyHash> parsed_;
    std::unordered_map<RichTextLayoutKey, LayoutEntry, RichTextLayoutKeyHash> laid_out_;
    std::uint32_t generation_ = 0;
    RichTextParseKey parse_probe_;
    RichTextLayoutKey layout_probe_;
};

// With a cache: the cached layout, the caller's record untouched. Without:
// the layout moved into `scratch`, whose address is returned.
const RichTextLayout* lay_out_rich_text(RichTextCache* cache, LabelTextFormat format, std::string_view text,
                                        const RichTextLayoutOptions& options, RichTextLayout& scratch,
                                        float max_width);

}  // namespace diagram
