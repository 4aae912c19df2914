#pragma once

// Kept lines between a text's trivia (by statement key) and a view's trivia
// (by model anchor).

#include <span>
#include <vector>

#include "app/bridge/statement_keys.hpp"
#include "diagram/text/trivia.hpp"
#include "model/fields/resolved_view.hpp"
#include "model/view_trivia.hpp"

namespace app::bridge {

// One entry per item, in order; an item whose key names nothing is kept at
// the end of the document.
std::vector<model::ViewTrivia> anchor_trivia_items(std::span<const diagram::text::TriviaEntry> items,
                                                   const TextNameIndex& index);
diagram::text::Trivia trivia_of_view(const model::ResolvedView& view);

}  // namespace app::bridge
