/*
 * Checks the measured sizes of transition labels against sizes taken straight from the text
 * measuring functions. A transition may have a label line, a second text measured as a box, or
 * both, and an edge whose transition has neither gets no entry. The input maps edge ids to
 * transition indexes, and the output is a list sorted by index and then by edge id. Expected sizes
 * are computed with the same fonts instead of being written down, so the tests do not depend on
 * exact glyph widths.
 */
#include "layout/routing/transition_label_measure.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagram/statediag/state_model.hpp"
#include "layout/pipeline/label_measure.hpp"

namespace {

using diagram::LabelTextFormat;
using diagram::layout::statediag::measure_transition_labels;
using diagram::layout::statediag::StateLayoutConfig;
using diagram::layout::statediag::transition_label_size;
using diagram::layout::statediag::TransitionLabelMeasure;
using diagram::statediag::StateDiagramModel;
using diagram::statediag::Transition;

// The tests tell transitions apart by their index in the model, so all of them can share the ends
// A and B.
Transition transition(std::string label, std::string text2 = {}) {
    Transition t;
    t.from = "A";
    t.to = "B";
    t.label = std::move(label);
    t.text2 = std::move(text2);
    return t;
}

// Gives the expected width and height of a label line at size 11, the size that the measuring asks
// for when the configuration supplies its own metrics.
std::pair<float, float> line(std::string_view text, LabelTextFormat format) {
    const auto& metrics = diagram::layout::thread_metrics(ui2::text::FontRole::ui, 11);
    return diagram::layout::measure_markup_text(metrics, format, text);
}

// Gives the expected size of the second text, using the default label metrics and a default
// configuration.
glm::vec2 box(std::string_view text, LabelTextFormat format) {
    const diagram::layout::LabelText label{text, format, &diagram::layout::default_label_metrics({}), nullptr};
    return diagram::layout::measure_label_box(label, {});
}

TEST(TransitionLabelMeasure, MeasuredInTransitionOrderThenEdgeId) {
    StateDiagramModel model;
    const std::string long_box = "a second text that needs a wider box than the least one";
    model.transitions = {transition("go"), transition(""), transition("x", long_box), transition("", "only box")};
    // Edge 7 names no transition; edge 9's transition has no text.
    const std::unordered_map<std::uint32_t, std::size_t> edges{{5, 2}, {4, 0}, {3, 0}, {9, 1}, {7, 99}, {11, 3}};
    StateLayoutConfig config;
    std::vector<TransitionLabelMeasure> out{TransitionLabelMeasure{}};  // cleared first
    measure_transition_labels(model, edges, config, out);

    const auto [go_w, go_h] = line("go", LabelTextFormat::Plain);
    const auto [x_w, x_h] = line("x", LabelTextFormat::Plain);
    const glm::vec2 long_size = box(long_box, LabelTextFormat::Plain);
    const glm::vec2 only_size = box("only box", LabelTextFormat::Plain);
    // If the measuring functions returned zero, the comparisons below could pass without proving
    // anything.
    ASSERT_GT(go_h, 0.0f);
    ASSERT_GT(long_size.x, 100.0f);
    const std::vector<TransitionLabelMeasure> expected = {
        {3, go_w, go_h, 0, 0},
        {4, go_w, go_h, 0, 0},
        {5, x_w, x_h, long_size.x, long_size.y},
        // No label line: no line height, so no gap opens above the box.
        {11, 0, 0, only_size.x, only_size.y},
    };
    // A wrong count must end the test here, because the loop indexes both vectors by the same i.
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].edge_id, expected[i].edge_id) << i;
        EXPECT_FLOAT_EQ(out[i].text_width, expected[i].text_width) << i;
        EXPECT_FLOAT_EQ(out[i].text_height, expected[i].text_height) << i;
        EXPECT_FLOAT_EQ(out[i].box_width, expected[i].box_width) << i;
        EXPECT_FLOAT_EQ(out[i].box_height, expected[i].box_height) << i;
    }
    // Without a label line the total size is that of the box alone, with nothing added for a gap.
    EXPECT_EQ(transition_label_size(out[3]), only_size);
}

TEST(TransitionLabelMeasure, TheLineFollowsTheNotationsEdgeFormat) {
    StateDiagramModel model;
    model.transitions = {transition("**bold** move")};
    const std::unordered_map<std::uint32_t, std::size_t> edges{{1, 0}};
    std::vector<TransitionLabelMeasure> out;
    using enum LabelTextFormat;
    // The grouped formats measure as one.
    const struct {
        LabelTextFormat notation, measured_as;
    } cases[] = {
        {Plain, Plain}, {Creole, Creole}, {MermaidClass, MermaidEr}, {MermaidEr, MermaidEr}, {MermaidState, MermaidEr}};
    for (const auto& c : cases) {
        StateLayoutConfig config;
        config.notation = c.notation;
        // The vector is reused between the cases, so the single entry expected below also relies
        // on each call clearing it.
        measure_transition_labels(model, edges, config, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_FLOAT_EQ(out[0].text_width, line("**bold** move", c.measured_as).first) << int(c.notation);
    }
    // The markup shows: the plain line is the widest.
    EXPECT_LT(line("**bold** move", MermaidEr).first, line("**bold** move", Plain).first);
}

TEST(TransitionLabelMeasure, TheLineUsesTheConfigurationsMetrics) {
    StateDiagramModel model;
    model.transitions = {transition("wider at twenty")};
    const std::unordered_map<std::uint32_t, std::size_t> edges{{1, 0}};
    StateLayoutConfig config;
    int asked = 0;
    // The return type is spelled out because a deduced one would drop the reference and return the
    // metrics by value.
    config.text_metrics = [&](int size) -> const diagram::layout::ITextMetrics& {
        asked = size;
        return diagram::layout::thread_metrics(ui2::text::FontRole::ui, 20);
    };
    std::vector<TransitionLabelMeasure> out;
    measure_transition_labels(model, edges, config, out);
    ASSERT_EQ(out.size(), 1u);
    // The request is still for size 11; the callback's answer is used as it comes, though it holds
    // metrics for size 20.
    EXPECT_EQ(asked, 11);
    const auto& big = diagram::layout::thread_metrics(ui2::text::FontRole::ui, 20);
    EXPECT_FLOAT_EQ(out[0].text_width,
                    diagram::layout::measure_markup_text(big, LabelTextFormat::Plain, "wider at twenty").first);
    // Being wider than the same line at size 11 rules out that the default metrics were used.
    EXPECT_GT(out[0].text_width, line("wider at twenty", LabelTextFormat::Plain).first);
}

}  // namespace
