/*
 * Builds small graphs by hand and checks which drawing context each node, group or edge ends up in
 * once groups have opacities, and what is drawn for the groups themselves. The resolver tests pass
 * a fake layer target and read its record of opened layers, including the parent of each. A
 * resolver has to go through init_layer_resolver before it is asked for a layer, and its lookups
 * open layers as a side effect. The drawing tests use GroupScene, which pairs each group with a
 * layout box, draws into a recording context and leaves the commands or links to be compared.
 */
#include "diagram/render/group_layers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "../support/fake_layers.hpp"
#include "../support/recorded_drawing.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/render_config.hpp"

namespace {

using diagram::DiagramGraph;
using diagram::render::LayerResolver;

using diagram_test::FakeLayers;

// Registers a group both in the subgraph list and in the name index, as opacities are keyed by
// group name while parents and members go by id. A parent of 0 marks a top-level group, so the
// tests number their groups from 1. The name is copied into the struct, not moved, because it is
// needed again as the index key.
std::uint32_t add_group(DiagramGraph& g, std::uint32_t id, std::string name, std::uint32_t parent,
                        std::vector<std::uint32_t> members) {
    diagram::DiagramSubgraph s;
    s.id = id;
    s.name = name;
    s.parent_id = parent;
    s.members = std::move(members);
    g.subgraphs.push_back(std::move(s));
    g.subgraph_name_index[name] = id;
    return id;
}

void add_node(DiagramGraph& g, std::uint32_t id, std::string name) {
    diagram::DiagramNode n;
    n.id = id;
    n.name = std::move(name);
    g.nodes.push_back(std::move(n));
    // Holds the position in the node list, not the id, and must be taken after the push: the first
    // node added gets 0.
    g.node_index[id] = g.nodes.size() - 1;
}

TEST(LayerResolver, WithoutOpacitiesEverythingGoesToTheBase) {
    DiagramGraph g;
    add_node(g, 1, "n");
    add_group(g, 5, "A", 0, {1});
    diagram_test::Recording base;
    FakeLayers target;
    LayerResolver r;
    diagram::render::init_layer_resolver(r, base.context, g, 3, &target);
    EXPECT_EQ(diagram::render::layer_for_node(r, 1), &base.context);
    EXPECT_EQ(diagram::render::layer_for_group(r, 5), &base.context);
    // With no opacities in the graph, init leaves the node-to-group map empty, so lookups fall
    // through to the base context.
    EXPECT_TRUE(r.node_groups.empty());
    EXPECT_TRUE(target.calls.empty());
}

TEST(LayerResolver, NestedGroupsNestTheirLayersAndEdgesUseTheSharedGroup) {
    DiagramGraph g;
    for (std::uint32_t id : {1u, 2u, 3u, 4u}) add_node(g, id, "n" + std::to_string(id));
    // A holds node 2 and the nested group B, which holds node 1. C and D stand alone with nodes 3
    // and 4, and C is the one group left out of the opacity map.
    add_group(g, 10, "A", 0, {2});
    add_group(g, 11, "B", 10, {1});
    add_group(g, 12, "C", 0, {3});
    add_group(g, 13, "D", 0, {4});
    g.opacity_by_name = {{"A", 0.5f}, {"B", 0.25f}, {"D", 0.75f}};
    diagram_test::Recording base;
    FakeLayers target;
    LayerResolver r;
    diagram::render::init_layer_resolver(r, base.context, g, 7, &target);

    // One lookup opens two layers: B's layer needs A's as its parent, so the chain is opened from
    // the outermost group inwards.
    ui2::IUIRenderContext* in_b = diagram::render::layer_for_node(r, 1);
    // An ASSERT, because the lines below index into calls and would read past its end if fewer
    // layers had been opened.
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].parent, &base.context);  // A first, over the base
    EXPECT_EQ(target.calls[0].opacity, 0.5f);
    EXPECT_EQ(target.calls[1].parent, target.layer(0));  // B inside A
    EXPECT_EQ(target.calls[1].layer, 7);
    EXPECT_EQ(in_b, target.layer(1));

    // Node 1 sits in B inside A and node 2 directly in A, so the innermost group they share is A,
    // whichever end comes first. With both ends on node 1 the shared group is B. Nodes 3 and 4
    // share no group, so their edge goes to the base.
    EXPECT_EQ(diagram::render::layer_for_edge_ends(r, 1, 2), target.layer(0));
    EXPECT_EQ(diagram::render::layer_for_edge_ends(r, 2, 1), target.layer(0));
    EXPECT_EQ(diagram::render::layer_for_edge_ends(r, 1, 1), target.layer(1));
    EXPECT_EQ(diagram::render::layer_for_edge_ends(r, 3, 4), &base.context);
    // C has no opacity: its nodes draw into its parent's context.
    EXPECT_EQ(diagram::render::layer_for_node(r, 3), &base.context);
    // D has an opacity too, but no lookup needed its layer, so the count stays at 2: layers open
    // on demand, not during init.
    EXPECT_EQ(target.calls.size(), 2u);  // each layer opened once
}

TEST(LayerResolver, FirstPlainGroupListingANodeWinsAndGroupNodesMapToTheirGroup) {
    DiagramGraph g;
    add_node(g, 1, "n");
    add_node(g, 2, "B");  // stands for group B
    add_group(g, 10, "A", 0, {1});
    add_group(g, 11, "B", 0, {1});
    // No group is called x. The entry is there because a map with at least one opacity makes init
    // fill node_groups, which stays empty otherwise.
    g.opacity_by_name = {{"x", 1.0f}};
    diagram_test::Recording base;
    FakeLayers target;
    LayerResolver r;
    diagram::render::init_layer_resolver(r, base.context, g, 0, &target);
    // Both groups list node 1, and A was added first. Node 2 is a member of neither and reaches
    // group 11 through its name.
    EXPECT_EQ(r.node_groups.at(1), 10u);
    EXPECT_EQ(r.node_groups.at(2), 11u);
}

TEST(LayerResolver, AGroupChainStopsAfter32Groups) {
    DiagramGraph g;
    add_node(g, 1, "n");
    // Builds a chain in which g1 is the outermost group and g40 the innermost, the one holding the
    // node. Every group has an opacity, so each group walked shows up as one opened layer.
    for (std::uint32_t i = 1; i <= 40; ++i) {
        std::vector<std::uint32_t> members;
        if (i == 40) members.push_back(1);
        add_group(g, i, "g" + std::to_string(i), i == 1 ? 0 : i - 1, members);
        g.opacity_by_name["g" + std::to_string(i)] = 0.9f;
    }
    diagram_test::Recording base;
    FakeLayers target;
    LayerResolver r;
    diagram::render::init_layer_resolver(r, base.context, g, 0, &target);
    // Called for its side effect of opening layers; the returned context does not matter here.
    diagram::render::layer_for_node(r, 1);
    // Walking up from g40, 32 groups reach down to g9, since 40 - 32 + 1 = 9. The eight outermost
    // groups get no layer.
    EXPECT_EQ(target.calls.size(), 32u);
    EXPECT_EQ(r.group_layers.count(8), 0u);  // g40 down to g9 were walked
    EXPECT_EQ(r.group_layers.count(9), 1u);
}

TEST(LayerResolver, AParentCycleEnds) {
    DiagramGraph g;
    add_node(g, 1, "n");
    // Each group names the other as its parent, so a walk that just follows parents would not end.
    add_group(g, 1, "a", 2, {1});
    add_group(g, 2, "b", 1, {});
    g.opacity_by_name = {{"a", 0.5f}, {"b", 0.5f}};
    diagram_test::Recording base;
    FakeLayers target;
    LayerResolver r;
    diagram::render::init_layer_resolver(r, base.context, g, 0, &target);
    EXPECT_NE(diagram::render::layer_for_node(r, 1), nullptr);
    EXPECT_NE(diagram::render::layer_for_edge_ends(r, 1, 1), nullptr);
    // The bound allows one layer per group and leaves the exact number open; going round the cycle
    // must not open a second layer for the same group.
    EXPECT_LE(target.calls.size(), 2u);
}

// A context that records the links it is given.
class LinkContext : public diagram_test::NullContext, public diagram::render::LinkRegion {
public:
    void add_link(std::string_view url, const ui2::Rect& area, int layer) override {
        // The url arrives as a view, so it is copied into a string that stays valid after the
        // caller's text is gone.
        links.push_back({std::string(url), area, layer});
    }
    struct Link {
        std::string url;
        ui2::Rect area;
        int layer;
    };
    std::vector<Link> links;
};

// Keeps a graph and its layout in step for the drawing tests. Groups are added first, adjusted
// through the returned reference, and then drawn.
struct GroupScene {
    DiagramGraph graph;
    diagram::layout::LayoutResult layout;
    diagram::render::FlowchartRenderConfig config;

    // The box is stored under the group's id, which is how layout and graph are matched. The
    // returned reference points into the subgraph vector, so a later call may reallocate it away:
    // finish with one group before adding the next.
    diagram::DiagramSubgraph& group(std::uint32_t id, ui2::Rect box) {
        add_group(graph, id, "g" + std::to_string(id), 0, {});
        layout.subgraph_boxes[id] = box;
        return graph.subgraphs.back();
    }
    void draw(ui2::IUIRenderContext& context, float zoom = 1.0f, int layer = 0) {
        LayerResolver r;
        // These scenes set no opacities, so everything is drawn into the given context and the
        // layer target can be null.
        diagram::render::init_layer_resolver(r, context, graph, layer + 1, nullptr);
        diagram::render::RenderViewport v;
        v.zoom = zoom;
        // The last argument is the visible area; left at its defaults it hides none of the groups
        // these tests draw.
        diagram::render::draw_flowchart_groups(r, context, graph, layout, config, v, layer, {});
    }
};

TEST(FlowchartGroups, ALinkCoversTheTitleBandOnly) {
    GroupScene s;
    s.group(1, {10, 20, 200, 100}).link_url = "https://example.org";
    LinkContext context;
    s.draw(context, 2.0f, 10);
    ASSERT_EQ(context.links.size(), 1u);
    EXPECT_EQ(context.links[0].url, "https://example.org");
    // At zoom 2 the box's x, y and width go from 10, 20, 200 to 20, 40, 400. The height comes from
    // the title band, not from the box, whose full height would be 200.
    EXPECT_EQ(context.links[0].area, (ui2::Rect{20, 40, 400, s.config.group_box_style.title_band * 2}));
    // The link lies two layers above the layer passed to draw: 10 + 2.
    EXPECT_EQ(context.links[0].layer, 12);
}

TEST(FlowchartGroups, ASwimlaneHasOnlyItsSideLinesAndNoToggle) {
    GroupScene s;
    s.group(1, {0, 0, 100, 300}).ensure_activity_info().role = diagram::ActivityRole::Swimlane;
    diagram_test::Recording rec;
    s.draw(rec.context);
    const auto lines = rec.all<ui2::DrawLineCmd>();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto* l : lines) {
        // Equal x at both ends makes the line vertical, and the two y checks make it run the full
        // height of the box.
        EXPECT_EQ(l->from.x, l->to.x);
        EXPECT_EQ(l->from.y, 0.0f);
        EXPECT_EQ(l->to.y, 300.0f);
        EXPECT_EQ(l->z, 1);
    }
    EXPECT_TRUE(rec.all<ui2::StrokeRoundedRectCmd>().empty());

    // The counterpart: a group without a role, drawn the same way, does get a toggle.
    GroupScene framed;
    framed.group(1, {0, 0, 100, 300});
    diagram_test::Recording with_toggle;
    framed.draw(with_toggle.context);
    const glm::vec4 toggle_fill = framed.config.toggle_paint.fill;
    bool toggled = false;
    // Other rounded fills may be recorded as well, so the matches are accumulated, and one counts
    // only with both the toggle colour and its z of 24.
    for (const auto* f : with_toggle.all<ui2::FillRoundedRectCmd>()) toggled |= f->color == toggle_fill && f->z == 24;
    EXPECT_TRUE(toggled);
}

TEST(FlowchartGroups, AFramedGroupKeepsAnExplicitFill) {
    const glm::vec4 fill{0.9f, 0.2f, 0.2f, 1.0f};
    GroupScene s;
    auto& g = s.group(1, {0, 0, 100, 100});
    g.ensure_activity_info().role = diagram::ActivityRole::Group;
    g.fill = fill;
    GroupScene plain_frame;
    plain_frame.group(1, {0, 0, 100, 100}).ensure_activity_info().role = diagram::ActivityRole::Group;
    diagram_test::Recording with_fill, without;
    s.draw(with_fill.context);
    plain_frame.draw(without.context);
    // Looks through rounded and plain rectangles alike, so the test does not depend on the shape
    // used for the frame. Requiring z 0 keeps out fills drawn higher up.
    const auto filled = [](const diagram_test::Recording& r, const glm::vec4& c) {
        for (const auto* f : r.all<ui2::FillRoundedRectCmd>()) {
            if (f->color == c && f->z == 0) return true;
        }
        for (const auto* f : r.all<ui2::FillRectCmd>()) {
            if (f->color == c && f->z == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(filled(with_fill, fill));
    // Without a fill of its own, a group with this role does not fall back to the style's fill.
    EXPECT_FALSE(filled(without, plain_frame.config.group_box_style.fill));
}

TEST(FlowchartGroups, GroupsOutsideTheVisibleAreaOrWithoutABoxAreSkipped) {
    GroupScene s;
    s.group(1, {0, 0, 100, 100});
    // Added directly and not through the scene, so the layout has no box for it.
    add_group(s.graph, 2, "no box", 0, {});
    diagram_test::Recording rec;
    LayerResolver r;
    diagram::render::init_layer_resolver(r, rec.context, s.graph, 1, nullptr);
    // Group 1 ends at 100 on both axes while the visible area starts at 500, so neither group may
    // leave a single command.
    diagram::render::draw_flowchart_groups(r, rec.context, s.graph, s.layout, s.config, {}, 0,
                                           {500, 500, 100, 100, true});
    EXPECT_EQ(rec.size(), 0u);
}

TEST(LayerOpacity, DocumentValuesAreClamped) {
    EXPECT_EQ(diagram::render::layer_opacity(0.25f), 0.25f);
    EXPECT_EQ(diagram::render::layer_opacity(-1.0f), 0.0f);
    EXPECT_EQ(diagram::render::layer_opacity(7.0f), 1.0f);
    // Comparisons with NaN are false, so a plain clamp can let it through. It has to come out as
    // fully opaque.
    EXPECT_EQ(diagram::render::layer_opacity(std::nanf("")), 1.0f);
    EXPECT_EQ(diagram::render::layer_opacity(INFINITY), 1.0f);
}

}  // namespace
