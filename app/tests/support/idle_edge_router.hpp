#pragma once

#include <cstdint>
#include <unordered_set>

#include "layout/routing/edge_router.hpp"

namespace app::testing {

// An edge router that routes nothing and claims a live session or not: only
// its identity and its session are looked at.
class IdleEdgeRouter final : public diagram::layout::IEdgeRouter {
public:
    explicit IdleEdgeRouter(bool session = false) : session_(session) {}
    void route_all(const diagram::DiagramGraph&, const diagram::layout::LayoutResult&,
                   const diagram::layout::LayoutConfig&) override {}
    bool reroute_edges(const diagram::DiagramGraph&, diagram::layout::LayoutResult&,
                       const std::unordered_set<std::uint32_t>&, bool, bool) override {
        return false;
    }
    bool has_session() const override { return session_; }
    bool write_routes(const diagram::DiagramGraph&, diagram::layout::LayoutResult&) override { return false; }

private:
    bool session_;
};

}  // namespace app::testing
