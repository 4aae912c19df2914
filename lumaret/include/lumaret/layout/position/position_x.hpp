#pragma once

#include <string>
#include <unordered_map>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout::position {

using Coordinates = std::unordered_map<std::string, double>;
// Coordinates per alignment key "ul", "ur", "dl", "dr".
using AlignmentTable = std::unordered_map<std::string, Coordinates>;

// The x of every ranked node's centre: four block alignments (up or down,
// left or right), shifted onto the narrowest, combined as the mean of the
// two middle values, or the one alignment the graph label's align names
// (any letter case). An align naming none of the four throws
// std::out_of_range.
Coordinates positionX(const Graph& g);

// The key whose nodes span the smallest width, earlier keys winning ties;
// empty when the table holds none of the four.
std::string narrowestAlignment(const Graph& g, const AlignmentTable& table);

// Moves the left alignments onto the reference's smallest x and the right
// ones onto its largest. The reference must be one of the table's entries.
void shiftToNarrowest(AlignmentTable& table, const Coordinates& reference);

Coordinates balanceAlignments(const AlignmentTable& table, const std::string& align);

}  // namespace lumaret::layout::position
