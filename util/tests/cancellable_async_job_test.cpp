/*
 * Checks a job runner that keeps only the newest task: starting or cancelling replaces the pending
 * one, advances a generation number and makes the older task's cancel query return true. Latches
 * fix the interleaving, so no test depends on timing. Results are collected by polling, with the
 * context given at the start handed back beside the future.
 */
#include "util/cancellable_async_job.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using IsCancelled = std::function<bool()>;
using Job = util::CancellableAsyncJob<int, std::string>;

// Waits for the newest task to finish, then polls as the frame would.
std::optional<Job::Finished> finish(Job& job) {
    // Nothing is pending after a cancel or a take, so the pointer must be tested before waiting on
    // its future.
    if (job.pending() != nullptr) job.pending()->future.wait();
    return job.take_finished();
}

TEST(CancellableAsyncJob, NewestStartWinsAndStaleResultsAreDropped) {
    std::latch gate(1);
    std::latch first_running(1);
    std::atomic<bool> first_saw_cancel{false};
    std::atomic<int> second_runs{0};
    // Declared after the latches and flags that the tasks capture by reference, so it is destroyed
    // first, while they are still alive.
    Job job;

    job.start("first", [&](const IsCancelled& cancelled) {
        first_running.count_down();
        gate.wait();
        first_saw_cancel = cancelled();
        return 1;
    });
    // The first task must be inside its work before it is replaced; otherwise it could be dropped
    // unstarted and never record the cancel.
    first_running.wait();
    EXPECT_FALSE(job.take_finished());  // still running
    job.start("second", [&](const IsCancelled&) {
        ++second_runs;
        return 2;
    });
    job.start("third", [](const IsCancelled& cancelled) { return cancelled() ? -3 : 3; });
    EXPECT_TRUE(job.has_pending());
    EXPECT_EQ(job.pending()->context, "third");
    EXPECT_EQ(job.generation(), 3u);

    gate.count_down();
    std::optional<Job::Finished> done = finish(job);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->context, "third");
    EXPECT_EQ(done->future.get(), 3);
    EXPECT_FALSE(job.has_pending());
    // This holds without further waiting only because the first task ends before the third one
    // runs.
    EXPECT_TRUE(first_saw_cancel);
    EXPECT_EQ(second_runs, 0);  // replaced before it began
    EXPECT_FALSE(job.take_finished());
}

TEST(CancellableAsyncJob, CancelAdvancesTheGenerationEvenWhenIdle) {
    std::latch gate(1);
    std::latch running(1);
    std::atomic<bool> saw_cancel{false};
    std::latch reported(1);
    Job job;

    job.cancel();  // nothing pending
    EXPECT_EQ(job.generation(), 1u);
    EXPECT_FALSE(job.has_pending());

    job.start("a", [&](const IsCancelled& cancelled) {
        running.count_down();
        gate.wait();
        saw_cancel = cancelled();
        reported.count_down();
        return 1;
    });
    running.wait();
    job.cancel();
    EXPECT_FALSE(job.has_pending());
    gate.count_down();
    // The cancel left no future to wait on, so this latch tells that the task has stored what it
    // saw.
    reported.wait();
    EXPECT_TRUE(saw_cancel);
    EXPECT_FALSE(job.take_finished());

    // The worker is kept for later starts.
    job.start("b", [](const IsCancelled&) { return 7; });
    std::optional<Job::Finished> done = finish(job);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->future.get(), 7);
}

TEST(CancellableAsyncJob, AnExceptionOfTheWorkIsRethrownByGet) {
    util::CancellableAsyncJob<std::string> job;
    // The return type is spelled out because a lambda that only throws would deduce void.
    job.start({}, [](const IsCancelled&) -> std::string { throw std::runtime_error("work failed"); });
    job.pending()->future.wait();
    auto done = job.take_finished();
    ASSERT_TRUE(done);
    EXPECT_THROW(done->future.get(), std::runtime_error);
}

// A callback context travels beside the future until the owner takes it.
TEST(CancellableAsyncJob, CallbackContextComesBackWithTheResult) {
    int applied = 0;
    util::CancellableAsyncJob<int, std::function<void(int)>> job;
    job.start([&](int v) { applied = v; }, [](const IsCancelled&) { return 41; });
    job.pending()->future.wait();
    auto done = job.take_finished();
    ASSERT_TRUE(done);
    done->context(done->future.get() + 1);
    EXPECT_EQ(applied, 42);
}

TEST(CancellableAsyncJob, DestructionWaitsForTheRunningTaskWhichSeesTheCancel) {
    std::latch running(1);
    std::atomic<bool> returned{false};
    {
        Job job;
        job.start("long", [&](const IsCancelled& cancelled) {
            running.count_down();
            while (!cancelled()) std::this_thread::yield();
            returned = true;
            return 0;
        });
        // Leaving the scope before the task runs could cancel it unstarted, and the flag would
        // stay false.
        running.wait();
    }
    EXPECT_TRUE(returned);
}

}  // namespace
