#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/types.hpp"

namespace ui2::infra::gles2 {

// One sprite: the instanced program's per-instance record (48 bytes).
// A solid sprite has the uv rect (-1, -1, 0, 0).
struct SpriteInstance {
    float cx = 0.0f, cy = 0.0f, width = 0.0f, height = 0.0f;
    float u = -1.0f, v = -1.0f, du = 0.0f, dv = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
static_assert(sizeof(SpriteInstance) == 48);

struct SolidVertex {
    float x, y;
    float r, g, b, a;
};
static_assert(sizeof(SolidVertex) == 24);

struct TexturedVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};
static_assert(sizeof(TexturedVertex) == 32);

// One vertex of the shape program (88 bytes); the kind is param3.x.
struct ShapeVertex {
    float x, y;
    glm::vec4 color;
    glm::vec4 param0, param1, param2, param3;
};
static_assert(sizeof(ShapeVertex) == 88);

// A shape over the bounds rect; its six vertices share colour and params.
struct ShapeQuad {
    Rect bounds;
    glm::vec4 color{0.0f};
    glm::vec4 param0{0.0f}, param1{0.0f}, param2{0.0f}, param3{0.0f};

    // The two triangles (x, y), (x+w, y), (x+w, y+h), (x, y), (x+w, y+h), (x, y+h).
    void write_vertices(ShapeVertex* out) const;
};

struct ClipState {
    bool enabled = false;
    Rect rect{};
    // Float compare: a NaN makes two enabled clips unequal.
    bool same_as(const ClipState& o) const noexcept {
        if (enabled != o.enabled) return false;
        if (!enabled) return true;
        return rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
               rect.height == o.rect.height;
    }
};

enum class SpriteGroupKind : uint8_t { Solid = 0, Textured = 1 };

struct SpriteGroup {
    SpriteGroupKind kind = SpriteGroupKind::Solid;
    TextureHandle texture{};
    std::vector<SpriteInstance> instances;
};

struct SpriteBucket {
    int32_t z = 0;
    int32_t sequence = 0;
    bool active = false;
    ClipState clip;
    std::vector<SpriteGroup> groups;
    std::size_t group_count = 0;
    std::vector<std::pair<TextureHandle, std::size_t>> group_lookup;
    int32_t solid_group = -1;
    std::vector<ShapeQuad> shapes;
};

// What a batch flush draws through, in (z, first use) order.
class ISpriteBatchFlushTarget {
public:
    virtual ~ISpriteBatchFlushTarget() = default;
    virtual void flush_solid_vertices(const SolidVertex* vertices, std::size_t vertex_count, int32_t z,
                                      uint64_t groups) = 0;
    virtual void flush_textured_instances(TextureHandle texture, const SpriteInstance* instances,
                                          std::size_t count, int32_t z) = 0;
    virtual void flush_solid_instances(TextureHandle texture, const SpriteInstance* instances, std::size_t count,
                                       int32_t z, uint64_t groups) = 0;
    virtual void flush_shapes(const std::vector<ShapeQuad>& shapes, int32_t z) = 0;
    virtual void apply_clip(bool enabled, const Rect& rect) = 0;
    virtual bool instancing_available() = 0;
    virtual void disable_instancing() = 0;
};

// Sprites and shapes bucketed by (z, clip) until a flush replays them.
// Storage keeps its capacity across flushes.
class SpriteBatch {
public:
    static constexpr int32_t kIndexedDepths = 4096;
    static constexpr uint16_t kNoBucket = 0xFFFF;

    SpriteBatch();

    void set_clip(bool enabled, const Rect& rect);
    const ClipState& clip() const noexcept { return clip_; }

    void add_solid(int32_t z, const SpriteInstance& sprite);
    void add_textured(int32_t z, TextureHandle texture, const SpriteInstance& sprite);
    // Room for count sprites of one texture at one z, appended in order.
    SpriteGroup& textured_group(int32_t z, TextureHandle texture);
    void add_shape(int32_t z, const ShapeQuad& shape);

    bool dirty() const noexcept { return dirty_; }
    void mark_dirty() noexcept { dirty_ = true; }
    void flush(ISpriteBatchFlushTarget& target);

    std::size_t bucket_capacity() const noexcept { return buckets_.size(); }

private:
    SpriteBucket& bucket_for(int32_t z);
    SpriteGroup& solid_group(SpriteBucket& bucket);
    SpriteGroup& group_for(SpriteBucket& bucket, TextureHandle texture);
    SpriteGroup& next_group(SpriteBucket& bucket);
    void emit_runs(ISpriteBatchFlushTarget& target);
    void reset();

    ClipState clip_;
    int32_t sequence_counter_ = 0;
    std::vector<SpriteBucket> buckets_;
    std::array<uint16_t, kIndexedDepths> z_index_{};
    std::vector<std::size_t> order_;
    bool dirty_ = false;

    // Pending solid runs of a flush.
    std::vector<SolidVertex> solid_vertices_;
    int32_t vertex_run_z_ = 0;
    uint64_t vertex_run_groups_ = 0;
    std::vector<SpriteInstance> solid_instances_;
    int32_t instance_run_z_ = 0;
    uint64_t instance_run_groups_ = 0;
};

// Six solid vertices of a sprite in the corner order of a quad.
void append_solid_vertices(const SpriteInstance& s, std::vector<SolidVertex>& out);
// Six textured vertices: uv (u, v) top-left to (u + du, v + dv) bottom-right.
void append_textured_vertices(const SpriteInstance& s, std::vector<TexturedVertex>& out);

}  // namespace ui2::infra::gles2
