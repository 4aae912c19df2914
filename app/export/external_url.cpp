#include "app/export/external_url.hpp"

#include "util/text.hpp"

namespace app {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Links pasted or read from text may carry a line break or tab at their
// ends; past those, the one link rule of the program decides.
std::optional<std::string> normalize_external_url(std::string_view text) {
    return util::normalize_external_link(trimmed(text));
}

}  // namespace app
