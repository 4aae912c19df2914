/*
 * Checks which layout engine a C4 build ends up with and how that choice is reported. A stub
 * provider hands out engines named after the number of the kind asked for and logs each request,
 * so a name tells which engine arrived and the logs tell by which route. The build context holds a
 * bare pointer to the provider, so each test declares the provider before the holder. The usage
 * test pairs a holder with a layout result whose flags are set by hand, so every outcome can be
 * tried without running a layout.
 */
#include "app/rebuild/c4_engine.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app::detail {
namespace {

using layout::LayoutEngineKind;
using Mode = diagram::layout::C4EngineMode;

// Places nothing: its layout is empty, and a test only reads its name to see which engine it was
// given.
class NamedEngine final : public layout::ILayoutEngine {
public:
    explicit NamedEngine(std::string name) : name_(std::move(name)) {}
    layout::LayoutOutput layout(const layout::LayoutInput&, const layout::NodeOverrideMap&) const override {
        return {};
    }
    std::string_view name() const override { return name_; }
    layout::EngineClass engine_class() const override { return layout::EngineClass::local; }

private:
    std::string name_;
};

// Hands out an engine named after the kind asked for, never wrapped; or
// nothing, when told so. Remembers which calls were made.
class KindProvider final : public pipeline::IEngineProvider {
public:
    // Delegates to the plain request, so a call through here shows up in both lists, while a
    // direct call shows up only in asked. That is how a test can tell the two routes apart.
    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        wrapped_asks.push_back(request.kind);
        return engine_without_fallback(request);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        asked.push_back(request.kind);
        pipeline::EngineSelection selection;
        // The request is logged before this return, so a refusal still counts as having been
        // asked.
        if (offers_nothing) return selection;
        // The kind goes into the name as its number, so a request for kind 2 yields "engine-2".
        selection.primary = std::make_unique<NamedEngine>("engine-" + std::to_string(static_cast<int>(request.kind)));
        // A plain pointer to the object that primary owns. Moving the selection keeps it valid,
        // because the engine itself stays where it is on the heap.
        selection.engine = selection.primary.get();
        return selection;
    }
    const layout::IFixedPositionRouter* fixed_position_router(LayoutEngineKind) override { return nullptr; }

    bool offers_nothing = false;
    std::vector<LayoutEngineKind> asked;
    std::vector<LayoutEngineKind> wrapped_asks;
};

pipeline::BuildContext build_with(pipeline::IEngineProvider* provider, LayoutEngineKind kind) {
    pipeline::BuildContext build(diagram::DiagramType::C4Context);
    build.engine_provider = provider;
    build.engine_kind = kind;
    return build;
}

// Which engine a C4 layout gets for each engine kind: the provider's own
// (never through the fallback wrapper) for the layered and ELK kinds, the
// null engine for the kinds that cannot place C4 items, without asking.
TEST(C4EngineHolder, EngineAndClassByEngineKind) {
    struct Case {
        int kind;
        Mode mode;
        bool asks;
    };
    // The numbers 42 and -1 lie outside the run from 0 to 9. They are expected to be handled as
    // layered and still passed to the provider unchanged, so 42 comes back as "engine-42".
    const Case cases[] = {
        {0, Mode::Layered, true},  {1, Mode::NullEngine, false}, {2, Mode::Elk, true},   {3, Mode::Elk, true},
        {4, Mode::Elk, true},      {5, Mode::Elk, true},         {6, Mode::Elk, true},   {7, Mode::NullEngine, false},
        {8, Mode::NullEngine, false}, {9, Mode::Layered, true},  {42, Mode::Layered, true}, {-1, Mode::Layered, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto kind = static_cast<LayoutEngineKind>(c.kind);
        KindProvider provider;
        const C4EngineHolder holder(build_with(&provider, kind));
        EXPECT_EQ(holder.engine_class(), c.mode);
        ASSERT_NE(holder.engine(), nullptr);
        // This must hold for every kind, also for those that do not ask at all.
        EXPECT_TRUE(provider.wrapped_asks.empty());
        if (c.asks) {
            ASSERT_EQ(provider.asked.size(), 1u);
            EXPECT_EQ(provider.asked[0], kind);
            EXPECT_EQ(holder.engine()->name(), "engine-" + std::to_string(c.kind));
            // Compares addresses, not names: the holder must give out the very engine its handle
            // holds.
            EXPECT_EQ(holder.engine(), holder.handle().engine_ptr());
        } else {
            EXPECT_TRUE(provider.asked.empty());
            EXPECT_EQ(holder.engine()->name(), "null");
        }
    }
}

TEST(C4EngineHolder, NullEngineWithoutProviderOrEngine) {
    const C4EngineHolder bare(build_with(nullptr, LayoutEngineKind::elk_force));
    EXPECT_EQ(bare.engine_class(), Mode::NullEngine);
    ASSERT_NE(bare.engine(), nullptr);
    EXPECT_EQ(bare.engine()->name(), "null");
    // The handle stays empty although engine() is not null, so code that needs an engine to call
    // has to go through engine().
    EXPECT_EQ(bare.handle().engine_ptr(), nullptr);

    KindProvider empty;
    empty.offers_nothing = true;
    const C4EngineHolder refused(build_with(&empty, LayoutEngineKind::elk_force));
    // One request was made, so here the null engine is the answer to a refusal, unlike the kinds
    // that never ask.
    EXPECT_EQ(empty.asked.size(), 1u);
    EXPECT_EQ(refused.engine_class(), Mode::NullEngine);
    ASSERT_NE(refused.engine(), nullptr);
    EXPECT_EQ(refused.engine()->name(), "null");
}

TEST(C4EngineHolder, MovesKeepTheEngine) {
    C4EngineHolder own(std::make_unique<NamedEngine>("mine"));
    // A holder given an engine directly reports the null class even though the engine is a named
    // one, so the class alone does not tell which engine is held.
    EXPECT_EQ(own.engine_class(), Mode::NullEngine);
    C4EngineHolder moved(std::move(own));
    ASSERT_NE(moved.engine(), nullptr);
    EXPECT_EQ(moved.engine()->name(), "mine");

    KindProvider provider;
    // Starts out with a provider's ELK engine, so the assignment has to replace both the engine
    // and its class. If either were left behind, one of the two checks below would fail.
    C4EngineHolder assigned(build_with(&provider, LayoutEngineKind::elk_layered));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.engine_class(), Mode::NullEngine);
    EXPECT_EQ(assigned.engine()->name(), "mine");
}

// The usage record of a C4 layout: an engine that placed the items is
// named; rows are "grid-band"; a run whose engine did not place them fell
// back unless its answer is still to come.
TEST(C4EngineUsage, NamesAndFallback) {
    struct Case {
        const char* name;
        LayoutEngineKind kind;
        bool engine_used;
        bool pending;
        const char* engine;
        const char* requested;
        bool fell_back;
    };
    // The third and fourth rows differ only in pending. Both asked for "engine-2" and show
    // "grid-band" for now, but only the third, with no answer to wait for, counts as a fallback.
    const Case cases[] = {
        {"rows by choice", LayoutEngineKind::grid_band, false, false, "grid-band", "grid-band", false},
        {"engine placed", LayoutEngineKind::elk_layered, true, false, "engine-2", "engine-2", false},
        {"engine fell to rows", LayoutEngineKind::elk_layered, false, false, "grid-band", "engine-2", true},
        {"answer awaited", LayoutEngineKind::elk_layered, false, true, "grid-band", "engine-2", false},
        {"layered placed", LayoutEngineKind::dagre, true, false, "engine-0", "engine-0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindProvider provider;
        const C4EngineHolder holder(build_with(&provider, c.kind));
        diagram::layout::LayoutResult result;
        result.engine_used = c.engine_used;
        result.engine_pending = c.pending;
        pipeline::EngineReport usage;
        // Filled beforehand so that a record which leaves the old name in place is caught.
        usage.engine = "before";
        record_c4_engine_usage(usage, holder, result);
        EXPECT_EQ(usage.engine, c.engine);
        EXPECT_EQ(usage.requested, c.requested);
        EXPECT_EQ(usage.used_fallback, c.fell_back);
        EXPECT_EQ(usage.pending, c.pending);
    }
}

}  // namespace
}  // namespace app::detail
