#pragma once

// Which states the PlantUML state text introduces through transitions alone,
// and whether a state still needs a declaration statement of its own.

#include <string>
#include <unordered_set>

#include "diagram/statediag/state_model.hpp"

namespace diagram::statediag {

// Whether a bare id would lose something of the state: a label other than
// the id, colours (the text colour too), a line style, a kind or stereotype, the frame figure.
bool has_decorations(const StateInfo& state);

struct ImplicitDeclarations {
    // States that a transition written in their own scope introduces.
    std::unordered_set<std::string> ids;
    // The one plain state kept declared when every state would be implicit.
    std::string keep_id;

    bool needs_declaration(const StateInfo& state) const;
};

ImplicitDeclarations collect_implicit_declarations(const StateDiagramModel& model);

}  // namespace diagram::statediag
