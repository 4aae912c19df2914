/*
 * Turns canvas gestures into commands on the canonical document: deleting the selection,
 * connecting two nodes, creating a node, and dropping a node into or out of a group. The editing
 * functions check that a model and document exist, build one command or a composite of ordered
 * steps, and hand it to apply_canonical_change; the document is only read here. Gestures on
 * existing nodes first go through element_for_canvas_node, since the canvas names nodes while the
 * commands name elements. A composite keeps the steps of one gesture together as a single change.
 */
#include "app/canvas/canvas_commands.hpp"

#include <algorithm>
#include <memory>
#include <variant>
#include <vector>

#include "app/canvas/fresh_node_names.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/node_identity.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/rebuild/layout_tuning.hpp"
#include "app/views/mixed_behavior.hpp"
#include "app/views/part_ids.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "model/command/deletion_commands.hpp"
#include "model/command/element_commands.hpp"
#include "model/command/view_geometry_commands.hpp"
#include "model/command/view_membership_commands.hpp"
#include "model/fields/groups.hpp"
#include "model/id_allocator.hpp"
#include "model/relationship_names.hpp"

namespace app {

namespace {

// "rel_<n>" from the document's relationship count on, the first id not taken.
std::string fresh_relationship_id(const model::CanonicalDocument& document) {
    // Starting past the count mostly finds a free id at once. With three relationships, one of
    // them already named rel_4, the result is rel_5.
    for (std::size_t n = document.relationships().size() + 1;; ++n) {
        std::string candidate = "rel_" + std::to_string(n);
        if (document.find_relationship(candidate) == nullptr) return candidate;
    }
}

using CommandList = std::vector<std::unique_ptr<model::command::ICanonicalCommand>>;

// The group holding the element in the view; empty for none.
std::string group_of(const model::GroupMembershipIndex& links, std::string_view element_id) {
    // The index is looked up by the member's id, and the source of the link found is its group.
    const auto link = links.find(element_id);
    return link != links.end() ? link->second->source : std::string();
}

// The group is the element or lies inside it; the walk up stops after as
// many steps as there are links, so a cycle in the file ends it.
bool inside_element(const model::GroupMembershipIndex& links, std::string group, std::string_view element_id) {
    // The starting group is tested too, which is why the bound is <= and not <. With the two links
    // a in b and b in c, going from a to c takes three rounds: a, b, c.
    for (std::size_t steps = 0; steps <= links.size() && !group.empty(); ++steps) {
        if (group == element_id) return true;
        group = group_of(links, group);
    }
    return false;
}

// The smallest open frame holding the point, ties to the smaller id;
// frames the element would end up inside itself are left out.
std::string group_frame_at(const MixedState& mixed, const model::GroupMembershipIndex& links,
                           std::string_view element_id, glm::vec2 point) {
    const MixedGroup* best = nullptr;
    float best_area = 0.0f;
    for (const MixedGroup& group : mixed.groups) {
        if (group.whole_area_hit()) continue;
        const ui2::Rect& f = group.frame;
        // A point exactly on the frame's edge counts as inside.
        if (point.x < f.x || point.x > f.x + f.width || point.y < f.y || point.y > f.y + f.height) continue;
        // Putting a group into itself or into one of its own descendants would close a loop in the
        // membership links.
        if (inside_element(links, group.element_id, element_id)) continue;
        const float area = f.width * f.height;
        // The smallest area picks the innermost of nested frames: 100 by 100 (10000) wins over the
        // 300 by 200 (60000) around it. The tie-break on the id makes the result independent of
        // the order of the groups.
        if (best == nullptr || area < best_area || (area == best_area && group.element_id < best->element_id)) {
            best = &group;
            best_area = area;
        }
    }
    return best != nullptr ? best->element_id : std::string();
}

}  // namespace

// In a mixed view the canvas id holds a part id and a node id, and the node is looked up among
// that part's own elements; other views use the plain id. The result is empty when the id does not
// split, the part is not found or has no graph, or the node has no element.
std::optional<std::string> element_for_canvas_node(const AppState& app, std::string_view node_id) {
    if (const auto* mixed = std::get_if<MixedState>(&app.diagram_state)) {
        const std::optional<PartNodeId> split = split_part_node_id(node_id);
        if (!split) return std::nullopt;
        const MixedPart* part = find_mixed_part(*mixed, split->part_id);
        const FlowchartState* state = part == nullptr ? nullptr : graph_state_part(part->state);
        if (state == nullptr) return std::nullopt;
        const std::string* element = find_node_element(app, &state->node_elements, split->node_id);
        if (element == nullptr) return std::nullopt;
        return *element;
    }
    return element_id_for_node(app, node_id);
}

EditResult delete_canvas_selection(AppState& app, ui2::UIContext* ui) {
    if (!app.canonical.has_model || !app.canonical.document) return EditResult::NoActiveView;
    const model::CanonicalDocument& document = *app.canonical.document;
    const CanvasSelection& selection = app.canvas.selection;
    std::unique_ptr<model::command::ICanonicalCommand> command;
    // A selected edge takes precedence over selected nodes. An edge id without a relationship in
    // the document falls through to the nodes.
    if (selection.edge && document.find_relationship(*selection.edge) != nullptr) {
        command = std::make_unique<model::command::DeleteRelationshipCommand>(*selection.edge, document);
    } else {
        // Sorted, so that the step reads the same whatever the set's order.
        std::vector<std::string> nodes(selection.nodes.begin(), selection.nodes.end());
        std::sort(nodes.begin(), nodes.end());
        model::command::IdList elements;
        for (const std::string& node : nodes) {
            std::optional<std::string> element = element_for_canvas_node(app, node);
            // Nodes without an element are skipped, and an element that several nodes stand for is
            // listed once.
            if (element && std::find(elements.begin(), elements.end(), *element) == elements.end())
                elements.push_back(std::move(*element));
        }
        if (elements.empty()) return EditResult::NothingToStep;
        command = std::make_unique<model::command::DeleteElementsCommand>(std::move(elements), document);
    }
    const EditResult result = apply_canonical_change(app, ui, std::move(command));
    // The selection is kept when the change does not go through, so it still shows what the user
    // had picked.
    if (result == EditResult::Applied) app.canvas.selection.clear();
    return result;
}

// Creates a Flow relationship between the two elements and shows it in the active view, both as
// one change.
EditResult connect_canvas_nodes(AppState& app, ui2::UIContext* ui, std::string_view from, std::string_view to) {
    if (!app.canonical.has_model || !app.canonical.document) return EditResult::NoActiveView;
    const std::optional<std::string> source = element_for_canvas_node(app, from);
    const std::optional<std::string> target = element_for_canvas_node(app, to);
    // The comparison is made on elements, so two different nodes that stand for the same element
    // are rejected as well.
    if (!source || !target || *source == *target) return EditResult::Rejected;
    const model::CanonicalDocument& document = *app.canonical.document;
    const std::string view_id = active_view_id(app);
    if (document.find_view(view_id) == nullptr) return EditResult::NoActiveView;

    model::Relationship relationship;
    relationship.id = fresh_relationship_id(document);
    relationship.kind = model::RelationshipKind::Flow;
    relationship.source = *source;
    relationship.target = *target;
    std::vector<std::unique_ptr<model::command::ICanonicalCommand>> steps;
    // The relationship must exist before the next step can add it to the view by id. It is not
    // moved into the command, because its id is read again there.
    steps.push_back(std::make_unique<model::command::CreateRelationshipCommand>(relationship.id, relationship));
    steps.push_back(std::make_unique<model::command::AddRelationshipToViewCommand>(view_id, relationship.id, *source,
                                                                                  *target));
    return apply_canonical_change(
        app, ui, std::make_unique<model::command::CompositeCanonicalCommand>(std::move(steps), "Connect nodes"));
}

// Works on a flowchart view alone: the new element is created, added to the view and placed in one
// composite change. The checks run before anything is built, so a refused call leaves the document
// as it was.
EditResult create_node_at(AppState& app, ui2::UIContext* ui, glm::vec2 point, std::string_view text) {
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    if (family == nullptr || !app.canonical.has_model || !app.canonical.document) return EditResult::NoActiveView;
    if (is_active_document_read_only(app)) return EditResult::ReadOnly;
    const model::CanonicalDocument& document = *app.canonical.document;
    const std::string view_id = active_view_id(app);
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return EditResult::NoActiveView;
    // An activity's steps are statements of its flow, not free nodes.
    if (is_activity_view(*view)) return EditResult::Rejected;

    // The same name goes into the import_name property and, after the change, into the selection,
    // which ties the selected canvas node to the new element.
    const std::string node_name = fresh_node_name(family->flowchart, {});
    model::Element element;
    // Empty text still needs something to build an id from, so the word "element" stands in; the
    // element's name stays empty in that case.
    element.id = model::make_id_generator(document, nullptr)(text.empty() ? std::string_view("element") : text);
    element.kind = model::ElementKind::Generic;
    element.name = std::string(text);
    model::insert_or_assign_property(element.properties, "import_name", node_name);
    const glm::vec2 snapped = diagram::interaction::snap_to_grid(point, effective_snap_grid(app));
    model::NodeLayout at;
    at.x = snapped.x;
    at.y = snapped.y;
    at.has_position = true;
    at.origin = model::GeometryOrigin::Stored;
    // Copied before the element is moved into the first command, since the two later steps need
    // the id.
    const std::string id = element.id;
    CommandList steps;
    steps.push_back(std::make_unique<model::command::CreateElementCommand>(id, std::move(element)));
    steps.push_back(std::make_unique<model::command::AddElementToViewCommand>(view_id, id));
    // The position comes last because it refers to a node that the two steps before it put into
    // the document and the view.
    steps.push_back(std::make_unique<model::command::MoveNodesCommand>(view_id, model::command::NodeEntries{},
                                                                       model::command::NodeEntries{{id, at}}));
    const EditResult result = apply_canonical_change(
        app, ui, std::make_unique<model::command::CompositeCanonicalCommand>(std::move(steps), "Create node"));
    // The selection holds canvas node names, so the node name is used here and not the element id.
    if (result == EditResult::Applied) app.canvas.selection.select_node(node_name);
    return result;
}

// Moves the node's element to the group whose frame lies under the centre of its box, or out of
// its group when no frame is there. Membership is a Composition relationship, so a move deletes
// the old link and creates a new one in a single change.
EditResult drop_node_into_group(AppState& app, ui2::UIContext* ui, const std::string& node_id,
                                std::optional<std::uint64_t> join_revision) {
    const auto* mixed = std::get_if<MixedState>(&app.diagram_state);
    if (mixed == nullptr || !app.canonical.has_model || !app.canonical.document) return EditResult::NoActiveView;
    const model::CanonicalDocument& document = *app.canonical.document;
    const std::string view_id = active_view_id(app);
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return EditResult::NoActiveView;
    const std::optional<std::string> element_id = element_for_canvas_node(app, node_id);
    const std::optional<NodeBox> box = MixedViewBehavior(app).node_bounds(node_id);
    if (!element_id || !box) return EditResult::NothingToStep;

    // The rect holds x, y, width and height in x, y, z and w: a rect of 40, 20, 100, 60 has its
    // centre at 90, 50.
    const glm::vec2 centre{box->rect.x + box->rect.z / 2.0f, box->rect.y + box->rect.w / 2.0f};
    const model::GroupMembershipIndex links = model::group_membership_index(document, *view);
    const std::string current = group_of(links, *element_id);
    const std::string target = group_frame_at(*mixed, links, *element_id, centre);
    // This also covers a node that was outside the groups and stays there, as both ids are then
    // empty.
    if (target == current) return EditResult::NothingToStep;

    CommandList steps;
    if (!current.empty()) {
        // A non-empty current group means the link was found above, so the lookup can be
        // dereferenced. The old link goes before the new one is made, so the element is not a
        // member of two groups between the steps.
        steps.push_back(
            std::make_unique<model::command::DeleteRelationshipCommand>(links.find(*element_id)->second->id, document));
    }
    if (!target.empty()) {
        const std::string id = model::make_id_generator(document, nullptr)(
            model::default_relationship_name(document, target, *element_id, {}));
        // The group is the source and the element the target, the direction in which group_of
        // reads the link.
        model::Relationship link{id, model::RelationshipKind::Composition, target, *element_id, "", "", {}};
        steps.push_back(std::make_unique<model::command::CreateRelationshipCommand>(id, std::move(link)));
        steps.push_back(std::make_unique<model::command::AddRelationshipToViewCommand>(view_id, id, target, *element_id));
    }
    const char* label = target.empty() ? "remove from group" : "move into group";
    return apply_canonical_change(
        app, ui, std::make_unique<model::command::CompositeCanonicalCommand>(std::move(steps), label),
        ReadBackRule::Default, join_revision);
}

}  // namespace app
