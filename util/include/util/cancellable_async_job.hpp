#pragma once

// Background work whose newest request alone matters: each start replaces a
// task that has not begun and makes the results of older starts stale.
// Every operation runs on the owner's (UI) thread; the work runs on the
// job's own worker thread and reaches the owner only through its future.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "util/latest_task_worker.hpp"

namespace util {

template <class T, class C = std::monostate>
class CancellableAsyncJob {
public:
    struct Pending {
        std::future<T> future;
        C context;
        std::uint64_t generation = 0;
    };

    // A finished task's result with the context it was started with.
    struct Finished {
        std::future<T> future;
        C context;
    };

    CancellableAsyncJob() = default;
    ~CancellableAsyncJob() {
        cancel();
        worker_.reset();  // joins a running task
    }
    CancellableAsyncJob(const CancellableAsyncJob&) = delete;
    CancellableAsyncJob& operator=(const CancellableAsyncJob&) = delete;

    // Runs work(is_cancelled) on the worker; is_cancelled turns true once a
    // newer start or a cancel has happened.
    template <class Work>
    void start(C context, Work&& work) {
        const std::uint64_t g = ++generation_;
        current_->store(g);
        pending_.reset();
        std::function<bool()> is_cancelled = [current = current_, g] { return current->load() != g; };
        auto inner = std::make_shared<std::packaged_task<T()>>(
            [work = std::forward<Work>(work), is_cancelled = std::move(is_cancelled)]() mutable {
                return work(static_cast<const std::function<bool()>&>(is_cancelled));
            });
        std::future<T> future = inner->get_future();
        if (!worker_) worker_ = std::make_unique<LatestTaskWorker>();
        std::packaged_task<void()> wrapper([inner] { (*inner)(); });
        worker_->post(wrapper);
        pending_.emplace(Pending{std::move(future), std::move(context), g});
    }

    void cancel() {
        current_->store(++generation_);
        pending_.reset();
        if (worker_) worker_->cancel_pending();
    }

    bool has_pending() const noexcept { return pending_.has_value(); }
    const Pending* pending() const noexcept { return pending_ ? &*pending_ : nullptr; }
    std::uint64_t generation() const noexcept { return generation_; }

    // Once per frame: when the newest task has finished, hands over its
    // future (get() gives the value or rethrows) and its context, and the
    // job goes idle. A finished result of an older start is dropped.
    std::optional<Finished> take_finished() {
        if (!pending_ || pending_->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return std::nullopt;
        }
        Pending taken = std::move(*pending_);
        pending_.reset();
        if (taken.generation != generation_) return std::nullopt;
        return Finished{std::move(taken.future), std::move(taken.context)};
    }

private:
    std::optional<Pending> pending_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<std::uint64_t>> current_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::unique_ptr<LatestTaskWorker> worker_;
};

}  // namespace util
