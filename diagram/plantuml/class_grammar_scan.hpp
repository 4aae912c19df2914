#pragma once

// Cursor moves the class statement readers share.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "diagram/plantuml/scanner.hpp"

namespace diagram::parser::plantuml::class_scan {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// The current line from the cursor, without moving.
inline std::string_view line_rest(const StatementScanner& scanner) {
    const std::string_view text = scanner.text();
    const std::size_t at = std::min(scanner.offset(), text.size());
    const std::size_t end = text.find_first_of("\r\n", at);
    return text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
}

inline void skip_blanks(StatementScanner& scanner) {
    Cursor& cursor = scanner.cursor();
    while (!cursor.at_end() && is_blank(cursor.peek())) cursor.advance();
}

inline void advance(StatementScanner& scanner, std::size_t n) {
    for (std::size_t i = 0; i < n && !scanner.at_end(); ++i) scanner.cursor().advance();
}

// A name of the given class at the cursor, consumed.
inline std::string_view take_name(StatementScanner& scanner, TokenClass name_class) {
    const std::size_t at = std::min(scanner.offset(), scanner.text().size());
    const std::size_t n = token_length(scanner.text(), at, name_class);
    advance(scanner, n);
    return scanner.text().substr(at, n);
}

}  // namespace diagram::parser::plantuml::class_scan
