#pragma once

// Reads Mermaid "stateDiagram" / "stateDiagram-v2" text into a state model.
// The read never fails as a whole: what it cannot read becomes a diagnostic
// of the model, and a caller adopts the reading only when no diagnostic is
// an error.

#include <cstdint>
#include <span>
#include <string_view>

#include "diagram/statediag/state_model.hpp"

namespace diagram::parser::statediag {

// start_offset: characters to skip first (lines stay those of the whole
// text). line_claims: per 1-based line the caller's statement index or -1;
// a class or style statement on a claimed line fills the included fields.
diagram::statediag::StateDiagramModel parse_state_diagram(std::string_view text, std::int32_t start_offset,
                                                          std::string_view default_title,
                                                          std::span<const std::int32_t> line_claims = {});

// "top", "bottom".
std::span<const std::string_view> note_side_words() noexcept;
// "choice", "fork", "join".
std::span<const std::string_view> mermaid_stereotype_words() noexcept;

}  // namespace diagram::parser::statediag
