#pragma once

// Column widths of preview tables: natural widths shrunk to fit, or the
// user's dragged proportions kept as fractions, applied as Fixed widths to
// every cell of a column and passed on to wrapping labels inside.

#include <cstdint>
#include <vector>

namespace ui2 {

class UIContext;

// Makes the element's width Fixed w (no change within 0.5) and passes the
// inner width to wrapping labels below it. True when anything changed.
bool set_fixed_width(UIContext& ctx, uint32_t id, float w);
// Only the wrap-width pass, for an element whose size is managed elsewhere.
bool propagate_wrap_width(UIContext& ctx, uint32_t id, float width);

namespace md {

inline constexpr float kMinColumnWidth = 48.0f;

struct TableLayout {
    uint32_t table = 0;
    uint32_t header_row = 0;  // split container of the header cells
    std::vector<uint32_t> header_cells;
    std::vector<std::vector<uint32_t>> rows;  // body cells per row; rows may be short
    std::vector<float> natural_widths;
    float last_width = 0.0f;
    bool fitted = false;
    std::vector<float> min_widths;  // missing entries: none
};

std::vector<float> shrink_to_fit_widths(const std::vector<float>& natural, const std::vector<float>& minimums,
                                        float available, float floor);
std::vector<float> distribute_by_weights(const std::vector<float>& weights, const std::vector<float>& minimums,
                                         float available, float floor);
// Fits the table to its element's width; fractions become the user's
// proportions once a column border was dragged. True when a width changed.
bool fit_table_columns(UIContext& ctx, TableLayout& table, std::vector<float>& fractions);

}  // namespace md
}  // namespace ui2
