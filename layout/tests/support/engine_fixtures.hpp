#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"

namespace layout::testing {

inline LayoutNode node(std::string id, float w = 10.0f, float h = 10.0f) {
    LayoutNode n;
    n.id = std::move(id);
    n.size = {w, h};
    return n;
}

inline LayoutEdge edge(std::string source, std::string target) {
    LayoutEdge e;
    e.source = std::move(source);
    e.target = std::move(target);
    return e;
}

inline LayoutGroup group(std::string id, std::vector<std::string> members,
                         std::optional<std::string> parent = std::nullopt) {
    LayoutGroup g;
    g.id = std::move(id);
    g.members = std::move(members);
    g.parent = std::move(parent);
    return g;
}

// The flag tells a move to (0, 0) from no move, which the position alone could not.
inline LayoutNodeOverride moved_to(glm::vec2 position, bool pinned = false) {
    LayoutNodeOverride o;
    o.position = position;
    o.has_position = true;
    o.pinned = pinned;
    return o;
}

inline LayoutNodeOverride resized_to(glm::vec2 size) {
    LayoutNodeOverride o;
    o.size = size;
    o.has_size = true;
    return o;
}

// An engine that answers with a fixed output and counts its runs.
class ScriptedEngine final : public ILayoutEngine {
public:
    ScriptedEngine(std::string name, LayoutOutput answer, EngineClass cls = EngineClass::local)
        : name_(std::move(name)), answer_(std::move(answer)), class_(cls) {}

    LayoutOutput layout(const LayoutInput&, const NodeOverrideMap&) const override {
        ++runs;
        // Returns a copy, so repeated runs give the same output until answer() replaces it.
        return answer_;
    }
    std::string_view name() const override { return name_; }
    EngineClass engine_class() const override { return class_; }
    EngineFlags layout_flags() const override { return flags; }

    void answer(LayoutOutput output) { answer_ = std::move(output); }

    // Mutable because layout() is const. It is a plain int, so one engine must not run on several
    // threads at once.
    mutable int runs = 0;
    EngineFlags flags{0, 0};

private:
    std::string name_;
    LayoutOutput answer_;
    EngineClass class_;
};

// The overall size is the box's own and leaves the position out: a box at (50, 0) still gives 10
// by 10.
inline LayoutOutput one_box(std::string id, glm::vec2 position) {
    LayoutOutput out;
    out.nodes[std::move(id)] = NodeBox{position, {10, 10}};
    out.size = {10, 10};
    return out;
}

}  // namespace layout::testing
