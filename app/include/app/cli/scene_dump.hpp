#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "diagram/layout/layered_structure.hpp"
#include "layout/pipeline/column_pass.hpp"
#include "util/json.hpp"

namespace app::cli {

// "column_pass": the refit's moves, rounds and whether it ran out of rounds.
nlohmann::json column_pass_json(const diagram::layout::ColumnPassStats& report);

// "meta": the spacing the layout applied and the engine, with the SHA-256 of
// its compact text (without the digest itself) as "layout_sha256"; nothing
// when the digest cannot be computed.
std::optional<nlohmann::json> layout_meta_json(const diagram::layout::AppliedSpacing& spacing,
                                               std::string_view engine);

// Lower-case hexadecimal SHA-256 of the bytes; nothing when libcrypto fails.
std::optional<std::string> sha256_hex(std::string_view bytes);

// The router's scene of the active flowchart, routed again with a fresh
// column refitter, with "meta" and "column_pass". False with the reason in
// error when there is no such scene or the file cannot be written.
bool dump_scene_json(const AppState& app, const std::string& path, std::string& error, const std::string& source);

}  // namespace app::cli
