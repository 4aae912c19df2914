/*
 * Exercises the graph of values and effects: a get() inside a running effect records a dependency,
 * and a later set() reruns the effect at once or queues it while a batch is open. Each run
 * collects its sources anew, so the tests compare run counts with source, dependent and pending
 * counts. The later cases destroy effects and values or throw in the middle of a run, notification
 * or flush, and check that no stale link, tracking level or queue entry remains. Effects need one
 * explicit run before they react to anything.
 */
#include "ui2/runtime/reactive.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"

namespace {

using ui2::Effect;
using ui2::ReactiveBatch;
using ui2::ReactiveContext;
using Text = ui2::Value<std::string>;

// The tests look for these texts in the log, so a change to the library's wording has to be made
// here too.
constexpr const char* kCycle = "Effect: cyclic dependency detected (reentrant run), skipping";
constexpr const char* kZeroDeps =
    "Reactive: Computed/Effect finished its run with ZERO tracked dependencies \xE2\x80\x94 it "
    "will never re-run. Did you read a Value via peek() instead of get() inside the computation?";

// Members are destroyed in reverse order, so a and b go before the context they were built on, and
// the log capture goes last.
class Reactive : public ::testing::Test {
protected:
    // An effect that counts its runs; created and run once, as a binding does.
    std::unique_ptr<Effect> counting(int& runs, std::function<void()> reads) {
        // The counter is captured by reference and must outlive the effect, which is why tests
        // declare it first. The reads callable is copied, but what it captures by reference must
        // live as long too.
        auto effect = std::make_unique<Effect>(ctx, [&runs, reads] {
            ++runs;
            reads();
        });
        // Construction does not run the body; this first run is what links the effect to the
        // values it reads.
        effect->run();
        return effect;
    }

    ui2_test::LogCapture log;
    ReactiveContext ctx;
    Text a{ctx, "a0"};
    Text b{ctx, "b0"};
};

TEST_F(Reactive, RunsOncePerChangeAndOncePerBatch) {
    int runs = 0;
    auto e = counting(runs, [&] {
        a.get();
        b.get();
    });
    EXPECT_EQ(runs, 1);
    a.set("a1");
    EXPECT_EQ(runs, 2);
    b.set("b1");
    EXPECT_EQ(runs, 3);
    {
        ReactiveBatch batch(ctx);
        a.set("a2");
        b.set("b2");
        EXPECT_EQ(runs, 3);
        // Two of its sources changed, yet the effect is queued once, so the end of the batch adds
        // a single run.
        EXPECT_EQ(ctx.pending_count(), 1u);
    }
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(e->dirty());
    EXPECT_FALSE(e->queued());
}

TEST_F(Reactive, EqualValueNotifiesNobody) {
    int runs = 0;
    auto e = counting(runs, [&] { a.get(); });
    a.set("a0");
    EXPECT_EQ(runs, 1);
}

TEST_F(Reactive, DependenciesFollowTheLatestRun) {
    // Declared before the effect that reads it, so it is still there when the effect is destroyed.
    Text which{ctx, "a"};
    int runs = 0;
    auto e = counting(runs, [&] {
        if (which.get() == "a") {
            a.get();
        } else {
            b.get();
        }
    });
    which.set("b");
    EXPECT_EQ(runs, 2);
    a.set("a1");  // no longer read
    EXPECT_EQ(runs, 2);
    // The second run read which and b only, so the link to a from the first run has been dropped.
    EXPECT_EQ(a.dependent_count(), 0u);
    b.set("b1");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(e->source_count(), 2u);
}

TEST_F(Reactive, PeekRecordsNothingAndWarnsOnce) {
    int runs = 0;
    auto e = counting(runs, [&] { a.peek(); });
    e->run();
    e->run();
    EXPECT_EQ(runs, 3);
    // Three runs end without a dependency, but the warning is given once per effect and not once
    // per run.
    EXPECT_EQ(log.count(2, kZeroDeps), 1u);
    a.set("a1");
    EXPECT_EQ(runs, 3);
}

TEST_F(Reactive, SelfWriteOnADirectRunIsRefusedAsACycle) {
    int runs = 0;
    // The write happens while the effect itself is running, so notifying it would re-enter its
    // body. That nested run is skipped and logged, but the new value "a0!" is kept.
    auto e = counting(runs, [&] { a.set(a.get() + "!"); });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log.count(3, kCycle), 1u);
    EXPECT_FALSE(e->running());
    EXPECT_FALSE(e->dirty());
    EXPECT_EQ(a.peek(), "a0!");
    EXPECT_EQ(ctx.tracking_depth(), 0u);
}

TEST_F(Reactive, NestedEffectsCollectTheirOwnSources) {
    int inner_runs = 0;
    auto inner = counting(inner_runs, [&] { b.get(); });
    int outer_runs = 0;
    // Writing b runs inner at once, inside this body. Its read of b must be credited to inner, not
    // to outer, or outer would depend on the value it writes and form a cycle.
    auto outer = counting(outer_runs, [&] { b.set(a.get() + "-b"); });
    EXPECT_EQ(inner_runs, 2);  // ran nested inside the outer body
    EXPECT_EQ(outer->source_count(), 1u);
    EXPECT_EQ(inner->source_count(), 1u);
    a.set("a1");
    EXPECT_EQ(outer_runs, 2);
    EXPECT_EQ(inner_runs, 3);
    EXPECT_EQ(b.peek(), "a1-b");
}

TEST_F(Reactive, NestedBatchesFlushOnlyAtTheOutermostEnd) {
    int runs = 0;
    auto e = counting(runs, [&] { a.get(); });
    {
        ReactiveBatch outer(ctx);
        {
            ReactiveBatch inner(ctx);
            a.set("a1");
        }
        // The inner batch has ended, but the outer one still holds the flush back. Both writes to
        // a then lead to one run.
        EXPECT_EQ(runs, 1);
        a.set("a2");
    }
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(ctx.batching());
}

TEST_F(Reactive, DestroyedValueLeavesItsEffectsWithoutThatSource) {
    int runs = 0;
    auto c = std::make_unique<Text>(ctx, "c0");
    auto e = counting(runs, [&] {
        a.get();
        // The pointer is captured by reference, so after c.reset() the later run sees null and
        // skips the read.
        if (c) c->get();
    });
    EXPECT_EQ(e->source_count(), 2u);
    c.reset();
    EXPECT_EQ(e->source_count(), 1u);
    // Losing a source only removes the link; it does not count as a change and causes no run.
    EXPECT_EQ(runs, 1);
    a.set("a1");
    EXPECT_EQ(runs, 2);
}

TEST_F(Reactive, EffectDestroyedWhileQueuedIsNotRun) {
    int runs = 0;
    auto e = counting(runs, [&] { a.get(); });
    {
        ReactiveBatch batch(ctx);
        a.set("a1");
        EXPECT_EQ(ctx.pending_count(), 1u);
        e.reset();
        // The effect's destruction takes it out of the queue, so the flush at the end of the batch
        // never meets a dead pointer.
        EXPECT_EQ(ctx.pending_count(), 0u);
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(Reactive, EffectDestroyedByAnEarlierEffectOfTheSameBatchIsNotRun) {
    int victim_runs = 0;
    std::unique_ptr<Effect> victim = counting(victim_runs, [&] { b.get(); });
    int killer_runs = 0;
    auto killer = counting(killer_runs, [&] {
        // The first run sees "a0" and spares the victim. In the flush the killer runs first,
        // because a was set before b, and removes the victim while it is still queued.
        if (a.get() == "kill") victim.reset();
    });
    {
        ReactiveBatch batch(ctx);
        a.set("kill");  // queued first
        b.set("b1");
    }
    EXPECT_EQ(killer_runs, 2);
    EXPECT_EQ(victim_runs, 1);
    EXPECT_EQ(victim, nullptr);
}

TEST_F(Reactive, EffectDestroyedDuringNotificationOfItsSourceIsNotNotified) {
    // Both read `a`; whichever is notified first destroys the other.
    std::unique_ptr<Effect> first;
    std::unique_ptr<Effect> second;
    int runs = 0;
    bool armed = false;
    first = std::make_unique<Effect>(ctx, [&] {
        a.get();
        // Both first runs happen with armed false, so both effects are linked to a before either
        // can destroy the other.
        ++runs;
        if (armed) second.reset();
    });
    second = std::make_unique<Effect>(ctx, [&] {
        a.get();
        ++runs;
        if (armed) first.reset();
    });
    first->run();
    second->run();
    armed = true;
    a.set("a1");
    // Two first runs plus one for the survivor; a fourth would mean that the destroyed effect was
    // still notified.
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE((first == nullptr) != (second == nullptr));
    EXPECT_EQ(a.dependent_count(), 1u);
}

TEST_F(Reactive, EffectMayDestroyItselfFromItsBody) {
    std::unique_ptr<Effect> self;
    int runs = 0;
    self = std::make_unique<Effect>(ctx, [&] {
        ++runs;
        // The reset destroys the effect whose body is on the stack, so the run must finish without
        // using the effect's members. Nothing captured is used after it here.
        if (a.get() == "bye") self.reset();
    });
    self->run();
    a.set("bye");
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(ctx.tracking_depth(), 0u);
    EXPECT_EQ(a.dependent_count(), 0u);
    a.set("again");
    EXPECT_EQ(runs, 2);
}

TEST_F(Reactive, ThrowingBodyLeavesTheGraphSound) {
    int runs = 0;
    auto e = counting(runs, [&] {
        if (a.get() == "bad") throw std::runtime_error("bad value");
    });
    // Outside a batch, set() runs the effect before it returns, so the body's exception reaches
    // the caller of set().
    EXPECT_THROW(a.set("bad"), std::runtime_error);
    EXPECT_EQ(ctx.tracking_depth(), 0u);
    EXPECT_EQ(ctx.current_effect(), nullptr);
    EXPECT_FALSE(e->running());
    EXPECT_FALSE(e->dirty());

    // A read outside any effect records nothing.
    b.get();
    EXPECT_EQ(b.dependent_count(), 0u);

    // The effect still reacts to later changes.
    a.set("good");
    EXPECT_EQ(runs, 3);
}

TEST_F(Reactive, ThrowingEffectInAFlushKeepsTheRestQueued) {
    int thrower_runs = 0;
    auto thrower = counting(thrower_runs, [&] {
        if (a.get() == "bad") throw std::runtime_error("bad value");
    });
    int other_runs = 0;
    auto other = counting(other_runs, [&] { b.get(); });

    // Batching is switched by hand because the end of a ReactiveBatch flushes on its own and
    // catches exceptions. Switching it off does not flush, so flush() can be checked for the
    // throw.
    ctx.set_batching(true);
    a.set("bad");  // queued first
    b.set("b1");
    ctx.set_batching(false);
    EXPECT_THROW(ctx.flush(), std::runtime_error);
    EXPECT_EQ(other_runs, 1);
    EXPECT_TRUE(other->queued());
    // The second flush runs only what was left. The thrower is not retried, or it would throw
    // again, since a is still "bad".
    ctx.flush();
    EXPECT_EQ(other_runs, 2);
    EXPECT_EQ(ctx.pending_count(), 0u);
}

TEST_F(Reactive, ThrowAtTheEndOfABatchIsLoggedNotFatal) {
    auto e = std::make_unique<Effect>(ctx, [&] {
        if (a.get() == "bad") throw std::runtime_error("bad at batch end");
    });
    e->run();
    {
        ReactiveBatch batch(ctx);
        a.set("bad");
    }
    // The batch flushes in its destructor, where an escaping exception would end the program, so
    // it is turned into a log line of level 3.
    EXPECT_EQ(log.count(3, "bad at batch end"), 1u);
    EXPECT_FALSE(ctx.batching());
}

TEST_F(Reactive, BatchOpenedInsideAFlushDoesNotLoseTheOuterBatch) {
    Text c{ctx, "c0"};
    int c_runs = 0;
    auto on_c = counting(c_runs, [&] { c.get(); });
    auto opens_batch = std::make_unique<Effect>(ctx, [&] {
        const std::string& v = a.get();
        ReactiveBatch inner(ctx);
        c.set("c-" + v);
    });
    opens_batch->run();
    int b_runs = 0;
    auto on_b = counting(b_runs, [&] { b.get(); });
    // One run came from creation and one from the first run of opens_batch, whose inner batch
    // flushed the change to c as it ended.
    EXPECT_EQ(c_runs, 2);

    {
        // The outer flush runs opens_batch while on_b is still waiting. The inner batch's end must
        // neither drop on_b nor run it twice: c_runs goes from 2 to 3 and b_runs from 1 to 2.
        ReactiveBatch batch(ctx);
        a.set("a1");  // its run opens and closes a batch of its own
        b.set("b1");
    }
    EXPECT_EQ(c_runs, 3);
    EXPECT_EQ(b_runs, 2);
    EXPECT_FALSE(on_b->queued());
    EXPECT_EQ(ctx.pending_count(), 0u);
}

TEST(ReactiveLifetime, EffectsMayOutliveTheirContext) {
    auto ctx = std::make_unique<ReactiveContext>();
    std::unique_ptr<Effect> e;
    {
        Text v(*ctx, "x");
        // The lambda keeps a reference to v, which dies with the inner block, so the effect must
        // not be run again after that.
        e = std::make_unique<Effect>(*ctx, [&v] { v.get(); });
        e->run();
        EXPECT_EQ(e->source_count(), 1u);
    }
    EXPECT_EQ(e->source_count(), 0u);
    ctx.reset();
    e.reset();  // must not touch the freed context
}

TEST(ReactiveLifetime, EmptyBodyThrowsAndLeavesTheEffectClean) {
    ReactiveContext ctx;
    // An effect accepts an empty function; calling it throws only in run(), after the run has
    // begun, so the running flag and tracking depth have to be undone.
    Effect e(ctx, {});
    EXPECT_THROW(e.run(), std::bad_function_call);
    EXPECT_FALSE(e.running());
    EXPECT_EQ(ctx.tracking_depth(), 0u);
}

}  // namespace
