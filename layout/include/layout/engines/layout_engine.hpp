#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/engines/layered_data.hpp"
#include "layout/layout_input.hpp"

namespace layout {

enum class LayoutStatus : std::uint8_t {
    complete = 0,
    pending = 1,  // no answer yet; all maps and routes are empty
    failed = 2,   // the graph cannot be laid out; all maps and routes are empty
};

struct GroupBox {
    glm::vec2 position{0.0f, 0.0f};  // top-left corner
    glm::vec2 size{0.0f, 0.0f};
    std::int32_t depth = 0;  // 0 for a top-level group

    bool operator==(const GroupBox&) const = default;
};

using Polyline = std::vector<glm::vec2>;

struct LayoutOutput {
    std::unordered_map<std::string, NodeBox> nodes;
    std::vector<Polyline> edge_routes;  // empty, or one per input edge by index
    std::unordered_map<std::string, GroupBox> groups;
    glm::vec2 size{0.0f, 0.0f};
    LayoutStatus status = LayoutStatus::complete;
    std::optional<LayeredData> layered_data;  // only from the in-house layered layout

    // Width and height of the box around all node boxes; (0, 0) without any.
    glm::vec2 content_size() const;

    // An empty output with the given status.
    static LayoutOutput empty(LayoutStatus status);
};

// The two one-byte flags an engine reports beside its class.
using EngineFlags = std::pair<std::uint8_t, std::uint8_t>;

// Sorts the engines for the routing steps run on their results.
enum class EngineClass : std::int32_t {
    local = 0,             // the null and layered engines
    outside_program = 1,   // the ELK server, the Graphviz library
    activity_grid = 2,
};

class ILayoutEngine {
public:
    virtual ~ILayoutEngine() = default;
    // A program that cannot deliver is reported through the status.
    virtual LayoutOutput layout(const LayoutInput& input, const NodeOverrideMap& overrides) const = 0;
    virtual std::string_view name() const = 0;
    virtual EngineClass engine_class() const = 0;
    virtual EngineFlags layout_flags() const;
};

// Lays nothing out: every run is complete and empty.
class NullLayoutEngine final : public ILayoutEngine {
public:
    LayoutOutput layout(const LayoutInput& input, const NodeOverrideMap& overrides) const override;
    std::string_view name() const override { return "null"; }
    EngineClass engine_class() const override { return EngineClass::local; }
};

}  // namespace layout
