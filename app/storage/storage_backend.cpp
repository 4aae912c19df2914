/*
 * Supplies defaults for backends that finish their work at once, so completions run before the
 * call returns and report success. It also finds an HTTP status in error text, by which
 * authorization errors are recognised.
 */
#include "app/storage/storage_backend.hpp"

namespace app::storage {

bool IStorageBackend::remove_files(const std::vector<std::string>& paths) {
    bool all = true;
    // The removal stands left of the && so that it still runs after an earlier path has failed.
    for (const std::string& path : paths) all = remove_file(path) && all;
    return all;
}

void IStorageBackend::when_committed(std::vector<std::string>, std::function<void(bool)> done) {
    if (done) done(true);
}

void IStorageBackend::flush(const std::function<void(bool)>& done) { done(true); }

void IStorageBackend::run_request(std::string_view, std::string_view, const std::function<void(bool)>& done) {
    if (done) done(true);
}

int http_status_in_text(std::string_view text) {
    constexpr std::string_view kMarker = "HTTP ";
    for (std::size_t at = text.find(kMarker); at != std::string_view::npos; at = text.find(kMarker, at + kMarker.size())) {
        const std::size_t start = at + kMarker.size();
        std::size_t end = start;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // A run of another length is passed over: "HTTP 40, HTTP 404" gives 404, and "HTTP 4040"
        // gives -1.
        if (end - start != 3) continue;
        return (text[start] - '0') * 100 + (text[start + 1] - '0') * 10 + (text[start + 2] - '0');
    }
    return -1;
}

bool is_auth_related_storage_error(std::string_view text) {
    const int status = http_status_in_text(text);
    return status == 401 || status == 403 || status == 501;
}

}  // namespace app::storage
