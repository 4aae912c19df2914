/*
 * Keeps parsed texts and finished layouts in two maps, so that a label drawn again need not be
 * parsed or laid out again. A request becomes a key of string_view form with its hash already
 * computed, and the map is searched with that. Entries record the generation of their last use,
 * which begin_generation goes by when it drops old ones. Because the width is part of the layout
 * key only, one parsed text can serve layouts of several widths.
 */
#pragma once

// The cache of parsed and laid-out rich labels.

#include "diagram/label_text_format.hpp"
#include "diagram/style/rich_layout.hpp"
#include "diagram/style/rich_text.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace diagram {

RichText parse_rich_text(LabelTextFormat format, std::string_view text, int base_size);
RichTextLayout parse_and_lay_out_rich_text(LabelTextFormat format, std::string_view text,
                                           const RichTextLayoutOptions& options, float max_width);

// Cache keys carry their hash; the string_view forms find entries without
// copying the text.
template <class Text>
struct BasicRichTextParseKey {
    Text text;
    LabelTextFormat format = LabelTextFormat::Plain;
    int base_size = 0;
    // Whoever builds the key must fill this in, since the map's hasher returns it unchanged. It
    // also takes part in equality, so equal texts with different stored hashes count as different
    // keys.
    std::size_t hash = 0;
    bool operator==(const BasicRichTextParseKey&) const = default;
};
using RichTextParseKey = BasicRichTextParseKey<std::string>;
using RichTextParseKeyView = BasicRichTextParseKey<std::string_view>;

template <class Text>
struct BasicRichTextLayoutKey {
    Text text;
    LabelTextFormat format = LabelTextFormat::Plain;
    std::uint8_t font_role = 0;
    std::int32_t font_size = 0;
    float line_spacing = 0.0f;
    std::uint8_t face = 0;
    // Compared exactly, so widths 120 and 120.5 make two entries. A NaN equals nothing, itself
    // included, and would never find its entry again.
    float max_width = 0.0f;
    std::size_t hash = 0;
    bool operator==(const BasicRichTextLayoutKey&) const = default;
};
using RichTextLayoutKey = BasicRichTextLayoutKey<std::string>;
using RichTextLayoutKeyView = BasicRichTextLayoutKey<std::string_view>;

struct RichTextParseKeyHash {
    using is_transparent = void;
    // Both overloads must give the same number for the same content; otherwise a view key would
    // search the wrong bucket and miss the stored entry.
    std::size_t operator()(const RichTextParseKey& key) const noexcept { return key.hash; }
    std::size_t operator()(const RichTextParseKeyView& key) const noexcept { return key.hash; }
    // The hash of a key from the hash of its text bytes and its other fields.
    static std::size_t combine(std::size_t text_hash, const RichTextParseKeyView& key) noexcept;
};
struct RichTextLayoutKeyHash {
    using is_transparent = void;
    std::size_t operator()(const RichTextLayoutKey& key) const noexcept { return key.hash; }
    std::size_t operator()(const RichTextLayoutKeyView& key) const noexcept { return key.hash; }
    // The text hash comes in ready made, so one pass over a long label can serve both its parse
    // key and its layout key.
    static std::size_t combine(std::size_t text_hash, const RichTextLayoutKeyView& key) noexcept;
};
struct RichTextParseKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
        // The cheap fields are compared first, so text bytes are read only when all else agrees.
        // Equal hashes alone prove nothing, as two texts can collide.
        return a.hash == b.hash && a.format == b.format && a.base_size == b.base_size &&
               std::string_view(a.text) == std::string_view(b.text);
    }
};
struct RichTextLayoutKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
        return a.hash == b.hash && a.format == b.format && a.font_role == b.font_role && a.font_size == b.font_size &&
               a.line_spacing == b.line_spacing && a.face == b.face && a.max_width == b.max_width &&
               std::string_view(a.text) == std::string_view(b.text);
    }
};

class RichTextCache {
public:
    // The reference points into the map. Later insertions leave it valid, even on a rehash, but it
    // dies with its entry, so do not keep it across begin_generation or clear.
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

    // Takes a finished key, so a caller that already has the hash does not compute it again.
    const RichText& parse(const RichTextParseKeyView& key);

    // Stored keys own their text, so the caller's string_view need not outlive the call.
    std::unordered_map<RichTextParseKey, ParseEntry, RichTextParseKeyHash, RichTextParseKeyEqual> parsed_;
    std::unordered_map<RichTextLayoutKey, LayoutEntry, RichTextLayoutKeyHash, RichTextLayoutKeyEqual> laid_out_;
    std::uint32_t generation_ = 0;
};

// With a cache: the cached layout, the caller's record untouched. Without:
// the layout moved into `scratch`, whose address is returned.
const RichTextLayout* lay_out_rich_text(RichTextCache* cache, LabelTextFormat format, std::string_view text,
                                        const RichTextLayoutOptions& options, RichTextLayout& scratch,
                                        float max_width);

}  // namespace diagram
