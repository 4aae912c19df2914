/*
 * Guesses how tall a block will be at a given width without laying it out. Text is measured as a
 * character count times one average character width, divided by the width and rounded up to lines.
 * Containers recurse through estimate_block_list_height with a narrower width where they indent,
 * and tables first settle their column widths. Nothing is stored between calls, so a new width or
 * theme just means calling again.
 */
#include "ui2/md/block_estimate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui2/md/table_fit.hpp"
#include "ui2/utf8.hpp"

namespace ui2::md {

namespace {

// Put between neighbouring blocks or list items, not before the first or after the last.
constexpr float kBlockGap = 3.0f;
constexpr float kCellPadding = 16.0f;
constexpr float kCellVerticalPadding = 8.0f;

// Counts what is displayed: a link adds its text and not its address, an image its alt text. A
// line break counts as one character, so it doesn't force a new line in the estimate.
int64_t char_count(const std::vector<InlineRun>& runs) {
    int64_t n = 0;
    for (const InlineRun& run : runs) {
        switch (run_kind(run)) {
            case RunKind::Plain: n += utf8_length(std::get<PlainText>(run).text); break;
            case RunKind::Styled: n += utf8_length(std::get<StyledText>(run).text); break;
            case RunKind::Code: n += utf8_length(std::get<CodeSpan>(run).text); break;
            case RunKind::Link: n += utf8_length(std::get<LinkSpan>(run).text); break;
            case RunKind::AutoLink: n += utf8_length(std::get<AutoLink>(run).url); break;
            case RunKind::Image: n += utf8_length(std::get<ImageSpan>(run).alt); break;
            case RunKind::LineBreak: ++n; break;
        }
    }
    return n;
}

// Lines that c characters take in the width, at least one.
float line_count(int64_t chars, float char_width, float width) {
    // Nested lists and quotes keep subtracting from the width, which can reach zero or less. The
    // floor of 1 keeps the division meaningful. For 100 characters of 8 in a width of 300, 800 /
    // 300 rounds up to 3 lines.
    const float w = width > 1.0f ? width : 1.0f;
    const float lines = std::ceil(static_cast<float>(chars) * char_width / w);
    return lines > 1.0f ? lines : 1.0f;
}

float estimate_table(const TableBlock& table, const BlockTextMetrics& m, float width) {
    // Starts from the widths that would avoid wrapping and shrinks them to the space there is.
    const std::vector<float> widths =
        shrink_to_fit_widths(estimate_table_column_widths(table, m), {}, width, kMinColumnWidth);
    // A row is as tall as its tallest cell. A column of 116 leaves 100 for text, so 30 characters
    // of 8 take 240 / 100, rounded up to 3 lines.
    const auto row_lines = [&](const TableRow& row) {
        if (row.empty() || table.header.empty()) return 1.0f;
        float lines = 1.0f;
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            const float content = widths[i] - kCellPadding;
            const float chars = static_cast<float>(char_count(row[i])) * m.char_width;
            lines = std::max(lines, std::ceil(chars / (content > 1.0f ? content : 1.0f)));
        }
        return lines;
    };
    // Padding is added once per row, not per line. A header and two rows of one line each, with a
    // line height of 20, give 1 + 3 * (20 + 8) = 85.
    float height = 1.0f + row_lines(table.header) * m.line_height + kCellVerticalPadding;
    for (const TableRow& row : table.rows) height += row_lines(row) * m.line_height + kCellVerticalPadding;
    return height;
}

}  // namespace

// Gives each column the width of its widest cell, unwrapped and with padding: 5 characters of 8
// need 16 + 40 = 56. The header sets the number of columns, and cells beyond it are ignored.
std::vector<float> estimate_table_column_widths(const TableBlock& table, const BlockTextMetrics& metrics) {
    const std::size_t n = table.header.size();
    std::vector<float> widths(n, 0.0f);
    const auto take_row = [&](const TableRow& row) {
        for (std::size_t i = 0; i < n && i < row.size(); ++i) {
            widths[i] = std::max(widths[i], kCellPadding + static_cast<float>(char_count(row[i])) * metrics.char_width);
        }
    };
    take_row(table.header);
    for (const TableRow& row : table.rows) take_row(row);
    return widths;
}

float estimate_block_height(const Block& block, const PreviewTheme& theme, const BlockTextMetrics& m, float width) {
    // Scales relative to a line height of 1.2, which gives 1; a theme value of 1.5 gives 1.25. It
    // applies to headings and paragraphs, not to code, tables or summaries.
    const float spacing = theme.line_height / 1.2f;
    switch (block.kind()) {
        case BlockKind::Heading: {
            const auto& heading = std::get<HeadingBlock>(block);
            // Guards the division below against a base size of zero or less.
            const float base = theme.base_px > 0 ? static_cast<float>(theme.base_px) : 1.0f;
            // A 32 px heading on a base of 16, with a line height of 20 and spacing 1.25, gets
            // lines of 2 * 20 * 1.25 = 50.
            const float line = static_cast<float>(theme.heading_px(heading.level)) / base * m.line_height * spacing;
            return line_count(char_count(heading.runs), m.char_width, width) * line;
        }
        case BlockKind::Paragraph:
            return line_count(char_count(std::get<ParagraphBlock>(block).runs), m.char_width, width) * spacing *
                   m.line_height;
        case BlockKind::Code: {
            const std::string& text = std::get<CodeBlock>(block).text;
            // Code is not wrapped, so the width plays no part. Lines are newlines plus one: "a\nb"
            // has 2, and empty code still takes 1.
            const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
            return lines * m.line_height + 24.0f;
        }
        case BlockKind::List: {
            const auto& list = std::get<ListBlock>(block);
            float height = 0.0f;
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                if (i > 0) height += kBlockGap;
                // Each list level takes two character widths from its contents.
                height += estimate_block_list_height(list.items[i].children, theme, m, width - 2.0f * m.char_width);
            }
            return height;
        }
        case BlockKind::Quote:
            return estimate_block_list_height(std::get<QuoteBlock>(block).children, theme, m, width - 11.0f);
        case BlockKind::Rule: return 1.0f;
        case BlockKind::Table: return estimate_table(std::get<TableBlock>(block), m, width);
        case BlockKind::Details: {
            const auto& details = std::get<DetailsBlock>(block);
            float height = line_count(char_count(details.summary), m.char_width, width) * m.line_height;
            // A closed element is as tall as its summary alone.
            if (details.open) height += kBlockGap + estimate_block_list_height(details.children, theme, m, width);
            return height;
        }
    }
    return 0.0f;
}

float estimate_block_list_height(const std::vector<Block>& blocks, const PreviewTheme& theme,
                                 const BlockTextMetrics& metrics, float width) {
    // An empty list is 0 high; n blocks add n - 1 gaps.
    float height = 0.0f;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) height += kBlockGap;
        height += estimate_block_height(blocks[i], theme, metrics, width);
    }
    return height;
}

}  // namespace ui2::md
