/*
 * Reads images by reference and hands the results to callbacks on worker threads. read_async sorts
 * a request by its prefix: http and https references go to one thread that runs the transfers on a
 * libcurl multi handle, and the rest go to two threads that call the supplied ReadFunction. The
 * mutex guards the two queues, and callbacks run with it released, so a callback may call
 * read_async. A callback must not destroy the NativeImageIo, because the destructor joins the
 * thread the callback runs on. Requests still queued at destruction are dropped without a
 * callback.
 */
#include "app/export/native_image_io.hpp"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "util/symbol_binder.hpp"

namespace app {

namespace {

using ui2::assets::ReadResult;
using ui2::assets::ReadStatus;

// libcurl is loaded on the first web request, so that a process that fetches
// nothing starts without it and the TLS and name libraries it brings.
struct CurlApi {
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_global_init) global_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_setopt) multi_setopt;
    decltype(&curl_multi_strerror) multi_strerror;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_version_info) version_info;
};

constexpr const char* kCurlLibrary = "libcurl.so.4";

// Every call resolved, or none.
std::optional<CurlApi> load_curl() {
    void* so = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (so == nullptr) return std::nullopt;
    util::SymbolBinder bind(so);
    CurlApi api{};
    bind(api.easy_cleanup, "curl_easy_cleanup");
    bind(api.easy_getinfo, "curl_easy_getinfo");
    bind(api.easy_init, "curl_easy_init");
    bind(api.easy_setopt, "curl_easy_setopt");
    bind(api.easy_strerror, "curl_easy_strerror");
    bind(api.global_cleanup, "curl_global_cleanup");
    bind(api.global_init, "curl_global_init");
    bind(api.multi_add_handle, "curl_multi_add_handle");
    bind(api.multi_cleanup, "curl_multi_cleanup");
    bind(api.multi_info_read, "curl_multi_info_read");
    bind(api.multi_init, "curl_multi_init");
    bind(api.multi_perform, "curl_multi_perform");
    bind(api.multi_poll, "curl_multi_poll");
    bind(api.multi_remove_handle, "curl_multi_remove_handle");
    bind(api.multi_setopt, "curl_multi_setopt");
    bind(api.multi_strerror, "curl_multi_strerror");
    bind(api.multi_wakeup, "curl_multi_wakeup");
    bind(api.version_info, "curl_version_info");
    if (!bind.complete()) return std::nullopt;
    return api;
}

// The static runs load_curl once for the process and keeps a failure too, so a missing library is
// not looked for again.
const CurlApi* loaded_curl() {
    static const std::optional<CurlApi> api = load_curl();
    return api ? &*api : nullptr;
}

// Only reached once loaded_curl() has answered.
const CurlApi& curl() { return *loaded_curl(); }

// One pending read. It stays on the heap at a fixed address, because libcurl holds pointers to it
// and to error_buffer while the transfer lives.
struct Request {
    std::string url;
    NativeImageIo::Callback callback;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    char error_buffer[CURL_ERROR_SIZE] = {};
    bool too_large = false;

    // Frees the handle while body and error_buffer still exist. A handle in use must have left the
    // multi handle first. Requests served by ReadFunction have no handle and skip libcurl.
    ~Request() {
        if (easy != nullptr) curl().easy_cleanup(easy);
    }
};

ReadResult failure(ReadStatus status, std::string error) { return {status, {}, std::move(error)}; }

void deliver_result(Request& request, ReadResult result) {
    // An exception leaving a thread function would end the process, so whatever the callback
    // throws is dropped here.
    try {
        if (request.callback) request.callback(std::move(result));
    } catch (...) {
    }
}

bool is_http_reference(std::string_view reference) {
    return reference.starts_with("https://") || reference.starts_with("http://");
}

std::size_t on_body_bytes(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    if (size == 0) return 0;
    // Division avoids overflow in size * count. With size 1 and 10 bytes of room, a count of 10
    // passes and 11 is refused. Returning less than was offered makes libcurl abort the transfer,
    // and too_large keeps the reason for complete_transfer.
    if ((NativeImageIo::max_body_bytes - request.body.size()) / size < count) {
        request.too_large = true;
        return 0;
    }
    try {
        request.body.insert(request.body.end(), data, data + size * count);
    } catch (...) {
        return 0;
    }
    return size * count;
}

std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* user) {
    const std::size_t length = size * count;
    // A status line starts a new response, so bytes gathered from an earlier one, such as a
    // redirect's, are dropped and the body belongs to the last response.
    if (length > 4 && std::string_view(data, 5) == "HTTP/") static_cast<Request*>(user)->body.clear();
    return length;
}

}  // namespace

struct NativeImageIo::State {
    // While http_thread runs, only that thread touches transfers and drives multi, so they need no
    // lock. multi_wakeup is the exception, as libcurl allows it from other threads.
    CURLM* multi = nullptr;
    ReadFunction read;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<std::unique_ptr<Request>> http_queue;
    std::deque<std::unique_ptr<Request>> read_queue;
    std::unordered_map<CURL*, std::unique_ptr<Request>> transfers;
    // Set under the mutex so that a reader between its test and its sleep cannot miss it; atomic
    // because it is also read without the lock.
    std::atomic<bool> stopping{false};
    std::jthread http_thread;
    std::vector<std::jthread> reader_threads;

    explicit State(ReadFunction function) : read(std::move(function)) {
        if (loaded_curl() == nullptr || curl().global_init(CURL_GLOBAL_ALL) != CURLE_OK) {
            throw std::runtime_error("Image HTTP initialization failed");
        }
        multi = curl().multi_init();
        // The destructor does not run when a constructor throws, so each failure from here on
        // undoes the steps already taken.
        if (multi == nullptr) {
            curl().global_cleanup();
            throw std::runtime_error("Image HTTP event loop initialization failed");
        }
        // One thread serves all transfers, so a resolver that blocked on one slow name would hold
        // up the others.
        if ((curl().version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS) == 0) {
            curl().multi_cleanup(multi);
            curl().global_cleanup();
            throw std::runtime_error("Image HTTP requires libcurl with asynchronous DNS");
        }
        curl().multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 64L);
        curl().multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 16L);
        http_thread = std::jthread([this](std::stop_token stop) { http_loop(stop); });
        // Two readers share the queue, so the supplied ReadFunction must allow two calls at once.
        for (int i = 0; i < 2; ++i) reader_threads.emplace_back([this](std::stop_token stop) { read_loop(stop); });
    }

    ~State() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            http_queue.clear();
            read_queue.clear();
        }
        wake.notify_all();
        curl().multi_wakeup(multi);
        if (http_thread.joinable()) http_thread.join();
        for (std::jthread& reader : reader_threads) {
            reader.request_stop();
            if (reader.joinable()) reader.join();
        }
        // The worker threads have ended, so transfers can be touched here. libcurl wants each easy
        // handle removed and freed before the multi handle, and that before the global cleanup.
        for (auto& [easy, request] : transfers) curl().multi_remove_handle(multi, easy);
        transfers.clear();
        read = nullptr;
        curl().multi_cleanup(multi);
        curl().global_cleanup();
    }

    void start_transfer(std::unique_ptr<Request> request) {
        request->easy = curl().easy_init();
        CURL* easy = request->easy;
        if (easy == nullptr) {
            deliver_result(*request, failure(ReadStatus::failed, "Image HTTP handle allocation failed"));
            return;
        }
        curl().easy_setopt(easy, CURLOPT_URL, request->url.c_str());
        curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl().easy_setopt(easy, CURLOPT_MAXREDIRS, max_redirects);
        curl().easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
        // Compared with the size the server announces. on_body_bytes counts bytes after decoding,
        // so it also stops a small compressed reply that expands past the cap.
        curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_body_bytes));
        curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms);
        curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer_timeout_ms);
        curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl().easy_setopt(easy, CURLOPT_USERAGENT, "Korvane/0.1");
        curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error_buffer);
        curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body_bytes);
        curl().easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header_line);
        curl().easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
        if (const CURLMcode code = curl().multi_add_handle(multi, easy); code != CURLM_OK) {
            deliver_result(*request, failure(ReadStatus::failed, curl().multi_strerror(code)));
            return;
        }
        // Moving the unique_ptr leaves the Request where it is, so the pointers given to libcurl
        // stay valid.
        transfers.emplace(easy, std::move(request));
    }

    void complete_transfer(CURL* easy, CURLcode code) {
        const auto found = transfers.find(easy);
        if (found == transfers.end()) return;
        std::unique_ptr<Request> request = std::move(found->second);
        transfers.erase(found);
        long response = 0;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response);
        curl().multi_remove_handle(multi, easy);
        // The size test comes first because a refusal by on_body_bytes reaches here as a write
        // error. Otherwise 200 gives the body, 404 gives not_found, and another status such as 500
        // fails with "HTTP 500".
        ReadResult result;
        // libcurl refuses an announced size over the cap before any byte.
        if (request->too_large || code == CURLE_FILESIZE_EXCEEDED) {
            result = failure(ReadStatus::failed, "Image source exceeds 64 MiB");
        } else if (code == CURLE_OK && response == 200) {
            result = {ReadStatus::read, std::move(request->body), {}};
        } else if (code == CURLE_OK) {
            result = failure(response == 404 ? ReadStatus::not_found : ReadStatus::failed,
                             "HTTP " + std::to_string(response));
        } else {
            result = failure(ReadStatus::failed,
                             request->error_buffer[0] != '\0' ? request->error_buffer : curl().easy_strerror(code));
        }
        if (!stopping) deliver_result(*request, std::move(result));
    }

    void http_loop(std::stop_token stop) {
        while (!stopping && !stop.stop_requested()) {
            std::deque<std::unique_ptr<Request>> taken;
            {
                std::lock_guard lock(mutex);
                // Swapping empties the queue in one step, so transfers start and callbacks run
                // without the lock.
                taken.swap(http_queue);
            }
            for (auto& request : taken) start_transfer(std::move(request));
            int running = 0;
            if (curl().multi_perform(multi, &running) != CURLM_OK) {
                std::vector<CURL*> handles;
                // complete_transfer erases from transfers, so the keys are copied before the loop.
                for (const auto& [easy, request] : transfers) handles.push_back(easy);
                for (CURL* easy : handles) complete_transfer(easy, CURLE_RECV_ERROR);
            }
            int left = 0;
            while (CURLMsg* message = curl().multi_info_read(multi, &left)) {
                // The message may be gone once its handle is removed, so both values are passed by
                // copy.
                if (message->msg == CURLMSG_DONE) complete_transfer(message->easy_handle, message->data.result);
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second passes. A wakeup sent
            // before the call makes it return at once, so a request queued after the swap does not
            // wait.
            curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void read_loop(std::stop_token stop) {
        for (;;) {
            std::unique_ptr<Request> request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, stop, [this] { return stopping || !read_queue.empty(); });
                // The wait also ends on a stop request with an empty queue; returning here keeps
                // front() from running on it.
                if (stopping || stop.stop_requested()) return;
                request = std::move(read_queue.front());
                read_queue.pop_front();
            }
            ReadResult result;
            try {
                result = read(request->url);
            } catch (const std::exception& error) {
                result = failure(ReadStatus::failed, error.what());
            } catch (...) {
                result = failure(ReadStatus::failed, "Image read failed");
            }
            if (!stopping) deliver_result(*request, std::move(result));
        }
    }
};

NativeImageIo::NativeImageIo(ReadFunction read) : state_(std::make_unique<State>(std::move(read))) {}

NativeImageIo::~NativeImageIo() = default;

void NativeImageIo::read_async(std::string reference, Callback callback) {
    auto request = std::make_unique<Request>();
    request->url = std::move(reference);
    request->callback = std::move(callback);
    // Worked out before the request is moved into a queue, since the pointer is empty afterwards.
    const bool http = is_http_reference(request->url);
    {
        std::lock_guard lock(state_->mutex);
        (http ? state_->http_queue : state_->read_queue).push_back(std::move(request));
    }
    if (http)
        curl().multi_wakeup(state_->multi);
    else
        state_->wake.notify_one();
}

}  // namespace app
