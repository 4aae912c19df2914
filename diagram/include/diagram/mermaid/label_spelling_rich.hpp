#pragma once
// Label HTML read into styled lines with a small, fixed tag vocabulary.

#include "diagram/style/rich_text.hpp"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace diagram::html {

inline constexpr std::array<std::string_view, 32> kBlockTags = {
    "address", "article", "aside", "blockquote", "dd", "details", "div", "dl",
    "dt", "fieldset", "figcaption", "figure", "footer", "form", "h1", "h2",
    "h3", "h4", "h5", "h6", "header", "hr", "li", "main",
    "nav", "ol", "p", "pre", "section", "summary", "table", "ul"};

// Elements whose content is never shown.
inline constexpr std::array<std::string_view, 16> kHiddenContentTags = {
    "annotation-xml", "audio", "colgroup", "desc", "foreignobject", "head", "math", "mi",
    "mn", "mo", "ms", "mtext", "svg", "template", "thead", "video"};

inline constexpr std::array<std::string_view, 13> kVoidTags = {
    "area", "base", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};

// Every byte through tolower of the C locale.
std::string lowercase_copy(std::string_view text);

}  // namespace diagram::html

namespace diagram {

// One block per line, always at least one. Unknown tags open unstyled
// elements, unmatched end tags are ignored; nothing is rejected.
RichText html_label_to_rich_text(std::string_view html, int base_size);
// The same reading, token by token: after each token `going_on` sees the text
// so far, in which the lines before the last and the spans before the last
// one of the last line no longer change, and may end the reading early, in
// which case the result is false and `out` holds the text so far.
bool html_label_to_rich_text(std::string_view html, int base_size,
                             const std::function<bool(const RichText&)>& going_on, RichText& out);

}  // namespace diagram
