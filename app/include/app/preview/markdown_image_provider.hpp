#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "ui2/assets/asset_provider.hpp"

namespace app {

class NativeImageIo;

// The application's image reader. Synchronous reads decode data: URIs and
// read local files; web images ("http://", "https://") are refused there and
// read only through read_async. References are taken as they come: callers
// confine document paths first (resolve_asset_path).
class MarkdownImageAssetProvider : public ui2::assets::IAssetProvider {
public:
    using Completion = std::function<void(ui2::assets::ReadResult)>;

    static constexpr std::uint64_t data_uri_limit = 64u << 20;

    MarkdownImageAssetProvider();
    ~MarkdownImageAssetProvider() override;
    MarkdownImageAssetProvider(const MarkdownImageAssetProvider&) = delete;
    MarkdownImageAssetProvider& operator=(const MarkdownImageAssetProvider&) = delete;

    bool exists(std::string_view id) const override;
    ui2::assets::ReadResult read_binary(std::string_view id) const override;
    ui2::assets::TextReadResult read_text(std::string_view id) const override;
    std::string local_path(std::string_view id, std::string* error) const override;

    // This provider's own synchronous answer, whatever a derived reader adds.
    ui2::assets::ReadResult read(std::string_view id) const;

    // Queues the read and returns at once; the completion runs later, once,
    // on a reader thread. Reads still queued when the provider goes are
    // dropped uncalled.
    void read_async(std::string reference, Completion completion) const;

private:
    // Made on the first asynchronous read, so that synchronous readers never
    // start threads or load the web library.
    mutable std::mutex reader_mutex_;
    mutable std::unique_ptr<NativeImageIo> reader_;
};

}  // namespace app
