/*
 * Lays a diagram out by asking an ELK server. The public entry wraps the request in a kernel and
 * passes it to the shared layered driver together with the overrides. Each request turns the input
 * into an ELK graph, posts it through the client and reads the answer back into boxes and routes.
 * A bad status, an empty body or unreadable JSON becomes an empty output marked failed.
 */
#include "layout/engines/elk_server_engine.hpp"

#include <utility>

#include <fmt/format.h>

#include "app/log_message.hpp"
#include "layout/engine_kind.hpp"
#include "layout/engines/layered_driver.hpp"
#include "util/json_text.hpp"

namespace layout {

namespace {

LayoutOutput unreadable_answer(std::size_t body_bytes) {
    if (app::log_enabled(app::kLogWarn)) {
        app::log_message(app::kLogWarn,
                         fmt::format("[elk] failed to parse layout response: body_bytes={}", body_bytes));
        app::log_message(app::kLogWarn, "[elk] returning empty layout output");
    }
    return LayoutOutput::empty(LayoutStatus::failed);
}

}  // namespace

ElkServerEngine::ElkServerEngine(ElkServerConfig config)
    : ElkServerEngine(std::move(config), nullptr) {
    // The timeout is read from config_, because the config argument has been moved away by the
    // delegated constructor.
    client_ = std::make_unique<ElkHttpClientImpl>(config_.timeout_ms);
}

// name_ is built from config_, not from the moved argument, so config_ must stay declared before
// name_ in the class.
ElkServerEngine::ElkServerEngine(ElkServerConfig config, std::unique_ptr<IElkHttpClient> client)
    : config_(std::move(config)), client_(std::move(client)), name_(make_elk_engine_name(config_.algorithm)) {}

LayoutOutput ElkServerEngine::layout(const LayoutInput& input, const NodeOverrideMap& overrides) const {
    const LayoutKernel kernel = [this](const LayoutInput& in) { return request_layout(in); };
    return layout_with_kernel(input, overrides, kernel);
}

LayoutOutput ElkServerEngine::request_layout(const LayoutInput& input) const {
    const std::string payload = util::dump_json_replacing(build_elk_graph(input, config_.algorithm, config_.options));
    if (app::log_enabled(app::kLogInfo)) {
        app::log_message(app::kLogInfo, fmt::format("[elk] request url={} algorithm={} payload={} bytes",
                                                    loggable_elk_url(config_.url), config_.algorithm, payload.size()));
    }

    const ElkHttpResponse response = client_->post_layout(config_.url, payload);
    // Tested before the status, so that a request still under way is not reported as failed.
    if (response.pending) return LayoutOutput::empty(LayoutStatus::pending);
    if (response.status != 200 || response.body.empty()) {
        if (app::log_enabled(app::kLogWarn)) {
            app::log_message(app::kLogWarn, fmt::format("[elk] server error {} body_bytes={}", response.status,
                                                        response.body.size()));
            app::log_message(app::kLogWarn, "[elk] returning empty layout output");
        }
        return LayoutOutput::empty(LayoutStatus::failed);
    }

    // The first false turns exceptions off, so malformed text yields a discarded value; the second
    // refuses comments in the JSON.
    const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false, false);
    // An answer that is no graph object would lay the diagram out blank.
    if (answer.is_discarded() || !answer.is_object()) return unreadable_answer(response.body.size());
    // Valid JSON can still hold fields of the wrong type or nest too deeply, which shows only
    // while it is read.
    try {
        return read_elk_layout(answer, static_cast<int>(input.edges.size()));
    } catch (const nlohmann::json::exception&) {
        return unreadable_answer(response.body.size());
    } catch (const ElkAnswerTooDeep&) {
        return unreadable_answer(response.body.size());
    }
}

}  // namespace layout
