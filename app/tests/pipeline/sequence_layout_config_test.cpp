/*
 * Checks the settings handed to the sequence layout, then the layout a real document ends up with.
 * The first tests ask for the settings by diagram kind: the PlantUML kind switches its notation
 * and markup flags on, the Mermaid kind leaves them at 0, and the sizes and spacings are pinned
 * number by number. The last test goes through the application instead: text is put into a fresh
 * state, loaded and laid out, in that order, and the result is read from the sequence alternative
 * of the diagram state.
 */
#include <gtest/gtest.h>

#include "app/pipeline/sequence_layout_config.hpp"

namespace {

using diagram::DiagramType;

TEST(SequenceLayoutConfig, KindChoosesNotationAndMarkup) {
    const auto mermaid = app::pipeline::sequence_layout_config(DiagramType::Sequence);
    EXPECT_EQ(mermaid.plantuml, 0);
    EXPECT_EQ(mermaid.markup, 0);
    EXPECT_TRUE(mermaid.text_metrics && mermaid.emphasised_metrics);
    EXPECT_EQ(mermaid.text_options, nullptr);

    const auto plantuml = app::pipeline::sequence_layout_config(DiagramType::PlantumlSequence);
    EXPECT_EQ(plantuml.plantuml, 1);
    EXPECT_EQ(plantuml.markup, 1);
    EXPECT_TRUE(plantuml.is_plantuml());
}

TEST(SequenceLayoutConfig, SpacingsInFieldOrder) {
    const auto c = app::pipeline::sequence_layout_config(DiagramType::Sequence);
    // A value is matched to its field by position alone: the fourth number, 5, belongs to
    // spare_int_1.
    EXPECT_EQ((std::vector<int>{c.font_size, c.item_font_size, c.small_font_size, c.spare_int_1, c.spare_int_2,
                                c.spare_int_3}),
              (std::vector<int>{13, 11, 11, 5, 11, 14}));
    const std::vector<float> floats = {
        c.min_participant_width, c.participant_height, c.participant_gap, c.empty_fragment_height,
        c.participant_padding, c.line_height, c.activation_width, c.activation_nesting_offset, c.self_loop_height,
        c.message_label_padding, c.label_background_pad_x, c.label_background_pad_y, c.label_lift,
        c.message_label_min_height, c.label_gap, c.number_badge_min_width, c.number_badge_gap,
        c.number_badge_padding, c.fragment_padding, c.operand_spacing, c.fragment_bottom_padding,
        c.fragment_nesting_inset, c.fragment_tab_min_width, c.fragment_tab_height, c.item_label_padding,
        c.divider_padding, c.delay_padding, c.box_title_min_height, c.box_gap, c.box_nesting_padding,
        c.self_message_width, c.note_across_padding, c.margin, c.gate_arrow_length, c.short_arrow_length,
        c.spacer_height, c.divider_advance, c.delay_advance, c.title_min_height_factor, c.title_line_height,
        c.header_footer_line_height, c.title_header_gap, c.caption_line_height, c.legend_line_height,
        c.legend_padding, c.legend_gap};
    // The two lists must stay in step, 46 numbers for 46 fields: the thirteenth, 28, is label_lift
    // and the sixteenth, 7.8f, is number_badge_min_width. Vector equality compares the floats
    // exactly, so a changed default must be repeated here to the last digit.
    const std::vector<float> expected = {120, 40, 64, 32, 16, 16, 12, 7, 20, 16, 3, 0.5f, 28, 20, 6, 7.8f,
                                         6, 5, 8, 46, 6, 6, 40, 18, 8, 18, 20, 18, 4, 6, 40, 20, 16, 30, 12,
                                         25, 50, 50, 2.4f, 34, 20, 4, 20, 16, 10, 10};
    EXPECT_EQ(floats, expected);
}

}  // namespace

#include "app/pipeline/document_stages.hpp"
#include "tests/rebuild/rebuild_fixtures.hpp"

namespace app {
namespace {

// A sequence document is laid out by the sequence layout, in both notations.
TEST(SequenceLayoutRoad, SequenceDocumentsGetTheirLayout) {
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"/p/a.mmd", "sequenceDiagram\n    title Orders\n    Alice->>Bob: hello\n    Bob-->>Alice: hi\n"},
        {"/p/a.puml", "@startuml\ntitle Orders\nAlice -> Bob : hello\nBob --> Alice : hi\n@enduml\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto app = make_app_state();
        app->active_path = c.path;
        app->document_text.text = c.text;
        load_active_document(*app, app->active_path);
        layout_active_document(*app, {});
        const auto* sequence = std::get_if<SequenceState>(&app->diagram_state);
        // Fatal, because the lines below read through the pointer, and get_if yields null when the
        // state holds another alternative.
        ASSERT_NE(sequence, nullptr);
        ASSERT_EQ(sequence->layout.message_layouts.size(), 2u);
        EXPECT_EQ(sequence->layout.message_layouts[0].text, "hello");
        EXPECT_LT(sequence->layout.message_layouts[0].y, sequence->layout.message_layouts[1].y);
        ASSERT_NE(sequence->layout.participant("Bob"), nullptr);
        ASSERT_TRUE(sequence->layout.title.has_value());
        // With a title the content reaches above y = 0, so 0 can't be taken as the top of the
        // drawing.
        EXPECT_LT(sequence->layout.min_y, 0.0f);
    }
}

}  // namespace
}  // namespace app
