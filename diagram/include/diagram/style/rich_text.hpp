#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/style/font_spec.hpp"

namespace diagram {

// One run of label text in one style.
struct RichSpan {
    std::string text;
    std::optional<glm::vec4> color;
    std::optional<TextFace> face;
    std::optional<int> size;
    bool monospace = false;
    bool underline = false;
    bool strike = false;
    bool wave = false;
    std::optional<glm::vec4> decoration_color;
    int baseline_shift = 0;  // positive moves the run down
    std::optional<glm::vec4> background;
    std::string icon;   // "openiconic-..." or "emoji-..."
    std::string image;  // source as written
    std::string link;

    // Everything but the text.
    bool same_style(const RichSpan& other) const noexcept;

    friend bool operator==(const RichSpan&, const RichSpan&) = default;
};

// Placeholder text of icon, image and sprite spans (U+25A1).
inline constexpr const char* kRichPlaceholder = "\xE2\x96\xA1";

enum class RichBlockKind : std::uint8_t {
    Paragraph = 0,
    Bullet = 1,
    Numbered = 2,
    Heading = 3,
    Separator = 4,
    TableRow = 5,
};

enum class SeparatorStyle : std::uint8_t { Single = 0, Double = 1, Dotted = 2 };

struct RichTableCell {
    std::vector<RichSpan> spans;
    bool header = false;
    std::optional<glm::vec4> background;

    friend bool operator==(const RichTableCell&, const RichTableCell&) = default;
};

struct RichBlock {
    RichBlockKind kind = RichBlockKind::Paragraph;
    int level = 0;   // list depth, or heading level 1..4
    int number = 0;  // ordinal of a numbered item within its level
    SeparatorStyle separator = SeparatorStyle::Single;
    std::vector<RichSpan> spans;  // a separator's title; empty for table rows
    std::vector<RichTableCell> cells;

    friend bool operator==(const RichBlock&, const RichBlock&) = default;
};

// One block per source line.
using RichText = std::vector<RichBlock>;

// Only unstyled paragraphs.
bool is_plain_rich_text(const RichText& text) noexcept;
// Span texts of each block, blocks joined by "\n"; table cells give nothing.
std::string rich_text_to_plain(const RichText& text);

// The icons named in the texts of spans ("fa:fa-user", find_label_icons)
// become icon spans of their own in the span's style. Spans that already are
// icons, images or links stay as they are.
void split_label_icons(RichText& text);
// Plain label text as one unstyled paragraph per line, its icon names split
// off as icon spans.
RichText plain_label_rich_text(std::string_view text);

}  // namespace diagram
