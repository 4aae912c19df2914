#pragma once
// The row groups of a PlantUML gantt chart: titles, bars, shared rows and
// the shaded days off of a resource group.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "layout/gantt/gantt_timing.hpp"
#include "layout/gantt/puml_scale.hpp"

#include <vector>

namespace diagram::layout::gantt {

struct PumlRowsResult {
    float bottom = 0.0f;
    std::vector<float> row_centres;  // one per task reference, in row order
};

// Appends to result.sections and result.section_titles only.
PumlRowsResult place_plantuml_rows(const diagram::gantt::GanttDiagramModel& model,
                                   const std::vector<GanttRowGroup>& groups,
                                   const std::vector<GanttTaskTiming>& timings, const GanttTimeScale& scale,
                                   const PumlTimeAxis& axis, float y, const GanttLayoutConfig& config,
                                   GanttLayoutResult& result);

}  // namespace diagram::layout::gantt
