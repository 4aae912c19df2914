/*
 * Holds the text rules shared by code that reads or writes C4 macros: how a value is quoted in
 * each notation, how named arguments are appended, and how relationship styles move between
 * arguments and fields. A value first loses its carriage returns, then goes to the escaping of its
 * notation. A few small lookups for keywords, link directions and page rotation complete it.
 */
#include "diagram/c4/c4_macro_text.hpp"

#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"

namespace diagram::c4 {

namespace {

// Ties an argument name to the field it fills, so reading and writing walk the same table and
// cannot drift apart.
struct RelStyleArgument {
    std::string_view name;
    std::string C4RelStyle::*field;
};
// lineStyle comes first and is written unquoted, so it is not in the table.
constexpr RelStyleArgument kRelStyleArguments[] = {
    {"lineColor", &C4RelStyle::line_color},
    {"textColor", &C4RelStyle::text_color},
    {"lineThickness", &C4RelStyle::line_thickness},
};

std::string plantuml_argument(std::string_view text) {
    std::string escaped = escape_backslashes_and_newlines(text);
    // The quote is chosen to avoid touching the text: double quotes if it has none, otherwise
    // single quotes. Only a text holding both kinds has its double quotes replaced by a character
    // code. For example, say "hi" is wrapped in single quotes and otherwise stays as it is.
    if (escaped.find('"') == std::string::npos) return quote_with(escaped, '"');
    if (escaped.find('\'') == std::string::npos) return quote_with(escaped, '\'');
    std::string out;
    for (char c : escaped) {
        if (c == '"') out += "<U+0022>";
        else out += c;
    }
    return quote_with(out, '"');
}

std::string mermaid_argument(std::string_view text) {
    const std::string escaped = mermaid::escape_argument_text(text);
    const std::string_view rest = escaped;
    std::string out = "\"";
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "<br>";
        else if (c == '<' && (rest.substr(i, 4) == "<br>" || rest.substr(i, 5) == "<br/>")) out += "#lt;";
        else out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::string quote_with(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    out += text;
    out += quote;
    return out;
}

std::string format_c4_argument(std::string_view text, C4Notation notation) {
    std::string without_cr;
    without_cr.reserve(text.size());
    for (char c : text) {
        // Dropping carriage returns first leaves a Windows line ending as one line feed, so it
        // yields one break and not two.
        if (c != '\r') without_cr += c;
    }
    return notation == C4Notation::PlantUml ? plantuml_argument(without_cr) : mermaid_argument(without_cr);
}

void append_named_argument(std::string& out, std::string_view name, std::string_view value, C4Notation notation) {
    // An empty value is left out altogether, so callers can pass optional fields unchecked.
    if (value.empty()) return;
    out += ", $";
    out += name;
    out += '=';
    out += format_c4_argument(value, notation);
}

// Only arguments with a value overwrite a field. A missing or empty one keeps what the style
// already held, so an earlier setting cannot be cleared this way.
void apply_relationship_style_arguments(std::span<const MacroArgument> arguments, C4RelStyle& style) {
    if (const std::string_view value = named_argument_value(arguments, "lineStyle"); !value.empty())
        style.line_style = value;
    for (const RelStyleArgument& row : kRelStyleArguments) {
        if (const std::string_view value = named_argument_value(arguments, row.name); !value.empty())
            style.*row.field = value;
    }
}

void append_relationship_style_arguments(std::string& out, const C4RelStyle& style, C4Notation notation) {
    if (!style.line_style.empty()) out += ", $lineStyle=" + style.line_style;
    for (const RelStyleArgument& row : kRelStyleArguments) append_named_argument(out, row.name, style.*row.field, notation);
}

std::span<const std::string_view> mermaid_c4_header_keywords() noexcept {
    static constexpr std::string_view kKeywords[] = {"title", "accTitle", "accDescr"};
    return kKeywords;
}

std::span<const std::string_view> mermaid_c4_update_keywords() noexcept {
    static constexpr std::string_view kKeywords[] = {"UpdateLayoutConfig", "UpdateElementStyle", "UpdateRelStyle"};
    return kKeywords;
}

C4LinkHint direction_link_hint(structure::C4LayoutDirection direction) noexcept {
    using enum structure::C4LayoutDirection;
    // The flag is set for the two directions that point backwards, Up and Left. The number follows
    // the axis: 2 for vertical, 0 for horizontal and 1 when no direction is given.
    switch (direction) {
        case Down: return {false, 2};
        case Up: return {true, 2};
        case Left: return {true, 0};
        case Right: return {false, 0};
        default: return {false, 1};
    }
}

std::optional<bool> landscape_rotation(const C4DiagramModel& model) {
    // An empty result means landscape was not asked for, which differs from false: landscape was
    // asked for, but the header entries turn the rotation off.
    if (!model.plantuml || model.plantuml->page_layout != C4PageLayout::landscape) return std::nullopt;
    return !no_lay_rotate_in_header(model.header_entries);
}

}  // namespace diagram::c4
