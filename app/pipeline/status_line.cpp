#include "app/pipeline/status_line.hpp"

#include "app/reading/diagram_kind.hpp"

namespace app {

void set_status_text(AppState& app, std::string text) { app.document_ui.status_text->set(std::move(text)); }

void set_kind_status(AppState& app, diagram::DiagramType kind, std::string_view summary) {
    std::string text(diagram::diagram_type_display_name(kind));
    text += ": ";
    text += summary;
    set_status_text(app, std::move(text));
}

std::string flowchart_summary(const FlowchartState& state) {
    return std::to_string(state.graph.nodes.size()) + " nodes, " + std::to_string(state.graph.edges.size()) +
           " edges";
}

std::string gantt_summary(const GanttState& state) {
    std::size_t tasks = 0;
    for (const diagram::gantt::GanttSection& section : state.model.sections) tasks += section.tasks.size();
    return std::to_string(state.model.sections.size()) + " sections, " + std::to_string(tasks) + " tasks";
}

void set_diagram_summary_status(AppState& app, diagram::DiagramType kind, std::string fallback) {
    if (const FlowchartState* graph = graph_state_part(app.diagram_state)) {
        set_kind_status(app, kind, flowchart_summary(*graph));
    } else if (const auto* gantt = std::get_if<GanttState>(&app.diagram_state)) {
        set_kind_status(app, kind, gantt_summary(*gantt));
    } else {
        set_status_text(app, std::move(fallback));
    }
}

diagram::DiagramType current_diagram_kind(const AppState& app) {
    if (has_plantuml_extension(app.active_path)) {
        return detect_plantuml_diagram_type(app.document_text.text);
    }
    return detect_diagram_kind(app.document_text.text);
}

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
        default: return diagram::DiagramType::Flowchart;
    }
}

diagram::DiagramType diagram_kind_of_block(const model::ResolvedView& view) {
    using diagram::DiagramType;
    const DiagramType kind = diagram_kind_of_view(view.view_type);
    const std::string_view subtype = view.property("puml_subtype");
    if (subtype.empty()) return kind;
    if (diagram::is_c4_kind(kind)) {
        if (subtype != "plantuml") return kind;
        const int offset = static_cast<int>(DiagramType::PlantumlC4Context) - static_cast<int>(DiagramType::C4Context);
        return static_cast<DiagramType>(static_cast<int>(kind) + offset);
    }
    if (subtype == "activity") return DiagramType::PlantumlActivity;
    if (subtype == "component") return DiagramType::PlantumlComponent;
    if (subtype == "class") return DiagramType::PlantumlClass;
    return kind;
}

void build_canonical_summary(AppState& app, const std::string& view_id, const model::ResolvedView& view) {
    diagram::DiagramType kind = diagram::DiagramType::Flowchart;
    if (app.canonical.document) {
        if (const model::View* found = app.canonical.document->find_view(view_id)) {
            kind = diagram_kind_of_view(found->type);
        }
    }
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
