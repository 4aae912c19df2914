#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/engines/layout_engine.hpp"

// Graphviz's JSON rendering read back in layout coordinates (points, y down).
namespace layout {

struct GraphvizEdge {
    std::string tail;  // node names
    std::string head;
    std::vector<glm::vec2> points;  // curves already flattened; may be empty
};

struct GraphvizLayout {
    bool failed = false;  // the text is unusable; everything else is empty
    std::unordered_map<std::string, NodeBox> nodes;      // by DOT node name
    std::unordered_map<std::string, GroupBox> clusters;  // by name without "cluster_"
    std::vector<GraphvizEdge> edges;                     // in the order of the JSON
};

// Never throws for text that is not JSON. A member that Graphviz always
// writes with one type but that holds another makes the read fail, and so
// does text nested deeper than util::JsonScanner's bound.
GraphvizLayout read_graphviz_json(std::string_view text);

// Up to max_count numbers separated by runs of spaces and commas; a place
// where no number can be read counts as 0 and ends the scan.
std::size_t parse_float_list(std::string_view text, float* out, std::size_t max_count);

// Cubic Bezier control points (a start and three per segment) as a polyline
// within half a point of the curve; any other count comes back unchanged.
std::vector<glm::vec2> flatten_bezier_path(const std::vector<glm::vec2>& points);
void flatten_bezier_segment(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, int depth,
                            std::vector<glm::vec2>& out);
float point_segment_distance(glm::vec2 point, glm::vec2 a, glm::vec2 b);

}  // namespace layout
