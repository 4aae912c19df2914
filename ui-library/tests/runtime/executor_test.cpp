/*
 * Checks how work travels from the posting thread to workers and back to the thread that ticks.
 * Tasks go to a thread pool, their results are posted to a dispatch queue, and the background
 * executor joins the two: its tick runs the registered pollables and then drains the queue.
 * Several tests hold tasks back with promises, so that queued, running and idle states can be
 * observed at a known moment instead of after a guessed delay. Others check what must survive: the
 * posting order, tasks still queued at destruction, and the remaining work after a callable
 * throws.
 */
#include "ui2/runtime/executor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../support/log_capture.hpp"

namespace {

using namespace std::chrono_literals;
// A limit for failures only: waits end as soon as their condition holds, so a long value does not
// slow a passing run.
constexpr auto kGenerousWait = 30s;

// Waits, bounded, until the predicate holds.
template <class Pred>
bool eventually(Pred pred) {
    // The steady clock is used because a change of the system time cannot move the deadline.
    const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
    // The predicate is tested before the deadline, so one that already holds returns true without
    // sleeping. It may run many times, and some callers drain or tick inside it.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// ---- thread pool

struct WorkerCountCase {
    int32_t requested;
    size_t started;
};

class PoolSize : public ::testing::TestWithParam<WorkerCountCase> {};

// Zero and negative requests still start one worker, as a pool without workers could run nothing;
// a request for 3 stays 3.
TEST_P(PoolSize, StartsAtLeastOneWorker) {
    ui2::ThreadPoolExecutor pool(GetParam().requested);
    EXPECT_EQ(pool.worker_count(), GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(Counts, PoolSize,
                         ::testing::Values(WorkerCountCase{0, 1}, WorkerCountCase{-3, 1},
                                           WorkerCountCase{1, 1}, WorkerCountCase{3, 3}));

TEST(ThreadPoolExecutor, DestructionRunsEveryQueuedTask) {
    std::atomic<int> ran{0};
    std::promise<void> gate;
    // A shared future can be copied into each task, so all hundred can wait for the same promise.
    std::shared_future<void> opened = gate.get_future().share();
    {
        ui2::ThreadPoolExecutor pool(2);
        for (int i = 0; i < 100; ++i) {
            pool.post([&ran, opened] {
                opened.wait();
                ran.fetch_add(1);
            });
        }
        // Until here no task can finish: the two workers wait at the gate and the other tasks stay
        // queued. Opening it just before the scope ends makes it likely that the pool is destroyed
        // with tasks still in its queue.
        gate.set_value();
    }
    EXPECT_EQ(ran.load(), 100);
}

TEST(ThreadPoolExecutor, OneWorkerRunsTasksInPostOrder) {
    std::vector<int> order;
    {
        // The vector needs no lock: the single worker is the only writer, and the pool's
        // destructor finishes the tasks before the test reads it.
        ui2::ThreadPoolExecutor pool(1);
        for (int i = 0; i < 50; ++i) pool.post([&order, i] { order.push_back(i); });
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(ThreadPoolExecutor, TaskMayPostFurtherTasks) {
    std::promise<int> done;
    auto result = done.get_future();
    ui2::ThreadPoolExecutor pool(1);
    // With one worker the inner task cannot start until the outer one ends, so a post() that
    // waited for its task would hang here.
    pool.post([&] { pool.post([&] { done.set_value(7); }); });
    ASSERT_EQ(result.wait_for(kGenerousWait), std::future_status::ready);
    EXPECT_EQ(result.get(), 7);
}

TEST(ThreadPoolExecutor, ThrowingTasksAreLoggedAndTheWorkerCarriesOn) {
    ui2_test::LogCapture log;
    std::promise<void> after;
    auto reached = after.get_future();
    {
        ui2::ThreadPoolExecutor pool(1);
        pool.post([] { throw std::runtime_error("disk on fire"); });
        pool.post([] { throw 42; });
        pool.post(std::function<void()>{});  // empty task: a caller error
        // Reached only if the worker survived the three bad tasks ahead of it.
        pool.post([&after] { after.set_value(); });
        ASSERT_EQ(reached.wait_for(kGenerousWait), std::future_status::ready);
    }
    EXPECT_EQ(log.count(3, "disk on fire"), 1u);
    EXPECT_EQ(log.count(3, "unknown exception"), 1u);
    // One line each for the runtime_error, the thrown int and the empty task.
    EXPECT_EQ(log.count(3, "ThreadPoolExecutor"), 3u);
}

TEST(ThreadPoolExecutor, PendingWorkCoversQueuedAndRunningTasks) {
    ui2::ThreadPoolExecutor pool(1);
    EXPECT_FALSE(pool.has_pending_work());
    std::promise<void> gate;
    auto opened = gate.get_future();
    std::promise<void> started;
    auto running = started.get_future();
    // The first task reports that it is running and then blocks the only worker, so the next one
    // has to stay queued.
    pool.post([&] {
        started.set_value();
        opened.wait();
    });
    pool.post([] {});
    ASSERT_EQ(running.wait_for(kGenerousWait), std::future_status::ready);
    EXPECT_TRUE(pool.has_pending_work());
    gate.set_value();
    // The worker needs a moment to finish after the gate opens, so idleness is waited for. The
    // wait also keeps the locals captured by reference in scope while the task uses them.
    EXPECT_TRUE(eventually([&] { return !pool.has_pending_work(); }));
}

// ---- dispatch queue

TEST(DispatchQueue, DrainRunsCallablesInPostOrderOnTheDrainingThread) {
    ui2::DispatchQueue queue;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < 5; ++i) {
            queue.post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // Joining first makes the posts complete, so a single drain has to deliver all five.
    poster.join();
    EXPECT_TRUE(queue.has_pending());
    queue.drain();
    EXPECT_FALSE(queue.has_pending());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(DispatchQueue, CallablePostedDuringDrainWaitsForTheNextDrain) {
    ui2::DispatchQueue queue;
    int inner = 0;
    // If drain() kept taking new entries, a callable that posts itself again would stop it from
    // ever returning.
    queue.post([&] { queue.post([&] { ++inner; }); });
    queue.drain();
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(queue.has_pending());
    queue.drain();
    EXPECT_EQ(inner, 1);
}

TEST(DispatchQueue, ThrowingCallableDoesNotLoseTheOthers) {
    ui2_test::LogCapture log;
    ui2::DispatchQueue queue;
    int ran = 0;
    queue.post([&] { ++ran; });
    queue.post([] { throw std::logic_error("bad reply"); });
    queue.post([&] { ++ran; });
    // The exception is logged inside drain(), so it neither reaches the caller nor skips the third
    // callable; the count of 2 is the first and the third.
    EXPECT_NO_THROW(queue.drain());
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(log.count(3, "bad reply"), 1u);
}

TEST(DispatchQueue, PostsRacingWithDrainsAreNeverLost) {
    ui2::DispatchQueue queue;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // A plain int is enough: the posters only enqueue, while the increments run inside drain() on
    // this thread.
    int ran = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) queue.post([&ran] { ++ran; });
        });
    }
    EXPECT_TRUE(eventually([&] {
        queue.drain();
        return ran == kThreads * kEach;
    }));
    // The posters must be joined before their vector is destroyed, since destroying a joinable
    // std::thread terminates the program.
    for (auto& p : posters) p.join();
    // The total of 4 x 500 = 2000 has been reached, so one more drain must add nothing; a callable
    // left in the queue twice would show here.
    queue.drain();
    EXPECT_EQ(ran, kThreads * kEach);
}

// ---- background executor

class CountingPollable : public ui2::runtime::IPollable {
public:
    // The journal is optional and not owned. Pollables that share one record the order in which
    // they were ticked.
    explicit CountingPollable(std::vector<std::string>* journal = nullptr, std::string name = {})
        : journal_(journal), name_(std::move(name)) {}
    void tick(float dt) override {
        ++ticks;
        last_dt = dt;
        if (journal_ != nullptr) journal_->push_back(name_);
    }
    int ticks = 0;
    float last_dt = 0.0f;

private:
    std::vector<std::string>* journal_;
    std::string name_;
};

// Runs tasks on the posting thread.
class InlineExecutor : public ui2::IAsyncExecutor {
public:
    // The task has finished when post() returns, so a test can check its effects without waiting.
    void post(std::function<void()> task) override { task(); }
};

TEST(BackgroundExecutor, TickRunsPollablesInOrderThenDrains) {
    auto bundle = ui2::runtime::make_background_executor(nullptr, 1);
    std::vector<std::string> journal;
    CountingPollable a(&journal, "a");
    CountingPollable b(&journal, "b");
    auto ra = bundle->add_pollable(&a);
    auto rb = bundle->add_pollable(&b);
    // Posted before the tick, yet last in the journal, because the queue is drained after the
    // pollables.
    bundle->dispatch_queue()->post([&] { journal.push_back("drained"); });
    bundle->tick(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "drained"}));
    EXPECT_FLOAT_EQ(a.last_dt, 0.25f);
}

TEST(BackgroundExecutor, PollableRegistrations) {
    auto bundle = ui2::runtime::make_background_executor(nullptr, 1);
    CountingPollable twice;
    CountingPollable other;
    auto r1 = bundle->add_pollable(&twice);
    auto r2 = bundle->add_pollable(&twice);
    auto r3 = bundle->add_pollable(&other);
    bundle->tick(0.0f);
    EXPECT_EQ(twice.ticks, 2);  // added twice, ticked twice

    // Removal goes by pointer, so resetting r1 also ends the entry that r2 added. The next tick
    // reaches only `other`, which then stands at 2.
    r1.reset();  // removes every occurrence
    EXPECT_TRUE(r1.empty());
    bundle->tick(0.0f);
    EXPECT_EQ(twice.ticks, 2);
    EXPECT_EQ(other.ticks, 2);

    // Moving into a live registration unregisters its pollable first.
    ui2::runtime::PollableRegistration moved(std::move(r3));
    EXPECT_TRUE(r3.empty());
    CountingPollable third;
    auto r4 = bundle->add_pollable(&third);
    // `moved` held `other`, which leaves the list here and stays at 2 ticks, while `third` takes
    // its place and gets its first.
    moved = std::move(r4);
    bundle->tick(0.0f);
    EXPECT_EQ(other.ticks, 2);
    EXPECT_EQ(third.ticks, 1);

    // The reference makes source and target the same object. Releasing the target first, as in the
    // move above, would drop `third`.
    auto& self = moved;
    moved = std::move(self);  // self-assignment keeps the registration
    EXPECT_FALSE(moved.empty());
    bundle->tick(0.0f);
    EXPECT_EQ(third.ticks, 2);

    r2.reset();  // nothing left of `twice`: removing again is harmless
    EXPECT_EQ(bundle->pollable_count(), 1u);
}

TEST(BackgroundExecutor, DestructionRunsQueuedTasksOfTheOwnedPool) {
    // Atomic because two workers may add at the same time. The bundle's destructor has to finish
    // all twenty tasks before the count is read.
    std::atomic<int> ran{0};
    {
        auto bundle = ui2::runtime::make_background_executor(nullptr, 2);
        for (int i = 0; i < 20; ++i) bundle->executor().post([&ran] { ran.fetch_add(1); });
    }
    EXPECT_EQ(ran.load(), 20);
}

TEST(BackgroundExecutor, PendingWorkOnlyWhileSomethingIsQueued) {
    auto bundle = ui2::runtime::make_background_executor(nullptr, 1);
    EXPECT_FALSE(bundle->has_pending_work());  // an idle bundle lets the window sleep

    std::promise<void> gate;
    auto opened = gate.get_future();
    auto queue = bundle->dispatch_queue();
    int delivered = 0;
    // The task holds its own shared pointer to the queue, so it can post its result without going
    // through the bundle.
    bundle->executor().post([&, queue] {
        opened.wait();
        queue->post([&] { ++delivered; });
    });
    EXPECT_TRUE(bundle->has_pending_work());  // task queued or running
    gate.set_value();
    // The result reaches the queue before the task counts as finished, so the
    // bundle never looks idle in between.
    EXPECT_TRUE(eventually([&] { return queue->has_pending(); }));
    EXPECT_TRUE(bundle->has_pending_work());
    // Ticking is repeated because the callable can be delivered a moment before the worker counts
    // its task as finished.
    EXPECT_TRUE(eventually([&] {
        bundle->tick(0.0f);
        return delivered == 1 && !bundle->has_pending_work();
    }));
}

TEST(BackgroundExecutor, OverAnExternalExecutor) {
    InlineExecutor inline_executor;
    ui2::runtime::BackgroundExecutor bundle(nullptr, &inline_executor);
    EXPECT_EQ(&bundle.executor(), &inline_executor);
    int delivered = 0;
    auto queue = bundle.dispatch_queue();
    bundle.executor().post([&, queue] { queue->post([&] { ++delivered; }); });
    // The inline task is already over, so what is pending is the callable in the queue.
    EXPECT_TRUE(bundle.has_pending_work());
    bundle.tick(0.0f);
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(bundle.has_pending_work());

    ui2::ThreadPoolExecutor pool(1);
    ui2::runtime::BackgroundExecutor over_pool(nullptr, &pool);
    std::promise<void> gate;
    auto opened = gate.get_future();
    pool.post([&] { opened.wait(); });
    // The task went straight to the pool and still counts, so the bundle's answer covers work that
    // others gave to the external executor.
    EXPECT_TRUE(over_pool.has_pending_work());
    gate.set_value();
    EXPECT_TRUE(eventually([&] { return !over_pool.has_pending_work(); }));
}

TEST(BackgroundExecutor, QueueOutlivesTheBundle) {
    std::shared_ptr<ui2::DispatchQueue> queue;
    {
        auto bundle = ui2::runtime::make_background_executor(nullptr, 1);
        // This shared pointer keeps the queue alive after the bundle is gone, so a late result
        // still has somewhere to go.
        queue = bundle->dispatch_queue();
    }
    int ran = 0;
    queue->post([&] { ++ran; });
    queue->drain();
    EXPECT_EQ(ran, 1);
}

}  // namespace
