/*
 * Checks the contract that an outline of nodes, blocks, relations and placed statements has to
 * meet before it is written out. Both tables start from the same small consistent outline, change
 * it through a function per case and pass it to the checker. One table expects a particular breach
 * with its message and subject, the other expects none, and together they mark where each rule
 * begins and ends.
 */
#include "diagram/text/outline.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace diagram::text {
namespace {

// A consistent outline: block G (two regions) holding a and b, c at top.
TextOutline base() {
    // These rows are filled by position, so their order must follow the struct fields. A node
    // names its home and the region there, with an empty home meaning top level. That has to agree
    // with the lists in the block: a is in region 0 of G and b in region 1. The statement s1
    // stands at top level in front of c.
    TextOutline o;
    o.nodes = {{"G", "", 0}, {"a", "G", 0}, {"b", "G", 1}, {"c", "", 0}};
    o.blocks = {{"G", {{"a"}, {"b"}}}};
    o.relations = {{"r1", "a", "c"}};
    o.placed = {{"s1", "", 0, "c", 1}};
    return o;
}

TEST(OutlineContract, ConsistentAndEmptyOutlinesPass) {
    EXPECT_FALSE(check_outline_contract(TextOutline{}));
    EXPECT_FALSE(check_outline_contract(base()));
}

// Only one breach is returned, so the order of the checks counts. The "node key repeats" case adds
// a second c and also a node without a key, and the repeated c must be the one reported.
TEST(OutlineContract, FirstBreachIsReported) {
    struct Case {
        const char* name;
        std::function<void(TextOutline&)> change;
        std::string text;
        std::string subject;
    };
    // Most rows break one rule and leave the others intact. Binding r2 to region 2 of G fails
    // because G has only regions 0 and 1, and c can't have region 1 because the top level has just
    // region 0.
    const Case cases[] = {
        {"reopen claims", [](TextOutline& o) { o = {}; o.block_reopening = 1; o.blocks_claim_named_nodes = 1; },
         "a reopenable block claims the nodes named in it", ""},
        {"node key repeats", [](TextOutline& o) { o.nodes.push_back({"c"}); o.nodes.push_back({""}); },
         "a node key repeats", "c"},
        {"node no key", [](TextOutline& o) { o.nodes.push_back({""}); }, "a node has no key", ""},
        {"block no node", [](TextOutline& o) { o.blocks.push_back({"X", {}}); }, "a block is no node", "X"},
        {"block repeats", [](TextOutline& o) { o.blocks.push_back({"G", {}}); }, "a block key repeats", "G"},
        {"relation is node", [](TextOutline& o) { o.relations.push_back({"c", "a", "a"}); },
         "a relation key is a node key", "c"},
        {"relation repeats", [](TextOutline& o) { o.relations.push_back({"r1", "a", "a"}); },
         "a relation key repeats", "r1"},
        {"statement object key", [](TextOutline& o) { o.placed.push_back({"r1"}); },
         "a placed statement key is an object key", "r1"},
        {"statement repeats", [](TextOutline& o) { o.placed.push_back({"s1"}); }, "a placed statement key repeats",
         "s1"},
        {"top region 1", [](TextOutline& o) { o.nodes[3].region = 1; }, "a home is no region of a block", "c"},
        {"own home", [](TextOutline& o) { o.nodes[0].home = "G"; }, "a home is no region of a block", "G"},
        {"cycle",
         [](TextOutline& o) {
             // H lives in G and G in H, and each is listed in the other's region 0. Homes and
             // lists thus agree, which leaves the loop as the only breach.
             o.nodes.push_back({"H", "G", 0});
             o.nodes[0].home = "H";
             o.blocks.push_back({"H", {{"G"}}});
             o.blocks[0].regions[0].push_back("H");
         },
         "blocks hold each other", "G"},
        {"child twice", [](TextOutline& o) { o.blocks[0].regions[1].push_back("a"); }, "a node is a child twice", "a"},
        {"child is no node", [](TextOutline& o) { o.blocks[0].regions[0].push_back("zz"); }, "a child is no node", "zz"},
        {"child in other region", [](TextOutline& o) { o.blocks[0].regions = {{"a", "b"}, {}}; },
         "a child stands away from its home", "b"},
        {"not listed", [](TextOutline& o) { o.blocks[0].regions[1].clear(); }, "a node is no child of its home", "b"},
        {"relation names nothing", [](TextOutline& o) { o.relations.push_back({"r2", "a", "nope"}); },
         "a relation names no node", "r2"},
        {"bound to nothing", [](TextOutline& o) { o.relations.push_back({"r2", "a", "c", "G", 2, 1}); },
         "a relation is bound to no scope", "r2"},
        {"statement in no block", [](TextOutline& o) { o.placed.push_back({"s2", "c", 0}); },
         "a placed statement stands in no block", "s2"},
        {"precedes nothing", [](TextOutline& o) { o.placed.push_back({"s2", "", 0, "zz", 1}); },
         "a placed statement precedes nothing", "s2"},
        {"follows undeclared", [](TextOutline& o) { o.placed.push_back({"s2", "", 0, "", 0, "c", 1}); },
         "a placed statement follows a node the plan does not declare", "s2"},
        {"follows block",
         [](TextOutline& o) {
             // Marking G as declared rules out the missing mark as the cause. A block can't be
             // followed even then, and the message is the same as for an undeclared node.
             o.nodes[0].declared = 1;
             o.placed.push_back({"s2", "", 0, "", 0, "G", 1});
         },
         "a placed statement follows a node the plan does not declare", "s2"},
    };
    for (const Case& c : cases) {
        TextOutline o = base();
        c.change(o);
        auto breach = check_outline_contract(o);
        // This must stop the test on failure, as the lines below dereference the result.
        ASSERT_TRUE(breach) << c.name;
        EXPECT_EQ(breach->message, "outline contract: " + c.text) << c.name;
        EXPECT_EQ(breach->subject, c.subject) << c.name;
        EXPECT_EQ(breach->code, diagram::text::WriteNoteCode::WriteRefused) << c.name;
    }
}

TEST(OutlineContract, AcceptedShapes) {
    struct Case {
        const char* name;
        std::function<void(TextOutline&)> change;
    };
    // These shapes lie close to a breach. Level 2 reopening may go with claims where level 1 may
    // not, c may be listed in G although its home is the top level, and a relation whose bound
    // flag is 0 may name a scope that doesn't exist.
    const Case cases[] = {
        {"reopen without claims", [](TextOutline& o) { o.block_reopening = 2; o.blocks_claim_named_nodes = 1; }},
        {"block without lists", [](TextOutline& o) { o.blocks.push_back({"E", {}}); o.nodes.push_back({"E"}); }},
        {"outer home listed inside",
         [](TextOutline& o) {
             // d names G as its home but is listed in I, which itself stands in region 0 of G. A
             // child may be listed deeper than its home, as long as the list lies inside that home
             // region.
             o.nodes.push_back({"I", "G", 0});
             o.nodes.push_back({"d", "G", 0});
             o.blocks.push_back({"I", {{"d"}}});
             o.blocks[0].regions[0].push_back("I");
         }},
        {"top-level node listed", [](TextOutline& o) { o.blocks[0].regions[0].push_back("c"); }},
        {"top bound relation", [](TextOutline& o) { o.relations.push_back({"r2", "a", "c", "", 0, 1}); }},
        {"unbound scope unchecked", [](TextOutline& o) { o.relations.push_back({"r2", "a", "c", "nope", 9, 0}); }},
        {"before names relation", [](TextOutline& o) { o.placed.push_back({"s2", "", 0, "r1", 1}); }},
    };
    for (const Case& c : cases) {
        TextOutline o = base();
        c.change(o);
        auto breach = check_outline_contract(o);
        EXPECT_FALSE(breach) << c.name << ": " << (breach ? breach->message : "");
    }
}

}  // namespace
}  // namespace diagram::text
