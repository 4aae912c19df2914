/*
 * Checks how DefaultEngineProvider turns an EngineRequest into engines, and what an EngineReport
 * says after they ran. A selection holds the primary engine and, for the ELK kinds, a fallback and
 * a wrapper that calls it when the primary fails. The fixture's run() lays out two nodes, captures
 * the log and then records the report, so tests can compare the output, the number of server
 * requests and the names reported. Further tests cover hooks that replace engine making, state
 * shared between a provider's engines and threads, and the kept result of the route-only probe.
 */
#include "app/pipeline/engine_provider.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "layout/engines/elk_server_engine.hpp"
#include "tests/pipeline/provider_fixtures.hpp"
#include "tests/support/log_text.hpp"

namespace app::pipeline {
namespace {

using app::testing::CountingRunner;
using app::testing::kElkTwoNodes;
using app::testing::RowLayout;
using app::testing::silent_elk_url;
using app::testing::two_nodes;
using layout::EngineClass;
using layout::LayoutEngineKind;
using layout::LayoutStatus;
using ::testing::HasSubstr;
using ::testing::Not;

// Lets the tables use bare numbers, including values such as -1 that a caller could only reach by
// a cast.
LayoutEngineKind kind_of(int value) { return static_cast<LayoutEngineKind>(value); }

// Counts the requests sent to the ELK server by their log lines. The search goes on one character
// after each hit, so an occurrence is counted once, and a log without any gives 0.
int count_posts(const std::string& log) {
    int count = 0;
    for (std::size_t at = log.find("[elk] POST "); at != std::string::npos; at = log.find("[elk] POST ", at + 1)) {
        ++count;
    }
    return count;
}

// Gives null for any other engine type, the fallback wrapper included, so tests pass it the
// primary or fallback engine and check the result before use.
const layout::ElkServerEngine* as_elk(const layout::ILayoutEngine* engine) {
    return dynamic_cast<const layout::ElkServerEngine*>(engine);
}

// A fixed answer standing in for an engine a hook makes.
class HookEngine final : public layout::ILayoutEngine {
public:
    // The name is what lets a test tell which hook call made the engine.
    explicit HookEngine(std::string name) : name_(std::move(name)) {}
    layout::LayoutOutput layout(const layout::LayoutInput&, const layout::NodeOverrideMap&) const override {
        return layout::LayoutOutput::empty(LayoutStatus::complete);
    }
    std::string_view name() const override { return name_; }
    EngineClass engine_class() const override { return EngineClass::local; }

private:
    std::string name_;
};

class Provider : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so layered and graphviz have to stay
    // above provider, which is built from them.
    Provider() : provider(layered, std::make_unique<CountingRunner>(graphviz)) {}

    // The default fallback is kind 0, which is dagre. The URL comes from silent_elk_url(), and a
    // run that really asks that server is expected to fail. The time-out and option are
    // distinctive values that the ELK settings test looks for.
    EngineRequest request(int kind, int fallback = 0) const {
        EngineRequest r;
        r.kind = kind_of(kind);
        r.fallback_kind = kind_of(fallback);
        r.elk_url = url;
        r.elk_timeout_ms = 1500;
        r.elk_options = {{"elk.direction", "RIGHT"}};
        return r;
    }

    // Runs the selection's engine on two nodes and reports on it.
    EngineReport run(const EngineSelection& selection, layout::LayoutOutput* out = nullptr) {
        // The capture starts before the layout and is read right after it, so log holds the text
        // of this run alone and is overwritten by the next one.
        const ui2_test::LogCapture captured;
        layout::LayoutOutput output = selection.engine_ptr()->layout(two_nodes(), {});
        log = layout::testing::log_text(captured);
        EngineReport report;
        // Recording comes after the layout because whether the fallback stepped in is known only
        // once the engine has run.
        report.record(selection, *selection.engine_ptr());
        if (out) *out = std::move(output);
        return report;
    }

    RowLayout layered;
    std::shared_ptr<CountingRunner::State> graphviz = std::make_shared<CountingRunner::State>();
    DefaultEngineProvider provider;
    std::string url = silent_elk_url();
    std::string log;
};

struct KindCase {
    int kind;
    const char* engine;   // the name of the engine to call
    const char* primary;  // the name of the requested kind's engine
    EngineClass engine_class;
    bool wrapped;
};

TEST_F(Provider, EveryKindGetsItsEngine) {
    // Only kinds 2 to 6, the ELK ones, are wrapped, and the wrapper's name joins both engines as
    // "elk-force->dagre". The wrapper reports the class of its primary, outside_program, although
    // dagre itself is local. Kinds without an engine of their own, such as 1, 10 and -1, get dagre
    // unwrapped.
    const KindCase cases[] = {
        {0, "dagre", "dagre", EngineClass::local, false},
        {1, "dagre", "dagre", EngineClass::local, false},  // no grid-band engine of its own
        {2, "elk-layered->dagre", "elk-layered", EngineClass::outside_program, true},
        {3, "elk-force->dagre", "elk-force", EngineClass::outside_program, true},
        {4, "elk-stress->dagre", "elk-stress", EngineClass::outside_program, true},
        {5, "elk-mrtree->dagre", "elk-mrtree", EngineClass::outside_program, true},
        {6, "elk-radial->dagre", "elk-radial", EngineClass::outside_program, true},
        {7, "graphviz", "graphviz", EngineClass::outside_program, false},
        {8, "activity-tile", "activity-tile", EngineClass::activity_grid, false},
        {9, "dagre", "dagre", EngineClass::local, false},
        {10, "dagre", "dagre", EngineClass::local, false},
        {-1, "dagre", "dagre", EngineClass::local, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const EngineSelection wrapped = provider.engine_for(request(c.kind));
        ASSERT_NE(wrapped.engine_ptr(), nullptr);
        EXPECT_EQ(wrapped.engine_ptr()->name(), c.engine);
        EXPECT_EQ(wrapped.engine_ptr()->engine_class(), c.engine_class);
        EXPECT_EQ(wrapped.primary->name(), c.primary);
        EXPECT_EQ(wrapped.fallback_wrapper() != nullptr, c.wrapped);
        if (c.wrapped) {
            EXPECT_EQ(wrapped.engine_ptr(), wrapped.fallback_wrapper());
            ASSERT_NE(wrapped.fallback, nullptr);
            EXPECT_EQ(wrapped.fallback->name(), "dagre");
            // The wrapper refers to the engine that the selection holds as primary, so the
            // selection has to live as long as the wrapper is called.
            EXPECT_EQ(wrapped.fallback_wrapper()->primary_engine(), wrapped.primary.get());
        } else {
            EXPECT_EQ(wrapped.engine_ptr(), wrapped.primary.get());
            EXPECT_EQ(wrapped.fallback, nullptr);
        }

        // The same kinds again without a fallback: the engine to call is then the primary itself,
        // for ELK kinds too.
        const EngineSelection alone = provider.engine_without_fallback(request(c.kind));
        EXPECT_EQ(alone.engine_ptr(), alone.primary.get());
        EXPECT_EQ(alone.primary->name(), c.primary);
        EXPECT_EQ(alone.fallback, nullptr);
        EXPECT_EQ(alone.fallback_wrapper(), nullptr);
    }
    EXPECT_EQ(graphviz->runs, 0) << "making engines runs nothing";
}

TEST_F(Provider, ElkEnginesTakeTheRequestsServerSettings) {
    const EngineSelection selection = provider.engine_for(request(4));
    // The primary is inspected because engine_ptr() is the wrapper here and would not cast to an
    // ELK engine.
    const layout::ElkServerEngine* elk = as_elk(selection.primary.get());
    ASSERT_NE(elk, nullptr);
    EXPECT_EQ(elk->config().url, url);
    EXPECT_EQ(elk->config().algorithm, "stress");
    EXPECT_EQ(elk->config().timeout_ms, 1500);
    EXPECT_EQ(elk->config().options, (layout::ElkOptions{{"elk.direction", "RIGHT"}}));
}

TEST(ElkConfigFor, TimeOutsOfZeroOrLessBecomeTheDefault) {
    // Positive values pass unchanged, even one as small as 1, while 0 and -3 both become 5000.
    for (const auto& [given, used] : {std::pair{1, 1}, std::pair{7000, 7000}, std::pair{0, 5000}, std::pair{-3, 5000}}) {
        EngineRequest r;
        r.elk_timeout_ms = given;
        EXPECT_EQ(elk_config_for(r, LayoutEngineKind::elk_force).timeout_ms, used) << given;
    }
    EngineRequest r;
    r.elk_url = "http://layout.example:9000";
    const layout::ElkServerConfig config = elk_config_for(r, LayoutEngineKind::elk_mrtree);
    EXPECT_EQ(config.url, "http://layout.example:9000");
    EXPECT_EQ(config.algorithm, "mrtree");
    // Graphviz is not an ELK kind, so its configuration is still made but names no algorithm.
    EXPECT_EQ(elk_config_for(r, LayoutEngineKind::graphviz).algorithm, "");
}

TEST_F(Provider, AFailedServerRunIsReplacedByTheFallback) {
    layout::LayoutOutput out;
    const EngineReport report = run(provider.engine_for(request(2)), &out);
    EXPECT_EQ(out.status, LayoutStatus::complete);
    // The counting layout puts "b" at x 100, while the stored ELK answer used further down puts it
    // at 40, so the position shows which engine did the work.
    EXPECT_EQ(out.nodes.at("b").position.x, 100.0f) << "laid out by the fallback";
    EXPECT_EQ(report.engine, "dagre");
    EXPECT_EQ(report.requested, "elk-layered");
    EXPECT_TRUE(report.used_fallback);
    EXPECT_FALSE(report.pending);
}

TEST_F(Provider, WithoutFallbackAFailedServerRunReachesTheCaller) {
    layout::LayoutOutput out;
    const EngineReport report = run(provider.engine_without_fallback(request(2)), &out);
    EXPECT_EQ(out.status, LayoutStatus::failed);
    EXPECT_TRUE(out.nodes.empty());
    EXPECT_EQ(report.engine, "elk-layered");
    EXPECT_EQ(report.requested, "elk-layered");
    EXPECT_FALSE(report.used_fallback);
    // The count of the layered layout stays at zero, which shows that dagre was not tried behind
    // the caller's back.
    EXPECT_EQ(*layered.runs, 0);
}

TEST_F(Provider, AStoredAnswerIsReadWithoutAskingTheServer) {
    EngineRequest r = request(4);
    // The answer is a body with its HTTP status. With 200 the body is parsed as if the server had
    // just sent it, and "b" lands at x 40.
    r.preloaded_answer = PreloadedElkAnswer{kElkTwoNodes, 200};
    r.elk_answer_pending = true;  // a stored answer wins
    layout::LayoutOutput out;
    const EngineReport report = run(provider.engine_for(r), &out);
    EXPECT_EQ(count_posts(log), 0) << log;
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_EQ(out.nodes.at("b").position, (glm::vec2{40.0f, 0.0f}));
    EXPECT_EQ(report.engine, "elk-stress");
    EXPECT_EQ(report.requested, "elk-stress");
    EXPECT_FALSE(report.used_fallback);
    EXPECT_FALSE(report.pending);

    // A stored 503 counts as a failed run, so the fallback takes over, still without a request.
    // The pending flag is left on from above, so this also shows that a refused answer wins over
    // waiting.
    r.preloaded_answer = PreloadedElkAnswer{"", 503};
    const EngineReport refused = run(provider.engine_for(r), &out);
    EXPECT_EQ(count_posts(log), 0) << log;
    EXPECT_TRUE(refused.used_fallback);
    EXPECT_EQ(refused.engine, "dagre");
}

TEST_F(Provider, AnAwaitedAnswerIsReportedPending) {
    EngineRequest r = request(3);
    // With no stored answer, this flag makes the engine return at once with the status pending.
    // The wrapper treats that as neither success nor failure and passes it on unchanged.
    r.elk_answer_pending = true;
    layout::LayoutOutput out;
    const EngineReport report = run(provider.engine_for(r), &out);
    EXPECT_EQ(count_posts(log), 0) << log;
    EXPECT_EQ(out.status, LayoutStatus::pending);
    EXPECT_EQ(report.engine, "elk-force");
    EXPECT_EQ(report.requested, "elk-force");
    EXPECT_FALSE(report.used_fallback);
    EXPECT_TRUE(report.pending);
    EXPECT_EQ(*layered.runs, 0) << "a pending run is not replaced";
}

TEST_F(Provider, AReportWithoutWrapperNamesTheCalledEngine) {
    EngineReport report;
    // Set beforehand so that the check below shows record() clearing an old value. Nothing is run
    // here, as a selection without wrapper has no fallback that could have stepped in.
    report.used_fallback = true;
    const EngineSelection selection = provider.engine_for(request(7));
    report.record(selection, *selection.engine_ptr());
    EXPECT_EQ(report.engine, "graphviz");
    EXPECT_EQ(report.requested, "graphviz");
    EXPECT_FALSE(report.used_fallback);
}

TEST_F(Provider, GraphvizAndDagreLayOut) {
    layout::LayoutOutput out;
    run(provider.engine_for(request(7)), &out);
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_EQ(out.nodes.size(), 2u);
    ASSERT_EQ(out.edge_routes.size(), 1u);
    EXPECT_GE(out.edge_routes[0].size(), 2u);
    EXPECT_EQ(graphviz->runs, 0) << "layout engines run their own Graphviz, not the router's";

    EngineRequest r = request(0);
    // Only the last two values are checked below: true arrives as single_component and 13 as
    // inner_rank_step.
    r.dagre_parameters = {11.0f, 12.0f, true, 13.0f};
    const EngineSelection dagre = provider.engine_for(r);
    const auto* engine = dynamic_cast<const layout::DagreEngine*>(dagre.engine_ptr());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->parameters().inner_rank_step, 13.0f);
    EXPECT_TRUE(engine->parameters().single_component);
    run(dagre, &out);
    EXPECT_EQ(out.nodes.at("b").position.x, 100.0f);
    // One run in total: the Graphviz layout before it did not go through the layered layout.
    EXPECT_EQ(*layered.runs, 1);
}

TEST_F(Provider, ASelectionStaysCallableWhenMoved) {
    // The wrapper refers to the primary and fallback engines, so moving a selection must not
    // change where those live. The test moves by construction and then by assignment over a
    // Graphviz selection, and the final run goes through the wrapper to the fallback to show that
    // both references still hold.
    EngineSelection first = provider.engine_for(request(2));
    EngineSelection moved = std::move(first);
    EngineSelection assigned = provider.engine_for(request(7));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.engine_ptr()->name(), "elk-layered->dagre");
    EXPECT_TRUE(run(assigned).used_fallback);
}

TEST_F(Provider, TheHealthGateHoldsOffASilentServerForEveryEngineOfTheProvider) {
    // The first run asks the server once and fails. The next one uses another ELK algorithm and
    // still sends nothing, so the failure is remembered by the provider and not by a single
    // engine.
    run(provider.engine_for(request(2)));
    EXPECT_EQ(count_posts(log), 1) << log;
    // A later engine of the same provider does not wait for the server again.
    const EngineReport later = run(provider.engine_for(request(6)));
    EXPECT_EQ(count_posts(log), 0) << log;
    EXPECT_TRUE(later.used_fallback);
    // Another provider keeps its own record.
    DefaultEngineProvider other(layered);
    run(other.engine_for(request(2)));
    EXPECT_EQ(count_posts(log), 1) << log;
}

TEST_F(Provider, OneProviderServesSeveralThreads) {
    constexpr int kThreads = 6;
    // Both vectors get their full size up front and each thread writes only its own index, so the
    // threads need no lock for the results.
    std::vector<EngineReport> reports(kThreads);
    std::vector<const layout::IFixedPositionRouter*> routers(kThreads);
    // The threads call the engines directly because run() writes the fixture's log member, which
    // they would otherwise share.
    const ui2_test::LogCapture captured;
    {
        // The inner scope ends with the jthread destructors joining, so the log, reports and
        // routers are read only after all threads have finished.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                // The index wraps after five, giving kinds 2, 3, 4, 5, 6 and 2 again, so every
                // thread works with an ELK engine.
                const EngineSelection selection = provider.engine_for(request(2 + i % 5));
                selection.engine_ptr()->layout(two_nodes(), {});
                reports[i].record(selection, *selection.engine_ptr());
                routers[i] = provider.fixed_position_router(LayoutEngineKind::graphviz);
            });
        }
    }
    const std::string threaded = layout::testing::log_text(captured);
    const int posts = count_posts(threaded);
    // The exact number depends on timing. Several threads may ask before the first failure is
    // recorded, up to one request each, but at least one has to ask.
    EXPECT_GE(posts, 1);
    EXPECT_LE(posts, kThreads);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_TRUE(reports[i].used_fallback) << i;
        EXPECT_EQ(reports[i].engine, "dagre") << i;
        EXPECT_NE(routers[i], nullptr) << i;
        EXPECT_EQ(routers[i], routers[0]) << i;
    }
    EXPECT_EQ(graphviz->runs, 1) << "one probe for all threads";
    run(provider.engine_for(request(2)));
    EXPECT_EQ(count_posts(log), 0) << "the failure every thread saw is remembered";
}

TEST_F(Provider, AnElkHookMakesTheElkEnginesOrLeavesThemToTheFallbackKind) {
    std::vector<std::pair<LayoutEngineKind, std::string>> asked;
    EngineRequest r = request(2);
    // This hook notes what it was asked for and makes nothing. It is called once, as the fallback
    // kind dagre is not an ELK kind, and the empty result leaves the primary to be made as the
    // fallback kind.
    r.elk_engine_factory = [&](LayoutEngineKind kind, const layout::ElkServerConfig& config) {
        asked.emplace_back(kind, config.algorithm + " " + config.url);
        return std::unique_ptr<layout::ILayoutEngine>();
    };
    const EngineSelection none = provider.engine_for(r);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair{LayoutEngineKind::elk_layered, "layered " + url}));
    EXPECT_EQ(none.primary->name(), "dagre");
    EXPECT_EQ(none.fallback->name(), "dagre");
    ASSERT_NE(none.fallback_wrapper(), nullptr) << "the requested kind decides";
    EXPECT_EQ(none.engine_ptr()->name(), "dagre->dagre");

    r.elk_engine_factory = [](LayoutEngineKind kind, const layout::ElkServerConfig& config) {
        return std::unique_ptr<layout::ILayoutEngine>(
            std::make_unique<HookEngine>("hook-" + std::to_string(static_cast<int>(kind)) + "-" + config.algorithm));
    };
    // With an ELK kind as fallback too, the hook is asked for both engines, which their names
    // show: 2 with "layered" and 6 with "radial".
    r.fallback_kind = LayoutEngineKind::elk_radial;
    const EngineSelection made = provider.engine_for(r);
    EXPECT_EQ(made.engine_ptr()->name(), "hook-2-layered->hook-6-radial");

    // Without a hook the provider makes its own ELK engines. An ELK fallback is used bare, so a
    // second failure would not lead on to yet another engine.
    r.elk_engine_factory = nullptr;
    const EngineSelection elk_fallback = provider.engine_for(r);
    EXPECT_EQ(elk_fallback.engine_ptr()->name(), "elk-layered->elk-radial") << "not wrapped again";
    EXPECT_NE(as_elk(elk_fallback.fallback.get()), nullptr);
}

TEST_F(Provider, AnEngineHookReplacesTheProvidersMaking) {
    std::vector<LayoutEngineKind> asked;
    EngineRequest r = request(4, 7);
    // This hook covers every kind and is asked for the requested kind first, then for the
    // fallback. An empty result makes the provider build that same kind itself, unlike the ELK
    // hook, where it switches to the fallback kind.
    r.engine_factory = [&](LayoutEngineKind kind) {
        asked.push_back(kind);
        if (kind == LayoutEngineKind::graphviz) return std::unique_ptr<layout::ILayoutEngine>();
        return std::unique_ptr<layout::ILayoutEngine>(std::make_unique<HookEngine>("hook"));
    };
    const EngineSelection selection = provider.engine_for(r);
    EXPECT_EQ(asked, (std::vector{LayoutEngineKind::elk_stress, LayoutEngineKind::graphviz}));
    // No engine from the hook for Graphviz: the provider makes its own.
    EXPECT_EQ(selection.engine_ptr()->name(), "hook->graphviz");
}

TEST_F(Provider, TheRouteOnlyProbeRunsOnceWhileTheRunnerStaysAsItWas) {
    for (const int kind : {0, 1, 2, 6, 8, 9, 10}) {
        EXPECT_EQ(provider.fixed_position_router(kind_of(kind)), nullptr) << kind;
    }
    EXPECT_EQ(graphviz->runs, 0) << "no probe for other kinds";

    // The first question for Graphviz runs the probe. The second returns the same router from the
    // kept result, so the run count stays at 1.
    const layout::IFixedPositionRouter* router = provider.fixed_position_router(LayoutEngineKind::graphviz);
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(graphviz->runs, 1);
    EXPECT_EQ(provider.fixed_position_router(LayoutEngineKind::graphviz), router);
    EXPECT_EQ(graphviz->runs, 1);

    layout::LayoutInput input = two_nodes();
    // The probe only shows that the runner works, so the router is also used once with fixed
    // positions for both nodes. A usable route has at least two points.
    const auto routed = router->route(input, {{"a", {0.0f, 0.0f}}, {"b", {0.0f, 120.0f}}});
    ASSERT_TRUE(routed.has_value());
    ASSERT_EQ(routed->edge_routes.size(), 1u);
    EXPECT_GE(routed->edge_routes[0].size(), 2u);
}

TEST_F(Provider, AChangeOfRunnerAvailabilityProbesAgain) {
    // The failure is set before the first question, so the probe itself fails. That result is kept
    // like a good one, and two questions cost one run.
    graphviz->fail = true;
    const ui2_test::LogCapture captured;
    EXPECT_EQ(provider.fixed_position_router(LayoutEngineKind::graphviz), nullptr);
    EXPECT_EQ(provider.fixed_position_router(LayoutEngineKind::graphviz), nullptr);
    EXPECT_THAT(layout::testing::log_text(captured), HasSubstr("[graphviz] neato route-only unavailable"));
    EXPECT_EQ(graphviz->runs, 1);

    graphviz->fail = false;
    EXPECT_EQ(provider.fixed_position_router(LayoutEngineKind::graphviz), nullptr) << "the kept answer holds";
    // The kept result is tied to the runner's availability, not to whether a run would now
    // succeed. Turning it off makes the next question probe again, for 2 runs, and turning it back
    // on does so once more, for 3. That last probe succeeds because fail was cleared above.
    graphviz->available = false;
    provider.fixed_position_router(LayoutEngineKind::graphviz);
    EXPECT_EQ(graphviz->runs, 2);
    graphviz->available = true;
    EXPECT_NE(provider.fixed_position_router(LayoutEngineKind::graphviz), nullptr);
    EXPECT_EQ(graphviz->runs, 3);
}

TEST(DefaultEngineProvider, NeedsTheLayeredLayout) {
    // An empty layout entry is refused on construction, so the mistake shows up there and not at
    // the first layout.
    EXPECT_THROW(DefaultEngineProvider(layout::LayeredLayoutEntry{}), std::invalid_argument);
}

TEST(DefaultEngineProvider, DagreRunsTheInHouseLayeredLayoutByDefault) {
    DefaultEngineProvider provider;
    EngineRequest r;
    r.kind = LayoutEngineKind{0};
    const EngineSelection dagre = provider.engine_for(r);
    ASSERT_NE(dynamic_cast<const layout::DagreEngine*>(dagre.engine_ptr()), nullptr);
    const layout::LayoutOutput out = dagre.engine_ptr()->layout(two_nodes(), {});
    EXPECT_EQ(out.status, LayoutStatus::complete);
    ASSERT_EQ(out.nodes.size(), 2u);
    EXPECT_LT(out.nodes.at("a").position.y + 10.0f, out.nodes.at("b").position.y);  // a -> b runs down
}

}  // namespace
}  // namespace app::pipeline
