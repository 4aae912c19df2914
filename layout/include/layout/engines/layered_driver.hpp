#pragma once

#include <functional>

#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"

namespace layout {

// Lays out an input and nothing else: a kernel never sees overrides.
using LayoutKernel = std::function<LayoutOutput(const LayoutInput&)>;

// Runs the kernel at most once around the user's overrides: locked nodes
// stay out of the run and are put back at their stored places, the other
// overrides move and resize the kernel's boxes, group frames grow around
// locked nodes, and what the kernel indexed by its own edge list is indexed
// by the caller's. A kernel output that is not complete comes back as it is.
// A kernel whose answer held JSON values of unexpected types gives a failed
// output; any other error of the kernel passes.
LayoutOutput layout_with_kernel(const LayoutInput& input, const NodeOverrideMap& overrides,
                                const LayoutKernel& kernel);

}  // namespace layout
