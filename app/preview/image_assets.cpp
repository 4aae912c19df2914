/*
 * Turns an image reference from a document into something that can be loaded. Web and data
 * references pass through unchanged; the rest become normalised paths that must lie within the
 * project root or the folder of the active document. An empty string means the reference was
 * refused.
 */
#include "app/preview/image_assets.hpp"

#include <filesystem>

#include "app/reading/include_reader.hpp"
#include "util/hex_digit.hpp"

namespace fs = std::filesystem;

namespace app {

namespace {

// The scheme before ":" when the reference starts with one of two or more
// letters, digits, "+", "-" or "."; a single letter is a drive, not a scheme.
std::string_view scheme_of(std::string_view reference) {
    // In "C:/a.png" the colon is at index 1, so this is a path; in "a/b:c" the slash rules out a
    // scheme.
    const std::size_t colon = reference.find(':');
    if (colon == std::string_view::npos || colon < 2) return {};
    const std::string_view scheme = reference.substr(0, colon);
    const auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!is_alpha(scheme.front())) return {};
    for (char c : scheme) {
        if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    }
    return scheme;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "%20" becomes a space. A percent sign without two hex digits after it is copied as it
        // stands, so std::stoi only sees valid digits.
        if (text[i] == '%' && i + 2 < text.size() && util::is_hex_digit(text[i + 1]) && util::is_hex_digit(text[i + 2])) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The path of a file: URI: "file:///p", "file://localhost/p" or "file:p".
std::string file_uri_path(std::string_view reference) {
    // Needs a reference that starts with "file:", which is five characters; the caller has checked
    // the scheme.
    std::string_view rest = reference.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // Removes nine of the ten matched characters, so the path keeps its leading slash.
        if (rest.starts_with("localhost/")) rest.remove_prefix(9);
        else if (!rest.starts_with("/")) return {};  // another host
    }
    return percent_decoded(rest);
}

std::string confined(const AppState& state, const fs::path& candidate) {
    // Normalised before the test, so ".." steps count: with the root /proj,
    // "/proj/docs/../../x.png" becomes "/x.png" and fails the root test.
    const std::string text = candidate.lexically_normal().string();
    if (!state.project_root.empty() && path_is_within(text, state.project_root)) return text;
    if (!state.active_path.empty()) {
        const fs::path folder = fs::path(state.active_path).parent_path();
        if (!folder.empty() && path_is_within(text, folder.string())) return text;
    }
    return {};
}

std::string resolve_local(const AppState& state, std::string_view path) {
    if (path.empty()) return {};
    const fs::path given(path);
    // An absolute path is checked as given; a relative one starts at the active document's folder
    // and is refused when there is no active document.
    if (given.is_absolute()) return confined(state, given);
    if (state.active_path.empty()) return {};
    return confined(state, fs::path(state.active_path).parent_path() / given);
}

}  // namespace

bool is_remote_image_reference(std::string_view reference) {
    return (reference.size() > 6 && reference.starts_with("http://")) ||
           (reference.size() > 7 && reference.starts_with("https://"));
}

std::string resolve_asset_path(const AppState& state, std::string_view reference) {
    if (reference.empty()) return {};
    // Must come before the scheme test below, which refuses every scheme but "file".
    if (is_remote_image_reference(reference) || reference.starts_with("data:")) return std::string(reference);
    if (reference.starts_with("project:/")) {
        if (state.project_root.empty()) return {};
        // Leftover slashes are stripped because joining an absolute path with operator/ would
        // replace the project root.
        std::string_view rest = reference.substr(9);
        while (rest.starts_with("/")) rest.remove_prefix(1);
        const fs::path candidate = fs::path(state.project_root) / fs::path(rest);
        const std::string text = candidate.lexically_normal().string();
        return path_is_within(text, state.project_root) ? text : std::string();
    }
    const std::string_view scheme = scheme_of(reference);
    if (scheme == "file") return resolve_local(state, file_uri_path(reference));
    if (!scheme.empty()) return {};
    return resolve_local(state, reference);
}

}  // namespace app
