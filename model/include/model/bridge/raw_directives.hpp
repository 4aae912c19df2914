#pragma once

// The raw directives of a reading and of a view: directives the model has
// no structure for, kept by id ("d1", "d2", ...) with their text and dialect.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagram/text/dialect.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/view_trivia.hpp"

namespace app::bridge {

// One directive per text, in order; the id is "d" and the 1-based position.
std::vector<model::RawDirective> make_raw_directives(std::vector<std::string> texts, diagram::text::Dialect dialect);

// The view's raw directives as they stand; empty when the view has none.
std::span<const model::RawDirective> raw_directives_of(const model::ResolvedView& view);
std::vector<model::RawDirective> copy_raw_directives(const model::ResolvedView& view);
// Ids in order; empty without a list.
std::vector<std::string> raw_directive_ids(const std::vector<model::RawDirective>* directives);

}  // namespace app::bridge
