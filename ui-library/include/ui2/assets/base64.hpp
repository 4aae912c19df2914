#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui2/assets/asset_provider.hpp"

namespace ui2::assets {

// Standard alphabet with "=" padding and no line breaks.
std::string encode_base64(const void* data, std::size_t size);

// Bytes of a "data:" URI (Base64 or percent-encoded), at most `byte_limit` of
// them. Any failure is status 2 with no bytes.
ReadResult decode_data_uri(std::string_view uri, uint64_t byte_limit);

}  // namespace ui2::assets
