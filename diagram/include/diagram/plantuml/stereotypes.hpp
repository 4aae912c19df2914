#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagram/plantuml/stereotype_spot.hpp"

// Stereotypes ("<<entity>> <<persistent>>") and the spot that may open one
// ("(S,#FF7700) Singleton"). Returned views point into the argument.
namespace diagram::parser::plantuml {

struct StereotypeList {
    std::vector<std::string_view> items;  // trimmed text of each "<<...>>"
    std::size_t end = 0;                  // just after the last ">>"; text size when unclosed
    bool closed = true;                   // false when the last "<<" has no ">>"
};

struct StereotypeSpot {
    std::string_view character;  // one UTF-8 character
    std::string_view color;      // "#RRGGBB" or a name as written; empty when absent
    std::string_view rest;       // text after the spot, trimmed
    bool valid = false;
};

struct StereotypeSpotText {
    std::optional<diagram::StereotypeSpot> spot;
    std::string_view rest;
};

// The text starts at the first "<<".
StereotypeList split_stereotypes(std::string_view text);

// Untrimmed text between the first "<<" and the next ">>"; empty when there is none.
std::string_view first_stereotype(std::string_view text);

StereotypeSpot parse_stereotype_spot(std::string_view stereotype);

StereotypeSpotText read_stereotype_spot(std::string_view stereotype);

// Display text of a stereotype: the text after a valid spot, else the whole text trimmed.
std::string_view text_after_spot(std::string_view stereotype);

}  // namespace diagram::parser::plantuml
