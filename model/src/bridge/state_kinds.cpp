/*
 * Converts state kinds and edge direction hints to and from words, finds pseudo states stranded by
 * a removal, renames elements, and turns a state diagram model into a plain node and edge graph.
 * The state kind conversions share one word table indexed by enum value, while direction words are
 * left to the diagram helpers. The document queries read a view's id lists and look each id up in
 * the document, skipping ids that resolve to nothing.
 */
#include "model/bridge/state_kinds.hpp"

#include "diagram/plantuml/arrow_direction.hpp"

#include <array>

namespace app::model_bridge {

namespace {

using diagram::statediag::StateKind;

// The position of a word is the numeric value of its StateKind, because both conversions below
// cast between index and enum. Reordering one side without the other would silently swap kinds.
constexpr std::array<std::string_view, 10> kind_words = {
    "Normal", "Start", "End", "Choice", "Fork", "Join", "History", "DeepHistory", "EntryPoint", "ExitPoint",
};

}  // namespace

std::string edge_direction_hint_word(diagram::EdgeDirectionHint hint) {
    return std::string(diagram::direction_word(hint));
}

diagram::EdgeDirectionHint parse_edge_direction_hint(std::string_view text) noexcept {
    return diagram::direction_of_word(text);
}

std::string state_kind_word(StateKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A value past the table, such as 10, gives an empty string instead of reading out of bounds.
    return index < kind_words.size() ? std::string(kind_words[index]) : std::string();
}

// Matching is exact and case-sensitive: "Choice" is found at index 3, while "choice" or empty text
// falls back to Normal. Callers therefore cannot tell unknown text from a real "Normal".
StateKind parse_state_kind(std::string_view text) noexcept {
    for (std::size_t i = 0; i < kind_words.size(); ++i) {
        if (kind_words[i] == text) return static_cast<StateKind>(i);
    }
    return StateKind::Normal;
}

std::vector<std::string> orphaned_pseudo_states(const model::CanonicalDocument& document, std::string_view view_id,
                                                const std::unordered_set<std::string>& removed) {
    std::vector<std::string> result;
    const model::View* view = document.find_view(view_id);
    if (!view) return result;
    for (const std::string& id : view->element_ids) {
        const model::Element* element = document.find_element(id);
        // Elements that are themselves being removed need no report.
        if (!element || removed.contains(id)) continue;
        const std::string* import_name = model::find_property_value(element->properties, "import_name");
        if (!import_name || !diagram::statediag::is_pseudo_state_id(*import_name)) continue;
        bool into_removed = false;
        bool elsewhere = false;
        for (const std::string& relationship_id : view->relationship_ids) {
            const model::Relationship* relationship = document.find_relationship(relationship_id);
            if (!relationship) continue;
            if (relationship->source != element->id && relationship->target != element->id) continue;
            const std::string& other =
                relationship->source == element->id ? relationship->target : relationship->source;
            (removed.contains(other) ? into_removed : elsewhere) = true;
        }
        // A pseudo state that had no relationships in the view to begin with leaves both flags
        // false and is not listed. One linked to a removed state and to a surviving one is kept as
        // well.
        if (into_removed && !elsewhere) result.push_back(id);
    }
    return result;
}

void set_element_name_and_import_name(model::Element& element, std::string_view name) {
    element.name = std::string(name);
    model::insert_or_assign_property(element.properties, "import_name", name);
}

diagram::DiagramGraph state_model_to_graph(const diagram::statediag::StateDiagramModel& model) {
    diagram::DiagramGraph graph;
    graph.direction = model.direction;
    for (const diagram::statediag::StateInfo& state : model.states) {
        // Other kinds get no node, so the transitions that touch them are dropped below when the
        // name lookup fails.
        if (state.kind != StateKind::Normal) continue;
        diagram::DiagramNode node;
        node.name = state.id;
        node.label = state.label.empty() ? state.id : state.label;
        graph.add_node(std::move(node));
    }
    // Nodes must all be in the graph first, since each end is resolved from a state name to the id
    // held by its node.
    for (const diagram::statediag::Transition& transition : model.transitions) {
        const diagram::DiagramNode* source = graph.find_node_by_name(transition.from);
        const diagram::DiagramNode* target = graph.find_node_by_name(transition.to);
        if (!source || !target) continue;
        diagram::DiagramEdge edge;
        edge.from = source->id;
        edge.to = target->id;
        edge.label = transition.label;
        edge.relationship_id = transition.relationship_id;
        graph.add_edge(std::move(edge));
    }
    return graph;
}

}  // namespace app::model_bridge
