#include "diagram/layout/class_box.hpp"

#include "diagram/classdiag/class_model.hpp"
#include "diagram/layout/text_block.hpp"

namespace diagram::layout {

namespace {

constexpr float kFirstLineHeight = 20.0f;

}  // namespace

std::pair<float, float> measure_label_lines(std::string_view text, const ITextMetrics& metrics, std::uint8_t format,
                                            RichTextCache* cache) {
    return measure_text_block(text, metrics, format, cache, kFirstLineHeight);
}

MetricsFn default_metrics_fn() { return thread_metrics_fn(ui2::text::FontRole::ui); }

namespace classdiag {

std::string note_layout_id(const diagram::classdiag::ClassNote& note, std::size_t index,
                           std::span<const diagram::classdiag::ClassNote> notes) {
    if (!note.alias.empty()) return std::string(diagram::classdiag::kNoteNodePrefix) + note.alias;
    return diagram::classdiag::note_key(note, index, notes);
}

}  // namespace classdiag

}  // namespace diagram::layout
