/*
 * Checks the lookups between import names and the elements of a view: the index in both
 * directions, the plain map, and the search for a name that clashes with a group. Each test
 * describes its elements as short items, from which a document with one view is built. The view's
 * id list can also be given by hand, to cover ids that are repeated or have no element.
 */
#include <gtest/gtest.h>

#include "flow_fixtures.hpp"
#include "model/bridge/flow_import_names.hpp"

using namespace app::model_bridge;

namespace {

struct Item {
    std::string id;
    std::string import_name;
    bool group = false;
    model::ElementKind kind = model::ElementKind::Generic;
};

model::CanonicalDocument document_of(const std::vector<Item>& items, std::vector<std::string> listed = {}) {
    model::CanonicalDocument document = flow_test::document_with_view();
    model::View& view = *document.find_mutable_view("v");
    for (const Item& item : items) {
        model::Element e;
        e.id = item.id;
        e.kind = item.kind;
        // An empty name leaves the property out, which differs from a property with an empty
        // value; a test that needs the latter sets it afterwards.
        if (!item.import_name.empty()) e.properties["import_name"] = item.import_name;
        if (item.group) e.properties["is_group"] = "true";
        document.add_element(e);
        // Without a given list the view shows every item in order.
        if (listed.empty()) view.element_ids.push_back(item.id);
    }
    if (!listed.empty()) view.element_ids = std::move(listed);
    return document;
}

// An empty property is a name in the index, but not for elements_by_import_name.
TEST(ImportNameIndex, LaterElementWinsAndUnnamedAreLeftOut) {
    auto document = document_of({{"1", "a"}, {"2", ""}, {"3", "a"}, {"4", ""}}, {"1", "2", "3", "4", "missing"});
    document.find_mutable_element("4")->properties["import_name"] = "";
    const ImportNameIndex index = import_name_index(document, *document.find_view("v"));
    // Elements 1 and 3 share "a": the name leads to 3, while both keep their entry in the reverse
    // map. Element 2 has no property and "missing" has no element, so neither appears.
    EXPECT_EQ(index.element_by_import_name, (ImportNameMap{{"a", "3"}, {"", "4"}}));
    EXPECT_EQ(index.import_name_by_element, (ImportNameMap{{"1", "a"}, {"3", "a"}, {"4", ""}}));
    EXPECT_EQ(app::model_bridge::elements_by_import_name(document, *document.find_view("v")),
              (ImportNameMap{{"a", "3"}}));
}

struct CollisionCase {
    const char* name;
    std::vector<Item> items;
    std::vector<std::string> listed;
    std::optional<std::string> expected;
};

class GroupNameCollision : public ::testing::TestWithParam<CollisionCase> {};

TEST_P(GroupNameCollision, Finds) {
    const auto document = document_of(GetParam().items, GetParam().listed);
    EXPECT_EQ(find_group_name_collision(document, *document.find_view("v")), GetParam().expected);
}

// A clash needs a name used twice with a group or boundary among the uses. In first_use_wins both
// names clash, and although "a" completes its pair first, at element 3, "b" was used earlier, at
// element 1, and is the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupNameCollision,
    ::testing::Values(
        CollisionCase{"empty", {}, {}, std::nullopt},
        CollisionCase{"two_plain", {{"1", "a"}, {"2", "a"}}, {}, std::nullopt},
        CollisionCase{"group_and_plain", {{"1", "a"}, {"2", "a", true}}, {}, std::string("a")},
        CollisionCase{"two_groups", {{"1", "a", true}, {"2", "a", true}}, {}, std::string("a")},
        CollisionCase{"boundary", {{"1", "a", false, model::ElementKind::Boundary}, {"2", "a"}}, {}, std::string("a")},
        CollisionCase{"first_use_wins", {{"1", "b"}, {"2", "a", true}, {"3", "a"}, {"4", "b", true}}, {},
                      std::string("b")},
        CollisionCase{"listed_twice", {{"1", "a", true}}, {"1", "1"}, std::string("a")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
