#pragma once

#include <cstdint>

namespace layout {

// same_rank: both ends share a rank; before: the first comes before the
// second along the flow. Shared by the layout input and the layered layout.
enum class RankConstraintKind : std::int32_t { same_rank = 0, before = 1 };

}  // namespace layout
