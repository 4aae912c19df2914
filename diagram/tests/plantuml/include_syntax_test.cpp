/*
 * Checks how PlantUML include lines and @startuml/@enduml frame lines are recognised. The first
 * test feeds the same lines to the directive parser and to the plain yes/no test, since the two
 * may differ: a line can be an include and still hold nothing to expand. The last test reaches the
 * same behaviour through the shared handler table.
 */
#include "diagram/plantuml/include_syntax.hpp"

#include <gtest/gtest.h>

namespace {

namespace pu = diagram::parser::plantuml;

TEST(IncludeSyntax, IncludeDirectives) {
    struct Case {
        const char* line;
        const char* target;  // null: nothing to expand
        bool once;
        // Stays true for <C4/C4_Context> or a URL, where target is null: the line is an include,
        // just not one to expand.
        bool include_line;
    };
    // Quotes come off as a pair, so a lone opening quote stays in the target. URL schemes match in
    // either letter case, while http:x.puml, which lacks the slashes, remains a plain target.
    const Case cases[] = {
        {"!include common.puml", "common.puml", false, true},
        {"  !include_once \"a b.puml\"", "a b.puml", true, true},
        {"\t!include\tpart.puml  \r", "part.puml", false, true},
        {"!include \"only-open.puml", "\"only-open.puml", false, true},
        {"!include \"\"", nullptr, false, true},
        {"!include <C4/C4_Context>", nullptr, false, true},
        {"!include https://example.org/x.puml", nullptr, false, true},
        {"!include http://example.org/x.puml", nullptr, false, true},
        {"!include HTTP://example.org/x.puml", nullptr, false, true},
        {"!include Https://example.org/x.puml", nullptr, false, true},
        {"!include file:///etc/passwd", nullptr, false, true},
        {"!include FILE:///etc/passwd", nullptr, false, true},
        {"!include \"HTTP://example.org/x.puml\"", nullptr, false, true},
        {"!include http:x.puml", "http:x.puml", false, true},
        {"!includeurl x.puml", nullptr, false, false},
        {"!include_many x.puml", nullptr, false, false},
        {"!include", nullptr, false, true},
        {"!include   ", nullptr, false, true},
        {"include x.puml", nullptr, false, false},
        {"' !include x.puml", nullptr, false, false},
    };
    for (const Case& c : cases) {
        const auto directive = pu::parse_include_directive(c.line);
        EXPECT_EQ(pu::is_include_line(c.line), c.include_line) << c.line;
        if (c.target == nullptr) {
            EXPECT_FALSE(directive) << c.line;
            continue;
        }
        // Asserted rather than expected, because the next two lines dereference the result.
        ASSERT_TRUE(directive) << c.line;
        EXPECT_EQ(directive->target, c.target) << c.line;
        EXPECT_EQ(directive->once, c.once) << c.line;
    }
}

TEST(IncludeSyntax, FrameLines) {
    struct Case {
        const char* line;
        bool frame;
    };
    // A trailing tab or name is accepted but a trailing carriage return is not, so callers must
    // strip line endings first.
    for (const Case& c : {Case{"@startuml", true}, Case{"  @enduml", true}, Case{"@startuml name", true},
                          Case{"@enduml\t", true}, Case{"@endumlx", false}, Case{"@enduml\r", false},
                          Case{"@startgantt", false}, Case{"x @enduml", false}}) {
        EXPECT_EQ(pu::is_frame_line(c.line), c.frame) << c.line;
    }
}

TEST(IncludeSyntax, TableHoldsTheThreeRoutines) {
    const diagram::parser::IncludeSyntax& syntax = pu::include_handlers();
    // Both calls must give the same object, not a fresh copy.
    EXPECT_EQ(&syntax, &pu::include_handlers());
    ASSERT_NE(syntax.match_directive, nullptr);
    ASSERT_NE(syntax.skip_included_line, nullptr);
    ASSERT_NE(syntax.has_directive, nullptr);
    EXPECT_EQ(syntax.match_directive("!include a.puml")->target, "a.puml");
    EXPECT_TRUE(syntax.skip_included_line("  @startuml"));
    EXPECT_FALSE(syntax.skip_included_line("A -> B"));
    // Follows is_include_line, not the parser: this line has no target to expand but still counts.
    EXPECT_TRUE(syntax.has_directive("!include <C4/C4_Context>"));
    EXPECT_FALSE(syntax.has_directive("A -> B"));
}

}  // namespace
