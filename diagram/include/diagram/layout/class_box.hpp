#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "diagram/layout/text_metrics.hpp"

namespace diagram::classdiag {
struct ClassNote;
}

namespace diagram::layout {

// (height, width) of a label whose first line is 20 high.
std::pair<float, float> measure_label_lines(std::string_view text, const ITextMetrics& metrics, std::uint8_t format,
                                            RichTextCache* cache);

// The metrics of the ui font role at a size, for the calling thread.
MetricsFn default_metrics_fn();

namespace classdiag {

// "__note_" and the alias; without an alias, the note's key among notes.
std::string note_layout_id(const diagram::classdiag::ClassNote& note, std::size_t index,
                           std::span<const diagram::classdiag::ClassNote> notes);

}  // namespace classdiag

}  // namespace diagram::layout
