#include "util/latest_task_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <string>

namespace {

std::packaged_task<void()> task_of(std::function<void()> body) { return std::packaged_task<void()>(std::move(body)); }

bool broken_promise(std::future<void>& future) {
    try {
        future.get();
    } catch (const std::future_error& e) {
        return e.code() == std::future_errc::broken_promise;
    }
    return false;
}

TEST(LatestTaskWorker, AWaitingTaskIsReplacedAndItsPromiseBreaks) {
    std::latch gate(1);
    std::latch running(1);
    std::atomic<int> second_runs{0};
    std::atomic<int> third_runs{0};
    util::LatestTaskWorker worker;

    auto first = task_of([&] {
        running.count_down();
        gate.wait();
    });
    std::future<void> first_done = first.get_future();
    worker.post(first);
    EXPECT_FALSE(first.valid());  // nothing waited before
    running.wait();

    auto second = task_of([&] { ++second_runs; });
    std::future<void> second_done = second.get_future();
    worker.post(second);
    auto third = task_of([&] { ++third_runs; });
    std::future<void> third_done = third.get_future();
    worker.post(third);
    ASSERT_TRUE(third.valid());  // the second task came back to the caller
    third = {};                  // destroyed unrun
    EXPECT_TRUE(broken_promise(second_done));

    gate.count_down();
    third_done.get();
    first_done.get();
    EXPECT_EQ(second_runs, 0);
    EXPECT_EQ(third_runs, 1);
}

TEST(LatestTaskWorker, CancelPendingDropsOnlyTheWaitingTask) {
    std::latch gate(1);
    std::latch running(1);
    std::atomic<bool> dropped_ran{false};
    util::LatestTaskWorker worker;

    auto busy = task_of([&] {
        running.count_down();
        gate.wait();
    });
    std::future<void> busy_done = busy.get_future();
    worker.post(busy);
    running.wait();
    auto waiting = task_of([&] { dropped_ran = true; });
    std::future<void> waiting_done = waiting.get_future();
    worker.post(waiting);
    worker.cancel_pending();
    EXPECT_TRUE(broken_promise(waiting_done));

    gate.count_down();
    busy_done.get();  // the running task was not affected
    worker.cancel_pending();  // nothing waits: nothing happens
    auto later = task_of([] {});
    std::future<void> later_done = later.get_future();
    worker.post(later);
    later_done.get();
    EXPECT_FALSE(dropped_ran);
}

TEST(LatestTaskWorker, ExceptionsStayInTheTasksFuture) {
    util::LatestTaskWorker worker;
    auto failing = task_of([] { throw std::runtime_error("boom"); });
    std::future<void> failed = failing.get_future();
    worker.post(failing);
    EXPECT_THROW(failed.get(), std::runtime_error);
    auto next = task_of([] {});
    std::future<void> next_done = next.get_future();
    worker.post(next);
    next_done.get();  // the worker lives on
}

// The wake-up runs on the worker after every task; a worker keeps the
// function its creating thread had when it was made.
TEST(MainThreadWakeup, WorkersCopyTheSlotWhenTheyAreMade) {
    std::latch first_woken(1);
    std::atomic<int> first_calls{0};
    std::atomic<int> second_calls{0};

    util::LatestTaskWorker before;  // made with an empty slot
    {
        auto scope = util::install_main_thread_wakeup([&] {
            ++first_calls;
            first_woken.count_down();
        });
        util::LatestTaskWorker with_first;
        {
            auto inner = util::install_main_thread_wakeup([&] { ++second_calls; });
        }
        util::LatestTaskWorker after_inner;  // the inner scope has put the first back

        auto task = task_of([] {});
        std::future<void> done = task.get_future();
        after_inner.post(task);
        done.get();
        first_woken.wait();

        auto unwoken = task_of([] {});
        std::future<void> unwoken_done = unwoken.get_future();
        before.post(unwoken);
        unwoken_done.get();
    }
    EXPECT_EQ(second_calls, 0);
    EXPECT_GE(first_calls, 1);

    // Workers made after the scope ended call nothing.
    const int calls = first_calls;
    {
        util::LatestTaskWorker without;
        auto task = task_of([] {});
        std::future<void> done = task.get_future();
        without.post(task);
        done.get();
    }  // joined: any wake-up would have run by now
    EXPECT_EQ(first_calls, calls);
}

TEST(MainThreadWakeup, NestedScopesUnwindInReverse) {
    std::string trace;
    std::atomic<char> last{'-'};
    const auto wake_as = [&](char tag) { return [&last, tag] { last = tag; }; };
    const auto run_one = [] {
        util::LatestTaskWorker worker;
        auto task = task_of([] {});
        std::future<void> done = task.get_future();
        worker.post(task);
        done.get();
    };  // the worker's destructor joins after the wake-up
    {
        auto a = util::install_main_thread_wakeup(wake_as('a'));
        {
            auto b = util::install_main_thread_wakeup(wake_as('b'));
            run_one();
            trace += last;
        }
        run_one();
        trace += last;
    }
    last = '-';
    run_one();
    trace += last;
    EXPECT_EQ(trace, "ba-");
}

}  // namespace
