/*
 * Sends one JSON POST and passes the answer to a callback, turning each outcome into a result code
 * so that no C++ exception crosses the C interface.
 */
#include "elk_http_transport.h"

#include <ctime>
#include <string>

#include <httplib.h>

extern "C" __attribute__((visibility("default"))) int korvane_elk_http_post(const char* host, int port,
                                                                           const char* path, const char* body,
                                                                           std::size_t body_size, int timeout_ms,
                                                                           int* status, korvane_elk_body_sink sink,
                                                                           void* context) {
    try {
        httplib::Client client(host, port);
        // Splits milliseconds into whole seconds and remaining microseconds: 2500 becomes 2 and
        // 500000.
        const time_t seconds = timeout_ms / 1000;
        const time_t micros = static_cast<time_t>(timeout_ms % 1000) * 1000;
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        const auto result = client.Post(path, body, body_size, "application/json");
        // Neither `status` nor the sink is touched in this case. An HTTP error status such as 404
        // is still an answer and goes on below.
        if (!result) return korvane_elk_no_answer;
        *status = result->status;
        // The bytes belong to `result` and end with this call, so the sink must copy what it
        // keeps.
        sink(context, result->body.data(), result->body.size());
        return korvane_elk_answered;
    } catch (...) {
        return korvane_elk_failed;
    }
}
