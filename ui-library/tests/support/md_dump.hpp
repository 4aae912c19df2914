/*
 * Turns parsed Markdown into plain text, so that a test can compare a whole document with one
 * expected string. dump_blocks starts with an empty string and hands it by reference to
 * dump_blocks_into and dump_block_into, which call each other for nested content and append as
 * they go. Indentation is passed down as a string that grows with depth. Inline content takes a
 * separate path through dump_runs, which returns its text for the block line to include.
 */
#pragma once

// Readable dumps of parsed Markdown for tests: one line per run or block,
// so that a failing case shows what differs.

#include <charconv>
#include <string>
#include <vector>

#include "ui2/md/document.hpp"

namespace ui2_test {

// Flags are tested in table order, so the result doesn't depend on how the style was put together:
// Italic with Bold gives "(bold+italic)". A style with none of these flags gives "" without
// parentheses, which lets callers append the result unconditionally.
inline std::string dump_style(ui2::md::SpanStyle style) {
    using ui2::md::SpanStyle;
    static const std::pair<SpanStyle, const char*> names[] = {
        {SpanStyle::Bold, "bold"},     {SpanStyle::Italic, "italic"},   {SpanStyle::Underline, "underline"},
        {SpanStyle::Strike, "strike"}, {SpanStyle::Subscript, "sub"},   {SpanStyle::Superscript, "sup"},
        {SpanStyle::Mark, "mark"},     {SpanStyle::Samp, "samp"},       {SpanStyle::Kbd, "kbd"},
        {SpanStyle::Small, "small"},   {SpanStyle::Big, "big"},         {SpanStyle::Center, "center"},
    };
    std::string out;
    for (const auto& [bit, name] : names) {
        if (!ui2::md::has_style(style, bit)) continue;
        // The plus sign goes in only when a name is already there, so a single style reads
        // "(bold)".
        out += out.empty() ? "" : "+";
        out += name;
    }
    return out.empty() ? "" : "(" + out + ")";
}

// Escapes line feeds, quotes and backslashes, so that a text stays on its own line and its end
// can't be mistaken: a"b is written as "a\"b". Other bytes, tabs and UTF-8 sequences included,
// pass through unchanged.
inline std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Shortest fixed form, whatever the locale.
inline std::string format_size(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the string has to end at result.ptr. 24.0f gives
    // "24" and 0.5f gives "0.5".
    return std::string(buffer, result.ptr);
}

// Runs as "kind(style) text", joined by " | ".
inline std::string dump_runs(const std::vector<ui2::md::InlineRun>& runs) {
    using namespace ui2::md;
    std::string out;
    for (const InlineRun& run : runs) {
        if (!out.empty()) out += " | ";
        if (const auto* plain = std::get_if<PlainText>(&run)) {
            out += "plain " + quoted(plain->text);
        } else if (const auto* styled = std::get_if<StyledText>(&run)) {
            out += "styled" + dump_style(styled->style) + " " + quoted(styled->text);
        } else if (const auto* code = std::get_if<CodeSpan>(&run)) {
            out += "code" + dump_style(code->style) + " " + quoted(code->text);
        } else if (const auto* link = std::get_if<LinkSpan>(&run)) {
            out += "link" + dump_style(link->style) + " " + quoted(link->text) + " -> " + link->url;
        } else if (const auto* autolink = std::get_if<AutoLink>(&run)) {
            out += "autolink " + autolink->url;
        } else if (const auto* image = std::get_if<ImageSpan>(&run)) {
            out += "image " + quoted(image->alt) + " src=" + image->src;
            if (image->link) out += " link=" + *image->link;
            // One non-zero dimension is enough to print both, so a width of 24 without a height
            // reads "24x0"; with both zero the size is left out.
            if (image->width != 0.0f || image->height != 0.0f) {
                out += " " + format_size(image->width) + "x" + format_size(image->height);
            }
        } else {
            // Any alternative not matched above ends up here, so a new run type needs its own
            // branch before this one or it will be dumped as a line break.
            out += "br";
        }
    }
    return out;
}

// Declared ahead because dump_block_into calls it for children, while its own definition calls
// dump_block_into.
inline void dump_blocks_into(const std::vector<ui2::md::Block>& blocks, const std::string& indent, std::string& out);

// Appends one block and its descendants. Each line starts with the indent it was given and ends
// with a line feed, so the results can simply be joined. A block type without a branch here adds
// nothing to the dump, so new types must be added to the chain.
inline void dump_block_into(const ui2::md::Block& block, const std::string& indent, std::string& out) {
    using namespace ui2::md;
    const std::string inner = indent + "  ";
    if (const auto* heading = std::get_if<HeadingBlock>(&block)) {
        out += indent + "heading " + std::to_string(heading->level) + (heading->setext ? " setext" : "") + ": " +
               dump_runs(heading->runs) + "\n";
    } else if (const auto* paragraph = std::get_if<ParagraphBlock>(&block)) {
        out += indent + "paragraph: " + dump_runs(paragraph->runs) + "\n";
    } else if (const auto* code = std::get_if<CodeBlock>(&block)) {
        // Indexed by the numeric value of the origin, so the order and number of names must follow
        // the enumerators.
        static const char* origins[] = {"fenced", "indented", "pre"};
        out += indent + "code " + origins[static_cast<int>(code->origin)] +
               (code->info.empty() ? "" : " " + code->info) + ": " + quoted(code->text) + "\n";
    } else if (const auto* list = std::get_if<ListBlock>(&block)) {
        out += indent + (list->ordered ? "ordered list start=" + std::to_string(list->start) : "list") + "\n";
        for (const ListItem& item : list->items) {
            // The checked flag counts only for task items; a plain item shows no box even if the
            // flag is set.
            out += inner + "item" + (item.task ? (item.checked ? " [x]" : " [ ]") : "") + "\n";
            // Children sit two levels below the list: a list at column 0 has its items at column 2
            // and their blocks at column 4.
            dump_blocks_into(item.children, inner + "  ", out);
        }
    } else if (const auto* quote = std::get_if<QuoteBlock>(&block)) {
        out += indent + "quote\n";
        dump_blocks_into(quote->children, inner, out);
    } else if (std::holds_alternative<RuleBlock>(block)) {
        out += indent + "rule\n";
    } else if (const auto* table = std::get_if<TableBlock>(&block)) {
        // Indexed by the value of TableAlign, under the same rule as the origins above.
        static const char* aligns[] = {"default", "center", "right"};
        out += indent + "table";
        for (const TableAlign a : table->alignments) out += std::string(" ") + aligns[static_cast<int>(a)];
        out += "\n";
        const auto row_text = [](const TableRow& row) {
            std::string s;
            // Each cell gets its own brackets, so an empty cell still shows as "[]" and a wrong
            // cell count is visible.
            for (const TableCell& cell : row) s += "[" + dump_runs(cell) + "]";
            return s;
        };
        out += inner + "header " + row_text(table->header) + "\n";
        for (const TableRow& row : table->rows) out += inner + "row " + row_text(row) + "\n";
    } else if (const auto* details = std::get_if<DetailsBlock>(&block)) {
        out += indent + "details" + (details->open ? " open" : "") + ": " + dump_runs(details->summary) + "\n";
        dump_blocks_into(details->children, inner, out);
    }
}

inline void dump_blocks_into(const std::vector<ui2::md::Block>& blocks, const std::string& indent, std::string& out) {
    for (const ui2::md::Block& block : blocks) dump_block_into(block, indent, out);
}

// One line per block, children indented by two spaces.
inline std::string dump_blocks(const std::vector<ui2::md::Block>& blocks) {
    std::string out;
    dump_blocks_into(blocks, "", out);
    return out;
}

}  // namespace ui2_test
