#pragma once

#include <string>
#include <string_view>

namespace app::project {

// Replaces the file at path with text on the local disk; false when the
// path is empty or the file could not be written.
bool write_local_document(const std::string& path, std::string_view text);

}  // namespace app::project
