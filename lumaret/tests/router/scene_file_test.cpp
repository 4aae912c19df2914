/*
 * Checks the JSON form of a scene dump in both directions. Writing is compared with exact text and
 * a golden file; reading is tried on that file, on odd but acceptable input and on a table of
 * malformed files. fullDump() supplies a complete valid dump, which the writer tests then spoil in
 * one respect at a time. Failures pass through errorOf(), which turns an exception into its
 * message, so the wording of the errors is part of what these tests hold fixed.
 */
#include "lumaret/router/scene_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace {

using namespace lumaret::router;
using nlohmann::json;

// Names are relative to the scene folder of the test data and may contain a subfolder, as the
// malformed cases do.
std::string dataPath(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/scene/" + name;
}

// Binary mode keeps line endings as they are, which the byte-for-byte golden comparison needs. A
// file that can't be opened gives an empty string instead of an error, so a missing golden file
// shows up as a difference.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A call that does not throw gives "(no error)", so the comparison in the test fails with a
// readable text. Exceptions not derived from std::exception pass through.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A scene with every kind of record, in values that survive the box
// arithmetic exactly.
SceneDump fullDump() {
    SceneDump d;
    d.scene.nodes = {{1, {0.0f, 0.0f, 40.0f, 20.0f}}, {2, {0.1f, 60.0f, 40.1f, 80.0f}}};
    // The file stores a width, and the reader rebuilds x1 as x plus width in float. The literal
    // 40.1f need not equal that sum, so the corner is set to the sum itself to make the round trip
    // exact.
    d.scene.nodes[1].box.x1 = 0.1f + 40.0f;
    // Between them the two edges cover a port on either end and on either axis. Edge 11 is a loop
    // on node 2 and is acceptable as a routed edge only because it has a port.
    d.scene.edges = {{10, 1, 2, 6.0f, 0.0f, std::nullopt, EndpointPort{PortAxis::Y, 4.5f}},
                     {11, 2, 2, 6.0f, 2.0f, EndpointPort{PortAxis::X, 1.0f}, std::nullopt}};
    // 900 is not among the nodes; the check that both ends exist applies to routed edges and not
    // to frame edges.
    d.scene.frame_edges = {{12, 1, 900}};
    d.scene.loops = {{13, 1, 1}};
    SceneStructure s;
    s.vertical = false;
    s.domains = {{1, 0, 0, -1, true, {0.0f, 0.0f, 50.0f, 30.0f}}};
    s.component_extents = {{0, 0, {0.0f, 0.0f, 100.0f, 90.0f}}, {1, 0, {2.0f, 2.0f, 4.0f, 6.0f}}};
    s.ranks = {{1, 0, 0, 0}, {2, 0, 0, 2}};
    // The second chain has no points, so an empty list must survive the round trip as well.
    s.chains = {{10, {{20.0f, 20.0f}, {20.0f, 60.0f}}}, {11, {}}};
    s.bands = {{0, 0, 0, 0.0f, 20.0f}, {0, 0, 2, 60.0f, 80.0f}};
    s.channels = {{0, 0, 0, 20.0f, 60.0f}};
    d.scene.structure = s;
    d.frames = {{3, -5.0f, -5.0f, 60.0f, 100.0f, "group"}};
    d.node_labels = {{1, "a"}, {2, "b \"quoted\""}};
    // Labels are needed for routed edges, frame edges and loops alike, and an empty label still
    // counts as an entry. The writer refuses a dump where one is absent.
    d.edge_labels = {{10, "x"}, {11, ""}, {12, "frame"}, {13, "loop"}};
    d.edge_label_sizes = {{10, 12.0f, 8.0f}};
    return d;
}

TEST(SceneFile, EmptyDumpWritesTheBareDocumentAndReadsBack) {
    const json doc = scene_to_json(SceneDump{});
    // Keys appear in alphabetical order because the JSON library keeps object members sorted. An
    // absent structure is left out rather than written as null, while the synthesised lists are
    // written even when empty, since the reader requires them.
    EXPECT_EQ(doc.dump(),
              R"({"edges":[],"frames":[],"nodes":[],"schema":"lumaret-scene/3",)"
              R"("synthesised":{"frame_edges":[],"loops":[]}})");
    const SceneDump back = scene_from_json(doc);
    EXPECT_EQ(back, SceneDump{});
    // The document names schema 3 while the scene read back carries version 4, so the two numbers
    // must not be assumed equal.
    EXPECT_EQ(back.scene.schema_version, 4u);
}

TEST(SceneFile, FullDumpMatchesItsGoldenFileAndLoadsBackUnchanged) {
    const SceneDump dump = fullDump();
    // Two-space indentation and a final newline are part of the golden file's bytes.
    const std::string written = scene_to_json(dump).dump(2) + "\n";
    const std::string golden = readFile(dataPath("full.json"));
    if (written != golden) {
        // The actual text is saved so that it can be compared with the golden file. The failure is
        // not fatal, so the loading check below still runs.
        std::ofstream(::testing::TempDir() + "full.actual.json") << written;
        ADD_FAILURE() << "written scene differs from scene/full.json; actual in "
                      << ::testing::TempDir() << "full.actual.json";
    }
    EXPECT_EQ(load_scene_file(dataPath("full.json")), dump);
}

TEST(SceneFile, NumbersAndBoxArithmetic) {
    SceneDump d;
    // The exact width is about 247.906110, which rounds in float to 247.906128. Adding that to x0
    // gives 123.681313 instead of the original 123.681305, one float step higher.
    d.scene.nodes = {{1, {-124.22481536865234f, 0.1f, 123.68130493164062f, 40.0f}}};
    d.node_labels[1] = "n";
    const json doc = scene_to_json(d);
    const json& node = doc["nodes"][0];
    EXPECT_EQ(node["w"].dump(), "247.9061279296875");
    // Floats are widened to double before printing, so 0.1f shows its true stored value rather
    // than 0.1.
    EXPECT_EQ(node["y"].dump(), "0.10000000149011612");
    EXPECT_EQ(node["h"].dump(), "39.900001525878906");
    EXPECT_EQ(json(static_cast<double>(40.0f)).dump(), "40.0");
    // The maximum corner is recomputed in float and may move by one unit.
    EXPECT_EQ(scene_from_json(doc).scene.nodes[0].box.x1, 123.68131256103516f);
}

TEST(SceneFile, LenientReadingOfOddButWellTypedValues) {
    const SceneDump d = load_scene_file(dataPath("lenient.json"));
    ASSERT_EQ(d.scene.nodes.size(), 3u);
    EXPECT_EQ(d.node_labels.at(1), "second");
    ASSERT_EQ(d.scene.edges.size(), 2u);
    EXPECT_FALSE(d.scene.edges[0].from_port.has_value());
    EXPECT_FALSE(d.scene.edges[0].to_port.has_value());
    EXPECT_EQ(d.scene.edges[1].from_port, (EndpointPort{PortAxis::Y, 2.5f}));
    EXPECT_EQ(d.scene.frame_edges, (std::vector<SynthesisedEdge>{{7, 1, 99}}));
    EXPECT_TRUE(d.scene.loops.empty());
    EXPECT_EQ(d.edge_labels.at(7), "to a frame");
    EXPECT_EQ(d.frames.at(0), (SceneFrame{3, 1.5f, 2.5f, 30.0f, 40.0f, "group"}));

    ASSERT_TRUE(d.scene.structure.has_value());
    const SceneStructure& s = *d.scene.structure;
    // Only the axis is kept: "RL" becomes not vertical and "BT" vertical. The reversed sense is
    // lost, which is why writing the scene back gives "LR" and "TB".
    EXPECT_FALSE(s.vertical) << "RL";
    EXPECT_TRUE(s.domains.at(0).vertical) << "BT";
    EXPECT_EQ(s.domains.at(0).rank_in_parent, 1) << "true";
    EXPECT_EQ(s.ranks.at(0).rank, 2);
    EXPECT_EQ(s.ranks.at(1).rank, -2);
    EXPECT_EQ(s.ranks.at(2).node, 4294967295u);
    EXPECT_TRUE(s.chains.at(0).points.empty());
    EXPECT_EQ(s.chains.at(1).points, (std::vector<Point>{{1.0f, 2.0f}}));
    // Fatal, because the next checks index both entries.
    ASSERT_EQ(s.bands.size(), 2u);
    EXPECT_EQ(s.bands[0].rank, 0) << "an object's members come in key order";
    EXPECT_EQ(s.bands[1].rank, 1);
    EXPECT_EQ(d.edge_label_sizes, (std::vector<EdgeLabelSize>{{5, 12.0f, 8.0f}}));

    // Written back: directions normalised, unknown members gone.
    const json again = scene_to_json(d);
    EXPECT_EQ(again["structure"]["direction"], "LR");
    EXPECT_EQ(again["structure"]["domains"][0]["direction"], "TB");
    EXPECT_FALSE(again.contains("meta"));
    EXPECT_FALSE(again["structure"].contains("extra"));
}

TEST(SceneFile, MalformedFilesEndInAnException) {
    // Marks errors raised by the reader itself. Messages starting with "[json.exception" come from
    // the JSON library and reach the caller unchanged, so a library upgrade that rewords them will
    // fail these rows.
    const std::string ours = "scene dump: ";
    const struct {
        const char* file;
        std::string error;
        // Set for syntax errors, whose messages go on with the position and details of the parse;
        // only the leading error id is compared.
        bool prefix = false;
    } cases[] = {
        {"truncated", "[json.exception.parse_error.101]", true},
        {"text_after_document", "[json.exception.parse_error.101]", true},
        {"number_overflow", "[json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"array_document", "scene dump names no schema; this reader knows lumaret-scene/3"},
        {"no_schema", "scene dump names no schema; this reader knows lumaret-scene/3"},
        {"schema_number", "scene dump of schema 3; this reader knows lumaret-scene/3"},
        {"schema_other_version",
         "scene dump of schema \"lumaret-scene/2\"; this reader knows lumaret-scene/3"},
        {"missing_nodes", "[json.exception.out_of_range.403] key 'nodes' not found"},
        {"node_not_object", "[json.exception.type_error.304] cannot use at() with number"},
        {"node_id_string", "[json.exception.type_error.302] type must be number, but is string"},
        {"node_without_label", "[json.exception.out_of_range.403] key 'label' not found"},
        {"node_coordinate_null", "[json.exception.type_error.302] type must be number, but is null"},
        {"node_label_number", "[json.exception.type_error.302] type must be string, but is number"},
        {"edge_end_outside_nodes", ours + "edge 5 has an end outside the scene's nodes"},
        {"edge_unconstrained_loop", ours + "edge 5 is an unconstrained loop, not a routed edge"},
        {"edge_loop_on_missing_node", ours + "edge 5 is an unconstrained loop, not a routed edge"},
        {"port_axis_upper_case", ours + "invalid endpoint port axis"},
        {"port_axis_two_letters", ours + "invalid endpoint port axis"},
        {"port_axis_number", "[json.exception.type_error.302] type must be string, but is number"},
        {"port_without_offset", "[json.exception.out_of_range.403] key 'offset' not found"},
        {"synthesised_without_loops", "[json.exception.out_of_range.403] key 'loops' not found"},
        {"frame_without_label", "[json.exception.out_of_range.403] key 'label' not found"},
        {"structure_null", "[json.exception.type_error.304] cannot use at() with null"},
        {"structure_without_label_sizes",
         "[json.exception.out_of_range.403] key 'edge_label_sizes' not found"},
        {"structure_direction_number",
         "[json.exception.type_error.302] type must be string, but is number"},
        {"point_with_one_element", "[json.exception.out_of_range.401] array index 1 is out of range"},
        {"point_not_array", "[json.exception.type_error.304] cannot use at() with number"},
        {"channel_without_after_rank", "[json.exception.out_of_range.403] key 'after_rank' not found"},
        {"domain_extent_not_object", "[json.exception.type_error.304] cannot use at() with array"},
        // Fractions whose conversion to the field's type would be undefined.
        {"rank_beyond_int32", ours + "\"rank\" holds a number out of range for its field"},
        {"node_id_negative_fraction", ours + "\"id\" holds a number out of range for its field"},
        {"node_id_huge_fraction", ours + "\"id\" holds a number out of range for its field"},
        {"coordinate_beyond_float", ours + "\"x\" holds a number out of range for its field"},
        {"label_size_beyond_float", ours + "\"w\" holds a number out of range for its field"},
    };
    for (const auto& c : cases) {
        const std::string path = dataPath(std::string("malformed/") + c.file + ".json");
        const std::string error = errorOf([&] { load_scene_file(path); });
        if (c.prefix)
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.file << ": " << error;
        else
            EXPECT_EQ(error, c.error) << c.file;
    }
    // rfind with position 0 tests whether the message starts with this text. The part after the
    // last colon is left out of the comparison because it describes the system's reason.
    EXPECT_EQ(errorOf([] { load_scene_file("/nonexistent/scene.json"); }).rfind(
                  "cannot read scene file /nonexistent/scene.json: cannot be read: ", 0),
              0u);
    const std::string folder = dataPath("malformed");
    // A directory must be named as such, not reported as an empty or broken document.
    EXPECT_EQ(errorOf([&] { load_scene_file(folder); }), "cannot read scene file " + folder + ": is a directory");
}

TEST(SceneFile, DocumentsBuiltInMemoryAreCheckedLikeFiles) {
    json doc = scene_to_json(fullDump());
    // JSON text has no way to write NaN, so this value can only arrive in a document built in
    // memory. It has to meet the same range check as a number too large for a float.
    doc["nodes"][0]["x"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(errorOf([&] { scene_from_json(doc); }),
              "scene dump: \"x\" holds a number out of range for its field");

    // Nesting far deeper than any scene: refused, not a crash.
    std::string deep = R"({"schema":"lumaret-scene/3","nodes":)";
    // The brackets balance, so the text parses. The error comes one level later: the first entry
    // of "nodes" is an array where an object with an id is expected, and the reader stops there
    // without descending further.
    deep += std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(errorOf([&] { scene_from_json(json::parse(deep)); }),
              "[json.exception.type_error.304] cannot use at() with array");
}

TEST(SceneFile, WriterRefusesWhatTheReaderWould) {
    // The JSON library prints infinity and NaN as null, which the reader rejects as not a number.
    // The writer therefore has to refuse such values itself, or it would produce files that can't
    // be loaded.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        // Changes a full dump in place. The indexes used below follow the order in fullDump():
        // edges[0] has the target port, edges[1] is the ported loop, and chains[0] has two points.
        // Reordering that data means adjusting these cases.
        std::function<void(SceneDump&)> spoil;
        std::string error;
    } cases[] = {
        {"node without label", [](SceneDump& d) { d.node_labels.erase(2); },
         "scene dump: no label entry for node 2"},
        {"edge without label", [](SceneDump& d) { d.edge_labels.erase(10); },
         "scene dump: no label entry for edge 10"},
        {"frame edge without label", [](SceneDump& d) { d.edge_labels.erase(12); },
         "scene dump: no label entry for edge 12"},
        {"loop without label", [](SceneDump& d) { d.edge_labels.erase(13); },
         "scene dump: no label entry for edge 13"},
        {"edge end outside", [](SceneDump& d) { d.scene.edges[0].dst = 77; },
         "scene dump: edge 10 has an end outside the scene's nodes"},
        {"ported loop on missing node", [](SceneDump& d) { d.scene.edges[1].src = d.scene.edges[1].dst = 8; },
         "scene dump: edge 11 has an end outside the scene's nodes"},
        {"unconstrained loop",
         [](SceneDump& d) {
             // Edge 11 runs from node 2 to node 2, and this was its one port.
             d.scene.edges[1].from_port.reset();
         },
         "scene dump: edge 11 is an unconstrained loop, not a routed edge"},
        {"node NaN", [=](SceneDump& d) { d.scene.nodes[0].box.y0 = nan; },
         "scene dump: node 1 holds a number that is not finite"},
        {"node width overflows", [](SceneDump& d) {
             // Both corners are finite, but the width written to the file would be 6e38, beyond
             // the float limit of about 3.4e38. Checking the corners alone would miss it.
             d.scene.nodes[0].box.x0 = -3e38f;
             d.scene.nodes[0].box.x1 = 3e38f;
         },
         "scene dump: node 1 holds a number that is not finite"},
        {"arrow inf", [=](SceneDump& d) { d.scene.edges[0].arrow_len = inf; },
         "scene dump: edge 10 holds a number that is not finite"},
        {"port offset NaN", [=](SceneDump& d) { d.scene.edges[0].to_port->offset = nan; },
         "scene dump: edge 10 holds a number that is not finite"},
        {"frame inf", [=](SceneDump& d) { d.frames[0].h = -inf; },
         "scene dump: frame 3 holds a number that is not finite"},
        {"chain point NaN", [=](SceneDump& d) { d.scene.structure->chains[0].points[1].x = nan; },
         "scene dump: the structure holds a number that is not finite"},
        {"band inf", [=](SceneDump& d) { d.scene.structure->bands[1].hi = inf; },
         "scene dump: the structure holds a number that is not finite"},
        {"label size NaN", [=](SceneDump& d) { d.edge_label_sizes[0].w = nan; },
         "scene dump: the label size of edge 10 holds a number that is not finite"},
    };
    for (const auto& c : cases) {
        // A fresh dump for each case keeps one change from masking the error that the next case
        // expects.
        SceneDump d = fullDump();
        c.spoil(d);
        EXPECT_EQ(errorOf([&] { scene_to_json(d); }), c.error) << c.what;
    }
}

}  // namespace
