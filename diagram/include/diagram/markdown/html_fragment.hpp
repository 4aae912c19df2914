#pragma once
// Label HTML brought into a well-formed shape before it is read as Markdown.

#include <string>
#include <string_view>

namespace diagram::markdown {

// Elements left open are closed at the end (innermost first), an end tag
// closes the elements opened after its own start tag and is dropped when no
// such element is open; text is minimally re-escaped and every other token
// is written as it stands. A text without '<' is returned unchanged.
std::string normalise_html_fragment(std::string_view fragment);

}  // namespace diagram::markdown
