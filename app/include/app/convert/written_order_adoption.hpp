#pragma once

// Bringing a view's stored statement order in line with the order its
// printed text writes.

#include <memory>
#include <string>

#include "diagram/text/dialect.hpp"
#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

// The command that gives the view the order printing writes; null for an
// unknown view, a view that cannot be printed in the dialect, or one that
// already has that order.
std::unique_ptr<model::command::ICanonicalCommand> make_adopt_written_order_command(
    const model::CanonicalDocument& document, const std::string& view_id, diagram::text::Dialect dialect,
    const model::ResolveScope& scope);

// The same command, applied to the document before it is returned.
std::unique_ptr<model::command::ICanonicalCommand> adopt_written_order(model::CanonicalDocument& document,
                                                                       const std::string& view_id,
                                                                       diagram::text::Dialect dialect,
                                                                       const model::ResolveScope& scope);

}  // namespace app
