/*
 * Checks the routing entry point from the outside: the status it returns and the trace it sends. A
 * call to route checks the request, then the config, then the scene, and stops at the first that
 * fails; otherwise it routes the chosen edges in scene order. Trace events are numbered from 0,
 * begin with the request and end with the statistics, and a rejected run still reports a drop for
 * each scene edge. The tests record events in a sink and compare them as short text lines, so a
 * changed event order or tag shows up directly.
 */
#include "lumaret/router/route.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "lumaret/router/fingerprint.hpp"
#include "lumaret/router/routing_pass.hpp"
#include "lumaret/router/stats.hpp"

namespace {

using namespace lumaret::router;

// Keeps a copy of each record in order of arrival, so a test can read the events after route has
// returned.
struct RecordingSink : TraceSink {
    std::vector<TraceRecord> records;
    void on_event(const TraceRecord& record) override { records.push_back(record); }
};

// "seq:tag" and the payload's main numbers, one line per event.
std::vector<std::string> dump(const std::vector<TraceRecord>& records) {
    std::vector<std::string> lines;
    for (const TraceRecord& r : records) {
        std::string line = std::to_string(r.sequence) + ":" + std::to_string(r.event.tag());
        // The payload is a variant and get_if gives null for the types it does not hold, so at
        // most one of these branches adds to the line. An event type without a branch prints only
        // its sequence and tag.
        if (const auto* e = std::get_if<RequestEvent>(&r.event.payload))
            line += " nodes=" + std::to_string(e->node_count) + " edges=" + std::to_string(e->edges_to_route);
        if (const auto* e = std::get_if<SceneValidatedEvent>(&r.event.payload))
            line += " invalid=" + std::to_string(e->invalid_count) + " rejected=" + std::to_string(e->rejected);
        if (const auto* e = std::get_if<SelectionEvent>(&r.event.payload))
            line += " length=" + std::to_string(e->selection_length) + " scene=" + std::to_string(e->scene_edges);
        if (const auto* e = std::get_if<CandidateMeasuredEvent>(&r.event.payload))
            line += " #" + std::to_string(e->candidate) + " edge=" + std::to_string(e->edge) +
                    " code=" + std::to_string(static_cast<std::uint32_t>(e->code));
        if (const auto* e = std::get_if<SearchFinishedEvent>(&r.event.payload))
            line += " edge=" + std::to_string(e->edge);
        if (const auto* e = std::get_if<RoutePublishedEvent>(&r.event.payload))
            line += " edge=" + std::to_string(e->edge);
        if (const auto* e = std::get_if<EdgeDroppedEvent>(&r.event.payload))
            line += " edge=" + std::to_string(e->edge) + " cause=" + std::to_string(static_cast<int>(e->cause));
        // The lookup with at() throws if a counter is missing, so the statistics event must carry
        // both keys even when nothing was routed.
        if (const auto* e = std::get_if<RouterStats>(&r.event.payload))
            line += " published=" + std::to_string(e->counters.at("routes_published")) +
                    " failed=" + std::to_string(e->counters.at("routes_failed"));
        lines.push_back(line);
    }
    return lines;
}

Scene three_edge_scene() {
    Scene s;
    s.nodes = {{1, {0, 0, 40, 20}}, {2, {0, 100, 40, 120}}, {3, {100, 100, 140, 120}}};
    // The ids rise in scene order but are neither contiguous nor equal to the positions, so a test
    // notices when an index is used as an id.
    s.edges = {{3, 1, 2, 6, 0, {}, {}}, {7, 1, 3, 6, 0, {}, {}}, {9, 2, 3, 6, 0, {}, {}}};
    return s;
}

Config bad_config() {
    Config c;
    // A weight of 0 is out of range and is the only issue this config raises.
    c.seat_pin_weight = 0;
    return c;
}

TEST(RouterEntry, ChecksRunInTheOrderRequestConfigScene) {
    Scene bad_scene = three_edge_scene();
    bad_scene.schema_version = 3;
    RouteRequest full_with_selection;
    full_with_selection.mode = RouteMode::Full;
    // emplace() makes the selection present but empty. Full mode refuses a selection that is
    // present, whatever it contains.
    full_with_selection.selection.emplace();

    // Scene, config and request are all invalid here. Each later call repairs the one that was
    // reported, so the status moves on to the next check.
    const RouteResult request = route(bad_scene, bad_config(), full_with_selection, nullptr);
    EXPECT_EQ(request.status, RouteStatus::InvalidRequest);
    EXPECT_TRUE(request.config_issues.empty());
    // A default SceneValidation shows that the scene check did not run.
    EXPECT_EQ(request.scene_validation, SceneValidation{});

    const RouteResult config = route(bad_scene, bad_config(), RouteRequest{}, nullptr);
    EXPECT_EQ(config.status, RouteStatus::InvalidConfig);
    EXPECT_EQ(config.config_issues, std::vector<ConfigKey>{ConfigKey::seat_pin_weight});
    EXPECT_EQ(config.scene_validation, SceneValidation{});  // the scene is not checked

    const RouteResult scene = route(bad_scene, Config{}, RouteRequest{}, nullptr);
    EXPECT_EQ(scene.status, RouteStatus::InvalidScene);
    EXPECT_EQ(scene.scene_validation.invalid_count, 1);
    EXPECT_TRUE(scene.outcome.reports.empty());
}

TEST(RouterEntry, RejectedConfigurationTrace) {
    RecordingSink sink;
    RouteRequest request;
    request.label = "layout";
    route(three_edge_scene(), bad_config(), request, &sink);
    // Tag 6 is a dropped edge and tag 8 the closing statistics. There is no tag 1, the scene
    // validation event, because the config was rejected first.
    EXPECT_EQ(dump(sink.records), (std::vector<std::string>{"0:0 nodes=3 edges=3", "1:6 edge=3 cause=6",
                                                             "2:6 edge=7 cause=6", "3:6 edge=9 cause=6",
                                                             "4:8 published=0 failed=3"}));
    for (const TraceRecord& r : sink.records) {
        EXPECT_EQ(r.label, "layout");
        // A freshly built scene gives the same value, so the fingerprint depends on content and
        // not on the object.
        EXPECT_EQ(r.scene_fingerprint, three_edge_scene().fingerprint());
        EXPECT_EQ(r.config_fingerprint, bad_config().fingerprint());
    }
    const auto& stats = std::get<RouterStats>(sink.records.back().event.payload);
    // A rejected run still reports the full set of counters, so a reader can rely on the keys
    // being there.
    EXPECT_EQ(stats.counters.size(), 23u);
    EXPECT_EQ(std::get<RequestEvent>(sink.records[0].event.payload).request_fingerprint,
              request_fingerprint(three_edge_scene(), bad_config(), request));
}

TEST(RouterEntry, RejectedSceneAndRequestTraces) {
    Scene bad = three_edge_scene();
    // Only edge 7 is invalid, yet the whole scene is rejected and edges 3 and 9 are dropped with
    // the same cause.
    bad.edges[1].arrow_len = -1;
    RecordingSink scene_sink;
    route(bad, Config{}, RouteRequest{}, &scene_sink);
    EXPECT_EQ(dump(scene_sink.records),
              (std::vector<std::string>{"0:0 nodes=3 edges=3", "1:1 invalid=1 rejected=1", "2:6 edge=3 cause=2",
                                        "3:6 edge=7 cause=2", "4:6 edge=9 cause=2", "5:8 published=0 failed=3"}));

    RecordingSink request_sink;
    RouteRequest request;
    request.mode = RouteMode::Full;
    request.selection = std::vector<std::uint32_t>{7};
    route(three_edge_scene(), Config{}, request, &request_sink);
    // The rejection drops every scene edge, whatever the selection.
    EXPECT_EQ(dump(request_sink.records),
              (std::vector<std::string>{"0:0 nodes=3 edges=1", "1:6 edge=3 cause=5", "2:6 edge=7 cause=5",
                                        "3:6 edge=9 cause=5", "4:8 published=0 failed=3"}));
}

TEST(RouterEntry, SelectionRoutesListedEdgesInSceneOrder) {
    RecordingSink sink;
    RouteRequest request;
    // The list is out of scene order, repeats 3 and names the unknown edge 99. The duplicate is
    // removed and 99 is ignored without failing the run, so edges 3 and 7 are routed, in that
    // order. The trace still gives a length of 3, because it counts the distinct ids 3, 7 and 99.
    request.selection = std::vector<std::uint32_t>{7, 3, 3, 99};
    request.trace_tag_a = 11;
    const RouteResult result = route(three_edge_scene(), Config{}, request, &sink);
    ASSERT_EQ(result.outcome.reports.size(), 2u);
    EXPECT_EQ(result.outcome.reports[0].edge, 3u);
    EXPECT_EQ(result.outcome.reports[1].edge, 7u);
    EXPECT_EQ(result.outcome.reports[0].kind, RouteKind::ladder);
    EXPECT_EQ(result.outcome.reports[1].kind, RouteKind::ladder);
    ASSERT_EQ(result.outcome.routes.size(), 2u);
    EXPECT_EQ(result.outcome.routes[1].edge, 7u);
    EXPECT_EQ(result.status, RouteStatus::Succeeded);
    // Candidates are numbered across the edges of the request.
    EXPECT_EQ(dump(sink.records),
              (std::vector<std::string>{"0:0 nodes=3 edges=3", "1:1 invalid=0 rejected=0", "2:2 length=3 scene=3",
                                        "3:5 edge=3", "4:3 #0 edge=3 code=0", "5:7 edge=3", "6:5 edge=7",
                                        "7:3 #1 edge=7 code=0", "8:7 edge=7", "9:8 published=2 failed=0"}));
    // Record 5 is the publication of edge 3, the first route in the outcome, so the two
    // fingerprints must agree.
    const auto& published = std::get<RoutePublishedEvent>(sink.records[5].event.payload);
    EXPECT_EQ(published.route_fingerprint, route_fingerprint(result.outcome.routes[0]));
    EXPECT_EQ(std::get<SelectionEvent>(sink.records[2].event.payload).trace_tag_a, 11u);
}

TEST(RouterEntry, EmptyRequestsSucceed) {
    const RouteResult no_edges = route(Scene{}, Config{}, RouteRequest{}, nullptr);
    EXPECT_EQ(no_edges.status, RouteStatus::Succeeded);
    EXPECT_TRUE(no_edges.outcome.reports.empty());

    RouteRequest empty_selection;
    // A present but empty selection means no edges at all, whereas an absent one means the whole
    // scene.
    empty_selection.selection.emplace();
    const RouteResult nothing = route(three_edge_scene(), Config{}, empty_selection, nullptr);
    EXPECT_EQ(nothing.status, RouteStatus::Succeeded);
    EXPECT_TRUE(nothing.outcome.reports.empty());
}

TEST(RouterEntry, UnknownModesRouteAsPartialAndSinksChangeNothing) {
    RouteRequest partial;
    RouteRequest odd;
    odd.mode = static_cast<RouteMode>(2);
    odd.selection = std::vector<std::uint32_t>{3};  // allowed: not Full
    partial.selection = odd.selection;
    RecordingSink sink;
    const RouteResult traced = route(three_edge_scene(), Config{}, odd, &sink);
    // The whole results are compared: first an unknown mode against the default mode, then the
    // same request with and without a sink. Tracing must therefore leave no mark on the result.
    EXPECT_EQ(traced, route(three_edge_scene(), Config{}, partial, nullptr));
    EXPECT_EQ(traced, route(three_edge_scene(), Config{}, odd, nullptr));
    const auto& stats = std::get<RouterStats>(sink.records.back().event.payload);
    // These requests do not run the settle step, so its counters are present but stay at zero.
    for (const auto& [key, value] : stats.counters)
        if (key.rfind("settle_", 0) == 0) {
            EXPECT_EQ(value, 0u) << key;
        }
}

TEST(RouterEntry, HostileScenesEndWithIssuesNotCrashes) {
    Scene s = three_edge_scene();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Reuses the id of node 1 and has NaN and negative coordinates, so one entry breaks several
    // rules.
    s.nodes.push_back({1, {nan, nan, -1, -1}});
    // Repeats edge id 3, points at nodes that do not exist and carries a port axis outside the
    // enum, which the checks must handle without assuming a known value.
    s.edges.push_back({3, 42, 42, -1, nan, EndpointPort{static_cast<PortAxis>(9), nan}, {}});
    SceneStructure st;
    st.domains = {{5, 5, 0, 0, false, {nan, 0, 0, 0}}, {2, 9, 9, 0, true, {0, 0, 1, 1}}};
    st.channels = {{5, 0, 0, 10, 5}};
    st.chains = {{3, {{nan, 0}}}, {3, {}}};
    s.structure = st;
    const RouteResult r = route(s, Config{}, RouteRequest{}, nullptr);
    EXPECT_EQ(r.status, RouteStatus::InvalidScene);
    // More than ten issues means that validation goes on after the first fault and collects the
    // rest.
    EXPECT_GT(r.scene_validation.issues.size(), 10u);
}

TEST(RouterStats, CollectsSearchAndSettleCounters) {
    RouteResult result;
    result.outcome.routes.resize(4);
    result.outcome.straight_shots = 2;
    result.outcome.astar_expansions = 77;
    result.outcome.settle.seat_passes = 3;
    // Lists are reported by their length and not by their contents: two dropped windows give 2,
    // one crossed pair gives 1 and three forced edges give 3.
    result.outcome.settle.windows_dropped_by_conflict = {1, 2};
    result.outcome.settle.crossed_pairs = {{1, 2}};
    result.outcome.settle.variants.forced_edge_ids = {5, 6, 7};
    // The second argument becomes routes_failed; the published count comes from the number of
    // routes in the outcome.
    const RouterStats stats = collect_stats(result, 1);
    EXPECT_EQ(stats.counters.at("routes_published"), 4u);
    EXPECT_EQ(stats.counters.at("routes_failed"), 1u);
    EXPECT_EQ(stats.counters.at("straight_shots"), 2u);
    EXPECT_EQ(stats.counters.at("astar_expansions"), 77u);
    EXPECT_EQ(stats.astar_expansions, 77u);
    // The counter names do not follow the field names throughout: this one comes from seat_passes,
    // and settle_side_l_accepted from forced_edge_ids.
    EXPECT_EQ(stats.counters.at("settle_seat_builds"), 3u);
    EXPECT_EQ(stats.counters.at("settle_windows_dropped_by_conflict"), 2u);
    EXPECT_EQ(stats.counters.at("settle_crossing_pairs"), 1u);
    EXPECT_EQ(stats.counters.at("settle_side_l_accepted"), 3u);
    EXPECT_EQ(stats.counters.begin()->first, "astar_cap_stops");  // ordered by key

    RouterStats s;
    set_stat(s, "x", 1);
    // A second call for the same key replaces the value; adding up would give 3.
    set_stat(s, "x", 2);
    EXPECT_EQ(s.counters.at("x"), 2u);
}

TEST(RouterTrace, InactiveTraceEmitsAndCountsNothing) {
    // A default trace has no sink. The sequence must stay at 0, so that numbers are used up only
    // by events that are really sent.
    RouteTrace trace;
    trace.emit({EdgeDroppedEvent{1, DropCause::no_route}});
    EXPECT_EQ(trace.sequence, 0u);
    emit_rejection(three_edge_scene(), DropCause::config_rejected, RouteResult{}, trace);
    EXPECT_EQ(trace.sequence, 0u);
    EXPECT_EQ(TraceEvent{}.tag(), kEmptyEventTag);
}

TEST(RouterTrace, DropCausesByKind) {
    // Several kinds share a cause: an unseated edge, one without tips and one whose tips coincide
    // all count as no_tips.
    const std::pair<RouteKind, DropCause> cases[] = {
        {RouteKind::unseated, DropCause::no_tips},       {RouteKind::no_tips, DropCause::no_tips},
        {RouteKind::tips_coincide, DropCause::no_tips},  {RouteKind::astar_no_route, DropCause::no_route},
        {RouteKind::search_capped, DropCause::search_capped}, {RouteKind::rejected, DropCause::route_rejected},
    };
    for (const auto& [kind, cause] : cases) EXPECT_EQ(drop_cause_of(kind), cause) << route_kind_name(kind);
}

}  // namespace
