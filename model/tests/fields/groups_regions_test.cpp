/*
 * Checks two ways of dividing a view: groups, which hold members through Composition
 * relationships, and regions, which elements join through their "region_id" property. The group
 * tests share one document whose relationships are arranged so that the first match is often the
 * wrong one, which shows what each query skips. The region tests share a resolved view that points
 * into vectors owned by the fixture. Some queries look at one view and others at the whole
 * document, and the expected results differ accordingly.
 */
#include <gtest/gtest.h>

#include "fixtures.hpp"

#include "model/fields/groups.hpp"
#include "model/fields/regions.hpp"

namespace model {
namespace {

using test_support::element;

// The id is built as "source>target", for instance "g>m1". The fixture writes the same text into
// the view's relationship list, so both places must keep this format.
Relationship composition(std::string source, std::string target) {
    return Relationship{source + ">" + target, RelationshipKind::Composition, source, target, "", "", {}};
}

const PropertyMap kGroup{{"is_group", "true"}};

// g holds m1 and sub; sub holds m2; cat (an orthogonal category) holds m1;
// plain (not a group) holds m2; loop1 and loop2 hold each other; "extra" is
// a Composition the view does not list.
class GroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id : {"g", "sub", "loop1", "loop2"}) doc.add_element(element(id, kGroup));
        doc.add_element(element("cat", {{"is_group", "true"}, {"subgraph_kind", "orthogonal-category"}}));
        doc.add_element(element("regional", {{"is_group", "true"}, {"region_id", ""}}));
        for (const char* id : {"m1", "m2", "plain"}) doc.add_element(element(id));
        View view;
        view.id = "v";
        // The order matters: "cat" comes before "g" as holder of m1, and "plain" before "sub" as
        // holder of m2. A lookup that took the first Composition without checking its source would
        // return the wrong group.
        for (auto [s, t] : std::vector<std::pair<const char*, const char*>>{
                 {"cat", "m1"}, {"g", "m1"}, {"g", "sub"}, {"plain", "m2"}, {"sub", "m2"},
                 {"loop1", "loop2"}, {"loop2", "loop1"}, {"sub", "ghost"}}) {
            doc.add_relationship(composition(s, t));
            view.relationship_ids.push_back(std::string(s) + ">" + t);
        }
        // A view may list an id that the document lacks; the queries have to pass over it.
        view.relationship_ids.push_back("not-in-document");
        // "regional" is added as a holder of "extra" before "g", so a search for a parent without
        // a region must skip it to reach "g".
        doc.add_relationship(composition("regional", "extra"));
        doc.add_relationship(composition("g", "extra"));
        doc.add_view(view);
        // The first view was added as a copy, so the same object can now become a second view with
        // the same relationship ids. Only its id and type differ, which ties any difference in
        // results to the view type.
        view.id = "state";
        view.type = ViewType::StateDiagram;
        doc.add_view(std::move(view));
    }
    CanonicalDocument doc;
};

TEST_F(GroupsTest, FlagsAndKinds) {
    Element e = element("e", {{"is_group", "false"}});
    EXPECT_FALSE(is_group_element(e));
    // The return value says whether anything changed: marking a group twice gives true, then
    // false, and clearing behaves alike. Clearing removes the property instead of storing "false".
    EXPECT_TRUE(mark_as_group(e));
    EXPECT_EQ(find_property(e.properties, "is_group"), "true");
    EXPECT_FALSE(mark_as_group(e));
    EXPECT_TRUE(clear_group_flag(e));
    EXPECT_FALSE(clear_group_flag(e));
    EXPECT_FALSE(has_property(e.properties, "is_group"));

    EXPECT_TRUE(doc.is_group("g"));
    EXPECT_FALSE(doc.is_group("m1"));
    EXPECT_FALSE(doc.is_group("absent"));
    EXPECT_TRUE(is_orthogonal_category(doc, "cat"));
    EXPECT_FALSE(is_orthogonal_category(doc, "g"));
    EXPECT_TRUE(is_regionless_group(doc, "g"));
    // The "region_id" of this group is empty, yet its mere presence is enough to stop it from
    // counting as regionless.
    EXPECT_FALSE(is_regionless_group(doc, "regional"));
    EXPECT_FALSE(is_regionless_group(doc, "m1"));
    EXPECT_FALSE(view_supports_groups(nullptr));
    EXPECT_TRUE(view_supports_groups(doc.find_view("v")));
    EXPECT_FALSE(view_supports_groups(doc.find_view("state")));
}

TEST_F(GroupsTest, MembershipQueries) {
    const View& view = *doc.find_view("v");
    EXPECT_EQ(find_group_members(doc, view, "cat"), (std::vector<std::string>{"m1"}));
    // Member lookup does not ask whether the holder is flagged as a group, so "plain" still
    // reports m2.
    EXPECT_EQ(find_group_members(doc, view, "plain"), (std::vector<std::string>{"m2"}));
    // This query reads the document, not a view, so it includes "extra", which no view lists.
    EXPECT_EQ(composition_children(doc, "g"), (std::vector<std::string>{"m1", "sub", "extra"}));

    // The result skips the orthogonal category "cat", although "cat>m1" is listed earlier; in the
    // same way m2 below goes to "sub" and not to the unflagged "plain".
    EXPECT_EQ(find_containing_group(doc, "v", "m1"), "g");
    EXPECT_EQ(find_containing_group(doc, "v", "m2"), "sub");
    EXPECT_EQ(find_containing_group(doc, "v", "extra"), "");
    // A view type without groups gives an empty answer, as does an unknown view id, even though
    // the relationship itself is listed.
    EXPECT_EQ(find_containing_group(doc, "state", "m1"), "");
    EXPECT_EQ(find_containing_group(doc, "missing", "m1"), "");

    EXPECT_EQ(find_regionless_group_parent(doc, "extra"), std::optional<std::string>("g"));
    // Unlike find_containing_group, this search accepts an orthogonal category, so the earlier
    // "cat" wins over "g".
    EXPECT_EQ(find_regionless_group_parent(doc, "m1"), std::optional<std::string>("cat"));
    EXPECT_EQ(find_regionless_group_parent(doc, "plain"), std::nullopt);

    // The index maps a member to the relationship that places it in a group, and follows the same
    // skipping rules as find_containing_group.
    const GroupMembershipIndex index = group_membership_index(doc, view);
    ASSERT_EQ(index.count("m1"), 1u);
    EXPECT_EQ(index.at("m1")->source, "g");
    EXPECT_EQ(index.at("m2")->source, "sub");
    EXPECT_EQ(index.count("extra"), 0u);

    // Built from the whole document: "extra" appears under both of its holders, while orthogonal
    // categories and unflagged holders get no entry.
    const GroupMembers members = group_members_by_group(doc);
    EXPECT_EQ(members.at("g"), (std::vector<std::string>{"m1", "sub", "extra"}));
    EXPECT_EQ(members.count("cat"), 0u);
    EXPECT_EQ(members.count("plain"), 0u);
    EXPECT_EQ(members.at("regional"), (std::vector<std::string>{"extra"}));
}

TEST_F(GroupsTest, SubtreeIsBreadthFirstAndCutsCycles) {
    // The walk finishes one level before the next: g, then m1 and sub, then sub's members m2 and
    // ghost. "ghost" has no element in the document but is still reported, because the ids come
    // from the relationships.
    EXPECT_EQ(collect_group_subtree(doc, "v", "g"), (std::vector<std::string>{"g", "m1", "sub", "m2", "ghost"}));
    // loop2 leads back to loop1, which has been visited already, so the walk ends with one entry
    // for each.
    EXPECT_EQ(collect_group_subtree(doc, "v", "loop1"), (std::vector<std::string>{"loop1", "loop2"}));
    EXPECT_EQ(collect_group_subtree(doc, "state", "g"), (std::vector<std::string>{"g"}));
    EXPECT_EQ(collect_group_subtree(doc, "v", "m1"), (std::vector<std::string>{"m1"}));
}

TEST(Regions, BlockIdsAndTypes) {
    // Types 0, 1, 7, 8 and 9 have named ids; the others shown fall back to "block_" and the
    // number, even a large one such as 255.
    const std::vector<std::pair<int, const char*>> ids = {
        {0, "block_generic"}, {1, "block_c4"}, {2, "block_2"},    {7, "block_class"},
        {8, "block_er"},      {9, "block_state"}, {10, "block_10"}, {12, "block_12"}, {255, "block_255"}};
    for (const auto& [type, id] : ids) EXPECT_EQ(block_region_id(static_cast<ViewType>(type)), id);
    std::string blocks;
    for (int type = 0; type < 14; ++type) blocks += is_block_view_type(static_cast<ViewType>(type)) ? 'y' : '-';
    // Position is the type number: 0 to 4 and 7 to 10 are block types, while 5, 6 and 11 to 13 are
    // not.
    EXPECT_EQ(blocks, "yyyyy--yyyy---");
}

// The resolved view stores pointers to entries of the elements and relationships vectors and to
// fields of the view. Those vectors must be complete before the pointers are taken and must not
// grow afterwards, or the pointers would dangle.
class RegionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.id = "mixed";
        view.type = ViewType::Mixed;
        // "block_class" is listed twice with different types, to show which entry decides. "stray"
        // below names a region that is not listed, and "free" names none.
        view.regions = {{"block_class", ViewType::ClassDiagram},
                        {"block_er", ViewType::ERDiagram},
                        {"block_class", ViewType::StateDiagram},
                        {"empty", ViewType::Generic}};
        elements = {element("c1", {{"region_id", "block_class"}}), element("e1", {{"region_id", "block_er"}}),
                    element("c2", {{"region_id", "block_class"}}), element("stray", {{"region_id", "nowhere"}}),
                    element("free")};
        relationships = {Relationship{"in", RelationshipKind::Flow, "c1", "c2", "", "", {}},
                         Relationship{"across", RelationshipKind::Flow, "c1", "e1", "", "", {}}};
        whole.view_id = "mixed";
        whole.view_type = ViewType::Mixed;
        whole.properties = &view.properties;
        whole.placements = &view.placements;
        whole.element_aliases.emplace("c1", "dep");
        for (const Element& e : elements) whole.elements.push_back(&e);
        // A null entry stands among the elements to check that resolving a region tolerates it.
        whole.elements.push_back(nullptr);
        for (const Relationship& r : relationships) whole.relationships.push_back(&r);
    }
    View view;
    std::vector<Element> elements;
    std::vector<Relationship> relationships;
    ResolvedView whole;
};

TEST_F(RegionsTest, CollectsRegionsOncePerIdInListOrder) {
    const std::vector<RegionMembers> regions = collect_view_regions(view, elements);
    ASSERT_EQ(regions.size(), 3u);
    // The first entry for a repeated id sets the type, so four listed regions give three results
    // and the StateDiagram entry is dropped.
    EXPECT_EQ(regions[0], (RegionMembers{"block_class", ViewType::ClassDiagram, {"c1", "c2"}}));
    EXPECT_EQ(regions[1], (RegionMembers{"block_er", ViewType::ERDiagram, {"e1"}}));
    // A region without members is still returned, with an empty list.
    EXPECT_EQ(regions[2], (RegionMembers{"empty", ViewType::Generic, {}}));
}

TEST_F(RegionsTest, RegionViewsDropCrossingRelationships) {
    const std::vector<RegionMembers> regions = collect_view_regions(view, elements);
    const ResolvedView cls = resolve_region_view(whole, regions[0]);
    EXPECT_EQ(cls.view_type, ViewType::ClassDiagram);
    // Properties are shared with the whole view by pointer, whereas placements are dropped for a
    // region.
    EXPECT_EQ(cls.properties, &view.properties);
    EXPECT_EQ(cls.placements, nullptr);
    EXPECT_EQ(cls.element_aliases.size(), 1u);
    ASSERT_EQ(cls.elements.size(), 2u);
    EXPECT_EQ(cls.elements[1]->id, "c2");
    // "in" joins c1 and c2, both in this region, and stays. "across" runs from c1 to e1, so it
    // belongs to neither region's view.
    ASSERT_EQ(cls.relationships.size(), 1u);
    EXPECT_EQ(cls.relationships[0]->id, "in");
    EXPECT_TRUE(resolve_region_view(whole, regions[1]).relationships.empty());
    const ResolvedView empty = resolve_region_view(whole, regions[2]);
    EXPECT_TRUE(empty.elements.empty());
    EXPECT_TRUE(empty.relationships.empty());
}

TEST_F(RegionsTest, OtherMembersIgnoreExcludedIds) {
    // Excluding c1 leaves c2 in the region; excluding both leaves nobody. This answers whether a
    // region would still be occupied once the given elements are gone.
    EXPECT_TRUE(region_has_other_members(elements, "block_class", {"c1"}));
    EXPECT_FALSE(region_has_other_members(elements, "block_class", {"c1", "c2"}));
    EXPECT_FALSE(region_has_other_members(elements, "empty", {}));
}

}  // namespace
}  // namespace model
