/*
 * Serves one HTTP route from a background thread and records what arrives, so a test can choose
 * the reply and inspect the request. The constructor registers the route, binds a port, starts the
 * thread and waits for the loop to come up; the destructor ends both. Each request is recorded
 * first and then passed to the handler, with a mutex guarding the record between the server's
 * threads and the test's.
 */
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include "tests/support/loopback_port.hpp"

namespace layout::testing {

// A loopback HTTP peer on a port of its own that answers POST /layout as told,
// for faults the real server does not make.
class FakeElkServer {
public:
    // The strings hold the latest request only, while the count adds up: after two posts, body is
    // the second one's and requests is 2.
    struct Seen {
        std::string path, content_type, body;
        int requests = 0;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit FakeElkServer(Handler handler) : handler_(std::move(handler)) {
        server_.Post("/layout", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // The lock ends before the handler runs, so a handler may block or call seen()
                // without a deadlock.
                std::lock_guard lock(mutex_);
                seen_.path = request.path;
                seen_.content_type = request.get_header_value("Content-Type");
                seen_.body = request.body;
                ++seen_.requests;
            }
            handler_(request, response);
        });
        // Binding before the thread starts means the port is known once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The wait that follows gives up after 10000 sleeps of 1 ms, at least ten seconds.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost.
        for (int i = 0; i < 10000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeElkServer() {
        // Stopping makes the listen loop return; joining first would wait forever.
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    Seen seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    static Handler answer(int status, std::string body, std::string type = "application/json") {
        // Status, body and type are captured by value because the handler outlives this call.
        return [status, body = std::move(body), type = std::move(type)](const httplib::Request&,
                                                                         httplib::Response& response) {
            response.status = status;
            response.set_content(body, type.c_str());
        };
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Seen seen_;
};

}  // namespace layout::testing

namespace layout::testing {

inline int unused_port() { return korvane_test::unused_loopback_port(); }

}  // namespace layout::testing
