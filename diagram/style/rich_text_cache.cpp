#include "diagram/style/rich_text_cache.hpp"

#include "diagram/mermaid/markdown_rich_text.hpp"
#include "diagram/style/creole.hpp"

#include <functional>

namespace diagram {

namespace {

void fold(std::size_t& h, std::size_t v) noexcept { h ^= v + 0x9e3779b9 + (h << 6) + (h >> 2); }

std::size_t float_hash(float value) noexcept { return value == 0.0f ? 0 : std::hash<float>{}(value); }

}  // namespace

std::size_t RichTextParseKeyHash::operator()(const RichTextParseKey& key) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(key.text);
    fold(h, static_cast<std::size_t>(key.format));
    fold(h, static_cast<std::size_t>(static_cast<unsigned>(key.base_size)));
    return h;
}

std::size_t RichTextLayoutKeyHash::operator()(const RichTextLayoutKey& key) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(key.text);
    fold(h, static_cast<std::size_t>(key.format));
    fold(h, static_cast<std::size_t>(static_cast<unsigned>(key.font_size)));
    fold(h, float_hash(key.line_spacing));
    fold(h, key.face);
    fold(h, key.font_role);
    fold(h, float_hash(key.max_width));
    return h;
}

RichText parse_rich_text(LabelTextFormat format, std::string_view text, int base_size) {
    switch (static_cast<std::uint8_t>(format)) {
        case 2: return mermaid::markdown_to_rich_text(text, base_size);
        case 3:
        case 4:
        case 5: return mermaid::label_format_to_rich_text(text, static_cast<std::uint8_t>(format), base_size);
        default: return parse_creole(text, base_size);
    }
}

RichTextLayout parse_and_lay_out_rich_text(LabelTextFormat format, std::string_view text,
                                           const RichTextLayoutOptions& options, float max_width) {
    const RichText parsed = parse_rich_text(format, text, options.font_size);
    return compute_rich_text_layout(parsed, options, max_width);
}

const RichText& RichTextCache::parse(LabelTextFormat format, std::string_view text, int base_size) {
    parse_probe_.text.assign(text);
    parse_probe_.format = format;
    parse_probe_.base_size = base_size;
    if (auto hit = parsed_.find(parse_probe_); hit != parsed_.end()) {
        hit->second.last_use = generation_;
        return hit->second.text;
    }
    ParseEntry entry{parse_rich_text(format, text, base_size), generation_};
    return parsed_.emplace(parse_probe_, std::move(entry)).first->second.text;
}

const RichTextLayout& RichTextCache::lay_out(LabelTextFormat format, std::string_view text,
                                             const RichTextLayoutOptions& options, float max_width) {
    layout_probe_.text.assign(text);
    layout_probe_.format = format;
    layout_probe_.font_role = static_cast<std::uint8_t>(options.font_role);
    layout_probe_.font_size = options.font_size;
    layout_probe_.line_spacing = options.line_spacing;
    layout_probe_.face = static_cast<std::uint8_t>(options.face);
    layout_probe_.max_width = max_width;
    if (auto hit = laid_out_.find(layout_probe_); hit != laid_out_.end()) {
        hit->second.last_use = generation_;
        return hit->second.layout;
    }
    RichTextLayoutKey key = layout_probe_;
    const RichText& parsed = parse(format, text, options.font_size);
    LayoutEntry entry{compute_rich_text_layout(parsed, options, max_width), generation_};
    return laid_out_.emplace(std::move(key), std::move(entry)).first->second.layout;
}

void RichTextCache::begin_generation() {
    ++generation_;
    if (parsed_.size() + laid_out_.size() <= kKeepAllUpTo || generation_ == 0) return;
    const std::uint32_t keep_from = generation_ - 1;
    std::erase_if(parsed_, [&](const auto& e) { return e.second.last_use < keep_from; });
    std::erase_if(laid_out_, [&](const auto& e) { return e.second.last_use < keep_from; });
}

void RichTextCache::clear() {
    parsed_.clear();
    laid_out_.clear();
}

const RichTextLayout* lay_out_rich_text(RichTextCache* cache, LabelTextFormat format, std::string_view text,
                                        const RichTextLayoutOptions& options, RichTextLayout& scratch,
                                        float max_width) {
    if (cache) return &cache->lay_out(format, text, options, max_width);
    scratch = parse_and_lay_out_rich_text(format, text, options, max_width);
    return &scratch;
}

}  // namespace diagram
