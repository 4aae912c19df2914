/*
 * Checks the plan that decides in which order the elements, boundaries, relations and kept
 * statements of a C4 model are written. A test fills a model, builds the plan for Mermaid or
 * PlantUML, and compares the resulting body steps, the loss notes and the written flags. Steps
 * carry a key and an index, and the plan's lookup methods lead from a step back to the model item.
 * Those lookups return pointers into the model, so the model has to outlive the plan's use.
 */
#include "diagram/c4/c4_body_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;
using structure::C4ElementKind;

// An empty parent puts the element at the top level, outside all boundaries.
c4::C4Element element(std::string alias, std::string parent = {}, C4ElementKind kind = C4ElementKind::System) {
    c4::C4Element e;
    e.alias = std::move(alias);
    e.parent = std::move(parent);
    e.kind = kind;
    return e;
}

c4::C4Boundary boundary(std::string alias, std::string parent = {}) {
    c4::C4Boundary b;
    b.alias = std::move(alias);
    b.parent = std::move(parent);
    b.kind = structure::C4BoundaryKind::System;
    return b;
}

// With the key left empty the plan makes one from the relation's position, such as "@relation:0".
c4::C4Relationship relation(std::string from, std::string to, std::string key = {}) {
    c4::C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.statement_key = std::move(key);
    return r;
}

// The kind is not set, so the lookups under test have to find their item from the key and the
// index alone.
text::BodyStep step(std::string_view key, std::uint64_t index = 0) {
    text::BodyStep s;
    s.key = key;
    s.index = index;
    return s;
}

// "<kind>:<key>" per step, "[" and "]" for boundaries.
std::vector<std::string> step_dump(const c4::C4BodyPlan& plan) {
    std::vector<std::string> out;
    for (const text::BodyStep& s : plan.body_steps().steps) {
        switch (s.kind) {
            case text::body_step_kind::element: out.push_back("E:" + std::string(s.key)); break;
            case text::body_step_kind::relation: out.push_back("R:" + std::string(s.key)); break;
            case text::body_step_kind::kept_statement: out.push_back("K:" + std::string(s.key)); break;
            case text::body_step_kind::open_block: out.push_back("[" + std::string(s.key)); break;
            case text::body_step_kind::close_block: out.push_back("]"); break;
            // Other step kinds are dropped, so a dump does not prove that the plan holds nothing
            // else.
            default: break;
        }
    }
    return out;
}

std::vector<std::string> note_dump(const c4::C4BodyPlan& plan) {
    std::vector<std::string> out;
    for (const text::WriteNote& note : plan.body.losses) {
        // Checking the code here lets the callers compare just subject and message.
        EXPECT_EQ(note.code, text::WriteNoteCode::PlannerLoss) << note.message;
        out.push_back(note.subject + ": " + note.message);
    }
    return out;
}

TEST(C4BodyPlan, KeysOrderAndLookups) {
    c4::C4DiagramModel model;
    model.elements = {element("u"), element("api", "b"), element("@odd")};
    model.boundaries = {boundary("b")};
    model.relationships = {relation("u", "api"), relation("api", "@odd", "kept"), relation("u", "@odd")};
    c4::C4BodyPlan plan;
    c4::mermaid_c4_body_plan(plan, model, {});

    // The boundary's element stands inside its block, and the relations follow the elements they
    // name. An alias beginning with "@" gets a backslash in front, which keeps it apart from
    // generated keys such as "@relation:0". The numbers count keyed relations too, so the third
    // one is "@relation:2".
    EXPECT_EQ(step_dump(plan), (std::vector<std::string>{"E:u", "[b", "E:api", "]", "E:\\@odd", "R:@relation:0",
                                                          "R:kept", "R:@relation:2"}));
    EXPECT_TRUE(note_dump(plan).empty());
    EXPECT_EQ(plan.element_of_step(step("\\@odd")), &model.elements[2]);
    // Lookups take the escaped key; the bare alias finds nothing.
    EXPECT_EQ(plan.element_of_step(step("@odd")), nullptr);
    EXPECT_EQ(plan.boundary_of_step(step("b")), &model.boundaries[0]);
    EXPECT_EQ(plan.boundary_of_step(step("u")), nullptr);
    // Relations are found by the step's index, not by its key: index 1 gives the second relation,
    // and index 3 is past the end of the three.
    EXPECT_EQ(plan.relation_of_step(step("kept", 1)), &model.relationships[1]);
    EXPECT_EQ(plan.relation_of_step(step("x", 3)), nullptr);
    EXPECT_EQ(plan.relation_key_at(1), "kept");
    EXPECT_EQ(plan.relation_key_at(2), "@relation:2");
    EXPECT_EQ(plan.outline.blocks.size(), 1u);
    EXPECT_EQ(plan.outline.blocks[0].regions, (std::vector<std::vector<std::string_view>>{{"api"}}));
}

TEST(C4BodyPlan, ItemsThatCannotBeWrittenGetNotes) {
    c4::C4DiagramModel model;
    model.elements = {element("a"), element("a"), element(""), element("lonely", "", C4ElementKind::Actor),
                      element("named", "", C4ElementKind::UseCase)};
    model.boundaries = {boundary("a"), boundary("@b")};
    // After this and the next statement the boundary aliases are "a", "" and "@b".
    model.boundaries[1].alias = "";
    model.boundaries.push_back(boundary("@b"));
    model.relationships = {relation("x", "a"), relation("named", "a")};
    c4::C4BodyPlan plan;
    c4::mermaid_c4_body_plan(plan, model, {});
    // The relation naming the use case is due where the use case stands.
    EXPECT_EQ(note_dump(plan), (std::vector<std::string>{
                                   ": order not reproducible: the order of relations",
                                   "a: a element whose alias no text can name is not written",
                                   ": a element whose alias no text can name is not written",
                                   "lonely: an interface no relation names is not written",
                                   "a: a boundary whose alias no text can name is not written",
                                   ": a boundary whose alias no text can name is not written",
                               }));
    // Elements and boundaries share one set of aliases and the first holder wins: the second
    // element "a" and the boundary "a" are both left out. The use case counts as written because a
    // relation names it.
    EXPECT_EQ(plan.element_written, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(plan.boundary_written, (std::vector<bool>{false, false, true}));
    // The undeclared end is a node of its own and finds no element.
    EXPECT_EQ(plan.item_keys.size(), model.elements.size() + model.boundaries.size() + 1);
    // Keys of undeclared ends are appended after those of the elements and boundaries.
    EXPECT_EQ(plan.item_keys.back(), "x");
    EXPECT_EQ(plan.element_of_step(step("x")), nullptr);
    EXPECT_TRUE(plan.alias_is_written("a"));
    // Having an item key is not enough: "x" is named by a relation but declared nowhere.
    EXPECT_FALSE(plan.alias_is_written("x"));
    EXPECT_TRUE(plan.alias_is_written("@b"));
    // The use case has no element step of its own, since the relation naming it brings it into the
    // text. That pulls "@relation:1" ahead of "@relation:0", which is the lost order noted above.
    EXPECT_EQ(step_dump(plan), (std::vector<std::string>{"E:a", "R:@relation:1", "[\\@b", "]", "R:@relation:0"}));
}

TEST(C4BodyPlan, RightToLeftArrowNamesItsEndsInWrittenOrder) {
    c4::C4DiagramModel model;
    model.elements = {element("a"), element("b")};
    model.relationships = {relation("b", "a"), relation("b", "a")};
    model.relationships[0].arrow = c4::C4RelArrow{};
    // A relation from b to a with a reversed arrow is written with a on the left, so the outline
    // swaps its ends. The second relation has the same ends but a plain arrow and keeps them.
    model.relationships[0].arrow->reversed = true;
    model.relationships[1].arrow = c4::C4RelArrow{};
    c4::C4BodyPlan plan;
    c4::mermaid_c4_body_plan(plan, model, {});
    ASSERT_EQ(plan.outline.relations.size(), 2u);
    EXPECT_EQ(plan.outline.relations[0].from, "a");
    EXPECT_EQ(plan.outline.relations[0].to, "b");
    EXPECT_EQ(plan.outline.relations[1].from, "b");
    EXPECT_EQ(plan.outline.relations[1].to, "a");
}

TEST(C4BodyPlan, LayRelationsTakeTheirPlaces) {
    c4::C4DiagramModel model;
    model.elements = {element("a"), element("b"), element("i", "", C4ElementKind::Interface)};
    model.relationships = {relation("a", "b"), relation("b", "a")};
    model.plantuml.emplace();
    // Hints get keys by position counted from 1, so {"b", "i"} is "@setting:lay2".
    model.plantuml->layout_hints = {{"a", "b"}, {"b", "i"}, {"a", "i"}};
    // The last field names the statement to stand before. The second hint leaves it empty and so
    // ends up behind all relations.
    const std::vector<text::StatementPlace> places = {
        {"@setting:lay1", "", "@relation:0"},
        {"@setting:lay2", "", ""},
        {"@setting:lay3", "", "@relation:1"},
    };
    c4::C4BodyPlan plan;
    c4::plantuml_c4_body_plan(plan, model, {}, places);
    std::vector<std::string> order;
    for (const text::OutlineRelation& r : plan.outline.relations) order.emplace_back(r.key);
    EXPECT_EQ(order, (std::vector<std::string>{"@setting:lay1", "@relation:0", "@setting:lay3", "@relation:1",
                                               "@setting:lay2"}));
    // Each entry belongs to the outline relation at the same position: an index into the model's
    // relationships, or -1 for a layout hint.
    EXPECT_EQ(plan.relation_sources, (std::vector<std::int64_t>{-1, 0, -1, 1, -1}));
    // The hint is found by its key, as the step's index is 0 here. The result counts from 0, so
    // "@setting:lay3" gives 2.
    EXPECT_EQ(plan.lay_index_of_step(step("@setting:lay3")), 2u);
    // Position 2 in the outline is a hint with source -1, so there is no model relation to return.
    EXPECT_EQ(plan.relation_of_step(step("@setting:lay3", 2)), nullptr);
    EXPECT_EQ(plan.lay_index_of_step(step("@relation:0")), std::nullopt);
    // The interface named only by Lay_ relations is written.
    EXPECT_EQ(plan.element_written, (std::vector<bool>{true, true, true}));
    // Lay_ keys leave the relation order; the last one gets no place.
    EXPECT_EQ(plan.body.relation_order, (std::vector<std::string>{"@relation:0", "@relation:1"}));
    std::vector<std::string> lay_places;
    for (const text::StatementPlace& p : plan.body.statement_places)
        if (p.key.starts_with("@setting:lay")) lay_places.push_back(p.key + ">" + p.before);
    EXPECT_EQ(lay_places, (std::vector<std::string>{"@setting:lay1>@relation:0", "@setting:lay3>@relation:1"}));

    // Without the PlantUML flag Lay_ relations do not take part.
    c4::C4BodyPlan mermaid;
    c4::mermaid_c4_body_plan(mermaid, model, {});
    EXPECT_TRUE(mermaid.lay_keys.empty());
    // Here just the hints name "i", so without them the interface is unnamed and is dropped with a
    // note.
    EXPECT_EQ(mermaid.element_written, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(note_dump(mermaid), (std::vector<std::string>{"i: an interface no relation names is not written"}));
}

TEST(C4BodyPlan, InterfaceInABoundaryBindsItsFirstRelation) {
    c4::C4DiagramModel model;
    model.elements = {element("a"), element("i", "b", C4ElementKind::Interface)};
    model.boundaries = {boundary("b")};
    model.relationships = {relation("a", "i"), relation("i", "a")};
    c4::C4BodyPlan plan;
    c4::plantuml_c4_body_plan(plan, model, {}, {});
    ASSERT_EQ(plan.outline.relations.size(), 2u);
    // The first relation naming "i" takes over the interface's boundary as its scope, although its
    // other end "a" stands at the top level. The second relation is not bound.
    EXPECT_EQ(plan.outline.relations[0].scope, "b");
    EXPECT_EQ(plan.outline.relations[0].bound, 1);
    EXPECT_EQ(plan.outline.relations[1].bound, 0);
}

TEST(C4BodyPlan, EmptyBoundariesStandBeforeTheNextGroup) {
    c4::C4DiagramModel model;
    model.elements = {element("x"), element("y", "full")};
    model.boundaries = {boundary("outer"), boundary("inner", "outer"), boundary("full")};
    c4::C4BodyPlan plan;
    c4::mermaid_c4_body_plan(plan, model, {});
    // Neither "outer" nor "inner" holds an element, yet both are opened and closed, nested as
    // declared. They come before "full" and do not move to the end of the text.
    EXPECT_EQ(step_dump(plan),
              (std::vector<std::string>{"E:x", "[outer", "[inner", "]", "]", "[full", "E:y", "]"}));
}

TEST(C4BodyPlan, KeptStatementsArePlacedAndCopied) {
    c4::C4DiagramModel model;
    model.elements = {element("a"), element("b")};
    std::vector<text::StatementToPlace> kept;
    // Naming "b" here places the statement directly before that element, as the steps below show.
    kept.push_back({text::Statement(7, "@setting:legend", "SHOW_LEGEND()"), "", "b", ""});
    c4::C4BodyPlan plan;
    c4::build_c4_body_plan(plan, model, std::move(kept), {true, {}});
    EXPECT_EQ(step_dump(plan), (std::vector<std::string>{"E:a", "K:@setting:legend", "E:b"}));
    // The list was moved into the plan, so key, text and kind have to come back out of the plan.
    // The kind 7 is passed through unchanged.
    const text::Statement copy = plan.kept_statement_of_step(step("@setting:legend"));
    EXPECT_EQ(copy.text, "SHOW_LEGEND()");
    EXPECT_EQ(copy.kind, 7);
}

// Views into the keys must survive a plan with very many items and ends that
// name nothing (ASan reports a dangling view).
TEST(C4BodyPlan, ManyItemsKeepTheirKeyViews) {
    constexpr int kCount = 3000;
    c4::C4DiagramModel model;
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        // Odd items go into one of seven boundaries and even ones stay at the top level. The
        // boundaries themselves are added to the model after the loop.
        model.elements.push_back(element("element_with_a_long_alias_" + n, i % 2 ? "b" + std::to_string(i % 7) : ""));
        model.relationships.push_back(relation("element_with_a_long_alias_" + n, "undeclared_end_number_" + n));
        // Short names such as "e0" usually lie inside the string object itself, so moving the
        // strings would break views into them. The long names above usually lie on the heap, where
        // a move keeps the characters in place. Both sorts are needed to cover the storage of
        // keys.
        model.relationships.push_back(relation("e" + n, "f" + n));
    }
    for (int b = 0; b < 7; ++b) model.boundaries.push_back(boundary("b" + std::to_string(b)));
    c4::C4BodyPlan plan;
    c4::mermaid_c4_body_plan(plan, model, {});
    // Each round adds one element and three undeclared ends, so with the 7 boundaries this is 3000
    // + 7 + 9000 = 12007 keys.
    EXPECT_EQ(plan.item_keys.size(), static_cast<std::size_t>(kCount + 7 + 3 * kCount));
    std::size_t found = 0;
    for (const text::BodyStep& s : plan.body_steps().steps) {
        if (s.kind == text::body_step_kind::element) found += plan.element_of_step(s) != nullptr;
        if (s.kind == text::body_step_kind::relation) {
            const c4::C4Relationship* r = plan.relation_of_step(s);
            ASSERT_NE(r, nullptr);
            // The step's index leads through relation_sources to the position in the model, whose
            // key must be the one the step carries.
            EXPECT_EQ(s.key, plan.relation_key_at(static_cast<std::size_t>(plan.relation_sources[s.index])));
        }
    }
    EXPECT_EQ(found, static_cast<std::size_t>(kCount));
    for (const text::OutlineRelation& r : plan.outline.relations) {
        EXPECT_FALSE(r.from.empty());
        EXPECT_TRUE(r.to.starts_with("undeclared_end_number_") || r.to.starts_with("f")) << r.to;
    }
}

}  // namespace
