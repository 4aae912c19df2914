#pragma once

// A parsed Markdown document: a tree of plain values. Blocks own their
// children and every string is a copy; nothing points into the source.
// The alternative order of Block and InlineRun is fixed: consumers dispatch
// on the index.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace ui2::md {

// A set of style bits; a nested construct ORs its bit into its surroundings.
enum class SpanStyle : uint16_t {
    None = 0,
    Bold = 0x0001,
    Italic = 0x0002,
    Underline = 0x0004,
    Strike = 0x0008,
    Subscript = 0x0010,
    Superscript = 0x0020,
    Mark = 0x0040,
    Samp = 0x0080,
    Kbd = 0x0100,
    Small = 0x0200,
    Big = 0x0400,
    Center = 0x0800,
};

constexpr SpanStyle operator|(SpanStyle a, SpanStyle b) noexcept {
    return static_cast<SpanStyle>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr SpanStyle operator&(SpanStyle a, SpanStyle b) noexcept {
    return static_cast<SpanStyle>(static_cast<uint16_t>(a) & static_cast<uint16_t>(b));
}
constexpr SpanStyle& operator|=(SpanStyle& a, SpanStyle b) noexcept { return a = a | b; }
// True when every bit of `bits` is set in `style`.
constexpr bool has_style(SpanStyle style, SpanStyle bits) noexcept { return (style & bits) == bits; }

struct PlainText {
    std::string text;
    bool operator==(const PlainText&) const = default;
};

// Text with at least one style bit.
struct StyledText {
    std::string text;
    SpanStyle style = SpanStyle::None;
    bool operator==(const StyledText&) const = default;
};

// Code shown verbatim, with the style of its surroundings.
struct CodeSpan {
    std::string text;
    SpanStyle style = SpanStyle::None;
    bool operator==(const CodeSpan&) const = default;
};

// One piece of a link's visible text; all pieces of one link share the url.
struct LinkSpan {
    std::string text;
    std::string url;
    SpanStyle style = SpanStyle::None;
    bool operator==(const LinkSpan&) const = default;
};

// A bare link written in angle brackets; the url is also its text.
struct AutoLink {
    std::string url;
    bool operator==(const AutoLink&) const = default;
};

// `link` is set when the image is part of a link's text. Width and height
// are the pixel sizes an HTML "img" asks for, 0 when not given.
struct ImageSpan {
    std::string alt;
    std::string src;
    std::optional<std::string> link;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ImageSpan&) const = default;
};

struct LineBreak {
    bool operator==(const LineBreak&) const = default;
};

using InlineRun = std::variant<PlainText, StyledText, CodeSpan, LinkSpan, AutoLink, ImageSpan, LineBreak>;

// The alternative indices of InlineRun.
enum class RunKind : uint8_t {
    Plain = 0,
    Styled = 1,
    Code = 2,
    Link = 3,
    AutoLink = 4,
    Image = 5,
    LineBreak = 6,
};
inline RunKind run_kind(const InlineRun& run) noexcept { return static_cast<RunKind>(run.index()); }

struct Block;

struct HeadingBlock {
    int32_t level = 1;    // 1..6; 1 or 2 when underlined
    bool setext = false;  // underlined with "=" or "-"
    std::vector<InlineRun> runs;
    bool operator==(const HeadingBlock&) const = default;
};

// A span of link definitions is a paragraph without runs.
struct ParagraphBlock {
    std::vector<InlineRun> runs;
    bool operator==(const ParagraphBlock&) const = default;
};

enum class CodeOrigin : uint8_t {
    Fenced = 0,
    Indented = 1,
    HtmlPre = 2,
};

struct CodeBlock {
    std::string info;  // first word of the fence's info string, or a "pre" block's language
    std::string text;  // lines joined by "\n", no final line end
    CodeOrigin origin = CodeOrigin::Fenced;
    bool operator==(const CodeBlock&) const = default;
};

struct ListItem {
    bool checked = false;  // false unless `task`
    bool task = false;
    std::vector<Block> children;
    bool operator==(const ListItem&) const;
};

struct ListBlock {
    bool ordered = false;
    int32_t start = 1;  // number of the first item; 1 when unordered
    std::vector<ListItem> items;
    bool operator==(const ListBlock&) const = default;
};

struct QuoteBlock {
    std::vector<Block> children;
    bool operator==(const QuoteBlock&) const;
};

struct RuleBlock {
    bool operator==(const RuleBlock&) const = default;
};

enum class TableAlign : uint8_t {
    Default = 0,  // also a colon at the start only
    Center = 1,
    Right = 2,
};

using TableCell = std::vector<InlineRun>;
using TableRow = std::vector<TableCell>;

// Every row has as many cells as the header, and there is one alignment per
// header cell.
struct TableBlock {
    std::vector<TableAlign> alignments;
    TableRow header;
    std::vector<TableRow> rows;
    bool operator==(const TableBlock&) const = default;
};

struct DetailsBlock {
    std::vector<InlineRun> summary;
    bool open = false;
    std::vector<Block> children;
    bool operator==(const DetailsBlock&) const;
};

// The alternative indices of Block.
enum class BlockKind : uint8_t {
    Heading = 0,
    Paragraph = 1,
    Code = 2,
    List = 3,
    Quote = 4,
    Rule = 5,
    Table = 6,
    Details = 7,
};

struct Block : std::variant<HeadingBlock, ParagraphBlock, CodeBlock, ListBlock, QuoteBlock, RuleBlock, TableBlock,
                            DetailsBlock> {
    using variant::variant;
    using variant::operator=;

    BlockKind kind() const noexcept { return static_cast<BlockKind>(index()); }
    const variant& as_variant() const noexcept { return *this; }
};

static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(BlockKind::Code), Block::variant>,
                             CodeBlock> &&
              std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(BlockKind::Details), Block::variant>,
                             DetailsBlock>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(RunKind::Image), InlineRun>,
                             ImageSpan> &&
              std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(RunKind::LineBreak), InlineRun>,
                             LineBreak>);

bool operator==(const Block& a, const Block& b);

struct MarkdownDocument {
    std::vector<Block> blocks;  // top-level blocks in source order
    bool operator==(const MarkdownDocument&) const = default;
};

inline bool operator==(const Block& a, const Block& b) { return a.as_variant() == b.as_variant(); }
inline bool ListItem::operator==(const ListItem& o) const {
    return checked == o.checked && task == o.task && children == o.children;
}
inline bool QuoteBlock::operator==(const QuoteBlock& o) const { return children == o.children; }
inline bool DetailsBlock::operator==(const DetailsBlock& o) const {
    return summary == o.summary && open == o.open && children == o.children;
}

}  // namespace ui2::md
