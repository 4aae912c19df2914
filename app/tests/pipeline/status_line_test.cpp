/*
 * Checks the one-line summary shown for a document and the choice of diagram kind that goes with
 * it. The tests build small states by hand, often just by resizing their lists, since the
 * summaries depend on counts and names rather than on real content. Some call a typed summary
 * function directly; others store the state in an AppState, run the setter and read the status
 * text back. The rest cover the canonical summary of a resolved view and the mapping from view
 * type and PlantUML subtype to a diagram kind.
 */
#include "app/pipeline/status_line.hpp"

#include <initializer_list>
#include <stdexcept>

#include <gtest/gtest.h>

namespace app {
namespace {

using diagram::DiagramType;

// The nodes and the edge are default-made, without names or ends, which is enough where only the
// list sizes are counted.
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
    // Tasks sit in the second section only, so the expected 3 comes from a sum over the sections,
    // 0 + 3, and not from the first one.
    GanttState gantt;
    gantt.model.sections.resize(2);
    gantt.model.sections[1].tasks.resize(3);
    // The words before the colon follow the kind and the counts follow the state. The fallback
    // shows for an empty state and for Markdown, and is ignored where the state has a summary of
    // its own: the flowchart case passes "x" and never sees it. The ER case carries a graph of two
    // nodes yet reports 0 entities, because its model is empty. C4 without a model reports zeros
    // instead of using the fallback.
    const Case cases[] = {
        {"none", std::monostate{}, DiagramType::Flowchart, "", "", false},
        {"none, with a fallback", std::monostate{}, DiagramType::Flowchart, "Canonical: 0 elements, 1 relationships",
         "Canonical: 0 elements, 1 relationships", false},
        {"flowchart", FlowchartFamilyState{two_nodes()}, DiagramType::Flowchart, "x", "Flowchart: 2 nodes, 1 edges",
         true},
        {"PlantUML activity", FlowchartFamilyState{two_nodes(), FlowchartSubtype::plantuml_activity},
         DiagramType::PlantumlActivity, "", "PlantUML Activity: 2 nodes, 1 edges", true},
        {"ER counts its model, not its graph", ErState{two_nodes(), {}}, DiagramType::Er, "",
         "ER: 0 entities, 0 relations", true},
        {"C4 without a model", C4State{two_nodes(), C4Kind::container, std::nullopt, {}}, DiagramType::C4Container,
         "", "C4Container: 0 containers, 0 boundaries, 0 rels", true},
        {"sequence", SequenceState{}, DiagramType::Sequence, "fallback", "Sequence: 0 participants, 0 messages",
         false},
        {"Markdown", MarkdownState{}, DiagramType::Unknown, "fallback", "fallback", false},
        {"gantt", gantt, DiagramType::Gantt, "", "Gantt: 2 sections, 3 tasks", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.diagram_state = c.state;
        set_diagram_summary_status(app, c.kind, c.fallback);
        EXPECT_EQ(app.document_ui.status_text->peek(), c.status);
        // The flowchart, ER and C4 states carry a graph, so a pointer to it is expected; for the
        // other states here the answer is null.
        EXPECT_EQ(graph_state_part(app) != nullptr, c.graph_part);
    }
}

TEST(StatusLine, ATypedSummaryCountsItsOwnState) {
    // Nodes named as a subgraph stand for it.
    auto with_nodes = [](std::initializer_list<const char*> nodes, std::initializer_list<const char*> subgraphs,
                         std::size_t edges) {
        FlowchartState state;
        for (const char* name : nodes) {
            diagram::DiagramNode node;
            node.name = name;
            state.graph.add_node(std::move(node));
        }
        for (const char* name : subgraphs) {
            diagram::DiagramSubgraph subgraph;
            subgraph.name = name;
            state.graph.add_subgraph(std::move(subgraph));
        }
        // Edges are added as blanks after the nodes, as their number alone matters. Subgraphs do
        // not lower it.
        state.graph.edges.resize(edges);
        return state;
    };
    // Of G, a and H, two share a name with a subgraph and drop out, which leaves 1 node, while all
    // 4 edges still count.
    const FlowchartState proxies = with_nodes({"G", "a", "H"}, {"G", "H"}, 4);
    const FlowchartState only_proxies = with_nodes({"G", "H"}, {"G", "H"}, 1);

    ClassState classes;
    classes.model.classes.resize(3);
    classes.model.relations.resize(2);
    StateDiagramState states;
    states.model.states.resize(5);
    states.model.transitions.resize(6);
    ErState er;
    er.model.entities.resize(4);
    er.model.relationships.resize(3);
    GanttState empty_sections;
    empty_sections.model.sections.resize(2);
    // A copy, so filling its sections leaves empty_sections at 0 tasks for its own check, while
    // this one adds up to 3 + 4 = 7.
    GanttState gantt = empty_sections;
    gantt.model.sections[0].tasks.resize(3);
    gantt.model.sections[1].tasks.resize(4);

    EXPECT_EQ(flowchart_summary(FlowchartState{}), "0 nodes, 0 edges");
    EXPECT_EQ(flowchart_summary(two_nodes()), "2 nodes, 1 edges");
    EXPECT_EQ(flowchart_summary(proxies), "1 nodes, 4 edges");
    EXPECT_EQ(flowchart_summary(only_proxies), "0 nodes, 1 edges");
    EXPECT_EQ(class_diagram_summary(classes), "3 classes, 2 relations");
    EXPECT_EQ(state_diagram_summary(states), "5 states, 6 transitions");
    EXPECT_EQ(er_diagram_summary(er), "4 entities, 3 relations");
    EXPECT_EQ(gantt_summary(empty_sections), "2 sections, 0 tasks");
    EXPECT_EQ(gantt_summary(gantt), "2 sections, 7 tasks");
}

TEST(StatusLine, AC4SummaryFollowsTheDiagramLevel) {
    using Kind = structure::C4ElementKind;
    struct Case {
        const char* name;
        C4Kind level;
        std::vector<Kind> elements;
        std::size_t boundaries;
        std::size_t relationships;
        const char* want;
    };
    // Each level has its own fixed and optional parts. Context always prints persons and systems,
    // even at 0, and leaves plain containers out, while instances and infrastructure nodes count
    // as systems. Container and component levels print their main count always and the other
    // groups only when they are above 0, so a component at container level goes unmentioned. At
    // component level an Actor counts as a system, not a person. Dynamic and deployment lump all
    // elements together, and a value past the named levels still gives the element count.
    const Case cases[] = {
        {"context, one person", C4Kind::context, {Kind::Person}, 0, 0, "1 persons, 0 systems, 0 boundaries, 0 rels"},
        {"context counts containers nowhere", C4Kind::context, {Kind::Container, Kind::ContainerDb}, 1, 2,
         "0 persons, 0 systems, 1 boundaries, 2 rels"},
        {"context: instances and infrastructure are systems", C4Kind::context,
         {Kind::ContainerInstance, Kind::InfrastructureNode, Kind::System}, 0, 0,
         "0 persons, 3 systems, 0 boundaries, 0 rels"},
        {"container", C4Kind::container, {Kind::Container, Kind::ContainerDb, Kind::ContainerQueueExt, Kind::Person},
         1, 4, "3 containers, 1 persons, 1 boundaries, 4 rels"},
        {"container without persons or systems", C4Kind::container, {Kind::Container, Kind::Component}, 2, 1,
         "1 containers, 2 boundaries, 1 rels"},
        {"container with a system", C4Kind::container, {Kind::SystemExt}, 0, 0,
         "0 containers, 1 systems, 0 boundaries, 0 rels"},
        {"component", C4Kind::component, {Kind::Component, Kind::ComponentDbExt}, 0, 0,
         "2 components, 0 boundaries, 0 rels"},
        {"component with the rest", C4Kind::component, {Kind::Component, Kind::Container, Kind::PersonExt, Kind::Actor},
         1, 1, "1 components, 1 containers, 1 persons, 1 systems, 1 boundaries, 1 rels"},
        {"dynamic", C4Kind::dynamic, {Kind::Person, Kind::System, Kind::Container}, 1, 2, "3 elements, 2 rels"},
        {"deployment", C4Kind::deployment,
         {Kind::Container, Kind::Container, Kind::ContainerDb, Kind::Person, Kind::System}, 2, 3,
         "5 elements, 2 nodes, 3 rels"},
        {"a level past deployment", static_cast<C4Kind>(5), {Kind::Person, Kind::System}, 4, 4, "2 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C4State state;
        state.c4_kind = c.level;
        // The model is optional and starts out empty, so it has to be created before the lines
        // below reach into it.
        state.model.emplace();
        for (Kind kind : c.elements) {
            diagram::c4::C4Element element;
            element.kind = kind;
            state.model->elements.push_back(element);
        }
        // The deployment level prints this number as "nodes": 2 boundaries there read "2 nodes".
        state.model->boundaries.resize(c.boundaries);
        state.model->relationships.resize(c.relationships);
        EXPECT_EQ(c4_diagram_summary(state), c.want);
    }
}

// Makes the construction of a MarkdownState fail halfway, which is how a std::variant can come to
// hold no value at all.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(StatusLine, AValuelessStateShowsTheFallback) {
    AppState app;
    // The variant gives up its old alternative before the new one is built, so the throw can leave
    // it valueless. std::visit throws on such a variant, and the two calls below must cope with
    // it.
    EXPECT_THROW(app.diagram_state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    set_diagram_summary_status(app, DiagramType::Flowchart, "fallback");
    EXPECT_EQ(app.document_ui.status_text->peek(), "fallback");
    EXPECT_EQ(graph_state_part(app), nullptr);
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
    // The resolved view holds pointers, so the relationship must outlive the call below. The
    // document itself has no relationships, which shows that the 1 in the summary is counted from
    // the resolved view.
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
    // Mixed is among the types that don't count as C4.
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
    // A subtype matters only where it fits the view type. "activity" turns a Generic view into a
    // PlantUML activity, but on a C4Context view it is ignored and the Mermaid kind results. An
    // unknown subtype falls back to the Mermaid kind in the same way, as "unheard-of" does for a
    // sequence.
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
        {ViewType::SequenceDiagram, "plantuml", DiagramType::PlantumlSequence},
        {ViewType::StateDiagram, "", DiagramType::State},
        {ViewType::StateDiagram, "plantuml", DiagramType::PlantumlState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.subtype);
        // The view keeps a pointer to this map, so the map must live until the kind has been
        // worked out.
        const model::PropertyMap properties{{"puml_subtype", c.subtype}};
        model::ResolvedView view;
        view.view_type = c.type;
        view.properties = &properties;
        EXPECT_EQ(diagram_kind_of_block(view), c.want);
    }
}

}  // namespace
}  // namespace app
