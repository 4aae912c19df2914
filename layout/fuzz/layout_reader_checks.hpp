#pragma once

// The promises of the layout engines' readers of outside input, checked on
// any input. Shared by the fuzz targets beside this file and the regression
// test that reads every fixture under tests/data/fuzz/<reader>/.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "layout/engines/elk_clients.hpp"
#include "layout/engines/elk_server_engine.hpp"

namespace layout::fuzz {

using fuzz_support::Findings;

// Any answer of a layout server: the engine never throws, and what it
// returns is either a failed empty run or one route per input edge.
inline Findings check_elk_answer(std::string_view answer) {
    Findings findings;
    LayoutInput input;
    for (const char* id : {"a", "b", "c"}) {
        LayoutNode node;
        node.id = id;
        node.size = {10.0f, 10.0f};
        input.nodes.push_back(node);
    }
    for (const auto& [s, t] : {std::pair{"a", "b"}, std::pair{"b", "c"}}) {
        LayoutEdge edge;
        edge.source = s;
        edge.target = t;
        input.edges.push_back(edge);
    }
    const ElkServerEngine engine(ElkServerConfig{},
                                 std::make_unique<PreloadedElkClient>(200, std::string(answer)));
    try {
        const LayoutOutput out = engine.layout(input, {});
        if (out.status == LayoutStatus::complete) {
            findings.expect(out.edge_routes.empty() || out.edge_routes.size() == input.edges.size(),
                            "a complete run has one route per edge");
        } else {
            findings.expect(out.status == LayoutStatus::failed, "an unusable answer is a failed run");
            findings.expect(out.nodes.empty() && out.edge_routes.empty(), "a failed run is empty");
        }
    } catch (const std::exception& e) {
        findings.add(std::string("the engine threw: ") + e.what());
    }
    return findings;
}

struct ReaderCheck {
    std::string_view name;
    Findings (*check)(std::string_view);
};

inline constexpr std::array<ReaderCheck, 1> kReaderChecks{{
    {"elk_answer", &check_elk_answer},
}};

}  // namespace layout::fuzz
