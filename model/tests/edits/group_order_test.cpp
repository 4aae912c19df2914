/*
 * Checks how element ids are ordered so that a group comes before its members, first on bare id
 * lists with a parent map, then on a document where composition relationships supply the parents.
 * Two further tests cover reordering a view by a ranking list and collecting the import names of
 * collapsed groups.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../bridge/flow_fixtures.hpp"
#include "model/edits/group_order.hpp"

namespace {

struct OrderCase {
    const char* name;
    std::vector<std::string> ids;
    app::GroupParentMap parents;
    bool keep_leading;
    std::vector<std::string> expected;
};

class GroupOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(GroupOrder, Orders) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(app::order_ids_by_group(c.ids, c.parents, c.keep_leading), c.expected);
}

// In "nested", im leads to its parent ig and that to og, so the outermost group is placed first:
// og, ig, im. With keep_leading set, a member listed ahead of its group stays there. A parent that
// is not in the list is not added, and a repeated id is placed once.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupOrder,
    ::testing::Values(
        OrderCase{"member_first", {"m", "g", "o"}, {{"m", "g"}}, false, {"g", "m", "o"}},
        OrderCase{"member_first_kept", {"m", "g", "o"}, {{"m", "g"}}, true, {"m", "g", "o"}},
        OrderCase{"nested", {"im", "og", "ig"}, {{"im", "ig"}, {"ig", "og"}}, false, {"og", "ig", "im"}},
        OrderCase{"group_not_listed", {"m", "o"}, {{"m", "g"}}, false, {"m", "o"}},
        OrderCase{"repeated_id", {"m", "g", "m"}, {{"m", "g"}}, false, {"g", "m"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupOrder, GroupsHoldingEachOtherPlaceEveryIdOnce) {
    const std::vector<std::string> ids = {"a", "b", "c"};
    for (bool keep : {false, true}) {
        auto out = app::order_ids_by_group(ids, {{"a", "b"}, {"b", "a"}}, keep);
        // Sorted because the order within a cycle is not fixed by this test, only that no id is
        // lost or doubled.
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, ids);
    }
}

TEST(GroupOrder, SideNotesAreNotMembersAndNonGroupsHoldNothing) {
    model::CanonicalDocument document = flow_test::document_with_view();
    model::View& view = *document.find_mutable_view("v");
    // An element has to be in both the document and the view's id list, and the order of these
    // calls is the input order.
    auto add = [&](const std::string& id, bool group, model::ElementKind kind = model::ElementKind::Generic) {
        model::Element e;
        e.id = id;
        e.kind = kind;
        if (group) e.properties["is_group"] = "true";
        document.add_element(e);
        view.element_ids.push_back(id);
    };
    add("side", false, model::ElementKind::Note);
    document.find_mutable_element("side")->properties["note_side"] = "left";
    add("inner", false, model::ElementKind::Note);
    add("plain", false);
    add("g", true);
    add("x", false);
    auto contain = [&](const std::string& id, const std::string& from, const std::string& to) {
        model::Relationship r;
        r.id = id;
        r.kind = model::RelationshipKind::Composition;
        r.source = from;
        r.target = to;
        document.add_relationship(r);
        view.relationship_ids.push_back(id);
    };
    contain("1", "g", "side");
    contain("2", "g", "inner");
    contain("3", "plain", "x");
    // The input order is side, inner, plain, g, x. A note with a note_side is not treated as a
    // member, so side stays ahead of g. inner is a member and pulls g up in front of it. plain is
    // no group, so its composition with x moves nothing.
    const std::vector<std::string> expected = {"side", "g", "inner", "plain", "x"};
    EXPECT_EQ(app::group_ordered_element_ids(document, view, false), expected);
}

TEST(OrderViewElements, StableByFirstRank) {
    model::View view;
    view.element_ids = {"a", "c", "b"};
    // The first occurrence sets the rank: b is 0, a is 1, and the second b is ignored. c has no
    // rank and follows the ranked ids. An empty ranking leaves the order alone.
    app::order_view_elements(view, {"b", "a", "b"});
    EXPECT_EQ(view.element_ids, (std::vector<std::string>{"b", "a", "c"}));
    app::order_view_elements(view, {});
    EXPECT_EQ(view.element_ids, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(CollapsedGroupNames, OnlyTheExactWord) {
    model::CanonicalDocument document = flow_test::document_with_view();
    // Only a JSON object whose "view" is exactly the string "collapsed" counts. Different case, a
    // number, an array or unparsable text are passed over without an error.
    const std::pair<const char*, const char*> groups[] = {
        {"a", R"({"view":"collapsed"})"}, {"b", R"({"view":"Collapsed"})"}, {"c", R"({"view":1})"},
        {"d", "not json"}, {"e", R"(["view"])"}};
    for (const auto& [id, data] : groups) {
        model::Element e;
        e.id = id;
        e.properties = {{"is_group", "true"}, {"mermaid_shape_data", data}, {"import_name", std::string("n_") + id}};
        document.add_element(e);
        document.find_mutable_view("v")->element_ids.push_back(id);
    }
    const auto names = app::collapsed_group_import_names(model::resolve_view(document, "v", {}));
    // The set holds import names, not element ids.
    EXPECT_EQ(names, (std::unordered_set<std::string>{"n_a"}));
}

}  // namespace
