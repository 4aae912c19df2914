#pragma once

// A small push-based reactive graph: values, effects that re-run when a value
// they read changes, and batches that defer those runs to the batch's end.
// Single-threaded; a context must outlive the values read through it.

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ui2 {

class EffectNode;
class ReactiveNode;

class ReactiveContext {
public:
    ReactiveContext();
    ~ReactiveContext();
    ReactiveContext(const ReactiveContext&) = delete;
    ReactiveContext& operator=(const ReactiveContext&) = delete;

    // Records node as a source of the running effect, if any.
    void track(ReactiveNode& node);
    EffectNode* current_effect() const noexcept;
    void push_effect(EffectNode* effect);
    void pop_effect() noexcept;
    // Queues the effect for the end of the batch (once).
    void schedule(EffectNode& effect);
    // Runs queued effects until none is left.
    void flush();

    bool batching() const noexcept { return batching_; }
    void set_batching(bool on) noexcept { batching_ = on; }
    size_t pending_count() const noexcept;
    size_t tracking_depth() const noexcept { return tracking_.size(); }

private:
    friend class EffectNode;
    friend class ReactiveNode;

    // A list of effect pointers being walked (a batch being run or a snapshot
    // of a node's dependents); a destroyed effect is nulled in it.
    void add_live_list(std::vector<EffectNode*>* list);
    void remove_live_list(std::vector<EffectNode*>* list) noexcept;
    void forget(EffectNode* effect) noexcept;
    std::weak_ptr<void> token() const { return token_; }

    std::vector<EffectNode*> tracking_;
    bool batching_ = false;
    std::vector<EffectNode*> pending_;
    std::vector<EffectNode*> spare_;
    std::vector<std::vector<EffectNode*>*> live_lists_;
    bool flushing_ = false;
    std::shared_ptr<void> token_;
};

class ReactiveNode {
public:
    explicit ReactiveNode(ReactiveContext* context) noexcept : context_(context) {}
    virtual ~ReactiveNode();
    ReactiveNode(const ReactiveNode&) = delete;
    ReactiveNode& operator=(const ReactiveNode&) = delete;

    // Notifies every effect that read this node in its latest run.
    void notify_dependents();

    ReactiveContext* context() const noexcept { return context_; }
    size_t dependent_count() const noexcept { return dependents_.size(); }

protected:
    void track() {
        if (context_ != nullptr) context_->track(*this);
    }

private:
    friend class ReactiveContext;
    friend class EffectNode;

    ReactiveContext* context_ = nullptr;
    std::unordered_set<EffectNode*> dependents_;
};

template <class T>
class Value : public ReactiveNode {
public:
    explicit Value(ReactiveContext& context, T initial = T{})
        : ReactiveNode(&context), value_(std::move(initial)) {}

    // Records a dependency of the running effect and returns the value.
    const T& get() {
        track();
        return value_;
    }
    // Returns the value without recording anything.
    const T& peek() const noexcept { return value_; }
    // Stores and notifies when the value differs from the held one.
    void set(T v) {
        if (v == value_) return;
        value_ = std::move(v);
        notify_dependents();
    }

private:
    T value_;
};

class EffectNode {
public:
    explicit EffectNode(ReactiveContext* context);
    // Unlinks the effect from its sources and from every queue of its context.
    virtual ~EffectNode();
    EffectNode(const EffectNode&) = delete;
    EffectNode& operator=(const EffectNode&) = delete;

    virtual void notify() = 0;
    virtual void run() = 0;
    void clear_sources() noexcept;

    ReactiveContext* context() const noexcept { return context_; }
    size_t source_count() const noexcept { return sources_.size(); }
    bool active() const noexcept { return active_; }
    void set_active(bool on) noexcept { active_ = on; }
    bool dirty() const noexcept { return dirty_; }
    bool running() const noexcept { return running_; }
    bool queued() const noexcept { return queued_; }

protected:
    ReactiveContext* context_ = nullptr;
    std::unordered_set<ReactiveNode*> sources_;
    bool active_ = true;
    bool dirty_ = false;
    bool running_ = false;
    bool queued_ = false;
    bool warned_ = false;
    // Set by a run in progress; the destructor marks it so the run stops
    // touching the effect.
    bool* destroyed_flag_ = nullptr;

private:
    friend class ReactiveContext;
    friend class ReactiveNode;

    std::weak_ptr<void> context_token_;
};

class Effect final : public EffectNode {
public:
    Effect(ReactiveContext& context, std::function<void()> body);
    ~Effect() override;

    void notify() override;
    // Runs the body, collecting its sources anew. A throwing body leaves the
    // tracking stack as it found it and the effect clean.
    void run() override;

private:
    std::function<void()> body_;
};

// Defers effect runs to the end of the outermost batch.
class ReactiveBatch {
public:
    explicit ReactiveBatch(ReactiveContext& context) noexcept
        : context_(context), was_batching_(context.batching()) {
        context_.set_batching(true);
    }
    // Restores the flag; the outermost batch flushes. An exception from an
    // effect run here is logged, not thrown out of the destructor.
    ~ReactiveBatch();
    ReactiveBatch(const ReactiveBatch&) = delete;
    ReactiveBatch& operator=(const ReactiveBatch&) = delete;

private:
    ReactiveContext& context_;
    bool was_batching_;
};

}  // namespace ui2
