/*
 * Maps the numbers 1, 2 and 3 to bt, lr and rl; every other number gives tb.
 */
#include "lumaret/layout/entry/layered_records.hpp"

namespace lumaret::layout {

std::string_view rankdirOf(std::int32_t direction) {
    switch (direction) {
        case 1: return "bt";
        case 2: return "lr";
        case 3: return "rl";
        default: return "tb";
    }
}

}  // namespace lumaret::layout
