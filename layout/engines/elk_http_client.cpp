#include "layout/engines/elk_http_client.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace layout {

namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kLayoutPath = "/layout";

std::string_view authority_of(std::string_view url) {
    const std::string_view rest = url.substr(kScheme.size());
    return rest.substr(0, rest.find('/'));
}

std::optional<int> parse_port(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 65535) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return static_cast<int>(value);
}

long elapsed_ms(std::chrono::steady_clock::time_point start) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    return static_cast<long>(ns.count() / 1000000);
}

// A socket closed when it goes out of scope.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits until the socket is ready for the events; false on a time-out or an error.
bool wait_for(int fd, short events, int timeout_ms) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeout_ms);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// A non-blocking socket connected to one of the host's addresses, or -1.
int connect_to(const ElkServerAddress& address, int timeout_ms) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    if (::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    int connected = -1;
    for (addrinfo* entry = found; entry != nullptr && connected < 0; entry = entry->ai_next) {
        const int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0) continue;
        bool ok = ::connect(fd, entry->ai_addr, entry->ai_addrlen) == 0;
        if (!ok && errno == EINPROGRESS && wait_for(fd, POLLOUT, timeout_ms)) {
            int error = 0;
            socklen_t size = sizeof error;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (ok) {
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connected;
}

bool send_all(int fd, std::string_view bytes, int timeout_ms) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for(fd, POLLOUT, timeout_ms)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads what arrives within the time-out and appends it; false on end of
// stream, a time-out or an error (`closed` tells the end of stream apart).
bool receive_some(int fd, std::string& into, int timeout_ms, bool& closed) {
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            into.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        if (got == 0) {
            closed = true;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!wait_for(fd, POLLIN, timeout_ms)) return false;
    }
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::optional<std::size_t> parse_size(std::string_view text, int base) {
    if (text.empty()) return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        if (value > (static_cast<std::size_t>(-1) - static_cast<std::size_t>(digit)) / static_cast<std::size_t>(base)) {
            return std::nullopt;
        }
        value = value * static_cast<std::size_t>(base) + static_cast<std::size_t>(digit);
    }
    return value;
}

// The head of an answer: status line and the headers that frame the body.
struct AnswerHead {
    int status = 0;
    std::optional<std::size_t> content_length;
    bool chunked = false;
};

std::optional<AnswerHead> parse_answer_head(std::string_view head) {
    const std::size_t line_end = head.find("\r\n");
    const std::string_view status_line = head.substr(0, line_end);
    // "HTTP/1.x NNN reason"
    if (status_line.size() < 12 || status_line.substr(0, 7) != "HTTP/1." || status_line[8] != ' ') return std::nullopt;
    if (status_line.size() > 12 && status_line[12] != ' ') return std::nullopt;
    const auto status = parse_size(status_line.substr(9, 3), 10);
    if (!status || *status < 100) return std::nullopt;
    AnswerHead out;
    out.status = static_cast<int>(*status);
    std::size_t at = line_end == std::string_view::npos ? head.size() : line_end + 2;
    while (at < head.size()) {
        std::size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos) end = head.size();
        const std::string_view line = head.substr(at, end - at);
        at = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (equals_ignoring_case(name, "Content-Length")) {
            out.content_length = parse_size(value, 10);
            if (!out.content_length) return std::nullopt;
        } else if (equals_ignoring_case(name, "Transfer-Encoding")) {
            out.chunked = value.size() >= 7 && equals_ignoring_case(value.substr(value.size() - 7), "chunked");
        }
    }
    return out;
}

// Reads from the socket until `bytes` holds at least `size` bytes.
bool fill_to(int fd, std::string& bytes, std::size_t size, int timeout_ms) {
    bool closed = false;
    while (bytes.size() < size) {
        if (!receive_some(fd, bytes, timeout_ms, closed)) return false;
    }
    return true;
}

// Decodes a chunked body that starts at `bytes[at]`, reading more as needed.
std::optional<std::string> read_chunked_body(int fd, std::string& bytes, std::size_t at, int timeout_ms) {
    std::string body;
    for (;;) {
        std::size_t line_end;
        bool closed = false;
        while ((line_end = bytes.find("\r\n", at)) == std::string::npos) {
            if (!receive_some(fd, bytes, timeout_ms, closed)) return std::nullopt;
        }
        std::string_view size_text = std::string_view(bytes).substr(at, line_end - at);
        size_text = trim(size_text.substr(0, size_text.find(';')));
        const auto size = parse_size(size_text, 16);
        if (!size || *size > bytes.max_size() - line_end - 4) return std::nullopt;
        at = line_end + 2;
        if (*size == 0) return body;  // trailers are not read
        if (!fill_to(fd, bytes, at + *size + 2, timeout_ms)) return std::nullopt;
        if (bytes.compare(at + *size, 2, "\r\n") != 0) return std::nullopt;
        body.append(bytes, at, *size);
        at += *size + 2;
    }
}

// One request over a fresh connection, closed after the answer; nothing on
// any failure.
std::optional<ElkHttpResponse> exchange(const ElkServerAddress& address, std::string_view request, int timeout_ms) {
    Socket socket(connect_to(address, timeout_ms));
    if (socket.fd() < 0 || !send_all(socket.fd(), request, timeout_ms)) return std::nullopt;

    std::string bytes;
    std::size_t head_end;
    bool closed = false;
    while ((head_end = bytes.find("\r\n\r\n")) == std::string::npos) {
        if (!receive_some(socket.fd(), bytes, timeout_ms, closed)) return std::nullopt;
    }
    const auto head = parse_answer_head(std::string_view(bytes).substr(0, head_end));
    if (!head) return std::nullopt;
    const std::size_t body_start = head_end + 4;
    ElkHttpResponse response;
    response.status = head->status;
    if (head->chunked) {
        auto body = read_chunked_body(socket.fd(), bytes, body_start, timeout_ms);
        if (!body) return std::nullopt;
        response.body = std::move(*body);
    } else if (head->content_length) {
        if (*head->content_length > bytes.max_size() - body_start) return std::nullopt;
        if (!fill_to(socket.fd(), bytes, body_start + *head->content_length, timeout_ms)) return std::nullopt;
        response.body = bytes.substr(body_start, *head->content_length);
    } else {
        // Framed by the end of the connection.
        while (receive_some(socket.fd(), bytes, timeout_ms, closed)) {
        }
        if (!closed) return std::nullopt;
        response.body = bytes.substr(body_start);
    }
    return response;
}

std::string layout_request(const ElkServerAddress& address, const std::string& json) {
    std::string request = "POST ";
    request += kLayoutPath;
    request += " HTTP/1.1\r\nHost: " + address.host;
    if (address.port != 80) request += ":" + std::to_string(address.port);
    request += "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(json.size()) +
               "\r\nConnection: close\r\n\r\n";
    request += json;
    return request;
}

}  // namespace

std::optional<ElkServerAddress> parse_elk_server_url(std::string_view url) {
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    const std::string_view authority = authority_of(url);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    const std::size_t colon = authority.find(':');
    ElkServerAddress address;
    if (colon == std::string_view::npos) {
        address.host = std::string(authority);
        return address;
    }
    if (colon == 0) return std::nullopt;
    const auto port = parse_port(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    address.host = std::string(authority.substr(0, colon));
    address.port = *port;
    return address;
}

std::string loggable_elk_url(std::string_view url) {
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
        // Not ours to read: mask whatever stands before an "@".
        const std::size_t at = url.rfind('@');
        if (at == std::string_view::npos) return std::string(url);
        const std::size_t scheme_end = url.find("://");
        const std::size_t keep = scheme_end != std::string_view::npos && scheme_end < at ? scheme_end + 3 : 0;
        return std::string(url.substr(0, keep)) + "***" + std::string(url.substr(at));
    }
    const std::string_view authority = authority_of(url);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string out(kScheme);
    out += "***";
    out += url.substr(kScheme.size() + at);
    return out;
}

ElkHttpResponse ElkHttpClientImpl::post_layout(std::string_view url, const std::string& json) {
    return post_elk_layout(url, json, timeout_ms_);
}

ElkHttpResponse post_elk_layout(std::string_view url, const std::string& json, std::int32_t timeout_ms) {
    const std::string shown = loggable_elk_url(url);
    const auto address = parse_elk_server_url(url);
    if (!address) {
        std::fprintf(stderr, "[elk] invalid server URL: %.*s\n", static_cast<int>(shown.size()), shown.data());
        return {};
    }
    std::fprintf(stderr, "[elk] POST %.*s%s payload=%zu bytes\n", static_cast<int>(shown.size()), shown.data(),
                 kLayoutPath.data(), json.size());

    const auto start = std::chrono::steady_clock::now();
    const int wait_ms = std::max<std::int32_t>(timeout_ms, 0);
    std::optional<ElkHttpResponse> response;
    try {
        response = exchange(*address, layout_request(*address, json), wait_ms);
    } catch (const std::exception&) {
        // Out of memory for an answer: no answer.
    }
    const long elapsed = elapsed_ms(start);
    if (!response) {
        std::fprintf(stderr, "[elk] request failed: no response (timeout or network error) elapsed=%ldms\n", elapsed);
        return {};
    }
    std::fprintf(stderr, "[elk] response status=%d size=%zu bytes elapsed=%ldms\n", response->status,
                 response->body.size(), elapsed);
    return *response;
}

}  // namespace layout
