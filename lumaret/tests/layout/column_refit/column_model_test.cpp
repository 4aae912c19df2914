/*
 * Tests the index that column refitting builds over a scene, and the arithmetic that turns a rank
 * into a position along the layout axis. Small builders fill a ColumnRefitInput, buildSceneIndex
 * turns it into a ColumnModel, and the tests then ask that model for its nodes, domains and edges.
 * The model hands out pointers into the input, so the input has to stay alive and in place while
 * the model is queried. Band collection and rank positions are tested on ColumnBands directly,
 * without a model.
 */
#include "lumaret/layout/column_refit/column_model.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;
using Ids = std::vector<std::string>;

// Sets no rank or box: the tests below vary only domain, component and the moved flag.
ColumnNode node(std::string id, std::string domain, std::int32_t component, bool moved = false) {
    ColumnNode n;
    n.id = std::move(id);
    n.domain = std::move(domain);
    n.component = component;
    n.moved = moved;
    return n;
}

// The third argument is the direction, not the component; a test that needs another component sets
// it afterwards.
ColumnDomain domain(std::string id, std::string parent, std::int32_t direction) {
    ColumnDomain d;
    d.id = std::move(id);
    d.parent = std::move(parent);
    d.direction = direction;
    return d;
}

ColumnBand band(std::string domain, std::int32_t component, std::int32_t rank, float lo = 0, float hi = 0) {
    return ColumnBand{std::move(domain), component, rank, lo, hi};
}

Ids ids(const std::vector<const ColumnNode*>& nodes) {
    Ids out;
    for (const ColumnNode* n : nodes) out.push_back(n->id);
    return out;
}

TEST(ColumnBands, PositionOfRank) {
    ColumnBands bands;
    // Rank 5 has no band and lies halfway between 4 and 6, so it gets the middle of the gap, (140
    // + 200) / 2 = 170. Ranks outside the bands stop at an outer edge: forward, 7 gives 260 and 1
    // gives 100; backwards they give the opposite edges, 200 and 140.
    bands.bandByRank = {{4, band("", 0, 4, 100, 140)}, {6, band("", 0, 6, 200, 260)}};
    struct Case {
        bool forward;
        std::int32_t rank;
        double expected;
    };
    const Case cases[] = {
        {true, 4, 120}, {true, 5, 170}, {true, 7, 260}, {true, 1, 100},
        {false, 4, 120}, {false, 5, 170}, {false, 7, 200}, {false, 1, 140},
    };
    for (const Case& c : cases) {
        bands.forward = c.forward;
        EXPECT_EQ(bands.positionOfRank(c.rank), c.expected) << c.forward << " " << c.rank;
    }
    // Backwards the ranks run the other way: the next band lies below the one before.
    ColumnBands upward;
    upward.forward = false;
    upward.bandByRank = {{0, band("", 0, 0, 300, 340)}, {2, band("", 0, 2, 100, 160)}};
    EXPECT_EQ(upward.positionOfRank(1), 300 + 0.5 * (160 - 300));
    // Equal lows: forward runs from hi to lo, backwards from lo to hi.
    ColumnBands level;
    level.bandByRank = {{0, band("", 0, 0, 10, 20)}, {2, band("", 0, 2, 10, 40)}};
    level.forward = true;
    EXPECT_EQ(level.positionOfRank(1), 20 + 0.5 * (10 - 20));
    level.forward = false;
    EXPECT_EQ(level.positionOfRank(1), 10 + 0.5 * (40 - 10));
    EXPECT_EQ(ColumnBands{}.positionOfRank(3), 0);
}

TEST(ColumnModel, SelectsTheNodesOfRefittableColumns) {
    ColumnRefitInput input;
    input.direction = 0;
    // Directions 0 and 1 share the vertical axis, 2 and 3 the horizontal one. The second "same"
    // would lie across the scene, but a repeated id keeps its first domain.
    input.domains = {domain("same", "", 1), domain("across", "", 2), domain("same", "", 3)};
    input.nodes = {node("top", "", 0),     node("loose", "", 1),    node("banded", "same", 0),
                   node("unbanded", "same", 1), node("sideways", "across", 4), node("orphan", "nowhere", 0),
                   node("top", "", 0)};
    input.bands = {band("", 0, 1), band("same", 0, 1), band("nowhere", 0, 1)};
    input.edges = {{7, "a", "b", 0, 0}, {3, "b", "c", 0, 0}, {7, "x", "y", 0, 0}};

    ColumnModel model;
    buildSceneIndex(model, input);
    // A node is selected when its column has a band or its domain runs on the other axis:
    // "sideways" has no band yet gets in, while "orphan" has a band but an unknown domain.
    EXPECT_EQ(ids(model.nodes), (Ids{"top", "banded", "sideways", "top"}));
    EXPECT_EQ(model.findNode("top"), &input.nodes[0]);  // the first of equal ids
    EXPECT_EQ(model.findNode("loose"), nullptr);
    EXPECT_EQ(model.findDomain("same"), &input.domains[0]);
    EXPECT_EQ(model.findDomain("nowhere"), nullptr);
    ASSERT_EQ(model.edgesById().size(), 2u);
    EXPECT_EQ(model.edgesById()[0]->id, 3);
    EXPECT_EQ(model.edgeAt(7).v, "a");
    EXPECT_THROW(model.edgeAt(5), std::out_of_range);
    EXPECT_FALSE(model.isHorizontal());
    EXPECT_TRUE(model.domainAxisDiffers({"across", 4}));
    EXPECT_FALSE(model.domainAxisDiffers({"same", 0}));
    EXPECT_FALSE(model.domainAxisDiffers({"", 0}));
    EXPECT_EQ(ids(model.nodesInColumn({"", 0})), (Ids{"top", "top"}));
    EXPECT_TRUE(model.movedDomains.empty());
}

TEST(ColumnModel, NoBandsAndOneAxisSelectsNothingButIndexesEverything) {
    ColumnRefitInput input;
    input.direction = 2;
    input.domains = {domain("d", "", 3)};
    input.nodes = {node("a", "d", 0), node("b", "", 0)};
    input.edges = {{1, "a", "b", 0, 0}};
    ColumnModel model;
    buildSceneIndex(model, input);
    EXPECT_TRUE(model.nodes.empty());
    EXPECT_EQ(model.domainById.size(), 1u);
    EXPECT_EQ(model.edgeById.size(), 1u);
    EXPECT_TRUE(model.isHorizontal());
}

TEST(ColumnModel, MovedNodesMarkTheirDomainAndItsAncestors) {
    ColumnRefitInput input;
    input.direction = 0;
    // L1 and L2 name each other as parent, so the walk up the ancestors has to stop at a domain
    // already marked or it would not end. A, B, L1 and L2 run across the scene's axis, which
    // selects their nodes without any bands.
    input.domains = {domain("A", "", 2), domain("B", "A", 2), domain("C", "", 0), domain("L1", "L2", 2),
                     domain("L2", "L1", 2), domain("N", "A", 0)};
    input.domains.back().component = 2;
    input.nodes = {node("b1", "B", 0, true), node("b2", "B", 0, true), node("c", "C", 0, true),
                   node("loop", "L1", 0, true)};
    ColumnModel model;
    buildSceneIndex(model, input);
    // c is not selected (no band, same axis), so it marks nothing.
    EXPECT_EQ(model.movedDomains, (std::unordered_set<std::string>{"A", "B", "L1", "L2"}));
    EXPECT_TRUE(model.domainHasMovedNode("A"));
    EXPECT_FALSE(model.domainHasMovedNode("C"));
    // N is the one domain whose component was set to 2; column A/0 holds B.
    ASSERT_EQ(model.domainsInColumn({"A", 2}).size(), 1u);
    EXPECT_EQ(model.domainsInColumn({"A", 2})[0]->id, "N");
    EXPECT_EQ(model.domainsInColumn({"A", 0}).size(), 1u);
}

TEST(ColumnModel, CollectComponentBands) {
    ColumnRefitInput input;
    // For d/0 only ranks 2 and 0 remain: the others belong to component 1 or to e, and the second
    // band of rank 2 is a duplicate.
    input.bands = {band("d", 0, 2, 1, 2), band("d", 1, 2), band("d", 0, 2, 5, 6), band("e", 0, 3), band("d", 0, 0)};
    struct Case {
        std::int32_t direction;
        bool forward;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
        input.direction = c.direction;
        ColumnBands bands;
        collectComponentBands(bands, input, {"d", 0});
        EXPECT_EQ(bands.forward, c.forward) << c.direction;
        ASSERT_EQ(bands.bandByRank.size(), 2u);
        EXPECT_EQ(bands.bandByRank.at(2).lo, 1);  // the first band of a rank
    }
}

}  // namespace
