#include "diagram/plantuml/statement_tests.hpp"

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/state_arrow.hpp"

namespace diagram::parser::plantuml {
namespace {

std::size_t skip_blanks(std::string_view text, std::size_t at) noexcept {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// Past a double-quoted text at `at`; `at` itself when none starts there.
std::size_t skip_quoted(std::string_view text, std::size_t at) noexcept {
    if (at >= text.size() || text[at] != '"') return at;
    const std::size_t close = text.find('"', at + 1);
    return close == std::string_view::npos ? at : close + 1;
}

}  // namespace

bool is_link_statement(std::string_view text) noexcept {
    std::size_t at = skip_blanks(text, 0);
    std::size_t end = skip_quoted(text, at);
    if (end == at) end = at + token_length(text, at, TokenClass::QualifiedIdentifier);
    if (end == at) return false;
    at = skip_blanks(text, end);
    at = skip_blanks(text, skip_quoted(text, at));
    if (at >= text.size()) return false;
    if (diagram::plantuml::scan_state_arrow(text, at) > 0) return true;
    return link_arrow_length_at(text, static_cast<int>(at)) > 0;
}

}  // namespace diagram::parser::plantuml
