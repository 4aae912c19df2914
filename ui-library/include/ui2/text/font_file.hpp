#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ui2::text {

// The whole file, loaded once per process (mapped where the file allows it)
// and kept for its rest; any thread may
// call. A file that cannot be read gives an empty span (and, the first time, a
// warning).
std::span<const std::uint8_t> read_font_file(const std::string& path);

}  // namespace ui2::text
