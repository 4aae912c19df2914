#pragma once

#include "app/app_state.hpp"

namespace app {

class IDiagramViewBehavior;

// Which handles the single selected node shows.
struct SelectionAdornments {
    bool corners = false;  // resize corners
    bool ports = false;    // connection ports
};

// None without a behaviour, unless exactly one node is selected, and while a
// connect drag is armed or active. A container subgraph of a graph-based
// diagram gets corners when the behaviour frames it, never ports; any other
// node what the behaviour offers.
SelectionAdornments selection_adornments(const AppState& app, const IDiagramViewBehavior* behavior);

}  // namespace app
