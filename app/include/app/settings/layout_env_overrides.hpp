#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct LayoutSettings;
struct LabelPlacementSettings;

// A setting that the environment changed for this run only.
template <typename T>
struct EnvOverride {
    T prior_value;     // from the settings file or the default
    T override_value;  // what the environment put in
};

// What the environment changed, so that it is never saved as the user's choice.
struct LayoutEnvOverrides {
    std::optional<EnvOverride<std::string>> elk_url;
    std::optional<EnvOverride<bool>> label_enabled;
    std::optional<EnvOverride<float>> label_padding_px;
    std::optional<EnvOverride<std::int32_t>> label_max_iterations;
    std::optional<EnvOverride<float>> label_convergence_px;
};

// The address of the bundled local server ("http://127.0.0.1:" and the port
// of KORVANE_BUNDLED_ELK_PORT) when ELK_SERVER_URL is unset or empty (the
// launcher then owns the port) and the port is digits only with a value
// from 1 to 65535; otherwise nothing.
std::optional<std::string> bundled_elk_url();

// The bundled local server's address when current_url is exactly the
// default "http://127.0.0.1:7777"; otherwise nothing.
std::optional<std::string> resolve_elk_url(std::string_view current_url);

// Records (prior, value) as the ELK URL override unless the two are equal.
void note_elk_url_override(LayoutEnvOverrides& overrides, const std::string& prior, const std::string& value);

// The server address step of the environment reading: a non-empty
// ELK_SERVER_URL taken verbatim, else the bundled server's address, replaces
// elk_url and is noted in overrides.
void read_elk_url_env(std::string& elk_url, LayoutEnvOverrides& overrides);

// The tuning step of the environment reading: LAYOUT_LAYER_SPACING,
// LAYOUT_NODE_SPACING, LAYOUT_EDGE_LABEL_PAD, LAYOUT_EDGE_NODE_SPACING and
// LAYOUT_SUBGRAPH_MARGIN set the spacing; LABEL_SPREAD_ENABLED ("1", "true",
// "0", "false"), LABEL_SPREAD_PADDING_PX, LABEL_SPREAD_MAX_ITERATIONS and
// LABEL_SPREAD_CONVERGENCE_PX the label spreading, each noted in overrides
// when it changes the value. Unset variables, and values that are not a
// finite number of at least 0 (a whole one for the iterations) or a flag,
// change nothing.
void read_layout_tuning_env(LayoutSettings& layout, LabelPlacementSettings& labels, LayoutEnvOverrides& overrides);

}  // namespace app
