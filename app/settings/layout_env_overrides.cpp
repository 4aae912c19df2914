/*
 * Applies environment variables on top of settings that already hold a value. A variable that is
 * unset, empty or malformed leaves its setting as it was. The ELK address and the label settings
 * also record the old and new value in LayoutEnvOverrides, which lets a later save put the old one
 * back; the five spacing values are replaced without a record.
 */
#include "app/settings/layout_env_overrides.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "app/settings/app_settings.hpp"

namespace app {

namespace {

constexpr std::string_view kDefaultElkUrl = "http://127.0.0.1:7777";

std::optional<unsigned> port_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking inside the loop stops long input before value can overflow: "65536" gets to
        // 6553 * 10 + 6 and is refused at its last digit.
        if (value > 65535) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return value;
}

std::optional<std::string_view> env_text(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    // The view points into the environment's own storage, so it must be used before that variable
    // is changed.
    return std::string_view(value);
}

template <typename T>
std::optional<T> env_number(const char* name) {
    const std::optional<std::string_view> text = env_text(name);
    if (!text) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Requiring the parse to reach the end refuses trailing text: "12px" parses as 12 but stops at
    // the p, so it gives nullopt.
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" as floats, and a NaN would pass the negative test below
        // because comparing it gives false.
        if (!std::isfinite(value)) return std::nullopt;
    }
    if (value < T{}) return std::nullopt;
    return value;
}

std::optional<bool> env_flag(const char* name) {
    const std::optional<std::string_view> text = env_text(name);
    if (!text) return std::nullopt;
    if (*text == "1" || *text == "true") return true;
    if (*text == "0" || *text == "false") return false;
    return std::nullopt;
}

void take(float& value, const char* name) {
    if (const std::optional<float> read = env_number<float>(name)) value = *read;
}

// Sets the value and notes it unless it already held it.
template <typename T>
void take_noted(T& value, const std::optional<T>& read, std::optional<EnvOverride<T>>& note) {
    if (!read || *read == value) return;
    // The note has to be made before value is overwritten, or the prior value is lost. With 4 held
    // and 6 read, it stores {4, 6}.
    note = EnvOverride<T>{value, *read};
    value = *read;
}

}  // namespace

std::optional<std::string> bundled_elk_url() {
    // An explicit ELK_SERVER_URL takes precedence, so the bundled port then gives no address.
    if (const char* url = std::getenv("ELK_SERVER_URL"); url != nullptr && *url != '\0') return std::nullopt;
    const char* port = std::getenv("KORVANE_BUNDLED_ELK_PORT");
    if (port == nullptr) return std::nullopt;
    const auto number = port_number(port);
    if (!number) return std::nullopt;
    return std::string("http://127.0.0.1:").append(std::to_string(*number));
}

std::optional<std::string> resolve_elk_url(std::string_view current_url) {
    // A custom address is kept; just the default one gives way to the bundled server's port.
    if (current_url != kDefaultElkUrl) return std::nullopt;
    return bundled_elk_url();
}

void note_elk_url_override(LayoutEnvOverrides& overrides, const std::string& prior, const std::string& value) {
    if (prior == value) return;
    overrides.elk_url = EnvOverride<std::string>{prior, value};
}

void read_elk_url_env(std::string& elk_url, LayoutEnvOverrides& overrides) {
    std::optional<std::string> address;
    // ELK_SERVER_URL replaces even a custom address, unlike the bundled port.
    if (const char* url = std::getenv("ELK_SERVER_URL"); url != nullptr && *url != '\0') {
        address = url;
    } else {
        address = resolve_elk_url(elk_url);
    }
    if (!address) return;
    // The note is taken first because the next line overwrites the old address and moves from the
    // new one.
    note_elk_url_override(overrides, elk_url, *address);
    elk_url = std::move(*address);
}

void read_layout_tuning_env(LayoutSettings& layout, LabelPlacementSettings& labels, LayoutEnvOverrides& overrides) {
    take(layout.layer_spacing, "LAYOUT_LAYER_SPACING");
    take(layout.node_spacing, "LAYOUT_NODE_SPACING");
    take(layout.edge_label_pad, "LAYOUT_EDGE_LABEL_PAD");
    take(layout.edge_node_spacing, "LAYOUT_EDGE_NODE_SPACING");
    take(layout.subgraph_margin, "LAYOUT_SUBGRAPH_MARGIN");
    take_noted(labels.enabled, env_flag("LABEL_SPREAD_ENABLED"), overrides.label_enabled);
    take_noted(labels.padding_px, env_number<float>("LABEL_SPREAD_PADDING_PX"), overrides.label_padding_px);
    take_noted(labels.max_iterations, env_number<std::int32_t>("LABEL_SPREAD_MAX_ITERATIONS"),
               overrides.label_max_iterations);
    take_noted(labels.convergence_threshold_px, env_number<float>("LABEL_SPREAD_CONVERGENCE_PX"),
               overrides.label_convergence_px);
}

}  // namespace app
