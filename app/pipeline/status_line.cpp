/*
 * Builds the status line text, usually the diagram kind followed by counts of its main parts. The
 * summary is chosen by the type held in the diagram state, while the kind label is supplied by the
 * caller, either detected from the document or derived from a canonical view. States without a
 * summary of their own show the caller's fallback text instead. The mappings from view types to
 * diagram kinds are kept here too.
 */
#include "app/pipeline/status_line.hpp"

#include <optional>
#include <type_traits>
#include <variant>

#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "app/rebuild/state_access.hpp"
#include "diagram/text/c4_kind_groups.hpp"
#include "util/text.hpp"

namespace app {

// Writes without comparing and dereferences the status value, so it must exist before this is
// called.
void set_status_text(AppState& app, std::string text) { app.document_ui.status_text->set(std::move(text)); }

void set_status_text_if_changed(AppState& app, const std::string& text) {
    ui2::Value<std::string>& status = *app.document_ui.status_text;
    // Skips the write when the text is already shown, so repeated calls with the same text leave
    // the value untouched.
    if (status.get() != text) status.set(text);
}

void set_kind_status(AppState& app, diagram::DiagramType kind, std::string_view summary) {
    std::string text(diagram::diagram_type_display_name(kind));
    text += ": ";
    text += summary;
    set_status_text(app, std::move(text));
}

namespace {

// The word arguments bring their own spaces and comma: 3, " nodes, ", 2 and " edges" give "3
// nodes, 2 edges".
std::string two_counts(std::size_t first, std::string_view first_words, std::size_t second,
                       std::string_view second_words) {
    std::string text = util::decimal_text(first);
    text += first_words;
    text += util::decimal_text(second);
    text += second_words;
    return text;
}

// ", <count><words>" when the count is above 0.
void append_present(std::string& text, std::size_t count, std::string_view words) {
    if (count == 0) return;
    text += ", ";
    text += util::decimal_text(count);
    text += words;
}

}  // namespace

std::string flowchart_summary(const FlowchartState& state) {
    std::size_t nodes = 0;
    for (const diagram::DiagramNode& node : state.graph.nodes) {
        // Proxy nodes are left out of the node count, but the edge count covers every edge in the
        // graph, including those that touch a proxy.
        if (!is_proxy_node(state.graph, node)) ++nodes;
    }
    return two_counts(nodes, " nodes, ", state.graph.edges.size(), " edges");
}

std::string class_diagram_summary(const ClassState& state) {
    return two_counts(state.model.classes.size(), " classes, ", state.model.relations.size(), " relations");
}

std::string state_diagram_summary(const StateDiagramState& state) {
    return two_counts(state.model.states.size(), " states, ", state.model.transitions.size(), " transitions");
}

std::string er_diagram_summary(const ErState& state) {
    return two_counts(state.model.entities.size(), " entities, ", state.model.relationships.size(), " relations");
}

std::string gantt_summary(const GanttState& state) {
    std::size_t tasks = 0;
    // Tasks are stored per section, so they are summed: two sections with 2 and 3 tasks give "2
    // sections, 5 tasks".
    for (const diagram::gantt::GanttSection& section : state.model.sections) tasks += section.tasks.size();
    return two_counts(state.model.sections.size(), " sections, ", tasks, " tasks");
}

std::string c4_diagram_summary(const C4State& state) {
    std::size_t persons = 0, components = 0, containers = 0, systems = 0;
    std::size_t elements = 0, boundaries = 0, relationships = 0;
    // Without a model the counts stay 0, and the switch below still produces a text for the kind.
    if (state.model) {
        for (const diagram::c4::C4Element& element : state.model->elements) {
            // Each element falls into one group, tested in this order. Whatever is not a person,
            // component or container counts as a system.
            if (diagram::is_person_kind(element.kind)) {
                ++persons;
            } else if (diagram::is_component_kind(element.kind)) {
                ++components;
            } else if (diagram::is_container_kind(element.kind)) {
                ++containers;
            } else {
                ++systems;
            }
        }
        elements = state.model->elements.size();
        boundaries = state.model->boundaries.size();
        relationships = state.model->relationships.size();
    }
    std::string text;
    // Container and component kinds break out to the shared tail below, which leaves out persons
    // and systems when they are 0. The other kinds return complete texts at once, and context
    // shows its counts even when they are 0.
    switch (state.c4_kind) {
        case C4Kind::context:
            text = util::decimal_text(persons) + " persons, " + util::decimal_text(systems) + " systems, " +
                   util::decimal_text(boundaries) + " boundaries, " + util::decimal_text(relationships) + " rels";
            return text;
        case C4Kind::container:
            text = util::decimal_text(containers) + " containers";
            break;
        case C4Kind::component:
            // With 4 components, 1 container, 2 persons, no systems, 1 boundary and 5
            // relationships, the text becomes "4 components, 1 containers, 2 persons, 1
            // boundaries, 5 rels".
            text = util::decimal_text(components) + " components";
            append_present(text, containers, " containers");
            break;
        // Dynamic and deployment views count elements of all groups together; deployment also
        // labels its boundaries as nodes.
        case C4Kind::dynamic: return two_counts(elements, " elements, ", relationships, " rels");
        case C4Kind::deployment:
            return util::decimal_text(elements) + " elements, " + util::decimal_text(boundaries) + " nodes, " +
                   util::decimal_text(relationships) + " rels";
        default: return util::decimal_text(elements) + " elements";
    }
    append_present(text, persons, " persons");
    append_present(text, systems, " systems");
    text += ", " + util::decimal_text(boundaries) + " boundaries, " + util::decimal_text(relationships) + " rels";
    return text;
}

void set_diagram_summary_status(AppState& app, diagram::DiagramType kind, std::string fallback) {
    // std::visit throws on a valueless variant, so that state is handled first and shows the
    // fallback.
    if (app.diagram_state.valueless_by_exception()) {
        set_status_text(app, std::move(fallback));
        return;
    }
    std::optional<std::string> summary = std::visit(
        [](const auto& state) -> std::optional<std::string> {
            using State = std::remove_cvref_t<decltype(state)>;
            if constexpr (std::is_same_v<State, FlowchartFamilyState>) {
                return flowchart_summary(state.flowchart);
            } else if constexpr (std::is_same_v<State, SequenceState>) {
                return sequence_summary_text(state.model);
            } else if constexpr (std::is_same_v<State, ClassState>) {
                return class_diagram_summary(state);
            } else if constexpr (std::is_same_v<State, StateDiagramState>) {
                return state_diagram_summary(state);
            } else if constexpr (std::is_same_v<State, ErState>) {
                return er_diagram_summary(state);
            } else if constexpr (std::is_same_v<State, GanttState>) {
                return gantt_summary(state);
            } else if constexpr (std::is_same_v<State, C4State>) {
                return c4_diagram_summary(state);
            } else {
                // An alternative not listed above has no summary, which leads to the fallback
                // text. A new state type lands here silently until it gets its own branch.
                return std::nullopt;
            }
        },
        app.diagram_state);
    if (summary) {
        set_kind_status(app, kind, *summary);
    } else {
        // The fallback is shown without the kind prefix, so it has to make sense on its own.
        set_status_text(app, std::move(fallback));
    }
}

diagram::DiagramType current_diagram_kind(const AppState& app) {
    // The path decides which detector reads the text: a PlantUML extension selects the PlantUML
    // one, and other paths go to the general one.
    if (diagram::parser::plantuml::has_plantuml_extension(app.active_path)) {
        return diagram::parser::plantuml::detect_diagram_type(app.document_text.text);
    }
    return detect_diagram_kind(app.document_text.text);
}

// The fallback is empty, so a state without a summary clears the status line.
void refresh_status_line(AppState& app) { set_diagram_summary_status(app, current_diagram_kind(app), {}); }

diagram::DiagramType diagram_kind_of_view(model::ViewType type) noexcept {
    using model::ViewType;
    switch (type) {
        case ViewType::SequenceDiagram: return diagram::DiagramType::Sequence;
        case ViewType::ClassDiagram: return diagram::DiagramType::Class;
        case ViewType::StateDiagram: return diagram::DiagramType::State;
        case ViewType::ERDiagram: return diagram::DiagramType::Er;
        case ViewType::C4Context: return diagram::DiagramType::C4Context;
        case ViewType::C4Container: return diagram::DiagramType::C4Container;
        case ViewType::C4Component: return diagram::DiagramType::C4Component;
        case ViewType::C4Dynamic: return diagram::DiagramType::C4Dynamic;
        case ViewType::C4Deployment: return diagram::DiagramType::C4Deployment;
        // View types without a diagram kind of their own are treated as flowcharts.
        default: return diagram::DiagramType::Flowchart;
    }
}

// Refines the kind given by the view type with the "puml_subtype" property. Without that property
// the plain kind is kept, and an unknown subtype changes nothing.
diagram::DiagramType diagram_kind_of_block(const model::ResolvedView& view) {
    using diagram::DiagramType;
    const DiagramType kind = diagram_kind_of_view(view.view_type);
    const std::string_view subtype = view.property("puml_subtype");
    if (subtype.empty()) return kind;
    if (diagram::is_c4_kind(kind)) {
        if (subtype != "plantuml") return kind;
        // One offset carries a C4 kind to its PlantUML twin, which requires both groups to be in
        // the same order in the enum. If C4Container lies one step after C4Context,
        // PlantumlC4Container must lie one step after PlantumlC4Context.
        const int offset = static_cast<int>(DiagramType::PlantumlC4Context) - static_cast<int>(DiagramType::C4Context);
        return static_cast<DiagramType>(static_cast<int>(kind) + offset);
    }
    // These three subtypes decide the kind alone, whatever the view type, while "plantuml" below
    // only changes state and sequence views.
    if (subtype == "activity") return DiagramType::PlantumlActivity;
    if (subtype == "component") return DiagramType::PlantumlComponent;
    if (subtype == "class") return DiagramType::PlantumlClass;
    if (subtype == "plantuml" && kind == DiagramType::State) return DiagramType::PlantumlState;
    if (subtype == "plantuml" && kind == DiagramType::Sequence) return DiagramType::PlantumlSequence;
    return kind;
}

void build_canonical_summary(AppState& app, const std::string& view_id, const model::ResolvedView& view) {
    // The kind comes from the view stored in the document, and stays a flowchart when there is no
    // document or no view with this id.
    diagram::DiagramType kind = diagram::DiagramType::Flowchart;
    if (app.canonical.document) {
        if (const model::View* found = app.canonical.document->find_view(view_id)) {
            kind = diagram_kind_of_view(found->type);
        }
    }
    // This text is only a fallback: it appears when the diagram state has no summary, while the
    // counts of the state are preferred.
    std::string summary = "Canonical: " + std::to_string(view.elements.size()) + " elements, " +
                          std::to_string(view.relationships.size()) + " relationships";
    set_diagram_summary_status(app, kind, std::move(summary));
}

bool is_c4_view_type(model::ViewType type) noexcept {
    using model::ViewType;
    return type == ViewType::C4Context || type == ViewType::C4Container || type == ViewType::C4Component ||
           type == ViewType::C4Dynamic || type == ViewType::C4Deployment;
}

FlowchartState* graph_state_part(AppState& app) { return graph_state_part(app.diagram_state); }

}  // namespace app
