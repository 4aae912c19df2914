#include "app/cli/export_image_provider.hpp"

#include <chrono>
#include <future>
#include <memory>

#include "app/export/native_image_io.hpp"

namespace app::cli {

namespace {

// Past the reader's own connect and transfer limits, with room to spare.
constexpr auto kLongestWait =
    std::chrono::milliseconds(NativeImageIo::connect_timeout_ms + NativeImageIo::transfer_timeout_ms + 5000);

}  // namespace

bool is_http_reference(std::string_view reference) {
    return reference.starts_with("http://") || reference.starts_with("https://");
}

ExportImageProvider::ExportImageProvider() = default;

std::size_t ExportImageProvider::remote_reads() const {
    std::lock_guard<std::mutex> lock(cache_mutex_);
    return remote_cache_.size();
}

ui2::assets::ReadResult ExportImageProvider::read_binary(std::string_view id) const {
    if (!is_http_reference(id)) return read(id);
    // One reader at a time: a second read of an address waits for the first.
    std::lock_guard<std::mutex> lock(cache_mutex_);
    if (const auto found = remote_cache_.find(std::string(id)); found != remote_cache_.end()) return found->second;

    auto promise = std::make_shared<std::promise<ui2::assets::ReadResult>>();
    std::future<ui2::assets::ReadResult> answer = promise->get_future();
    read_async(std::string(id), [promise](ui2::assets::ReadResult result) { promise->set_value(std::move(result)); });
    // A read the reader drops breaks the promise instead of hanging.
    promise.reset();
    ui2::assets::ReadResult result;
    if (answer.wait_for(kLongestWait) != std::future_status::ready) {
        result = {ui2::assets::ReadStatus::failed, {}, "image read timed out"};
    } else {
        try {
            result = answer.get();
        } catch (const std::future_error&) {
            result = {ui2::assets::ReadStatus::failed, {}, "image read was dropped"};
        }
    }
    return remote_cache_.emplace(std::string(id), std::move(result)).first->second;
}

}  // namespace app::cli
