/*
 * Builds the graph that state layout works on from a parsed state diagram. build_state_graph runs
 * the steps: states become nodes, transitions edges and composites subgraphs, and notes come last
 * as further nodes with attachment edges. The steps share one StateGraphBuild, where maps filled
 * by one step serve as lookup tables for the next, so they cannot be freely reordered. Id 0 stands
 * for no node or no subgraph. Repeated states and composites nested in themselves are reported as
 * warnings, and the build goes on.
 */
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "diagram/layout/note_nodes.hpp"
#include "diagram/layout/note_placement.hpp"
#include "diagram/layout/state_labels.hpp"
#include "diagram/statediag/state_box_metrics.hpp"
#include "diagram/statediag/state_hierarchy.hpp"
#include "diagram/statediag/state_paint.hpp"
#include "diagram/statediag/state_text_plan.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "layout/state/state_layout.hpp"

namespace diagram::layout::statediag {

using diagram::statediag::CompositeInfo;
using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateInfo;
using diagram::statediag::StateKind;
using ParentMap = std::unordered_map<std::string, std::string>;

namespace {

constexpr float kCompositeTitleBand = 20.0f;
// Composite titles are drawn at 11 px inside 4 of padding on each side.
constexpr int kCompositeTitleFontSize = 11;
// Two paddings of 4 and another 4 to spare make 12, so a title measured at 80 asks for a frame at
// least 92 wide.
constexpr float kCompositeTitleRoom = 2.0f * 4.0f + 4.0f;

// Records the problem without stopping the build; the caller has to skip or repair the item
// itself.
void warn(StateGraphBuild& build, std::string message) {
    parser::ParseError diagnostic;
    diagnostic.message = std::move(message);
    diagnostic.severity = parser::Severity::Warning;
    build.diagnostics.push_back(std::move(diagnostic));
}

// A normal state with a description is measured from its text. Other states get a fixed size by
// kind, whatever their label says.
glm::vec2 starting_size(const StateInfo& state, const StateLayoutConfig& config,
                        const diagram::statediag::StateTextMeasure& measure) {
    if (state.kind != StateKind::Normal || state.description.empty()) {
        glm::vec2 size = config.size_for_kind(state.kind);
        // An expansion pin is stretched to four times its height: 10 by 10 becomes 40 by 10.
        if (diagram::statediag::pin_kind_of(state) == diagram::statediag::PinKind::Expansion) size.x = 4.0f * size.y;
        return size;
    }
    // Uses the same fallback as node.label in add_state_nodes, so the box is measured with the
    // title the node carries.
    const std::string& title = state.label.empty() ? state.id : state.label;
    return diagram::statediag::state_box_metrics(title, state.description, measure, config.state_size).size;
}

// Needs composite_ids to be filled already, since composites take a different path: they get a
// hidden node, so that transitions and parent lookups can refer to them, but no entry in
// node_sizes.
void add_state_nodes(const StateDiagramModel& model, const StateLayoutConfig& config,
                     const diagram::statediag::StateTextMeasure& measure, StateGraphBuild& build) {
    for (const StateInfo& state : model.states) {
        // A second node of the same name would take over the map entry, and transitions would then
        // miss the first one.
        if (build.node_of_state.contains(state.id)) {
            warn(build, "State \"" + state.id + "\" is declared more than once; its first declaration is used");
            continue;
        }
        const bool composite = build.composite_ids.contains(state.id);
        DiagramNode node;
        node.name = state.id;
        node.label = state.label.empty() ? state.id : state.label;
        node.shape = state.kind == StateKind::Choice ? model::NodeShape::Diamond : model::NodeShape::RoundedRect;
        if (composite) node.hidden = 1;  // laid out as its subgraph
        const std::uint32_t id = build.graph.add_node(std::move(node));
        build.node_of_state[state.id] = id;
        if (composite) {
            build.composite_nodes.insert(id);
            continue;
        }
        build.node_sizes[id] = starting_size(state, config, measure);
        if (is_pseudo_state_kind(state.kind)) build.pseudo_nodes.insert(id);
    }
}

void add_transition_edges(const StateDiagramModel& model, StateGraphBuild& build) {
    for (std::size_t i = 0; i < model.transitions.size(); ++i) {
        const diagram::statediag::Transition& transition = model.transitions[i];
        const auto from = build.node_of_state.find(transition.from);
        const auto to = build.node_of_state.find(transition.to);
        // A transition that names an unknown state is dropped without a warning. Edges and
        // transitions can therefore fall out of step, which is why edge_transition stores the
        // index i for each edge.
        if (from == build.node_of_state.end() || to == build.node_of_state.end()) continue;
        DiagramEdge edge;
        edge.from = from->second;
        edge.to = to->second;
        edge.label = transition.label;
        edge.min_length = transition.min_length;
        edge.relationship_id = transition.relationship_id;
        const std::uint32_t id = build.graph.add_edge(std::move(edge));
        build.edge_transition[id] = i;
        // The ends stay as written even for Up and Left. The edge is only marked here, and
        // build_state_engine_input passes the mark on to the engine.
        if (transition.direction_hint == EdgeDirectionHint::Up || transition.direction_hint == EdgeDirectionHint::Left)
            build.backward_edges.insert(id);
    }
}

// Entry and exit points become border ports only inside a composite; at top level there is no
// border to sit on, so their role is left alone. Role 1 is an entry and 2 an exit.
void mark_border_ports(const StateDiagramModel& model, const ParentMap& parents, StateGraphBuild& build) {
    for (const StateInfo& state : model.states) {
        if (state.kind != StateKind::EntryPoint && state.kind != StateKind::ExitPoint) continue;
        if (!parents.contains(state.id)) continue;
        const auto id = build.node_of_state.find(state.id);
        if (id == build.node_of_state.end()) continue;
        if (DiagramNode* node = build.graph.find_node_mut(id->second))
            node->box_role = state.kind == StateKind::EntryPoint ? 1 : 2;
    }
}

// Composites that hold themselves through their member lists: the parent
// map has cut the loop already, the diagnostic says so.
void report_containment_loops(const StateDiagramModel& model, StateGraphBuild& build) {
    // Built from the raw member lists, because the parent map no longer contains the loops to be
    // found. The first composite that lists a member counts as its holder, so there is a single
    // way up from each name.
    ParentMap listed;
    for (const CompositeInfo& composite : model.composites) {
        for (const std::string& member : composite.members) {
            if (build.composite_ids.contains(member)) listed.try_emplace(member, composite.id);
        }
        for (const auto& region : composite.regions) {
            for (const std::string& member : region) {
                if (build.composite_ids.contains(member)) listed.try_emplace(member, composite.id);
            }
        }
    }
    std::unordered_set<std::string> reported;
    for (const CompositeInfo& composite : model.composites) {
        // The visited set stops a walk that runs into a loop not containing its start. If A and B
        // hold each other and A also holds C, the walk from C goes A, B, A and ends without a
        // warning, while the walks from A and from B each report one.
        std::unordered_set<std::string> visited{composite.id};
        auto up = listed.find(composite.id);
        while (up != listed.end()) {
            if (up->second == composite.id) {
                // A composite may have several records, and this set keeps them from repeating the
                // warning.
                if (reported.insert(composite.id).second)
                    warn(build, "Composite state \"" + composite.id + "\" is nested inside itself; the loop is cut");
                break;
            }
            if (!visited.insert(up->second).second) break;
            up = listed.find(up->second);
        }
    }
}

// The state name a chain of notes ends at; empty for a loop.
std::string note_chain_target(const StateDiagramModel& model, std::size_t index) {
    std::size_t current = index;
    // A chain without a loop visits each note at most once, so taking more steps than there are
    // notes proves a loop. An anchor that is out of range or points to its own note ends the chain
    // there, and that note's target is returned.
    for (std::size_t moves = 0; moves <= model.notes.size(); ++moves) {
        const diagram::statediag::StateNote& note = model.notes[current];
        if (!note.anchor || *note.anchor >= model.notes.size() || *note.anchor == current) return note.target;
        current = *note.anchor;
    }
    return {};
}

// Runs after the subgraphs exist, because the side of a note depends on the layout direction
// around its target. Notes are all created first and chained to each other in a second pass, when
// each one has a node id.
void add_note_nodes_of_model(const StateDiagramModel& model, const StateLayoutConfig& config, StateGraphBuild& build) {
    if (model.notes.empty()) return;
    const std::vector<NoteSide> positions = diagram::statediag::effective_note_positions(model);
    std::vector<NoteSpec> records;
    records.reserve(model.notes.size());
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        const diagram::statediag::StateNote& note = model.notes[i];
        // The chain is followed to its end so that a note on another note is turned by the same
        // direction as the state they both belong to.
        const std::string target = note_chain_target(model, i);
        const auto found = build.node_of_state.find(target);
        const std::uint32_t target_node = found == build.node_of_state.end() ? 0 : found->second;
        // The diagram's direction applies unless the target lies in a subgraph that sets its own.
        // An unknown target keeps the diagram's direction as well.
        Direction direction = build.graph.direction;
        if (target_node != 0) {
            if (const DiagramSubgraph* holder =
                    build.graph.find_subgraph(containing_subgraph(build.graph, target_node)))
                direction = holder->direction.value_or(build.graph.direction);
        }
        const NoteSide position = i < positions.size() ? positions[i] : note.position;
        NoteSpec record;
        record.name = state_note_name(i);
        record.text = note.text;
        // A note anchored to another note passes no target, since that other note has no node yet;
        // attach_note links the two below.
        record.target = note.anchor ? 0 : target_node;
        record.side = rotate_note_side(note_side_index(static_cast<std::uint8_t>(position)), direction);
        records.push_back(std::move(record));
    }
    const std::vector<CreatedNote> created = add_state_notes(build.graph, records);
    const ITextMetrics& metrics = default_label_metrics(config.text_metrics);
    const LabelTextFormat format = fold_format_three_to_five(config.notation);
    for (std::size_t j = 0; j < created.size(); ++j) {
        // created is read with the index of model.notes, so the records must be handed over in
        // model order and without gaps. Notes also enter node_of_state, which lets their generated
        // names resolve like state names.
        const CreatedNote& note = created[j];
        build.node_of_state[note.name] = note.node;
        build.node_of_note[note.name] = note.node;
        build.note_names.push_back(note.name);
        build.note_sides[note.name] = note.side;
        const LabelText text{model.notes[j].text, format, &metrics, config.text_context};
        build.node_sizes[note.node] = measure_label_box(text, NodeShapeGeometry{});
    }
    for (const std::size_t k : diagram::statediag::notes_in_chain_order(model)) {
        if (k >= model.notes.size() || !model.notes[k].anchor) continue;
        const std::size_t t = *model.notes[k].anchor;
        // Repeats the range and self checks of note_chain_target, because here the anchor is used
        // directly as an index into created.
        if (t >= created.size() || t == k || k >= created.size()) continue;
        attach_note(build.graph, created[k].node, created[t].node, created[k].side, std::nullopt);
    }
    // Note links: the renderer draws a connector for an attachment edge.
    for (DiagramEdge& edge : build.graph.edges) {
        // An attached_node of 0 means the edge is not an attachment. The shape test limits the
        // mark to edges attached to a note.
        if (edge.attached_node != 0 && build.graph.find_node(edge.attached_node) != nullptr &&
            build.graph.find_node(edge.attached_node)->shape == model::NodeShape::Note)
            edge.attachment = 1;
    }
}

}  // namespace

bool is_pseudo_state_kind(StateKind kind) noexcept {
    // Relies on the numeric values of StateKind: the pseudo kinds have to fill codes 1 to 9, so
    // inserting or moving an enumerator means checking this range.
    const auto code = static_cast<std::uint8_t>(kind);
    return code >= 1 && code <= 9;
}

StateLayoutConfig make_state_layout_config(float node_spacing, float /*layer_spacing*/, float grid_snap,
                                           float edge_label_pad, LabelTextFormat notation) {
    StateLayoutConfig config;
    config.node_spacing = node_spacing;
    // The layer spacing argument has no effect; 50 is used whatever the caller passes. Fields not
    // set in this function keep the defaults of StateLayoutConfig.
    config.layer_spacing = 50.0f;
    config.grid_snap = grid_snap;
    config.edge_label_pad = edge_label_pad;
    config.notation = notation;
    return config;
}

// One composite named in the member list of a composite is enough, so the search stops at the
// first hit.
bool has_nested_composites(const StateDiagramModel& model) {
    const diagram::statediag::StateIdSet names = diagram::statediag::composite_ids(model);
    for (const CompositeInfo& composite : model.composites) {
        for (const std::string& child : composite.members) {
            if (names.contains(child)) return true;
        }
    }
    return false;
}

StateLayoutSettings state_layout_settings(const StateDiagramModel& model, DiagramType kind) {
    StateLayoutSettings settings;
    settings.nested_composites = has_nested_composites(model);
    settings.padding = kind == DiagramType::PlantumlState ? 0.0f : 25.0f;
    return settings;
}

void boxes_for_names(std::span<const std::string> names, const std::unordered_map<std::string, std::uint32_t>& ids,
                     const LayoutResult& layout, std::vector<ui2::Rect>& out) {
    out.clear();
    out.reserve(names.size());
    for (const std::string& name : names) {
        // A name without an id, or a node without a box, still gets an entry, an all-zero
        // rectangle, so that out[i] belongs to names[i].
        ui2::Rect box{0.0f, 0.0f, 0.0f, 0.0f};
        if (const auto id = ids.find(name); id != ids.end()) {
            if (const auto found = layout.nodes.find(id->second); found != layout.nodes.end()) {
                const NodeBox& b = found->second;
                box = {b.x, b.y, b.width, b.height};
            }
        }
        out.push_back(box);
    }
}

// Goes one step only: for a note on a note it returns the generated name of that other note, where
// note_chain_target would go on to the state. An index past the end gives an empty name.
std::string note_target_name(const StateDiagramModel& model, std::size_t index) {
    if (index >= model.notes.size()) return {};
    const diagram::statediag::StateNote& note = model.notes[index];
    if (note.anchor) return state_note_name(*note.anchor);
    return note.target;
}

void add_composite_subgraphs(const StateDiagramModel& model, StateGraphBuild& build, const ParentMap& parents,
                             const StateLayoutConfig& config) {
    std::unordered_map<std::string, const StateInfo*> states;
    // try_emplace keeps the first declaration, the same one add_state_nodes turns into a node. The
    // pointers refer into model.states.
    for (const StateInfo& state : model.states) states.try_emplace(state.id, &state);
    const diagram::statediag::StateTextMeasure measure =
        diagram::statediag::make_state_text_measure(config.text_metrics, config.notation, config.text_context);
    const ITextMetrics& title_metrics =
        metrics_for_size(config.text_metrics, ui2::text::FontRole::ui, kCompositeTitleFontSize);
    const LabelTextFormat title_format = collapse_text_format(config.notation);
    const auto members_of = [&](const CompositeInfo& composite, const std::vector<std::string>& names) {
        std::vector<std::uint32_t> members;
        std::unordered_set<std::uint32_t> seen;
        for (const std::string& name : names) {
            const auto parent = parents.find(name);
            // A name counts only if the parent map assigns it to this composite, so a state listed
            // by two composites lands in just one of them. Unknown and repeated names are dropped,
            // and the listed order is kept.
            if (parent == parents.end() || parent->second != composite.id) continue;
            const auto node = build.node_of_state.find(name);
            if (node == build.node_of_state.end() || !seen.insert(node->second).second) continue;
            members.push_back(node->second);
        }
        return members;
    };
    for (const CompositeInfo& composite : model.composites) {
        if (build.subgraph_of_composite.contains(composite.id)) continue;  // a repeated record
        const auto state = states.find(composite.id);
        DiagramSubgraph subgraph;
        subgraph.name = composite.id;
        subgraph.label = composite.id;
        if (state != states.end()) {
            if (!state->second->label.empty()) subgraph.label = state->second->label;
            const float header = diagram::statediag::composite_header_height(*state->second, measure,
                                                                             kCompositeTitleBand);
            // Only a header taller than the standard band is stored: a height of 34 gives 34,
            // while 20 or less gives 0.
            subgraph.label_band_height = header > kCompositeTitleBand ? header : 0.0f;
        }
        // The frame stays wide enough that its title never wraps into the states.
        subgraph.min_width = measure_markup_text(title_metrics, title_format, subgraph.label).first + kCompositeTitleRoom;
        subgraph.direction = composite.direction;
        // A single region needs no lane and is handled like none, with the members placed directly
        // in the composite's subgraph.
        if (composite.regions.size() < 2) {
            subgraph.members = members_of(composite, composite.members);
            build.subgraph_of_composite[composite.id] = build.graph.add_subgraph(std::move(subgraph));
            continue;
        }
        // The outer subgraph is added first because the lanes need its id as their parent. It gets
        // no direct members; the lanes hold them.
        const std::uint32_t outer = build.graph.add_subgraph(std::move(subgraph));
        build.subgraph_of_composite[composite.id] = outer;
        for (std::size_t k = 0; k < composite.regions.size(); ++k) {
            DiagramSubgraph region;
            // A composite named Active with two regions yields Active/region_0 and
            // Active/region_1. The engine input refers to groups by name, so the lanes need
            // distinct ones.
            region.name = composite.id + "/region_" + std::to_string(k);
            region.direction = composite.direction;
            region.kind = SubgraphKind::ConcurrencyLane;
            region.parent_id = outer;
            region.members = members_of(composite, composite.regions[k]);
            build.graph.add_subgraph(std::move(region));
        }
    }
}

// Runs once the subgraphs exist, since a composite may be recorded before the one that holds it.
void link_composite_parents(const StateDiagramModel& model, StateGraphBuild& build, const ParentMap& parents) {
    std::unordered_map<std::uint32_t, std::uint32_t> region_of_node;
    for (const DiagramSubgraph& subgraph : build.graph.subgraphs) {
        if (!subgraph.is_concurrency_lane()) continue;
        // If a node appears in several lanes, the first lane in graph order keeps it.
        for (const std::uint32_t member : subgraph.members) region_of_node.try_emplace(member, subgraph.id);
    }
    for (const CompositeInfo& composite : model.composites) {
        const DiagramSubgraph* own = build.graph.find_subgraph_by_name(composite.id);
        if (own == nullptr) continue;
        const std::uint32_t own_id = own->id;
        std::uint32_t parent = 0;
        // A lane is preferred to the frame around it: a composite inside a region of another hangs
        // on that lane's subgraph. The parent map is asked only if no lane holds it, and then
        // gives the outer frame.
        if (const auto node = build.node_of_state.find(composite.id); node != build.node_of_state.end()) {
            if (const auto region = region_of_node.find(node->second); region != region_of_node.end())
                parent = region->second;
        }
        if (parent == 0) {
            if (const auto up = parents.find(composite.id); up != parents.end()) {
                if (const auto sub = build.subgraph_of_composite.find(up->second);
                    sub != build.subgraph_of_composite.end())
                    parent = sub->second;
            }
        }
        // With neither a lane nor a known parent, the composite stays at the top level.
        if (parent == 0) continue;
        // The setter refuses a link that would close a loop.
        if (!build.graph.set_subgraph_parent(own_id, parent))
            warn(build, "Composite state \"" + composite.id + "\" is nested inside itself; the loop is cut");
    }
}

StateGraphBuild build_state_graph(const StateDiagramModel& model, const StateLayoutConfig& config) {
    StateGraphBuild build;
    // Without states the result is an empty graph, even if the model has notes.
    if (model.states.empty()) return build;
    build.graph.direction = model.direction;
    // Filled before the other steps, because add_state_nodes uses it to tell composites from
    // ordinary states and report_containment_loops to pick out nested ones.
    for (const std::string& name : diagram::statediag::composite_ids(model)) build.composite_ids.insert(name);
    const diagram::statediag::StateTextMeasure measure =
        diagram::statediag::make_state_text_measure(config.text_metrics, config.notation, config.text_context);
    add_state_nodes(model, config, measure, build);
    add_transition_edges(model, build);
    // Shared by the port, subgraph and parent steps, so that they agree on which composite holds a
    // state.
    const ParentMap parents = diagram::statediag::composite_parent_map(model);
    mark_border_ports(model, parents, build);
    report_containment_loops(model, build);
    add_composite_subgraphs(model, build, parents, config);
    link_composite_parents(model, build, parents);
    // Comes last because notes look up the direction of finished subgraphs, and because their
    // names should enter node_of_state only after composite membership is settled.
    add_note_nodes_of_model(model, config, build);
    return build;
}

}  // namespace diagram::layout::statediag

namespace diagram::layout::statediag {

// Kinds not listed, Normal among them, get state_size. History states are half as large again as
// the other pseudo states, so a pseudo_size of 16 gives 24 by 24. Fork and join bars take bar_size
// as configured, without regard to the diagram's direction.
glm::vec2 StateLayoutConfig::size_for_kind(diagram::statediag::StateKind kind) const noexcept {
    switch (kind) {
        case StateKind::Start:
        case StateKind::End:
        case StateKind::EntryPoint:
        case StateKind::ExitPoint: return {pseudo_size, pseudo_size};
        case StateKind::Choice: return {choice_size, choice_size};
        case StateKind::Fork:
        case StateKind::Join: return bar_size;
        case StateKind::History:
        case StateKind::DeepHistory: return {1.5f * pseudo_size, 1.5f * pseudo_size};
        default: return state_size;
    }
}

}  // namespace diagram::layout::statediag
