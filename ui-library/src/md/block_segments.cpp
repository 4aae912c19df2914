/*
 * Flattens a block tree into one ordered stream of text segments, each with its kind, style and
 * optional link target. Text and separators are pushed as selectable, while markers such as
 * bullets and task boxes are pushed as not selectable. block_plain_text joins just the selectable
 * ones, so the plain text and the segment stream can't drift apart. Containers recurse through
 * flatten_block_list, which places separators between children.
 */
#include "ui2/md/block_segments.hpp"

#include <string_view>
#include <type_traits>
#include <utility>

#include "diagram/parser/line_index.hpp"
#include "ui2/md/line_scanner.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

using Stream = std::vector<PlainSegment>;

// Adds a segment that is not selectable, so its text never reaches block_plain_text. Several kinds
// have empty text and merely mark where something starts.
void push_structural_segment(Stream& out, SegmentKind kind, std::string text) {
    out.push_back(PlainSegment{std::move(text), kind, false, std::nullopt, SpanStyle::None});
}

void push_text_segment(Stream& out, std::string text, SegmentKind kind, std::optional<std::string> target,
                       SpanStyle style) {
    out.push_back(PlainSegment{std::move(text), kind, true, std::move(target), style});
}

// Separators are selectable, which is what puts the line breaks between blocks into the plain
// text.
void push_separator_segment(Stream& out, std::string text) {
    push_text_segment(out, std::move(text), SegmentKind::Separator, std::nullopt, SpanStyle::None);
}

// Keeps the order of the runs and makes one segment from each. Links and images carry their
// address as the target, apart from the displayed text.
void append_inline_segments(Stream& out, const std::vector<InlineRun>& runs) {
    for (const InlineRun& run : runs) {
        std::visit(
            [&out](const auto& r) {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, PlainText>) {
                    push_text_segment(out, r.text, SegmentKind::PlainText, std::nullopt, SpanStyle::None);
                } else if constexpr (std::is_same_v<T, StyledText>) {
                    push_text_segment(out, r.text, SegmentKind::StyledText, std::nullopt, r.style);
                } else if constexpr (std::is_same_v<T, CodeSpan>) {
                    push_text_segment(out, r.text, SegmentKind::CodeSpan, std::nullopt, r.style);
                } else if constexpr (std::is_same_v<T, LinkSpan>) {
                    push_text_segment(out, r.text, SegmentKind::LinkSpan, r.url, r.style);
                } else if constexpr (std::is_same_v<T, AutoLink>) {
                    // The address serves as both the text and the target.
                    push_text_segment(out, r.url, SegmentKind::AutoLink, r.url, SpanStyle::None);
                } else if constexpr (std::is_same_v<T, ImageSpan>) {
                    push_text_segment(out, r.alt, SegmentKind::ImageSpan, r.src, SpanStyle::None);
                } else {
                    // Makes a new run type fail to compile here instead of being treated as a line
                    // break.
                    static_assert(std::is_same_v<T, LineBreak>);
                    push_text_segment(out, "\n", SegmentKind::LineBreak, std::nullopt, SpanStyle::None);
                }
            },
            run);
    }
}

void append_table_row_segments(Stream& out, const TableRow& row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Cells "a" and "b" read as "a | b", with no bar at either end.
        if (i > 0) push_text_segment(out, " | ", SegmentKind::CellSeparator, std::nullopt, SpanStyle::None);
        append_inline_segments(out, row[i]);
    }
}

// Declared ahead because blocks and block lists call each other.
void flatten_block(Stream& out, const Block& block);

// The container picks the separator: one newline inside a list item, an empty line inside quotes
// and details. It goes between blocks only, so a single child adds none.
void flatten_block_list(Stream& out, const std::vector<Block>& blocks, std::string_view separator) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) push_separator_segment(out, std::string(separator));
        flatten_block(out, blocks[i]);
    }
}

// "• " for a bullet item; the number and ". " for an ordered one.
std::string list_marker(const ListBlock& list, std::size_t index) {
    if (!list.ordered) return "\xE2\x80\xA2 ";
    // Numbers wrap as 32-bit signed values.
    const auto number = static_cast<int32_t>(static_cast<uint32_t>(list.start) + static_cast<uint32_t>(index));
    // The sum above is unsigned because signed overflow is undefined. A start of 3 gives "5. " at
    // index 2, and 2147483647 wraps to -2147483648 at index 1.
    return util::decimal_text(number) + ". ";
}

void flatten_block(Stream& out, const Block& block) {
    std::visit(
        [&out](const auto& b) {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, HeadingBlock>) {
                push_structural_segment(out, SegmentKind::HeadingStart, {});
                append_inline_segments(out, b.runs);
            } else if constexpr (std::is_same_v<T, ParagraphBlock>) {
                append_inline_segments(out, b.runs);
            } else if constexpr (std::is_same_v<T, CodeBlock>) {
                // The newlines removed by the split come back as segments of their own between the
                // lines, so each CodeLine holds one line and the plain text keeps its breaks.
                const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(b.text);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (i > 0) push_text_segment(out, "\n", SegmentKind::LineBreak, std::nullopt, SpanStyle::None);
                    push_text_segment(out, std::string(lines[i]), SegmentKind::CodeLine, std::nullopt,
                                      SpanStyle::None);
                }
            } else if constexpr (std::is_same_v<T, ListBlock>) {
                for (std::size_t i = 0; i < b.items.size(); ++i) {
                    const ListItem& item = b.items[i];
                    // The marker comes first, then the task box, then the contents. Two bullet
                    // items "a" and "b" have the plain text "a\nb", as neither marker nor box is
                    // selectable.
                    push_structural_segment(out, SegmentKind::ListMarker, list_marker(b, i));
                    if (item.task) {
                        push_structural_segment(out, SegmentKind::TaskBox,
                                                item.checked ? "\xE2\x98\x91 " : "\xE2\x98\x90 ");
                    }
                    flatten_block_list(out, item.children, "\n");
                    // No newline after the last item; whatever follows the list brings its own
                    // separator.
                    if (i + 1 < b.items.size()) push_separator_segment(out, "\n");
                }
            } else if constexpr (std::is_same_v<T, QuoteBlock>) {
                push_structural_segment(out, SegmentKind::QuoteStart, {});
                flatten_block_list(out, b.children, "\n\n");
            } else if constexpr (std::is_same_v<T, RuleBlock>) {
                // The only segment of a rule, so its plain text is empty.
                push_structural_segment(out, SegmentKind::RuleMarker, {});
            } else if constexpr (std::is_same_v<T, TableBlock>) {
                append_table_row_segments(out, b.header);
                for (const TableRow& row : b.rows) {
                    // The header comes before every body row, so each of them can start with a
                    // newline.
                    push_separator_segment(out, "\n");
                    append_table_row_segments(out, row);
                }
            } else {
                static_assert(std::is_same_v<T, DetailsBlock>);
                push_structural_segment(out, SegmentKind::DetailsStart, {});
                append_inline_segments(out, b.summary);
                // Without children there is no newline after the summary. The open flag isn't
                // consulted: the contents of a closed element are flattened too.
                if (!b.children.empty()) {
                    push_separator_segment(out, "\n");
                    flatten_block_list(out, b.children, "\n\n");
                }
            }
        },
        block.as_variant());
}

}  // namespace

std::vector<PlainSegment> flatten_block_segments(const Block& block) {
    Stream out;
    flatten_block(out, block);
    return out;
}

// Built from the same segments as flatten_block_segments, so the two agree on order and
// separators. A checked task reading "buy milk" gives "buy milk", without the box.
std::string block_plain_text(const Block& block) {
    std::string text;
    for (const PlainSegment& segment : flatten_block_segments(block)) {
        if (segment.selectable) text += segment.text;
    }
    return text;
}

}  // namespace ui2::md
