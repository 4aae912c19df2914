#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/preview/markdown_image_provider.hpp"

namespace app::cli {

// The export's image reader: web images ("http://", "https://") are read
// through the asynchronous reader and waited for, each address once per
// export whatever its answer; everything else as the application reads it.
class ExportImageProvider final : public MarkdownImageAssetProvider {
public:
    ExportImageProvider();

    ui2::assets::ReadResult read_binary(std::string_view id) const override;

    std::size_t remote_reads() const;

private:
    mutable std::mutex cache_mutex_;
    mutable std::unordered_map<std::string, ui2::assets::ReadResult> remote_cache_;
};

bool is_http_reference(std::string_view reference);

}  // namespace app::cli
