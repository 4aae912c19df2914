// Element, boundary, relationship and style statements of Mermaid C4 text.

#include <array>

#include "diagram/c4/c4_arguments.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::c4 {

namespace {

// Ties each argument name to the style field it fills, so one loop can serve elements and
// boundaries alike. A new style argument needs a row here and a larger array size. The third value
// is not used when arguments are applied; it is handed out through element_style_arguments.
constexpr std::array<ElementStyleArgument, 9> kElementStyleArguments{{
    {"bgColor", &C4ElementStyle::bg_color, false},
    {"fontColor", &C4ElementStyle::font_color, false},
    {"borderColor", &C4ElementStyle::border_color, false},
    {"shadowing", &C4ElementStyle::shadowing, false},
    {"shape", &C4ElementStyle::shape_override, true},
    {"legendText", &C4ElementStyle::legend_text, false},
    {"legendSprite", &C4ElementStyle::legend_sprite, false},
    {"borderStyle", &C4ElementStyle::border_style, true},
    {"borderThickness", &C4ElementStyle::border_thickness, false},
}};

parser::ParseError syntax_error(int line, std::string message) {
    parser::ParseError error;
    error.line = line;
    error.message = std::move(message);
    error.severity = parser::Severity::Error;
    error.kind = parser::ParseErrorKind::Syntax;
    return error;
}

std::string duplicate_alias_message(std::string_view alias) { return "Duplicate alias: " + std::string(alias); }

// An absent argument and an empty one are treated alike: the field keeps its value, so a style can
// be replaced by a later statement but not cleared.
void replace_if_given(std::span<const MacroArgument> arguments, std::string_view name, std::string& field) {
    const std::string_view value = named_argument_value(arguments, name);
    if (!value.empty()) field = std::string(value);
}

// Gives the values left once the fixed ones are taken: three values with two consumed leave one,
// and two leave an empty span. The check is needed because subspan must not start past the end.
// The result points into values, which has to outlive it.
std::span<const std::string> after(const std::vector<std::string>& values, std::size_t consumed) {
    const std::span<const std::string> all(values);
    return consumed >= all.size() ? std::span<const std::string>() : all.subspan(consumed);
}

}  // namespace

// The table is a constant with static lifetime, so the span stays valid for the whole run.
std::span<const ElementStyleArgument> element_style_arguments() noexcept { return kElementStyleArguments; }

void apply_element_style_arguments(std::span<const MacroArgument> arguments, C4ElementStyle& style) {
    for (const ElementStyleArgument& argument : kElementStyleArguments) {
        replace_if_given(arguments, argument.name, style.*argument.field);
    }
}

// Returns false only if the line calls none of the known element macros. Once the name matches,
// the line counts as read, even when an error or too few values keep the element out of the model.
bool read_element_statement(std::string_view trimmed, int line, std::string_view parent, C4AliasSet& aliases,
                            MermaidC4ParseResult& result) {
    const ElementMacro* row = nullptr;
    for (const ElementMacro& macro : element_macros()) {
        // Rows with an empty mermaid_name have no Mermaid form and are passed over.
        if (!macro.mermaid_name.empty() && macro_name_matches(trimmed, macro.mermaid_name)) {
            row = &macro;
            break;
        }
    }
    if (row == nullptr) return false;
    const std::vector<MacroArgument> arguments = macro_arguments(trimmed, false);
    const std::vector<std::string> values = positional_values(arguments);
    if (values.size() < 2) return true;
    if (values[0].empty() || values[1].empty()) {
        result.errors.push_back(syntax_error(line, "Empty alias or label in element definition"));
        return true;
    }
    C4Element element;
    element.alias = values[0];
    element.label = values[1];
    element.kind = row->kind;
    element.parent = std::string(parent);
    // Extra arguments that cannot all be applied cost a warning, not the element, which is still
    // added below.
    if (!apply_element_arguments(after(values, 2), arguments, false, element)) {
        result.errors.push_back(parser::make_partially_read_warning(line, 1, trimmed));
    }
    // The set is shared with the boundaries, so an element cannot reuse the alias of a boundary
    // either. The first definition stays, and the repeated one gets neither a record nor a line
    // owner.
    if (aliases.contains(element.alias)) {
        result.errors.push_back(syntax_error(line, duplicate_alias_message(element.alias)));
        return true;
    }
    // These steps read element.alias, so they have to come before the element is moved into the
    // model.
    aliases.insert(element.alias);
    claim_line(result.line_owners, line, element.alias);
    result.record_statement(line, text::escape_leading_marker(element.alias), text::escape_leading_marker(parent));
    result.model.elements.push_back(std::move(element));
    return true;
}

// Like the element reader, returns true as soon as the macro name matches. It also keeps the brace
// stack in step: a call with two or more positional values is passed to push_open_boundary even if
// the boundary itself is refused.
bool read_boundary_statement(std::string_view trimmed, int line, std::vector<OpenBoundary>& open_boundaries,
                             bool& pending_brace, C4AliasSet& aliases, MermaidC4ParseResult& result) {
    const BoundaryMacro* row = nullptr;
    for (const BoundaryMacro& macro : boundary_macros()) {
        if (macro_in_notation(macro.notation, false) && macro_name_matches(trimmed, macro.name)) {
            row = &macro;
            break;
        }
    }
    if (row == nullptr) return false;
    const MacroTail tail = macro_call_tail(trimmed, false);
    // Kept before the arguments are checked, so the comment survives even if the call is refused.
    // The statement_bound flag marks it as belonging to this line's statement and not standing
    // alone.
    if (!tail.comment.empty()) {
        text::TriviaLine comment;
        comment.line = line;
        comment.text = std::string(tail.comment);
        comment.dialect = text::Dialect::mermaid;
        comment.statement_bound = true;
        result.comments.push_back(std::move(comment));
    }
    if (!tail.clean) result.errors.push_back(parser::make_partially_read_warning(line, 1, trimmed));

    const std::vector<MacroArgument> arguments = macro_arguments(trimmed, false);
    const std::vector<std::string> values = positional_values(arguments);
    if (values.size() < 2) return true;
    const std::uint8_t block = static_cast<std::uint8_t>(tail.block);
    if (values[0].empty() || values[1].empty()) {
        result.errors.push_back(syntax_error(line, "Empty alias or label in boundary definition"));
        // The block still opens so that its braces pair.
        push_open_boundary(values[0].empty() ? std::string("__invalid__") : values[0], line, block, open_boundaries,
                           pending_brace);
        return true;
    }
    C4Boundary boundary;
    boundary.alias = values[0];
    boundary.label = values[1];
    boundary.kind = row->kind;
    // Read before this boundary is pushed; afterwards the top of the stack would be the boundary
    // itself.
    boundary.parent = open_boundaries.empty() ? std::string() : open_boundaries.back().alias;
    if (!apply_boundary_arguments(after(values, 2), arguments, false, boundary)) {
        result.errors.push_back(parser::make_partially_read_warning(line, 1, trimmed));
    }
    if (aliases.contains(boundary.alias)) {
        result.errors.push_back(syntax_error(line, duplicate_alias_message(boundary.alias)));
        // Still pushed so that its braces pair. Elements inside get the shared alias as parent and
        // so belong to the boundary defined first.
        push_open_boundary(boundary.alias, line, block, open_boundaries, pending_brace);
        return true;
    }
    aliases.insert(boundary.alias);
    claim_line(result.line_owners, line, boundary.alias);
    result.record_statement(line, text::escape_leading_marker(boundary.alias),
                            text::escape_leading_marker(boundary.parent));
    // Copied because the move on the next line empties the boundary, while the stack needs the
    // alias as well.
    std::string alias = boundary.alias;
    result.model.boundaries.push_back(std::move(boundary));
    push_open_boundary(std::move(alias), line, block, open_boundaries, pending_brace);
    return true;
}

bool MermaidC4StatementReader::read_relationship_statement(std::string_view trimmed, int line) {
    const RelationshipMacro* row = nullptr;
    for (const RelationshipMacro& macro : relationship_macros()) {
        if (macro_in_notation(macro.notation, false) && macro_name_matches(trimmed, macro.name)) {
            row = &macro;
            break;
        }
    }
    if (row == nullptr) return false;
    // An indexed macro has its number in front, which shifts the rest by one. For the values 3, a,
    // b and "uses", g is 1, so a is the start, b the end and the extra arguments begin at "uses".
    const std::size_t g = row->indexed ? 1 : 0;
    const std::vector<MacroArgument> arguments = macro_arguments(trimmed, false);
    const std::vector<std::string> values = positional_values(arguments);
    // The two ends are not checked against known aliases here, since they may be declared further
    // down; read_mermaid_c4 does that once all lines are read.
    if (values.size() >= g + 2) {
        C4Relationship relationship;
        relationship.from = values[g];
        relationship.to = values[g + 1];
        relationship.bidirectional = row->bidirectional;
        relationship.direction = row->direction;
        relationship.variant = row->variant;
        // The key is the position in the model, counted from 0, so it must be built before the
        // relationship is added. It is provisional: dropping an undeclared relationship renumbers
        // those that follow.
        relationship.statement_key = text::relation_key(std::to_string(result.model.relationships.size()));
        result.record_statement(line, relationship.statement_key, text::escape_leading_marker(innermost_alias()));
        if (g == 1) parse_relationship_index(values[0], relationship);
        if (!apply_relationship_arguments(after(values, g + 2), arguments, relationship)) {
            result.errors.push_back(parser::make_partially_read_warning(line, 1, trimmed));
        }
        result.relationship_lines.try_emplace(line, relationship.from + "->" + relationship.to);
        result.model.relationships.push_back(std::move(relationship));
    }
    // Stands outside the check on the number of values, so text after the call is reported even
    // when no relationship was stored. The offset counts from 0 and the column from 1.
    if (const std::optional<std::size_t> junk = macro_call_junk_offset(trimmed, false)) {
        parser::add_partially_read_warning(result.errors, line, static_cast<int>(*junk) + 1, trimmed);
    }
    return true;
}

void MermaidC4StatementReader::read_update_element_style(std::string_view trimmed, int line) {
    const std::vector<MacroArgument> arguments = macro_arguments(trimmed, false);
    std::string_view alias;
    // The alias counts only as the first argument and without a name. The view may point into
    // arguments, so that vector has to live as long as alias is used.
    if (!arguments.empty() && arguments.front().name.empty()) alias = arguments.front().value;
    if (!alias.empty()) {
        // The search covers what has been read so far, so a style line above its element finds
        // nothing. Elements are tried before boundaries, and sprite and techn are taken for
        // elements only.
        if (C4Element* element = result.model.find_element_mut(alias)) {
            result.record_statement(line, text::style_key(alias));
            apply_element_style_arguments(arguments, element->style);
            replace_if_given(arguments, "sprite", element->sprite);
            replace_if_given(arguments, "techn", element->techn);
            return;
        }
        if (C4Boundary* boundary = result.model.find_boundary_mut(alias)) {
            result.record_statement(line, text::style_key(alias));
            apply_element_style_arguments(arguments, boundary->style);
            return;
        }
    }
    // Reached both when no usable alias was given and when the alias is not yet defined.
    result.errors.push_back(parser::make_unrecognised_warning(
        line, 1, "mermaid.js styles only an element or boundary defined before UpdateElementStyle", trimmed));
}

// Returns true even when no relationship matches, since the warning has then been given and the
// line must not reach the other readers.
bool read_update_rel_style(std::string_view trimmed, int line, MermaidC4ParseResult& result) {
    if (!macro_name_matches(trimmed, "UpdateRelStyle")) return false;
    const std::vector<MacroArgument> arguments = macro_arguments(trimmed, false);
    std::string_view from;
    std::string_view to;
    if (arguments.size() >= 2 && arguments[0].name.empty() && arguments[1].name.empty()) {
        from = arguments[0].value;
        to = arguments[1].value;
    }
    C4Relationship* found = nullptr;
    if (!from.empty() && !to.empty()) {
        for (C4Relationship& relationship : result.model.relationships) {
            // The order of the ends matters: a style for b and a does not touch a relationship
            // from a to b. If several join the same ends in the same order, the first one gets the
            // style.
            if (relationship.from == from && relationship.to == to) {
                found = &relationship;
                break;
            }
        }
    }
    if (found == nullptr) {
        result.errors.push_back(parser::make_unrecognised_warning(
            line, 1, "mermaid.js styles only a relation defined before UpdateRelStyle", trimmed));
        return true;
    }
    // Built from the relationship's own key, which lets drop_undeclared_relationships remove or
    // renumber this record together with the relationship.
    result.record_statement(line, text::link_style_key(found->statement_key));
    replace_if_given(arguments, "textColor", found->appearance.text_color);
    replace_if_given(arguments, "lineColor", found->appearance.line_color);
    // The flag tells an offset given as 0 from one that was not given. A value that is no number
    // leaves both fields untouched.
    if (const auto x = util::parse_int(named_argument_value(arguments, "offsetX"))) {
        found->appearance.offset_x = *x;
        found->appearance.has_offset_x = true;
    }
    if (const auto y = util::parse_int(named_argument_value(arguments, "offsetY"))) {
        found->appearance.offset_y = *y;
        found->appearance.has_offset_y = true;
    }
    return true;
}

}  // namespace diagram::c4
