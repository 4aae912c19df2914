#pragma once

#include <string>
#include <string_view>

namespace ui2::assets {

// Folder of the running executable, without a trailing slash, read once. A
// failed read of the executable link throws std::filesystem::filesystem_error
// (and is tried again on the next call).
std::string base_directory();

// base_directory() / "assets" / relative; not normalised or checked.
std::string asset_path(std::string_view relative);

}  // namespace ui2::assets
