#pragma once

// Member text as mermaid.js draws it once its HTML sanitiser has run:
// tags of unknown elements and comments are taken out, the text stays.

#include <string>
#include <string_view>

namespace diagram::classdiag {

// The text unchanged when it holds no "<".
std::string sanitize_member_html(std::string_view text);
// The two texts draw differently once both are normalised alike.
bool member_html_changes(std::string_view written, std::string_view sanitised);
// Text that every markdown reading keeps as it is.
bool is_plain_member_text(std::string_view text) noexcept;
// The markdown spelling member text parts are kept in.
std::string normalize_member_markdown(std::string_view text);

}  // namespace diagram::classdiag
