/*
 * Runs the planner over generated outlines instead of hand-written ones. RandomOutline draws its
 * shape from a seeded generator, while LayeredOutline has a fixed shape and varies only its flags.
 * Outlines that check_outline_contract objects to are skipped, and the others go through
 * plan_from_outline. One test checks nesting, uniqueness, step limits and completeness; the other
 * turns whole plans into text with describe_plan and compares it with stored fixtures.
 */
#include "diagram/text/plan_builder.hpp"
#include "tests/support/pinned_dump.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {
namespace {

// Random outlines that keep the contract, under every flag combination the
// writers use: the plan must come back well nested, within its budget, and
// write every node, relation and kept statement exactly where the budget
// allowed, or say what it did not write.
struct RandomOutline {
    // Owns the text that the outline's views point into, so the outline must not be used after
    // this object is gone, and a copy would still refer to the first object's strings.
    std::vector<std::string> names;
    TextOutline outline;

    explicit RandomOutline(std::mt19937& rng) {
        // Gives 0 to n - 1, and n must not be 0, which is why callers test their counts first. The
        // draws share one sequence: adding, removing or moving a pick changes what follows, later
        // outlines included, and with it the pinned text.
        auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
        // Between 3 and 12 nodes and at most 3 blocks, so there is a node for each block.
        std::size_t node_count = 3 + pick(10);
        std::size_t block_count = pick(4);
        // The vector must not grow past this, because moving short strings would leave the views
        // dangling. At most 11 relation names and 5 setting names are added, well under 40.
        names.reserve(node_count + 40);
        for (std::size_t i = 0; i < node_count; ++i) names.push_back("n" + std::to_string(i));
        // Blocks are the first nodes; each lives in an earlier block or at top.
        std::vector<std::vector<std::vector<std::string_view>>> regions(block_count);
        std::vector<OutlineNode> nodes;
        for (std::size_t i = 0; i < node_count; ++i) {
            OutlineNode n(names[i]);
            // Sized before a later node can choose this block as its home, so the region pick
            // below has 1 or 2 to choose from.
            if (i < block_count) regions[i].resize(1 + pick(2));
            // A home comes from the blocks made earlier, which rules out cycles. With two blocks,
            // node 0 has no choice, node 1 can only take block 0, and node 5 can take either.
            std::size_t home_choices = std::min(i, block_count);
            if (home_choices > 0 && pick(3) != 0) {
                std::size_t h = pick(home_choices);
                n.home = names[h];
                n.region = std::int32_t(pick(regions[h].size()));
                regions[h][std::size_t(n.region)].push_back(n.key);
            }
            n.declared = std::uint8_t(pick(2));
            n.declared_in_text = std::uint8_t(pick(3) == 0);
            // Four in five nodes get introduction 0; the rest get 1 or 2.
            n.introduction = static_cast<NodeIntroduction>(pick(5) == 0 ? 1 + pick(2) : 0);
            n.declare_before_relations = std::uint8_t(pick(4) == 0);
            n.named_in_place = std::uint8_t(pick(4) == 0);
            nodes.push_back(n);
        }
        // Text order: shuffle, then keep every block before its members.
        std::shuffle(nodes.begin(), nodes.end(), rng);
        outline.nodes = nodes;
        for (std::size_t b = 0; b < block_count; ++b) outline.blocks.push_back({names[b], regions[b]});
        std::size_t relation_count = pick(12);
        for (std::size_t i = 0; i < relation_count; ++i) {
            names.push_back("@relation:" + std::to_string(i));
            OutlineRelation r(names.back(), names[pick(node_count)], names[pick(node_count)]);
            if (block_count && pick(4) == 0) {
                std::size_t b = pick(block_count);
                r.scope = names[b];
                r.scope_region = std::int32_t(pick(regions[b].size()));
                r.bound = 1;
            }
            outline.relations.push_back(r);
        }
        std::size_t placed_count = pick(6);
        // The names lie in order: nodes, relations, then settings. Relation i is therefore at
        // node_count + i, which the pick of a before anchor relies on.
        std::size_t relation_base = node_count;
        for (std::size_t i = 0; i < placed_count; ++i) {
            names.push_back("@setting:" + std::to_string(i));
            PlacedStatement p(names.back());
            if (block_count && pick(2) == 0) p.scope = names[pick(block_count)];
            if (pick(2) == 0) {
                p.has_before = 1;
                p.before = relation_count && pick(2) ? std::string_view(names[relation_base + pick(relation_count)])
                                                     : std::string_view(names[pick(node_count)]);
            } else if (pick(3) == 0) {
                for (const OutlineNode& n : outline.nodes) {
                    // Takes the first node in shuffled order that is declared in some form and is
                    // not a block. Keys are n plus a number and blocks have the lowest numbers, so
                    // with 2 blocks n1 is passed over and n2 qualifies. If none fits, the
                    // statement stays without an anchor.
                    if ((n.declared || n.declared_in_text) && std::stoul(std::string(n.key.substr(1))) >= block_count) {
                        p.after = n.key;
                        p.has_after = 1;
                        p.no_place_record = 1;
                        break;
                    }
                }
            }
            outline.placed.push_back(p);
        }
        std::uint32_t flags = std::uint32_t(rng());
        outline.relations_name_new_nodes = flags & 1;
        outline.relations_in_blocks = (flags >> 1) & 1;
        outline.homeless_to_top_level = (flags >> 2) & 1;
        outline.declare_after_relation = (flags >> 3) & 1;
        outline.endpoints_inside_scope = (flags >> 4) & 1;
        outline.relation_declares_nodes = (flags >> 5) & 1;
        outline.member_mode = static_cast<MemberMode>((flags >> 6) % 3);
        outline.block_reopening = std::uint8_t((flags >> 8) & 1);
        // Cleared whenever the block may be reopened, so the two flags are never set together.
        // LayeredOutline does the same.
        outline.blocks_claim_named_nodes = outline.block_reopening == 1 ? 0 : (flags >> 9) & 1;
    }
};

TEST(PlanRandom, EveryPlanIsWholeAndWellNested) {
    std::mt19937 rng(42);
    int planned = 0, exhausted_count = 0;
    for (int round = 0; round < 3000; ++round) {
        RandomOutline r(rng);
        const TextOutline& o = r.outline;
        // A true result means the contract is broken; planning such an outline would give a
        // refusal, which the checks below do not expect.
        if (check_outline_contract(o)) continue;
        ++planned;
        BodyPlan plan = plan_from_outline(o);
        bool exhausted = false;
        for (const WriteNote& l : plan.losses) {
            EXPECT_NE(l.code, diagram::text::WriteNoteCode::WriteRefused);
            if (l.message == kBudgetMessage) exhausted = true;
            // Only the last loss is counted, so a plan that ran out adds at most 1 however many
            // items it failed to write.
            if (l.message == kBudgetMessage && &l == &plan.losses.back()) ++exhausted_count;
        }
        std::vector<std::string_view> open;
        std::set<std::uint64_t> relations, statements;
        for (const BodyStep& s : plan.steps) {
            if (s.kind == body_step_kind::open_block) open.push_back(s.key);
            if (s.kind == body_step_kind::close_block) {
                ASSERT_FALSE(open.empty()) << round;
                EXPECT_EQ(open.back(), s.key) << round;
                open.pop_back();
            }
            if (s.kind == body_step_kind::relation) {
                // The index identifies the relation, so a failed insert means it was written
                // twice.
                EXPECT_TRUE(relations.insert(s.index).second) << round;
            }
            if (s.kind == body_step_kind::kept_statement) {
                EXPECT_TRUE(statements.insert(s.index).second) << round;
            }
        }
        EXPECT_TRUE(open.empty()) << round;
        // Blocks still open when the budget runs out are closed afterwards, and those closing
        // steps may go over it, hence the allowance for blocks.
        EXPECT_LE(plan.steps.size(), plan_step_budget(o) + o.placed.size() + o.blocks.size()) << round;
        if (!exhausted) {
            // Together with the uniqueness checks above, equal counts mean that none was left out.
            // A plan that ran out is exempt, as it lists what is missing in its losses.
            EXPECT_EQ(relations.size(), o.relations.size()) << round;
            EXPECT_EQ(statements.size(), o.placed.size()) << round;
            EXPECT_EQ(plan.node_order.size(), o.nodes.size()) << round;
        }
    }
    // Guards against a generator change that makes most outlines break the contract and leaves
    // little tested.
    EXPECT_GT(planned, 1000);
    // Only outlines whose bound relations can never fit run out of steps.
    EXPECT_LT(exhausted_count, planned / 100);
}

// Every field of a plan, one record a line, to compare plans across changes
// of the planner's internals.
void describe_plan(const BodyPlan& plan, korvane_test::Dump& d) {
    for (const auto& s : plan.steps) d.record("  step").value(s.kind).value(s.key).value(s.index);
    for (const auto& l : plan.losses) d.record("  loss").value(l.subject).value(l.message).value(l.code);
    d.record("  node_order").value(plan.node_order);
    d.record("  relation_order").value(plan.relation_order);
    for (const auto& b : plan.block_members) {
        d.record("  block").value(b.block);
        for (const auto& region : b.regions) d.value(region);
    }
    for (const auto& p : plan.statement_places) d.record("  place").value(p.key).value(p.home).value(p.before);
}

// A larger outline with nested blocks, chained relations and kept
// statements, under one combination of flags.
struct LayeredOutline {
    std::vector<std::string> names;
    TextOutline outline;

    explicit LayeredOutline(std::uint32_t flags) {
        const std::size_t blocks = 6, per_block = 5;
        // Room for the 66 names used: 36 for blocks and members, 24 relations and 6 settings. As
        // in RandomOutline, growth would break the views.
        names.reserve(200);
        for (std::size_t b = 0; b < blocks; ++b) {
            names.push_back("b" + std::to_string(b));
            for (std::size_t n = 0; n < per_block; ++n) names.push_back("b" + std::to_string(b) + "m" + std::to_string(n));
        }
        // Each block's name is followed by its five members, six names in a row. Member 3 of block
        // 2 is at 2 * 6 + 1 + 3 = 16, which is b2m3. This works only while blocks and members are
        // the first names added.
        auto block_name = [&](std::size_t b) { return std::string_view(names[b * (per_block + 1)]); };
        auto member = [&](std::size_t b, std::size_t n) { return std::string_view(names[b * (per_block + 1) + 1 + n]); };
        for (std::size_t b = 0; b < blocks; ++b) {
            // Odd blocks sit in the region 1 of the block before them.
            std::string_view home = b % 2 == 1 ? block_name(b - 1) : std::string_view();
            OutlineNode bn(block_name(b), home, home.empty() ? 0 : 1);
            outline.nodes.push_back(bn);
            OutlineBlock block{block_name(b), {{}, {}}};
            for (std::size_t n = 0; n < per_block; ++n) {
                // Members alternate between regions: m0, m2 and m4 go to region 0, m1 and m3 to
                // region 1.
                OutlineNode node(member(b, n), block_name(b), std::int32_t(n % 2));
                node.declared_in_text = std::uint8_t(n % 3 == 0);
                node.introduction = n == 4 ? NodeIntroduction::by_relation : NodeIntroduction::free;
                outline.nodes.push_back(node);
                block.regions[n % 2].push_back(member(b, n));
            }
            outline.blocks.push_back(std::move(block));
        }
        // Added after the members, so region 1 of b0 reads m1, m3, b1, the same order as in the
        // node list.
        for (std::size_t b = 0; b + 1 < blocks; b += 2)
            outline.blocks[b].regions[1].push_back(block_name(b + 1));
        std::size_t relations = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            for (std::size_t n = 0; n + 1 < per_block; ++n) {
                names.push_back("@relation:" + std::to_string(relations++));
                // The chain runs m0 to m3 and then on to m0 of the next block; only in the last
                // block does it end at m4. In the other five, m4 is marked by_relation although no
                // relation names it.
                std::string_view to = n + 2 == per_block && b + 1 < blocks ? member(b + 1, 0) : member(b, n + 1);
                OutlineRelation r(names.back(), member(b, n), to);
                // Binds the relation from m1 to m2, whose ends lie in different regions of the
                // same block.
                if (n == 1) {
                    r.scope = block_name(b);
                    r.bound = 1;
                }
                outline.relations.push_back(r);
            }
        }
        for (std::size_t i = 0; i < 6; ++i) {
            names.push_back("@setting:" + std::to_string(i));
            PlacedStatement p(names.back());
            if (i % 3 == 0) {
                // For i = 0 and 3 this gives relations 0 and 9. The second is the bound relation
                // of b2, so an anchor on a bound relation is covered too.
                p.before = outline.relations[i * 3].key;
                p.has_before = 1;
            } else if (i % 3 == 1) {
                p.scope = block_name(i % blocks);
            } else {
                p.after = member(i % blocks, 0);
                p.has_after = 1;
                p.no_place_record = 1;
            }
            outline.placed.push_back(p);
        }
        outline.relations_name_new_nodes = flags & 1;
        outline.relations_in_blocks = (flags >> 1) & 1;
        outline.homeless_to_top_level = (flags >> 2) & 1;
        outline.endpoints_inside_scope = (flags >> 3) & 1;
        // The bits are laid out differently from RandomOutline. With flags 70, bits 1, 2 and 6 are
        // set: relations_in_blocks, homeless_to_top_level and reopening are on, and the member
        // mode is 4 % 3 = 1.
        outline.member_mode = static_cast<MemberMode>((flags >> 4) % 3);
        outline.block_reopening = std::uint8_t((flags >> 6) & 1);
        outline.blocks_claim_named_nodes = outline.block_reopening == 1 ? 0 : (flags >> 7) & 1;
    }
};

// The planner's output for a fixed set of outlines must not move when its
// internals change.
TEST(PlanRandom, PlansStayTheSameAcrossRewrites) {
    korvane_test::Dump random_text;
    std::mt19937 rng(7);
    int planned = 0;
    for (int round = 0; round < 600; ++round) {
        RandomOutline r(rng);
        if (check_outline_contract(r.outline)) continue;
        ++planned;
        // The round number is part of the text, so an outline that starts or stops being skipped
        // shows up as a difference as well.
        random_text.record("plan").value(round);
        describe_plan(plan_from_outline(r.outline), random_text);
    }
    korvane_test::Dump layered_text;
    int layered_planned = 0;
    // Steps of 5 give 52 flag values from 0 to 255; as 5 is odd, the lowest bit changes from one
    // value to the next.
    for (std::uint32_t flags = 0; flags < 256; flags += 5) {
        LayeredOutline l(flags);
        if (check_outline_contract(l.outline)) continue;
        ++layered_planned;
        layered_text.record("plan").value(flags);
        describe_plan(plan_from_outline(l.outline), layered_text);
    }
    EXPECT_GT(planned, 200);
    EXPECT_GT(layered_planned, 20);
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/plan_from_outline_random.txt", random_text.str()));
    EXPECT_TRUE(korvane_test::matches_fixture("pinned/plan_from_outline_layered.txt", layered_text.str()));
}

}  // namespace
}  // namespace diagram::text
