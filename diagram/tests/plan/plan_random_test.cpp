/*
 * This test builds thousands of random outlines, plans each one that meets the outline contract
 * and checks rules that every plan must keep. The generator makes blocks, nodes, relations and
 * placed statements that refer to each other by key. The checker replays the plan's steps with a
 * stack of open blocks and sets of the items already written. A fixed seed starts the sequence,
 * and two final counts guard against a run that tests too little.
 */
#include "diagram/text/plan_builder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace diagram::text {
namespace {

// Random outlines that keep the contract, under every flag combination the
// writers use: the plan must come back well nested, within its budget, and
// write every node, relation and kept statement exactly where the budget
// allowed, or say what it did not write.
struct RandomOutline {
    // The outline refers to these strings by view, so they must neither move nor go away while it
    // is in use. A copied RandomOutline would still view the names of the first one.
    std::vector<std::string> names;
    TextOutline outline;

    explicit RandomOutline(std::mt19937& rng) {
        // The bound must not be zero, because it is a divisor. That is why draws from blocks or
        // relations are guarded by a check of their count.
        auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
        std::size_t node_count = 3 + pick(10);
        std::size_t block_count = pick(4);
        // At most 11 relation and 5 setting names follow the nodes, so 40 spare places keep later
        // push_backs from reallocating and breaking the views.
        names.reserve(node_count + 40);
        for (std::size_t i = 0; i < node_count; ++i) names.push_back("n" + std::to_string(i));
        // Blocks are the first nodes; each lives in an earlier block or at top.
        std::vector<std::vector<std::vector<std::string_view>>> regions(block_count);
        std::vector<OutlineNode> nodes;
        for (std::size_t i = 0; i < node_count; ++i) {
            OutlineNode n(names[i]);
            // A block gets its one or two regions before any later node can choose it as home, so
            // the region draw below has a non-zero bound.
            if (i < block_count) regions[i].resize(1 + pick(2));
            // A node can live only in a block with a smaller index, which rules out cycles. With
            // three blocks, node 0 has no choice, node 1 can use block 0, and node 5 can use any
            // of the three.
            std::size_t home_choices = std::min(i, block_count);
            if (home_choices > 0 && pick(3) != 0) {
                std::size_t h = pick(home_choices);
                n.home = names[h];
                n.region = std::int32_t(pick(regions[h].size()));
                regions[h][std::size_t(n.region)].push_back(n.key);
            }
            n.declared = std::uint8_t(pick(2));
            n.declared_in_text = std::uint8_t(pick(3) == 0);
            n.introduction = std::uint8_t(pick(5) == 0 ? 1 + pick(2) : 0);
            n.declare_before_relations = std::uint8_t(pick(4) == 0);
            n.named_in_place = std::uint8_t(pick(4) == 0);
            nodes.push_back(n);
        }
        // Text order: shuffle, then keep every block before its members.
        std::shuffle(nodes.begin(), nodes.end(), rng);
        // The shuffle changes the order of the nodes only; the region lists were filled earlier
        // and keep the order of creation.
        outline.nodes = nodes;
        for (std::size_t b = 0; b < block_count; ++b) outline.blocks.push_back({names[b], regions[b]});
        std::size_t relation_count = pick(12);
        for (std::size_t i = 0; i < relation_count; ++i) {
            names.push_back("@relation:" + std::to_string(i));
            OutlineRelation r(names.back(), names[pick(node_count)], names[pick(node_count)]);
            // About a quarter of the relations are bound to a region of a block when there are
            // blocks. The two ends are drawn freely, so they may lie elsewhere or be the same
            // node.
            if (block_count && pick(4) == 0) {
                std::size_t b = pick(block_count);
                r.scope = names[b];
                r.scope_region = std::int32_t(pick(regions[b].size()));
                r.bound = 1;
            }
            outline.relations.push_back(r);
        }
        std::size_t placed_count = pick(6);
        // Relation names follow the node names directly. With 5 nodes and 3 relations they sit at
        // 5 to 7, and the settings start at 8.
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
                    // The number after the "n" tells blocks from plain nodes, since blocks have
                    // the lowest indexes. The first declared plain node in text order becomes the
                    // anchor; if there is none, the statement stays without one.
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
        // One draw supplies all the flags through shifts, so adding a flag here does not disturb
        // the random sequence.
        std::uint32_t flags = std::uint32_t(rng());
        outline.relations_name_new_nodes = flags & 1;
        outline.relations_in_blocks = (flags >> 1) & 1;
        outline.homeless_to_top_level = (flags >> 2) & 1;
        outline.declare_after_relation = (flags >> 3) & 1;
        outline.endpoints_inside_scope = (flags >> 4) & 1;
        outline.relation_declares_nodes = (flags >> 5) & 1;
        outline.member_mode = std::uint8_t((flags >> 6) % 3);
        outline.block_reopening = std::uint8_t((flags >> 8) & 1);
        // Claiming named nodes is switched off whenever block reopening is 1, so that pair is
        // never generated.
        outline.blocks_claim_named_nodes = outline.block_reopening == 1 ? 0 : (flags >> 9) & 1;
    }
};

TEST(PlanRandom, EveryPlanIsWholeAndWellNested) {
    std::mt19937 rng(42);
    int planned = 0, exhausted_count = 0;
    for (int round = 0; round < 3000; ++round) {
        RandomOutline r(rng);
        const TextOutline& o = r.outline;
        // Outlines that break the contract are skipped rather than planned, which is why the
        // number actually planned is counted.
        if (check_outline_contract(o)) continue;
        ++planned;
        BodyPlan plan = plan_from_outline(o);
        bool exhausted = false;
        for (const WriteLoss& l : plan.losses) {
            EXPECT_NE(l.code, kWriteRefused);
            if (l.message == kBudgetMessage) exhausted = true;
            // The loss is counted only when it is the last one, so a plan adds at most one to the
            // total.
            if (l.message == kBudgetMessage && &l == &plan.losses.back()) ++exhausted_count;
        }
        std::vector<std::string_view> open;
        std::set<std::uint64_t> relations, statements;
        for (const BodyStep& s : plan.steps) {
            if (s.kind == body_step_kind::open_block) open.push_back(s.key);
            if (s.kind == body_step_kind::close_block) {
                // This must stop the test, because reading the back of an empty stack below would
                // be undefined.
                ASSERT_FALSE(open.empty()) << round;
                EXPECT_EQ(open.back(), s.key) << round;
                open.pop_back();
            }
            if (s.kind == body_step_kind::relation) {
                // The insertion fails for an index already seen, so a relation written twice is
                // caught even in a plan that ran out of steps.
                EXPECT_TRUE(relations.insert(s.index).second) << round;
            }
            if (s.kind == body_step_kind::kept_statement) {
                EXPECT_TRUE(statements.insert(s.index).second) << round;
            }
        }
        EXPECT_TRUE(open.empty()) << round;
        // The limit leaves room beyond the step budget for one step per placed statement and one
        // per block.
        EXPECT_LE(plan.steps.size(), plan_step_budget(o) + o.placed.size() + o.blocks.size()) << round;
        // A plan that ran out of steps may leave items out, so completeness is required only of
        // the others.
        if (!exhausted) {
            EXPECT_EQ(relations.size(), o.relations.size()) << round;
            EXPECT_EQ(statements.size(), o.placed.size()) << round;
            EXPECT_EQ(plan.node_order.size(), o.nodes.size()) << round;
        }
    }
    // Without this floor, a generator whose outlines mostly broke the contract would let the test
    // pass while checking almost nothing.
    EXPECT_GT(planned, 1000);
    // Only outlines whose bound relations can never fit run out of steps.
    EXPECT_LT(exhausted_count, planned / 100);
}

}  // namespace
}  // namespace diagram::text
