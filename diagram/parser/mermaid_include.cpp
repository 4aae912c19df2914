/*
 * Recognises mermaid include lines, which are "%%" comments whose first word is "@include", and
 * takes the path from them. Both entry points go through include_remainder, and include_handlers
 * bundles them into one syntax table.
 */
#include "diagram/parser/mermaid_include.hpp"

#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

namespace diagram::parser::mermaid {

namespace {

// The text after "@include" with its leading blanks dropped, or nothing when
// the line is no include line.
std::optional<std::string_view> include_remainder(std::string_view line) noexcept {
    std::string_view rest = util::trim_ascii_left(line);
    if (rest.size() < 2 || rest.substr(0, 2) != "%%") return std::nullopt;
    rest = util::trim_ascii_left(rest.substr(2));
    std::string_view remainder;
    if (!starts_with_keyword(rest, "@include", remainder)) return std::nullopt;
    return remainder;
}

}  // namespace

// Also true for an "@include" without a path, where parse_include_line returns nothing; a caller
// can tell a broken include from an ordinary comment that way.
bool is_include_line(std::string_view line) noexcept { return include_remainder(line).has_value(); }

std::optional<IncludeDirective> parse_include_line(std::string_view line) noexcept {
    const std::optional<std::string_view> remainder = include_remainder(line);
    if (!remainder) return std::nullopt;
    std::string_view path = util::trim_ascii_right(*remainder);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    if (path.empty()) return std::nullopt;
    // path is a slice of line, so line has to outlive the directive.
    return IncludeDirective{path, false};
}

const IncludeSyntax& include_handlers() noexcept {
    static const IncludeSyntax syntax{&parse_include_line, nullptr, &is_include_line};
    return syntax;
}

}  // namespace diagram::parser::mermaid
