/*
 * Checks how groups that have members and a crossing count of 0 are laid out as boxes of their
 * own. Planning moves the content of each such group out of the input graph into a job, inner
 * groups first, and leaves the group's node in its place. Once the outer layout has placed that
 * node, the content is shifted into it, and groups still without a frame get one from their
 * members. Planning edits the input it is given, so crossings must be known beforehand, and later
 * checks on f.input see the reduced graph.
 */
#include "lumaret/layout/entry/group_boxes.hpp"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "fake_run.hpp"

namespace {

using namespace lumaret::layout;
using Ids = std::vector<std::string>;

struct Fixture {
    InputGraph input;
    GroupCrossingMap crossing;

    void node(const std::string& id, bool isGroup = false, float width = 10, float height = 10) {
        input.nodes[id] = NodeEntry{id, width, height, isGroup, false};
        input.nodeOrder.push_back(id);
    }
    void edge(const std::string& source, const std::string& target) {
        // The index is the edge's position in the list, which tells an input edge from one that
        // planning made, marked -1.
        input.edges.push_back(EdgeEntry{static_cast<std::int32_t>(input.edges.size()), source, target, 1, 0, 0});
    }
    void group(const std::string& id, Ids members, std::optional<std::string> parent = std::nullopt) {
        GroupEntry entry;
        entry.id = id;
        entry.members = std::move(members);
        entry.parent = std::move(parent);
        entry.insetTop = 20;
        entry.insetSide = 10;
        input.groups.push_back(entry);
        if (!input.hasNode(id)) node(id, true, 0, 0);
    }
    void allClosed() {
        // Covers only the groups added so far, so call it after the last one. It sets 0 whatever
        // the edges do: tests below also close groups whose edges leave them.
        for (const GroupEntry& g : input.groups) crossing[g.id] = 0;
    }
};

Ids sorted(const IdSet& ids) {
    Ids out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
    return out;
}

Ids edgeList(const InputGraph& graph) {
    Ids out;
    for (const EdgeEntry& e : graph.edges) out.push_back(e.source + ">" + e.target + "#" + std::to_string(e.index));
    return out;
}

// G1 (members a) holds G2 (members b, c); a -> b crosses G2 only.
Fixture workedExample() {
    Fixture f;
    f.node("a");
    f.node("b");
    f.node("c");
    f.group("G1", {"a"});
    f.group("G2", {"b", "c"}, "G1");
    f.edge("a", "b");
    f.edge("b", "c");
    f.crossing = groupBoundaryCrossings(f.input);
    return f;
}

TEST(PlanGroupBoxes, BoxesTheClosedGroupWithItsClusterInside) {
    Fixture f = workedExample();
    ASSERT_EQ(f.crossing.at("G1"), 0);
    ASSERT_EQ(f.crossing.at("G2"), 1);
    const std::vector<GroupBoxJob> jobs = planGroupBoxes(f.input, f.crossing);
    ASSERT_EQ(jobs.size(), 1u);
    const GroupBoxJob& job = jobs[0];
    EXPECT_EQ(job.groupId, "G1");
    EXPECT_EQ(job.boxId, "G1");
    EXPECT_EQ(job.depth, 0);
    EXPECT_EQ(job.insetTop, 20);
    EXPECT_EQ(sorted(job.content), (Ids{"G2", "a", "b", "c"}));
    EXPECT_EQ(job.input.nodeOrder, (Ids{"a", "b", "c", "G2"}));
    EXPECT_EQ(edgeList(job.input), (Ids{"a>b#0", "b>c#1"}));
    // G2 is crossed, so it gets no job of its own and travels inside G1's as an open cluster,
    // group entry included.
    ASSERT_EQ(job.input.groups.size(), 1u);
    EXPECT_EQ(job.input.groups[0].id, "G2");
    // Only G1's direct member is chained; b and c came in through G2.
    EXPECT_EQ(job.input.chains, (Ids{"a"}));

    EXPECT_EQ(f.input.nodeOrder, (Ids{"G1"}));
    EXPECT_TRUE(f.input.edges.empty());
    EXPECT_EQ(f.input.groups.size(), 2u);
}

TEST(PlanGroupBoxes, BoundaryEdgesBecomeOneEdgePerNeighbourAndDirection) {
    Fixture f;
    for (const char* id : {"a", "b", "x", "y"}) f.node(id);
    f.group("G", {"a", "b"});
    f.edge("a", "x");
    f.edge("b", "x");  // the same neighbour again: one edge
    f.edge("x", "a");  // the other direction: its own edge
    f.edge("y", "b");
    f.edge("a", "G");  // to the group's own node: dropped
    f.edge("a", "b");
    f.allClosed();
    const std::vector<GroupBoxJob> jobs = planGroupBoxes(f.input, f.crossing);
    ASSERT_EQ(jobs.size(), 1u);
    // a to x and b to x merge into G to x, while x to a keeps its own direction. Only a to b, with
    // both ends inside, stays an edge of the job and keeps its index 5.
    EXPECT_EQ(edgeList(f.input), (Ids{"G>x#-1", "x>G#-1", "y>G#-1"}));
    EXPECT_EQ(f.input.nodeOrder, (Ids{"x", "y", "G"}));
    EXPECT_EQ(edgeList(jobs[0].input), (Ids{"a>b#5"}));
}

TEST(PlanGroupBoxes, NestedClosedGroupsBoxInnermostFirst) {
    Fixture f;
    for (const char* id : {"a", "b", "y"}) f.node(id);
    f.group("G1", {"a"});
    f.group("G2", {"b"}, "G1");
    f.edge("b", "y");
    f.edge("b", "b");
    f.allClosed();
    const std::vector<GroupBoxJob> jobs = planGroupBoxes(f.input, f.crossing);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].groupId, "G2");
    EXPECT_EQ(jobs[0].depth, 1);
    EXPECT_EQ(edgeList(jobs[0].input), (Ids{"b>b#1"}));  // self-loops stay with the content
    EXPECT_EQ(jobs[1].groupId, "G1");
    EXPECT_EQ(sorted(jobs[1].content), (Ids{"G2", "a"}));  // G2 enters as one node
    EXPECT_EQ(edgeList(jobs[1].input), Ids{});
    // b leaves both groups on its way to y, so the edge ends up starting at G1, the outermost box,
    // and lies in neither job.
    EXPECT_EQ(edgeList(f.input), (Ids{"G1>y#-1"}));
    EXPECT_EQ(f.input.nodeOrder, (Ids{"y", "G1"}));
}

TEST(PlanGroupBoxes, WhichGroupsAreBoxed) {
    Fixture f;
    f.node("a");
    f.node("shared");
    f.node("G4", true, 0, 0);
    f.group("crossed", {"a"});
    f.group("empty", {});
    f.group("ghosts", {"nobody"});
    f.group("first", {"shared"});
    f.group("second", {"shared", "G4"});
    f.allClosed();
    f.crossing["crossed"] = 1;
    const std::vector<GroupBoxJob> jobs = planGroupBoxes(f.input, f.crossing);
    Ids boxed;
    for (const GroupBoxJob& job : jobs) boxed.push_back(job.groupId);
    // crossed is open and empty lists no members, so neither gets a box. ghosts is boxed with
    // nothing in it: a listed member is enough, even if no node has that id.
    EXPECT_EQ(boxed, (Ids{"ghosts", "first", "second"}));
    EXPECT_TRUE(jobs[0].content.empty());
    EXPECT_EQ(sorted(jobs[1].content), (Ids{"shared"}));
    // The member went into the box planned first; a group-node member joins
    // only through a parent link.
    EXPECT_TRUE(jobs[2].content.empty());
}

TEST(PlanGroupBoxes, CyclicParentsEnd) {
    Fixture f;
    f.node("a");
    f.node("b");
    f.group("A", {"a"}, "B");
    f.group("B", {"b"}, "A");
    f.allClosed();
    // The parents form a loop, yet each group gets exactly one job: A, listed first, goes first,
    // and B then holds A as a single node beside b.
    const std::vector<GroupBoxJob> jobs = planGroupBoxes(f.input, f.crossing);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].groupId, "A");
    EXPECT_EQ(jobs[1].groupId, "B");
    EXPECT_EQ(sorted(jobs[1].content), (Ids{"A", "b"}));
}

ComponentResult jobResult(std::vector<std::pair<std::string, Rect>> boxes) {
    ComponentResult r;
    std::int32_t i = 0;
    for (auto& [id, box] : boxes) {
        r.nodeBoxes[id] = box;
        r.ranks[id] = i;
        // Rank and component both take the entry's position, so the second id has 1 for each; the
        // increment must stay on the last use.
        r.componentOf[id] = i++;
    }
    return r;
}

TEST(PlaceBoxContents, MovesTheContentIntoItsBox) {
    GroupBoxJob job;
    job.groupId = job.boxId = "G";
    job.insetTop = 20;
    job.insetSide = 10;
    job.result = jobResult({{"a", {0, 0, 40, 50}}, {"b", {60, 10, 40, 20}}});
    job.result.edgePoints[3] = {{1, 2}};
    job.result.lanePasses = 4;
    job.result.lanesUnsettled = true;
    job.result.reserveEntries = {{3, {1.0}}};
    job.contentMin = {0, 0};
    job.contentMax = {100, 50};
    // The frame adds 10 at each side, 20 on top and 10 below: 100 + 20 wide and 50 + 30 high.
    EXPECT_EQ(groupBox(0, 0, 100, 50, 20, 10, 0), (Rect{-10, -20, 120, 80}));

    ComponentResult result;
    result.nodeBoxes["G"] = {300, 400, 120, 80};
    result.edgePoints[3] = {{0, 0}, {0, 0}};
    result.lanePasses = 2;
    GroupBoxJob missing;
    missing.groupId = missing.boxId = "absent";
    missing.result = jobResult({{"lost", {0, 0, 1, 1}}});
    placeBoxContents({job, missing}, result);

    // The frame's corner (-10, -20) lands on (300, 400), so everything moves by (310, 420): b goes
    // from (60, 10) to (370, 430) and the bend from (1, 2) to (311, 422).
    EXPECT_EQ(result.nodeBoxes.at("a"), (Rect{310, 420, 40, 50}));
    EXPECT_EQ(result.nodeBoxes.at("b"), (Rect{370, 430, 40, 20}));
    EXPECT_EQ(result.edgePoints.at(3), (std::vector<glm::vec2>{{311, 422}}));
    EXPECT_EQ(result.ranks.at("b"), 1);
    EXPECT_EQ(result.componentOf.at("b"), 1);
    EXPECT_EQ(result.domainOf.at("a"), "G");
    EXPECT_EQ(result.groupBoxes.at("G"), (Rect{300, 400, 120, 80}));
    EXPECT_EQ(result.lanePasses, 4);
    EXPECT_TRUE(result.lanesUnsettled);
    EXPECT_EQ(result.reserveEntries.size(), 1u);
    EXPECT_EQ(result.nodeBoxes.count("lost"), 0u);  // its box node was never laid out
}

TEST(PlaceBoxContents, ANarrowContentIsCentredInTheLeastWidth) {
    GroupBoxJob job;
    job.groupId = job.boxId = "G";
    job.insetSide = 10;
    job.minWidth = 100;
    job.result = jobResult({{"a", {0, 0, 40, 10}}});
    job.contentMax = {40, 10};
    ComponentResult result;
    result.nodeBoxes["G"] = {0, 0, 100, 20};
    placeBoxContents({job}, result);
    // 40 of content and an inset of 10 on each side make 60, which leaves 40 to reach 100. Half of
    // that goes on each side, so a starts at 10 + 20 = 30.
    EXPECT_EQ(result.nodeBoxes.at("a").x, 30);
}

TEST(ContentBounds, GroupBoxesStandInForTheirNodes) {
    ComponentResult r = jobResult({{"a", {0, 0, 10, 10}}, {"C", {50, 50, 0, 0}}});
    r.groupBoxes["C"] = {40, -5, 30, 20};
    const Bounds bounds = contentBounds(r);
    EXPECT_EQ(bounds.minX, 0);
    // C counts with its frame and not its node, which at y 50 would have pushed maxY to 50 instead
    // of 15.
    EXPECT_EQ(bounds.minY, -5);
    EXPECT_EQ(bounds.maxX, 70);
    EXPECT_EQ(bounds.maxY, 15);
    EXPECT_FALSE(contentBounds(ComponentResult{}).valid());
}

TEST(FrameRemainingGroups, FramesOnlyUnframedGroupsFromTheirMembers) {
    Fixture f;
    f.group("boxed", {"a"});
    f.group("framed", {"a"});
    f.group("open", {"a", "b", "ghost"});
    f.group("viaChild", {});
    f.group("child", {"a"}, "viaChild");
    ComponentResult r = jobResult({{"a", {0, 0, 10, 10}}, {"b", {20, 0, 10, 30}}});
    r.groupBoxes["framed"] = {1, 2, 3, 4};
    r.groupBoxes["child"] = {5, 5, 5, 5};
    frameRemainingGroups(r, f.input, {"boxed"});
    EXPECT_EQ(r.groupBoxes.count("boxed"), 0u);
    EXPECT_EQ(r.groupBoxes.at("framed"), (Rect{1, 2, 3, 4}));
    // a and b together span 0 to 30 both ways; ghost has no box and adds nothing.
    EXPECT_EQ(r.groupBoxes.at("open"), groupBox(0, 0, 30, 30, 20, 10, 0));
    // Frames come from listed members only, so the framed child, tied to viaChild by its parent
    // link alone, does not give it one.
    EXPECT_EQ(r.groupBoxes.count("viaChild"), 0u);
}

TEST(LayoutWithGroupBoxes, LaysTheBoxOutFirstAndPlacesItsContentInside) {
    Fixture f = workedExample();
    lumaret::layout::testing::FakeRunLog log;
    const LayeredOptions options;
    const ComponentResult result =
        layoutWithGroupBoxes(lumaret::layout::testing::fakeRun(&log), f.input, f.crossing, options, 0, 35, 30);

    ASSERT_EQ(log.runs, 2);
    EXPECT_EQ(log.nodeseps[0], 50);   // the box's own layout
    EXPECT_EQ(log.ranksesps[0], 50);  // 30 + (0 + 1) * 20
    EXPECT_EQ(log.nodeseps[1], 35);

    // Content a, b, c (120 x 60 each) in a row 50 apart, G2's frame around b
    // and c reaching 20 above them, all framed with insets 20 and 10: the box
    // is 490 x 120, at the origin of the top-level run.
    const Rect box = result.groupBoxes.at("G1");
    // The row is 3 * 120 + 2 * 50 = 460 wide. G2's frame ends 10 past c, at 470, and 10 on each
    // side makes 490. In height, G2's frame takes 20 + 60 + 10 = 90, and G1's insets of 20 and 10
    // make it 120.
    EXPECT_EQ(box, (Rect{0, 0, 490, 120}));
    // The box size is written into G1's entry of the input passed in, so the caller sees it after
    // the call.
    EXPECT_EQ(f.input.nodes.at("G1").width, 490);
    EXPECT_EQ(f.input.nodes.at("G1").height, 120);
    for (const char* id : {"a", "b", "c", "G2"}) {
        const Rect r = result.nodeBoxes.at(id);
        EXPECT_GE(r.x, box.x) << id;
        EXPECT_LE(r.x + r.width, box.x + box.width) << id;
        EXPECT_EQ(result.domainOf.at(id), "G1") << id;
    }
    // 10 is G1's side inset; 40 is its top inset of 20 plus the 20 that G2's frame rises above a.
    EXPECT_EQ(result.nodeBoxes.at("a"), (Rect{10, 40, 120, 60}));
    // G2's frame from the box's own layout is not taken over: it is framed
    // again from its members b and c.
    EXPECT_EQ(result.groupBoxes.at("G2"), groupBox(180, 40, 470, 100, 20, 10, 0));
    EXPECT_EQ(result.domainOf.count("G1"), 0u);
}

TEST(LayoutWithGroupBoxes, TooDeepLaysOutWithoutBoxes) {
    Fixture f = workedExample();
    lumaret::layout::testing::FakeRunLog log;
    const ComponentResult result =
        layoutWithGroupBoxes(lumaret::layout::testing::fakeRun(&log), f.input, f.crossing, LayeredOptions{}, 11, 35, 30);
    EXPECT_EQ(log.runs, 1);
    EXPECT_TRUE(result.domainOf.empty());
    // All five nodes are still listed, so at depth 11 nothing was moved out of the input into
    // jobs.
    EXPECT_EQ(f.input.nodeOrder.size(), 5u);
}

}  // namespace
