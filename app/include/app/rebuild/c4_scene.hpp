#pragma once

// The C4 renderer reads a C4 state's text, label and containment tables
// from its drawn layout, beside the geometry. The tables live there only:
// the base layout holds none, and whatever replaces the drawn layout keeps
// them.

#include "diagram/layout/layout_result.hpp"

#include <utility>

namespace app::detail {

// Swaps the C4 tables of two layouts; nothing else.
void swap_c4_tables(diagram::layout::LayoutResult& a, diagram::layout::LayoutResult& b) noexcept;

// Runs `step` with the layout's C4 tables moved aside and puts them back
// after: a layout replaced in `step` keeps its tables, a copy made there
// holds none.
template <class Step>
void with_c4_tables_aside(diagram::layout::LayoutResult& layout, Step&& step) {
    diagram::layout::LayoutResult aside;
    swap_c4_tables(layout, aside);
    struct Restore {
        diagram::layout::LayoutResult& layout;
        diagram::layout::LayoutResult& aside;
        ~Restore() { swap_c4_tables(layout, aside); }
    } restore{layout, aside};
    std::forward<Step>(step)();
}

}  // namespace app::detail
