/*
 * Answers questions about a C4 model: which record carries an alias, how a kind is named and
 * shaped, which number a relationship shows, where a note belongs and in what order records are
 * written. Records refer to each other by alias text, so following a reference means a search, and
 * the two walks up parent aliases here are capped by the boundary count to end even on a cycle.
 * Relationship numbers come from replaying index steps and macros through one IndexCounter in
 * model order. The functions leave the model unchanged, though the mutable lookups hand out
 * pointers into it.
 */
#include "diagram/c4/c4_model.hpp"

#include "diagram/c4/c4_writing_order.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "diagram/c4/c4_index_counter.hpp"
#include "diagram/graph.hpp"
#include "diagram/plantuml/keyword_tables.hpp"
#include "diagram/string_hash.hpp"
#include "diagram/text/c4_kind_groups.hpp"

namespace diagram::c4 {

// A style field missing from this test would let a style that sets only that field pass as empty.
bool C4ElementStyle::empty() const noexcept {
    return bg_color.empty() && font_color.empty() && border_color.empty() && shadowing.empty() &&
           shape_override.empty() && legend_text.empty() && legend_sprite.empty() && border_style.empty() &&
           border_thickness.empty();
}

bool C4RelStyle::empty() const noexcept {
    return line_style.empty() && line_color.empty() && text_color.empty() && line_thickness.empty();
}

bool C4RelAppearance::empty() const noexcept {
    // Offsets are judged by their flags and not their values, so an offset explicitly set to 0
    // still makes the appearance non-empty.
    return text_color.empty() && line_color.empty() && !has_offset_x && !has_offset_y;
}

namespace {

// Linear search in which the first record wins when an alias occurs twice; null when none matches.
// The pointer goes into the vector, so adding or removing records can leave it dangling.
template <typename Record>
Record* find_by_alias(std::vector<Record>& records, std::string_view alias) {
    for (Record& record : records) {
        if (record.alias == alias) return &record;
    }
    return nullptr;
}

}  // namespace

const C4Element* C4DiagramModel::find_element(std::string_view alias) const {
    // The cast only lets both overloads share one search: nothing is written through it, and the
    // result becomes a pointer to const again on return.
    return const_cast<C4DiagramModel*>(this)->find_element_mut(alias);
}
C4Element* C4DiagramModel::find_element_mut(std::string_view alias) { return find_by_alias(elements, alias); }
const C4Boundary* C4DiagramModel::find_boundary(std::string_view alias) const {
    return const_cast<C4DiagramModel*>(this)->find_boundary_mut(alias);
}
C4Boundary* C4DiagramModel::find_boundary_mut(std::string_view alias) { return find_by_alias(boundaries, alias); }

namespace {

// Indexed by the numeric value of C4ElementKind, so the order here must follow the enum.
// "Component" stands at 14 and again at 26, so a display name cannot be mapped back to a single
// kind.
constexpr std::string_view kElementKindNames[structure::kC4ElementKindCount] = {
    "Person", "External Person", "System", "External System", "System Db", "External System Db", "System Queue",
    "External System Queue", "Container", "External Container", "Container Db", "External Container Db",
    "Container Queue", "External Container Queue", "Component", "External Component", "Component Db",
    "External Component Db", "Component Queue", "External Component Queue", "Container Instance",
    "Container Db Instance", "Container Queue Instance", "Infrastructure Node", "External Infrastructure Node",
    "Interface", "Component", "Use Case", "Actor",
};

struct BoundaryKindNames {
    std::string_view display;
    std::string_view bracket;
};
// Indexed by the numeric value of C4BoundaryKind; a new kind needs its row at the matching
// position.
constexpr BoundaryKindNames kBoundaryKindNames[structure::kC4BoundaryKindCount] = {
    {"Enterprise Boundary", "[Enterprise]"},
    {"System Boundary", "[System]"},
    {"Boundary", "[Boundary]"},
    {"Deployment Node", "[Deployment Node]"},
    {"External Deployment Node", "[External Deployment Node]"},
    {"Container Boundary", "[Container Boundary]"},
};

// Narrows a 64-bit counter value for display. Anything outside 0 to 2147483647 becomes 0, so -3
// and 2147483648 both give 0 instead of a wrapped number.
constexpr std::int32_t shown_number(std::int64_t value) noexcept {
    return value < 0 || value > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(value);
}

}  // namespace

std::string_view element_kind_display_name(structure::C4ElementKind kind) noexcept {
    const auto code = static_cast<std::size_t>(kind);
    // A kind cast from a number beyond the table gets the generic name rather than a read past the
    // end.
    return code < std::size(kElementKindNames) ? kElementKindNames[code] : std::string_view("Element");
}

std::string_view boundary_kind_display_name(structure::C4BoundaryKind kind) noexcept {
    const auto code = static_cast<std::size_t>(kind);
    return code < std::size(kBoundaryKindNames) ? kBoundaryKindNames[code].display : std::string_view("Boundary");
}

std::string_view boundary_kind_bracket_label(structure::C4BoundaryKind kind) noexcept {
    const auto code = static_cast<std::size_t>(kind);
    // Unlike the display name, the bracket label has no generic fallback: an unknown kind yields
    // empty text.
    return code < std::size(kBoundaryKindNames) ? kBoundaryKindNames[code].bracket : std::string_view{};
}

std::string_view boundary_stereotype(const C4Boundary& boundary) noexcept {
    // The bytes are the UTF-8 guillemets around "node". The hex escape ends at the n; a word
    // starting with a to f would be swallowed into it.
    return is_deployment_node_kind(boundary.kind) ? "\xC2\xABnode\xC2\xBB" : "";
}

std::string_view plantuml_element_keyword(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    switch (kind) {
        case Interface: return "interface";
        case DescriptionComponent: return "component";
        case UseCase: return "usecase";
        case Actor: return "actor";
        default: return {};
    }
}

C4ShapeFamily element_shape_family(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    // Kinds that PlantUML itself draws are settled first, so the default of the switch below
    // leaves only C4 kinds to the plain box.
    if (is_plantuml_element_kind(kind)) return C4ShapeFamily::plain_element;
    switch (kind) {
        case Person:
        case PersonExt: return C4ShapeFamily::person;
        case SystemDb:
        case SystemDbExt:
        case ContainerDb:
        case ContainerDbExt:
        case ComponentDb:
        case ComponentDbExt:
        case ContainerDbInstance: return C4ShapeFamily::database;
        case SystemQueue:
        case SystemQueueExt:
        case ContainerQueue:
        case ContainerQueueExt:
        case ComponentQueue:
        case ComponentQueueExt:
        case ContainerQueueInstance: return C4ShapeFamily::queue;
        default: return C4ShapeFamily::box;
    }
}

bool has_layout_direction(const C4Relationship& relationship) noexcept {
    // A relationship written as an arrow never counts here, whatever direction it has stored.
    return !relationship.arrow.has_value() && relationship.direction != structure::C4LayoutDirection::None;
}

// Only PlantUML shows stereotypes, and it does so unless told otherwise. A legend, asked for by
// its own macro or through the layout, turns them off even when stereotype_mode is show.
bool shows_stereotypes(const C4DiagramModel& model) noexcept {
    if (model.notation != C4Notation::PlantUml) return false;
    if (!model.plantuml) return true;
    const C4PlantUmlExtras& extras = *model.plantuml;
    if (extras.stereotype_mode == C4Visibility::hide || extras.legend_mode == C4Visibility::show) return false;
    return !extras.layout_with_legend;
}

C4HeaderStyle header_style_of(const C4DiagramModel& model) noexcept {
    return {model.notation, shows_stereotypes(model)};
}

// Counts the deployment nodes from the boundary up to the root, itself included: a node inside a
// node inside a system boundary gives 2.
int deployment_depth(const C4DiagramModel& model, const C4Boundary& boundary) {
    int depth = 0;
    const C4Boundary* current = &boundary;
    // A chain without a cycle has at most as many links as there are boundaries, so the cap cuts
    // off only cycles. A parent alias that names no boundary makes current null and ends the walk
    // too.
    for (std::size_t steps = 0; current && steps <= model.boundaries.size(); ++steps) {
        if (is_deployment_node_kind(current->kind)) ++depth;
        if (current->parent.empty()) break;
        current = model.find_boundary(current->parent);
    }
    return depth;
}

C4NumberingMode numbering_mode(const C4DiagramModel& model) noexcept {
    if (model.notation == C4Notation::PlantUml)
        return model.dynamic ? C4NumberingMode::plantuml_dynamic : C4NumberingMode::plantuml;
    return model.dynamic ? C4NumberingMode::mermaid_dynamic : C4NumberingMode::mermaid;
}

// Returns one number per relationship, at the same position. Precedence for PlantUML is index
// macro, then explicit index, then the running counter, which only dynamic diagrams draw on for
// unnumbered relationships.
std::vector<std::int32_t> relationship_numbers(const C4DiagramModel& model) {
    using namespace model::command;
    const C4NumberingMode mode = numbering_mode(model);
    IndexCounter counter;
    std::vector<std::int32_t> numbers;
    numbers.reserve(model.relationships.size());
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const C4Relationship& r = model.relationships[i];
        // Steps recorded on a relationship act before its own number is taken, so they must run
        // first and affect this relationship and those after it.
        for (const C4IndexStep& step : r.index_steps) {
            apply_index_step(counter, {step.kind == C4IndexStepKind::SetIndex ? IndexStepKind::set_index
                                                                              : IndexStepKind::increment,
                                       step.value});
        }
        if (mode == C4NumberingMode::mermaid) {
            numbers.push_back(0);
        } else if (mode == C4NumberingMode::mermaid_dynamic) {
            // Dynamic Mermaid numbers by position alone: the third relationship gets 3, whatever
            // the counter holds.
            numbers.push_back(shown_number(static_cast<std::int64_t>(i) + 1));
        } else if (r.index_macro) {
            numbers.push_back(shown_number(apply_index_macro(counter, *r.index_macro)));
        } else if (r.index > 0 || r.arrow || mode == C4NumberingMode::plantuml) {
            // An explicit index does not move the counter. In a dynamic diagram with the counter
            // at 3, relationships without index, with index 7 and without index get 3, 7 and 4.
            numbers.push_back(r.index);
        } else {
            numbers.push_back(shown_number(next_index(counter, 1)));
        }
    }
    return numbers;
}

// The index must be the note's position in the model's note list, the same one note_link_of
// reports, or the keys of unnamed notes stop agreeing. The third note without an alias becomes
// "__c4_note_2".
std::string note_key(const C4Note& note, std::size_t index) {
    if (!note.alias.empty()) return note.alias;
    return "__c4_note_" + std::to_string(index);
}

std::optional<C4NoteLink> note_link_of(const C4DiagramModel& model, const C4Relationship& relationship) {
    const C4Note* note = c4_linked_record(model, relationship);
    if (!note) return std::nullopt;
    // The subtraction yields a position only because the note is an element of this very vector; a
    // pointer to a copy would make it meaningless.
    const auto index = static_cast<std::size_t>(note - model.plantuml->notes.data());
    // The end that is not the note. It is a view of the relationship's text and must not outlive
    // it.
    const std::string_view other = note->alias == relationship.to ? relationship.from : relationship.to;
    return C4NoteLink{note, index, other};
}

bool is_note_link(const C4DiagramModel& model, const C4Relationship& relationship) {
    return c4_linked_record(model, relationship) != nullptr;
}

// Finds the boundary shared by everything the note is attached to. The anchors are the parent of
// its target and the parents of the records linked to it; the first anchor's chain is then reduced
// to entries found in the other chains. Chains a, b, c and x, b, c leave b, c, and b is returned.
// The result is empty when nothing anchors the note or no boundary is shared.
std::string note_group(const C4DiagramModel& model, const C4Note& note) {
    std::vector<std::string_view> anchors;
    if (!note.target.empty()) anchors.push_back(c4_parent_name(model, note.target));
    if (!note.alias.empty() && model.plantuml) {
        for (const C4Relationship& r : model.relationships) {
            const std::optional<C4NoteLink> link = note_link_of(model, r);
            if (link && link->note->alias == note.alias) anchors.push_back(c4_parent_name(model, link->other));
        }
    }
    if (anchors.empty()) return {};
    std::vector<std::string_view> chain = c4_boundary_chain(model, anchors.front());
    for (std::string_view anchor : anchors) {
        const std::vector<std::string_view> other = c4_boundary_chain(model, anchor);
        // Erasing keeps the remaining entries in order, which the choice of the front entry below
        // depends on.
        std::erase_if(chain, [&](std::string_view entry) { return std::find(other.begin(), other.end(), entry) == other.end(); });
    }
    return chain.empty() ? std::string{} : std::string(chain.front());
}

DiagramNode element_node(structure::C4ElementKind kind, std::string alias, std::string label) {
    DiagramNode node;
    node.name = std::move(alias);
    node.label = std::move(label);
    node.shape = model::NodeShape::Rect;
    if (is_plantuml_element_kind(kind)) {
        const std::string_view keyword = plantuml_element_keyword(kind);
        // When the keyword table does not know the word, the node stays a plain rectangle without
        // element info.
        if (const plantuml::ElementKindInfo* info = plantuml::element_kind_of_keyword(keyword)) {
            node.shape = info->shape;
            node.ensure_element_info().element_kind = std::string(keyword);
        }
    }
    return node;
}

const std::vector<std::string>& default_property_header() {
    static const std::vector<std::string> header{"Property", "Value"};
    return header;
}

C4BoxStyle box_style_from_lines(std::span<const std::string> lines) {
    bool rounded = false;
    for (const std::string& line : lines) {
        // NEW_C4_STYLE wins wherever it stands, so it returns at once, while ROUNDED_STYLE is only
        // remembered in case a later line overrides it.
        if (diagram::bang_flag_is_one(line, "NEW_C4_STYLE")) return C4BoxStyle::NewStyle;
        if (diagram::bang_flag_is_one(line, "ROUNDED_STYLE")) rounded = true;
    }
    return rounded ? C4BoxStyle::Rounded : C4BoxStyle::Default;
}

bool no_lay_rotate_in_lines(std::span<const std::string> lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return diagram::bang_flag_is_one(line, "NO_LAY_ROTATE"); });
}

bool no_lay_rotate_in_header(std::span<const C4HeaderEntry> entries) {
    return std::any_of(entries.begin(), entries.end(),
                       [](const C4HeaderEntry& entry) { return diagram::bang_flag_is_one(entry.text, "NO_LAY_ROTATE"); });
}

// Lists each boundary and element once, elements in model order and a boundary just before the
// first element it holds at any depth. Take boundaries A, B, C, where B is empty, and elements e0
// outside, e1 in A, e2 in C: the order is e0, A, e1, B, C, e2.
std::vector<C4WritingItem> c4_items_in_writing_order(const C4DiagramModel& model) {
    using AliasMap = std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>>;
    AliasMap parent_of;
    // On a repeated alias the first boundary's parent is kept, in line with find_boundary.
    for (const C4Boundary& boundary : model.boundaries) parent_of.try_emplace(boundary.alias, boundary.parent);

    const std::size_t element_count = model.elements.size();
    std::unordered_map<std::string, std::size_t, diagram::StringHash, std::equal_to<>> anchor_of;
    for (std::size_t i = 0; i < element_count; ++i) {
        std::string_view alias = model.elements[i].parent;
        for (std::size_t steps = 0; !alias.empty() && steps <= model.boundaries.size(); ++steps) {
            const auto found = parent_of.find(alias);
            if (found == parent_of.end()) break;
            // Elements are visited in ascending order and try_emplace keeps the first entry, so
            // each ancestor ends up with its earliest element.
            anchor_of.try_emplace(found->first, i);
            alias = found->second;
        }
    }

    std::vector<std::size_t> boundary_anchor(model.boundaries.size(), element_count);
    std::size_t last = element_count;
    // Runs backwards so that a boundary without elements takes the anchor of the next one that has
    // some. Those with none after them keep element_count, the slot behind the last element.
    for (std::size_t j = model.boundaries.size(); j-- > 0;) {
        const auto found = anchor_of.find(model.boundaries[j].alias);
        if (found != anchor_of.end()) last = found->second;
        boundary_anchor[j] = last;
    }

    std::vector<std::vector<std::size_t>> boundaries_at(element_count + 1);
    // Filled in model order, so an outer and an inner boundary with the same anchor keep their
    // relative order.
    for (std::size_t j = 0; j < model.boundaries.size(); ++j) boundaries_at[boundary_anchor[j]].push_back(j);

    std::vector<C4WritingItem> order;
    order.reserve(element_count + model.boundaries.size());
    for (std::size_t a = 0; a <= element_count; ++a) {
        for (std::size_t j : boundaries_at[a]) order.push_back({C4WritingItemKind::Boundary, j});
        if (a < element_count) order.push_back({C4WritingItemKind::Element, a});
    }
    return order;
}

C4Element::C4Element(const C4Element&) = default;
// With the copy operations and destructor declared, the compiler would not supply moves on its
// own. The noexcept lets a growing vector move its records instead of copying them.
C4Element::C4Element(C4Element&&) noexcept = default;
C4Element& C4Element::operator=(const C4Element&) = default;
C4Element& C4Element::operator=(C4Element&&) noexcept = default;
C4Element::~C4Element() = default;

C4Relationship::C4Relationship(const C4Relationship&) = default;
C4Relationship::C4Relationship(C4Relationship&&) noexcept = default;
C4Relationship& C4Relationship::operator=(const C4Relationship&) = default;
C4Relationship& C4Relationship::operator=(C4Relationship&&) noexcept = default;
C4Relationship::~C4Relationship() = default;

}  // namespace diagram::c4
