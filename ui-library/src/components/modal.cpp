/*
 * Opens content inside a full-size overlay element, enters the overlay in the modal stack and
 * keeps its callbacks in a ModalExtra record under the overlay's id. Backdrop clicks, presses
 * outside and Escape go through request_close_modal, where the owner can refuse. close_modal does
 * not ask: it drops the record, removes the overlay and then reports the close. The record is what
 * makes a modal closable, so both functions ignore an overlay without one.
 */
#include "ui2/containers/modal.hpp"

#include <string>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

// Numbers the overlays of one context so that their names differ.
struct ModalOverlaySeq {
    uint32_t next = 0;
};

ModalExtra* find_extra(UIContext& ctx, uint32_t overlay) { return find_component<ModalExtra>(ctx, overlay); }

}  // namespace

// Returns empty ids if the overlay or the content cannot be created, or if on_created removes the
// content.
ModalIds open_modal(UIContext& ctx, BuildResult content, const ModalConfig& config, const ModalCallbacks& callbacks) {
    const int32_t z = config.topmost ? ModalStack::next_top_layer_modal_z(ctx) : ModalStack::next_modal_z(ctx);
    const uint32_t seq = detail::context_object<ModalOverlaySeq>(ctx).next++;

    ElementBuilder overlay;
    overlay.name("modal_overlay_" + std::to_string(seq)).width(Size::fill(1.0f)).height(Size::fill(1.0f));
    overlay.z_order(z).interactable(true);
    if (config.backdrop) {
        overlay.panel(*config.backdrop);
    } else {
        const UITheme* theme = find_context_theme(ctx);
        // Without a context theme the backdrop is black at half opacity.
        overlay.panel_color(theme ? theme->modal.overlay_bg : glm::vec4{0.0f, 0.0f, 0.0f, 0.5f});
    }
    // Clears the default parent while the modal is built; each return from here on has to pop it
    // again.
    ctx.push_default_parent(0);
    const uint32_t overlay_id = ctx.create(std::move(overlay), 0);
    if (overlay_id == 0) {
        ctx.pop_default_parent();
        return {};
    }
    // A press that lands outside every modal counts as one on the backdrop.
    std::function<void()> on_outside_press;
    if (config.close_on_backdrop_click) {
        on_outside_press = [&ctx, overlay_id] { request_close_modal(ctx, overlay_id); };
    }
    detail::register_modal(ctx, overlay_id, config.close_on_escape, config.topmost, std::move(on_outside_press));

    // Taken out of the content so that create_element does not run it. It is called further down,
    // once the close record exists and the modal can be closed from inside it. A moved-from
    // function has no defined content, hence the explicit null.
    std::function<void(UIContext&, unsigned)> created = std::move(content.on_created);
    content.on_created = nullptr;
    Element& e = content.element;
    if (config.resizable) {
        const glm::vec2 root = ctx.viewport_size();
        float w = root.x / 2.0f;
        float h = root.y / 2.0f;
        // If either axis is not fixed, half the viewport stands in for both, but just for
        // computing the position; the element's size is left alone.
        if (e.width.mode != Size::Mode::Fixed || e.height.mode != Size::Mode::Fixed) {
            log::write_line(log::Level::Warn,
                            "ResizableTrait: resizable modal content has non-Fixed size; using root/2. Set a Fixed "
                            "size for a predictable position.");
        } else {
            w = e.width.value;
            h = e.height.value;
        }
        // Centres by hand, as a resizable element is placed by its top left corner. A 400 by 300
        // content in a 1000 by 800 viewport lands at (300, 250); one larger than the viewport
        // starts at 0.
        const float x = std::max((root.x - w) / 2.0f, 0.0f);
        float y = std::max((root.y - h) / 2.0f, 0.0f);
        if (config.top_offset) y = *config.top_offset;
        e.anchor = Anchor::TopLeft;
        e.pivot = {0.0f, 0.0f};
        e.position = {x, y};
        // Traits that came with the content are kept; only the size limits are overwritten.
        if (!content.resizable) content.resizable = ResizableTrait{};
        content.resizable->min_size = config.min_size;
        // 0 means no maximum on that axis.
        content.resizable->max_size = {config.max_size.x > 0.0f ? config.max_size.x : 1e9f,
                                       config.max_size.y > 0.0f ? config.max_size.y : 1e9f};
    } else if (config.top_offset) {
        e.anchor = Anchor::TopCenter;
        e.pivot = {0.5f, 0.0f};
        e.position = {0.0f, *config.top_offset};
    } else {
        e.anchor = Anchor::Center;
        e.pivot = {0.5f, 0.5f};
    }
    e.z_order = 1;
    const uint32_t content_id = ctx.create_element(BuildResult(content), overlay_id);
    if (content_id == 0) {
        ctx.destroy(overlay_id);
        ctx.pop_default_parent();
        return {};
    }
    if (config.close_on_backdrop_click) {
        // Turns the overlay itself into a button, so a click on the backdrop asks for the close.
        ButtonTrait b;
        b.on_click = [&ctx, overlay_id] { request_close_modal(ctx, overlay_id); };
        ctx.set_trait<ButtonTrait>(overlay_id, std::move(b));
        if (Element* o = ctx.find_element(overlay_id)) o->interactable = true;
        ctx.mark_dirty(overlay_id, Dirty::Paint);
    }
    // From here on the modal can be closed; before this, request_close_modal finds no record and
    // returns.
    register_component<ModalExtra>(ctx, overlay_id,
                                   ModalExtra{content_id, config, callbacks.on_close, callbacks.on_close_requested});
    if (created) {
        created(ctx, content_id);
        // The callback may have removed its own content. The overlay is then closed as well, which
        // runs on_close if the modal was still open.
        if (!ctx.contains(content_id)) {
            close_modal(ctx, overlay_id);
            ctx.pop_default_parent();
            return {};
        }
    }
    ctx.update_layout();
    ctx.pop_default_parent();
    return {overlay_id, content_id};
}

// Wraps a bare element in a BuildResult without traits and takes the same path.
ModalIds open_modal(UIContext& ctx, Element content, const ModalConfig& config, const ModalCallbacks& callbacks) {
    BuildResult result;
    result.element = std::move(content);
    return open_modal(ctx, std::move(result), config, callbacks);
}

void close_modal(UIContext& ctx, uint32_t overlay) {
    ModalExtra* extra = find_extra(ctx, overlay);
    if (!extra) return;
    // Moved out because the record is erased next. Erasing before the rest makes a nested close
    // return at once, so on_close runs a single time, after the overlay is gone.
    std::function<void()> on_close = std::move(extra->on_close);
    component_registry<ModalExtra>(ctx).erase(overlay);
    detail::unregister_modal(ctx, overlay);
    if (ctx.contains(overlay)) ctx.destroy(overlay);
    if (on_close) on_close();
}

void request_close_modal(UIContext& ctx, uint32_t overlay) {
    ModalExtra* extra = find_extra(ctx, overlay);
    if (!extra) return;
    if (!extra->on_close_requested) {
        close_modal(ctx, overlay);
        return;
    }
    // Copied because the question may itself close the modal and erase the record that holds it;
    // the close after it then does nothing.
    const auto ask = extra->on_close_requested;
    if (ask()) close_modal(ctx, overlay);
}

// Looks only at the top modal: if that one ignores Escape, those below are not tried. The key
// counts as handled even when the owner refuses to close.
bool handle_modal_escape(UIContext& ctx) {
    const uint32_t top = ModalStack::top_modal(ctx);
    if (top == 0 || !ModalStack::top_closes_on_escape(ctx)) return false;
    request_close_modal(ctx, top);
    return true;
}

// Does not ask on_close_requested, but each modal's on_close still runs.
void close_all_modals(UIContext& ctx) {
    for (uint32_t id : ModalStack::open_modal_ids(ctx)) close_modal(ctx, id);
}

uint32_t top_modal(UIContext& ctx) { return ModalStack::top_modal(ctx); }

size_t open_modal_count(UIContext& ctx) { return ModalStack::open_modal_count(ctx); }

void reset_modal_state(UIContext& ctx) {
    detail::clear_modal_stack(ctx);
    // The records are dropped without calling their on_close.
    if (auto* registry = detail::find_context_object<ComponentRegistry<ModalExtra>>(ctx)) registry->clear();
}

void install_modal_hooks() {
    runtime::widget_hooks().modal_dismissal = [](UIContext& ctx, const InputState& state) {
        return state.escape_pressed && handle_modal_escape(ctx);
    };
}

}  // namespace ui2
