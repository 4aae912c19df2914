/*
 * Checks which differences in scenes, configs and requests must change their 64-bit fingerprints
 * and which must not. Two pinned scene hashes and the checks on fnv_mix hold the algorithm itself.
 * The remaining tests compare hashes with each other, so they would still pass if the mixing
 * changed consistently.
 */
#include "lumaret/router/fingerprint.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace {

using namespace lumaret::router;

// KnownValues pins the hash of this exact scene, so changing its id or box breaks that test.
Scene one_node_scene() {
    Scene s;
    s.nodes = {{1, {0, 0, 10, 10}}};
    return s;
}

TEST(RouterFingerprint, KnownValues) {
    EXPECT_EQ(Scene{}.fingerprint(), 0xF71F44DDC1B1F3A1ull);
    EXPECT_EQ(one_node_scene().fingerprint(), 0xE5BCD47AB52DB5C1ull);
    // A byte-wise check of the word feeding: one zero word from the offset basis.
    std::uint64_t h = kFnvOffsetBasis;
    // FNV combines a byte by xor and multiplies by the prime. Zero bytes leave the xor without
    // effect, so eight multiplications remain, wrapping modulo 2^64. The order of the bytes cannot
    // show in this check.
    for (int i = 0; i < 8; ++i) h *= kFnvPrime;
    EXPECT_EQ(fnv_mix(kFnvOffsetBasis, std::uint64_t{0}), h);
    // A 32-bit value is fed as a zero-extended 64-bit word, so it also takes eight byte steps.
    EXPECT_EQ(fnv_mix(kFnvOffsetBasis, std::uint32_t{0xFFFFFFFFu}), fnv_mix(kFnvOffsetBasis, std::uint64_t{0xFFFFFFFFu}));
}

TEST(RouterFingerprint, ZerosAndNaNsAreCanonical) {
    const std::uint64_t base = kFnvOffsetBasis;
    EXPECT_EQ(fnv_mix(base, -0.0f), fnv_mix(base, 0.0f));
    EXPECT_EQ(fnv_mix(base, 0.0f), fnv_mix(base, std::uint64_t{0}));
    EXPECT_EQ(fnv_mix(base, -0.0), fnv_mix(base, 0.0));
    // A NaN with its sign bit and extra payload bits set, which must hash like the plain quiet
    // pattern.
    const float odd_nan = std::bit_cast<float>(0xFFC01234u);
    // The expected word is the 32-bit float pattern, so a float is not widened to double before it
    // is fed.
    EXPECT_EQ(fnv_mix(base, odd_nan), fnv_mix(base, std::uint64_t{0x7FC00000u}));
    const double odd_nan64 = std::bit_cast<double>(0xFFF8000000000123ull);
    EXPECT_EQ(fnv_mix(base, odd_nan64), fnv_mix(base, std::uint64_t{0x7FF8000000000000ull}));

    Scene a = one_node_scene();
    Scene b = a;
    b.nodes[0].box.x0 = -0.0f;
    EXPECT_EQ(a.fingerprint(), b.fingerprint());
    // From here the scenes differ in two ways, the sign of x0 and the NaN bits of x1, and must
    // still agree.
    a.nodes[0].box.x1 = std::numeric_limits<float>::quiet_NaN();
    b.nodes[0].box.x1 = odd_nan;
    EXPECT_EQ(a.fingerprint(), b.fingerprint());
}

TEST(RouterFingerprint, EveryFedFieldCounts) {
    // The base needs two nodes, an edge and a structure with a band, because the cases swap, index
    // or dereference them without checking.
    Scene base = one_node_scene();
    base.nodes.push_back({2, {20, 0, 30, 10}});
    base.edges = {{5, 1, 2, 6, 0, {}, {}}};
    base.structure = SceneStructure{};
    base.structure->bands = {{0, 0, 0, 0, 10}};
    const std::uint64_t h = base.fingerprint();
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"nodes swapped", [](Scene& s) { std::swap(s.nodes[0], s.nodes[1]); }, true},
        {"schema", [](Scene& s) { s.schema_version = 3; }, true},
        {"arrow", [](Scene& s) { s.edges[0].arrow_len = 7; }, true},
        {"marker", [](Scene& s) { s.edges[0].source_marker_len = 1; }, true},
        {"a source port", [](Scene& s) { s.edges[0].from_port = EndpointPort{PortAxis::X, 0}; }, true},
        {"the port on the other end", [](Scene& s) { s.edges[0].to_port = EndpointPort{PortAxis::X, 0}; }, true},
        {"structure removed", [](Scene& s) { s.structure.reset(); }, true},
        {"axis", [](Scene& s) { s.structure->vertical = false; }, true},
        {"band rank", [](Scene& s) { s.structure->bands[0].rank = -1; }, true},
        {"a band moved to channels",
         [](Scene& s) {
             // The same five values move to the other list, so the hash must tell the lists apart,
             // not just their contents.
             s.structure->channels = {{0, 0, 0, 0, 10}};
             s.structure->bands.clear();
         },
         true},
        {"left-out edges are not fed",
         [](Scene& s) {
             // Scenes that differ only in these lists share a fingerprint, so equal fingerprints
             // do not mean equal scenes.
             s.frame_edges = {{8, 1, 99}};
             s.loops = {{9, 1, 1}};
         },
         false},
    };
    for (const Case& c : cases) {
        Scene s = base;
        c.change(s);
        // One comparison serves both directions: a row fails if the hash moves when it should not,
        // or stays when it should move.
        EXPECT_EQ(s.fingerprint() != h, c.changes) << c.what;
    }
}

TEST(RouterFingerprint, ConfigCoversEveryField) {
    const std::uint64_t h = Config{}.fingerprint();
    Config c;
    c.seat_rounds = 15;  // unnamed values count too
    EXPECT_NE(c.fingerprint(), h);
    c = Config{};
    // Compared with another zero spacing, not with h, since only the sign is in question.
    c.track_spacing = -0.0;
    Config d;
    d.track_spacing = 0.0;
    EXPECT_EQ(c.fingerprint(), d.fingerprint());
    // Starting again from the defaults keeps the changed spacing from hiding an improve_seats that
    // is not fed.
    c = Config{};
    c.improve_seats = 0;
    EXPECT_NE(c.fingerprint(), h);
}

TEST(RouterFingerprint, RequestsIgnoreLabelsTagsAndSelectionOrder) {
    const Scene scene = one_node_scene();
    const Config config;
    RouteRequest a;
    // The selection counts as a set: 3, 1, 3 must hash like 1, 3.
    a.selection = std::vector<std::uint32_t>{3, 1, 3};
    RouteRequest b;
    b.selection = std::vector<std::uint32_t>{1, 3};
    b.label = "drag";
    b.trace_tag_a = 7;
    EXPECT_EQ(request_fingerprint(scene, config, a), request_fingerprint(scene, config, b));

    RouteRequest absent;
    RouteRequest empty;
    // This makes the selection present but empty, which must differ from having none.
    empty.selection.emplace();
    EXPECT_NE(request_fingerprint(scene, config, absent), request_fingerprint(scene, config, empty));

    RouteRequest full = absent;
    full.mode = RouteMode::Full;
    EXPECT_NE(request_fingerprint(scene, config, absent), request_fingerprint(scene, config, full));
    RouteRequest budget = absent;
    budget.expansion_budget = 1;
    EXPECT_NE(request_fingerprint(scene, config, absent), request_fingerprint(scene, config, budget));
}

}  // namespace
