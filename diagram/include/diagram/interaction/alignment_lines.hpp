#pragma once

// Lines a node drag snaps to and draws as guides.

#include <cstdint>
#include <vector>

namespace diagram::interaction {

enum class GuideKind : std::uint8_t { horizontal = 0, vertical = 1 };

// Of a vertical line the position is an x and start and end are ys; of a
// horizontal one the other way round.
struct GuideLine {
    GuideKind kind = GuideKind::horizontal;
    float position = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    std::int32_t tag = 0;  // carried unchanged
};

// One line of the candidates: its position and its extent along itself.
struct AlignmentLine {
    float position = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
};

struct AlignmentLines {
    std::vector<AlignmentLine> vertical;
    std::vector<AlignmentLine> horizontal;
};

}  // namespace diagram::interaction
