/*
 * Checks the layout debug report that the app builds from a laid-out graph and prints to a stream.
 * Refreshing puts a report into one optional slot in the app state, or empties it when the diagram
 * has none. Outside live mode a print builds its own fresh report and leaves the slot empty; in
 * live mode the print writes the kept report, which changes only on the next refresh. Two tests
 * add a node between two calls so that the node count tells a kept report from a rebuilt one.
 */
#include "app/rebuild/debug_dumps.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace app {
namespace {

// Two laid-out nodes and an edge between them.
FlowchartState laid_out_pair() {
    FlowchartState state;
    diagram::DiagramNode a;
    a.name = "A";
    diagram::DiagramNode b;
    b.name = "B";
    // The layout and the index are keyed by the ids the graph hands out, so both nodes must be
    // added before anything below is filled.
    const std::uint32_t ia = state.graph.add_node(std::move(a));
    const std::uint32_t ib = state.graph.add_node(std::move(b));
    diagram::DiagramEdge edge;
    edge.from = ia;
    edge.to = ib;
    state.graph.add_edge(std::move(edge));
    state.layout.nodes[ia] = {0, 0, 80, 40, 0};
    state.layout.nodes[ib] = {0, 100, 80, 40, 0};
    state.node_index = {{"A", ia}, {"B", ib}};
    return state;
}

// A third node, laid out beside the others.
void add_node(DiagramState& state) {
    // Works on a flowchart family state only; std::get throws for any other alternative. Graph,
    // layout and index are extended together so that they keep describing the same nodes.
    FlowchartState& flowchart = std::get<FlowchartFamilyState>(state).flowchart;
    diagram::DiagramNode c;
    c.name = "C";
    const std::uint32_t id = flowchart.graph.add_node(std::move(c));
    flowchart.layout.nodes[id] = {200, 0, 80, 40, 0};
    flowchart.node_index["C"] = id;
}

// Everything written to the stream.
struct Captured {
    // std::tmpfile gives a file that is removed when it is closed, and the deleter closes it
    // together with the struct.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), &std::fclose};

    std::string text() {
        // A stream that was written must be flushed or repositioned before it is read. Reading
        // starts from the beginning, so the result is the whole content, not just what was added
        // last.
        std::fflush(file.get());
        std::rewind(file.get());
        std::string out;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) out.append(buffer, n);
        return out;
    }
};

TEST(DebugDumps, OnlyALaidOutGraphHasAReport) {
    FlowchartState indexed_graph = laid_out_pair();
    FlowchartState unindexed_graph = laid_out_pair();
    unindexed_graph.node_index.clear();
    // Holds the indexed graph, so the missing report comes from the kind of diagram and not from
    // an empty state.
    C4State c4{indexed_graph, C4Kind::context, std::nullopt, {}};
    struct Case {
        const char* name;
        DiagramState state;
        bool report;
    };
    // A flowchart needs only nodes for its report, while class, state and ER diagrams also need a
    // filled name index.
    const Case cases[] = {
        {"flowchart", FlowchartFamilyState{indexed_graph}, true},
        {"flowchart without nodes", FlowchartFamilyState{}, false},
        {"flowchart with nodes, not indexed", FlowchartFamilyState{unindexed_graph}, true},
        {"class", ClassState{indexed_graph, {}}, true},
        {"class not indexed", ClassState{unindexed_graph, {}}, false},
        {"state", StateDiagramState{indexed_graph, {}, {}, {}}, true},
        {"state not indexed", StateDiagramState{unindexed_graph, {}, {}, {}}, false},
        {"ER", ErState{indexed_graph, {}}, true},
        {"ER not indexed", ErState{unindexed_graph, {}}, false},
        {"C4", c4, false},
        {"sequence", SequenceState{}, false},
        {"gantt", GanttState{}, false},
        {"none", std::monostate{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.diagram_state = c.state;
        app.layout_engine = "dagre";
        app.active_path = "/work/docs/flow.mmd";
        const std::uint64_t generation = app.view.view_generation;
        refresh_layout_debug_report(app);
        // The generation goes up by one even where no report comes out.
        EXPECT_EQ(app.view.view_generation, generation + 1);
        ASSERT_EQ(app.layout_debug_report.has_value(), c.report);
        if (!c.report) continue;
        EXPECT_EQ(app.layout_debug_report->engine, "dagre");
        EXPECT_EQ(app.layout_debug_report->file, "flow.mmd");
        EXPECT_EQ(app.layout_debug_report->real_count, 2u);
        EXPECT_EQ(app.layout_debug_report->edges.size(), 1u);
    }
}

TEST(DebugDumps, TheFileIsThePathsLastPart) {
    struct Case {
        const char* path;
        const char* file;
    };
    const Case cases[] = {{"/a/b/flow.mmd", "flow.mmd"}, {"flow.mmd", "flow.mmd"}, {"/a/b/", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AppState app;
        app.diagram_state = FlowchartFamilyState{laid_out_pair()};
        app.active_path = c.path;
        refresh_layout_debug_report(app);
        ASSERT_TRUE(app.layout_debug_report);
        EXPECT_EQ(app.layout_debug_report->file, c.file);
    }
}

TEST(DebugDumps, OutsideLiveModeEachPrintBuildsAFreshReportAndEmptiesTheSlot) {
    AppState app;
    app.diagram_state = FlowchartFamilyState{laid_out_pair()};
    app.layout_engine = "dagre";
    app.active_path = "flow.mmd";
    Captured out;
    print_layout_debug_report(app, out.file.get());
    const std::string text = out.text();
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(text.rfind("=== Layout Debug Report ===\nEngine: dagre\nFile: flow.mmd\n", 0), 0u) << text;
    EXPECT_NE(text.find("Nodes: 2 real, 0 dummy, 0 proxy"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_FALSE(app.layout_debug_report);

    // A second print sees the state as it is now.
    add_node(app.diagram_state);
    Captured again;
    print_layout_debug_report(app, again.file.get());
    EXPECT_NE(again.text().find("Nodes: 3 real"), std::string::npos);
}

TEST(DebugDumps, LiveModeKeepsTheReportOfTheLastRefresh) {
    AppState app;
    app.diagram_state = FlowchartFamilyState{laid_out_pair()};
    // Switching live mode on builds the first report at once.
    toggle_layout_debug_live(app);
    EXPECT_TRUE(app.layout_debug_live);
    ASSERT_TRUE(app.layout_debug_report);

    // The print writes the kept report without building it again.
    add_node(app.diagram_state);
    Captured out;
    print_layout_debug_report(app, out.file.get());
    EXPECT_NE(out.text().find("Nodes: 2 real"), std::string::npos);
    EXPECT_TRUE(app.layout_debug_report);

    refresh_live_layout_debug_report(app);
    ASSERT_TRUE(app.layout_debug_report);
    EXPECT_EQ(app.layout_debug_report->real_count, 3u);

    // A C4 state has no report: a live refresh empties the slot.
    app.diagram_state = C4State{};
    refresh_live_layout_debug_report(app);
    EXPECT_FALSE(app.layout_debug_report);

    app.diagram_state = FlowchartFamilyState{laid_out_pair()};
    refresh_live_layout_debug_report(app);
    EXPECT_TRUE(app.layout_debug_report);
    // Switching off empties the slot, and the refresh that follows is then without effect.
    toggle_layout_debug_live(app);
    EXPECT_FALSE(app.layout_debug_live);
    EXPECT_FALSE(app.layout_debug_report);
    refresh_live_layout_debug_report(app);
    EXPECT_FALSE(app.layout_debug_report);
}

TEST(DebugDumps, DiagramsWithoutAReportPrintNothing) {
    // The loop variable is a copy, as the elements of an initializer list are const and could not
    // be moved from.
    for (DiagramState state : {DiagramState{SequenceState{}}, DiagramState{GanttState{}}, DiagramState{C4State{}}}) {
        AppState app;
        app.diagram_state = std::move(state);
        Captured out;
        print_layout_debug_report(app, out.file.get());
        EXPECT_EQ(out.text(), "");
        EXPECT_FALSE(app.layout_debug_report);
    }
}

struct ThrowsOnConversion {
    // Throws while the variant's new value is being built. By then emplace has destroyed the old
    // value, which leaves the variant without any.
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(DebugDumps, AValuelessStateCannotBeRefreshed) {
    AppState app;
    EXPECT_THROW(app.diagram_state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    EXPECT_THROW(refresh_layout_debug_report(app), std::bad_variant_access);
}

}  // namespace
}  // namespace app
