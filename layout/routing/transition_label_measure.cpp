/*
 * Measures the texts of state transitions for the edges that draw them, giving one record per edge
 * whose transition has a label or a second text. The edges are first filtered and put in a fixed
 * order, then each text is measured in its own way: the label as a markup line, text2 as a label
 * box. The output vector is cleared first, so earlier contents are lost.
 */
#include "layout/routing/transition_label_measure.hpp"

#include <algorithm>
#include <utility>

#include "diagram/label_text_format.hpp"
#include "diagram/statediag/state_model.hpp"
#include "layout/pipeline/label_measure.hpp"

namespace diagram::layout::statediag {

namespace {

bool carries_text(const diagram::statediag::Transition& transition) {
    return !transition.label.empty() || !transition.text2.empty();
}

}  // namespace

void measure_transition_labels(const diagram::statediag::StateDiagramModel& model,
                               const std::unordered_map<std::uint32_t, std::size_t>& edge_transition,
                               const StateLayoutConfig& config, std::vector<TransitionLabelMeasure>& out) {
    out.clear();
    std::vector<std::pair<std::size_t, std::uint32_t>> labelled;
    for (const auto& [edge, index] : edge_transition) {
        // An index past the end of the transitions is dropped here, so the loop below can index
        // the model without a check.
        if (index < model.transitions.size() && carries_text(model.transitions[index])) labelled.emplace_back(index, edge);
    }
    // The map has no defined iteration order. Sorting by transition index, then by edge id, makes
    // the output order repeatable.
    std::sort(labelled.begin(), labelled.end());

    const ITextMetrics& line_metrics = metrics_for_size(config.text_metrics, ui2::text::FontRole::ui, kDefaultLabelFontSize);
    const ITextMetrics& box_metrics = default_label_metrics({});
    const LabelTextFormat line_format = collapse_text_format(config.notation);
    out.reserve(labelled.size());
    for (const auto& [index, edge] : labelled) {
        const diagram::statediag::Transition& transition = model.transitions[index];
        TransitionLabelMeasure measure;
        measure.edge_id = edge;
        // Without a line no gap opens above the box; a label box has a least
        // size, so only a second text gets one.
        if (!transition.label.empty()) {
            std::tie(measure.text_width, measure.text_height) =
                measure_markup_text(line_metrics, line_format, transition.label);
        }
        if (!transition.text2.empty()) {
            const LabelText box{transition.text2, config.notation, &box_metrics, nullptr};
            const glm::vec2 size = measure_label_box(box, NodeShapeGeometry{});
            measure.box_width = size.x;
            measure.box_height = size.y;
        }
        out.push_back(measure);
    }
}

}  // namespace diagram::layout::statediag
