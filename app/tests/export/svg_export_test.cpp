#include "app/export/svg_export.hpp"

#include <fstream>

#include <pugixml.hpp>

namespace {

namespace ex = app::export_utils;

app::AppState with_node_box(diagram::layout::NodeBox box) {
    app::AppState app;
    app::FlowchartState state;
    diagram::DiagramNode node;
    node.name = "A";
    state.graph.add_node(std::move(node));
    state.layout.nodes[1] = box;
    state.layout.laid_out = true;
    *app.diagram_state = std::move(state);
    return app;
}

TEST(SvgExport, NothingToDrawIsRefused) {
    const app::AppState none;
    const ex::SvgExportResult no_diagram = ex::export_diagram_to_svg_string(none, false);
    EXPECT_EQ(no_diagram.status, ex::SvgExportStatus::no_diagram);
    EXPECT_EQ(no_diagram.message, "No diagram to export");
    EXPECT_TRUE(no_diagram.svg.empty());

    for (const diagram::layout::NodeBox box : {diagram::layout::NodeBox{0, 0, 0, 40}, diagram::layout::NodeBox{}}) {
        const ex::SvgExportResult empty = ex::export_diagram_to_svg_string(with_node_box(box), false);
        EXPECT_EQ(empty.status, ex::SvgExportStatus::empty_layout);
        EXPECT_EQ(empty.message, "Diagram has empty layout");
    }
    app::AppState unlaid;
    *unlaid.diagram_state = app::FlowchartState{};
    EXPECT_EQ(ex::export_diagram_to_svg_string(unlaid, false).status, ex::SvgExportStatus::empty_layout);
}

TEST(SvgExport, DocumentIsTheBoundsWithAMargin) {
    const ex::SvgExportResult result = ex::export_diagram_to_svg_string(with_node_box({-10, 5, 100, 50}), false);
    ASSERT_TRUE(result.ok()) << result.message;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(result.svg.c_str()));
    EXPECT_STREQ(document.document_element().attribute("viewBox").value(), "0 0 140 90");
}

TEST(SvgExport, FileExport) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvane-svg-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app::AppState app = with_node_box({0, 0, 10, 10});
    app.active_document_path = (dir / "notes.mmd").string();
    const ex::SvgFileExport beside = ex::export_svg_file(app, "");
    EXPECT_TRUE(beside.ok);
    EXPECT_EQ(beside.message, "Exported: " + (dir / "notes.svg").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.svg"));

    const ex::SvgFileExport nothing = ex::export_svg_file(app::AppState{}, (dir / "x.svg").string());
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(nothing.message, "Nothing to export");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.svg"));
    std::filesystem::remove_all(dir);

    EXPECT_EQ(ex::default_export_path("", ".svg"), "untitled.svg");
    EXPECT_EQ(ex::default_export_path("/p/docs/a.b.mmd", ".png"), "/p/docs/a.b.png");
}

}  // namespace
