#include "app/export/external_url.hpp"

#include <algorithm>

namespace app {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool unacceptable_byte(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 33 || byte == 127 || c == '\\';
}

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool acceptable_web_rest(std::string_view rest) noexcept {
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

}  // namespace

std::optional<std::string> normalize_external_url(std::string_view text) {
    const std::string_view url = trimmed(text);
    if (url.empty() || std::any_of(url.begin(), url.end(), unacceptable_byte)) return std::nullopt;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string scheme = lower_ascii(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!acceptable_web_rest(rest)) return std::nullopt;
    } else if (scheme == "mailto" || scheme == "tel") {
        if (rest.empty() || rest.starts_with("//")) return std::nullopt;
    } else {
        return std::nullopt;
    }
    std::string out = scheme;
    out += ':';
    out += rest;
    return out;
}

}  // namespace app
