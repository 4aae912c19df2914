/*
 * Checks two filters that work on the text of dump lines alone: one drops lines named by a list of
 * keys, the other cuts lines down to the fields worth comparing. The tests therefore pass literal
 * lines and build no document.
 */
#include <gtest/gtest.h>

#include "model/dumps/semantic_lines.hpp"

namespace dt = diagram::text;

namespace {

struct ExcuseCase {
    const char* line;
    std::vector<std::string> keys;
    bool dropped;
};

TEST(DumpExcusedLinesTest, KeysDropElementAndRelationLinesOnly) {
    // A relation key loses its ordinal and gets spaces around its first arrow before the
    // comparison, so "relation a->b#7" matches "a -> b". An empty key matches nothing, not even an
    // element with an empty name.
    const ExcuseCase cases[] = {
        {"E x | 3", {"x"}, true},
        {"E x | 3", {"xy"}, false},
        {"E x | 3", {"relation x->y#0"}, false},
        {"R a -> b | 1", {"relation a->b#7"}, true},
        {"R a -> b | 1", {"relation b->a#0"}, false},
        {"R a -> b | 1", {"a -> b"}, true},
        {"R a -> b -> c | 1", {"relation a->b -> c#0"}, true},
        {"E ", {"", "x"}, false},
        {"G x", {"x"}, false},
        {"O nodes x", {"nodes x"}, false},
        {"P x", {"x"}, false},
        {"E", {"x"}, false},
        {"E x | 3", {}, false},
        {"E x | 3", {"", "y", "x"}, true},
    };
    for (const ExcuseCase& c : cases) {
        const dt::SemanticLines out = dt::drop_excused_lines({c.line}, c.keys);
        EXPECT_EQ(out.empty(), c.dropped) << c.line;
    }
}

TEST(DumpExcusedLinesTest, KeepsOrderOfSurvivors) {
    EXPECT_EQ(dt::drop_excused_lines({"E a | 1", "E b | 1", "E c | 1"}, {"b"}),
              (dt::SemanticLines{"E a | 1", "E c | 1"}));
}

TEST(DumpReduceTest, KeepsFirstAndThirdFieldsAndOrderLines) {
    const std::vector<std::string> lines{"E a | b | c | d", "E a | b | c", "E a | b", "E ", "R x -> y | 1 | calls | ",
                                         "O nodes a", "G source 1", "D 0 1 x", "P x", "E", "O relations"};
    // Element and relation lines need a third field to survive, so "E a | b" goes. Duplicates
    // stay, and the result comes back sorted, with the O lines ahead of R.
    EXPECT_EQ(dt::reduce_dump_lines(lines.data(), lines.size()),
              (dt::SemanticLines{"E a | c", "E a | c", "O nodes a", "O relations", "R x -> y | calls"}));
}

}  // namespace
