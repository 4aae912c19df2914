/*
 * Runs a layout kernel and combines its answer with the node overrides. Locked nodes are taken out
 * of the input before the kernel runs and put back at their fixed positions afterwards, and edge
 * results are moved from the reduced numbering to the caller's. Then the other overrides are
 * applied, group frames are refitted, and the size is taken last because it depends on the final
 * node boxes. A kernel status other than complete ends the work early.
 */
#include "layout/engines/layered_driver.hpp"

#include <algorithm>
#include <string>

#include "app/log_message.hpp"
#include "layout/engines/group_frames.hpp"
#include "layout/engines/node_overrides.hpp"
#include "util/json.hpp"

namespace layout {

namespace {

// A kernel that reads a JSON answer (the ELK server's) can meet values of the
// wrong type; that is the server's failure, not the program's.
LayoutOutput run_kernel(const LayoutKernel& kernel, const LayoutInput& input) {
    // Only JSON exceptions become a failed status; others pass on to the caller.
    try {
        return kernel(input);
    } catch (const nlohmann::json::exception& e) {
        app::log_message(app::kLogWarn, std::string("layout answer not readable: ") + e.what());
        return LayoutOutput::empty(LayoutStatus::failed);
    }
}

// Moves each list entry i to position origin[i] of a list of n entries.
template <typename T>
std::vector<T> spread(std::vector<T>& from, const std::vector<std::size_t>& origin, std::size_t n, T blank) {
    // Positions that no entry maps to keep `blank`: with origin {0, 2} and n = 3, entries 0 and 1
    // land at 0 and 2, and position 1 stays blank. The entries of `from` are moved out, so callers
    // overwrite it with the result.
    std::vector<T> to(n, blank);
    const std::size_t count = std::min(origin.size(), from.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (origin[i] < n) to[origin[i]] = std::move(from[i]);
    }
    return to;
}

void reindex_to_caller_edges(LayoutOutput& output, const std::vector<std::size_t>& origin, std::size_t edge_count) {
    // An empty list stays empty instead of turning into a list of blank routes.
    if (!output.edge_routes.empty()) output.edge_routes = spread(output.edge_routes, origin, edge_count, Polyline{});
    if (!output.layered_data) return;
    auto& data = *output.layered_data;
    data.edge_paths = spread(data.edge_paths, origin, edge_count, Polyline{});
    data.edge_label_sizes = spread(data.edge_label_sizes, origin, edge_count, glm::vec2(0.0f));
    for (auto& route : data.indexed_routes) {
        // These routes carry their own edge index, so the number is rewritten in place; one
        // outside `origin` is left alone.
        if (route.edge_index >= 0 && static_cast<std::size_t>(route.edge_index) < origin.size()) {
            route.edge_index = static_cast<std::int64_t>(origin[static_cast<std::size_t>(route.edge_index)]);
        }
    }
}

}  // namespace

LayoutOutput layout_with_kernel(const LayoutInput& input, const NodeOverrideMap& overrides,
                                const LayoutKernel& kernel) {
    if (input.nodes.empty()) return LayoutOutput::empty(LayoutStatus::complete);

    const LockedNodes locked = collect_locked_nodes(input, overrides);
    LayoutOutput output;
    // With every node locked there is nothing for the kernel to place, so it is not called.
    if (locked.size() == input.nodes.size()) {
        place_locked_nodes(output, input, overrides, locked);
        refit_groups_around_locked_nodes(output, input, locked);
        output.size = output.content_size();
        return output;
    }
    if (locked.empty()) {
        output = run_kernel(kernel, input);
    } else {
        ReducedLayoutInput reduced = input_without_locked_nodes(input, locked);
        output = run_kernel(kernel, reduced.input);
        if (output.status != LayoutStatus::complete) return output;
        reindex_to_caller_edges(output, reduced.edge_origin, input.edges.size());
        place_locked_nodes(output, input, overrides, locked);
    }
    if (output.status != LayoutStatus::complete) return output;

    apply_node_overrides(output, overrides, locked);
    refit_groups_around_locked_nodes(output, input, locked);
    // Without overrides the boxes are the kernel's own, and so is the size.
    if (!overrides.empty()) output.size = output.content_size();
    return output;
}

}  // namespace layout
