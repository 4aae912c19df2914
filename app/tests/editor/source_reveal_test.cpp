/*
 * Checks that selecting something in the diagram scrolls the source editor to the line that states
 * it. The first test covers the arithmetic of centring alone; the second runs the whole path, from
 * a key through the source index to a line, and from the measured line height to a scroll offset.
 * That path needs an index, a text measurer and an editor with a size, all of which the test
 * supplies by hand.
 */
#include "app/editor/source_reveal.hpp"

#include <string>

#include <gtest/gtest.h>

#include "app/reading/source_index.hpp"
#include "editor_fixture.hpp"
#include "ui2/text/text_measure.hpp"

namespace app {
namespace {

TEST(CentredLineOffset, CentresTheLineInsideTheText) {
    struct Case {
        int line;
        float visible;
        float max;
        float offset;
    };
    // Lines of 10 px: line 20 starts at 200 and is centred in 100 px at 155.
    const Case cases[] = {{20, 100, 1000, 155}, {0, 100, 1000, 0}, {2, 100, 1000, 0}, {99, 100, 500, 500},
                          {20, 100, -5, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(centred_line_offset(c.line, 10.0f, c.visible, c.max), c.offset) << c.line << " " << c.max;
    }
}

// A face measured at 12 px is 10 px high; heights follow the size the
// measurer is asked for.
class TenPixelLines final : public ui2::IUITextMeasure {
public:
    std::pair<float, float> measure(const ui2::text::SizedFont&, std::string_view text, ui2::text::TextWrap) override {
        return {static_cast<float>(text.size()) * 6.0f, 10.0f};
    }
    ui2::text::FontMetrics font_metrics(const ui2::text::SizedFont& font) override {
        ui2::text::FontMetrics metrics{};
        // The height scales with the requested size, 10 for 12 px and 5 for 6 px, so measuring at
        // a wrong size would shift the offsets.
        metrics.line_height = static_cast<float>(font.quantised_px) * 10.0f / 12.0f;
        return metrics;
    }
    std::span<const ui2::text::MeasuredLine> wrap_lines(const ui2::text::SizedFont&, std::string_view,
                                                        ui2::text::TextWrap,
                                                        std::vector<ui2::text::MeasuredLine>& out) override {
        return out;
    }
    ui2::text::CaretStops layout(const ui2::text::SizedFont&, std::string_view, ui2::text::TextWrap) override {
        return {};
    }
};

class SourceReveal : public ::testing::Test, public testing::EditorHarness {};

TEST_F(SourceReveal, ScrollsTheEditorToTheStatementOfTheSelection) {
    std::string text = "flowchart TD\n";
    for (int i = 0; i < 60; ++i) text += "    N" + std::to_string(i) + " --> N" + std::to_string(i + 1) + "\n";
    AppState& state = open(text);
    LineMap lines;
    for (int i = 0; i < 60; ++i) lines[i + 1] = "N" + std::to_string(i) + "->N" + std::to_string(i + 1);
    // Replaces the edge key on this line with a node key, which gives the node lookup below an
    // entry of its own.
    lines[41] = "N40";
    state.editor.source_index = SourceIndex::from_line_keys(lines);
    TenPixelLines measure;
    state.font_resources.set_text_measurer(&measure);
    ui2::Element* editor = ui.find_element(state.editor.element);
    editor->computed_size = {400.0f, 100.0f};
    ui2::TextInputTrait& field = input();
    field.max_scroll = {0.0f, 2000.0f};

    const int line = state.editor.source_index.key_lines.at("N40");
    reveal_node_in_source(state, ui, "N40");
    EXPECT_FLOAT_EQ(field.scroll_offset.y, static_cast<float>(line) * 10.0f - 45.0f);
    EXPECT_EQ(state.editor.revealed_key, "N40");
    EXPECT_EQ(state.editor.revealed_line, line);

    reveal_statement_in_source(state, ui, "N3->N4");
    EXPECT_EQ(state.editor.revealed_line, state.editor.source_index.key_lines.at("N3->N4"));

    // Holds the offset left by the edge statement; the failed lookups below are measured against
    // it.
    const float kept = field.scroll_offset.y;
    reveal_node_in_source(state, ui, "Nowhere");
    EXPECT_FLOAT_EQ(field.scroll_offset.y, kept) << "a name the text does not hold moves nothing";
    forget_revealed_node(state.editor);
    // -1 means that no line is revealed, since 0 is a real line.
    EXPECT_EQ(state.editor.revealed_line, -1);

    state.font_resources.set_text_measurer(nullptr);
    reveal_node_in_source(state, ui, "N50");
    EXPECT_FLOAT_EQ(field.scroll_offset.y, kept) << "no line geometry without a measurer";
}

}  // namespace
}  // namespace app
