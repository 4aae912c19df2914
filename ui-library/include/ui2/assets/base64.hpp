#pragma once

#include <cstddef>
#include <string>

namespace ui2::assets {

// Standard alphabet with "=" padding and no line breaks.
std::string encode_base64(const void* data, std::size_t size);

}  // namespace ui2::assets
