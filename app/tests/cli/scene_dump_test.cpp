/*
 * Checks the JSON scene dump: which diagrams it refuses, how the layout's identity is hashed, and
 * what the written document holds. A small flowchart with hand-set geometry is passed to
 * dump_scene_json, while the hash, meta and column-pass functions are also called directly. Files
 * go to the temporary directory under names with the process id. One test changes the default
 * properties of libcrypto for the whole process and has to put them back before other tests
 * compute a digest.
 */
#include "app/cli/scene_dump.hpp"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "util/json_text.hpp"

namespace {

namespace fs = std::filesystem;

// Builds a flowchart of A above B with one edge, already laid out. The two parameters produce the
// refusals: a Bar as second_shape, or a layout without its applied spacing.
std::unique_ptr<app::AppState> two_nodes(model::NodeShape second_shape, bool with_spacing) {
    auto app = std::make_unique<app::AppState>();
    app::FlowchartState state;
    for (const char* name : {"A", "B"}) {
        diagram::DiagramNode node;
        node.name = name;
        node.label = name;
        // The graph is empty only while A is being made, so A is a Rect and B gets second_shape.
        node.shape = state.graph.nodes.empty() ? model::NodeShape::Rect : second_shape;
        state.graph.add_node(std::move(node));
    }
    diagram::DiagramEdge edge;
    // The edge and the layout entries below count on A having id 1 and B id 2, the order in which
    // they were added.
    edge.from = 1;
    edge.to = 2;
    state.graph.add_edge(std::move(edge));
    state.layout.nodes[1] = {0, 0, 80, 36};
    state.layout.nodes[2] = {0, 100, 80, 36};
    // The route joins the middle of A's lower side, 0 + 80/2 = 40 and 0 + 36 = 36, to the middle
    // of B's upper side at 40, 100.
    state.layout.edge_routes[1] = {{40, 36}, {40, 100}};
    state.layout.laid_out = true;
    if (with_spacing) state.layout.applied_spacing = diagram::layout::AppliedSpacing{35, 42, 0, 25, 0.1f, {}};
    app->diagram_state = app::FlowchartFamilyState{std::move(state)};
    return app;
}

TEST(SceneDump, Refusals) {
    std::string error;
    const fs::path path = fs::temp_directory_path() / ("korvane-scene-" + std::to_string(::getpid()) + ".json");
    EXPECT_FALSE(app::cli::dump_scene_json(app::AppState{}, path.string(), error, ""));
    EXPECT_EQ(error, "diagram type not supported by --dump-scene");
    EXPECT_FALSE(app::cli::dump_scene_json(*two_nodes(model::NodeShape::Bar, true), path.string(), error, ""));
    EXPECT_EQ(error, "--dump-scene: the product does not route a graph with a fork/join bar (the engine's geometry "
                     "stands), so it has no scene to dump");
    EXPECT_FALSE(app::cli::dump_scene_json(*two_nodes(model::NodeShape::Rect, false), path.string(), error, ""));
    EXPECT_EQ(error, "layout did not record applied spacing \xE2\x80\x94 scene has no proven layout identity");
    // The three refusals share one path, so this single check covers them all.
    EXPECT_FALSE(fs::exists(path));
}

TEST(SceneDump, MetaHashCoversTheSpacingAndEngineOnly) {
    // The published SHA-256 example for "abc", which also fixes the output as lowercase hex.
    EXPECT_EQ(app::cli::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    diagram::layout::AppliedSpacing spacing{35, 42, 0, 25, 0.1f, {}};
    const nlohmann::json meta = app::cli::layout_meta_json(spacing, "dagre").value();
    EXPECT_FALSE(meta.contains("router_tracks"));
    nlohmann::json hashed = meta;
    // The digest cannot cover itself, so it is taken out before the rest is hashed again.
    hashed.erase("layout_sha256");
    // The hash is taken over this exact text, so key order and number format matter. The 0.1f is a
    // float widened to double, hence 0.10000000149011612, and whole values keep their ".0".
    EXPECT_EQ(util::dump_json_replacing(hashed),
              "{\"edge_label_pad\":0.10000000149011612,\"edge_node_spacing\":25.0,\"engine\":\"dagre\","
              "\"grid_snap\":0.0,\"layer_spacing\":42.0,\"node_spacing\":35.0}");
    EXPECT_EQ(meta["layout_sha256"], app::cli::sha256_hex(util::dump_json_replacing(hashed)));
    // Only the engine name differs here, and that alone must change the digest.
    EXPECT_NE(app::cli::layout_meta_json(spacing, "grid-band").value()["layout_sha256"], meta["layout_sha256"]);

    // Even a default tuning adds router_tracks to the meta and so changes the digest, though
    // spacing and engine stay the same.
    spacing.tuning = diagram::layout::RouterTuning{};
    const nlohmann::json tracks = app::cli::layout_meta_json(spacing, "dagre").value();
    EXPECT_EQ(tracks["router_tracks"], (nlohmann::json{{"clearance", 20.0}, {"track_spacing", 12.0}}));
    EXPECT_NE(tracks["layout_sha256"], meta["layout_sha256"]);
}

TEST(SceneDump, WritesTheSceneWithMetaAndColumnPass) {
    const fs::path path = fs::temp_directory_path() / ("korvane-scene-ok-" + std::to_string(::getpid()) + ".json");
    std::string error;
    ASSERT_TRUE(app::cli::dump_scene_json(*two_nodes(model::NodeShape::Rect, true), path.string(), error, "")) << error;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failing ASSERT leaves no file behind.
    fs::remove(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const nlohmann::json document = nlohmann::json::parse(text);
    EXPECT_EQ(document["schema"], "lumaret-scene/3");
    EXPECT_EQ(document["meta"]["engine"], "dagre-self-route") << "a flowchart's default in the settings";
    EXPECT_EQ(document["column_pass"]["moves"], nlohmann::json::array());
    EXPECT_EQ(document["nodes"].size(), 2u);
}

// No provider answers "fips=yes" here, so libcrypto finds no SHA-256 to run.
TEST(SceneDump, ADigestThatFailsFailsTheDump) {
    // This setting is global to the process. The results are therefore only collected while it is
    // in force and compared after it is reset, so that a failed comparison cannot leave later
    // tests without a digest.
    ASSERT_EQ(EVP_set_default_properties(nullptr, "fips=yes"), 1);
    const fs::path path = fs::temp_directory_path() / ("korvane-scene-nodigest-" + std::to_string(::getpid()) + ".json");
    std::string error;
    const std::optional<std::string> digest = app::cli::sha256_hex("abc");
    const std::optional<nlohmann::json> meta =
        app::cli::layout_meta_json(diagram::layout::AppliedSpacing{35, 42, 0, 25, 0.1f, {}}, "dagre");
    const bool dumped = app::cli::dump_scene_json(*two_nodes(model::NodeShape::Rect, true), path.string(), error, "");
    ASSERT_EQ(EVP_set_default_properties(nullptr, ""), 1);
    // The failure travels upward: no hash, hence no meta, hence a refused dump with its own
    // message and no file.
    EXPECT_EQ(digest, std::nullopt);
    EXPECT_EQ(meta, std::nullopt);
    EXPECT_FALSE(dumped);
    EXPECT_EQ(error, "--dump-scene: the layout digest cannot be computed");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(app::cli::sha256_hex("abc").has_value());
}

TEST(SceneDump, ColumnPassMoves) {
    diagram::layout::ColumnPassStats report;
    report.moves = {{7, {1.5, -2.0}}};
    report.lane_passes = 3;
    report.lanes_unsettled = true;
    // lane_passes is written as "rounds" and lanes_unsettled as "exhausted"; comparing text fixes
    // these names for readers of the dump.
    EXPECT_EQ(util::dump_json_replacing(app::cli::column_pass_json(report)),
              "{\"exhausted\":true,\"moves\":[{\"edge\":7,\"row_deltas\":[1.5,-2.0]}],\"rounds\":3}");
}

}  // namespace
