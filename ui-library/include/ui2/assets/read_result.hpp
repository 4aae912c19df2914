#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui2::assets {

// The codes of the file system's status: read 0 (Ok), not_found 1, failed 2
// (an I/O error).
enum class ReadStatus : std::int32_t { read = 0, not_found = 1, failed = 2 };

// The outcome of reading one asset.
struct ReadResult {
    ReadStatus status = ReadStatus::read;
    std::vector<std::uint8_t> bytes;  // the content when read
    std::string error;                // the reason otherwise
};

}  // namespace ui2::assets
