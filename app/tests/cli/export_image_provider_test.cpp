/*
 * Checks how ExportImageProvider reads image references: web addresses over HTTP, data URIs and
 * file paths without a remote read. A server in the test process counts the hits per path, so
 * repeated reads can be told from repeated requests. remote_reads gives the provider's own count,
 * which is compared with what the server saw.
 */
#include "app/cli/export_image_provider.hpp"

#include <atomic>
#include <fstream>
#include <thread>

#include <httplib.h>

namespace {

// A loopback server that counts the requests of each path.
class CountingServer {
public:
    // The port is bound before the thread starts, so url() is valid as soon as the constructor
    // returns.
    CountingServer() {
        server_.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pic_hits;
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + "rest", "image/png");
        });
        server_.Get("/gone.png", [this](const httplib::Request&, httplib::Response& res) {
            ++gone_hits;
            res.status = 404;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // stop() has to come first: the thread sits in listen_after_bind, and join() would wait for it
    // without end.
    ~CountingServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Atomic because the handlers run on the server's threads while the test reads the counts from
    // its own.
    std::atomic<int> pic_hits{0};
    std::atomic<int> gone_hits{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(ExportImageProvider, EachWebAddressIsFetchedOnceWhateverItsAnswer) {
    CountingServer server;
    const app::cli::ExportImageProvider provider;
    const ui2::assets::ReadResult first = provider.read_binary(server.url("/pic.png"));
    const ui2::assets::ReadResult second = provider.read_binary(server.url("/pic.png"));
    EXPECT_EQ(first.status, ui2::assets::ReadStatus::read) << first.error;
    // Eight leading bytes and the four of "rest" make twelve.
    EXPECT_EQ(first.bytes.size(), 12u);
    EXPECT_EQ(second.bytes, first.bytes);
    EXPECT_EQ(server.pic_hits, 1);

    const ui2::assets::ReadResult gone = provider.read_binary(server.url("/gone.png"));
    EXPECT_NE(gone.status, ui2::assets::ReadStatus::read);
    EXPECT_FALSE(gone.error.empty());
    // A failed answer is remembered too: the second read repeats status and error without another
    // request.
    const ui2::assets::ReadResult again = provider.read_binary(server.url("/gone.png"));
    EXPECT_EQ(again.status, gone.status);
    EXPECT_EQ(again.error, gone.error);
    EXPECT_EQ(server.gone_hits, 1);
    // Four reads were made of two addresses, and the count follows the addresses.
    EXPECT_EQ(provider.remote_reads(), 2u);
}

TEST(ExportImageProvider, OtherReferencesAreReadLocally) {
    const app::cli::ExportImageProvider provider;
    const ui2::assets::ReadResult data = provider.read_binary("data:image/png;base64,aGk=");
    EXPECT_EQ(data.status, ui2::assets::ReadStatus::read);
    EXPECT_EQ(std::string(data.bytes.begin(), data.bytes.end()), "hi");

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korvane-provider-" + std::to_string(::getpid()) + ".png");
    std::ofstream(file, std::ios::binary) << "local";
    const ui2::assets::ReadResult local = provider.read_binary(file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(std::string(local.bytes.begin(), local.bytes.end()), "local");

    // A scheme in capitals is no web address: it names a (missing) local file.
    EXPECT_EQ(provider.read_binary("HTTP://127.0.0.1:9/x.png").status, ui2::assets::ReadStatus::not_found);
    EXPECT_EQ(provider.remote_reads(), 0u);
}

}  // namespace
