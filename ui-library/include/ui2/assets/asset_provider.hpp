#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/assets/read_result.hpp"

namespace ui2::assets {

struct TextReadResult {
    int32_t status = 0;
    std::string text;
    std::string error;
};

struct NormalizedAssetId {
    bool ok = false;
    std::string value;
    std::string error;
};

// Assets shipped with the program, looked up by relative id.
class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;
    virtual bool exists(std::string_view id) const = 0;
    virtual ReadResult read_binary(std::string_view id) const = 0;
    virtual TextReadResult read_text(std::string_view id) const = 0;
    // The readable file behind `id`, or empty with the reason in `error`.
    virtual std::string local_path(std::string_view id, std::string* error) const = 0;
};

// Cleans an id into slash-separated segments below the asset root; ".."
// segments are refused. http(s) URLs pass unchanged.
NormalizedAssetId normalize_asset_id(std::string_view id);

}  // namespace ui2::assets
