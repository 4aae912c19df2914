#pragma once

// Where each statement of a text stands, in the text's keys and in model
// terms, and the body section of PlantUML and setting statements in a view.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/statement_keys.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/text/body_plan_tables.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app::bridge {

// Empty for none and for an object the text cannot name.
std::string statement_key_of_object(const TextNameIndex& index, const model::ObjectRef& object);
model::ObjectRef object_for_statement_key(const TextNameIndex& index, std::string_view key);

std::optional<model::StatementPlacement> placement_from_keys(const diagram::text::StatementPlace& place,
                                                             const TextNameIndex& index);
// Places whose statement has no anchor are dropped.
std::vector<model::StatementPlacement> placements_from_keys(std::span<const diagram::text::StatementPlace> places,
                                                            const TextNameIndex& index);
// Placements whose statement has no key in the text are dropped.
std::vector<diagram::text::StatementPlace> placements_to_keys(const model::ResolvedView& view);

// The section of a statement key in the view, for the text planner. Reads the
// view on every call: it must not outlive the view.
using PlacedStatements = std::function<std::optional<std::uint8_t>(std::string_view)>;
PlacedStatements placed_statements_of(const model::CanonicalDocument& document, const model::View& view);

}  // namespace app::bridge

namespace diagram::plantuml {

// 6 for the "legend" setting key, 5 for "lay" and digits, else nothing.
std::optional<std::uint8_t> setting_key_section(std::string_view key);

}  // namespace diagram::plantuml
