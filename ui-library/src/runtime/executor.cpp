/*
 * Runs work on background threads and brings results back to the thread that ticks.
 * ThreadPoolExecutor feeds its workers from one locked queue, while DispatchQueue collects
 * callables from any thread until drain() runs them on its caller. BackgroundExecutor combines an
 * executor, a dispatch queue and a list of pollables, and its tick() drives the last two.
 * Exceptions thrown by tasks and callables are logged, so they end neither a worker nor a drain.
 */
#include "ui2/runtime/executor.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "ui2/core/log.hpp"

namespace ui2 {

namespace {

// Runs one callable; an exception is logged instead of leaving the caller.
void run_guarded(std::function<void()>& callable, const char* what) noexcept {
    try {
        callable();
    } catch (const std::exception& e) {
        // Logging can throw too, and this function is noexcept, so an escape here would terminate
        // the program.
        try {
            log::write_line(log::Level::Error, "{}: task threw an exception: {}", what, e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            log::write_line(log::Level::Error, "{}: task threw an unknown exception", what);
        } catch (...) {
        }
    }
}

}  // namespace

// The mutex guards tasks and stop. Workers hold a pointer to this object, so it must stay in place
// until they are joined.
struct ThreadPoolExecutor::Impl {
    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stop = false;
    // Tasks posted and not yet finished (queued or running).
    std::atomic<size_t> outstanding{0};

    explicit Impl(int32_t n) {
        // Zero or negative requests still give one worker; otherwise posted tasks would wait
        // forever.
        const int32_t count = std::max<int32_t>(n, 1);
        workers.reserve(static_cast<size_t>(count));
        // Threads start in the constructor body, when the mutex, queue and flag are already
        // initialized.
        for (int32_t i = 0; i < count; ++i) workers.emplace_back([this] { worker_loop(); });
    }

    void worker_loop() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop || !tasks.empty(); });
                // Being awake with an empty queue means stop is set. While tasks remain, a
                // stopping worker keeps taking them, so work already queued still runs.
                if (tasks.empty()) return;  // stopping, queue drained
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            run_guarded(task, "ThreadPoolExecutor");
            // Destroys the task's captures before the count drops, so an idle pool no longer holds
            // anything the task owned.
            task = nullptr;
            outstanding.fetch_sub(1, std::memory_order_acq_rel);
        }
    }
};

ThreadPoolExecutor::ThreadPoolExecutor(int32_t threads) : impl_(std::make_unique<Impl>(threads)) {}

ThreadPoolExecutor::~ThreadPoolExecutor() {
    {
        // Setting stop under the lock prevents a lost wake-up: a worker cannot test the condition,
        // miss the flag and then go to sleep. The joins below block until the queue has been
        // worked off.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stop = true;
    }
    impl_->wake.notify_all();
    for (auto& worker : impl_->workers) {
        if (worker.joinable()) worker.join();
    }
    impl_->tasks.clear();
}

void ThreadPoolExecutor::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Counted before the task becomes visible to workers; the other order could let a fast
        // worker decrement first and wrap the unsigned count.
        impl_->outstanding.fetch_add(1, std::memory_order_acq_rel);
        impl_->tasks.push_back(std::move(task));
    }
    impl_->wake.notify_one();
}

size_t ThreadPoolExecutor::worker_count() const noexcept { return impl_->workers.size(); }

bool ThreadPoolExecutor::has_pending_work() const noexcept {
    return impl_->outstanding.load(std::memory_order_acquire) != 0;
}

void DispatchQueue::post(std::function<void()> callable) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        callables_.push_back(std::move(callable));
    }
    // A drain may take the callable just before this store. The flag then stands over an empty
    // list, which costs one drain with nothing to do.
    pending_.store(true, std::memory_order_release);
}

void DispatchQueue::drain() {
    if (!pending_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap lets callables run without the lock, so they may post again; what they post
        // waits for the next drain.
        taken.swap(callables_);
        // Cleared under the lock, so a post that adds after the swap raises the flag later and is
        // not missed.
        pending_.store(false, std::memory_order_release);
    }
    for (auto& callable : taken) run_guarded(callable, "DispatchQueue");
}

namespace runtime {

PollableRegistration::PollableRegistration(PollableRegistration&& other) noexcept
    : bundle_(std::exchange(other.bundle_, nullptr)),
      pollable_(std::exchange(other.pollable_, nullptr)) {}

PollableRegistration& PollableRegistration::operator=(PollableRegistration&& other) noexcept {
    if (this == &other) return *this;
    reset();
    bundle_ = std::exchange(other.bundle_, nullptr);
    pollable_ = std::exchange(other.pollable_, nullptr);
    return *this;
}

// Repeated calls and moved-from registrations do nothing. A live registration needs its executor
// to still exist, because it calls back into it.
void PollableRegistration::reset() noexcept {
    if (bundle_ == nullptr) return;
    bundle_->remove_pollable(pollable_);
    bundle_ = nullptr;
    pollable_ = nullptr;
}

// The executor is borrowed here. The cast leaves pool_ null for other executor types, whose work
// has_pending_work() then cannot see.
BackgroundExecutor::BackgroundExecutor(ReactiveContext* reactive, IAsyncExecutor* executor)
    : reactive_(reactive),
      executor_(executor),
      queue_(std::make_shared<DispatchQueue>()),
      pool_(dynamic_cast<const ThreadPoolExecutor*>(executor)) {}

// Members initialize in declaration order, so owned_ has to be declared ahead of executor_ and
// pool_, which read from it.
BackgroundExecutor::BackgroundExecutor(ReactiveContext* reactive,
                                       std::unique_ptr<IAsyncExecutor> owned)
    : reactive_(reactive),
      owned_(std::move(owned)),
      executor_(owned_.get()),
      queue_(std::make_shared<DispatchQueue>()),
      pool_(dynamic_cast<const ThreadPoolExecutor*>(owned_.get())) {}

BackgroundExecutor::~BackgroundExecutor() {
    pool_ = nullptr;
    // The owned executor goes first, while the queue still exists: a thread pool finishes its
    // tasks here, and those may still post results. Callables left in the queue are not drained.
    owned_.reset();
    executor_ = nullptr;
    pollables_.clear();
    queue_.reset();
}

void BackgroundExecutor::tick(float dt) {
    // Indexing stays valid if a pollable adds another during its tick, where an iterator could be
    // invalidated. The drain comes last, so callables the pollables queue run in the same tick.
    for (size_t i = 0; i < pollables_.size(); ++i) pollables_[i]->tick(dt);
    queue_->drain();
}

PollableRegistration BackgroundExecutor::add_pollable(IPollable* pollable) {
    pollables_.push_back(pollable);
    return PollableRegistration(this, pollable);
}

void BackgroundExecutor::remove_pollable(IPollable* pollable) {
    // Removes every copy of the pointer, so if one pollable was added twice, resetting either
    // registration ends both.
    pollables_.erase(std::remove(pollables_.begin(), pollables_.end(), pollable), pollables_.end());
}

bool BackgroundExecutor::has_pending_work() const noexcept {
    if (queue_ && queue_->has_pending()) return true;
    return pool_ != nullptr && pool_->has_pending_work();
}

std::unique_ptr<BackgroundExecutor> make_background_executor(ReactiveContext* reactive,
                                                             int32_t threads) {
    return std::make_unique<BackgroundExecutor>(reactive,
                                                std::make_unique<ThreadPoolExecutor>(threads));
}

}  // namespace runtime
}  // namespace ui2
