/*
 * Handles the notes of a PlantUML C4 model for both ways of placing a diagram. For the rows,
 * measure_notes stores each note's size and place_notes later sets it beside its target or in a
 * row below everything. For the engine, add_notes_to_layout_input turns the measured notes into
 * nodes, group members and edges, and add_external_sink_pairs adds rank constraints for external
 * elements. A note's box is found by a key made from the note and its index, so the functions must
 * walk the same list in the same order.
 */
#include "layout/c4/c4_notes.hpp"

#include <unordered_map>
#include <vector>

#include "diagram/layout/note_placement.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/text/c4_kind_groups.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "model/drawing_names.hpp"

namespace diagram::layout::c4 {

namespace {

using diagram::c4::C4DiagramModel;
using diagram::c4::C4Note;
using ::layout::NotePlacementSide;

// Gives null both for a model without PlantUML data and for an empty note list, so callers need a
// single test.
const std::vector<C4Note>* notes_of(const C4DiagramModel& model) {
    if (!model.plantuml || model.plantuml->notes.empty()) return nullptr;
    return &model.plantuml->notes;
}

constexpr NotePlacement kPlacement{kNoteGap, kNoteGap, kNoteGap, kNoteClearanceSteps};

// A position of 0 means that no side was given; target_of does not return such a value.
struct NoteTarget {
    std::string alias;
    std::uint8_t position = 0;
};

// The note's own target, else the other end of the first relationship that
// links the note (placed above it).
std::optional<NoteTarget> target_of(const C4DiagramModel& model, const C4Note& note) {
    const auto position = static_cast<std::uint8_t>(note.position);
    if (!note.target.empty() && position != 0) return NoteTarget{note.target, position};
    // Without an alias no relationship can refer to the note. A note that names a target but has
    // position 0 also gets this far and depends on a link.
    if (note.alias.empty()) return std::nullopt;
    for (const auto& rel : model.relationships) {
        const auto link = diagram::c4::note_link_of(model, rel);
        if (link && link->note->alias == note.alias) return NoteTarget{std::string(link->other), 2};
    }
    return std::nullopt;
}

// Other notes are not searched, so a note aimed at another note has no anchor here and goes to the
// free row.
const ui2::Rect* target_box(const C4PlacementTables& tables, const std::string& alias) {
    if (const auto e = tables.elements.find(alias); e != tables.elements.end()) return &e->second.box;
    if (const auto b = tables.boundaries.find(alias); b != tables.boundaries.end()) return &b->second.box;
    return nullptr;
}

}  // namespace

// Stores sizes at position 0,0. place_notes and add_notes_to_layout_input read these entries with
// at(), which throws if a note was not measured first.
void measure_notes(C4PlacementTables& tables, const C4DiagramModel& model, LabelTextFormat format,
                   RichTextCache* cache, const MetricsFn& metrics) {
    const std::vector<C4Note>* notes = notes_of(model);
    if (notes == nullptr) return;
    const ITextMetrics& label_metrics = default_label_metrics(metrics);
    for (std::size_t i = 0; i < notes->size(); ++i) {
        const C4Note& note = (*notes)[i];
        const glm::vec2 size = measure_label_box(LabelText{note.text, format, &label_metrics, cache}, NodeShapeGeometry{});
        tables.boxes[diagram::c4::note_key(note, i)] = {0.0f, 0.0f, size.x, size.y};
    }
}

// Expects final, absolute element boxes, since it measures distances against them.
// place_measured_c4_rows therefore calls it last, after the boundary contents have been moved.
void place_notes(C4PlacementTables& tables, const C4DiagramModel& model, float rows_height) {
    std::vector<ui2::Rect> obstacles;
    obstacles.reserve(tables.elements.size());
    // Boundary frames are not obstacles, so a note may lie over a frame but is pushed away from
    // elements.
    for (const auto& [alias, entry] : tables.elements) obstacles.push_back(entry.box);
    const std::vector<C4Note>* notes = notes_of(model);
    if (notes == nullptr) return;

    // Start of the row for notes without an anchor, one gap below the rows.
    glm::vec2 free{0.0f, rows_height + kNoteGap};
    for (std::size_t i = 0; i < notes->size(); ++i) {
        const C4Note& note = (*notes)[i];
        ui2::Rect& box = tables.boxes.at(diagram::c4::note_key(note, i));
        const glm::vec2 size{box.width, box.height};
        const auto target = target_of(model, note);
        const ui2::Rect* anchor = target ? target_box(tables, target->alias) : nullptr;
        glm::vec2 at;
        if (anchor != nullptr) {
            const NotePlacementSide side = note_side_index(target->position);
            at = place_beside(*anchor, size, side, kPlacement);
            // The first position touches only the target's side; this step then moves the note
            // away from elements and from notes placed earlier.
            at = push_clear_of_boxes(at, size, side, obstacles, kPlacement);
        } else {
            at = free;
            // Free notes stand side by side: after a first note 100 wide at x 0, the next starts
            // at 100 plus kNoteGap.
            free.x = kNoteGap + size.x + free.x;
        }
        box.x = at.x;
        box.y = at.y;
        // Added after placing, so each note avoids the ones before it and model order decides
        // which of two notes gives way.
        obstacles.push_back(box);
    }
}

void add_notes_to_layout_input(const C4DiagramModel& model, const C4PlacementTables& tables,
                               const std::unordered_set<std::string>& group_ids, C4EngineInput& engine_input) {
    const std::vector<C4Note>* notes = notes_of(model);
    if (notes == nullptr) return;
    ::layout::LayoutInput& input = engine_input.input;
    // A note's edge reaches the engine only when its target is one of the
    // input's nodes or groups.
    std::unordered_set<std::string> known(group_ids);
    for (const ::layout::LayoutNode& node : input.nodes) known.insert(node.id);
    std::vector<std::string> keys;
    keys.reserve(notes->size());
    for (std::size_t i = 0; i < notes->size(); ++i) keys.push_back(diagram::c4::note_key((*notes)[i], i));
    // All note keys are entered before the first edge is made, so a note may target another one
    // that comes later in the list.
    for (const std::string& key : keys) known.insert(key);

    for (std::size_t i = 0; i < notes->size(); ++i) {
        const C4Note& note = (*notes)[i];
        std::string key = keys[i];
        const ui2::Rect& box = tables.boxes.at(key);

        ::layout::LayoutNode node;
        node.id = key;
        node.size = {box.width, box.height};
        node.label = note.text;
        node.shape = static_cast<std::uint8_t>(model::NodeShape::Note);
        input.nodes.push_back(std::move(node));

        const std::string group = diagram::c4::note_group(model, note);
        // The note joins the first group with a matching id. If no group matches, it stays an
        // ungrouped node.
        if (!group.empty()) {
            for (::layout::LayoutGroup& g : input.groups) {
                if (g.id == group) {
                    g.members.push_back(key);
                    break;
                }
            }
        }

        const auto position = static_cast<std::uint8_t>(note.position);
        // The node has already been added at this point, so a note without a usable target or side
        // still gets a position, just no edge to hold it near something.
        if (note.target.empty() || position == 0 || !known.contains(note.target)) continue;
        const NotePlacementSide side = note_side_index(position);
        const ::layout::NoteLink link = ::layout::note_link_for_side(side);
        ::layout::LayoutEdge edge;
        // The side decides which end the note takes, and minlen comes from the same link, so
        // direction and length always fit together.
        edge.source = link.note_is_source ? key : note.target;
        edge.target = link.note_is_source ? note.target : key;
        edge.minlen = link.minlen;
        edge.source_is_group = group_ids.contains(edge.source);
        edge.target_is_group = group_ids.contains(edge.target);
        input.edges.push_back(std::move(edge));
        // The key is moved from here, so this has to stay the last use of it in the loop.
        engine_input.note_attachments.push_back({std::move(key), note.target, side});
    }
}

// Ties together external elements, persons excepted, that are reached by edges but start none.
// Within one parent the first such element is paired with each later one: sinks a, b and c give
// the same-rank pairs a-b and a-c.
void add_external_sink_pairs(const C4DiagramModel& model, C4EngineInput& engine_input) {
    ::layout::LayoutInput& input = engine_input.input;
    std::unordered_set<std::string_view> sources;
    std::unordered_set<std::string_view> targets;
    for (const ::layout::LayoutEdge& edge : input.edges) {
        sources.insert(edge.source);
        targets.insert(edge.target);
    }
    std::unordered_map<std::string_view, std::string_view> first_by_parent;
    std::vector<::layout::LayoutConstraint> pairs;
    for (const auto& e : model.elements) {
        if (!diagram::c4::kind_is_external(e.kind) || is_person_kind(e.kind)) continue;
        if (sources.contains(e.alias) || !targets.contains(e.alias)) continue;
        const auto [first, inserted] = first_by_parent.try_emplace(e.parent, e.alias);
        if (!inserted) {
            pairs.push_back({std::string(first->second), e.alias, ::layout::RankConstraintKind::same_rank});
        }
    }
    for (auto& pair : pairs) input.rank_constraints.push_back(std::move(pair));
}

}  // namespace diagram::layout::c4
