/*
 * Recognises PlantUML include directives and the lines that open or close a diagram. The line
 * tests skip leading blanks and then rely on one keyword matcher, which compares letter case
 * exactly. include_handlers bundles them as callbacks, so they can be called through a single
 * IncludeSyntax object. Nothing is opened or loaded here; a line is judged and its target cut out.
 */
#include "diagram/plantuml/include_syntax.hpp"

#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// The keyword, then the end of the line, a space or a tab; rest is what follows it.
bool starts_with_directive(std::string_view line, std::string_view keyword, std::string_view& rest) noexcept {
    if (line.substr(0, keyword.size()) != keyword) return false;
    // The byte after the keyword has to be a blank or absent, so "!include_once x" does not match
    // "!include": the byte found there is '_'.
    if (line.size() > keyword.size() && line[keyword.size()] != ' ' && line[keyword.size()] != '\t') return false;
    rest = line.substr(keyword.size());
    return true;
}

bool starts_with_folded(std::string_view text, std::string_view lower_prefix) noexcept {
    return text.size() >= lower_prefix.size() &&
           diagram::parser::iequals_ascii(text.substr(0, lower_prefix.size()), lower_prefix);
}

// Addresses are left to the grammars; the scheme is compared in any letter case.
bool is_address(std::string_view target) noexcept {
    return starts_with_folded(target, "http://") || starts_with_folded(target, "https://") ||
           starts_with_folded(target, "file://");
}

}  // namespace

std::optional<diagram::parser::IncludeDirective> parse_include_directive(std::string_view line) {
    const std::string_view text = util::trim_ascii_left(line);
    std::string_view rest;
    bool once = false;
    if (starts_with_directive(text, "!include_once", rest)) {
        once = true;
    } else if (!starts_with_directive(text, "!include", rest)) {
        return std::nullopt;
    }
    std::string_view target = util::trim_ascii(rest);
    if (target.empty() || target.front() == '<' || is_address(target)) return std::nullopt;
    // The size test keeps a lone quote from serving as both ends, which would make size() - 2 wrap
    // round. Blanks inside the quotes stay in the target.
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"') {
        target = target.substr(1, target.size() - 2);
        // Quotes do not let an address or a library name through.
        if (target.empty() || target.front() == '<' || is_address(target)) return std::nullopt;
    }
    return diagram::parser::IncludeDirective{target, once};
}

bool is_frame_line(std::string_view line) noexcept {
    const std::string_view text = util::trim_ascii_left(line);
    std::string_view rest;
    return starts_with_directive(text, "@startuml", rest) || starts_with_directive(text, "@enduml", rest);
}

// Wider than parse_include_directive: "!include <lib>" is an include line here, though that
// function yields no directive for it.
bool is_include_line(std::string_view line) noexcept {
    const std::string_view text = util::trim_ascii_left(line);
    std::string_view rest;
    return starts_with_directive(text, "!include_once", rest) || starts_with_directive(text, "!include", rest);
}

const diagram::parser::IncludeSyntax& include_handlers() noexcept {
    static const diagram::parser::IncludeSyntax syntax{
        [](std::string_view line) { return parse_include_directive(line); },
        [](std::string_view line) { return is_frame_line(line); },
        [](std::string_view line) { return is_include_line(line); },
    };
    return syntax;
}

}  // namespace diagram::parser::plantuml
