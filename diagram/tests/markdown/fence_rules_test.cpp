/*
 * Checks the rules that decide what a Markdown code fence holds: its hash key, the language its
 * info word names, and the diagram kind found from that word and the body. The lookup returns rows
 * of a fixed table that carry a language and a text-measuring flag, so the table is pinned before
 * the lookups that depend on it. The last test covers how one message is picked from a list of
 * parse errors.
 */
#include "diagram/markdown/fence_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "util/fnv1a.hpp"

namespace diagram::markdown {
namespace {

using diagram::DiagramType;
using diagram::parser::ParseError;
using diagram::parser::Severity;

TEST(FenceRules, Fnv1aAndCodeKey) {
    EXPECT_EQ(util::fnv1a_64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(util::fnv1a_64("abc"), 0xe71fa2190541574bULL);
    // The view is 7 bytes of info word, 1 separator and 8 bytes of code, hence 16. The hex escape
    // ends at g because g is no hex digit; a body starting with a to f would be swallowed by it.
    EXPECT_EQ(code_key("mermaid", "graph TD"), util::fnv1a_64(std::string_view("mermaid\x1fgraph TD", 16)));
    // The separator keeps the info word and the code apart.
    EXPECT_NE(code_key("ab", "c"), code_key("a", "bc"));
}

TEST(FenceRules, LanguageIsTheExactWord) {
    struct Case {
        std::string_view info;
        FenceLanguage language;
    };
    const Case cases[] = {
        {"mermaid", FenceLanguage::mermaid}, {"plantuml", FenceLanguage::plantuml},
        {"Mermaid", FenceLanguage::other},   {" mermaid", FenceLanguage::other},
        {"mermaid ", FenceLanguage::other},  {"yaml", FenceLanguage::other},
        {"", FenceLanguage::other},          {"PLANTUML", FenceLanguage::other},
    };
    for (const Case& c : cases) EXPECT_EQ(fence_language_kind(c.info), c.language) << c.info;
}

TEST(FenceRules, TableOrderAndMeasureFlags) {
    const auto table = supported_fence_kinds();
    // ASSERT stops the test on a wrong size, because index 21 below would run past a shorter
    // table.
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(table[0].kind, DiagramType::Flowchart);
    EXPECT_EQ(table[5].kind, DiagramType::Gantt);
    EXPECT_EQ(table[6].kind, DiagramType::C4Context);
    EXPECT_EQ(table[16].kind, DiagramType::PlantumlGantt);
    EXPECT_EQ(table[21].kind, DiagramType::PlantumlC4Deployment);
    for (const auto& e : table) {
        EXPECT_EQ(e.needs_text_measure, is_c4_kind(e.kind)) << static_cast<int>(e.kind);
        // This holds only while the PlantUML enumerators come last in DiagramType and start with
        // PlantumlActivity, so a new Mermaid kind has to go before it.
        EXPECT_EQ(e.language == FenceLanguage::plantuml, e.kind >= DiagramType::PlantumlActivity);
    }
}

TEST(FenceRules, SupportedKindFromBody) {
    struct Case {
        std::string_view info;
        std::string_view body;
        bool found;
        DiagramType kind;
        bool needs_measure;
    };
    const Case cases[] = {
        {"mermaid", "flowchart LR\n  a --> b", true, DiagramType::Flowchart, false},
        {"mermaid", "sequenceDiagram\n  A->>B: hi", true, DiagramType::Sequence, false},
        {"mermaid", "C4Context\n  Person(a, \"A\")", true, DiagramType::C4Context, true},
        {"mermaid", "pie\n  \"a\": 1", false, DiagramType::Unknown, false},
        {"mermaid", "", false, DiagramType::Unknown, false},
        {"plantuml", "@startuml\n[A] --> [B]\n@enduml", true, DiagramType::PlantumlComponent, false},
        {"plantuml", "@startgantt\n[T] lasts 2 days\n@endgantt", true, DiagramType::PlantumlGantt, false},
        // A Mermaid body under the PlantUML word is looked up in PlantUML's rows.
        {"plantuml", "C4Context\n  Person(a, \"A\")", false, DiagramType::Unknown, false},
        {"Mermaid", "flowchart LR\n  a --> b", false, DiagramType::Unknown, false},
    };
    for (const Case& c : cases) {
        const SupportedFenceKind* found = find_supported_fence_kind(c.info, c.body);
        EXPECT_EQ(found != nullptr, c.found) << c.info << " / " << c.body;
        // EXPECT_EQ lets the loop go on after a mismatch, so a null row must still be kept away
        // from this dereference.
        if (found != nullptr) {
            EXPECT_EQ(found->kind, c.kind) << c.body;
        }
        EXPECT_EQ(fence_needs_text_measure(c.info, c.body), c.needs_measure) << c.body;
    }
}

TEST(FenceRules, FirstErrorMessage) {
    const auto warning = [](std::string m) { return ParseError{1, 0, std::move(m), Severity::Warning}; };
    const auto error = [](std::string m) { return ParseError{2, 0, std::move(m), Severity::Error}; };
    // An error beats warnings listed before it, so w1, e1, e2 gives e1. With warnings alone the
    // first one is used, and an empty list gives a fixed text.
    EXPECT_EQ(first_error_message({}), "Parse error");
    EXPECT_EQ(first_error_message({warning("w1"), warning("w2")}), "w1");
    EXPECT_EQ(first_error_message({warning("w1"), error("e1"), error("e2")}), "e1");
}

}  // namespace
}  // namespace diagram::markdown
