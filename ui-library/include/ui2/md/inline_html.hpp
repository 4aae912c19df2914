#pragma once

// Inline HTML of Markdown text: reading one tag, finding the tag that closes
// an element, attribute values and sizes, and the tags the inline parser
// knows ("img", "br", "wbr", "code" and the styling tags).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/md/document.hpp"

namespace ui2::md {

struct HtmlTag {
    bool found = false;  // a well-formed tag; the rest is empty otherwise
    bool closing = false;
    bool self_closing = false;         // an opening tag whose ">" follows a "/"
    std::string name;                  // lower-cased
    std::size_t end = 0;               // just after the ">"
    std::size_t attributes_begin = 0;  // just after the name; 0 for closing tags
};
// Reads the tag that starts with the "<" at pos.
HtmlTag parse_html_tag(std::string_view text, std::size_t pos);

struct ClosingTag {
    bool found = false;
    std::size_t start = 0;  // the "<" of the closing tag
    std::size_t end = 0;    // just after it
};
// The tag that closes the element `name` whose opening tag ends at `from`;
// elements of the same name nest, and comments are skipped except in "code".
ClosingTag find_closing_tag(std::string_view text, std::size_t from, std::string_view name);

// The same search over one text, remembering per name the last search that
// found no closing tag: a later search from the end of a tag that one read
// is decided from the counts it saw, so unclosed elements on many lines
// cost linear time instead of quadratic.
class ClosingTagMemo {
public:
    ClosingTag find(std::string_view text, std::size_t from, std::string_view name);

private:
    struct Failed {
        std::string name;
        std::vector<std::size_t> ends;  // ends of the tags named `name` it read, ascending
        std::vector<int> depths;        // nesting count after each
        std::vector<int> least_after;   // least count after each, or the int maximum
    };
    std::vector<Failed> failed_;
};

// The value with its character references decoded.
std::string decode_attribute_value(std::string_view value);

// A pixel size: a decimal integer 0..1000000 between blanks; 0 for anything else.
float parse_html_dimension(std::string_view value);

// The style bits a styling tag adds (None for "abbr", "div", "q" and
// "span"), or nothing when the name is no styling tag.
std::optional<SpanStyle> tag_style(std::string_view name);

// The image an "img" tag read by parse_html_tag stands for.
ImageSpan image_from_tag(std::string_view text, const HtmlTag& tag);

}  // namespace ui2::md
