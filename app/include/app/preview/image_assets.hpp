#pragma once

#include <string>
#include <string_view>

#include "app/app_state.hpp"

namespace app {

// "http://" or "https://" followed by something.
bool is_remote_image_reference(std::string_view reference);

// The reference made readable: "project:/" against the project root, file:
// URIs and other local paths against the document's folder, all of them
// kept inside the project root or the document's folder (empty when they
// leave it); http, https and data references unchanged; any other scheme
// empty.
std::string resolve_asset_path(const AppState& state, std::string_view reference);

}  // namespace app
