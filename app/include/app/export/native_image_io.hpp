#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui2/assets/read_result.hpp"

namespace app {

// Reads images off the caller's thread: http and https references on one
// libcurl multi thread, everything else through the read function on two
// reader threads. Callbacks run on those threads, at most once per request;
// requests still pending when the service is destroyed get none.
class NativeImageIo {
public:
    using ReadFunction = std::function<ui2::assets::ReadResult(std::string_view reference)>;
    using Callback = std::function<void(ui2::assets::ReadResult)>;

    static constexpr std::size_t max_body_bytes = 64u << 20;
    static constexpr long max_redirects = 8;
    static constexpr long connect_timeout_ms = 10000;
    static constexpr long transfer_timeout_ms = 30000;

    // Throws std::runtime_error when libcurl cannot be set up.
    explicit NativeImageIo(ReadFunction read);
    ~NativeImageIo();
    NativeImageIo(const NativeImageIo&) = delete;
    NativeImageIo& operator=(const NativeImageIo&) = delete;

    void read_async(std::string reference, Callback callback);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace app
