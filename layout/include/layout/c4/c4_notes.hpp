#pragma once

// Notes of a C4 diagram: their sizes, their places in the built-in rows, and
// what an engine is told about them.

#include <string>
#include <unordered_set>

#include "diagram/c4/c4_model.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/c4/c4_engine_types.hpp"
#include "diagram/layout/c4_layout_tables.hpp"

namespace diagram {
class RichTextCache;
}

namespace diagram::layout::c4 {

// Side gaps, clearance step and step limit of a note beside its target.
inline constexpr float kNoteGap = 20.0f;
inline constexpr std::int32_t kNoteClearanceSteps = 64;

// Sizes every note into boxes, at (0, 0), measured as labels.
void measure_notes(C4PlacementTables& tables, const diagram::c4::C4DiagramModel& model, LabelTextFormat format,
                   RichTextCache* cache, const MetricsFn& metrics);

// Places every note beside its target, clear of the element boxes and of
// the notes before it; a note without target goes into a row below the
// rows, whose height is given.
void place_notes(C4PlacementTables& tables, const diagram::c4::C4DiagramModel& model, float rows_height);

// A node per note, its group membership, and an edge and an attachment for
// a note with a target.
void add_notes_to_layout_input(const diagram::c4::C4DiagramModel& model, const C4PlacementTables& tables,
                               const std::unordered_set<std::string>& group_ids, C4EngineInput& input);

// Keeps on one rank the external elements of one parent that only receive
// edges.
void add_external_sink_pairs(const diagram::c4::C4DiagramModel& model, C4EngineInput& input);

}  // namespace diagram::layout::c4
