#pragma once

// The HTTP side of the layout server client, in a library of its own that
// the client opens on its first request.

#include <cstddef>

extern "C" {

// Receives the body of an answer.
typedef void (*korvane_elk_body_sink)(void* context, const char* data, std::size_t size);

enum korvane_elk_post_result {
    korvane_elk_no_answer = 0,  // time-out or network error
    korvane_elk_answered = 1,   // status and body are set
    korvane_elk_failed = 2,     // the HTTP library threw
};

// POSTs a JSON body to host:port at path with one time-out for connecting,
// sending and receiving. Never throws.
int korvane_elk_http_post(const char* host, int port, const char* path, const char* body, std::size_t body_size,
                          int timeout_ms, int* status, korvane_elk_body_sink sink, void* context);
}
