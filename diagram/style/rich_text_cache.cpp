/*
 * Parses label text with the parser its format calls for, lays it out, and keeps both results in
 * hash maps. A layout lookup that misses goes through the parse map, so layouts that differ only
 * in width share one parse. Lookups stamp entries with the current generation, and
 * begin_generation drops those that have gone unused. The returned references point into the maps,
 * so they must not be kept across begin_generation or clear.
 */
#include "diagram/style/rich_text_cache.hpp"

#include "diagram/mermaid/markdown_rich_text.hpp"
#include "diagram/style/creole.hpp"

#include <functional>

namespace diagram {

namespace {

// The shifts of h make the result depend on the order of the calls, so a key's fields must be
// folded in one fixed order.
void fold(std::size_t& h, std::size_t v) noexcept { h ^= v + 0x9e3779b9 + (h << 6) + (h >> 2); }

// 0.0f and -0.0f compare equal, and equal keys must have equal hashes, so both give 0.
std::size_t float_hash(float value) noexcept { return value == 0.0f ? 0 : std::hash<float>{}(value); }

}  // namespace

// The text hash comes in ready-made so that lay_out can hash a long text once and use it for both
// of its keys.
std::size_t RichTextParseKeyHash::combine(std::size_t text_hash, const RichTextParseKeyView& key) noexcept {
    std::size_t h = text_hash;
    fold(h, static_cast<std::size_t>(key.format));
    // Going through unsigned keeps a negative size from being sign-extended when size_t is wider.
    fold(h, static_cast<std::size_t>(static_cast<unsigned>(key.base_size)));
    return h;
}

std::size_t RichTextLayoutKeyHash::combine(std::size_t text_hash, const RichTextLayoutKeyView& key) noexcept {
    std::size_t h = text_hash;
    fold(h, static_cast<std::size_t>(key.format));
    fold(h, static_cast<std::size_t>(static_cast<unsigned>(key.font_size)));
    fold(h, float_hash(key.line_spacing));
    fold(h, key.face);
    fold(h, key.font_role);
    fold(h, float_hash(key.max_width));
    return h;
}

RichText parse_rich_text(LabelTextFormat format, std::string_view text, int base_size) {
    switch (format) {
        case LabelTextFormat::Markdown: return mermaid::markdown_to_rich_text(text, base_size);
        case LabelTextFormat::MermaidClass:
        case LabelTextFormat::MermaidEr:
        case LabelTextFormat::MermaidState: return mermaid::label_format_to_rich_text(text, format, base_size);
        // A format without a case of its own is read as Creole.
        default: return parse_creole(text, base_size);
    }
}

// The path without a cache. It takes the font size as the base size, just as lay_out does, so both
// paths parse alike.
RichTextLayout parse_and_lay_out_rich_text(LabelTextFormat format, std::string_view text,
                                           const RichTextLayoutOptions& options, float max_width) {
    const RichText parsed = parse_rich_text(format, text, options.font_size);
    return compute_rich_text_layout(parsed, options, max_width);
}

const RichText& RichTextCache::parse(LabelTextFormat format, std::string_view text, int base_size) {
    RichTextParseKeyView key{text, format, base_size, 0};
    // The key starts with hash 0 because combine needs its other fields first; it does not read
    // the hash.
    key.hash = RichTextParseKeyHash::combine(std::hash<std::string_view>{}(text), key);
    return parse(key);
}

const RichText& RichTextCache::parse(const RichTextParseKeyView& key) {
    if (auto hit = parsed_.find(key); hit != parsed_.end()) {
        hit->second.last_use = generation_;
        return hit->second.text;
    }
    ParseEntry entry{parse_rich_text(key.format, key.text, key.base_size), generation_};
    // The lookup key only borrows the caller's text, so the stored key makes its own copy.
    RichTextParseKey stored{std::string(key.text), key.format, key.base_size, key.hash};
    return parsed_.emplace(std::move(stored), std::move(entry)).first->second.text;
}

const RichTextLayout& RichTextCache::lay_out(LabelTextFormat format, std::string_view text,
                                             const RichTextLayoutOptions& options, float max_width) {
    const std::size_t text_hash = std::hash<std::string_view>{}(text);
    // Two calls with equal keys share one layout, so an option that changes the layout has to be
    // part of the key.
    RichTextLayoutKeyView key{text,
                              format,
                              static_cast<std::uint8_t>(options.font_role),
                              options.font_size,
                              options.line_spacing,
                              static_cast<std::uint8_t>(options.face),
                              max_width,
                              0};
    key.hash = RichTextLayoutKeyHash::combine(text_hash, key);
    if (auto hit = laid_out_.find(key); hit != laid_out_.end()) {
        // Only the layout is stamped here. The parse entry behind it keeps its older stamp and may
        // be dropped first.
        hit->second.last_use = generation_;
        return hit->second.layout;
    }
    RichTextParseKeyView parse_key{text, format, options.font_size, 0};
    parse_key.hash = RichTextParseKeyHash::combine(text_hash, parse_key);
    const RichText& parsed = parse(parse_key);
    LayoutEntry entry{compute_rich_text_layout(parsed, options, max_width), generation_};
    RichTextLayoutKey stored{std::string(text), key.format,   key.font_role, key.font_size, key.line_spacing,
                             key.face,          key.max_width, key.hash};
    return laid_out_.emplace(std::move(stored), std::move(entry)).first->second.layout;
}

void RichTextCache::begin_generation() {
    ++generation_;
    // Small caches are never trimmed. At generation 0 the subtraction below would wrap to the
    // largest 32-bit value, so that round is skipped.
    if (parsed_.size() + laid_out_.size() <= kKeepAllUpTo || generation_ == 0) return;
    // Entries used in the generation that just ended survive: on moving from 7 to 8, a last use of
    // 7 stays and 6 goes.
    const std::uint32_t keep_from = generation_ - 1;
    std::erase_if(parsed_, [&](const auto& e) { return e.second.last_use < keep_from; });
    std::erase_if(laid_out_, [&](const auto& e) { return e.second.last_use < keep_from; });
}

void RichTextCache::clear() {
    parsed_.clear();
    laid_out_.clear();
}

// The result points into the cache, or at scratch when there is no cache, so it is never null.
// Scratch is left untouched when a cache is given.
const RichTextLayout* lay_out_rich_text(RichTextCache* cache, LabelTextFormat format, std::string_view text,
                                        const RichTextLayoutOptions& options, RichTextLayout& scratch,
                                        float max_width) {
    if (cache) return &cache->lay_out(format, text, options, max_width);
    scratch = parse_and_lay_out_rich_text(format, text, options, max_width);
    return &scratch;
}

}  // namespace diagram
