/*
 * Builds the sequence diagram layout settings for a diagram kind, taking text metrics from the UI
 * font in regular and bold upright form.
 */
#include "app/pipeline/sequence_layout_config.hpp"

#include "diagram/label_text_format.hpp"

namespace app::pipeline {

diagram::layout::seqdiag::SequenceLayoutConfig sequence_layout_config(diagram::DiagramType kind) {
    namespace dl = diagram::layout;
    dl::seqdiag::SequenceLayoutConfig config;
    config.text_metrics = dl::thread_metrics_fn(ui2::text::FontRole::ui);
    config.emphasised_metrics =
        dl::thread_metrics_fn(ui2::text::FontRole::ui, {ui2::text::FontWeight::Bold, ui2::text::FontSlant::Upright});
    config.markup = static_cast<std::uint8_t>(diagram::label_text_format_of_kind(kind));
    // Only the PlantUML sequence kind sets this flag; the label markup above is derived from the
    // kind separately.
    config.plantuml = kind == diagram::DiagramType::PlantumlSequence ? 1 : 0;
    config.text_options = nullptr;
    return config;
}

}  // namespace app::pipeline
