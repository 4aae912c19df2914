#include "layout/graphviz/graphviz_json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace layout;
using Points = std::vector<glm::vec2>;

TEST(GraphvizJson, UnusableTextFails) {
    const char* texts[] = {
        "", "not json", "{}", "[]", "{\"objects\"", "42",
        // Members Graphviz always writes with one type, holding another.
        R"({"objects":[{"name":7,"pos":"1,1"}]})",
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":"zero"}]})",
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":0}],"edges":[{"tail":"0","head":0}]})",
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":0}],"splines":true})",
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"b","points":[["x",1]]}]}]})",
        // Object ids that are numbers but no integers.
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":1e300}]})",
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":0.5}]})",
        R"({"objects":[{"name":"a","pos":"1,1","_gvid":0}],"edges":[{"tail":0,"head":-1e300}]})",
    };
    for (const char* text : texts) {
        const auto read = read_graphviz_json(text);
        EXPECT_TRUE(read.failed) << text;
        EXPECT_TRUE(read.nodes.empty() && read.clusters.empty() && read.edges.empty()) << text;
    }
    EXPECT_FALSE(read_graphviz_json(R"({"objects":[]})").failed);
}

TEST(GraphvizJson, NodesAndClustersInLayoutCoordinates) {
    const auto read = read_graphviz_json(R"({
        "bb": "0,0,200,100",
        "objects": [
            {"name": "n", "pos": "50,30", "width": "1", "height": "0.5", "_gvid": 0},
            {"name": "cluster_a", "bb": "10,20,110,80"},
            {"name": "cluster_x", "pos": "5,5", "bb": "0,0,1,1"},
            {"name": "cluster_", "bb": "0,0,1,1"},
            {"name": "cluster_k", "bb": "0,0,1"},
            {"name": "twice", "pos": "1,1"},
            {"name": "twice", "pos": "2,2"},
            {"name": "half", "pos": "7"},
            {"name": "nosize", "pos": "3,4"}
        ]})");
    ASSERT_FALSE(read.failed);
    EXPECT_EQ(read.nodes.at("n"), (NodeBox{{14, 52}, {72, 36}}));
    EXPECT_EQ(read.clusters.at("a"), (GroupBox{{10, 20}, {100, 60}, 0}));
    EXPECT_TRUE(read.nodes.count("cluster_x"));
    EXPECT_EQ(read.clusters.size(), 1u);
    EXPECT_EQ(read.nodes.at("twice").position, glm::vec2(2, 98));
    EXPECT_FALSE(read.nodes.count("half"));
    EXPECT_EQ(read.nodes.at("nosize"), (NodeBox{{3, 96}, {0, 0}}));

    const auto no_bb = read_graphviz_json(R"({"objects":[{"name":"n","pos":"5,30"}]})");
    EXPECT_EQ(no_bb.nodes.at("n").position, glm::vec2(5, -30));
    const auto short_bb = read_graphviz_json(R"({"bb":"0,0,9","objects":[{"name":"n","pos":"5,30"}]})");
    EXPECT_EQ(short_bb.nodes.at("n").position, glm::vec2(5, -30));
}

TEST(GraphvizJson, EdgePathsFromDrawOpsOrSplineText) {
    const std::string objects = R"("bb":"0,0,100,100","objects":[{"name":"A","pos":"0,0","_gvid":0},{"name":"B","pos":"9,9","_gvid":1},{"name":"nogvid","pos":"1,1"}])";
    const auto read = [&](const std::string& splines, const std::string& edges) {
        return read_graphviz_json("{" + objects + ",\"splines\":\"" + splines + "\",\"edges\":[" + edges + "]}");
    };
    const std::string curve =
        R"({"tail":0,"head":1,"_draw_":[{"op":"c","points":[[1,1]]},{"op":"b","points":[[0,0],[0,50],[100,50],[100,0]]}]})";
    const auto curved = read("spline", curve);
    ASSERT_EQ(curved.edges.size(), 1u);
    EXPECT_GT(curved.edges[0].points.size(), 4u);
    EXPECT_EQ(curved.edges[0].points.front(), glm::vec2(0, 100));
    EXPECT_EQ(curved.edges[0].points.back(), glm::vec2(100, 100));
    EXPECT_EQ(read("ortho", curve).edges[0].points, (Points{{0, 100}, {0, 50}, {100, 50}, {100, 100}}));

    const auto from_next = read("ortho", R"({"tail":0,"head":1,"_draw_":[{"op":"L","points":[]},{"op":"p","points":[[1,2],[3],[5,6]]}]})");
    EXPECT_EQ(from_next.edges[0].points, (Points{{1, 98}, {5, 94}}));

    const auto spline_text = read("spline", R"({"tail":0,"head":1,"pos":"e,100,10 0,90 33,60 66,40 100,10"})");
    const Points control{{0, 10}, {33, 40}, {66, 60}, {100, 90}};
    EXPECT_EQ(spline_text.edges[0].points, flatten_bezier_path(control));

    const auto kept = read("spline", R"({"tail":0,"head":1},{"tail":0,"head":2},{"tail":1,"head":0},"junk",{"tail":0})");
    ASSERT_EQ(kept.edges.size(), 2u);
    EXPECT_TRUE(kept.edges[0].points.empty());
    EXPECT_EQ(kept.edges[1].tail, "B");
    EXPECT_EQ(kept.edges[1].head, "A");
}

TEST(GraphvizJson, FloatList) {
    float out[4] = {9, 9, 9, 9};
    EXPECT_EQ(parse_float_list("1,2,3,x", out, 4), 4u);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(parse_float_list(" 1.5 ,, -2 ", out, 4), 2u);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], -2.0f);
    EXPECT_EQ(parse_float_list("1 2 3 4 5", out, 2), 2u);
    EXPECT_EQ(parse_float_list("", out, 2), 0u);
    EXPECT_EQ(json_inches_as_points(nlohmann::json{{"w", "0.5x"}}, "w"), 36.0f);
    EXPECT_EQ(json_inches_as_points(nlohmann::json{{"w", 1}}, "w"), 0.0f);
    EXPECT_EQ(json_inches_as_points(nlohmann::json::array(), "w"), 0.0f);
}

TEST(BezierFlattening, Paths) {
    const Points three{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(flatten_bezier_path(three), three);
    const Points five{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(flatten_bezier_path(five), five);
    EXPECT_EQ(flatten_bezier_path({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), (Points{{0, 0}, {3, 0}}));
    EXPECT_EQ(flatten_bezier_path({{0, 0}, {1, 0.5f}, {2, 0.5f}, {3, 0}}).size(), 2u);
    EXPECT_GT(flatten_bezier_path({{0, 0}, {1, 0.51f}, {2, 0.51f}, {3, 0}}).size(), 2u);
    EXPECT_GT(flatten_bezier_path({{0, 0}, {0, 5}, {1, 5}, {0, 0}}).size(), 2u);  // ends coincide

    const auto wide = flatten_bezier_path({{0, 0}, {0, 5000}, {10000, 5000}, {10000, 0}});
    EXPECT_LE(wide.size(), 65u);
    const Points two{{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, -50}, {100, -50}, {100, 0}};
    const auto both = flatten_bezier_path(two);
    EXPECT_EQ(both.front(), two[0]);
    EXPECT_EQ(both.back(), two[6]);
    EXPECT_EQ(std::count(both.begin(), both.end(), two[3]), 1);
    EXPECT_FLOAT_EQ(point_segment_distance({5, 5}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(point_segment_distance({-3, 4}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(point_segment_distance({3, 4}, {0, 0}, {0, 0}), 5.0f);
}

}  // namespace
