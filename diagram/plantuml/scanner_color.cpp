/*
 * Reads a colour at the scanner's cursor: the spec is measured up to the given stop characters,
 * stepped over and returned as a view, then prefixed and put in canonical form when it is a fill.
 */
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/scanner.hpp"

namespace diagram::parser::plantuml {

std::string_view StatementScanner::take_color_spec(std::string_view stop_characters) {
    const std::string_view text = cursor_.text();
    const std::size_t at = cursor_.pos;
    const std::size_t n = color_spec_length(text.substr(at), stop_characters);
    advance_by(n);
    return text.substr(at, cursor_.pos - at);
}

std::string StatementScanner::read_fill_color() {
    const std::string_view spec = take_color_spec(":;");
    if (spec.empty()) return {};
    return canonical_fill_text(ensure_hash_prefix(spec));
}

}  // namespace diagram::parser::plantuml
