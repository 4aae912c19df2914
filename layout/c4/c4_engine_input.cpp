/*
 * Turns a C4 diagram model and its placement tables into input for the layout engine: nodes,
 * groups, edges and rank constraints. Sizes come from the tables, while the model supplies
 * relations, nesting and, when its plantuml part is present, layout hints and notes. The order of
 * the steps matters: nodes and groups come first, and the names they define, with those of the
 * notes, decide which edges are kept. Directions travel as small integer codes, turned by a
 * quarter where the page asks for it, before they become a reversal and a link length.
 */
#include "layout/c4/c4_engine_input.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diagram/c4/c4_macro_text.hpp"
#include "diagram/text/c4_kind_groups.hpp"
#include "layout/c4/c4_notes.hpp"
#include "layout/c4/c4_rows.hpp"
#include "diagram/c4/c4_graph.hpp"

namespace diagram::layout::c4 {

namespace {

using diagram::c4::C4HintDirection;
using diagram::c4::C4LayoutHint;
using diagram::c4::C4PageLayout;
using diagram::c4::C4Relationship;

// landscape and rotated are separate on purpose: relationships turn when landscape is set, layout
// hints only when rotated is.
struct Switches {
    bool extras = false;
    bool left_right = false;
    bool landscape = false;
    bool rotated = false;  // layout-only relations turn with the page
};

Switches switches_of(const C4DiagramModel& model) {
    Switches s;
    s.extras = model.plantuml.has_value();
    if (s.extras) {
        const C4PageLayout page = model.plantuml->page_layout;
        s.left_right = page == C4PageLayout::left_right || page == C4PageLayout::landscape;
    }
    // There are three outcomes: no value leaves both flags false, a value of false sets landscape
    // alone, and true sets both.
    const std::optional<bool> rotation = diagram::c4::landscape_rotation(model);
    s.landscape = rotation.has_value();
    s.rotated = rotation.value_or(false);
    return s;
}

// (reversed, link length) of a layout-direction code.
std::pair<bool, std::int32_t> link_hint(int code) noexcept {
    const diagram::c4::C4LinkHint hint =
        diagram::c4::direction_link_hint(static_cast<structure::C4LayoutDirection>(code));
    return {hint.reversed, hint.link_length};
}

int code_of(structure::C4LayoutDirection direction) noexcept { return static_cast<int>(direction); }

// Landscape turns a direction by a quarter: down to right, up to left, left
// to up, right to down.
int turned(int code) noexcept { return 5 - code; }

// Maps a hint to the codes the relationships use; a dir outside 1 to 3 counts as code 1. When
// turned, dir 1 gives 3, 2 gives 2 and 3 gives 1, which is turned(dir + 1) worked out as 5 - (dir
// + 1). A hint that has a distance is not turned.
int hint_code(const C4LayoutHint& hint, bool rotated) noexcept {
    const int dir = static_cast<int>(hint.dir);
    const bool sideways = dir >= 1 && dir <= 3;
    if (rotated && hint.has_no_distance()) return sideways ? 4 - dir : 4;
    return sideways ? dir + 1 : 1;
}

// Has to agree with hint_code: for a dir of 0 or more it is true exactly when hint_code gives 1 or
// 2, the vertical codes. A change to one needs the same change in the other.
bool hint_is_vertical(const C4LayoutHint& hint, bool rotated) noexcept {
    const int dir = static_cast<int>(hint.dir);
    if (!rotated || !hint.has_no_distance()) return dir == 0 || dir == 1 || dir >= 4;
    return dir == 2 || dir == 3;
}

// (reversed, minlen) of a relationship edge.
std::pair<bool, std::int32_t> relationship_hint(const C4Relationship& rel, const Switches& s) {
    const int direction = code_of(rel.direction);
    // The landscape case comes first, so the arrow is not consulted there. Codes outside 1 to 4
    // become 0, because turned would make 5 out of 0.
    if (s.landscape && diagram::c4::has_layout_direction(rel)) {
        return link_hint(direction >= 1 && direction <= 4 ? turned(direction) : 0);
    }
    if (rel.arrow) {
        // An explicit direction decides the reversal, but the length still comes from the arrow.
        if (direction != 0) return {link_hint(direction).first, rel.arrow->link_length};
        return {rel.arrow->reversed, rel.arrow->link_length};
    }
    return link_hint(direction);
}

std::string edge_label(const C4Relationship& rel) {
    // With both parts empty this returns the empty label, so the newline appears only between two
    // non-empty parts.
    if (rel.techn.empty()) return rel.label;
    if (rel.label.empty()) return rel.techn;
    return rel.label + "\n" + rel.techn;
}

::layout::LayoutEdge hinted_edge(std::string from, std::string to, std::pair<bool, std::int32_t> hint,
                                 const std::unordered_set<std::string>& group_ids) {
    ::layout::LayoutEdge edge;
    ::layout::make_layout_edge(edge, {std::move(from), std::nullopt}, {std::move(to), std::nullopt}, hint.first,
                               hint.second);
    // Looked up from the finished edge, since from and to have been moved from. The flags thus fit
    // whichever name make_layout_edge put at each end.
    edge.source_is_group = group_ids.contains(edge.source);
    edge.target_is_group = group_ids.contains(edge.target);
    return edge;
}

void set_options(::layout::LayoutInput& input, const C4LayoutConfig& config, const Switches& s,
                 const LayoutConfig& layout_config, const RoutingOptions& engine_routing) {
    // Landscape pages run left to right as well, because switches_of sets left_right for both
    // layouts.
    input.direction = s.extras && s.left_right ? Direction::left_right : Direction::top_bottom;
    ::layout::make_input_spacing(input, layout_config);
    // Assigned after make_input_spacing, so the values from here on stand whatever that call
    // wrote.
    input.edge_node_spacing = layout_config.edge_node_spacing;
    input.tuning = engine_routing.tuning;
    input.graph_padding = 30.0f;
    input.group_base_padding = config.boundary_padding;
    input.group_side_padding = 0.0f;
    input.group_label_band = config.boundary_header_height;
    input.group_top_padding = config.boundary_content_gap;
    input.default_node_size = {120.0f, 60.0f};
    input.include_children = true;
    input.depth_first_cycle_breaking = false;
}

std::vector<std::string> node_order(const C4PlacementTables& tables,
                                    const std::unordered_map<std::string_view, const C4Element*>& elements) {
    // Sorting makes the order independent of how the table iterates, and the stable partition
    // keeps it within both halves. With a and c as model elements, the keys c, b, a come out as a,
    // c, b.
    std::vector<std::string> order;
    order.reserve(tables.elements.size());
    for (const auto& [alias, entry] : tables.elements) order.push_back(alias);
    std::sort(order.begin(), order.end());
    std::stable_partition(order.begin(), order.end(),
                          [&](const std::string& alias) { return elements.contains(alias); });
    return order;
}

// Two persons placed one above the other cannot share a layer. The caller therefore leaves the
// aliases found here out of first_layer and out of the same-rank constraints.
std::unordered_set<std::string> vertical_persons(const C4DiagramModel& model, const Switches& s,
                                                 const std::unordered_set<std::string_view>& persons) {
    std::unordered_set<std::string> vertical;
    const auto add_pair = [&](const std::string& a, const std::string& b) {
        if (persons.contains(a) && persons.contains(b)) {
            vertical.insert(a);
            vertical.insert(b);
        }
    };
    for (const C4Relationship& rel : model.relationships) {
        int code = code_of(rel.direction);
        if (s.landscape && diagram::c4::has_layout_direction(rel)) {
            if (code > 4) continue;
            // Code 0 is left alone, as it has no direction to turn. A left relation, code 3,
            // becomes 2 and so counts as vertical on a landscape page.
            if (code >= 1) code = turned(code);
        }
        if (code == 1 || code == 2) add_pair(rel.from, rel.to);
    }
    if (s.extras) {
        for (const C4LayoutHint& hint : model.plantuml->layout_hints) {
            if (hint_is_vertical(hint, s.rotated)) add_pair(hint.from, hint.to);
        }
    }
    return vertical;
}

}  // namespace

C4EngineInput build_c4_layout_input(const C4DiagramModel& model, const C4PlacementTables& tables,
                                    const C4LayoutConfig& config, const LayoutConfig& layout_config,
                                    const RoutingOptions& engine_routing,
                                    std::span<const C4RelationshipLabel> labels) {
    C4EngineInput out;
    ::layout::LayoutInput& input = out.input;
    const Switches s = switches_of(model);
    set_options(input, config, s, layout_config, engine_routing);

    // The keys are views of the aliases in model.elements, so the model must not change while
    // these tables are in use.
    std::unordered_map<std::string_view, const C4Element*> element_index;
    std::unordered_set<std::string_view> persons;
    for (const C4Element& e : model.elements) {
        element_index.try_emplace(e.alias, &e);
        if (is_person_kind(e.kind)) persons.insert(e.alias);
    }
    const std::unordered_set<std::string> vertical = vertical_persons(model, s, persons);

    // Nodes follow the placement table and not the model, so an element without an entry there
    // gets no node from this loop.
    for (const std::string& alias : node_order(tables, element_index)) {
        const ui2::Rect& box = tables.elements.at(alias).box;
        ::layout::LayoutNode node;
        node.id = alias;
        node.size = {box.width, box.height};
        node.label = alias;
        node.first_layer = persons.contains(alias) && !vertical.contains(alias);
        input.nodes.push_back(std::move(node));
    }

    // Boundaries: a group each, or a node for an empty one.
    const C4ChildrenIndex index = build_children_index(model);
    std::unordered_set<std::string> group_ids;
    std::unordered_set<std::string> boundary_nodes;
    std::vector<std::pair<std::string, std::string>> nested_nodes;
    for (std::size_t i = 0; i < model.boundaries.size(); ++i) {
        const C4Boundary& b = model.boundaries[i];
        // For a repeated alias the first boundary wins, which keeps ids unique among the groups
        // and boundary nodes.
        if (group_ids.contains(b.alias) || boundary_nodes.contains(b.alias)) continue;
        // at() throws when the alias is absent, so the tables must hold a placement for each
        // boundary that gets this far.
        const C4BoundaryPlacement& entry = tables.boundaries.at(b.alias);
        const std::string& parent = index.boundary_parents[i];
        if (diagram::c4::is_empty_boundary(model, b)) {
            ::layout::LayoutNode node;
            node.id = b.alias;
            node.label = b.alias;
            node.size = {entry.box.width, entry.box.height};
            input.nodes.push_back(std::move(node));
            boundary_nodes.insert(b.alias);
            // Kept for later because a parent may come after its child in model.boundaries and
            // have no group yet. Non-empty boundaries need no such step, as their group names its
            // parent.
            if (!parent.empty()) nested_nodes.emplace_back(parent, b.alias);
            continue;
        }
        ::layout::LayoutGroup group;
        group.id = b.alias;
        group.label = b.label;
        for (const C4Element* e : index.elements_of(b.alias)) group.members.push_back(e->alias);
        if (!parent.empty()) group.parent = parent;
        // Only a header taller than the configured height, which the input already has as
        // group_label_band, gets a band of its own. With 30 configured, a header of 42 gives 42
        // and one of 25 gives 0.
        group.label_band = entry.header.header_height > config.boundary_header_height
                               ? entry.header.header_height
                               : 0.0f;
        group.min_width = entry.header.min_width;
        input.groups.push_back(std::move(group));
        group_ids.insert(b.alias);
    }
    for (auto& [parent, alias] : nested_nodes) {
        for (::layout::LayoutGroup& g : input.groups) {
            if (g.id == parent) {
                g.members.push_back(std::move(alias));
                // alias has been moved from, so the search must stop at the first match.
                break;
            }
        }
    }

    // Names an edge may end at: nodes, groups and notes.
    std::unordered_set<std::string> known(group_ids);
    for (const ::layout::LayoutNode& node : input.nodes) known.insert(node.id);
    if (s.extras) {
        const auto& notes = model.plantuml->notes;
        // The notes are handed to the input only further down, so their keys are entered here;
        // otherwise relations that end at a note would be dropped below.
        for (std::size_t i = 0; i < notes.size(); ++i) known.insert(diagram::c4::note_key(notes[i], i));
    }

    // Each kept relationship adds one edge and one edge_ends entry, so the two lists line up. i is
    // stored because skipped relationships shift the positions: if relationship 1 is skipped,
    // entry 1 refers to relationship 2.
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const C4Relationship& rel = model.relationships[i];
        if (!known.contains(rel.from) || !known.contains(rel.to)) continue;
        if (diagram::c4::is_note_link(model, rel)) {
            input.edges.push_back(hinted_edge(rel.from, rel.to, {false, 1}, group_ids));
            out.edge_ends.push_back({rel.from, rel.to, false, i});
            continue;
        }
        const auto hint = relationship_hint(rel, s);
        ::layout::LayoutEdge edge = hinted_edge(rel.from, rel.to, hint, group_ids);
        edge.label = edge_label(rel);
        // labels may be shorter than the relationships; those beyond its end keep the default
        // label size.
        if (i < labels.size()) edge.label_size = {labels[i].width, labels[i].height};
        input.edges.push_back(std::move(edge));
        out.edge_ends.push_back({rel.from, rel.to, hint.first, i});
    }

    if (s.extras) {
        // Hint edges add no edge_ends entry, so they have to follow the relationship edges; mixed
        // in earlier, they would shift the match between the two lists.
        for (const C4LayoutHint& hint : model.plantuml->layout_hints) {
            if (!known.contains(hint.from) || !known.contains(hint.to)) continue;
            const auto link = link_hint(hint_code(hint, s.rotated));
            input.edges.push_back(hinted_edge(hint.from, hint.to, {link.first, link.second + hint.dist}, group_ids));
        }
    }

    add_notes_to_layout_input(model, tables, group_ids, out);

    std::unordered_map<std::string_view, std::string_view> first_person;
    for (std::size_t i = 0; i < model.elements.size(); ++i) {
        const C4Element& e = model.elements[i];
        if (!is_person_kind(e.kind) || vertical.contains(e.alias)) continue;
        // The first person under each parent becomes the anchor for the rest: persons a, b and c
        // give the pairs (a, b) and (a, c), and a lone person gives none.
        const auto [first, inserted] = first_person.try_emplace(index.element_parents[i], e.alias);
        if (!inserted) {
            input.rank_constraints.push_back(
                {std::string(first->second), e.alias, ::layout::RankConstraintKind::same_rank});
        }
    }

    add_external_sink_pairs(model, out);

    for (std::size_t j = 0; j < model.boundaries.size(); ++j) {
        for (std::size_t i = 0; i < model.elements.size(); ++i) {
            // Pairs are formed only within one parent, so a nested element is not ranked against
            // an outer boundary. Three elements beside two boundaries give six constraints.
            if (index.element_parents[i] != index.boundary_parents[j]) continue;
            input.rank_constraints.push_back(
                {model.elements[i].alias, model.boundaries[j].alias, ::layout::RankConstraintKind::before});
        }
    }
    return out;
}

}  // namespace diagram::layout::c4
