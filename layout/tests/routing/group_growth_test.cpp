/*
 * Checks how group boxes grow so that a label or a note fits inside them. A rectangle is framed
 * with padding and joined to the innermost group's box, then that box is framed and joined to its
 * parent's, and so on upwards. The callers differ in where the walk starts: a given group, the
 * common group of an edge's ends, or the group at the far end of a note link. Tables of cases run
 * on a fresh Scene and compare the boxes afterwards, including those that must not move.
 */
#include "layout/routing/group_growth.hpp"

#include <functional>
#include <map>
#include <ostream>

#include <gtest/gtest.h>

#include "routing_graphs.hpp"

namespace diagram::layout {
// Writes x, y, width, height, the order of the brace initialisers below, so a printed box can be
// compared with a case directly.
void PrintTo(const ui2::Rect& b, std::ostream* os) {
    *os << "{" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << "}";
}
}  // namespace diagram::layout

namespace {

using namespace diagram::layout;
using namespace diagram::layout::testing;
using diagram::DiagramGraph;

// Default paddings: 12 at the sides and below, 12 + a label band of 20 above.
//
//   T ─ M ─ I {a, b}         O {d}       z at the top level
//         ├ S {e}
//         └ c, and the container node of M
//   note n beside a, linked from n (n_a) and to n (a_n); n_plain is not a note link
struct Scene {
    DiagramGraph graph;
    // The constructor fills in subgraph boxes but no node boxes; a test that needs a node's box
    // adds it itself.
    LayoutResult result;
    std::uint32_t T = 0, M = 0, I = 0, S = 0, O = 0;
    std::uint32_t a_b = 0, a_e = 0, a_d = 0, a_z = 0, m_a = 0;
    std::uint32_t n = 0;

    Scene() {
        const std::uint32_t a = graph.add_node(make_node("a"));
        const std::uint32_t b = graph.add_node(make_node("b"));
        const std::uint32_t c = graph.add_node(make_node("c"));
        const std::uint32_t d = graph.add_node(make_node("d"));
        const std::uint32_t e = graph.add_node(make_node("e"));
        const std::uint32_t z = graph.add_node(make_node("z"));
        n = graph.add_node(make_node("n"));
        auto container = make_node("M");
        // Hidden and named like the subgraph M, this node stands for the group as an edge end.
        container.hidden = 1;
        const std::uint32_t m = graph.add_node(std::move(container));
        T = add_subgraph(graph, "T", {});
        M = add_subgraph(graph, "M", {c}, T);
        I = add_subgraph(graph, "I", {a, b}, M);
        S = add_subgraph(graph, "S", {e}, M);
        O = add_subgraph(graph, "O", {d});
        a_b = add_edge(graph, a, b);
        a_e = add_edge(graph, a, e);
        a_d = add_edge(graph, a, d);
        a_z = add_edge(graph, a, z);
        m_a = add_edge(graph, m, a);
        result.subgraph_boxes = {{T, {60, 20, 280, 220}},
                                 {M, {80, 60, 240, 160}},
                                 {I, {100, 100, 200, 100}},
                                 {S, {150, 150, 40, 40}},
                                 {O, {500, 20, 100, 100}}};
    }

    // Links n and a in either direction. The attached node is set even when flagged is false, so
    // the plain edge differs from a note link by the attachment value alone.
    void link_note(bool note_is_source, bool flagged = true) {
        const std::uint32_t a = graph.find_node_by_name("a")->id;
        const std::uint32_t id = note_is_source ? add_edge(graph, n, a) : add_edge(graph, a, n);
        diagram::DiagramEdge* edge = graph.find_edge_mut(id);
        edge->attachment = flagged ? 1 : 0;
        edge->attached_node = n;
    }
};

TEST(GroupGrowth, GrowsTheChainOfGroups) {
    using Grow = std::function<bool(Scene&, const LayoutConfig&)>;
    // The frame adds 12 on three sides and 12 + 20 = 32 above: 250 - 12 = 238, 350 + 12 = 362, 180
    // - 32 = 148 and 220 + 12 = 232.
    const ui2::Rect label{250, 180, 100, 40};  // framed: 238..362 across, 148..232 down
    // The chain above I after the label's growth reaches all the way up.
    const ui2::Rect grown_i{100, 100, 262, 132};
    // The grown I, framed, reaches 374 and 244. With M starting at (80, 60) that makes 294 by 184.
    const ui2::Rect grown_m{80, 60, 294, 184};
    // The grown M, framed, reaches 386 and 256, and T starts at (60, 20): 326 by 236.
    const ui2::Rect grown_t{60, 20, 326, 236};
    struct Case {
        const char* what;
        Grow grow;
        bool changed;
        // Also lists boxes that a case itself overwrites before growing, as the expected value
        // would otherwise be the one from before the case ran.
        std::map<char, ui2::Rect> moved;  // by name; every other box stays
    };
    const Case cases[] = {
        {"subgraph 0", [&](Scene& s, const LayoutConfig& c) { return grow_group_chain(s.result, s.graph, c, 0, label); },
         false, {}},
        {"unknown subgraph",
         [&](Scene& s, const LayoutConfig& c) { return grow_group_chain(s.result, s.graph, c, 999, label); }, false, {}},
        {"inner box missing",
         [&](Scene& s, const LayoutConfig& c) {
             s.result.subgraph_boxes.erase(s.I);
             return grow_group_chain(s.result, s.graph, c, s.I, label);
         },
         false, {}},
        {"nested growth reaches the top",
         [&](Scene& s, const LayoutConfig& c) { return grow_group_chain(s.result, s.graph, c, s.I, label); }, true,
         {{'I', grown_i}, {'M', grown_m}, {'T', grown_t}}},
        {"growth stops below a parent without a box",
         [&](Scene& s, const LayoutConfig& c) {
             // T still has a box, but the walk must not jump over the gap at M, so T stays as it
             // was.
             s.result.subgraph_boxes.erase(s.M);
             return grow_group_chain(s.result, s.graph, c, s.I, label);
         },
         true, {{'I', grown_i}}},
        {"frame inside every box",
         [&](Scene& s, const LayoutConfig& c) {
             return grow_group_chain(s.result, s.graph, c, s.I, {150, 150, 20, 10});
         },
         false, {}},
        {"a box that holds the frame reads back bit for bit",
         [&](Scene& s, const LayoutConfig& c) {
             // With such fractions, computing right = x + width and then width = right - x can
             // change the last bit. A box that already holds the frame must therefore be left
             // untouched, not rebuilt from its edges.
             s.result.subgraph_boxes[s.I] = {100.1f, 100.3f, 199.7f, 99.9f};
             s.result.subgraph_boxes[s.M] = {80.1f, 60.3f, 239.9f, 160.7f};
             return grow_group_chain(s.result, s.graph, c, s.I, {150, 150, 20, 10});
         },
         false, {{'I', {100.1f, 100.3f, 199.7f, 99.9f}}, {'M', {80.1f, 60.3f, 239.9f, 160.7f}}}},
        {"edge inside one group",
         [&](Scene& s, const LayoutConfig& c) { return grow_common_group_of_edge(s.result, s.graph, c, s.a_b, label); },
         true, {{'I', grown_i}, {'M', grown_m}, {'T', grown_t}}},
        {"edge between sibling groups grows their parent",
         [&](Scene& s, const LayoutConfig& c) { return grow_common_group_of_edge(s.result, s.graph, c, s.a_e, label); },
         true, {{'M', {80, 60, 282, 172}}, {'T', {60, 20, 314, 224}}}},
        {"edge from a container node to its member",
         [&](Scene& s, const LayoutConfig& c) { return grow_common_group_of_edge(s.result, s.graph, c, s.m_a, label); },
         true, {{'T', {60, 20, 302, 220}}}},
        {"ends in different top-level groups",
         [&](Scene& s, const LayoutConfig& c) { return grow_common_group_of_edge(s.result, s.graph, c, s.a_d, label); },
         false, {}},
        {"one end at the top level",
         [&](Scene& s, const LayoutConfig& c) { return grow_common_group_of_edge(s.result, s.graph, c, s.a_z, label); },
         false, {}},
        {"unknown edge",
         [&](Scene& s, const LayoutConfig& c) { return grow_common_group_of_edge(s.result, s.graph, c, 999, label); },
         false, {}},
        {"labels: any growth counts",
         [&](Scene& s, const LayoutConfig& c) {
             const diagram::layout::statediag::PlacedLabel labels[] = {
                 {s.a_d, 250, 180, 100, 40, 0, 0}, {s.a_b, 250, 180, 100, 40, 0, 0}, {999, 250, 180, 100, 40, 0, 0}};
             return grow_groups_for_labels(s.result, s.graph, c, labels);
         },
         true, {{'I', grown_i}, {'M', grown_m}, {'T', grown_t}}},
        {"labels outside any common group",
         [&](Scene& s, const LayoutConfig& c) {
             const diagram::layout::statediag::PlacedLabel labels[] = {{s.a_d, 250, 180, 100, 40, 0, 0}};
             return grow_groups_for_labels(s.result, s.graph, c, labels);
         },
         false, {}},
    };
    // Ids exist only once a Scene has been built, so the names map to member pointers that are
    // read from each case's own scene.
    const std::pair<char, std::uint32_t Scene::*> names[] = {
        {'T', &Scene::T}, {'M', &Scene::M}, {'I', &Scene::I}, {'S', &Scene::S}, {'O', &Scene::O}};
    for (const Case& c : cases) {
        Scene scene;
        // Taken before the case runs, as the reference for the boxes that must stay.
        const auto before = scene.result.subgraph_boxes;
        EXPECT_EQ(c.grow(scene, LayoutConfig{}), c.changed) << c.what;
        for (const auto& [name, member] : names) {
            const std::uint32_t id = scene.*member;
            const auto moved = c.moved.find(name);
            const auto got = scene.result.subgraph_boxes.find(id);
            if (got == scene.result.subgraph_boxes.end()) continue;  // erased by the case
            EXPECT_EQ(got->second, moved != c.moved.end() ? moved->second : before.at(id)) << c.what << ": " << name;
        }
    }
}

TEST(GroupGrowth, NoteLinksGrowTheGroupsOfTheirOtherEnd) {
    // n at 330..390 across: framed 318..402, beyond I, M and T on the right only.
    const std::map<char, ui2::Rect> grown{
        {'I', {100, 100, 302, 100}}, {'M', {80, 60, 334, 160}}, {'T', {60, 20, 366, 220}}};
    struct Case {
        const char* what;
        bool note_is_source;
        bool flagged;
        bool note_has_box;
        bool changed;
    };
    const Case cases[] = {
        {"note as source", true, true, true, true},
        {"note as target", false, true, true, true},
        {"note without a box", true, true, false, false},
        {"a plain edge to the note", true, false, true, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.link_note(c.note_is_source, c.flagged);
        // Without this box there is nothing to grow around, and the link must be skipped.
        if (c.note_has_box) scene.result.nodes[scene.n] = {330, 150, 60, 30};
        const auto before = scene.result.subgraph_boxes;
        EXPECT_EQ(grow_groups_for_note_links(scene.result, scene.graph, LayoutConfig{}), c.changed) << c.what;
        const std::pair<char, std::uint32_t> ids[] = {{'I', scene.I}, {'M', scene.M}, {'T', scene.T}, {'S', scene.S}};
        for (const auto& [name, id] : ids) {
            const bool moves = c.changed && grown.count(name) != 0;
            EXPECT_EQ(scene.result.subgraph_boxes.at(id), moves ? grown.at(name) : before.at(id)) << c.what << ": " << name;
        }
    }
}

TEST(GroupGrowth, ParentCycleEnds) {
    DiagramGraph graph;
    const std::uint32_t a = graph.add_node(make_node("a"));
    const std::uint32_t x = add_subgraph(graph, "X", {a});
    const std::uint32_t y = add_subgraph(graph, "Y", {}, x);
    // The loop has to be closed afterwards, since Y needs the id of X when it is created.
    graph.find_subgraph_mut(x)->parent_id = y;
    LayoutResult result;
    result.subgraph_boxes = {{x, {0, 0, 10, 10}}, {y, {0, 0, 10, 10}}};
    // A walk that just followed parent ids would never return here, and the two boxes would push
    // each other outwards without end.
    EXPECT_TRUE(grow_group_chain(result, graph, LayoutConfig{}, x, {100, 100, 10, 10}));
    // Each grows once: X around the box, Y around X, and the walk ends at X again.
    EXPECT_EQ(result.subgraph_boxes.at(x), (ui2::Rect{0, 0, 122, 122}));
    // X framed covers -12..134 across and, with the label band, -32..134 down, hence 146 by 166.
    EXPECT_EQ(result.subgraph_boxes.at(y), (ui2::Rect{-12, -32, 146, 166}));
}

}  // namespace
