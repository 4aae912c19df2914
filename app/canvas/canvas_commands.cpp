#include "app/canvas/canvas_commands.hpp"

#include <algorithm>
#include <memory>
#include <variant>
#include <vector>

#include "app/edits/node_identity.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/views/part_ids.hpp"
#include "model/command/deletion_commands.hpp"
#include "model/command/element_commands.hpp"
#include "model/command/view_membership_commands.hpp"

namespace app {

namespace {

// "rel_<n>" from the document's relationship count on, the first id not taken.
std::string fresh_relationship_id(const model::CanonicalDocument& document) {
    for (std::size_t n = document.relationships().size() + 1;; ++n) {
        std::string candidate = "rel_" + std::to_string(n);
        if (document.find_relationship(candidate) == nullptr) return candidate;
    }
}

}  // namespace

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
    if (selection.edge && document.find_relationship(*selection.edge) != nullptr) {
        command = std::make_unique<model::command::DeleteRelationshipCommand>(*selection.edge, document);
    } else {
        // Sorted, so that the step reads the same whatever the set's order.
        std::vector<std::string> nodes(selection.nodes.begin(), selection.nodes.end());
        std::sort(nodes.begin(), nodes.end());
        model::command::IdList elements;
        for (const std::string& node : nodes) {
            std::optional<std::string> element = element_for_canvas_node(app, node);
            if (element && std::find(elements.begin(), elements.end(), *element) == elements.end())
                elements.push_back(std::move(*element));
        }
        if (elements.empty()) return EditResult::NothingToStep;
        command = std::make_unique<model::command::DeleteElementsCommand>(std::move(elements), document);
    }
    const EditResult result = apply_canonical_change(app, ui, std::move(command));
    if (result == EditResult::Applied) app.canvas.selection.clear();
    return result;
}

EditResult connect_canvas_nodes(AppState& app, ui2::UIContext* ui, std::string_view from, std::string_view to) {
    if (!app.canonical.has_model || !app.canonical.document) return EditResult::NoActiveView;
    const std::optional<std::string> source = element_for_canvas_node(app, from);
    const std::optional<std::string> target = element_for_canvas_node(app, to);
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
    steps.push_back(std::make_unique<model::command::CreateRelationshipCommand>(relationship.id, relationship));
    steps.push_back(std::make_unique<model::command::AddRelationshipToViewCommand>(view_id, relationship.id, *source,
                                                                                  *target));
    return apply_canonical_change(
        app, ui, std::make_unique<model::command::CompositeCanonicalCommand>(std::move(steps), "Connect nodes"));
}

}  // namespace app
