#pragma once

#include <cstdint>
#include <string>

namespace diagram::text {

// Per reading or writing: the line of the previous stream key and how many keys
// were made on it.
struct StreamKeyCounter {
    std::int32_t current_line = -1;
    std::int64_t keys_on_line = 0;
};

// "d" followed by n in decimal.
std::string directive_ordinal(std::uint64_t n);

// "@stream:<line>/<ordinal>", the ordinal counting keys made on the same line
// in a row; a negative line counts as 0.
std::string next_stream_key(StreamKeyCounter& counter, std::int32_t line);

}  // namespace diagram::text
