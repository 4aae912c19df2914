// C4-PlantUML statements that build the diagram: elements, boundaries and
// their braces, relationship macros and plain arrows, Lay_ hints,
// properties and index procedures.

#include <algorithm>
#include <utility>

#include "diagram/c4/c4_arguments.hpp"
#include "diagram/c4/c4_arrow.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using structure::C4ElementKind;

// The tail that apply_element_arguments and its siblings read once the leading values are taken. A
// short list gives an empty span, because subspan with an offset past the end is undefined. The
// span points into the caller's vector, which has to outlive it.
std::span<const std::string> after(const std::vector<std::string>& values, std::size_t consumed) {
    const std::span<const std::string> all(values);
    return consumed >= all.size() ? std::span<const std::string>() : all.subspan(consumed);
}

// A macro called with too few arguments yields empty strings here, so callers test for an empty
// alias and not for a count.
std::string positional(const std::vector<std::string>& values, std::size_t i) {
    return i < values.size() ? values[i] : std::string();
}

// A named argument that is present replaces the field, even when empty.
void take_named(std::span<const c4::MacroArgument> arguments, std::string_view name, std::string& field) {
    // The first argument of that name wins and later duplicates are ignored. When none matches,
    // the field keeps its positional value, so callers fill the positional values first.
    for (const c4::MacroArgument& argument : arguments) {
        if (argument.name == name) {
            field = argument.value;
            return;
        }
    }
}

// Named arguments add their value without the name, in written order, so each property row keeps
// as many cells as the macro had arguments.
std::vector<std::string> all_values(std::span<const c4::MacroArgument> arguments) {
    std::vector<std::string> out;
    out.reserve(arguments.size());
    for (const c4::MacroArgument& argument : arguments) out.push_back(argument.value);
    return out;
}

// Persons count as plain boxes when an alias is declared again.
c4::C4ShapeFamily redeclaration_family(C4ElementKind kind) noexcept {
    // With persons folded into boxes, a person may be declared again as a box or a box as a
    // person, while two other differing families still clash in read_c4_element.
    const c4::C4ShapeFamily family = c4::element_shape_family(kind);
    return family == c4::C4ShapeFamily::person ? c4::C4ShapeFamily::box : family;
}

// Rebuilds the whole map, since erasing an element shifts the position of those behind it.
// try_emplace keeps the first position should an alias occur twice.
void index_elements(C4ParseContext& context) {
    context.element_at.clear();
    const auto& elements = context.result.model.elements;
    for (std::size_t i = 0; i < elements.size(); ++i) context.element_at.try_emplace(elements[i].alias, i);
}

bool is_note_alias(const C4ParseContext& context, std::string_view alias) {
    return context.note_at.find(std::string(alias)) != context.note_at.end();
}

// Elements, boundaries and notes share one set of names here: a relation end found in any of the
// three maps gets no implicit element.
bool is_declared(const C4ParseContext& context, const std::string& alias) {
    return context.element_at.contains(alias) || context.boundary_at.contains(alias) || context.note_at.contains(alias);
}

void rekey(C4ParseContext& context, std::int32_t line, const std::string& key) {
    if (line <= 0) return;
    auto& statements = context.result.statements;
    // Pending lines are recent: look from the end.
    for (auto span = statements.rbegin(); span != statements.rend(); ++span) {
        // Spans are taken to be ordered by first line: going backwards, one that starts earlier
        // proves that no span starts on the wanted line.
        if (span->first_line < line) break;
        if (span->first_line == line) {
            span->key = key;
            span->read_key = key;
            break;
        }
    }
}

// Puts the AddProperty lines and the last header line under the key of the figure that uses them.
// It reads the lists that take_pending_properties clears, so it has an effect only before that
// call.
void rekey_pending_properties(C4ParseContext& context, const std::string& key) {
    for (const C4ParseContext::LineRef& ref : context.property_lines) rekey(context, ref.line, key);
    rekey(context, context.bind_line, key);
}

// Hands the collected table to a figure. Without pending rows the figure's properties stay as they
// are, which lets a boundary that is opened again keep its earlier table. property_header is left
// alone, so the next table starts from the same header.
void take_pending_properties(C4ParseContext& context, c4::C4Properties& properties) {
    if (!context.pending_rows.empty()) {
        properties.header = std::move(context.pending_header);
        properties.rows = std::move(context.pending_rows);
    }
    // Cleared even after the move, since a moved-from vector has no promised content.
    context.pending_header.clear();
    context.pending_rows.clear();
    context.property_lines.clear();
    context.bind_line = 0;
}

// For a relation whose ends can't be read: its rows must not drift to the next figure, so each
// AddProperty line is reported and the table is dropped.
void drop_pending_properties(C4ParseContext& context) {
    for (const C4ParseContext::LineRef& ref : context.property_lines) context.warn_unrecognised(ref.line, ref.raw);
    context.pending_header.clear();
    context.pending_rows.clear();
    context.property_lines.clear();
    context.bind_line = 0;
}

// One end of a relation. The kind is used only when add_implicit_element has to create the
// element; for a declared name the default stays unused.
struct Endpoint {
    std::string name;
    C4ElementKind kind = C4ElementKind::Interface;
};

// A declared name is accepted as written, before any reference syntax is tried. Otherwise the
// reference supplies both the name and the kind of the element to create; nullopt means that the
// text is neither.
std::optional<Endpoint> resolve_one(const C4ParseContext& context, std::string_view text, bool quoted) {
    const std::string name(text);
    if (is_declared(context, name)) return Endpoint{name, C4ElementKind::Interface};
    auto reference = c4::read_element_reference(text, quoted);
    if (!reference) return std::nullopt;
    return Endpoint{std::move(reference->first), reference->second};
}

std::optional<std::pair<Endpoint, Endpoint>> resolve_endpoints(C4ParseContext& context, std::string_view from,
                                                               std::string_view to, bool quoted) {
    auto first = resolve_one(context, from, quoted);
    auto second = resolve_one(context, to, quoted);
    // Both ends are resolved before this test, so a line with two unreadable ends still gets one
    // warning. Callers then treat the line as consumed.
    if (!first || !second) {
        context.result.errors.push_back(
            make_unrecognised_warning(context.line, 1, "a relation end that is no name is not read", context.raw));
        return std::nullopt;
    }
    return std::pair{std::move(*first), std::move(*second)};
}

// Creates the element that a relation or Lay_ hint mentions without a declaration, in the boundary
// open at that line and with its name as label. For a relation from a name to itself the second
// call finds the name declared and adds nothing.
void add_implicit_element(C4ParseContext& context, const Endpoint& end) {
    if (is_declared(context, end.name)) return;
    c4::C4Element element;
    element.alias = end.name;
    element.label = end.name;
    element.kind = end.kind;
    element.parent = context.enclosing();
    // The size before push_back is the position the element is about to get; the alias is copied
    // into the map before the element is moved away.
    context.element_at.emplace(element.alias, context.result.model.elements.size());
    context.result.model.elements.push_back(std::move(element));
}

// The common end of macro and arrow relations: it attaches index steps, derives the key, rekeys
// the helper lines and stores the relation. The ends must already be resolved and their implicit
// elements added.
void register_relationship(C4ParseContext& context, c4::C4Relationship relationship) {
    c4::C4DiagramModel& model = context.result.model;
    const bool touches_note = is_note_alias(context, relationship.from) || is_note_alias(context, relationship.to);
    // A relation that touches a note takes no index steps; they stay pending for the next relation
    // between figures.
    if (!touches_note) {
        relationship.index_steps = std::move(context.pending_steps);
        context.pending_steps.clear();
    }
    // The key comes from the count of relations stored so far, 0 for the first and 1 for the
    // second, so it has to be built before the push_back below.
    relationship.statement_key = text::relation_key(std::to_string(model.relationships.size()));
    context.add_placement(relationship.statement_key);
    rekey_pending_properties(context, relationship.statement_key);
    // After a relation with a note the step lines stay listed, so the next relation moves them to
    // its own key.
    for (const C4ParseContext::LineRef& ref : context.step_lines) rekey(context, ref.line, relationship.statement_key);
    if (!touches_note) context.step_lines.clear();

    context.result.relationship_lines.try_emplace(context.line, relationship.from + "->" + relationship.to);
    // A macro with a built-in direction depends on whether the page is landscape. The state at
    // this line is recorded and compared with the final one in report_c4_landscape_checks. Plain
    // arrows are left out.
    if (relationship.direction != structure::C4LayoutDirection::None && !relationship.arrow) {
        context.landscape_checks.push_back({context.line, false, context.landscape});
    }
    model.relationships.push_back(std::move(relationship));
}

template <class Row, class Name>
const Row* match_macro(std::span<const Row> rows, std::string_view line, Name name) {
    // Rows with an empty name have no spelling in this notation and are passed over. The result
    // points into the table itself, so the table must outlive it.
    for (const Row& row : rows) {
        const std::string_view macro = name(row);
        if (!macro.empty() && c4::macro_name_matches(line, macro)) return &row;
    }
    return nullptr;
}

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view text, std::size_t i) noexcept {
    while (i < text.size() && is_blank(text[i])) ++i;
    return i;
}

}  // namespace

// Returns false only when no element macro matches; a refused or partly read line still counts as
// consumed. Named arguments override positional ones, so an alias may come from either.
bool read_c4_element(std::string_view line, C4ParseContext& context) {
    const c4::ElementMacro* row = match_macro(c4::element_macros(), line,
                                              [](const c4::ElementMacro& m) { return m.plantuml_name; });
    if (row == nullptr) return false;
    const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
    const std::vector<std::string> values = c4::positional_values(arguments);
    c4::C4Element element;
    element.alias = positional(values, 0);
    element.label = positional(values, 1);
    element.kind = row->kind;
    element.parent = context.enclosing();
    take_named(arguments, "alias", element.alias);
    take_named(arguments, "label", element.label);
    if (!c4::apply_element_arguments(after(values, 2), arguments, true, element)) context.warn_partially_read(1);

    c4::C4DiagramModel& model = context.result.model;
    // A boundary can't be turned into an element, so the line is refused. The opposite order is
    // accepted: read_c4_boundary replaces an element of the same alias.
    if (context.boundary_at.contains(element.alias)) {
        context.result.errors.push_back(make_already_defined_error(context.line, 1, element.alias));
        return true;
    }
    // A second declaration passes only if the earlier element is of no PlantUML-specific kind and
    // both shapes fall in the same family. Nothing has been stored up to here, so a refusal leaves
    // the model and the pending properties untouched.
    const auto earlier = context.element_at.find(element.alias);
    if (earlier != context.element_at.end()) {
        const c4::C4Element& old = model.elements[earlier->second];
        if (c4::is_plantuml_element_kind(old.kind) ||
            redeclaration_family(old.kind) != redeclaration_family(element.kind)) {
            context.result.errors.push_back(make_already_defined_error(context.line, 1, element.alias));
            return true;
        }
    }
    const std::string key = text::escape_leading_marker(element.alias);
    context.result.line_owners.try_emplace(context.line, element.alias);
    context.add_placement(key);
    // Rekeying comes before taking, because taking clears the list of lines that rekeying walks.
    rekey_pending_properties(context, key);
    take_pending_properties(context, element.properties);
    // A redeclaration overwrites the element in place, so its position in element_at stays valid.
    // The parent and the style of the first declaration survive; label, kind and properties come
    // from the new one.
    if (earlier != context.element_at.end()) {
        c4::C4Element& old = model.elements[earlier->second];
        element.parent = std::move(old.parent);
        element.style = std::move(old.style);
        old = std::move(element);
        return true;
    }
    context.element_at.emplace(element.alias, model.elements.size());
    model.elements.push_back(std::move(element));
    return true;
}

// Handles three cases after parsing: a boundary without alias, one that is opened again, and a new
// one, which may take the place of an element. In each, a line that opens a block pushes one
// entry, so that the braces stay balanced.
bool read_c4_boundary(std::string_view line, C4ParseContext& context) {
    const c4::BoundaryMacro* row = nullptr;
    for (const c4::BoundaryMacro& macro : c4::boundary_macros()) {
        if (c4::macro_in_notation(macro.notation, true) && c4::macro_name_matches(line, macro.name)) {
            row = &macro;
            break;
        }
    }
    if (row == nullptr) return false;
    const c4::MacroTail tail = c4::macro_call_tail(line, true);
    // A comment behind the macro is saved before any early return, so it survives even when the
    // boundary itself is refused. statement_bound ties it to the statement on its line.
    if (!tail.comment.empty()) {
        text::TriviaLine comment;
        comment.line = context.line;
        comment.text = std::string(tail.comment);
        comment.dialect = text::Dialect::plantuml;
        comment.statement_bound = true;
        context.result.comments.push_back(std::move(comment));
    }
    const bool opens = tail.block == c4::MacroBlock::opens;

    const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
    const std::vector<std::string> values = c4::positional_values(arguments);
    c4::C4Boundary boundary;
    boundary.alias = positional(values, 0);
    boundary.label = positional(values, 1);
    boundary.kind = row->kind;
    boundary.text_side = row->text_side;
    take_named(arguments, "alias", boundary.alias);
    take_named(arguments, "label", boundary.label);
    if (!c4::apply_boundary_arguments(after(values, 2), arguments, true, boundary)) context.warn_partially_read(1);

    if (boundary.alias.empty()) {
        context.warn_partially_read(1);
        // The block still opens, so that its "}" closes it and not the
        // enclosing boundary; what it holds stays in the enclosing one.
        if (opens) context.open_boundaries.push_back({std::string(), context.line});
        return true;
    }

    const std::string key = text::escape_leading_marker(boundary.alias);
    context.result.line_owners.try_emplace(context.line, boundary.alias);
    context.add_placement(key);
    c4::C4DiagramModel& model = context.result.model;
    const bool deployment = c4::is_deployment_node_kind(boundary.kind);

    // Opening a known alias again adds to the earlier boundary: its label and parent stay, and a
    // differing label is reported as partly read. Pushing the alias once more makes the following
    // elements its children.
    if (const auto existing = context.boundary_at.find(boundary.alias); existing != context.boundary_at.end()) {
        c4::C4Boundary& earlier = model.boundaries[existing->second];
        if (deployment) {
            rekey_pending_properties(context, key);
            take_pending_properties(context, earlier.properties);
        }
        if (!tail.clean || earlier.label != boundary.label) context.warn_partially_read(1);
        if (opens) context.open_boundaries.push_back({boundary.alias, context.line});
        return true;
    }
    // Only deployment nodes take a property table. Before any other boundary the pending rows wait
    // for the next figure that accepts them.
    if (deployment) {
        rekey_pending_properties(context, key);
        take_pending_properties(context, boundary.properties);
    }
    if (!tail.clean) context.warn_partially_read(1);

    // An element that was declared or implied earlier becomes this boundary, keeping its parent
    // and label. With elements a, b, c at 0, 1, 2, erasing b moves c to 1, hence the new index.
    if (const auto element = context.element_at.find(boundary.alias); element != context.element_at.end()) {
        const auto at = static_cast<std::ptrdiff_t>(element->second);
        boundary.parent = model.elements[element->second].parent;
        boundary.label = model.elements[element->second].label;
        model.elements.erase(model.elements.begin() + at);
        index_elements(context);
    } else {
        boundary.parent = context.enclosing();
    }
    // Pushed after the parent was looked up, so the lookup can't yield the boundary itself.
    if (opens) context.open_boundaries.push_back({boundary.alias, context.line});
    context.boundary_at.emplace(boundary.alias, model.boundaries.size());
    model.boundaries.push_back(std::move(boundary));
    return true;
}

// Accepts a line that is exactly "}". It pops the innermost block and places the closing under the
// key of that boundary; a surplus brace is reported and consumed.
bool read_c4_closing_brace(std::string_view line, C4ParseContext& context) {
    if (line != "}") return false;
    if (context.open_boundaries.empty()) {
        context.result.errors.push_back(make_unmatched_delimiter_warning(context.line, 1, context.raw));
        return true;
    }
    std::string alias = std::move(context.open_boundaries.back().alias);
    context.open_boundaries.pop_back();
    // The empty alias marks a block whose boundary was refused; it has no statement to be placed
    // under.
    if (!alias.empty()) context.add_placement(text::escape_leading_marker(alias), true);
    return true;
}

bool read_c4_relationship(std::string_view line, C4ParseContext& context) {
    const c4::RelationshipMacro* row = nullptr;
    for (const c4::RelationshipMacro& macro : c4::relationship_macros()) {
        if (c4::macro_in_notation(macro.notation, true) && c4::macro_name_matches(line, macro.name)) {
            row = &macro;
            break;
        }
    }
    if (row == nullptr) return false;
    // An indexed macro has its number first, which shifts the rest by one: for ("1", a, b,
    // "calls") the ends are values 1 and 2 and the remaining arguments start at 3. Without an
    // index they are 0, 1 and 2.
    const std::size_t first = row->indexed ? 1 : 0;
    const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
    const std::vector<std::string> values = c4::positional_values(arguments);
    if (values.size() < first + 2) {
        context.warn_unrecognised(context.line, context.raw);
        return true;
    }
    auto ends = resolve_endpoints(context, values[first], values[first + 1], false);
    if (!ends) {
        drop_pending_properties(context);
        return true;
    }
    c4::C4Relationship relationship;
    relationship.from = ends->first.name;
    relationship.to = ends->second.name;
    relationship.bidirectional = row->bidirectional;
    relationship.direction = row->direction;
    relationship.variant = row->variant;
    bool understood = !row->indexed || c4::parse_relationship_index(values[0], relationship);
    // The call stands left of && so that the arguments are applied even when the index could not
    // be parsed.
    understood = c4::apply_relationship_arguments(after(values, first + 2), arguments, relationship) && understood;
    if (!understood) context.warn_partially_read(1);
    add_implicit_element(context, ends->first);
    add_implicit_element(context, ends->second);
    take_pending_properties(context, relationship.properties);
    register_relationship(context, std::move(relationship));
    return true;
}

// Cuts the line into name, arrow, name and an optional ": label". In "a --> b : uses" the parts
// start at 0, 2 and 6 and the rest is ": uses". Each false comes before the context is touched, so
// another reader can still try the line.
bool read_c4_arrow_relationship(std::string_view line, C4ParseContext& context) {
    const std::size_t from_length = c4::element_reference_length(line, 0, true);
    if (from_length == 0) return false;
    const std::size_t arrow_at = skip_blanks(line, from_length);
    const std::size_t arrow_length = link_arrow_length_at(line, static_cast<int>(arrow_at));
    if (arrow_length == 0) return false;
    const std::size_t to_at = skip_blanks(line, arrow_at + arrow_length);
    const std::size_t to_length = c4::element_reference_length(line, to_at, true);
    if (to_length == 0) return false;
    const std::string_view rest = util::trim_ascii(line.substr(to_at + to_length));
    if (!rest.empty() && rest.front() != ':') return false;

    c4::C4Relationship relationship;
    if (!c4::read_plantuml_arrow(relationship, line.substr(arrow_at, arrow_length))) return false;
    auto ends = resolve_endpoints(context, line.substr(0, from_length), line.substr(to_at, to_length), true);
    if (!ends) return true;
    relationship.from = ends->first.name;
    relationship.to = ends->second.name;
    // Only the relation's ends are swapped. The resolved pair keeps the written order, so implicit
    // elements are still created from left to right.
    if (relationship.arrow && relationship.arrow->reversed) std::swap(relationship.from, relationship.to);
    if (!rest.empty()) {
        std::string_view label = util::trim_ascii(rest.substr(1));
        // The length test keeps a label that is a single quote mark from being treated as an
        // opening and a closing one.
        if (label.size() >= 2 && label.front() == '"' && label.back() == '"') label = label.substr(1, label.size() - 2);
        relationship.label = diagram::plantuml::unescape_line_text(label);
    }
    add_implicit_element(context, ends->first);
    add_implicit_element(context, ends->second);
    register_relationship(context, std::move(relationship));
    return true;
}

bool read_c4_layout_relation(std::string_view line, C4ParseContext& context) {
    struct LayRow {
        std::string_view name;
        c4::C4HintDirection direction;
    };
    // Lay_Distance has to stay first: the code below recognises it by its address, as the one row
    // that carries a distance.
    static constexpr LayRow kRows[] = {
        {"Lay_Distance", c4::C4HintDirection::down}, {"Lay_D", c4::C4HintDirection::down},
        {"Lay_U", c4::C4HintDirection::up},          {"Lay_L", c4::C4HintDirection::left},
        {"Lay_R", c4::C4HintDirection::right},
    };
    const LayRow* row = nullptr;
    for (const LayRow& candidate : kRows) {
        if (c4::macro_name_matches(line, candidate.name)) {
            row = &candidate;
            break;
        }
    }
    if (row == nullptr) return false;
    const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
    const std::vector<std::string> values = c4::positional_values(arguments);
    c4::C4LayoutHint hint;
    hint.dir = row->direction;
    // The distance is the third value; when it is absent or no number it counts as 0.
    if (row == &kRows[0]) hint.dist = util::parse_int(positional(values, 2)).value_or(0);
    auto ends = resolve_endpoints(context, positional(values, 0), positional(values, 1), false);
    if (!ends) return true;
    hint.from = ends->first.name;
    hint.to = ends->second.name;
    add_implicit_element(context, ends->first);
    add_implicit_element(context, ends->second);

    c4::C4PlantUmlExtras& extras = context.extras();
    // Hints are numbered from 1, so the key needs the size before the hint is stored.
    context.add_placement(c4::lay_setting_key(extras.layout_hints.size() + 1));
    // Turning depends on the landscape state and on NO_LAY_ROTATE as seen up to this line;
    // report_c4_landscape_checks compares this value with the final state.
    if (hint.has_no_distance()) {
        context.landscape_checks.push_back({context.line, true, context.landscape && !context.no_lay_rotate_seen});
    }
    extras.layout_hints.push_back(std::move(hint));
    return true;
}

// Property lines come before their figure, so they are collected here and handed over by
// take_pending_properties. Header lines set property_header, which lasts for later tables;
// AddProperty lines add rows.
bool read_c4_property(std::string_view line, C4ParseContext& context) {
    const bool set_header = c4::macro_name_matches(line, "SetPropertyHeader");
    const bool without_header = !set_header && c4::macro_name_matches(line, "WithoutPropertyHeader");
    if (set_header || without_header) {
        // A header still noted here was followed by no row that started a table, so it is reported
        // when the next header replaces it.
        if (context.header_line.line != 0) context.warn_unrecognised(context.header_line.line, context.header_line.raw);
        context.property_header = set_header ? all_values(c4::macro_arguments(line, true)) : std::vector<std::string>{};
        context.header_line = {context.line, context.raw};
        context.bind_line = context.line;
        context.add_placement(c4::c4_setting_key("SetPropertyHeader"));
        return true;
    }
    if (!c4::macro_name_matches(line, "AddProperty")) return false;
    // The first row fixes the header for the whole table and marks the header line as used. With
    // header A, a row, header B and another row, both rows stay under A and B waits for the next
    // table.
    if (context.pending_rows.empty()) {
        context.pending_header = context.property_header;
        context.header_line = {};
    }
    context.pending_rows.push_back(all_values(c4::macro_arguments(line, true)));
    context.property_lines.push_back({context.line, context.raw});
    context.add_placement(c4::c4_setting_key("AddProperty"));
    return true;
}

// A bare increment means a step of 1, while setIndex needs its value. Named, surplus or
// non-numeric arguments give nullopt, which leaves the line to other readers.
std::optional<c4::C4IndexStep> read_index_procedure(std::string_view line) {
    const bool increment = c4::macro_name_matches(line, "increment");
    if (!increment && !c4::macro_name_matches(line, "setIndex")) return std::nullopt;
    const std::vector<c4::MacroArgument> arguments = c4::macro_arguments(line, true);
    if (increment && arguments.empty()) return c4::C4IndexStep{c4::C4IndexStepKind::Increment, 1};
    if (arguments.size() != 1 || !arguments[0].name.empty()) return std::nullopt;
    const std::optional<std::int32_t> value = util::parse_int(util::trim_ascii(arguments[0].value));
    if (!value) return std::nullopt;
    return c4::C4IndexStep{increment ? c4::C4IndexStepKind::Increment : c4::C4IndexStepKind::SetIndex, *value};
}

// Steps add up in written order until register_relationship moves them into a relation; the step
// lines are kept beside them for rekeying.
bool read_c4_index_procedure(std::string_view line, C4ParseContext& context) {
    const std::optional<c4::C4IndexStep> step = read_index_procedure(line);
    if (!step) return false;
    context.pending_steps.push_back(*step);
    context.step_lines.push_back({context.line, context.raw});
    context.add_placement(c4::c4_setting_key("index"));
    return true;
}

// For the end of the input: rows still pending belong to no figure, and a header line still noted
// started no table. Both are reported, then cleared so that a second call would not repeat them.
void report_unused_c4_properties(C4ParseContext& context) {
    for (const C4ParseContext::LineRef& ref : context.property_lines) context.warn_unrecognised(ref.line, ref.raw);
    context.property_lines.clear();
    context.pending_rows.clear();
    if (context.header_line.line != 0) context.warn_unrecognised(context.header_line.line, context.header_line.raw);
    context.header_line = {};
}

}  // namespace diagram::parser::plantuml
