#pragma once

// What is selected on the canvas: nodes, or one edge.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace app {

struct CanvasSelection {
    std::set<std::string> nodes;        // element ids
    std::optional<std::string> edge;    // relationship id
    std::uint64_t changes = 0;          // counts every change

    void clear() {
        if (nodes.empty() && !edge) return;
        nodes.clear();
        edge.reset();
        ++changes;
    }
};

}  // namespace app
