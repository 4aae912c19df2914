/*
 * Keeps built paths and stroke outlines in one bounded list, so that repeated requests reuse them.
 * A lookup compares the command hash and the parameters first and the commands themselves last. A
 * hit renews the entry's use stamp, while a miss builds the result and passes it to insert, which
 * replaces the least recently used entry once the list is full. Returned references point into
 * results held by the entries, so callers should not rely on one after a later miss.
 */
#include "ui2/render_context/path_cache.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace ui2 {

namespace {

bool same_commands(std::span<const VectorPath::Command> a, std::span<const VectorPath::Command> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The length is compared first, so b is not read when the counts differ or are both zero. A NaN
// dash never matches.
bool same_dashes(const std::vector<float>& a, const float* b, std::size_t count) {
    if (a.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

}  // namespace

// Order matters, since each word is mixed into the running value. Floats enter by their bits, so
// 0.0 and -0.0 give different keys. Equal hashes do not prove equal commands, which is why both
// lookups also call same_commands.
uint64_t VectorPathCache::hash_commands(std::span<const VectorPath::Command> commands) noexcept {
    uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](uint32_t word) { h = (h ^ word) * 0x100000001b3ull; };
    for (const auto& c : commands) {
        mix(static_cast<uint32_t>(static_cast<int32_t>(c.verb)));
        mix(std::bit_cast<uint32_t>(c.point.x));
        mix(std::bit_cast<uint32_t>(c.point.y));
        mix(std::bit_cast<uint32_t>(c.control1.x));
        mix(std::bit_cast<uint32_t>(c.control1.y));
        mix(std::bit_cast<uint32_t>(c.control2.x));
        mix(std::bit_cast<uint32_t>(c.control2.y));
    }
    return h;
}

const VectorPath& VectorPathCache::path(const VectorPathBuilder& builder, float tolerance) {
    const auto commands = builder.commands();
    const uint64_t key = hash_commands(commands);
    for (Entry& e : entries) {
        // A stroke width of 0 marks entries made here, so a stroke outline with the same commands
        // is not returned as the plain path.
        if (e.key == key && e.tolerance == tolerance && e.stroke_width == 0.0f &&
            same_commands(e.source->commands(), commands)) {
            e.last_used = ++use_counter;
            return *e.result;
        }
    }
    auto built = std::make_shared<VectorPath>(builder.build(tolerance));
    Entry entry;
    entry.key = key;
    entry.tolerance = tolerance;
    entry.stroke_width = 0.0f;
    entry.dash_scale = 1.0f;
    entry.last_used = ++use_counter;
    // The built path is its own source, so one object serves both for comparison and as the
    // result.
    entry.source = built;
    entry.result = std::move(built);
    return insert(std::move(entry));
}

const VectorPath& VectorPathCache::stroke(const VectorPath& source, const float* dashes, std::size_t dash_count,
                                          float stroke_width, float dash_scale) {
    const auto commands = source.commands();
    const uint64_t key = hash_commands(commands);
    const float tolerance = source.tolerance();
    for (Entry& e : entries) {
        // Excluding width 0 keeps plain path entries from being taken for outlines.
        if (e.key == key && e.tolerance == tolerance && e.stroke_width != 0.0f && e.stroke_width == stroke_width &&
            e.dash_scale == dash_scale && same_dashes(e.dashes, dashes, dash_count) &&
            same_commands(e.source->commands(), commands)) {
            e.last_used = ++use_counter;
            return *e.result;
        }
    }
    // Computed before the counter moves: a failure leaves the cache as it was.
    auto outline = std::make_shared<VectorPath>(build_stroke_outline(source, dashes, dash_count, stroke_width,
                                                                     dash_scale));
    Entry entry;
    entry.key = key;
    entry.tolerance = tolerance;
    entry.stroke_width = stroke_width;
    entry.dash_scale = dash_scale;
    // The entry keeps its own dashes, as the caller's array may be gone by the next lookup.
    if (dash_count > 0) entry.dashes.assign(dashes, dashes + dash_count);
    entry.last_used = ++use_counter;
    entry.source = std::make_shared<VectorPath>(source);
    entry.result = std::move(outline);
    return insert(std::move(entry));
}

const VectorPath& VectorPathCache::insert(Entry entry) {
    if (entries.size() < kCapacity) {
        entries.push_back(std::move(entry));
        return *entries.back().result;
    }
    // With stamps 7, 3 and 9 the entry stamped 3 is replaced. Stamps come from a counter that
    // rises on each hit or build, so the smallest is the oldest use.
    auto victim = std::min_element(entries.begin(), entries.end(),
                                   [](const Entry& a, const Entry& b) { return a.last_used < b.last_used; });
    *victim = std::move(entry);
    return *victim->result;
}

}  // namespace ui2
