/*
 * Two table tests for choosing how to read a text. The first derives the diagram kind from the
 * opening keyword, after blank lines, %% lines and a closed front matter block have been passed
 * over. The second picks the dialect from the extension of a path.
 */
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
    // Keywords are case-sensitive and must end properly: "graphTD", "mindmapper" and "gitGraph:"
    // are unknown, while a hyphen may follow, as in "flowchart-elk" or "journey-x". The first line
    // that is not passed over settles the result, so "title: x" before a flowchart gives Unknown,
    // as does front matter that is never closed. A lone \r ends a line too.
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

// Mermaid is the answer for whatever is not a listed PlantUML extension: a near miss such as
// "a.pum", the name "puml" without a dot, and an empty path.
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

}  // namespace
}  // namespace app
