#pragma once

// The light preprocessor check: uses of "!define", "!undef" and preprocessor
// variables that do not survive a rewrite of the text from its model, each
// reported as an unrewritable warning on its line. The text is not changed.

#include <string_view>
#include <vector>

#include "diagram/parser/parse_error.hpp"

namespace diagram::parser::plantuml {

// Appends the warnings of the check in ascending line order.
void preprocess_lines(std::string_view text, std::vector<diagram::parser::ParseError>& diagnostics);
std::vector<diagram::parser::ParseError> collect_preprocessor_warnings(std::string_view text);

// "$" + name, not followed by an identifier byte.
bool mentions_variable(std::string_view line, std::string_view name) noexcept;
// name, with no identifier byte or "$" before it and no identifier byte after it.
bool mentions_word(std::string_view line, std::string_view name) noexcept;

}  // namespace diagram::parser::plantuml
