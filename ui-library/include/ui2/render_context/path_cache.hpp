#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/vector_path.hpp"

namespace ui2 {

// Paint of one path draw.
struct PathStyle {
    glm::vec4 fill_color{0.0f};    // alpha <= 0: no fill
    glm::vec4 stroke_color{0.0f};  // alpha <= 0: no stroke
    float stroke_width = 0.0f;     // output units; <= 0: no stroke
    std::span<const float> dashes{};  // not owned; empty: solid
    float dash_scale = 1.0f;
};

// A path point p is drawn at p * scale + offset; scale <= 0 draws nothing.
struct PathTransform {
    glm::vec2 offset{0.0f};
    float scale = 1.0f;
};

// Built paths and stroke outlines, keyed by their source commands.
// At most kCapacity entries; a full cache replaces its least recently used.
class VectorPathCache {
public:
    static constexpr std::size_t kCapacity = 512;

    struct Entry {
        uint64_t key = 0;
        float tolerance = 0.0f;
        float stroke_width = 0.0f;  // 0: plain path entry
        float dash_scale = 1.0f;
        std::vector<float> dashes;
        uint64_t last_used = 0;
        std::shared_ptr<VectorPath> source;
        std::shared_ptr<VectorPath> result;
    };

    // References stay valid until the next call that may insert, or clear().
    const VectorPath& path(const VectorPathBuilder& builder, float tolerance);
    const VectorPath& stroke(const VectorPath& path, const float* dashes, std::size_t dash_count,
                             float stroke_width, float dash_scale);
    const VectorPath& insert(Entry entry);

    std::size_t size() const noexcept { return entries.size(); }
    void clear() noexcept { entries.clear(); }

    // FNV-1a over the 32-bit words of the commands.
    static uint64_t hash_commands(std::span<const VectorPath::Command> commands) noexcept;

    std::vector<Entry> entries;
    uint64_t use_counter = 0;
};

}  // namespace ui2
