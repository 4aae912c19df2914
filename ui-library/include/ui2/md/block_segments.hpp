#pragma once

// One block as a flat stream of typed segments, in pre-order: every inline
// run is one segment, containers without text of their own are empty
// markers, and the separators between blocks, items, rows, cells and code
// lines are segments of their own. The block's plain text, and every
// selection offset inside it, is the concatenation of the selectable
// segments' texts in stream order.
//
// Consumers do not keep the stream: each flattens the block it works on and
// walks the block in the same order, taking the next segment of the kind it
// expects at each step, also for parts whose text it does not use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui2/md/document.hpp"

namespace ui2::md {

// Kinds 0 to 6 are, by value, the InlineRun alternative a segment comes from.
enum class SegmentKind : uint8_t {
    PlainText = 0,
    StyledText = 1,
    CodeSpan = 2,
    LinkSpan = 3,
    AutoLink = 4,   // text and target are the url
    ImageSpan = 5,  // text is the alt text, target the source
    LineBreak = 6,  // "\n": a hard break, or between two code lines
    HeadingStart = 7,
    ListMarker = 8,  // "• ", or "N. " in an ordered list
    TaskBox = 9,     // U+2611 or U+2610, and a blank
    QuoteStart = 10,
    DetailsStart = 11,
    CellSeparator = 12,  // " | "
    CodeLine = 13,       // one code line without its line end
    RuleMarker = 14,
    Separator = 15,  // between sibling blocks, items, table rows, a summary and its body
};

struct PlainSegment {
    std::string text;
    SegmentKind kind = SegmentKind::PlainText;
    bool selectable = true;             // text belongs to the plain text
    std::optional<std::string> target;  // link url or image source
    SpanStyle style = SpanStyle::None;  // styled text, code spans and links only
    bool operator==(const PlainSegment&) const = default;
};

// Never fails on a well-formed block; a valueless variant throws
// std::bad_variant_access.
std::vector<PlainSegment> flatten_block_segments(const Block& block);

// The selectable segments' texts, in order.
std::string block_plain_text(const Block& block);

}  // namespace ui2::md
