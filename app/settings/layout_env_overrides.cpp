#include "app/settings/layout_env_overrides.hpp"

#include <cstdlib>

namespace app {

namespace {

constexpr std::string_view kDefaultElkUrl = "http://127.0.0.1:7777";

std::optional<unsigned> port_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> bundled_elk_url() {
    if (const char* url = std::getenv("ELK_SERVER_URL"); url != nullptr && *url != '\0') return std::nullopt;
    const char* port = std::getenv("KORVANE_BUNDLED_ELK_PORT");
    if (port == nullptr) return std::nullopt;
    const auto number = port_number(port);
    if (!number) return std::nullopt;
    return std::string("http://127.0.0.1:").append(std::to_string(*number));
}

std::optional<std::string> resolve_elk_url(std::string_view current_url) {
    if (current_url != kDefaultElkUrl) return std::nullopt;
    return bundled_elk_url();
}

void note_elk_url_override(LayoutEnvOverrides& overrides, const std::string& prior, const std::string& value) {
    if (prior == value) return;
    overrides.elk_url = EnvOverride<std::string>{prior, value};
}

void read_elk_url_env(std::string& elk_url, LayoutEnvOverrides& overrides) {
    std::optional<std::string> address;
    if (const char* url = std::getenv("ELK_SERVER_URL"); url != nullptr && *url != '\0') {
        address = url;
    } else {
        address = resolve_elk_url(elk_url);
    }
    if (!address) return;
    note_elk_url_override(overrides, elk_url, *address);
    elk_url = std::move(*address);
}

}  // namespace app
