#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "layout/engines/elk_graph.hpp"
#include "layout/engines/elk_http_client.hpp"
#include "layout/engines/layout_engine.hpp"

namespace layout {

struct ElkServerConfig {
    std::string url;                   // the client posts to url + "/layout"
    std::string algorithm = "layered";
    std::int32_t timeout_ms = 5000;
    ElkOptions options;                // added to the root and every group
};

// Lays an input out on an ELK layout server. A server that cannot deliver
// gives an empty output: pending while the client has no answer yet, failed
// for no answer, an error status or an unreadable body.
class ElkServerEngine final : public ILayoutEngine {
public:
    // Speaks HTTP with the configured time-out.
    explicit ElkServerEngine(ElkServerConfig config);
    ElkServerEngine(ElkServerConfig config, std::unique_ptr<IElkHttpClient> client);

    LayoutOutput layout(const LayoutInput& input, const NodeOverrideMap& overrides) const override;
    // "elk-" followed by the algorithm.
    std::string_view name() const override { return name_; }
    EngineClass engine_class() const override { return EngineClass::outside_program; }

    // One request for the input as it is, without overrides.
    LayoutOutput request_layout(const LayoutInput& input) const;

    const ElkServerConfig& config() const { return config_; }

private:
    ElkServerConfig config_;
    std::unique_ptr<IElkHttpClient> client_;
    std::string name_;
};

}  // namespace layout
