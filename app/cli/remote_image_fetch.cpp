/*
 * Fetches an image by URL and blocks until it arrives, fails or times out, turning the
 * asynchronous reader into a plain call. Nothing is cached, so each call reads again.
 */
#include "app/cli/remote_image_fetch.hpp"

#include <chrono>
#include <future>

#include "app/export/native_image_io.hpp"

namespace app::cli {

struct RemoteImageFetcher::Reader {
    NativeImageIo io{[](std::string_view) {
        return ui2::assets::ReadResult{ui2::assets::ReadStatus::failed, {}, "not a web image"};
    }};
};

RemoteImageFetcher::RemoteImageFetcher() : reader_(std::make_unique<Reader>()) {}
RemoteImageFetcher::~RemoteImageFetcher() = default;

ui2::assets::ReadResult RemoteImageFetcher::fetch(const std::string& url) const {
    // Past the reader's own connect and transfer limits, with room to spare.
    constexpr auto kLongestWait = std::chrono::milliseconds(NativeImageIo::connect_timeout_ms +
                                                            NativeImageIo::transfer_timeout_ms + 5000);
    // Shared with the callback, which may still run after a timed-out fetch has returned.
    auto promise = std::make_shared<std::promise<ui2::assets::ReadResult>>();
    std::future<ui2::assets::ReadResult> answer = promise->get_future();
    reader_->io.read_async(url, [promise](ui2::assets::ReadResult result) {
        promise->set_value(std::move(result));
    });
    // Leaves the callback as the only owner. If the reader discards it uncalled, the promise
    // breaks and get() throws at once; with a reference kept here, the wait would last its full
    // length.
    promise.reset();
    if (answer.wait_for(kLongestWait) != std::future_status::ready) return {ui2::assets::ReadStatus::failed, {}, "image read timed out"};
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return {ui2::assets::ReadStatus::failed, {}, "image read was dropped"};
    }
}

}  // namespace app::cli
