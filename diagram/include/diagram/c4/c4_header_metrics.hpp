#pragma once

// Line bands of a boundary header at font size 12, measured once per thread
// with the thread's default text metrics.

namespace diagram::c4 {

struct BoundaryHeaderMetrics {
    float padding = 6.0f;
    float label_line_height = 0.0f;
    float type_line_top = 0.0f;  // padding + label_line_height
    float type_line_height = 0.0f;
    float height = 0.0f;  // both lines and the padding above and below
};

// The calling thread's header metrics; the same reference on every call.
const BoundaryHeaderMetrics& default_boundary_header_metrics();

}  // namespace diagram::c4
