#pragma once

#include <string>

namespace lumaret::layout {

// Asks the ordering to keep `first` left of `second` in their rank; width
// and height are the label box of the flat edge it came from (0 when none).
struct OrderConstraint {
    std::string first;
    std::string second;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const OrderConstraint&) const = default;
};

}  // namespace lumaret::layout
