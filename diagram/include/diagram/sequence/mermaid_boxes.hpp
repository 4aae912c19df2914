#pragma once

// The colour and title of a Mermaid "box" line, and the colours stored for
// boxes and rect fragments.

#include <string>
#include <string_view>

namespace diagram::sequence {

struct BoxSpec {
    std::string color;  // as written, empty for none
    std::string title;  // decoded label text
    bool title_rewritten = false;
    bool operator==(const BoxSpec&) const = default;
};

// text: what follows the keyword, trimmed.
BoxSpec parse_mermaid_box_spec(std::string_view text);
BoxSpec make_box_spec(std::string_view color, std::string_view raw_title);
// "transparent" gives no colour; a colour value its canonical text; any other
// text comes back trimmed.
std::string normalize_mermaid_color(std::string_view text);

// "box ", the colour ("transparent" for none) and the escaped title.
std::string mermaid_box_header(std::string_view color, std::string_view title);
std::string_view mermaid_box_end() noexcept;

}  // namespace diagram::sequence
