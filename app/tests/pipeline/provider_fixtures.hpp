#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "layout/engines/dagre_engine.hpp"
#include "layout/graphviz/graphviz_runner.hpp"
#include "layout/layout_input.hpp"
#include "tests/support/loopback_port.hpp"

namespace app::testing {

// Stands in for the layered layout: the request's nodes in a row 100 apart,
// counting its runs.
struct RowLayout {
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);

    lumaret::layout::LayeredOutput operator()(const lumaret::layout::LayeredInput& request) const {
        ++*runs;
        lumaret::layout::LayeredOutput answer;
        for (std::size_t i = 0; i < request.nodes.size(); ++i) {
            const auto& n = request.nodes[i];
            answer.nodeBoxes[n.id] = {100.0f * static_cast<float>(i), 0.0f, n.width, n.height};
            answer.ranks[n.id] = 0;
        }
        return answer;
    }
};

// Graphviz in process, counting the runs and able to fail them or to
// report itself unavailable.
class CountingRunner final : public layout::IGraphvizRunner {
public:
    struct State {
        std::atomic<int> runs{0};
        std::atomic<bool> available{true};
        std::atomic<bool> fail{false};
    };

    explicit CountingRunner(std::shared_ptr<State> state) : state_(std::move(state)) {}

    layout::GraphvizRunResult run(std::string_view dot, layout::GraphvizProgram program) override {
        ++state_->runs;
        if (state_->fail) return {};
        return native_.run(dot, program);
    }
    bool available() const override { return state_->available; }

private:
    std::shared_ptr<State> state_;
    layout::NativeGraphvizRunner native_;
};

inline layout::LayoutInput two_nodes() {
    layout::LayoutInput input;
    for (const char* id : {"a", "b"}) {
        layout::LayoutNode node;
        node.id = id;
        node.size = {10.0f, 10.0f};
        input.nodes.push_back(node);
    }
    layout::LayoutEdge edge;
    edge.source = "a";
    edge.target = "b";
    input.edges.push_back(edge);
    return input;
}

// An ELK answer that puts b 40 to the right of a.
inline constexpr const char* kElkTwoNodes = R"({"width": 50, "height": 10, "children": [
    {"id": "a", "x": 0, "y": 0, "width": 10, "height": 10},
    {"id": "b", "x": 40, "y": 0, "width": 10, "height": 10}],
  "edges": [{"id": "e0", "sections": [{"startPoint": {"x": 10, "y": 5}, "endPoint": {"x": 40, "y": 5}}]}]})";

// The URL of a loopback port that nothing listens on: every request to it
// gets no answer at once.
inline std::string silent_elk_url() {
    return "http://127.0.0.1:" + std::to_string(korvane_test::unused_loopback_port());
}

}  // namespace app::testing
