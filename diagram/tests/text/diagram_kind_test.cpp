#include "diagram/text/diagram_kind.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using diagram::DiagramType;

TEST(DetectDiagramKind, FirstKeywordLineDecides) {
    struct Case {
        const char* text;
        DiagramType kind;
    };
    const Case cases[] = {
        {"graph TD\nA-->B", DiagramType::Flowchart},
        {"flowchart LR", DiagramType::Flowchart},
        {"flowchart-elk TD", DiagramType::Flowchart},
        {"graphTD", DiagramType::Unknown},
        {"Graph TD", DiagramType::Unknown},
        {"  \t%% note\n\n   sequenceDiagram\n", DiagramType::Sequence},
        {"stateDiagram-v2", DiagramType::State},
        {"classDiagram-v2", DiagramType::Class},
        {"erDiagram", DiagramType::Er},
        {"pie title Pets", DiagramType::Pie},
        {"gitGraph:", DiagramType::Unknown},
        {"C4Context\n", DiagramType::C4Context},
        {"C4Deployment", DiagramType::C4Deployment},
        {"title: x\nflowchart TD", DiagramType::Unknown},
        {"---\ntitle: T\n---\nflowchart TD", DiagramType::Flowchart},
        {"---\ntitle: T\nflowchart TD", DiagramType::Unknown},
        {"%% a\r%% b\rpie\r", DiagramType::Pie},
        {"%% a\r\n\r\ntimeline\r\n", DiagramType::Timeline},
        {"  \n%% only\n", DiagramType::Unknown},
        {"", DiagramType::Unknown},
        {"graph\tTD", DiagramType::Flowchart},
        {"%%{init: {\"theme\": \"dark\"}}%%\nflowchart TD", DiagramType::Flowchart},
        {"---\ntitle: T\n---\n", DiagramType::Unknown},
        {"---\ntitle: T\n---\n%% c\n\n  erDiagram", DiagramType::Er},
        {"gantt\ntitle x\n", DiagramType::Gantt},
        {"C4Dynamic\nC4Context", DiagramType::C4Dynamic},
        {"mindmapper", DiagramType::Unknown},
        {"journey-x", DiagramType::Journey},
    };
    for (const Case& c : cases) EXPECT_EQ(detect_diagram_kind(c.text), c.kind) << c.text;
}

TEST(NotationOfPath, ExtensionIgnoresCase) {
    struct Case {
        const char* path;
        diagram::text::Dialect dialect;
    };
    constexpr auto puml = diagram::text::Dialect::plantuml;
    constexpr auto mmd = diagram::text::Dialect::mermaid;
    for (const Case& c : {Case{"a.puml", puml}, Case{"A.PUML", puml}, Case{"x/a.PlantUML", puml}, Case{"a.pu", puml},
                          Case{"a.Wsd", puml}, Case{"a.mmd", mmd}, Case{"a.pum", mmd}, Case{"puml", mmd},
                          Case{"", mmd}}) {
        EXPECT_EQ(dialect_for_path(c.path), c.dialect) << c.path;
    }
}

TEST(IncludeSyntax, RecognisesMermaidCommentIncludes) {
    struct Case {
        const char* line;
        const char* target;  // null: not an include line
    };
    const Case cases[] = {
        {"%% @include parts/a.mmd", "parts/a.mmd"},
        {"  %%@include \"b.mmd\"", "b.mmd"},
        {"%% include a.mmd", nullptr},
        {"!include a.puml", nullptr},
    };
    for (const Case& c : cases) {
        const auto& syntax = comment_include_syntax();
        const auto directive = syntax.match_directive(c.line);
        EXPECT_EQ(syntax.has_directive(c.line), c.target != nullptr) << c.line;
        if (c.target == nullptr) {
            EXPECT_FALSE(directive) << c.line;
            continue;
        }
        ASSERT_TRUE(directive) << c.line;
        EXPECT_EQ(directive->target, c.target);
        EXPECT_FALSE(directive->once);
    }
}

}  // namespace
}  // namespace app
