#pragma once

// The size of an ER entity drawn as a table: a header band with its title
// and one row per attribute, split into type, name, keys and comment cells.

#include <array>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/mermaid/er_reader.hpp"

namespace diagram::layout::erdiag {

// The fixed numbers entity boxes are measured with, and the engine spacing
// the layout input of an ER run takes.
struct ErBoxStyle {
    std::array<float, 4> engine_spacing{35.0f, 42.0f, 0.0f, 8.0f};  // node, layer, grid, edge label pad
    float header_height = 32.0f;
    float row_height = 18.0f;
    float min_width = 160.0f;
    float cell_padding = 10.0f;  // on each side of every cell text and of the title
    MetricsFn metrics;           // by font size; always set before measuring
    int name_font_size = 13;
    int attribute_font_size = 12;
    int key_font_size = 10;
    int label_font_size = 11;  // relationship labels
};

// Width and height of the box, and the widths of its type, name, keys and
// comment columns with their padding; keys and comment are 0 when no row
// has that cell.
struct ErBoxSize {
    float width = 0.0f;
    float height = 0.0f;
    std::array<float, 4> columns{};
};

// The calling thread's metrics of the user interface font.
MetricsFn er_text_metrics_fn();

// The box of the entity: columns as wide as their widest cell, the box as
// wide as the largest of its title, the minimum and the columns (the name
// column takes what is left over when the entity has rows).
ErBoxSize measure_entity_box(const diagram::erdiag::ErEntity& entity, const ErBoxStyle& style);

}  // namespace diagram::layout::erdiag
