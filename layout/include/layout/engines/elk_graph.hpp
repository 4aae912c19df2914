#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"
#include "util/json.hpp"

namespace layout {

using ElkOptions = std::vector<std::pair<std::string, std::string>>;

// The layout request for the server: the root graph with its options, the
// groups as nested nodes, the other nodes, and the edges "e0", "e1", … in
// input order. The option pairs go into the root and every group and replace
// what the builder set. Throws nothing of its own.
nlohmann::json build_elk_graph(const LayoutInput& input, std::string_view algorithm, const ElkOptions& options);

// An answer nested deeper than the reader follows.
class ElkAnswerTooDeep : public std::runtime_error {
public:
    ElkAnswerTooDeep() : std::runtime_error("layout answer nested too deeply") {}
};

// Absolute node and group boxes, the answer's size, and one route per input
// edge ("e" + index; empty where the answer has none). An answer that is not
// an object gives an empty complete output without routes. Values of the
// wrong type raise the JSON library's type errors; nesting deeper than the
// reader follows raises ElkAnswerTooDeep.
LayoutOutput read_elk_layout(const nlohmann::json& answer, int edge_count);

}  // namespace layout
