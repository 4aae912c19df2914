/*
 * Finds fenced code blocks in Markdown and converts their bodies between indented and plain form.
 * The scanner records byte offsets into the original text, which fenced_block_body then uses to
 * cut out a body and strip the fence's indentation. indent_fenced_body puts that indentation back
 * before a body is returned to the document.
 */
#include "model/markdown_fences.hpp"

#include <stdexcept>

#include "diagram/parser/line_index.hpp"
#include "ui2/md/line_scanner.hpp"

namespace model {

std::vector<MarkdownFence> scan_markdown_fences(std::string_view text) {
    std::vector<MarkdownFence> fences;
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    ui2::md::ScanState state{};
    MarkdownFence current;
    bool in_block = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // The scan state carries over from line to line, so lines must be scanned in order and
        // none skipped.
        const ui2::md::LineScan scan = ui2::md::scan_line(line, state);
        if (scan.kind != ui2::md::LineKind::Fence) continue;
        // The pointer difference gives a byte offset because the split lines are views into text.
        const auto offset = static_cast<std::size_t>(line.data() - text.data());
        if (in_block && scan.closing) {
            current.close_start = offset;
            current.close_end = offset + line.size();
            current.closed = true;
            fences.push_back(std::move(current));
            current = {};
            in_block = false;
        } else if (!in_block && state.in_fence) {
            in_block = true;
            current.open_start = offset;
            // The body starts on the line after the opener, or at the end of the text when the
            // opener is the last line.
            current.body_start =
                i + 1 < lines.size() ? static_cast<std::size_t>(lines[i + 1].data() - text.data()) : text.size();
            current.line = static_cast<std::int32_t>(i + 1);
            current.indent = state.fence_indent;
            current.info = std::string(scan.info.in(line));
        }
    }
    // A fence left open runs to the end of the text, with an empty closing range and closed set to
    // false.
    if (in_block) {
        current.close_start = text.size();
        current.close_end = text.size();
        current.closed = false;
        fences.push_back(std::move(current));
    }
    return fences;
}

// Removes up to indent leading spaces from each line, and fewer where a line has fewer. With
// indent 2, a line with three spaces keeps one and a line with one space keeps none. Throws when
// the fence starts beyond the text.
std::string fenced_block_body(std::string_view text, const MarkdownFence& fence) {
    if (fence.body_start > text.size()) throw std::out_of_range("fenced_block_body: body start beyond the text");
    const std::size_t end = fence.close_start < text.size() ? fence.close_start : text.size();
    // The length becomes zero when the end lies before the body start, which avoids an unsigned
    // underflow.
    const std::string_view body = text.substr(fence.body_start, end > fence.body_start ? end - fence.body_start : 0);
    if (fence.indent <= 0) return std::string(body);
    std::string out;
    out.reserve(body.size());
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t stop = body.find('\n', start);
        stop = stop == std::string_view::npos ? body.size() : stop + 1;
        std::size_t skip = start;
        while (skip < stop && skip - start < static_cast<std::size_t>(fence.indent) && body[skip] == ' ') ++skip;
        out.append(body.substr(skip, stop - skip));
        start = stop;
    }
    return out;
}

// Prefixes lines with the fence's indentation, but leaves a bare newline alone to avoid trailing
// spaces. With indent 2, "a\n\nb" becomes "  a\n\n  b".
std::string indent_fenced_body(std::string_view body, const MarkdownFence& fence) {
    if (fence.indent <= 0) return std::string(body);
    const std::string prefix(static_cast<std::size_t>(fence.indent), ' ');
    std::string out;
    out.reserve(body.size() + body.size() / 8);
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t stop = body.find('\n', start);
        stop = stop == std::string_view::npos ? body.size() : stop + 1;
        const std::string_view line = body.substr(start, stop - start);
        if (line != "\n") out += prefix;
        out.append(line);
        start = stop;
    }
    return out;
}

// Case-sensitive, and the name must have something before the suffix, so ".md" alone is refused.
bool has_markdown_extension(std::string_view path) {
    return path.size() > 3 && path.substr(path.size() - 3) == ".md";
}

}  // namespace model
