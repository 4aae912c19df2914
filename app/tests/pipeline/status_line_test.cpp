#include "app/pipeline/status_line.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using diagram::DiagramType;

FlowchartState two_nodes() {
    FlowchartState state;
    state.graph.nodes.resize(2);
    state.graph.edges.resize(1);
    return state;
}

TEST(StatusLine, TheSummaryFollowsTheDiagramState) {
    struct Case {
        const char* name;
        DiagramState state;
        DiagramType kind;
        std::string fallback;
        std::string status;
        bool graph_part;
    };
    GanttState gantt;
    gantt.model.sections.resize(2);
    gantt.model.sections[1].tasks.resize(3);
    const Case cases[] = {
        {"none", std::monostate{}, DiagramType::Flowchart, "", "", false},
        {"none, with a fallback", std::monostate{}, DiagramType::Flowchart, "Canonical: 0 elements, 1 relationships",
         "Canonical: 0 elements, 1 relationships", false},
        {"flowchart", FlowchartFamilyState{two_nodes()}, DiagramType::Flowchart, "x", "Flowchart: 2 nodes, 1 edges",
         true},
        {"PlantUML activity", FlowchartFamilyState{two_nodes(), FlowchartSubtype::plantuml_activity},
         DiagramType::PlantumlActivity, "", "PlantUML Activity: 2 nodes, 1 edges", true},
        {"ER", ErState{two_nodes(), {}}, DiagramType::Er, "", "ER: 2 nodes, 1 edges", true},
        {"C4", C4State{two_nodes(), C4Kind::container, std::nullopt, {}}, DiagramType::C4Container, "",
         "C4Container: 2 nodes, 1 edges", true},
        {"sequence", SequenceState{}, DiagramType::Sequence, "fallback", "fallback", false},
        {"gantt", gantt, DiagramType::Gantt, "", "Gantt: 2 sections, 3 tasks", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.diagram_state = c.state;
        set_diagram_summary_status(app, c.kind, c.fallback);
        EXPECT_EQ(app.document_ui.status_text->peek(), c.status);
        EXPECT_EQ(graph_state_part(app) != nullptr, c.graph_part);
    }
}

TEST(StatusLine, TheCanonicalSummaryCountsTheResolvedView) {
    AppState app;
    model::CanonicalDocument document;
    model::View view;
    view.id = "v1";
    view.type = model::ViewType::Mixed;
    document.add_view(std::move(view));
    app.canonical.document = std::move(document);
    app.canonical.has_model = true;
    model::ResolvedView resolved;
    model::Relationship relationship;
    resolved.relationships.push_back(&relationship);
    build_canonical_summary(app, "v1", resolved);
    EXPECT_EQ(app.document_ui.status_text->peek(), "Canonical: 0 elements, 1 relationships");
}

TEST(StatusLine, C4ViewTypes) {
    using model::ViewType;
    for (ViewType type : {ViewType::C4Context, ViewType::C4Container, ViewType::C4Component, ViewType::C4Dynamic,
                          ViewType::C4Deployment}) {
        EXPECT_TRUE(is_c4_view_type(type));
    }
    for (ViewType type : {ViewType::Generic, ViewType::ArchiMateIntroductory, ViewType::SequenceDiagram,
                          ViewType::Mixed}) {
        EXPECT_FALSE(is_c4_view_type(type));
    }
}

// A view's PlantUML subtype tells the PlantUML kinds from the Mermaid ones.
TEST(StatusLine, DiagramKindOfABlock) {
    using model::ViewType;
    struct Case {
        ViewType type;
        const char* subtype;
        DiagramType want;
    };
    const Case cases[] = {
        {ViewType::Generic, "", DiagramType::Flowchart},
        {ViewType::Generic, "activity", DiagramType::PlantumlActivity},
        {ViewType::Custom, "component", DiagramType::PlantumlComponent},
        {ViewType::ClassDiagram, "", DiagramType::Class},
        {ViewType::ClassDiagram, "class", DiagramType::PlantumlClass},
        {ViewType::C4Container, "", DiagramType::C4Container},
        {ViewType::C4Container, "plantuml", DiagramType::PlantumlC4Container},
        {ViewType::C4Deployment, "plantuml", DiagramType::PlantumlC4Deployment},
        {ViewType::C4Context, "activity", DiagramType::C4Context},
        {ViewType::SequenceDiagram, "unheard-of", DiagramType::Sequence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.subtype);
        const model::PropertyMap properties{{"puml_subtype", c.subtype}};
        model::ResolvedView view;
        view.view_type = c.type;
        view.properties = &properties;
        EXPECT_EQ(diagram_kind_of_block(view), c.want);
    }
}

}  // namespace
}  // namespace app
