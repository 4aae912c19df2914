/*
 * Moves a fenced diagram block out of a Markdown document into canonical YAML and leaves a file
 * link in its place. The work is split into three independent steps: finding the byte range of a
 * block from its language and body, choosing a free path for the new file, and converting the body
 * while building the changed Markdown. The last step returns both texts in its result, along with
 * parser messages renumbered to lines of the document.
 */
#include "app/convert/fence_extraction.hpp"

#include <algorithm>

#include "app/convert/format_conversion.hpp"
#include "app/convert/link_paths.hpp"
#include "model/markdown_fences.hpp"

namespace app {

namespace {

std::string_view trim_trailing_blanks(std::string_view text) noexcept {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Skips leading spaces and tabs, so " Mermaid title" gives "Mermaid" and a blank info string gives
// an empty word.
std::string first_word(std::string_view info) {
    std::size_t start = 0;
    while (start < info.size() && (info[start] == ' ' || info[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < info.size() && info[end] != ' ' && info[end] != '\t') ++end;
    return std::string(info.substr(start, end - start));
}

}  // namespace

// Returns the first closed fence that matches, so of two identical blocks the earlier one wins.
// The language is compared without regard to ASCII case, and the body without its trailing blanks
// and line ends; leading whitespace still counts.
std::optional<FenceSpan> find_fence_span(std::string_view markdown, std::string_view language, std::string_view body) {
    const std::string wanted = lower_ascii(language);
    const std::string_view wanted_body = trim_trailing_blanks(body);
    for (const model::MarkdownFence& fence : model::scan_markdown_fences(markdown)) {
        if (!fence.closed || lower_ascii(first_word(fence.info)) != wanted) continue;
        const std::string block = model::fenced_block_body(markdown, fence);
        if (trim_trailing_blanks(block) == wanted_body) return FenceSpan{fence.open_start, fence.close_end};
    }
    return std::nullopt;
}

// For "docs/guide.md" this tries "src/guide.yaml", then "src/guide-1.yaml", "src/guide-2.yaml" and
// so on. The loop ends only when is_taken returns false.
std::string unique_extraction_path(std::string_view document_path,
                                   const std::function<bool(const std::string&)>& is_taken) {
    const std::size_t slash = document_path.rfind('/');
    const std::string_view component =
        slash == std::string_view::npos ? document_path : document_path.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? component : component.substr(0, dot);
    const std::string base = "src/" + std::string(stem);
    std::string candidate = base + ".yaml";
    for (std::uint64_t n = 1; is_taken(candidate); ++n) candidate = base + "-" + std::to_string(n) + ".yaml";
    return candidate;
}

FenceExtraction extract_fence_to_canonical(std::string_view markdown, std::size_t start, std::size_t end,
                                           std::mt19937& rng, std::string_view language, std::string_view body,
                                           std::string_view new_path, std::string_view document_path) {
    FenceExtraction result;
    // The range is half-open. It must be checked before the iterator arithmetic and the substr
    // calls below, which need both offsets inside the text.
    if (end < start || markdown.size() < end) {
        result.error = "invalid fence range";
        return result;
    }
    // The body has no file of its own, but the converter takes the view name from the path's stem
    // and the dialect from the path, so it gets the new path with a diagram extension.
    const std::string body_path = replace_extension(new_path, language == "plantuml" ? ".puml" : ".mmd");
    FormatConversion conversion = convert_text_to_canonical(body_path, std::string(body), rng);

    const auto block_line =
        static_cast<std::int32_t>(1 + std::count(markdown.begin(), markdown.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
    for (diagram::parser::ParseError& e : conversion.diagnostics) {
        const std::int32_t span = e.end_line > e.line ? e.end_line - e.line : 0;
        e.line = e.line <= 0 ? block_line : e.line + block_line;
        e.end_line = e.line + span;
        result.diagnostics.push_back(std::move(e));
    }
    // Checked after the loop, so a failed conversion still reports its messages with document line
    // numbers.
    if (!conversion.ok) {
        result.error = std::move(conversion.error);
        return result;
    }
    result.yaml = std::move(conversion.text);
    result.markdown.reserve(markdown.size());
    result.markdown.append(markdown.substr(0, start));
    result.markdown += "[[file:" + diagram::markdown::relative_link_target(new_path, document_path) + "]]";
    result.markdown.append(markdown.substr(end));
    result.ok = true;
    return result;
}

}  // namespace app
