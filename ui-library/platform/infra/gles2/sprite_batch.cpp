/*
 * Collects sprites and shapes during a frame and sends them to a flush target in depth order with
 * few draw calls. Each add call finds or opens a bucket for its depth and the current clip, then
 * stores the item in a group for plain colour, a group for its texture, or the shape list. flush
 * sorts the buckets, merges neighbouring plain-colour groups into runs, and ends a run before
 * anything that would draw in between. reset then empties the buckets but keeps them for the next
 * frame. A clip applies to items added after set_clip.
 */
#include "ui2/infra/gles2/sprite_batch.hpp"

#include <algorithm>

namespace ui2::infra::gles2 {

// The caller provides room for six vertices in out. They form two triangles, top-left, top-right,
// bottom-right and top-left, bottom-right, bottom-left, and all carry the same parameters, so the
// shape shader sees constants.
void ShapeQuad::write_vertices(ShapeVertex* out) const {
    const float x0 = bounds.x, y0 = bounds.y;
    const float x1 = bounds.x + bounds.width, y1 = bounds.y + bounds.height;
    const float xs[6] = {x0, x1, x1, x0, x1, x0};
    const float ys[6] = {y0, y0, y1, y0, y1, y1};
    for (int i = 0; i < 6; ++i) out[i] = ShapeVertex{xs[i], ys[i], color, param0, param1, param2, param3};
}

// Positions come from the centre: cx 50 with width 20 gives x from 40 to 60. Six vertices are
// appended, and what out already holds is kept, which lets flush merge several groups.
void append_solid_vertices(const SpriteInstance& s, std::vector<SolidVertex>& out) {
    const float x0 = s.cx - s.width * 0.5f, x1 = s.cx + s.width * 0.5f;
    const float y0 = s.cy - s.height * 0.5f, y1 = s.cy + s.height * 0.5f;
    const float xs[6] = {x0, x1, x1, x0, x1, x0};
    const float ys[6] = {y0, y0, y1, y0, y1, y1};
    for (int i = 0; i < 6; ++i) out.push_back(SolidVertex{xs[i], ys[i], s.r, s.g, s.b, s.a});
}

void append_textured_vertices(const SpriteInstance& s, std::vector<TexturedVertex>& out) {
    const float x0 = s.cx - s.width * 0.5f, x1 = s.cx + s.width * 0.5f;
    const float y0 = s.cy - s.height * 0.5f, y1 = s.cy + s.height * 0.5f;
    // du and dv are extents, not end points, so a negative du mirrors the image. The uv tables
    // below follow the same corner order as the positions.
    const float u0 = s.u, u1 = s.u + s.du, v0 = s.v, v1 = s.v + s.dv;
    const float xs[6] = {x0, x1, x1, x0, x1, x0};
    const float ys[6] = {y0, y0, y1, y0, y1, y1};
    const float us[6] = {u0, u1, u1, u0, u1, u0};
    const float vs[6] = {v0, v0, v1, v0, v1, v1};
    for (int i = 0; i < 6; ++i) out.push_back(TexturedVertex{xs[i], ys[i], us[i], vs[i], s.r, s.g, s.b, s.a});
}

SpriteBatch::SpriteBatch() {
    // Zero is a valid bucket index, so empty entries need the separate marker.
    z_index_.fill(kNoBucket);
    // Room for 256 sprites at six vertices each, which matches the instance list below.
    solid_vertices_.reserve(1536);
    solid_instances_.reserve(256);
}

void SpriteBatch::set_clip(bool enabled, const Rect& rect) {
    // A disabled clip stores an empty rectangle, so disabled clips hold equal state whatever rect
    // was passed in.
    clip_.enabled = enabled;
    clip_.rect = enabled ? rect : Rect{};
}

SpriteBucket& SpriteBatch::bucket_for(int32_t z) {
    const bool indexed = z >= 0 && z < kIndexedDepths;
    // The table remembers one bucket per depth, the latest opened. If its clip differs, the scan
    // below can still find an older bucket with the same depth and clip.
    if (indexed && z_index_[static_cast<std::size_t>(z)] != kNoBucket) {
        SpriteBucket& b = buckets_[z_index_[static_cast<std::size_t>(z)]];
        if (b.clip.same_as(clip_)) return b;
    }
    for (SpriteBucket& b : buckets_) {
        if (b.active && b.z == z && b.clip.same_as(clip_)) return b;
    }
    std::size_t index = buckets_.size();
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        if (!buckets_[i].active) {
            index = i;
            break;
        }
    }
    if (index == buckets_.size()) buckets_.emplace_back();
    SpriteBucket& b = buckets_[index];
    b.z = z;
    // The sequence number breaks ties in flush, so buckets of equal depth draw in the order they
    // were opened.
    b.sequence = sequence_counter_++;
    b.clip = clip_;
    b.active = true;
    // Past 0xFFFE buckets the table cannot name them; the scan finds them.
    if (indexed && index < kNoBucket) z_index_[static_cast<std::size_t>(z)] = static_cast<uint16_t>(index);
    order_.push_back(index);
    return b;
}

SpriteGroup& SpriteBatch::next_group(SpriteBucket& bucket) {
    if (bucket.group_count == bucket.groups.size()) bucket.groups.emplace_back();
    SpriteGroup& g = bucket.groups[bucket.group_count++];
    // The slot may be reused from an earlier frame; clearing it keeps its capacity.
    g.instances.clear();
    return g;
}

SpriteGroup& SpriteBatch::solid_group(SpriteBucket& bucket) {
    if (bucket.solid_group >= 0) return bucket.groups[static_cast<std::size_t>(bucket.solid_group)];
    // The index must be taken before next_group raises group_count.
    bucket.solid_group = static_cast<int32_t>(bucket.group_count);
    SpriteGroup& g = next_group(bucket);
    g.kind = SpriteGroupKind::Solid;
    g.texture = {};
    return g;
}

SpriteGroup& SpriteBatch::group_for(SpriteBucket& bucket, TextureHandle texture) {
    // A linear search, meant for a bucket that holds few textures; the stored index is a position
    // in groups.
    for (const auto& [handle, index] : bucket.group_lookup) {
        if (handle == texture) return bucket.groups[index];
    }
    const std::size_t index = bucket.group_count;
    SpriteGroup& g = next_group(bucket);
    g.kind = SpriteGroupKind::Textured;
    g.texture = texture;
    bucket.group_lookup.emplace_back(texture, index);
    return g;
}

void SpriteBatch::add_solid(int32_t z, const SpriteInstance& sprite) {
    solid_group(bucket_for(z)).instances.push_back(sprite);
    dirty_ = true;
}

void SpriteBatch::add_textured(int32_t z, TextureHandle texture, const SpriteInstance& sprite) {
    group_for(bucket_for(z), texture).instances.push_back(sprite);
    dirty_ = true;
}

SpriteGroup& SpriteBatch::textured_group(int32_t z, TextureHandle texture) {
    // Marked before the caller adds anything, because instances pushed straight into the returned
    // group pass no other code that would set it.
    dirty_ = true;
    return group_for(bucket_for(z), texture);
}

void SpriteBatch::add_shape(int32_t z, const ShapeQuad& shape) {
    bucket_for(z).shapes.push_back(shape);
    dirty_ = true;
}

// Sends the pending plain-colour runs and empties them. Since flush picks one form at its start,
// at most one of the two lists is filled.
void SpriteBatch::emit_runs(ISpriteBatchFlushTarget& target) {
    if (!solid_vertices_.empty()) {
        target.flush_solid_vertices(solid_vertices_.data(), solid_vertices_.size(), vertex_run_z_,
                                    vertex_run_groups_);
        solid_vertices_.clear();
        vertex_run_groups_ = 0;
    }
    if (!solid_instances_.empty()) {
        target.flush_solid_instances(TextureHandle{}, solid_instances_.data(), solid_instances_.size(),
                                     instance_run_z_, instance_run_groups_);
        solid_instances_.clear();
        instance_run_groups_ = 0;
    }
}

// Within a bucket, groups draw in order of creation and shapes come last. Adding solid A, textured
// T and solid B at one depth therefore draws A, B, T: callers who need B on top must give it a
// higher depth.
void SpriteBatch::flush(ISpriteBatchFlushTarget& target) {
    if (!dirty_) return;
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const SpriteBucket& x = buckets_[a];
        const SpriteBucket& y = buckets_[b];
        return x.z != y.z ? x.z < y.z : x.sequence < y.sequence;
    });
    const bool use_instances = target.instancing_available();
    solid_vertices_.clear();
    solid_instances_.clear();
    vertex_run_groups_ = 0;
    instance_run_groups_ = 0;
    ClipState applied;

    for (const std::size_t index : order_) {
        SpriteBucket& b = buckets_[index];
        if (!b.clip.same_as(applied)) {
            // Pending sprites belong to the old clip and must go out before it changes.
            emit_runs(target);
            target.apply_clip(b.clip.enabled, b.clip.rect);
            applied = b.clip;
        }
        for (std::size_t gi = 0; gi < b.group_count; ++gi) {
            SpriteGroup& g = b.groups[gi];
            if (g.instances.empty()) continue;
            if (g.kind == SpriteGroupKind::Textured) {
                emit_runs(target);
                target.flush_textured_instances(g.texture, g.instances.data(), g.instances.size(), b.z);
            } else if (use_instances) {
                // A run reports the depth of its first group: solids at depths 1, 2 and 3 can
                // leave as one call with z 1 and a group count of 3.
                if (solid_instances_.empty()) instance_run_z_ = b.z;
                solid_instances_.insert(solid_instances_.end(), g.instances.begin(), g.instances.end());
                ++instance_run_groups_;
            } else {
                if (solid_vertices_.empty()) vertex_run_z_ = b.z;
                for (const SpriteInstance& s : g.instances) append_solid_vertices(s, solid_vertices_);
                ++vertex_run_groups_;
            }
            g.instances.clear();
        }
        if (!b.shapes.empty()) {
            emit_runs(target);
            target.flush_shapes(b.shapes, b.z);
            b.shapes.clear();
        }
    }
    emit_runs(target);
    // The target is left unclipped, the state that the next flush assumes at its start.
    if (applied.enabled) target.apply_clip(false, Rect{});
    reset();
}

void SpriteBatch::reset() {
    clip_ = ClipState{};
    dirty_ = false;
    sequence_counter_ = 0;
    for (const std::size_t index : order_) {
        SpriteBucket& b = buckets_[index];
        // Must run while b.z still holds the depth used for indexing; a leftover entry would name
        // an inactive bucket.
        if (b.z >= 0 && b.z < kIndexedDepths) z_index_[static_cast<std::size_t>(b.z)] = kNoBucket;
        b.active = false;
        b.clip = ClipState{};
        b.sequence = 0;
        for (std::size_t gi = 0; gi < b.group_count; ++gi) b.groups[gi].instances.clear();
        b.group_count = 0;
        b.group_lookup.clear();
        b.shapes.clear();
        b.solid_group = -1;
    }
    order_.clear();
}

}  // namespace ui2::infra::gles2
