#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui2::assets {

enum class ReadStatus : std::int32_t { read = 0, not_found = 1, failed = 2 };

// The outcome of reading one asset.
struct ReadResult {
    ReadStatus status = ReadStatus::failed;
    std::vector<std::uint8_t> bytes;  // the content when read
    std::string error;                // the reason otherwise
};

}  // namespace ui2::assets
