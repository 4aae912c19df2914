/*
 * Checks the helpers around the router's plain records: lookups by id, polyline clean-up, the edge
 * selection of a request, and the names and categories of enum values. The lookups return pointers
 * into the scene, so the scene must neither go away nor have its lists reallocated while a result
 * or a NodeIndex is in use. Enum values outside the known range are passed on purpose, as each
 * name function answers them with a fixed fallback.
 */
#include "lumaret/router/records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

// Node id 1 and edge id 7 both occur twice. The linear lookups and the index have to agree on the
// first entry, otherwise two callers could see different boxes for one id.
TEST(RouterRecords, LookupsTakeTheFirstEntryOfAnId) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 1, 1}}, {2, {5, 5, 6, 6}}, {1, {9, 9, 10, 10}}};
    scene.edges = {{7, 1, 2, 0, 0, {}, {}}, {7, 2, 1, 0, 0, {}, {}}};
    EXPECT_EQ(find_node(scene, 1), &scene.nodes[0]);
    EXPECT_EQ(find_node(scene, 3), nullptr);
    EXPECT_EQ(find_edge(scene, 7), &scene.edges[0]);
    EXPECT_EQ(find_edge(scene, 8), nullptr);
    const NodeIndex index = build_node_index(scene);
    EXPECT_EQ(index.find(1), &scene.nodes[0].box);
    EXPECT_EQ(index.find(2), &scene.nodes[1].box);
    EXPECT_EQ(index.find(3), nullptr);
    EXPECT_EQ(index.node(1), &scene.nodes[0]);  // the first of a repeated id, as find_node
    EXPECT_EQ(index.node(3), nullptr);
}

// A middle point goes when it lies on one line with its neighbours, within 0.001, even if the path
// turns back there: 0, 5, 2 on one column becomes 0, 2. The first and last points stay, so two
// equal points are not reduced to one.
TEST(RouterRecords, SimplifyPolylineKeepsOnlyRealCorners) {
    struct Case {
        const char* what;
        std::vector<Point> in, out;
    };
    const std::vector<Case> cases = {
        {"L with a doubled corner", {{0, 0}, {0, 5}, {0, 5}, {5, 5}}, {{0, 0}, {0, 5}, {5, 5}}},
        {"five collinear points", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, {{0, 0}, {0, 4}}},
        {"within the tolerance", {{0, 0}, {0.0005f, 5}, {0, 9}}, {{0, 0}, {0, 9}}},
        {"a step", {{0, 0}, {0, 5}, {5, 5}, {5, 10}}, {{0, 0}, {0, 5}, {5, 5}, {5, 10}}},
        {"two points stay", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
        {"a turn back on one line", {{0, 0}, {0, 5}, {0, 2}}, {{0, 0}, {0, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<Point> points = c.in;
        simplify_polyline(points);
        EXPECT_EQ(points, c.out) << c.what;
    }
}

// No selection and an empty selection are opposites: the first admits every edge, the second none.
// That is why present is kept apart from the list of ids.
TEST(RouterRecords, NormalizeSelectionSortsAndDropsRepeats) {
    RouteRequest request;
    EXPECT_FALSE(normalize_selection(request).present);
    EXPECT_TRUE(normalize_selection(request).admits(42));
    request.selection = std::vector<std::uint32_t>{7, 3, 3, 99, 4000000000u};
    const EdgeSelection s = normalize_selection(request);
    EXPECT_TRUE(s.present);
    // 4000000000 does not fit a signed 32-bit integer; it sorts last only if ids are compared as
    // unsigned.
    EXPECT_EQ(s.ids, (std::vector<std::uint32_t>{3, 7, 99, 4000000000u}));
    EXPECT_TRUE(s.admits(7));
    EXPECT_FALSE(s.admits(4));
    // Replaces the list with an empty one, which still counts as a selection.
    request.selection.emplace();
    EXPECT_TRUE(normalize_selection(request).present);
    EXPECT_FALSE(normalize_selection(request).admits(1));
}

// Values past the end fall back to one name for each enum: Succeeded, InvalidNodeBox or
// MissingRoute. A caller therefore cannot detect an unknown value from its name.
TEST(RouterRecords, NamesOfStatusesIssuesAndKinds) {
    const std::pair<std::uint32_t, std::string_view> statuses[] = {
        {0, "Succeeded"}, {1, "Incomplete"}, {2, "InvalidScene"}, {3, "InvalidRequest"}, {4, "InvalidConfig"},
        {5, "Succeeded"}, {99, "Succeeded"},
    };
    for (const auto& [value, name] : statuses) EXPECT_EQ(route_status_name(static_cast<RouteStatus>(value)), name);

    EXPECT_EQ(scene_issue_code_name(SceneIssueCode::DuplicateNodeId), "DuplicateNodeId");
    EXPECT_EQ(scene_issue_code_name(SceneIssueCode::DuplicateBandOrChannel), "DuplicateBandOrChannel");
    EXPECT_EQ(scene_issue_code_name(SceneIssueCode::InvalidEdgeColumns), "InvalidEdgeColumns");
    EXPECT_EQ(scene_issue_code_name(static_cast<SceneIssueCode>(21)), "InvalidNodeBox");
    EXPECT_EQ(scene_issue_code_name(static_cast<SceneIssueCode>(-1)), "InvalidNodeBox");

    EXPECT_EQ(route_kind_name(RouteKind::shot), "shot");
    EXPECT_EQ(route_kind_name(RouteKind::rejected), "rejected");
    EXPECT_EQ(route_issue_kind_name(RouteIssueKind::DetachedTargetEndpoint), "DetachedTargetEndpoint");
    EXPECT_EQ(route_issue_kind_name(static_cast<RouteIssueKind>(9)), "MissingRoute");
}

// Only codes 0 and 1 are counted as duplicates here and 2 and 3 as dangling; the other listed
// codes, even the negative one, land in Invalid.
TEST(RouterRecords, CategoriesCountDuplicateBandsAndRanksAsInvalid) {
    const std::pair<std::int32_t, SceneIssueCategory> cases[] = {
        {0, SceneIssueCategory::Duplicate}, {1, SceneIssueCategory::Duplicate}, {2, SceneIssueCategory::Dangling},
        {3, SceneIssueCategory::Dangling},  {4, SceneIssueCategory::Invalid},   {13, SceneIssueCategory::Invalid},
        {17, SceneIssueCategory::Invalid},  {20, SceneIssueCategory::Invalid},  {-5, SceneIssueCategory::Invalid},
    };
    for (const auto& [code, category] : cases) EXPECT_EQ(category_of(static_cast<SceneIssueCode>(code)), category) << code;
    EXPECT_EQ(scene_issue_category_name(SceneIssueCategory::Dangling), "Dangling");

    SceneValidation v;
    EXPECT_TRUE(v.ok());
    // Despite its name this code raises invalid_count, so together with the repeated edge id each
    // counter ends at 1.
    v.add({SceneIssueCode::DuplicateRankOrColumns, 4u, std::nullopt, std::nullopt});
    v.add({SceneIssueCode::DuplicateEdgeId, std::nullopt, 9u, std::nullopt});
    EXPECT_EQ(v.duplicate_count, 1);
    EXPECT_EQ(v.invalid_count, 1);
    EXPECT_EQ(v.issues.size(), 2u);
    EXPECT_FALSE(v.ok());
}

}  // namespace
