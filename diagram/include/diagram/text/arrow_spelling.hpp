#pragma once

// Arrows spelled with runs of line characters: '-' solid, '.' dotted.

#include <cstddef>
#include <string>
#include <string_view>

namespace diagram {

constexpr bool is_line_char(char c) noexcept { return c == '-' || c == '.'; }

constexpr bool has_dotted_line(std::string_view text) noexcept {
    return text.find('.') != std::string_view::npos;
}

// Every line character replaced by '.' when dotted, else by '-'.
std::string with_line_char(std::string_view text, bool dotted);

// Every run of '-' and every run of '.' shortened or lengthened to two.
std::string normalize_arrow_runs(std::string_view text);

// Same length, and at each position equal bytes or two line characters.
bool same_arrow_shape(std::string_view a, std::string_view b) noexcept;

// The text holds exactly the arrow at pos; an arrow ending in 'x' or 'o'
// must not run into a following word character.
bool arrow_at(std::string_view text, std::size_t pos, std::string_view arrow) noexcept;

// As arrow_at, with either line character matching the other.
bool arrow_at_any_line(std::string_view text, std::size_t pos, std::string_view arrow) noexcept;

// Lengths of the runs of one line character that matchers trying many
// patterns on one text have measured, so that a long run is walked once and
// not once per pattern. Holds a few runs and forgets them when handed another
// text view; the text must not change while a cache is in use.
class LineRunCache {
public:
    // Bytes from `at` that equal `c`.
    std::size_t run_length(std::string_view text, std::size_t at, char c) noexcept;

private:
    struct Entry {
        std::size_t at = 0;
        std::size_t length = 0;
        char c = 0;
    };
    const char* text_ = nullptr;
    std::size_t size_ = 0;
    Entry entries_[8]{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
};

// Bytes of the text the pattern matches at pos, each line-character run of
// the pattern taking a whole run of at least `minimum_run` bytes; 0 when it
// does not match. With a cache, runs measured before are not walked again.
std::size_t match_arrow_runs(std::string_view text, std::size_t pos, std::string_view pattern,
                             unsigned minimum_run, bool any_line_char, LineRunCache* runs = nullptr) noexcept;

}  // namespace diagram
