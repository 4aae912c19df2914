/*
 * Reruns effects when the values they read change. While an effect runs it sits on the context's
 * tracking stack, and track() links the node being read with the effect on top, in both
 * directions. A changed node calls notify_dependents(), and each effect then runs at once or,
 * during a batch, is queued until flush(). Nodes and effects hold raw pointers to each other, so
 * their destructors unlink both sides and the context nulls destroyed effects in lists still being
 * walked.
 */
#include "ui2/runtime/reactive.hpp"

#include <algorithm>
#include <exception>

#include "ui2/core/log.hpp"

namespace ui2 {

// ---- ReactiveContext

ReactiveContext::ReactiveContext() : token_(std::make_shared<char>(0)) {}

ReactiveContext::~ReactiveContext() = default;

void ReactiveContext::track(ReactiveNode& node) {
    if (tracking_.empty()) return;
    EffectNode* effect = tracking_.back();
    // The top is null when the running effect was destroyed by its own body; later reads in that
    // body are not tracked.
    if (effect == nullptr) return;
    node.dependents_.insert(effect);
    effect->sources_.insert(&node);
}

EffectNode* ReactiveContext::current_effect() const noexcept {
    return tracking_.empty() ? nullptr : tracking_.back();
}

void ReactiveContext::push_effect(EffectNode* effect) { tracking_.push_back(effect); }

void ReactiveContext::pop_effect() noexcept {
    if (!tracking_.empty()) tracking_.pop_back();
}

void ReactiveContext::schedule(EffectNode& effect) {
    // Keeps an effect in the queue once, however often it is scheduled before it runs.
    if (effect.queued_) return;
    effect.queued_ = true;
    pending_.push_back(&effect);
}

size_t ReactiveContext::pending_count() const noexcept {
    return static_cast<size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](EffectNode* e) { return e != nullptr; }));
}

void ReactiveContext::flush() {
    // Loops because effects may schedule more work while the batch runs; that lands in pending_
    // and forms the next batch.
    while (!pending_.empty()) {
        // A flush started from an effect run inside another flush takes its
        // batch into a list of its own, so the outer batch is not disturbed.
        const bool outer = !flushing_;
        std::vector<EffectNode*> local;
        std::vector<EffectNode*>& batch = outer ? spare_ : local;
        batch.clear();
        batch.swap(pending_);
        flushing_ = true;
        // Registered so that forget() can null an entry if its effect is destroyed before its
        // turn.
        add_live_list(&batch);

        size_t i = 0;
        try {
            for (; i < batch.size(); ++i) {
                EffectNode* effect = batch[i];
                if (effect == nullptr) continue;
                // Cleared before the run so that the effect can be scheduled again from within it.
                effect->queued_ = false;
                effect->run();
            }
        } catch (...) {
            // Effects of the batch that did not run yet stay queued.
            std::vector<EffectNode*> rest;
            // Starts behind the effect that threw, which is not retried. The others still have
            // queued_ set, so they must go back into pending_ or schedule() would ignore them from
            // then on.
            for (size_t j = i + 1; j < batch.size(); ++j) {
                if (batch[j] != nullptr) rest.push_back(batch[j]);
            }
            // Put in front to keep them ahead of effects scheduled during this batch.
            pending_.insert(pending_.begin(), rest.begin(), rest.end());
            remove_live_list(&batch);
            batch.clear();
            if (outer) flushing_ = false;
            throw;
        }
        remove_live_list(&batch);
        batch.clear();
        if (outer) flushing_ = false;
    }
}

void ReactiveContext::add_live_list(std::vector<EffectNode*>* list) { live_lists_.push_back(list); }

void ReactiveContext::remove_live_list(std::vector<EffectNode*>* list) noexcept {
    // Searched from the back because nested walks register last and finish first.
    for (size_t i = live_lists_.size(); i-- > 0;) {
        if (live_lists_[i] == list) {
            live_lists_.erase(live_lists_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void ReactiveContext::forget(EffectNode* effect) noexcept {
    // Entries of pending_ can be erased since no loop walks it directly; the live lists are being
    // indexed, so theirs are nulled to keep positions stable.
    pending_.erase(std::remove(pending_.begin(), pending_.end(), effect), pending_.end());
    EffectNode* const none = nullptr;
    for (auto* list : live_lists_) std::replace(list->begin(), list->end(), effect, none);
    // Entries are nulled, not removed, so running effects restore the depth
    // they found.
    std::replace(tracking_.begin(), tracking_.end(), effect, none);
}

// ---- ReactiveNode

ReactiveNode::~ReactiveNode() {
    for (EffectNode* effect : dependents_) effect->sources_.erase(this);
    dependents_.clear();
}

void ReactiveNode::notify_dependents() {
    if (dependents_.empty()) return;
    // Walk a copy: effects re-track while they run. Effects destroyed during
    // the walk are nulled in the copy by their context.
    std::vector<EffectNode*> snapshot(dependents_.begin(), dependents_.end());
    // Kept in a local because an effect may destroy this node during the walk. From here on
    // neither the loop nor the cleanup touches a member, and the cleanup also runs when an effect
    // throws.
    ReactiveContext* context = context_;
    struct Registration {
        ReactiveContext* context;
        std::vector<EffectNode*>* list;
        ~Registration() {
            if (context != nullptr) context->remove_live_list(list);
        }
    } registration{context, &snapshot};
    if (context != nullptr) context->add_live_list(&snapshot);
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (snapshot[i] != nullptr) snapshot[i]->notify();
    }
}

// ---- EffectNode

EffectNode::EffectNode(ReactiveContext* context) : context_(context) {
    if (context_ != nullptr) context_token_ = context_->token();
}

EffectNode::~EffectNode() {
    // Tells a run() still on the stack that its object is gone.
    if (destroyed_flag_ != nullptr) *destroyed_flag_ = true;
    clear_sources();
    // The token expires with the context, so effects that outlive it do not call into a destroyed
    // object.
    if (context_ != nullptr && !context_token_.expired()) context_->forget(this);
}

void EffectNode::clear_sources() noexcept {
    for (ReactiveNode* node : sources_) node->dependents_.erase(this);
    sources_.clear();
}

// ---- Effect

Effect::Effect(ReactiveContext& context, std::function<void()> body)
    : EffectNode(&context), body_(std::move(body)) {}

Effect::~Effect() = default;

void Effect::notify() {
    // Two sources changing within one batch therefore cause a single run.
    if (dirty_) return;
    dirty_ = true;
    if (!context_->batching()) {
        run();
    } else {
        context_->schedule(*this);
    }
}

void Effect::run() {
    if (!active_) return;
    if (running_) {
        log::write_line(log::Level::Error, "Effect: cyclic dependency detected (reentrant run), skipping");
        return;
    }
    running_ = true;
    bool destroyed = false;
    destroyed_flag_ = &destroyed;
    // Dependencies are collected anew on each run. A body that reads b only while a is true stops
    // reacting to b once a turns false.
    clear_sources();

    ReactiveContext* context = context_;
    // Remembering the depth lets the exit code drop anything pushed since, even when the body
    // throws.
    const size_t depth = context->tracking_depth();
    context->push_effect(this);

    // The body is held here while it runs, so that it survives the effect
    // being destroyed by its own body.
    std::function<void()> body = std::move(body_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    body_ = nullptr;
    struct Exit {
        Effect* self;
        ReactiveContext* context;
        size_t depth;
        bool* destroyed;
        std::function<void()>* body;
        // Runs on normal return and on a throw. Only the stack is restored before the destroyed
        // test, because after destruction self must not be touched.
        ~Exit() {
            while (context->tracking_depth() > depth) context->pop_effect();
            if (*destroyed) return;
            self->body_ = std::move(*body);
            self->destroyed_flag_ = nullptr;
            self->running_ = false;
            self->dirty_ = false;
        }
    };
    {
        Exit exit{this, context, depth, &destroyed, &body};
        body();
    }
    // Same rule as in Exit: sources_ and warned_ belong to the object, which may be gone.
    if (destroyed) return;

    // track() fills sources_ during the body, so an empty set means nothing can notify this
    // effect. Reported once per effect.
    if (sources_.empty() && !warned_) {
        warned_ = true;
        log::write_line(log::Level::Warn,
                        "Reactive: Computed/Effect finished its run with ZERO tracked dependencies "
                        "\xE2\x80\x94 it will never re-run. Did you read a Value via peek() instead "
                        "of get() inside the computation?");
    }
}

// ---- ReactiveBatch

ReactiveBatch::~ReactiveBatch() {
    // Restored before the flush, so changes made by flushed effects notify their dependents
    // directly. Nested batches return below and leave the flush to the outermost one.
    context_.set_batching(was_batching_);
    if (was_batching_) return;
    // Destructors must not let exceptions out. After a throw, effects that did not run stay queued
    // for the next flush.
    try {
        context_.flush();
    } catch (const std::exception& e) {
        log::write_line(log::Level::Error, "ReactiveBatch: an effect threw at the end of the batch: {}",
                        e.what());
    } catch (...) {
        log::write_line(log::Level::Error, "ReactiveBatch: an effect threw at the end of the batch");
    }
}

}  // namespace ui2
