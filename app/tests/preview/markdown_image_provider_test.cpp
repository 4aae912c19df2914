/*
 * Tests a provider that gets image bytes from data URIs, local files and the web. The synchronous
 * read serves the first two and refuses web references; the asynchronous one also fetches those,
 * here from a loopback server running in its own thread. Each read ends in a status with bytes or
 * an error, and read_and_wait turns the callback form back into a plain return value.
 */
#include "app/preview/markdown_image_provider.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

using ui2::assets::ReadResult;
using ui2::assets::ReadStatus;

std::string text_of(const ReadResult& result) { return std::string(result.bytes.begin(), result.bytes.end()); }

// A folder of its own with one readable file, removed when the test ends.
class ImageFolder {
public:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    ImageFolder()
        : dir_(std::filesystem::temp_directory_path() / ("korvane-md-images-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "sub");
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test reads them.
        std::ofstream(dir_ / "pic.png", std::ios::binary) << "local bytes";
    }
    ~ImageFolder() { std::filesystem::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

TEST(MarkdownImageAssetProvider, SynchronousReadsDecodeReadOrRefuse) {
    const ImageFolder folder;
    const app::MarkdownImageAssetProvider provider;
    struct Case {
        const char* what;
        std::string reference;
        ReadStatus status;
        std::string bytes_or_error;
    };
    // The last column holds the bytes for a successful read and the error text otherwise. Left
    // empty on a failure, as for the broken data URI, it leaves the wording unchecked.
    const Case cases[] = {
        {"base64 data URI", "data:image/png;base64,aGk=", ReadStatus::read, "hi"},
        {"percent-encoded data URI", "data:text/plain,a%20b", ReadStatus::read, "a b"},
        {"broken data URI", "data:image/png;base64", ReadStatus::failed, ""},
        {"local file", folder.path("pic.png"), ReadStatus::read, "local bytes"},
        {"missing file", folder.path("gone.png"), ReadStatus::not_found, "file not found"},
        {"a folder is no image", folder.path("sub"), ReadStatus::failed, "not a file"},
        {"web image", "http://127.0.0.1:9/x.png", ReadStatus::failed, "HTTP images require asynchronous reads"},
        {"secure web image", "https://127.0.0.1:9/x.png", ReadStatus::failed,
         "HTTP images require asynchronous reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult result = provider.read_binary(c.reference);
        EXPECT_EQ(result.status, c.status);
        if (c.status == ReadStatus::read) {
            EXPECT_EQ(text_of(result), c.bytes_or_error);
        } else {
            EXPECT_TRUE(result.bytes.empty());
            if (!c.bytes_or_error.empty()) {
                EXPECT_EQ(result.error, c.bytes_or_error);
            }
        }
        // The text read must end in the same status as the binary one; its result holds the status
        // as a plain integer, hence the cast.
        const ui2::assets::TextReadResult text = provider.read_text(c.reference);
        EXPECT_EQ(text.status, static_cast<std::int32_t>(c.status));
    }
    std::string error;
    EXPECT_EQ(provider.local_path(folder.path("pic.png"), &error), folder.path("pic.png"));
    EXPECT_EQ(provider.local_path("https://127.0.0.1:9/x.png", &error), "");
    EXPECT_FALSE(error.empty());
}

ReadResult read_and_wait(const app::MarkdownImageAssetProvider& provider, std::string reference) {
    // A promise can only be moved, while a callback kept in a std::function must be copyable, so
    // the lambda captures a shared pointer to it.
    auto promise = std::make_shared<std::promise<ReadResult>>();
    std::future<ReadResult> answer = promise->get_future();
    provider.read_async(std::move(reference), [promise](ReadResult result) { promise->set_value(std::move(result)); });
    // Leaves the callback as the only owner. If the callback is destroyed without being called,
    // the promise breaks and the future becomes ready with an exception instead of staying
    // pending.
    promise.reset();
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return answer.get();
}

TEST(MarkdownImageAssetProvider, AsynchronousReadsAlsoFetchWebImages) {
    httplib::Server server;
    server.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("web bytes", "image/png"); });
    server.Get("/gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Binding before the thread starts makes the port number known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&server] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    const ImageFolder folder;
    {
        // The inner scope destroys the provider while the server is still running.
        const app::MarkdownImageAssetProvider provider;
        EXPECT_EQ(text_of(read_and_wait(provider, base + "/pic.png")), "web bytes");
        EXPECT_NE(read_and_wait(provider, base + "/gone.png").status, ReadStatus::read);
        EXPECT_EQ(text_of(read_and_wait(provider, folder.path("pic.png"))), "local bytes");
        EXPECT_EQ(read_and_wait(provider, folder.path("gone.png")).status, ReadStatus::not_found);
        EXPECT_EQ(text_of(read_and_wait(provider, "data:,x")), "x");
    }
    // listen_after_bind returns only once the server is stopped, so the join would wait forever
    // without this.
    server.stop();
    listener.join();
}

}  // namespace
