#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/cli/remote_image_fetch.hpp"
#include "ui2/assets/asset_provider.hpp"

namespace app::cli {

// The export's image reader: web images ("http://", "https://") fetched and
// waited for, each address once per export whatever its answer; data URIs
// decoded; other references read as local files, which the caller has
// already confined to the document's folder or project.
class ExportImageProvider final : public ui2::assets::IAssetProvider {
public:
    ExportImageProvider();

    bool exists(std::string_view id) const override;
    ui2::assets::ReadResult read_binary(std::string_view id) const override;
    ui2::assets::TextReadResult read_text(std::string_view id) const override;
    std::string local_path(std::string_view id, std::string* error) const override;

    std::size_t remote_reads() const { return remote_cache_.size(); }

private:
    RemoteImageFetcher fetcher_;
    mutable std::unordered_map<std::string, ui2::assets::ReadResult> remote_cache_;
};

bool is_http_reference(std::string_view reference);

}  // namespace app::cli
