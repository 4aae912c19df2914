/*
 * Tests the reading of Graphviz's JSON in two ways. The first tests state exact boxes, paths and
 * numbers for small texts; the later ones hand the same text or curve to the reader and to the
 * oracle and accept no difference, with floats compared bit by bit. Whole documents go through
 * compare_with_oracle, while the curve tests compare lists of points directly. The inputs range
 * from handwritten edge cases and seeded random curves to stored files and output of the native
 * runner, the last also with single values replaced. Since agreement includes refusing a text
 * together, tests on real output check separately that it was read.
 */
#include "layout/graphviz/graphviz_json.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <random>

#include "graphviz_json_dom_oracle.hpp"
#include "layout/graphviz/dot_text.hpp"
#include "layout/graphviz/graphviz_runner.hpp"
#include "util/json_scanner.hpp"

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
        // A failed read hands back nothing: in several rows node "a" is readable by itself, yet it
        // must be gone once a later member proves bad.
        EXPECT_TRUE(read.nodes.empty() && read.clusters.empty() && read.edges.empty()) << text;
    }
    // An empty list of objects is a valid, empty drawing.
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
    // The centre (50, 30) flips to (50, 70) under a top of 100; one inch by half an inch is 72 by
    // 36 points, so the corner lies at (50 - 36, 70 - 18).
    EXPECT_EQ(read.nodes.at("n"), (NodeBox{{14, 52}, {72, 36}}));
    EXPECT_EQ(read.clusters.at("a"), (GroupBox{{10, 20}, {100, 60}, 0}));
    // A position decides for a node whatever the name says, and the node keeps the full name with
    // its prefix.
    EXPECT_TRUE(read.nodes.count("cluster_x"));
    // Only "cluster_a" counts: "cluster_" has nothing after the prefix, "cluster_k" has three
    // numbers instead of four, and "cluster_x" became a node.
    EXPECT_EQ(read.clusters.size(), 1u);
    EXPECT_EQ(read.nodes.at("twice").position, glm::vec2(2, 98));
    EXPECT_FALSE(read.nodes.count("half"));
    EXPECT_EQ(read.nodes.at("nosize"), (NodeBox{{3, 96}, {0, 0}}));

    const auto no_bb = read_graphviz_json(R"({"objects":[{"name":"n","pos":"5,30"}]})");
    // With no bounding box the top is 0, so y 30 turns into -30. A box of three numbers below is
    // treated the same way.
    EXPECT_EQ(no_bb.nodes.at("n").position, glm::vec2(5, -30));
    const auto short_bb = read_graphviz_json(R"({"bb":"0,0,9","objects":[{"name":"n","pos":"5,30"}]})");
    EXPECT_EQ(short_bb.nodes.at("n").position, glm::vec2(5, -30));
}

TEST(GraphvizJson, EdgePathsFromDrawOpsOrSplineText) {
    // Ids 0 and 1 belong to A and B. The third node has no id, so no edge can refer to it.
    const std::string objects = R"("bb":"0,0,100,100","objects":[{"name":"A","pos":"0,0","_gvid":0},{"name":"B","pos":"9,9","_gvid":1},{"name":"nogvid","pos":"1,1"}])";
    const auto read = [&](const std::string& splines, const std::string& edges) {
        return read_graphviz_json("{" + objects + ",\"splines\":\"" + splines + "\",\"edges\":[" + edges + "]}");
    };
    // The "c" operation comes first and has a point, but it is not one that draws a path, so the
    // reader must go on to the "b" operation.
    const std::string curve =
        R"({"tail":0,"head":1,"_draw_":[{"op":"c","points":[[1,1]]},{"op":"b","points":[[0,0],[0,50],[100,50],[100,0]]}]})";
    const auto curved = read("spline", curve);
    ASSERT_EQ(curved.edges.size(), 1u);
    // More points than the four control points shows that the curve was flattened and not just
    // copied.
    EXPECT_GT(curved.edges[0].points.size(), 4u);
    EXPECT_EQ(curved.edges[0].points.front(), glm::vec2(0, 100));
    EXPECT_EQ(curved.edges[0].points.back(), glm::vec2(100, 100));
    // Under "ortho" the same control points come back as they are, only flipped.
    EXPECT_EQ(read("ortho", curve).edges[0].points, (Points{{0, 100}, {0, 50}, {100, 50}, {100, 100}}));

    // The empty "L" yields no points, so the "p" after it is used; its entry [3] has no y and is
    // left out, not read as a point.
    const auto from_next = read("ortho", R"({"tail":0,"head":1,"_draw_":[{"op":"L","points":[]},{"op":"p","points":[[1,2],[3],[5,6]]}]})");
    EXPECT_EQ(from_next.edges[0].points, (Points{{1, 98}, {5, 94}}));

    // The token that starts with "e," is an arrow's end point. The other four make one cubic
    // segment, which after flipping equals the control points below.
    const auto spline_text = read("spline", R"({"tail":0,"head":1,"pos":"e,100,10 0,90 33,60 66,40 100,10"})");
    const Points control{{0, 10}, {33, 40}, {66, 60}, {100, 90}};
    EXPECT_EQ(spline_text.edges[0].points, flatten_bezier_path(control));

    // Two of the five entries survive. Id 2 belongs to no object, "junk" is no object, and the
    // last entry lacks a head. The first is kept although it has no path.
    const auto kept = read("spline", R"({"tail":0,"head":1},{"tail":0,"head":2},{"tail":1,"head":0},"junk",{"tail":0})");
    ASSERT_EQ(kept.edges.size(), 2u);
    EXPECT_TRUE(kept.edges[0].points.empty());
    EXPECT_EQ(kept.edges[1].tail, "B");
    EXPECT_EQ(kept.edges[1].head, "A");
}

TEST(GraphvizJson, FloatList) {
    // Filled with 9 so that a slot the parser writes as 0 can be told from one it never touched.
    float out[4] = {9, 9, 9, 9};
    // An item that is no number still counts and is stored as 0, hence four items here.
    EXPECT_EQ(parse_float_list("1,2,3,x", out, 4), 4u);
    EXPECT_EQ(out[3], 0.0f);
    // Runs of blanks and commas separate as one, so the empty fields between them are not counted.
    EXPECT_EQ(parse_float_list(" 1.5 ,, -2 ", out, 4), 2u);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], -2.0f);
    // Reading stops at the given capacity, and the count never exceeds it.
    EXPECT_EQ(parse_float_list("1 2 3 4 5", out, 2), 2u);
    EXPECT_EQ(parse_float_list("", out, 2), 0u);
}

// The numbers of Graphviz's strings, every short fixed-point text and the
// forms around its limits, each followed by what can end it: each reads as
// from_chars reads it.
TEST(GraphvizJson, FloatListNumbersReadAsFromChars) {
    std::vector<std::string> texts;
    for (int scale = 0; scale <= 5; ++scale) {
        for (int mantissa = 0; mantissa < 200000; ++mantissa) {
            std::string digits = std::to_string(mantissa);
            const auto places = static_cast<std::size_t>(scale);
            if (places > 0) {
                // Pads with zeros until one digit is left before the point: mantissa 7 at scale 3
                // becomes "0007" and then "0.007".
                if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
                digits.insert(digits.size() - places, ".");
            }
            // About a third of the texts get a minus sign, among them some of each scale.
            texts.push_back(mantissa % 3 == 1 ? "-" + digits : digits);
        }
    }
    // 16777216 is 2 to the power 24, the point from which a float can no longer hold every
    // integer. The other rows vary the number of digits, the exponents, bare signs and points, and
    // what follows a number.
    for (const char* text : {"16777216", "16777217", "1677721.7", "16777215.5", "0.00000001", "0.000000001", "123456789",
                             "1234567890", "12345.67891", "001.5", "-0", "-0.0", "1.", "1.e5", ".5", "-.5", "1e5", "1.5E-3",
                             "0x1p3", "inf", "-nan", "-", "1.5.3", "2..5", "7e", "1,5", "1 5", "3x"}) {
        texts.emplace_back(text);
    }
    for (const std::string& text : texts) {
        float want = 7.0f;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), want);
        // from_chars leaves its target alone when it fails, while the list parser stores 0 for
        // such an item.
        if (read.ec != std::errc()) want = 0.0f;
        float got[2] = {7.0f, 7.0f};
        // Even unreadable text must count as an item. An assertion that stops the test keeps one
        // mistake from being reported over a million times.
        ASSERT_GE(parse_float_list(text, got, 1), 1u) << text;
        // Comparing bytes tells -0 from 0 and lets a NaN match itself, neither of which == would
        // do.
        ASSERT_EQ(std::memcmp(&got[0], &want, sizeof want), 0) << text;
    }
}

TEST(GraphvizJson, SizesAreTheLeadingNumberOfATextInInches) {
    const auto read = read_graphviz_json(
        R"({"objects":[{"name":"a","pos":"0,0","width":"0.5x","height":1},{"name":"b","pos":"0,0","width":"+1"}]})");
    ASSERT_FALSE(read.failed);
    // "0.5x" is read up to the x, half an inch or 36 points. The height is a JSON number, not a
    // string, and so counts as 0.
    EXPECT_EQ(read.nodes.at("a").size, glm::vec2(36, 0));
    EXPECT_EQ(read.nodes.at("b").size, glm::vec2(72, 0));
}

TEST(BezierFlattening, Paths) {
    const Points three{{0, 0}, {1, 1}, {2, 2}};
    // Three and five points do not form whole cubic segments, so both lists come back unchanged.
    EXPECT_EQ(flatten_bezier_path(three), three);
    const Points five{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_EQ(flatten_bezier_path(five), five);
    // Control points on a straight line leave only the two ends.
    EXPECT_EQ(flatten_bezier_path({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), (Points{{0, 0}, {3, 0}}));
    // Inner points exactly at the tolerance of 0.5 still count as flat; 0.51 on the next line is
    // just past it and forces a split.
    EXPECT_EQ(flatten_bezier_path({{0, 0}, {1, 0.5f}, {2, 0.5f}, {3, 0}}).size(), 2u);
    EXPECT_GT(flatten_bezier_path({{0, 0}, {1, 0.51f}, {2, 0.51f}, {3, 0}}).size(), 2u);
    EXPECT_GT(flatten_bezier_path({{0, 0}, {0, 5}, {1, 5}, {0, 0}}).size(), 2u);  // ends coincide

    const auto wide = flatten_bezier_path({{0, 0}, {0, 5000}, {10000, 5000}, {10000, 0}});
    // Six halvings give at most 64 pieces, and the starting point makes 65, however large the
    // curve is.
    EXPECT_LE(wide.size(), 65u);
    const Points two{{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, -50}, {100, -50}, {100, 0}};
    const auto both = flatten_bezier_path(two);
    EXPECT_EQ(both.front(), two[0]);
    EXPECT_EQ(both.back(), two[6]);
    // The point where two segments meet is the end of one and the start of the next, and must
    // appear only once.
    EXPECT_EQ(std::count(both.begin(), both.end(), two[3]), 1);
    // The three cases are a foot inside the segment, a foot before its start that is clamped to
    // the start, and a segment of no length.
    EXPECT_FLOAT_EQ(point_segment_distance({5, 5}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(point_segment_distance({-3, 4}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(point_segment_distance({3, 4}, {0, 0}, {0, 0}), 5.0f);
}

// The streaming reader against the reader over a parsed document.

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Like the float version it compares representations, so results must agree in the sign of zero
// and in the bits of a NaN.
bool same_bits(glm::vec2 a, glm::vec2 b) { return same_bits(a.x, b.x) && same_bits(a.y, b.y); }

// For messages only: to_string prints six decimals, so two points that differ in their last bits
// can look the same.
std::string describe(glm::vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// What differs between two reads, or nothing.
std::string differences(const GraphvizLayout& want, const GraphvizLayout& got) {
    std::string out;
    // When one side failed, its lists are empty and comparing further would only add noise.
    if (want.failed != got.failed) return want.failed ? "reads what the oracle refuses" : "refuses what the oracle reads";
    // The loops walk only the wanted entries; the counts are what reveals an additional one in the
    // other read.
    if (want.nodes.size() != got.nodes.size()) out += "node count\n";
    for (const auto& [name, box] : want.nodes) {
        const auto it = got.nodes.find(name);
        if (it == got.nodes.end()) out += "no node " + name + "\n";
        else if (!same_bits(box.position, it->second.position) || !same_bits(box.size, it->second.size)) {
            out += "node " + name + " at " + describe(it->second.position) + ", not " + describe(box.position) + "\n";
        }
    }
    if (want.clusters.size() != got.clusters.size()) out += "cluster count\n";
    for (const auto& [name, box] : want.clusters) {
        const auto it = got.clusters.find(name);
        if (it == got.clusters.end()) out += "no cluster " + name + "\n";
        else if (!same_bits(box.position, it->second.position) || !same_bits(box.size, it->second.size) ||
                 box.depth != it->second.depth) {
            out += "cluster " + name + "\n";
        }
    }
    // Returns early because the loop below uses one index for both lists.
    if (want.edges.size() != got.edges.size()) return out + "edge count\n";
    for (std::size_t i = 0; i < want.edges.size(); ++i) {
        const GraphvizEdge& a = want.edges[i];
        const GraphvizEdge& b = got.edges[i];
        bool same = a.tail == b.tail && a.head == b.head && a.points.size() == b.points.size();
        // The equal sizes checked in same keep k within both lists, and the loop ends at the first
        // differing point.
        for (std::size_t k = 0; same && k < a.points.size(); ++k) same = same_bits(a.points[k], b.points[k]);
        if (!same) out += "edge " + std::to_string(i) + "\n";
    }
    return out;
}

// An empty result means that the readers agree, either on every value or on refusing the text.
std::string compare_with_oracle(std::string_view text) {
    return differences(dom_oracle::read_graphviz_json(text), read_graphviz_json(text));
}

TEST(GraphvizJsonAgainstOracle, EdgeCasesOfTheText) {
    const char* texts[] = {
        // Members twice: the last counts, at the top and inside objects.
        R"({"objects":[{"name":7}],"objects":[{"name":"a","pos":"1,2","_gvid":0,"_gvid":1}],"bb":"0,0,9,9","bb":"0,0,5,50"})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0}],"edges":{}})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":"x","tail":0,"head":0,"_draw_":[{"op":"L","points":[["x",1]],"points":[[3,4]]}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"L","points":[[3,4]]}],"_draw_":7,"pos":"1,1 2,2"}]})",
        // Curves flattened together: counts that are curves and counts that are not, between spline text.
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"b","points":[[0,0],[0,50],[90,50],[90,0]]}]},{"tail":0,"head":0,"_draw_":[{"op":"b","points":[[0,0],[9,40],[20,0],[30,7],[1,1]]}]},{"tail":0,"head":0,"pos":"e,5,5 0,0 0,30 40,30 40,0"},{"tail":0,"head":0,"_draw_":[{"op":"b","points":[[0,0],[0,9],[9,9],[9,0],[30,-20],[50,90],[70,0]]}]},{"tail":0,"head":0,"_draw_":[{"op":"b","points":[[3,3]]}]}]})",
        R"({"objects":[],"splines":7,"splines":"ortho"})",
        R"({"objects":[],"splines":"ortho","splines":null})",
        // An object where an array belongs: its values in the order of their keys.
        R"({"objects":{"z":{"name":"a","pos":"1,2"},"b":{"name":"a","pos":"3,4"},"z":{"name":"a","pos":"5,6"}}})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"L","points":{"b":[1,1],"a":[2,2],"b":[3,3]}}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"L","points":{"b":["x",1],"b":[1,1]}}]}]})",
        R"({"objects":"none","edges":[{"tail":0,"head":0}]})",
        R"({"objects":null})",
        // Points: booleans are numbers, short entries are skipped, a bad entry fails.
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"p","points":[[true,false],[1],[2,3,"x"],7]}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"p","points":[[1,2],[null,3]]}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"L","points":[[1,2], [ 3 , 4 ],[5e0,6],[7,8,9],[-0,-0.0],[16777217,0.1],[1234567890123456789,1],[10,11]]}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"L","points":[[1,2],[3,4],[5,"x"],[6,7]]}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"b","points":[[0,0],[1,1]]},{"op":7,"points":[]}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"x","points":[["bad"]]},{"op":"L","points":[[1,2]]},{"op":7}]}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"points":[[1,2]],"op":"L"}]}]})",
        // Ids: integers of every size, and numbers that are none.
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":18446744073709551615}],"edges":[{"tail":-1,"head":-1}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":-0}],"edges":[{"tail":0,"head":0}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":18446744073709551616}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":1E2}]})",
        R"({"objects":[{"name":"a","pos":"1","_gvid":"skipped with its node"}]})",
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":5,"_draw_":[{"op":"L","points":[["not read"]]}]}]})",
        // Numbers at the edges of double and float.
        R"({"objects":[{"name":"a","pos":"1,2","_gvid":0}],"edges":[{"tail":0,"head":0,"_draw_":[{"op":"L","points":[[1e-400,-1e-400],[4.9e-324,1e39]]}]}]})",
        R"({"objects":[],"x":1e400})",
        R"({"objects":[],"x":-1E+309})",
        R"({"objects":[],"x":1)" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000}",
        R"({"objects":[],"x":[01]})", R"({"objects":[],"x":1.})", R"({"objects":[],"x":.5})", R"({"objects":[],"x":+1})",
        R"({"objects":[],"x":-})", R"({"objects":[],"x":1e})", R"({"objects":[],"x":0.5e-3})",
        // Strings: escapes, surrogates and UTF-8.
        "{\"objects\":[{\"name\":\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\\u0000\",\"pos\":\"1,2\"}]}",
        R"({"objects":[{"name":"\ud83d","pos":"1,2"}]})", R"({"objects":[{"name":"\ude00","pos":"1,2"}]})",
        R"({"objects":[{"name":"\ud83d\u0041","pos":"1,2"}]})", R"({"objects":[{"name":"\u12G4","pos":"1,2"}]})",
        R"({"objects":[{"name":"\x","pos":"1,2"}]})",
        "{\"objects\":[{\"name\":\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xEF\xBF\xBE\",\"pos\":\"1,2\"}]}",
        "{\"objects\":[{\"name\":\"\xFF\",\"pos\":\"1,2\"}]}", "{\"objects\":[{\"name\":\"\xC0\xAF\",\"pos\":\"1,2\"}]}",
        "{\"objects\":[{\"name\":\"\xED\xA0\x80\",\"pos\":\"1,2\"}]}", "{\"objects\":[{\"name\":\"\xF4\x90\x80\x80\",\"pos\":\"1,2\"}]}",
        "{\"objects\":[{\"name\":\"\xE2\x82\",\"pos\":\"1,2\"}]}", "{\"objects\":[{\"name\":\"tab\there\",\"pos\":\"1,2\"}]}",
        "{\"objects\":[],\"\xFF\":1}",
        // The frame of the text.
        "\xEF\xBB\xBF{\"objects\":[]}", "\xEF\xBB{\"objects\":[]}", " \t\r\n{\"objects\":[]} \n", "{\"objects\":[]}x",
        "{\"objects\":[]}{}", "{\"objects\":[]", "{\"objects\":[],}", "{\"objects\":[1,]}", "{\"objects\":[,1]}",
        "{\"objects\" [ ]}", "{'objects':[]}", "{\"objects\":[]}\0", "{\"objects\":[tru]}", "{\"objects\":[nul]}",
        "{\"objects\":[true,false,null]}", "{\"objects\":[]} // comment", "[{\"objects\":[]}]", "\"objects\"",
    };
    for (const char* text : texts) EXPECT_EQ(compare_with_oracle(text), "") << text;
    // As a plain C string this text would end before its zero byte. The length 15 takes in the 14
    // visible characters and that byte, so both readers have to judge it.
    EXPECT_EQ(compare_with_oracle(std::string_view("{\"objects\":[]}\0", 15)), "");
}

// Nesting is bounded where the oracle has no bound: deeper text is refused.
TEST(GraphvizJson, DeepNestingFails) {
    // Builds valid JSON whose only peculiarity is the depth of the array in a member that the
    // layout does not use.
    const auto nested = [](int depth) {
        return "{\"objects\":[],\"x\":" + std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + "}";
    };
    // The enclosing object takes one level itself, so one array fewer than the limit just fits and
    // a full count of arrays is one too deep.
    EXPECT_FALSE(read_graphviz_json(nested(util::JsonScanner::kDefaultMaxDepth - 1)).failed);
    EXPECT_TRUE(read_graphviz_json(nested(util::JsonScanner::kDefaultMaxDepth)).failed);
    // At such a depth a reader that recursed without a bound could run out of stack.
    EXPECT_TRUE(read_graphviz_json(nested(100000)).failed);
}

// Curves of every size and shape flatten to the very points the distance
// test gave, down to the last bit; at the largest scale squares overflow and
// the projections meet infinities and NaN.
TEST(GraphvizJsonAgainstOracle, FlatteningOfRandomCurves) {
    std::mt19937 random(5);
    int cases = 0;
    for (const float scale : {0.01f, 0.7f, 3.0f, 40.0f, 1000.0f, 1e5f, 1e20f}) {
        std::uniform_real_distribution<float> coordinate(-scale, scale);
        for (int k = 0; k < 500; ++k) {
            std::vector<glm::vec2> control;
            // Seven points make two cubic segments that meet at control[3], so the joint is tested
            // as well.
            for (int i = 0; i < 7; ++i) control.emplace_back(coordinate(random), coordinate(random));
            if (k % 5 == 0) control[3] = control[0];  // a segment whose ends meet
            // Puts both inner points at the same spot, about 0.47 from the start and thus within
            // the tolerance, so the first segment should come out as a single line. At the largest
            // scale the offset is lost in rounding.
            if (k % 7 == 0) control[2] = control[1] = control[0] + glm::vec2(0.25f, 0.4f);
            const auto want = dom_oracle::flatten_bezier_path(control);
            const auto got = flatten_bezier_path(control);
            bool same = want.size() == got.size();
            // No tolerance is allowed here, so a change to the order of the arithmetic in either
            // version can make this fail.
            for (std::size_t i = 0; same && i < want.size(); ++i) same = same_bits(want[i], got[i]);
            EXPECT_TRUE(same) << "scale " << scale << ", curve " << k;
            ++cases;
        }
    }
    // Seven scales times 500 curves; a loop that quietly ran short would show up here.
    EXPECT_EQ(cases, 3500);
}

// Paths of many segments, flat and curved mixed, of counts from 1 to 64:
// each segment's points in their own place.
TEST(GraphvizJsonAgainstOracle, FlatteningOfLongPaths) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> step(-300.0f, 300.0f);
    std::uniform_real_distribution<float> bend(-2.0f, 2.0f);
    for (const int segments : {1, 2, 3, 4, 5, 7, 8, 9, 17, 64}) {
        // Besides drawing new points, k shifts which segments are straight and which are bent, so
        // over the paths each place in a path gets each kind.
        for (int k = 0; k < 20; ++k) {
            // Begins with one point, and each segment adds three, which gives the 3n + 1 points
            // that flattening accepts.
            std::vector<glm::vec2> control{{step(random), step(random)}};
            for (int s = 0; s < segments; ++s) {
                const glm::vec2 from = control.back();
                const glm::vec2 to = from + glm::vec2(step(random), step(random));
                // Every third segment a straight line or one bent by less than the tolerance.
                const float scale = (s + k) % 3 == 0 ? 0.0f : ((s + k) % 3 == 1 ? 0.1f : 1.0f);
                // Takes the point at fraction t of the straight line and moves it by up to 200 in
                // each coordinate at scale 1, and not at all at scale 0.
                const auto inner = [&](float t) {
                    return from + (to - from) * t + glm::vec2(bend(random), bend(random)) * 100.0f * scale;
                };
                control.push_back(inner(1.0f / 3.0f));
                control.push_back(inner(2.0f / 3.0f));
                control.push_back(to);
            }
            const auto want = dom_oracle::flatten_bezier_path(control);
            const auto got = flatten_bezier_path(control);
            bool same = want.size() == got.size();
            for (std::size_t i = 0; same && i < want.size(); ++i) same = same_bits(want[i], got[i]);
            EXPECT_TRUE(same) << segments << " segments, path " << k;
        }
    }
}

TEST(GraphvizJsonAgainstOracle, Fixtures) {
    const auto folder = std::filesystem::path(KORVANE_TEST_DATA) / "fuzz" / "graphviz_json";
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        // Binary mode hands the bytes over unchanged, with no translation of line ends.
        std::ifstream in(file.path(), std::ios::binary);
        // The parentheses around the first argument keep this from being parsed as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(compare_with_oracle(text), "") << file.path().filename();
        ++count;
    }
    // An empty folder would otherwise pass without comparing anything.
    EXPECT_GT(count, 0);
}

// Graphs of n nodes and 1.5 n edges with nested groups and edge labels.
LayoutInput generated_graph(int n, unsigned seed) {
    // The same n and seed give the same graph, because the draws are made in a fixed order and
    // reduced by plain remainders, without library distributions.
    std::mt19937 random(seed);
    LayoutInput in;
    for (int i = 0; i < n; ++i) {
        LayoutNode node;
        node.id = "n" + std::to_string(i);
        node.size = {40.0f + static_cast<float>(random() % 60), 20.0f + static_cast<float>(random() % 20)};
        in.nodes.push_back(node);
    }
    for (int i = 0; i < n * 3 / 2; ++i) {
        LayoutEdge edge;
        const auto a = static_cast<int>(random() % static_cast<unsigned>(n));
        auto b = static_cast<int>(random() % static_cast<unsigned>(n));
        // Avoids loops from a node to itself by moving on to the next one, wrapping at the end.
        // This needs at least two nodes.
        if (b == a) b = (a + 1) % n;
        edge.source = "n" + std::to_string(a);
        edge.target = "n" + std::to_string(b);
        // Every fourth edge carries a label size, so both kinds of edges reach the layout.
        if (i % 4 == 0) edge.label_size = {30.0f, 12.0f};
        in.edges.push_back(edge);
    }
    LayoutGroup outer;
    outer.id = "outer";
    LayoutGroup inner;
    inner.id = "inner";
    inner.parent = "outer";
    // The ranges do not overlap, so no node is in two groups. With n = 30, nodes 0 to 5 go to the
    // outer group, 6 to 9 to the inner one, and the rest to neither.
    for (int i = 0; i < n / 5; ++i) outer.members.push_back("n" + std::to_string(i));
    for (int i = n / 5; i < n / 3; ++i) inner.members.push_back("n" + std::to_string(i));
    in.groups = {outer, inner};
    return in;
}

// Real renderings: layouts with clusters and curved or polyline edges, and
// orthogonal routes between pinned nodes.
std::vector<std::string> real_renderings() {
    NativeGraphvizRunner runner;
    std::vector<std::string> bodies;
    // Each size adds two bodies, first the layout and then the routing, so even indices hold
    // layouts. A later test relies on the first two being the smallest pair.
    for (const auto& [n, seed] : {std::pair{6, 1u}, std::pair{30, 2u}, std::pair{120, 3u}}) {
        LayoutInput in = generated_graph(n, seed);
        bodies.push_back(runner.run(build_layout_dot(in, {}), GraphvizProgram::dot).body);
        // Orthogonal routing takes boxes that line up exactly or stand clear.
        for (LayoutNode& node : in.nodes) node.size = {60.0f, 30.0f};
        in.groups.clear();
        NodePositions positions;
        for (int i = 0; i < n; ++i) {
            // Places the nodes on a grid of eight columns, 150 apart across and 90 down. Boxes of
            // 60 by 30 then leave gaps of 90 and 60. Node 9 falls in column 1 of row 1, at (400,
            // -230).
            positions["n" + std::to_string(i)] = {250.0f + 150.0f * static_cast<float>(i % 8),
                                                  -320.0f + 90.0f * static_cast<float>(i / 8)};
        }
        bodies.push_back(runner.run(build_route_only_dot(in, positions).text, GraphvizProgram::nop2).body);
    }
    return bodies;
}

TEST(GraphvizJsonAgainstOracle, RealRenderings) {
    for (const std::string& body : real_renderings()) {
        // Both readers would refuse an empty body and so agree on it; this check and the two below
        // make sure that the comparison is about a layout that was really read.
        ASSERT_FALSE(body.empty());
        const GraphvizLayout read = read_graphviz_json(body);
        EXPECT_FALSE(read.failed);
        EXPECT_FALSE(read.edges.empty());
        EXPECT_EQ(compare_with_oracle(body), "");
    }
}

// Real renderings with one value put in place of another anywhere in the
// document: the readers agree on each of them.
TEST(GraphvizJsonAgainstOracle, RealRenderingsWithOneValueReplaced) {
    const std::vector<std::string> bodies = real_renderings();
    // The values cover every JSON type, and several are plausible in the wrong place, such as a
    // spline mode, an operation letter, a box or a cluster name.
    const nlohmann::json replacements[] = {nullptr, true, false, 0, -1, 3, 0.5, 1e300, 18446744073709551615ull,
                                           "", "x", "1,2", "0,0,10,10", "ortho", "L", "b", "cluster_q",
                                           nlohmann::json::array(), nlohmann::json::object(),
                                           nlohmann::json::array({1, 2}), nlohmann::json::array({"x", 1})};
    std::mt19937 random(11);
    int cases = 0;
    for (std::size_t b = 0; b < 2; ++b) {  // the smallest layout and its routing
        const nlohmann::json root = nlohmann::json::parse(bodies[b]);
        std::vector<nlohmann::json::json_pointer> places;
        // Flattening maps a pointer to each leaf, which reaches every single value but not the
        // arrays and objects around them.
        const nlohmann::json flat = root.flatten();
        for (const auto& [pointer, value] : flat.items()) {
            nlohmann::json::json_pointer place(pointer);
            // Climbing from each leaf adds its containers as well, so whole objects and lists get
            // replaced too. A container is added once for each leaf below it and is therefore
            // drawn more often. The root is left out.
            while (!place.empty()) {
                places.push_back(place);
                place = place.parent_pointer();
            }
        }
        for (int k = 0; k < 400; ++k) {
            // Starts again from the untouched document, so replacements never pile up.
            nlohmann::json changed = root;
            changed[places[random() % places.size()]] = replacements[random() % std::size(replacements)];
            // Written with indentation, so blanks and line breaks between the tokens are read as
            // well.
            const std::string text = changed.dump(1);
            // Many of these texts are refused; what counts is that both readers refuse the same
            // ones and read the others alike.
            EXPECT_EQ(compare_with_oracle(text), "") << text;
            ++cases;
        }
    }
    EXPECT_EQ(cases, 800);
}

}  // namespace
