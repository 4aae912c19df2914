#pragma once

// A worker thread with one slot for the next task, and the per-thread
// wake-up function that workers call after each task so that a main loop
// sleeping until the next event notices a finished result.

#include <functional>
#include <future>
#include <memory>

namespace util {

// Puts the previous wake-up function of the thread back when destroyed.
// Scopes nest and unwind last in, first out.
class MainThreadWakeupScope {
public:
    explicit MainThreadWakeupScope(std::function<void()> previous) : previous_(std::move(previous)) {}
    ~MainThreadWakeupScope();
    MainThreadWakeupScope(const MainThreadWakeupScope&) = delete;
    MainThreadWakeupScope& operator=(const MainThreadWakeupScope&) = delete;

private:
    std::function<void()> previous_;
};

// Installs fn as the calling thread's wake-up function; workers created on
// this thread afterwards copy it. It may be called from any worker thread.
[[nodiscard]] MainThreadWakeupScope install_main_thread_wakeup(std::function<void()> fn);

// Puts `previous` back into the calling thread's slot, destroying what was
// installed.
void restore_main_thread_wakeup(std::function<void()>& previous);

// One thread running the newest task posted to it. A task that waits is
// replaced by the next one posted; a task is never run under the lock.
class LatestTaskWorker {
public:
    LatestTaskWorker();
    // Stops the thread: a running task finishes, a waiting one never runs
    // (its promise breaks).
    ~LatestTaskWorker();
    LatestTaskWorker(const LatestTaskWorker&) = delete;
    LatestTaskWorker& operator=(const LatestTaskWorker&) = delete;

    // Swaps task with the slot: afterwards task holds the one that waited
    // before, or nothing. The caller destroys what it got back.
    void post(std::packaged_task<void()>& task);
    // Drops the waiting task (its promise breaks); a running one goes on.
    void cancel_pending();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace util
