#pragma once

// A recorded command taken back as a change of its own.

#include <memory>

#include "model/command/canonical_command.hpp"

namespace model::command {

// Wraps a clone of forward whose apply is forward's revert and whose revert
// is forward's apply, labelled "Undo " + forward's label. It reports
// forward's layout impact and affected ids, and no removed ids.
std::unique_ptr<ICanonicalCommand> make_inverse_registry_command(const ICanonicalCommand& forward);

}  // namespace model::command
