/*
 * Ties reactive callbacks to element state. Each public function wraps its fn in a body that calls
 * fn and writes the result to a label, the active flag or an animation channel of one element. The
 * two functions that take a channel check its kind first, and all of them then pass through
 * attach, which either warns and binds nothing or hands the body to add_element_effect. The bodies
 * hold a raw pointer to the UIContext, so the context must outlive every run of a body.
 */
#include "ui2/anim/bindings.hpp"

#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/runtime/element_effects.hpp"

namespace ui2 {
namespace {

void attach(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<void()> body,
            const char* refused) {
    // The element has to exist when the binding is made; a binding made too early is dropped with
    // a warning and is not retried here.
    if (ctx.find_element(id) == nullptr) {
        if (log::enabled(log::Level::Warn)) log::write_text(log::Level::Warn, log::format_message_u32(refused, id));
        return;
    }
    add_element_effect(ctx, id, rctx, std::move(body));
}

bool check_kind(bool ok, const char* tmpl, AnimChannel channel) {
    if (ok) return true;
    if (log::enabled(log::Level::Error)) {
        log::write_text(log::Level::Error, log::format_message_int(tmpl, static_cast<int32_t>(channel)));
    }
    return false;
}

}  // namespace

void bind_text(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<std::string()> fn) {
    UIContext* context = &ctx;
    attach(
        ctx, id, rctx,
        [context, id, fn = std::move(fn)] {
            std::string text = fn();
            // The trait is looked up again on every run instead of being captured, so an id
            // without a LabelTrait just loses the text. fn has already run by then.
            if (LabelTrait* label = context->try_trait<LabelTrait>(id)) {
                label->text = std::move(text);
                context->mark_dirty(id, Dirty::Layout);
            }
        },
        "bind_text: element {} does not exist -- nothing bound");
}

void bind_label_color(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<glm::vec4()> fn) {
    UIContext* context = &ctx;
    attach(
        ctx, id, rctx,
        [context, id, fn = std::move(fn)] { write_color_channel(*context, id, AnimChannel::LabelColor, fn()); },
        "bind_label_color: element {} does not exist -- nothing bound");
}

void bind_active(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<bool()> fn) {
    UIContext* context = &ctx;
    attach(
        ctx, id, rctx, [context, id, fn = std::move(fn)] { context->set_active(id, fn()); },
        "bind_active: element {} does not exist -- nothing bound");
}

void bind_float(UIContext& ctx, ElementId id, ReactiveContext& rctx, AnimChannel channel,
                std::function<float()> fn) {
    // Checked before attach, so a channel of the wrong kind never reaches write_float_channel. The
    // log shows the channel as its integer value.
    if (!check_kind(is_float_channel(channel), "bind_float: channel {} is not a float channel", channel)) return;
    UIContext* context = &ctx;
    attach(
        ctx, id, rctx,
        [context, id, channel, fn = std::move(fn)] { write_float_channel(*context, id, channel, fn()); },
        "bind_float: element {} does not exist -- nothing bound");
}

void bind_color(UIContext& ctx, ElementId id, ReactiveContext& rctx, AnimChannel channel,
                std::function<glm::vec4()> fn) {
    if (!check_kind(is_color_channel(channel), "bind_color: channel {} is not a color channel", channel)) return;
    UIContext* context = &ctx;
    attach(
        ctx, id, rctx,
        [context, id, channel, fn = std::move(fn)] { write_color_channel(*context, id, channel, fn()); },
        "bind_color: element {} does not exist -- nothing bound");
}

}  // namespace ui2
