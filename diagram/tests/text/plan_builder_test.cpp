/*
 * Checks how an outline of nodes, blocks, relations and kept statements becomes a list of body
 * steps. Small functions build the outlines, and a parameterised test plans them with
 * plan_from_outline and compares steps and losses as short strings. Further tests read the plan's
 * tables or take the parts alone: PlanBuilder runs on a PlanIndex with a chosen step budget, and
 * PlanWalker works tables out from steps fed to it by hand. In those tests the index is built from
 * the outline first, and both stay in scope while the builder or walker is used.
 */
#include "diagram/text/plan_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::text {
namespace {

// Steps as short words: d:declare n:name r:relation p:placed o:open |:next c:close.
std::string spell(const std::vector<BodyStep>& steps) {
    // The numeric step kind is the index into this table, so the order of the tags has to match
    // the values in body_step_kind. A kind of 7 or more is spelled ? instead of reading past the
    // end.
    static const char* kTags[] = {"d", "n", "r", "p", "o", "|", "c"};
    std::string out;
    for (const BodyStep& s : steps) {
        if (!out.empty()) out += ' ';
        out += s.kind < 7 ? kTags[s.kind] : "?";
        out += ':';
        out += s.key;
    }
    return out;
}

// Joins subject and message only, so a loss whose code alone changes still compares equal in the
// cases below.
std::vector<std::string> messages(const std::vector<WriteNote>& losses) {
    std::vector<std::string> out;
    for (const WriteNote& l : losses) out.push_back(l.subject + " | " + l.message);
    return out;
}

// Every open step is closed by a close step with the same key.
bool well_nested(const std::vector<BodyStep>& steps) {
    // Stack of the keys of blocks still open. The views stay valid because the steps outlive this
    // call.
    std::vector<std::string_view> open;
    for (const BodyStep& s : steps) {
        if (s.kind == body_step_kind::open_block) open.push_back(s.key);
        if (s.kind == body_step_kind::close_block) {
            if (open.empty() || open.back() != s.key) return false;
            open.pop_back();
        }
        // A separator must name the innermost open block: |:S between o:S and c:S passes, while
        // one at top level fails.
        if (s.kind == body_step_kind::region_separator && (open.empty() || open.back() != s.key)) return false;
    }
    return open.empty();
}

OutlineNode declared(std::string_view key, std::string_view home = {}, std::int32_t region = 0) {
    OutlineNode n{key, home, region};
    n.declared = 1;
    return n;
}

TextOutline mermaid_flags() {
    TextOutline o;
    o.relations_name_new_nodes = o.relations_in_blocks = o.homeless_to_top_level = 1;
    o.blocks_claim_named_nodes = o.endpoints_inside_scope = 1;
    return o;
}

// The expected steps are in the form spell returns and the losses in the form messages returns,
// both compared in order.
struct PlanCase {
    const char* name;
    TextOutline outline;
    std::string steps;
    std::vector<std::string> losses;
};

class PlanSteps : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanSteps, ProduceTheExpectedBody) {
    const PlanCase& c = GetParam();
    BodyPlan plan = plan_from_outline(c.outline);
    EXPECT_EQ(spell(plan.steps), c.steps);
    EXPECT_EQ(messages(plan.losses), c.losses);
    EXPECT_TRUE(well_nested(plan.steps));
    EXPECT_LE(plan.steps.size(), plan_step_budget(c.outline));
}

// C comes after both ends of r in the outline, so this shows whether r waits for it: the expected
// body is d:A d:B d:C r:r.
TextOutline flat_with_relation() {
    TextOutline o;
    o.nodes = {declared("A"), declared("B"), declared("C")};
    o.relations = {{"r", "A", "B"}};
    return o;
}

// Neither a nor b gets a step of its own: r0 names both inside G, and r1, written after G closes,
// names c.
TextOutline mermaid_subgraph() {
    TextOutline o = mermaid_flags();
    o.nodes = {{"G"}, {"a", "G"}, {"b", "G"}, {"c"}};
    o.blocks = {{"G", {{"a", "b"}}}};
    o.relations = {{"r0", "a", "b"}, {"r1", "b", "c"}};
    return o;
}

// One statement for each kind of anchor: s0 goes before B, s1 after A, and s2 has none and ends up
// last. The final 1 on s1 is no_place_record, which keeps it out of statement_places.
TextOutline placed_statements() {
    TextOutline o;
    o.nodes = {declared("A"), declared("B")};
    o.placed = {{"s0", "", 0, "B", 1}, {"s1", "", 0, "", 0, "A", 1, 1}, {"s2"}};
    return o;
}

TextOutline two_regions() {
    TextOutline o;
    o.nodes = {{"S"}, {"x", "S", 0}, {"y", "S", 1}};
    o.blocks = {{"S", {{"x"}, {"y"}}}};
    return o;
}

// The node may only be introduced by a relation, yet the outline has none. The plan still writes
// n:A, and reports the order as a loss instead of dropping the node.
TextOutline relation_only_node() {
    TextOutline o;
    OutlineNode a{"A"};
    a.introduction = NodeIntroduction::by_relation;
    o.nodes = {a};
    return o;
}

// The same outline as flat_with_relation, but with s kept directly before r. That anchor holds r
// in place, so C now follows the relation.
TextOutline anchored_relation() {
    TextOutline o = flat_with_relation();
    o.placed = {{"s", "", 0, "r", 1}};
    return o;
}

TextOutline declared_after_relation() {
    TextOutline o;
    o.relations_name_new_nodes = o.declare_after_relation = 1;
    o.nodes = {declared("A"), declared("B")};
    o.relations = {{"r", "A", "B"}};
    return o;
}

// The last three values of r are its scope G, region 0 and the bound flag. The relation is written
// inside G although relations_in_blocks is not set here.
TextOutline bound_relation() {
    TextOutline o;
    o.relations_name_new_nodes = 1;
    o.nodes = {{"G"}, {"a", "G"}, {"b", "G"}};
    o.blocks = {{"G", {{"a", "b"}}}};
    o.relations = {{"r", "a", "b", "G", 0, 1}};
    return o;
}

// The outsider b stands between two members of G, so G has to be written in two pieces. Both
// settings give the same steps; with 0 the split is also reported, once for G and once for c.
TextOutline interleaved(std::uint8_t reopening) {
    TextOutline o;
    o.block_reopening = reopening;
    o.nodes = {{"G"}, {"a", "G"}, {"b"}, {"c", "G"}};
    o.blocks = {{"G", {{"a", "c"}}}};
    return o;
}

TextOutline broken() {
    TextOutline o;
    o.nodes = {{"A"}, {"A"}};
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, PlanSteps,
    testing::Values(PlanCase{"empty", {}, "", {}},
                    PlanCase{"relation moves below later nodes", flat_with_relation(), "d:A d:B d:C r:r", {}},
                    PlanCase{"relation names nodes inside a subgraph", mermaid_subgraph(), "o:G r:r0 c:G r:r1", {}},
                    PlanCase{"kept statements before, after and free", placed_statements(),
                             "d:A p:s1 p:s0 d:B p:s2", {}},
                    PlanCase{"regions are stepped through", two_regions(), "o:S n:x |:S n:y c:S", {}},
                    PlanCase{"a node only a relation may name", relation_only_node(), "n:A",
                             {"A | order not reproducible: a node only a relation names comes first"}},
                    PlanCase{"a relation after its kept statement stays", anchored_relation(),
                             "d:A d:B p:s r:r d:C", {}},
                    PlanCase{"declaration follows the relation", declared_after_relation(), "r:r d:A d:B", {}},
                    PlanCase{"bound relation names its members", bound_relation(), "o:G r:r c:G", {}},
                    PlanCase{"reopenable block is written in pieces", interleaved(1),
                             "o:G n:a c:G n:b o:G n:c c:G", {}},
                    PlanCase{"interleaved block members", interleaved(0), "o:G n:a c:G n:b o:G n:c c:G",
                             {"G | order not reproducible: members of a block are not adjacent",
                              "c | order not reproducible: members of a block are not adjacent"}},
                    PlanCase{"broken contract", broken(), "", {"A | outline contract: a node key repeats"}}),
    [](const testing::TestParamInfo<PlanCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so other
        // characters become underscores. Case names must therefore still differ after that change.
        // The cast is needed because isalnum is undefined for negative char values.
        std::string n;
        for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(PlanFromOutline, EmptyOutlineHasEmptyTables) {
    BodyPlan plan = plan_from_outline(TextOutline{});
    EXPECT_TRUE(plan.steps.empty() && plan.losses.empty() && plan.node_order.empty() &&
                plan.relation_order.empty() && plan.block_members.empty() && plan.statement_places.empty());
}

TEST(PlanFromOutline, TablesDescribeTheSteps) {
    BodyPlan plan = plan_from_outline(placed_statements());
    EXPECT_EQ(plan.node_order, (std::vector<std::string>{"A", "B"}));
    // Three statements were written but two are listed: s1 carries no_place_record. s2 has nothing
    // after it, so its before is empty.
    ASSERT_EQ(plan.statement_places.size(), 2u);
    EXPECT_EQ(plan.statement_places[0].key, "s0");
    EXPECT_EQ(plan.statement_places[0].before, "B");
    EXPECT_EQ(plan.statement_places[1].key, "s2");
    EXPECT_EQ(plan.statement_places[1].before, "");
}

TEST(PlanFromOutline, BrokenContractRefusesTheWrite) {
    BodyPlan plan = plan_from_outline(broken());
    ASSERT_EQ(plan.losses.size(), 1u);
    EXPECT_TRUE(write_is_refused(plan.losses));
    EXPECT_TRUE(plan.node_order.empty());
    int calls = 0;
    // The callback counts its calls to show that a refused plan yields an empty body without a
    // single step being handed over.
    auto body = emit_body_steps(plan, [&](const BodyStep&) {
        ++calls;
        return Statement(0, "x", "x");
    });
    EXPECT_TRUE(body.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(write_is_refused(plan_from_outline(flat_with_relation()).losses));
}

TEST(PlanStepBudget, CountsRegionsNodesRelationsAndStatements) {
    TextOutline o;
    o.nodes = {{"G"}, {"a", "G"}, {"b", "G", 1}};
    o.blocks = {{"G", {{"a"}, {"b"}}}};
    o.relations = {{"r0", "a", "b"}, {"r1", "b", "a"}};
    EXPECT_EQ(plan_step_budget(o), 40u);
    o.blocks[0].regions.clear();
    // Dropping the two regions of G lowers the budget by 2, from 40 to 38, with nodes and
    // relations unchanged.
    EXPECT_EQ(plan_step_budget(o), 38u);
}

TEST(PlanBuilder, ExhaustedBudgetClosesBlocksAndListsWhatIsMissing) {
    TextOutline o = two_regions();
    o.relations = {{"r", "x", "y"}};
    PlanIndex index(o);
    // Two steps are enough for o:S and n:x. The next push throws, which leaves S open until
    // settle_exhausted closes it.
    PlanBuilder builder(index, 2);
    EXPECT_THROW(builder.walk(), StepsExhausted);
    EXPECT_EQ(builder.steps.size(), 2u);
    // This earlier notice is missing from the settled losses below: after running out, the plan
    // lists only the node and relation not written.
    builder.losses.push_back(plan_notice("old", "found during the walk"));
    BodyPlan plan;
    builder.settle_exhausted(plan);
    EXPECT_TRUE(well_nested(plan.steps));
    EXPECT_EQ(spell(plan.steps), "o:S n:x c:S");
    EXPECT_EQ(messages(plan.losses),
              (std::vector<std::string>{"y | " + std::string(kBudgetMessage), "r | " + std::string(kBudgetMessage)}));
}

// With a budget of 0 the push of A must fail before s, which is anchored in front of A, is
// written; otherwise the steps would hold a statement without its anchor.
TEST(PlanBuilder, PushStepRefusesAtTheBudgetWithoutWritingAnchoredStatements) {
    TextOutline o;
    o.nodes = {{"A"}};
    o.placed = {{"s", "", 0, "A", 1}};
    PlanIndex index(o);
    PlanBuilder builder(index, 0);
    EXPECT_THROW(builder.push_step({body_step_kind::element_alt, "A", 0}), StepsExhausted);
    EXPECT_TRUE(builder.steps.empty());
}

TEST(PlanBuilder, NextUnplacedRelationStopsOnTheFirstClearFlag) {
    TextOutline o;
    o.nodes = {{"A"}, {"B"}};
    o.relations = {{"r0", "A", "B"}, {"r1", "B", "A"}, {"r2", "A", "A"}};
    PlanIndex index(o);
    PlanBuilder builder(index, 100);
    EXPECT_EQ(builder.next_unplaced_relation(), 0u);
    // Relations are written out of order on purpose. With r1 done the answer stays 0; once r0 is
    // done too, the search must pass over r1 and give 2.
    builder.write_relation(1);
    EXPECT_EQ(builder.next_unplaced_relation(), 0u);
    builder.write_relation(0);
    EXPECT_EQ(builder.next_unplaced_relation(), 2u);
    builder.write_relation(2);
    EXPECT_EQ(builder.next_unplaced_relation(), std::nullopt);
    // Asked a second time, since the exhausted search must keep giving nullopt.
    EXPECT_EQ(builder.next_unplaced_relation(), std::nullopt);
}

TEST(PlanTables, OrderDifferencesShowInTheTables) {
    TextOutline o;
    o.nodes = {{"A"}, {"B"}};
    o.relations = {{"r0", "A", "B"}, {"r1", "B", "A"}};
    std::vector<BodyStep> steps{{body_step_kind::element_alt, "B", 0},
                                {body_step_kind::element_alt, "A", 0},
                                {body_step_kind::relation, "r1", 1},
                                {body_step_kind::relation, "r0", 0}};
    // The steps reverse both orders, so the tables read from them must differ from those the
    // outline asks for.
    PlanTables got = plan_tables(o, steps);
    PlanTables want = outline_tables(o);
    EXPECT_EQ(got.node_order, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(got.relation_order, (std::vector<std::string>{"r1", "r0"}));
    EXPECT_NE(got.node_order, want.node_order);
    EXPECT_NE(got.relation_order, want.relation_order);
}

// A kept statement's before is the next step at its own depth. For s0 that depth ends when G
// closes, so it stays empty. s1 and s2 both wait past the separator, which does not count, and get
// r.
TEST(PlanWalker, StatementsTakeTheNextStepAtTheirDepth) {
    TextOutline o;
    o.nodes = {{"G"}, {"a", "G"}, {"b"}};
    o.blocks = {{"G", {{"a"}}}};
    o.relations = {{"r", "a", "b"}};
    o.placed = {{"s0", "G"}, {"s1"}, {"s2"}};
    PlanIndex index(o);
    PlanWalker w(index);
    for (BodyStep s : std::vector<BodyStep>{{body_step_kind::open_block, "G", 0},
                                            {body_step_kind::kept_statement, "s0", 0},
                                            {body_step_kind::close_block, "G", 0},
                                            {body_step_kind::kept_statement, "s1", 1},
                                            {body_step_kind::kept_statement, "s2", 2},
                                            {body_step_kind::region_separator, "", 0},
                                            {body_step_kind::relation, "r", 0}})
        w.apply(s);
    PlanTables t = w.tables();
    ASSERT_EQ(t.statement_places.size(), 3u);
    EXPECT_EQ(t.statement_places[0].home, "G");
    EXPECT_EQ(t.statement_places[0].before, "");
    EXPECT_EQ(t.statement_places[1].before, "r");
    EXPECT_EQ(t.statement_places[2].before, "r");
    EXPECT_TRUE(w.is_named("a"));
    EXPECT_EQ(w.members_written("G", 0), 0u);  // named after G closed: no member
}

}  // namespace
}  // namespace diagram::text
