#pragma once

// Work off the UI thread: a fixed thread pool, a queue of callables that the UI
// thread drains, and the per-window bundle of both with its pollable objects.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ui2 {

class ReactiveContext;

class IAsyncExecutor {
public:
    virtual ~IAsyncExecutor() = default;
    // Queues the task; any thread.
    virtual void post(std::function<void()> task) = 0;
};

// Fixed pool of worker threads running posted tasks in FIFO order. A task that
// throws is logged and the worker carries on.
class ThreadPoolExecutor final : public IAsyncExecutor {
public:
    struct Impl;

    // Starts max(threads, 1) workers.
    explicit ThreadPoolExecutor(int32_t threads);
    // Runs every task queued so far, then joins the workers.
    ~ThreadPoolExecutor() override;
    ThreadPoolExecutor(const ThreadPoolExecutor&) = delete;
    ThreadPoolExecutor& operator=(const ThreadPoolExecutor&) = delete;

    void post(std::function<void()> task) override;

    size_t worker_count() const noexcept;
    // True while a task is queued or running.
    bool has_pending_work() const noexcept;

private:
    std::unique_ptr<Impl> impl_;
};

// Callables posted from any thread, run on the UI thread by drain().
class DispatchQueue {
public:
    void post(std::function<void()> callable);
    // Runs what was posted before this call, in post order. Callables posted
    // while it runs wait for the next drain. A callable that throws is logged
    // and the rest still run.
    void drain();
    // True when something was posted since the last drain.
    bool has_pending() const noexcept { return pending_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> pending_{false};
    std::mutex mutex_;
    std::vector<std::function<void()>> callables_;
};

namespace runtime {

class IPollable {
public:
    virtual ~IPollable() = default;
    virtual void tick(float dt) = 0;
};

class BackgroundExecutor;

// Move-only handle that removes its pollable from its bundle on reset.
class PollableRegistration {
public:
    PollableRegistration() = default;
    PollableRegistration(BackgroundExecutor* bundle, IPollable* pollable) noexcept
        : bundle_(bundle), pollable_(pollable) {}
    PollableRegistration(PollableRegistration&& other) noexcept;
    PollableRegistration& operator=(PollableRegistration&& other) noexcept;
    PollableRegistration(const PollableRegistration&) = delete;
    PollableRegistration& operator=(const PollableRegistration&) = delete;
    ~PollableRegistration() { reset(); }

    void reset() noexcept;
    bool empty() const noexcept { return bundle_ == nullptr; }

private:
    BackgroundExecutor* bundle_ = nullptr;
    IPollable* pollable_ = nullptr;
};

// An executor, a dispatch queue and pollables, ticked once per frame on the UI
// thread.
class BackgroundExecutor {
public:
    // Over an executor it does not own, with a new dispatch queue.
    BackgroundExecutor(ReactiveContext* reactive, IAsyncExecutor* executor);
    BackgroundExecutor(ReactiveContext* reactive, std::unique_ptr<IAsyncExecutor> owned);
    // Destroys the owned executor first, so every queued task has run.
    ~BackgroundExecutor();
    BackgroundExecutor(const BackgroundExecutor&) = delete;
    BackgroundExecutor& operator=(const BackgroundExecutor&) = delete;

    ReactiveContext* reactive_context() const noexcept { return reactive_; }
    IAsyncExecutor& executor() noexcept { return *executor_; }
    const std::shared_ptr<DispatchQueue>& dispatch_queue() const noexcept { return queue_; }

    // Ticks every pollable in registration order, then drains the queue.
    // Pollables must not be added or removed from inside a tick.
    void tick(float dt);

    PollableRegistration add_pollable(IPollable* pollable);
    // Removes every occurrence.
    void remove_pollable(IPollable* pollable);
    size_t pollable_count() const noexcept { return pollables_.size(); }

    // True while the dispatch queue holds callables or a thread-pool executor
    // in use has a task queued or running. An executor of another kind is not
    // looked into.
    bool has_pending_work() const noexcept;

private:
    ReactiveContext* reactive_ = nullptr;
    std::unique_ptr<IAsyncExecutor> owned_;
    IAsyncExecutor* executor_ = nullptr;
    std::shared_ptr<DispatchQueue> queue_;
    std::vector<IPollable*> pollables_;
    const ThreadPoolExecutor* pool_ = nullptr;
};

// A bundle owning a new ThreadPoolExecutor(threads) and a new dispatch queue.
std::unique_ptr<BackgroundExecutor> make_background_executor(ReactiveContext* reactive,
                                                             int32_t threads);

}  // namespace runtime
}  // namespace ui2
