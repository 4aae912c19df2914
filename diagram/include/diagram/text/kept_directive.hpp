#pragma once

#include <cstdint>
#include <string>

namespace diagram::text {

// A directive kept from the user's text; kind 1 is written back.
struct KeptDirective {
    std::string name;  // name part of the directive's key
    std::string text;  // possibly several lines
    std::uint8_t kind = 0;
};

}  // namespace diagram::text
