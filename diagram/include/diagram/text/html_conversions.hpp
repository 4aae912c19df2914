#pragma once

// Conversions of label HTML: canonical form, plain text and attribute lists.

#include <string>
#include <string_view>
#include <vector>

namespace diagram::html {

struct Attribute {
    std::string name;   // lower case
    std::string value;  // as plain text; empty when the attribute has no value
};

// References decoded where the character can stand for itself, line breaks
// as newlines, tags, comments and raw parts as written.
std::string normalize_text(std::string_view text);

// The characters a reader sees: references decoded, line breaks as newlines,
// markup dropped (unlisted references stay as written).
std::string to_plain_text(std::string_view text);

// Splits the attribute text of a start tag; order kept, duplicates kept.
std::vector<Attribute> parse_attributes(std::string_view text);

}  // namespace diagram::html
