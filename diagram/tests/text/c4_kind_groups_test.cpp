/*
 * Checks the helpers that sort C4 element kinds into groups, read a flag line, and look up
 * parents, boundary chains and linked notes in a C4 model. The kind and flag tests run over
 * tables. The lookup tests build small models whose names overlap, form a cycle or are empty, so
 * that the order of search and the stopping rules show in the result.
 */
#include "diagram/text/c4_kind_groups.hpp"

#include "diagram/c4/c4_model.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

// The groups are closed ranges of enumerator values, so inserting or reordering enumerators breaks
// this test. All codes from 0 to 255 are tried, which also covers values beyond the last range.
TEST(C4Kinds, GroupsFollowTheCodeRanges) {
    struct Range {
        bool (*test)(structure::C4ElementKind);
        int first;
        int last;
    };
    // The container range 8 to 13 is the union of its plain, db and queue ranges, and the
    // component range 14 to 19 is built the same way. Instances, 20 to 22, lie outside both.
    const Range ranges[] = {
        {diagram::is_person_kind, 0, 1},           {diagram::is_system_kind, 2, 7},
        {diagram::is_plain_container_kind, 8, 9},  {diagram::is_container_db_kind, 10, 11},
        {diagram::is_container_queue_kind, 12, 13}, {diagram::is_container_kind, 8, 13},
        {diagram::is_plain_component_kind, 14, 15}, {diagram::is_component_db_kind, 16, 17},
        {diagram::is_component_queue_kind, 18, 19}, {diagram::is_component_kind, 14, 19},
        {diagram::is_container_instance_kind, 20, 22},
    };
    for (const Range& r : ranges) {
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(r.test(static_cast<structure::C4ElementKind>(code)), code >= r.first && code <= r.last)
                << "code " << code << " range " << r.first;
        }
    }
}

TEST(C4Flags, BangFlagIsOne) {
    // The name must follow the "!" directly and end there, and both the "=" and a value are
    // required. Blanks before the "!" and around the "=" do not matter, and a value of 10 passes
    // too.
    const std::pair<std::string_view, bool> cases[] = {
        {"  !NEW_C4_STYLE = 1", true}, {"!NEW_C4_STYLE=1", true},   {"\t!NEW_C4_STYLE =\t10", true},
        {"!NEW_C4_STYLE 1", false},    {"!NEW_C4_STYLE =", false},  {"!NEW_C4_STYLE = ", false},
        {"!NEW_C4_STYLE = 0", false},  {"!NEW_C4_STYLEX = 1", false}, {"NEW_C4_STYLE = 1", false},
        {"! NEW_C4_STYLE = 1", false}, {"", false},                  {"!NEW_C4", false},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(diagram::bang_flag_is_one(line, "NEW_C4_STYLE"), expected) << line;
    }
}

// "x" names both an element and a boundary with different parents, so the answer shows which list
// is searched first. "a" leads to "b" and then to an empty parent, while "p" and "q" are each
// other's parent.
diagram::c4::C4DiagramModel lookup_model() {
    diagram::c4::C4DiagramModel model;
    model.elements.push_back({});
    model.elements.back().alias = "x";
    model.elements.back().parent = "from-element";
    for (auto [alias, parent] : {std::pair{"x", "from-boundary"}, {"a", "b"}, {"b", ""}, {"p", "q"}, {"q", "p"}}) {
        diagram::c4::C4Boundary b;
        b.alias = alias;
        b.parent = parent;
        model.boundaries.push_back(std::move(b));
    }
    return model;
}

TEST(C4Lookups, ParentNamesAndBoundaryChains) {
    const diagram::c4::C4DiagramModel model = lookup_model();
    EXPECT_EQ(diagram::c4_parent_name(model, "x"), "from-element");  // elements first
    EXPECT_EQ(diagram::c4_parent_name(model, "a"), "b");
    EXPECT_EQ(diagram::c4_parent_name(model, "none"), "");

    using Chain = std::vector<std::string_view>;
    // A chain starts with the name asked for, known or not, and ends with the empty parent, which
    // is part of the result.
    EXPECT_EQ(diagram::c4_boundary_chain(model, "a"), (Chain{"a", "b", ""}));
    EXPECT_EQ(diagram::c4_boundary_chain(model, "none"), (Chain{"none", ""}));
    EXPECT_EQ(diagram::c4_boundary_chain(model, ""), (Chain{""}));
    // A cycle stops one entry past the boundary count.
    EXPECT_EQ(diagram::c4_boundary_chain(model, "p").size(), model.boundaries.size() + 1);
    // The length limit also holds without boundaries: 0 + 1 leaves room for "a" alone, so not even
    // the empty parent follows.
    EXPECT_EQ(diagram::c4_boundary_chain(diagram::c4::C4DiagramModel{}, "a"), (Chain{"a"}));
}

TEST(C4Lookups, LinkedNotePrefersTheTarget) {
    diagram::c4::C4DiagramModel model;
    diagram::c4::C4Relationship r;
    r.from = "n1";
    r.to = "n2";
    EXPECT_EQ(diagram::c4_linked_record(model, r), nullptr);  // no PlantUML part
    model.plantuml.emplace();
    // The unnamed note would match an empty end of the relationship if names were simply compared;
    // the last check below depends on it.
    model.plantuml->notes = {{"n1", "first", "", {}}, {"n2", "second", "", {}}, {"", "unnamed", "", {}}};
    ASSERT_NE(diagram::c4_linked_record(model, r), nullptr);
    EXPECT_EQ(diagram::c4_linked_record(model, r)->text, "second");
    // With the target empty, the lookup falls back to the source, n1.
    r.to = "";
    EXPECT_EQ(diagram::c4_linked_record(model, r)->text, "first");
    r.from = "";
    EXPECT_EQ(diagram::c4_linked_record(model, r), nullptr);  // empty names never match
}

}  // namespace
