/*
 * Checks the error given for a diagram kind that is recognised but cannot be read, and the line it
 * points to. Each case runs as a test of its own and passes a kind and a text to one function. The
 * kind is given by the case and not detected, so the two can be combined freely, even with empty
 * text.
 */
#include "app/reading/unsupported_type.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using diagram::DiagramType;

struct UnsupportedCase {
    // Becomes part of the gtest name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    DiagramType type;
    const char* text;
    int line;             // -1: no diagnostic
    const char* message;
};

class UnsupportedTypeError : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedTypeError, MessageAndLine) {
    const UnsupportedCase& c = GetParam();
    // The line index is a temporary that lasts until the end of this full expression; the checks
    // below use the returned error alone.
    const auto error = unsupported_diagram_type_error(c.type, diagram::parser::LineIndex(c.text));
    if (c.line < 0) {
        EXPECT_FALSE(error.has_value());
        // Leaves before the error is dereferenced, as there is none.
        return;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->end_line, c.line);
    EXPECT_EQ(error->column, 0);
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->severity, diagram::parser::Severity::Error);
    EXPECT_EQ(error->kind, diagram::parser::ParseErrorKind::Unsupported);
}

// Lines count from 1 and point at the header: pie after a comment is on 2, timeline after three
// lines of front matter on 4. Empty text has no line to point at and gives 0. For PlantUML the
// word after @start names the type and ends at a parenthesis, so json(id=x) gives json. A
// @startuml block with just comments is not an error, while one with an unknown statement is, on
// its @startuml line.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsupportedTypeError,
    ::testing::Values(
        UnsupportedCase{"pie_after_comment", DiagramType::Pie, "%% c\npie\n", 2, "diagram type 'pie' is not supported"},
        UnsupportedCase{"timeline_after_front_matter", DiagramType::Timeline, "---\ntitle: t\n---\ntimeline\n", 4,
                        "diagram type 'timeline' is not supported"},
        UnsupportedCase{"git_graph", DiagramType::GitGraph, "gitGraph\n", 1,
                        "diagram type 'gitGraph' is not supported"},
        UnsupportedCase{"empty_pie", DiagramType::Pie, "", 0, "diagram type 'pie' is not supported"},
        UnsupportedCase{"mindmap_word", DiagramType::PlantumlUnknown, "@startmindmap\n* a\n@endmindmap", 1,
                        "PlantUML diagram type 'mindmap' is not supported"},
        UnsupportedCase{"json_with_parenthesis", DiagramType::PlantumlUnknown, "@startjson(id=x)\n{}\n", 1,
                        "PlantUML diagram type 'json' is not supported"},
        UnsupportedCase{"bare_start", DiagramType::PlantumlUnknown, "@start\n", 1,
                        "PlantUML diagram type '' is not supported"},
        UnsupportedCase{"uml_comments_only", DiagramType::PlantumlUnknown, "@startuml\n' c\n\n@enduml\n", -1, ""},
        UnsupportedCase{"uml_with_statement", DiagramType::PlantumlUnknown, "' lead\n@startuml\nfoo bar\n@enduml", 2,
                        "this PlantUML diagram type is not supported"},
        UnsupportedCase{"no_start_line", DiagramType::PlantumlUnknown, "foo\nbar\n", 1,
                        "this PlantUML diagram type is not supported"},
        UnsupportedCase{"readable_type", DiagramType::Flowchart, "flowchart TD\n", -1, ""},
        UnsupportedCase{"plantuml_class", DiagramType::PlantumlClass, "@startuml\nclass A\n@enduml", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
