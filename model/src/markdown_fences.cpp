#include "model/markdown_fences.hpp"

#include <stdexcept>

namespace model {
namespace {

struct Line {
    std::size_t offset;
    std::string_view text;
};

// Lines without their breaks ("\n", "\r\n" or a lone "\r"); the text after
// the last break is always a line.
std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back({start, text.substr(start, i - start)});
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back({start, text.substr(start)});
    return lines;
}

struct FenceState {
    bool open = false;
    char ch = 0;
    std::size_t length = 0;
    int indent = 0;
};

constexpr std::size_t kMaxFenceRun = 31;

// Leading columns (space 1, tab 4) and the position after them.
std::pair<int, std::size_t> indentation(std::string_view line) {
    int columns = 0;
    std::size_t pos = 0;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
        columns += line[pos] == '\t' ? 4 : 1;
        ++pos;
    }
    return {columns, pos};
}

enum class FenceLine { None, Opens, Closes };

// Fence lines only: an opening fence when none is open, its closing fence
// otherwise.
FenceLine scan_fence_line(std::string_view line, FenceState& state, std::string& info) {
    const auto [columns, pos] = indentation(line);
    if (columns >= 4 || pos >= line.size()) return FenceLine::None;
    const char ch = line[pos];
    if (ch != '`' && ch != '~') return FenceLine::None;
    std::size_t end = pos;
    while (end < line.size() && line[end] == ch) ++end;
    const std::size_t run = end - pos;
    if (state.open) {
        if (ch != state.ch || run < state.length) return FenceLine::None;
        for (std::size_t i = end; i < line.size(); ++i) {
            if (line[i] != ' ' && line[i] != '\t') return FenceLine::None;
        }
        state = {};
        return FenceLine::Closes;
    }
    if (run < 3) return FenceLine::None;
    if (ch == '`' && line.find('`', end) != std::string_view::npos) return FenceLine::None;
    state.open = true;
    state.ch = ch;
    state.length = run > kMaxFenceRun ? kMaxFenceRun : run;
    state.indent = columns;
    std::size_t word = end;
    while (word < line.size() && (line[word] == ' ' || line[word] == '\t')) ++word;
    std::size_t word_end = word;
    while (word_end < line.size() && line[word_end] != ' ' && line[word_end] != '\t') ++word_end;
    info = std::string(line.substr(word, word_end - word));
    return FenceLine::Opens;
}

}  // namespace

std::vector<MarkdownFence> scan_markdown_fences(std::string_view text) {
    std::vector<MarkdownFence> fences;
    const std::vector<Line> lines = split_lines(text);
    FenceState state;
    MarkdownFence current;
    bool in_block = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string info;
        const FenceLine kind = scan_fence_line(lines[i].text, state, info);
        if (in_block && kind == FenceLine::Closes) {
            current.close_start = lines[i].offset;
            current.close_end = lines[i].offset + lines[i].text.size();
            current.closed = true;
            fences.push_back(std::move(current));
            current = {};
            in_block = false;
        } else if (!in_block && kind == FenceLine::Opens) {
            in_block = true;
            current.open_start = lines[i].offset;
            current.body_start = i + 1 < lines.size() ? lines[i + 1].offset : text.size();
            current.line = static_cast<std::int32_t>(i + 1);
            current.indent = state.indent;
            current.info = std::move(info);
        }
    }
    if (in_block) {
        current.close_start = text.size();
        current.close_end = text.size();
        current.closed = false;
        fences.push_back(std::move(current));
    }
    return fences;
}

std::string fenced_block_body(std::string_view text, const MarkdownFence& fence) {
    if (fence.body_start > text.size()) throw std::out_of_range("fenced_block_body: body start beyond the text");
    const std::size_t end = fence.close_start < text.size() ? fence.close_start : text.size();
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

bool has_markdown_extension(std::string_view path) {
    return path.size() > 3 && path.substr(path.size() - 3) == ".md";
}

}  // namespace model
