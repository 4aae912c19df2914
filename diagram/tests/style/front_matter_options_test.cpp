/*
 * Checks how settings are looked up in init directives and YAML front matter, and how a layout
 * engine request and its options are derived from them. Directives take precedence over front
 * matter, and a later directive over an earlier one. Engine tests start from the whole diagram
 * text, while the lookup tests pass the directives and the front matter separately.
 */
#include "diagram/style/front_matter_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram;

TEST(FrontMatterOptions, DirectivesWinLastFirst) {
    const std::vector<std::string_view> two{R"({init: {"flowchart": {"curve": "basis"}}})",
                                            R"({init: {"flowchart": {"curve": "step"}}})"};
    EXPECT_EQ(front_matter_option(two, std::nullopt, "flowchart.curve"), "step");
    const std::string fm = "config:\n  flowchart:\n    curve: linear\n";
    EXPECT_EQ(front_matter_option({}, fm, "flowchart.curve"), "linear");
    // A directive that sets the key hides the value "linear" from the front matter.
    EXPECT_EQ(front_matter_option(std::vector<std::string_view>{two[0]}, fm, "flowchart.curve"), "basis");
    EXPECT_EQ(front_matter_option({}, std::nullopt, "flowchart.curve"), std::nullopt);
    // The entry flagged true is left out, so the lookup sees only the second text and finds
    // "basis".
    std::vector<text::MermaidDirective> entries{{"d1", two[1].data(), true}, {"d2", two[0].data(), false}};
    const auto texts = directive_texts(entries);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(front_matter_option(texts, std::nullopt, "flowchart.curve"), "basis");
}

TEST(FrontMatterOptions, EngineRequests) {
    using K = ::layout::LayoutEngineKind;
    // The second member of an expected request names the setting that decided it. A default
    // renderer of elk beats the layout key, but another renderer lets the layout decide. The
    // header keyword must end at a blank, values are case-sensitive, and a title that merely
    // mentions the keyword requests nothing. A sequence diagram gets no request even with a layout
    // of elk.
    struct Case {
        const char* text;
        DiagramType type;
        std::optional<LayoutEngineRequest> expected;
    } cases[] = {
        {"flowchart-elk TD\nA-->B", DiagramType::Flowchart, LayoutEngineRequest{K::elk_layered, "header flowchart-elk"}},
        {"%% note\nflowchart-elk\tLR\n", DiagramType::Flowchart,
         LayoutEngineRequest{K::elk_layered, "header flowchart-elk"}},
        {"flowchart-elkX\n", DiagramType::Flowchart, std::nullopt},
        {"---\nconfig:\n  flowchart:\n    defaultRenderer: elk\n  layout: elk.stress\n---\nflowchart TD\n",
         DiagramType::Flowchart, LayoutEngineRequest{K::elk_layered, "flowchart.defaultRenderer: elk"}},
        {"---\nconfig:\n  flowchart:\n    defaultRenderer: dagre-wrapper\n  layout: elk.stress\n---\nflowchart TD\n",
         DiagramType::Flowchart, LayoutEngineRequest{K::elk_stress, "layout: elk.stress"}},
        {"---\nconfig:\n  layout: elk.mrtree\n---\nclassDiagram\n", DiagramType::Class,
         LayoutEngineRequest{K::elk_mrtree, "layout: elk.mrtree"}},
        {"---\nconfig:\n  layout: ELK\n---\nclassDiagram\n", DiagramType::Class, std::nullopt},
        {"---\nconfig:\n  layout: elk\n---\nsequenceDiagram\n", DiagramType::Sequence, std::nullopt},
        {"%%{init: {\"layout\": \"elk.force\"}}%%\nerDiagram\n", DiagramType::Er,
         LayoutEngineRequest{K::elk_force, "layout: elk.force"}},
        {"---\ntitle: flowchart-elk\n---\nflowchart TD\n", DiagramType::Flowchart, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(requested_layout_engine_in_text(c.text, c.type), c.expected) << c.text;
}

TEST(FrontMatterOptions, ElkOptionsPassOnlyListedValues) {
    // The model order and spacing entries do not appear in the result. The cycle breaking strategy
    // is set twice, and the directive's GREEDY replaces DEPTH_FIRST.
    const std::string fm =
        "config:\n  elk:\n    mergeEdges: true\n    nodePlacementStrategy: BRANDES_KOEPF\n    considerModelOrder: prefer_edges\n"
        "    cycleBreakingStrategy: DEPTH_FIRST\n    spacing: 4\n";
    const std::vector<std::string_view> directive{R"({init: {"elk": {"cycleBreakingStrategy": "GREEDY"}}})"};
    const auto options = elk_layout_options_from(directive, fm);
    // The pairs are compared as a vector, so their order is part of the expectation.
    EXPECT_EQ(options, (std::vector<std::pair<std::string, std::string>>{
                           {"elk.layered.mergeEdges", "true"},
                           {"elk.layered.nodePlacement.strategy", "BRANDES_KOEPF"},
                           {"elk.layered.cycleBreaking.strategy", "GREEDY"}}));
    EXPECT_TRUE(elk_layout_options_from({}, std::nullopt).empty());
}

TEST(FrontMatterOptions, Trimming) {
    EXPECT_EQ(trim_blanks(" \t a b \r"), "a b");
    // Newlines are kept, though spaces, tabs and carriage returns are trimmed.
    EXPECT_EQ(trim_blanks("\na\n"), "\na\n");
    EXPECT_EQ(diagram_type_id(DiagramType::Er), "erDiagram");
    // A value outside the enum must still give a readable name.
    EXPECT_EQ(diagram_type_display_name(static_cast<DiagramType>(200)), "Unknown");
}

}  // namespace
