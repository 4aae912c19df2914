#pragma once

// Actions of PlantUML activity text («:text;», possibly over several lines,
// after a «#colour» or «<<stereotype>>» prefix, followed by stereotypes and
// one «[[link]]»): where an action starts, where its text ends and which ";"
// ends it. Views and offsets point into the caller's text.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace diagram::parser::plantuml {

struct ActionSuffix {
    std::vector<std::string_view> stereotypes;  // trimmed
    std::string_view link;                      // between "[[" and "]]"
    bool found = false;
};

struct ActionTerminator {
    std::size_t semicolon = 0;  // offset of the ";"
    std::size_t after = 0;      // just after it
    bool found = false;
};

// The text without leading spaces and tabs.
std::string_view skip_leading_blanks(std::string_view text) noexcept;
// A "<<...>>" at the start of cursor; the cursor moves past it when one is read.
std::optional<std::string_view> read_stereotype(std::string_view& cursor) noexcept;
// Stereotypes, then at most one link, then only blanks.
ActionSuffix parse_action_suffix(std::string_view text);
// Where the trailing stereotypes and link of an action's text begin.
std::size_t action_text_length(std::string_view text);
// The first ";" of the line after which only an action suffix follows.
ActionTerminator find_action_terminator(std::string_view line);
// The terminator from offset on, over the following lines; comment lines are
// passed over and a line starting with "@end" stops the search.
ActionTerminator find_action_end(std::string_view text, std::size_t offset);
bool is_comment_line(std::string_view line) noexcept;
// Length of a «#colour» or «<<stereotype>>» prefix right before an action's
// ":"; 0 when the statement is no such action start.
std::size_t action_prefix_length(std::string_view statement);

}  // namespace diagram::parser::plantuml
