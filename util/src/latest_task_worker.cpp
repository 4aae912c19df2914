/*
 * Runs posted tasks on one background thread, keeping at most one waiting: a newer post displaces
 * a task that hasn't started, but never interrupts a running one. After each task the worker calls
 * the wakeup function that was installed on the thread that created it.
 */
#include "util/latest_task_worker.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace util {

namespace {

std::function<void()>& wakeup_slot() {
    thread_local std::function<void()> slot;
    return slot;
}

}  // namespace

MainThreadWakeupScope install_main_thread_wakeup(std::function<void()> fn) {
    std::function<void()> previous = std::exchange(wakeup_slot(), std::move(fn));
    return MainThreadWakeupScope(std::move(previous));
}

void restore_main_thread_wakeup(std::function<void()>& previous) {
    // The outgoing function is destroyed on return, after the slot already holds its predecessor.
    std::function<void()> installed = std::exchange(wakeup_slot(), std::move(previous));
}

MainThreadWakeupScope::~MainThreadWakeupScope() { restore_main_thread_wakeup(previous_); }

struct LatestTaskWorker::Impl {
    // Copied on the constructing thread, since the slot is thread-local; a wakeup installed later
    // doesn't reach this worker.
    std::function<void()> wakeup = wakeup_slot();
    std::mutex mutex;
    std::condition_variable ready;
    std::packaged_task<void()> pending;
    bool stop = false;
    // Must stay the last member: run() starts at once and uses all those above.
    std::thread thread{[this] { run(); }};

    ~Impl() {
        std::packaged_task<void()> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            dropped = std::move(pending);
        }
        ready.notify_one();
        if (thread.joinable()) thread.join();
    }

    void run() {
        for (;;) {
            std::packaged_task<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ready.wait(lock, [this] { return stop || pending.valid(); });
                // Stop wins over a pending task, so destruction waits only for the one already
                // running.
                if (stop) return;
                task = std::move(pending);
            }
            // The lock is released here, so posting doesn't block while a task runs.
            task();  // a value or an exception lands in the task's future
            if (wakeup) wakeup();
        }
    }
};

LatestTaskWorker::LatestTaskWorker() : impl_(std::make_unique<Impl>()) {}

LatestTaskWorker::~LatestTaskWorker() = default;

void LatestTaskWorker::post(std::packaged_task<void()>& task) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // The displaced task goes back to the caller, so it isn't destroyed under the lock.
        std::swap(task, impl_->pending);
    }
    impl_->ready.notify_one();
}

void LatestTaskWorker::cancel_pending() {
    // Declared before the lock so that it is destroyed after unlocking; destroying an unrun task
    // breaks its promise and runs its captures' destructors.
    std::packaged_task<void()> dropped;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    dropped = std::move(impl_->pending);
}

}  // namespace util
