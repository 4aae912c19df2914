/*
 * Writes model records back as the text of C4 macro calls, for either PlantUML or Mermaid. Each
 * builder starts with the macro name and the aliases, adds positional arguments while a slot needs
 * filling, then named ones, and closes the bracket. The dialect decides both the quoting and which
 * slots may be left out. Builders for update statements return an empty string when there is
 * nothing to change, and callers rely on that to leave the statement out.
 */
#include "diagram/c4/c4_macro_arguments.hpp"

#include <charconv>

#include "diagram/c4/c4_macro_text.hpp"
#include "diagram/c4/c4_macros.hpp"

namespace diagram::c4 {

namespace {

void append_number(std::string& out, std::int64_t number) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and its error code can be ignored.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    (void)error;
    out.append(digits, end);
}

std::string number_text(std::int64_t number) {
    std::string out;
    append_number(out, number);
    return out;
}

bool is_plantuml(text::Dialect dialect) noexcept { return dialect == text::Dialect::plantuml; }

}  // namespace

C4Notation notation_of(text::Dialect dialect) noexcept {
    return is_plantuml(dialect) ? C4Notation::PlantUml : C4Notation::Mermaid;
}

void append_positional_argument(std::string& out, std::string_view value, text::Dialect dialect) {
    out += ", ";
    out += format_c4_argument(value, notation_of(dialect));
}

void append_named_integer_argument(std::string& out, std::string_view name, std::int64_t number,
                                   text::Dialect dialect) {
    // The number goes through the same quoting as text, so an offset of 5 is written as
    // $offsetX="5".
    append_named_argument(out, name, number_text(number), notation_of(dialect));
}

std::string index_expression_text(const C4IndexMacro& expression) {
    std::string out;
    switch (expression.kind) {
        case C4IndexMacroKind::Index:
            out = "Index(";
            // A step of 1 is left implicit: value 1 gives Index() and value 3 gives Index(3).
            if (expression.value != 1) append_number(out, expression.value);
            break;
        case C4IndexMacroKind::SetIndex:
            out = "SetIndex(";
            append_number(out, expression.value);
            // Only the offset has an implied value here. Value 5 with offset 1 gives SetIndex(5),
            // and with offset 2 gives SetIndex(5, 2).
            if (expression.offset != 1) {
                out += ", ";
                append_number(out, expression.offset);
            }
            break;
        case C4IndexMacroKind::LastIndex:
            out = "LastIndex(";
            break;
    }
    out += ')';
    return out;
}

std::string element_macro_text(const C4Element& element, text::Dialect dialect) {
    const bool plantuml = is_plantuml(dialect);
    const C4Notation notation = notation_of(dialect);
    std::string out(element_macro_name(element.kind, plantuml));
    out += '(';
    out += element.alias;
    const bool technology = kind_takes_technology(element.kind);
    // Decides whether the label slot is written at all, even as an empty string. A kind without a
    // technology slot that has only techn set gives Person(a, "", $type="x") in PlantUML but
    // Person(a, $type="x") in Mermaid.
    const bool positional = !element.label.empty() || !element.descr.empty() ||
                            (!element.techn.empty() && (plantuml || technology));
    if (positional) {
        append_positional_argument(out, element.label, dialect);
        if (technology) {
            // An empty technology keeps the description in its place.
            if (!element.techn.empty() || !element.descr.empty()) append_positional_argument(out, element.techn, dialect);
            if (!element.descr.empty()) append_positional_argument(out, element.descr, dialect);
        } else if (!element.descr.empty()) {
            append_positional_argument(out, element.descr, dialect);
        }
    }
    append_named_argument(out, "sprite", element.sprite, notation);
    append_named_argument(out, "link", element.link, notation);
    append_named_argument(out, "tags", element.tags, notation);
    // Kinds with no technology slot still keep their techn text, under the name type. For the
    // other kinds it was already written by position, so repeating it here would give it twice.
    if (!technology) append_named_argument(out, "type", element.techn, notation);
    append_named_argument(out, "baseShape", element.base_shape, notation);
    out += ')';
    return out;
}

std::string boundary_macro_text(const C4Boundary& boundary, text::Dialect dialect) {
    const bool plantuml = is_plantuml(dialect);
    const C4Notation notation = notation_of(dialect);
    std::string out(boundary_macro_name(boundary, plantuml));
    out += '(';
    out += boundary.alias;
    // The label is written even when empty, because the technology or type that may follow is read
    // by its position.
    append_positional_argument(out, boundary.label, dialect);
    // The third slot has two meanings: deployment nodes put their technology there, other
    // boundaries their type. In PlantUML only the Generic kind writes the type.
    if (is_deployment_node_kind(boundary.kind)) {
        if (!boundary.techn.empty()) append_positional_argument(out, boundary.techn, dialect);
    } else if (!boundary.type.empty() && (!plantuml || boundary.kind == structure::C4BoundaryKind::Generic)) {
        append_positional_argument(out, boundary.type, dialect);
    }
    append_named_argument(out, "link", boundary.link, notation);
    append_named_argument(out, "tags", boundary.tags, notation);
    append_named_argument(out, "descr", boundary.descr, notation);
    append_named_argument(out, "sprite", boundary.sprite, notation);
    out += ')';
    return out;
}

// The ends are passed in rather than taken from the relation, so a caller can write them under
// other names than relation.from and relation.to.
std::string relation_macro_text(const C4Relationship& relation, std::string_view from, std::string_view to,
                                text::Dialect dialect) {
    const bool plantuml = is_plantuml(dialect);
    const C4Notation notation = notation_of(dialect);
    std::string out(relationship_macro_name(relation.bidirectional, relation.direction, relation.variant, plantuml));
    out += '(';
    out += from;
    out += ", ";
    out += to;
    // Mermaid output always has a label, even an empty one, while PlantUML output may stop after
    // the two ends. A technology without a label still writes an empty label first, so that it
    // lands in the fourth place.
    if (!plantuml || !relation.label.empty() || !relation.techn.empty()) {
        append_positional_argument(out, relation.label, dialect);
        if (!relation.techn.empty()) append_positional_argument(out, relation.techn, dialect);
    }
    append_named_argument(out, "descr", relation.descr, notation);
    // Both branches write the same two arguments and differ only in their order.
    if (plantuml) {
        append_named_argument(out, "link", relation.link, notation);
        append_named_argument(out, "sprite", relation.sprite, notation);
    } else {
        append_named_argument(out, "sprite", relation.sprite, notation);
        append_named_argument(out, "link", relation.link, notation);
    }
    append_named_argument(out, "tags", relation.tags, notation);
    // An index macro takes precedence over a plain index. It is written without quotes so that it
    // remains a call, as in $index=SetIndex(5), while a plain index of 5 becomes $index="5". An
    // index of zero or below writes nothing.
    if (relation.index_macro) {
        out += ", $index=";
        out += index_expression_text(*relation.index_macro);
    } else if (relation.index > 0) {
        append_named_integer_argument(out, "index", relation.index, dialect);
    }
    out += ')';
    return out;
}

std::string update_element_style_text(std::string_view macro, std::string_view alias, const C4ElementStyle& style,
                                      text::Dialect dialect) {
    // A style with nothing set must not leave a bare macro call behind, so the result is empty.
    if (style.empty()) return {};
    std::string out(macro);
    out += '(';
    out += alias;
    append_element_style_arguments(out, style, notation_of(dialect));
    out += ')';
    return out;
}

std::string update_rel_style_text(const C4Relationship& relation, text::Dialect dialect) {
    const C4RelAppearance& style = relation.appearance;
    if (style.empty()) return {};
    const C4Notation notation = notation_of(dialect);
    std::string out = "UpdateRelStyle(";
    out += relation.from;
    out += ", ";
    out += relation.to;
    append_named_argument(out, "textColor", style.text_color, notation);
    append_named_argument(out, "lineColor", style.line_color, notation);
    // The flags, not the values, tell whether an offset was set, so an explicit offset of 0 is
    // still written.
    if (style.has_offset_x) append_named_integer_argument(out, "offsetX", style.offset_x, dialect);
    if (style.has_offset_y) append_named_integer_argument(out, "offsetY", style.offset_y, dialect);
    out += ')';
    return out;
}

// Digits need no escaping, so the quotes are added directly. The name c4ShapeInRow with 3 gives
// $c4ShapeInRow="3".
std::string layout_config_argument(std::string_view name, std::int32_t number) {
    std::string out = "$";
    out += name;
    out += "=\"";
    append_number(out, number);
    out += '"';
    return out;
}

std::string update_layout_config_text(const C4LayoutConfig& layout, text::Dialect dialect) {
    // 4 shapes and 2 boundaries per row count as unchanged, and a layout with both values writes
    // no statement.
    const bool shapes_changed = layout.shapes_in_row != 4;
    const bool boundaries_changed = layout.boundaries_in_row != 2;
    if (!shapes_changed && !boundaries_changed) return {};
    const bool plantuml = is_plantuml(dialect);
    std::string out = "UpdateLayoutConfig(";
    // PlantUML gets both arguments once either differs, Mermaid only the changed ones. With 3
    // shapes and 2 boundaries, Mermaid gets UpdateLayoutConfig($c4ShapeInRow="3") and PlantUML
    // also gets $c4BoundaryInRow="2".
    if (plantuml || shapes_changed) out += layout_config_argument("c4ShapeInRow", layout.shapes_in_row);
    // The comma is needed exactly when both arguments are written.
    if (plantuml || (shapes_changed && boundaries_changed)) out += ", ";
    if (plantuml || boundaries_changed) out += layout_config_argument("c4BoundaryInRow", layout.boundaries_in_row);
    out += ')';
    return out;
}

}  // namespace diagram::c4
