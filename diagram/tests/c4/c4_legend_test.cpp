/*
 * Checks the legend rows derived from a C4 model, the choice of a free alias for a new node, and
 * the copying of C4 spacing into the layout settings. The row check grows one model in steps and
 * compares the labels after each, so every step relies on what the earlier ones left in place.
 */
#include "diagram/c4/c4_legend.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
using structure::C4BoundaryKind;
using structure::C4ElementKind;

std::vector<std::string> labels(const c4::C4DiagramModel& model) {
    std::vector<std::string> out;
    for (const c4::C4LegendEntry& entry : c4::legend_entries(model)) out.push_back(entry.label);
    return out;
}

TEST(C4Legend, RowsInKindOrderThenTagsAndRelationships) {
    c4::C4DiagramModel model;
    model.elements.resize(3);
    model.elements[0].kind = C4ElementKind::Container;
    model.elements[1].kind = C4ElementKind::Person;
    model.elements[2].kind = C4ElementKind::Container;
    model.elements.emplace_back().kind = C4ElementKind::UseCase;  // plain elements give no row
    // The two containers share one row, and Person comes first although it was added second.
    EXPECT_EQ(labels(model), (std::vector<std::string>{"Person", "Container"}));

    // A legend text on one container, here not even the first, renames the row shared by both.
    model.elements[2].style.legend_text = "App";
    model.boundaries.emplace_back().kind = C4BoundaryKind::DeploymentNodeExt;
    model.relationships.emplace_back();
    EXPECT_EQ(labels(model), (std::vector<std::string>{"Person", "App", "External Deployment Node", "Relationship"}));

    model.notation = c4::C4Notation::PlantUml;
    model.plantuml.emplace();
    // The returned reference points into a vector and is valid only until the next tag is added,
    // so callers use it within the same statement.
    const auto tag = [&](std::string name, c4::C4TagScope scope) -> c4::C4TagStyle& {
        c4::C4TagStyle& style = model.plantuml->tag_styles.emplace_back();
        style.name = std::move(name);
        style.scope = scope;
        return style;
    };
    tag("async", c4::C4TagScope::rel);
    tag("zone", c4::C4TagScope::boundary);
    // No item carries this tag, so it must give no row. The element_style entry below adds none
    // either.
    tag("unused", c4::C4TagScope::element);
    tag("container", c4::C4TagScope::element_style);
    tag("hot", c4::C4TagScope::element).style.legend_text = "Hot path";
    model.relationships[0].tags = "async";
    model.boundaries[0].tags = "zone";
    model.elements[0].tags = "hot";
    // Tag rows follow the rows of their own group: "async" comes after Relationship. A boundary
    // tag without a legend text gets " boundary" appended, while "hot" shows its legend text.
    EXPECT_EQ(labels(model), (std::vector<std::string>{"Person", "App", "External Deployment Node", "zone boundary",
                                                       "Hot path", "Relationship", "async"}));
    const std::vector<c4::C4LegendEntry> entries = c4::legend_entries(model);
    EXPECT_TRUE(entries[0].is_element);
    EXPECT_TRUE(entries[2].is_boundary);
    EXPECT_TRUE(entries[3].is_tag);
    // tag_index is the position in tag_styles, where zone is second, and not the position among
    // the rows.
    EXPECT_EQ(entries[3].tag_index, 1u);
    EXPECT_TRUE(entries[5].is_relationship);
    EXPECT_EQ(c4::legend_entries(c4::C4DiagramModel{}), std::vector<c4::C4LegendEntry>{});
}

TEST(C4Legend, NewAliasSkipsTakenOnes) {
    c4::C4DiagramModel model;
    EXPECT_EQ(c4::next_free_node_alias(model), "C4Node1");
    model.elements.emplace_back().alias = "C4Node1";
    model.elements.emplace_back().alias = "C4Node3";
    // The lowest free number is taken, so the gap between 1 and 3 is filled first. Boundary
    // aliases count as taken too, which leads to 4 below.
    EXPECT_EQ(c4::next_free_node_alias(model), "C4Node2");
    model.boundaries.emplace_back().alias = "C4Node2";
    EXPECT_EQ(c4::next_free_node_alias(model), "C4Node4");
}

TEST(C4Legend, SpacingReplacesTheThreeFrameValuesOnly) {
    diagram::layout::LayoutConfig config;
    config.node_spacing = 77.0f;
    // The provider is only copied, never called. Throwing lets the lambda declare a reference
    // result without any metrics object to return.
    config.metrics_provider = [](int) -> const diagram::layout::ITextMetrics& { throw 0; };
    c4::C4LayoutConfig c4_config;
    c4_config.boundary_padding = 31.0f;
    c4_config.boundary_header_height = 45.0f;
    c4_config.boundary_content_gap = 9.0f;
    const diagram::layout::LayoutConfig spaced = c4::layout_config_with_c4_spacing(config, c4_config);
    EXPECT_EQ(spaced.subgraph_padding, 31.0f);
    EXPECT_EQ(spaced.subgraph_label_band, 45.0f);
    EXPECT_EQ(spaced.subgraph_top_padding, 9.0f);
    EXPECT_EQ(spaced.node_spacing, 77.0f);
    EXPECT_EQ(spaced.loop_size, config.loop_size);
    EXPECT_EQ(spaced.subgraph_padding_override, config.subgraph_padding_override);
    EXPECT_TRUE(static_cast<bool>(spaced.metrics_provider));
}

}  // namespace
