/*
 * Runs NativeImageIo against a real HTTP server on the loopback address and against a local reader
 * that answers L. ImageServer gives each behaviour its own path, such as a status, a chain of
 * redirects or a body of a chosen size. read_one turns the callback interface into a plain call,
 * and the ImageIo fixture joins the parts. The last test has a server and reader of its own, to
 * check that shutdown drops pending requests.
 */
#include "app/export/native_image_io.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

using ui2::assets::ReadResult;
using ui2::assets::ReadStatus;

// A loopback server on a free port, stopped when the test ends.
class ImageServer {
public:
    ImageServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("image", "image/png"); });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // A 204 answer has no content by definition, so it gets no body.
            if (res.status != 204) res.set_content("body", "text/plain");
        });
        // Counts down to 0, so /hop/8 needs eight redirects to reach the final text. The hops have
        // a body of their own, which must not end up in the result.
        server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("final", "text/plain");
                return;
            }
            res.set_content("hop body", "text/plain");
            res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        server_.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
        server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        // No announced length: only the body callback can stop it.
        server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider("application/octet-stream",
                                             [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                                 // sent is kept in the mutable lambda from one call
                                                 // to the next. Once it equals total, done closes the
                                                 // body.
                                                 if (sent == total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // Sends at most 1 MiB per call, so a large body
                                                 // reaches the client in pieces.
                                                 const std::size_t n = std::min<std::size_t>(total - sent, 1 << 20);
                                                 const std::string chunk(n, 'x');
                                                 sent += n;
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wakeups and a release that came before the wait. The
            // limit of 20 seconds keeps a handler from waiting forever.
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // Binding comes before the thread starts, so port_ is set and url() can be used as soon as
        // the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // Waiting /slow handlers are released first, because the listening thread does not end until
    // running handlers have finished. Without that, the join could last up to 20 seconds.
    ~ImageServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_ and set once, in the destructor.
    bool release_ = false;
};

// The result of one read, waited for with a generous bound so a fault
// fails the test instead of hanging it.
ReadResult read_one(app::NativeImageIo& io, const std::string& reference) {
    // Shared ownership keeps the promise alive for a callback that arrives after the wait has
    // given up; a captured reference to a local would dangle by then.
    auto promise = std::make_shared<std::promise<ReadResult>>();
    auto future = promise->get_future();
    io.read_async(reference, [promise](ReadResult result) { promise->set_value(std::move(result)); });
    // A timeout becomes a failed result with a text of its own, which then shows up in the
    // caller's comparisons.
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return {ReadStatus::failed, {}, "no answer"};
    return future.get();
}

std::string text_of(const ReadResult& result) { return std::string(result.bytes.begin(), result.bytes.end()); }

class ImageIo : public ::testing::Test {
protected:
    ImageServer server_;  // outlives the reader, which closes its connections first
    std::mutex mutex_;
    // The references that reached the local reader, added under mutex_ because reads do not run on
    // the test's thread.
    std::vector<std::string> local_;
    // Declared last and so destroyed first, while the mutex and list that its reader uses still
    // exist.
    app::NativeImageIo io_{[this](std::string_view reference) -> ReadResult {
        if (reference == "throws") throw std::runtime_error("disk on fire");
        std::lock_guard lock(mutex_);
        local_.emplace_back(reference);
        return {ReadStatus::read, {'L'}, {}};
    }};
};

TEST_F(ImageIo, OnlyLowerCaseHttpSchemesGoOverTheNetwork) {
    for (const std::string reference : {"HTTP://127.0.0.1/ok", "file:///x.png", "ftp://x/y", "data:image/png;base64,AA",
                                        "img/a.png"}) {
        EXPECT_EQ(text_of(read_one(io_, reference)), "L") << reference;
    }
    // Needs no lock: read_one has returned for each reference, so no read is running.
    EXPECT_EQ(local_.size(), 5u);
    EXPECT_EQ(text_of(read_one(io_, server_.url("/ok"))), "image");
    // Still 5, which shows that the answer came from the server and not through the local reader.
    EXPECT_EQ(local_.size(), 5u);
}

TEST_F(ImageIo, AnswersBecomeStatuses) {
    struct Case {
        std::string path;
        ReadStatus status;
        std::string error;
        std::string body;
    };
    // The size limit is tried from both sides, with exactly max_body_bytes accepted and one byte
    // more refused. Both are done with an announced length and again chunked, where the size shows
    // only as the bytes arrive.
    const Case cases[] = {
        {"/ok", ReadStatus::read, "", "image"},
        {"/status/404", ReadStatus::not_found, "HTTP 404", ""},
        {"/status/500", ReadStatus::failed, "HTTP 500", ""},
        {"/status/204", ReadStatus::failed, "HTTP 204", ""},
        {"/hop/8", ReadStatus::read, "", "final"},
        {"/bytes/" + std::to_string(app::NativeImageIo::max_body_bytes), ReadStatus::read, "", ""},
        {"/bytes/" + std::to_string(app::NativeImageIo::max_body_bytes + 1), ReadStatus::failed,
         "Image source exceeds 64 MiB", ""},
        {"/chunked/" + std::to_string(app::NativeImageIo::max_body_bytes), ReadStatus::read, "", ""},
        {"/chunked/" + std::to_string(app::NativeImageIo::max_body_bytes + 1), ReadStatus::failed,
         "Image source exceeds 64 MiB", ""},
    };
    for (const Case& c : cases) {
        const ReadResult result = read_one(io_, server_.url(c.path));
        EXPECT_EQ(result.status, c.status) << c.path << ": " << result.error;
        EXPECT_EQ(result.error, c.error) << c.path;
        // An empty body in a row means it is not compared. This also keeps a mismatch from
        // printing 64 MiB of text.
        if (!c.body.empty()) {
            EXPECT_EQ(text_of(result), c.body) << c.path;
        }
    }
    // The table does not look at the large body, so a silently shortened one would pass there; its
    // length is checked here.
    EXPECT_EQ(read_one(io_, server_.url("/bytes/" + std::to_string(app::NativeImageIo::max_body_bytes))).bytes.size(),
              app::NativeImageIo::max_body_bytes);
}

TEST_F(ImageIo, RefusedRedirectsFailWithLibcurlsText) {
    // /hop/9 needs one redirect more than the eight accepted above, and /to-ftp leaves HTTP. The
    // error wording belongs to libcurl, so it just has to be non-empty.
    for (const std::string path : {"/hop/9", "/to-ftp"}) {
        const ReadResult result = read_one(io_, server_.url(path));
        EXPECT_EQ(result.status, ReadStatus::failed) << path;
        EXPECT_FALSE(result.error.empty()) << path;
        EXPECT_TRUE(result.bytes.empty()) << path;
    }
}

TEST_F(ImageIo, ThrowingReadsAndCallbacksDoNotStopTheWorkers) {
    const ReadResult thrown = read_one(io_, "throws");
    EXPECT_EQ(thrown.status, ReadStatus::failed);
    EXPECT_EQ(thrown.error, "disk on fire");
    // Throws from callbacks of both local and network reads. An exception that left a worker
    // thread would end the process, and the reads after the loop show that both routes still
    // answer.
    for (int i = 0; i < 3; ++i) {
        io_.read_async("local", [](ReadResult) { throw std::runtime_error("callback"); });
        io_.read_async(server_.url("/ok"), [](ReadResult) { throw std::runtime_error("callback"); });
    }
    // A read with an empty callback must not stop the later reads either.
    io_.read_async("local", {});
    EXPECT_EQ(text_of(read_one(io_, "local")), "L");
    EXPECT_EQ(text_of(read_one(io_, server_.url("/ok"))), "image");
}

TEST(ImageIoShutdown, PendingRequestsGetNoCallback) {
    // The server and the counter are declared outside the inner scope, so they outlive io and the
    // callbacks that count.
    ImageServer server;
    std::atomic<int> called{0};
    {
        app::NativeImageIo io([](std::string_view) -> ReadResult {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return {ReadStatus::read, {}, {}};
        });
        // /slow holds its answer until the server is destroyed, which comes after io is gone, or
        // for 20 seconds. These requests are therefore still open when io shuts down.
        for (int i = 0; i < 3; ++i) io.read_async(server.url("/slow"), [&](ReadResult) { ++called; });
        // Each local read sleeps 50 ms, so 20 of them need a full second one after another. The
        // scope ends right after they are queued, with reads still waiting.
        for (int i = 0; i < 20; ++i) io.read_async("local", [&](ReadResult) { ++called; });
    }
    EXPECT_LE(called.load(), 2);  // at most the reads already under way when it stopped
}

}  // namespace
