/*
 * Owns the UI context, fonts, renderer and input, and drives them through one frame:
 * begin_input_frame() optionally, then begin_frame(), update() and render(). update() flushes
 * reactive state, settles layout, handles input, then runs the input processors and after them the
 * post-layout ones, both kept in lists sorted by priority. Widget behaviour is reached through
 * widget_hooks(), where an unset hook is skipped. Keys acted on are marked in a consumed set
 * shared by the later steps of the frame. Developer overlays are built once a usable font is set,
 * and from then on rendering goes through a counting backend.
 */
#include "ui2/runtime/ui_system.hpp"

#include <algorithm>
#include <utility>

#include "ui2/anim/animation.hpp"
#include "ui2/components/image.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/scrollbars.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/runtime/executor.hpp"
#include "ui2/runtime/reactive.hpp"
#include "ui2/runtime/shortcuts.hpp"

namespace ui2::runtime {

namespace {

constexpr text::GlyphAtlasConfig kAtlasConfig{1024, 8, 1, 512};

glm::vec2 identity(const glm::vec2& p) { return p; }

// Replaces an empty transform with identity, so callers can invoke the stored function without a
// check; calling an empty std::function would throw.
UISystem::PointTransform or_identity(UISystem::PointTransform f) {
    return f ? std::move(f) : UISystem::PointTransform(identity);
}

// Inserts after every record of the same or a smaller priority; refused
// while the list runs, and for an empty callable, which could never be run.
template <class Record>
uint64_t add_record(std::vector<Record>& list, bool dispatching, uint64_t& next_id, const char* refusal,
                    const char* empty_refusal, Record record) {
    // The empty-callable case uses the second message only when no run is in progress. A return of
    // 0 means refused, and no id is used up in that case.
    if (dispatching || !record.fn) {
        log::write_line(log::Level::Error, dispatching ? refusal : empty_refusal);
        return 0;
    }
    record.id = next_id++;
    // Works as an index because insert may reallocate the vector, which would leave an earlier
    // iterator invalid. With priorities 100, 100, 200 a new 100 lands at index 2, so equal
    // priorities keep their registration order.
    const std::size_t at = processor_insert_position<Record>(list, record.priority);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
    return list[at].id;
}

template <class Record>
void remove_records(std::vector<Record>& list, bool dispatching, const char* refusal, uint64_t id) {
    // Erasing would shift records under the loop that is running them, so a processor cannot
    // remove itself or a neighbour from inside its own call.
    if (dispatching) {
        log::write_line(log::Level::Error, refusal);
        return;
    }
    // 0 is what a refused registration returned, so passing that result back here is harmless.
    if (id == 0) return;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Record& r) { return r.id == id; }), list.end());
}

// Sets the flag for the scope of one processor run.
class DispatchScope {
public:
    explicit DispatchScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs on an exception too, so a throwing processor does not leave the list locked. The flag
    // is cleared rather than restored, so scopes on the same flag must not nest.
    ~DispatchScope() { flag_ = false; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Several parts hold pointers to other members, and the blur listener captures this, so the object
// must stay at one address for its whole life. Both backends are taken by reference and must
// outlive it.
UISystem::UISystem(IUIRenderBackend& backend, text::IGlyphAtlasBackend& atlas_backend,
                   input::IUIInputPlatform* input_platform)
    : backend_(backend),
      input_platform_(input_platform),
      layout_engine_(font_manager_),
      glyph_atlas_(atlas_backend, kAtlasConfig),
      glyph_provider_(font_manager_, glyph_atlas_, text::RasterFlags{}),
      text_measure_(std::make_unique<text::EngineTextMeasure>(font_manager_, layout_engine_)),
      text_renderer_(font_manager_, layout_engine_, glyph_provider_),
      point_transform_(identity) {
    layout_engine_.set_glyph_provider(&glyph_provider_);
    // Needs text_measure_ and the font services, which the initializer list has already built.
    // This first renderer draws straight to the caller's backend.
    make_renderer(backend_);

    install_layout_pass(context_);
    install_render_command_collection(context_);

    ui_input_.set_text_measure(text_measure_.get());
    ui_input_.set_text_layout_engine(&layout_engine_);
    if (input_platform_ != nullptr) ui_input_.set_platform(input_platform_);
    ui_input_.set_text_input_rect_mapping(identity);
    ui_input_.set_blur_listener(
        [this](UIContext& ctx, ElementId first, ElementId second) { on_focus_change(ctx, first, second); });

    context_.set_measure_func(make_measure_function(context_, *text_measure_, &layout_engine_));

    register_builtin_processors();
    register_builtin_post_layout_processors();
}

UISystem::~UISystem() {
    // Workers first: a queued task may still reach the reactive contexts.
    background_executor_.reset();
    // Taken off the list before it is destroyed, so reactive_contexts_ does not keep a dangling
    // pointer.
    if (own_reactive_context_) remove_reactive_context(own_reactive_context_.get());
    own_reactive_context_.reset();
}

// Builds a renderer for the given target and carries over the settings remembered in this object.
// It is called at construction and again when the developer tools put the counting backend in
// between. A new renderer setting has to be stored in a member and replayed here, or it is lost at
// that second call.
void UISystem::make_renderer(IUIRenderBackend& target) {
    auto next = std::make_unique<UIRenderer>(target, text_measure_.get(), text_services());
    next->set_icon_provider(icon_provider_);
    next->set_font_resolver(font_resolver_);
    next->set_dpi_scale(dpi_scale_);
    next->set_image_lookup(image_draw_lookup(context_));
    // Destroys the previous renderer, so a reference to it kept from an earlier before_render call
    // must not be used afterwards.
    renderer_ = std::move(next);
}

TextServices UISystem::text_services() noexcept {
    return TextServices{&text_renderer_, &font_manager_, &layout_engine_, &glyph_provider_};
}

// The value is stored as well as forwarded because make_renderer() applies it again to a
// replacement renderer. The font resolver and DPI scale setters follow the same pattern.
void UISystem::set_icon_provider(IIconProvider* provider) {
    icon_provider_ = provider;
    renderer_->set_icon_provider(provider);
}

void UISystem::set_font_resolver(text::IFontResolver* resolver) {
    font_resolver_ = resolver;
    renderer_->set_font_resolver(resolver);
}

void UISystem::set_dpi_scale(float scale) {
    dpi_scale_ = scale;
    renderer_->set_dpi_scale(scale);
}

// Marks only those of the given keys that were pressed this frame, so callers can list every key
// they might have handled. An empty list is useful too: it brings frame_state_ in line with Escape
// marks made elsewhere.
void UISystem::consume_keys(std::initializer_list<uint16_t> keys) {
    input::ConsumedKeys& consumed = ui_input_.consumed_keys();
    for (uint16_t key : keys) {
        if (input_.key_pressed(key)) consumed.add(key);
    }
    // Processors read Escape from frame_state_ and not from the consumed set, so the flag has to
    // be cleared separately.
    if (consumed.contains(input::Key::Escape)) frame_state_.escape_pressed = false;
}

// Closes the dropdown belonging to the first element, unless the second one is its popup or passes
// the ancestor test against it. Without that exception, moving focus into the popup would close
// it.
void UISystem::on_focus_change(UIContext& ctx, ElementId first, ElementId second) {
    WidgetHooks& hooks = widget_hooks();
    if (!hooks.dropdown_popup_of || !hooks.close_dropdown) return;
    const ElementId popup = hooks.dropdown_popup_of(ctx, first);
    if (popup == 0 || second == popup || ctx.is_ancestor(popup, second)) return;
    hooks.close_dropdown(ctx, first);
}

// ---- per frame

void UISystem::begin_input_frame() {
    // A second call before begin_frame() does nothing, since starting the input frame again would
    // erase the events recorded since the first call.
    if (input_frame_begun_) return;
    input_.begin_frame();
    input_frame_begun_ = true;
}

void UISystem::begin_frame(glm::vec2 viewport_size) {
    // When the caller already began the input frame, beginning it again would discard the events
    // fed in between. Without that earlier call the frame starts here, so events must be fed after
    // begin_frame() to be seen by update().
    if (!input_frame_begun_) input_.begin_frame();
    input_frame_begun_ = false;
    if (stats_backend_) {
        // Counters restart here and are read at the end of render(), so the figures cover one
        // frame.
        stats_backend_->reset_counters();
        backend_.reset_frame_stats();
    }
    viewport_size_ = viewport_size;
    context_.set_viewport_size(viewport_size);
}

// Advances one frame. The order matters: state changes and image results come first, layout
// follows them, and input is then tested against the settled layout. Must run after begin_frame().
UISystem::FrameResult UISystem::update(float dt) {
    ui_clock_ += dt;
    WidgetHooks& hooks = widget_hooks();
    if (input_.was_reset() && hooks.reset_drag_and_drop) hooks.reset_drag_and_drop(context_);
    ensure_devtools_initialized();
    // Ticked before the flush, so whatever it queues into a reactive context is flushed in this
    // same update.
    if (background_executor_) background_executor_->tick(dt);
    // Loops by index and reads size() each time, because a flush may add a context and reallocate
    // the vector. A context appended that way is flushed in the same pass.
    for (std::size_t i = 0; i < reactive_contexts_.size(); ++i) reactive_contexts_[i]->flush();
    if (image_loader_ != nullptr && hooks.apply_image_loads) hooks.apply_image_loads(context_, *image_loader_);
    if (context_.layout_pending()) context_.update_layout();
    fade_scrollbars(context_, dt);
    if (hooks.tick_image_animations) hooks.tick_image_animations(context_, dt);
    if (hooks.refresh_dropdown_focus) hooks.refresh_dropdown_focus(context_, ui_input_);

    FrameResult result = ui_input_.update(context_, input_, point_transform_, dt);
    bool consumed = result.consumed;
    // Kept as a member copy so that consume_keys() can clear Escape for the processors that run
    // later.
    frame_state_ = ui_input_.input_state();
    // Drops Escape from the copy if the input step above has already marked it consumed.
    consume_keys({});
    // Read once before the run, so a modal that a processor closes still counts as open for the
    // rest of it.
    const bool modal_open = ModalStack::has_open_modal(context_);
    {
        DispatchScope scope(dispatching_input_);
        consumed = run_input_processors(input_processors_, context_, frame_state_, unconsumed_input_, consumed,
                                        modal_open);
    }

    // Repeated because a processor may have opened, closed or changed a dropdown since the first
    // refresh.
    if (hooks.refresh_dropdown_focus) hooks.refresh_dropdown_focus(context_, ui_input_);
    consume_keys({});  // a processor may have marked keys of its own
    {
        // The range loop would break if the vector changed under it; the scope makes add and
        // remove refuse until it ends.
        DispatchScope scope(dispatching_post_layout_);
        for (const PostLayoutProcessor& p : post_layout_processors_) p.fn(context_, frame_state_);
    }
    update_animations(context_, dt);

    // The toggles come after input handling, so a frame consumed by the UI does not also switch an
    // overlay.
    if (devtools_enabled && !consumed) {
        if (debug_overlay_ && input_.key_pressed(input::Key::F3)) debug_overlay_->toggle();
        if (inspector_overlay_ && input_.key_pressed(input::Key::F4)) inspector_overlay_->toggle();
    }
    // Checked after the toggle, so an overlay just switched on is updated before its first render.
    if (debug_overlay_ && debug_overlay_->visible()) debug_overlay_->update(viewport_size_, dt);
    if (inspector_overlay_ && inspector_overlay_->visible()) {
        inspector_overlay_->update(viewport_size_, point_transform_(input_.mouse_position()));
    }

    // Only ever raises handled. result.consumed keeps what the input step reported, even when a
    // processor consumed the input.
    if (consumed) result.handled = true;
    last_frame_result_ = result;
    return result;
}

void UISystem::render(glm::vec2 render_size) {
    ui_input_.post_layout(context_);
    backend_.begin_frame();
    // Draws beneath the element tree, while after_render below draws on top of both the tree and
    // the overlays.
    if (before_render) before_render(*renderer_, render_size);
    // Set anew each frame, which is why make_renderer() need not carry the time or the focused
    // element over.
    renderer_->time = ui_clock_;
    renderer_->focused_element = ui_input_.focused_element();
    renderer_->render(context_, render_size, ui_input_.text_edit_state());
    // Depends on built() and not visible(), so an overlay that is built but hidden still receives
    // the call.
    if (debug_overlay_ && debug_overlay_->built()) debug_overlay_->render(viewport_size_);
    if (inspector_overlay_ && inspector_overlay_->built()) inspector_overlay_->render(viewport_size_);
    if (after_render) after_render(*renderer_, render_size);
    backend_.end_frame();

    if (!stats_backend_) return;
    frame_submit_calls_ = stats_backend_->submit_calls;
    const IUIRenderBackend::FrameStats own = backend_.frame_stats();
    // One nonzero figure is enough to take both from the backend, so sources are never mixed: 0
    // draw calls with 40 sprites is kept as 0 and 40. Only when both are 0 do the counting
    // backend's batches and sprites stand in.
    if (own.gpu_draw_calls != 0 || own.sprites != 0) {
        frame_gpu_draw_calls_ = own.gpu_draw_calls;
        frame_sprites_ = own.sprites;
    } else {
        frame_gpu_draw_calls_ = stats_backend_->batches;
        frame_sprites_ = stats_backend_->sprites;
    }
}

bool UISystem::has_pending_work() const {
    // Only work that is actually waiting: an idle executor lets the window sleep.
    if (background_executor_ && background_executor_->has_pending_work()) return true;
    const WidgetHooks& hooks = widget_hooks();
    if (image_loader_ != nullptr && hooks.image_loader_idle && !hooks.image_loader_idle(*image_loader_)) return true;
    if (hooks.any_toast_running && hooks.any_toast_running(context_)) return true;
    if (has_active_image_animations(context_)) return true;
    // A running tween moves on only in frames; an on-demand window would leave
    // it half way until the next event.
    if (context_.has_animation_awake()) return true;
    return tooltip_pending(context_);
}

// Broader than has_pending_work(): the executor is created on first use, and from then on this
// stays true even while it is idle.
bool UISystem::has_background_activity() const {
    if (background_executor_) return true;
    const WidgetHooks& hooks = widget_hooks();
    return image_loader_ != nullptr && hooks.image_loader_idle && !hooks.image_loader_idle(*image_loader_);
}

bool UISystem::wants_redraw() const {
    // A hook drawn under the tree asks for its own frames when what it draws changes.
    return static_cast<bool>(after_render) || (debug_overlay_ && debug_overlay_->visible()) ||
           (inspector_overlay_ && inspector_overlay_->visible());
}

// ---- processors

uint64_t UISystem::add_input_processor(int32_t priority, bool always_run, InputProcessorFn fn) {
    // The 0 after the always-run value is a placeholder id that add_record() fills in.
    return add_record(input_processors_, dispatching_input_, next_input_processor_id_,
                      "Cannot register input processor during update()", "Cannot register an empty input processor",
                      InputProcessor{priority, always_run ? 1 : 0, 0, std::move(fn)});
}

void UISystem::remove_input_processor(uint64_t id) {
    remove_records(input_processors_, dispatching_input_, "Cannot unregister input processor during update()", id);
}

uint64_t UISystem::add_post_layout_processor(int32_t priority, PostLayoutProcessorFn fn) {
    return add_record(post_layout_processors_, dispatching_post_layout_, next_post_layout_processor_id_,
                      "Cannot register post-layout processor during update()",
                      "Cannot register an empty post-layout processor",
                      PostLayoutProcessor{priority, 0, std::move(fn)});
}

void UISystem::remove_post_layout_processor(uint64_t id) {
    remove_records(post_layout_processors_, dispatching_post_layout_,
                   "Cannot unregister post-layout processor during update()", id);
}

// Runs once from the constructor. Each processor looks its hook up when it runs, so a hook
// installed after construction still takes effect. Returning true reports the input as consumed.
void UISystem::register_builtin_processors() {
    using Source = input::IUIInputSource;
    auto& ids = builtin_input_ids_;
    // A built-in processor that acted on keys marks them consumed, so that
    // nothing later in the frame acts on them again.
    ids[0] = add_input_processor(100, true, [this](UIContext& ctx, const InputState& s, const Source&) {
        const auto& hook = widget_hooks().popup_dismissal;
        // Read before the hook runs, so the decision below rests on the state the hook was given.
        const bool escape = s.escape_pressed;
        if (!ctx.has_popups() || !hook || !hook(ctx, s)) return false;
        if (escape) consume_keys({input::Key::Escape});
        return true;
    });
    ids[1] = add_input_processor(150, false, [this](UIContext& ctx, const InputState& s, const Source&) {
        const auto& hook = widget_hooks().drag_and_drop;
        const bool escape = s.escape_pressed;
        if (!hook || !hook(ctx, s)) return false;
        if (escape) consume_keys({input::Key::Escape});  // it cancels the drag
        return true;
    });
    ids[2] = add_input_processor(200, false, [this](UIContext& ctx, const InputState& s, const Source&) {
        const auto& hook = widget_hooks().modal_dismissal;
        const bool escape = s.escape_pressed;
        if (!hook || !hook(ctx, s)) return false;
        if (escape) consume_keys({input::Key::Escape});
        return true;
    });
    ids[3] = add_input_processor(300, false, [](UIContext& ctx, const InputState& s, const Source&) {
        const auto& hook = widget_hooks().context_menus;
        return hook && hook(ctx, s);
    });
    ids[4] = add_input_processor(400, true, [this](UIContext& ctx, const InputState& s, const Source& src) {
        const auto& hook = widget_hooks().dropdowns;
        if (!hook || !hook(ctx, s, src)) return false;
        // Only those pressed this frame get marked, which keeps a shortcut on Enter or Space from
        // firing for the same press.
        consume_keys({input::Key::Return, input::Key::KeypadEnter, input::Key::Space});
        return true;
    });
    ids[5] = add_input_processor(500, true, [](UIContext& ctx, const InputState& s, const Source&) {
        update_tooltips(ctx, s);
        return false;
    });
    ids[6] = add_input_processor(600, true, [](UIContext& ctx, const InputState& s, const Source&) {
        const auto& hook = widget_hooks().toasts;
        if (hook) hook(ctx, s);
        return false;
    });
    ids[7] = add_input_processor(700, false, [this](UIContext& ctx, const InputState& s, const Source& src) {
        const auto& hook = widget_hooks().menu_bar;
        const bool escape = s.escape_pressed;
        if (!hook || !hook(ctx, s, src)) return false;
        if (escape) consume_keys({input::Key::Escape});  // it closes the open menu
        return true;
    });
    // Passes on the keys marked so far, and dispatch_shortcuts() skips chords using them, so an
    // earlier processor wins over a shortcut on the same key. It returns false, so a fired
    // shortcut does not mark the frame as consumed.
    ids[8] = add_input_processor(kShortcutProcessorPriority, true,
                                 [this](UIContext& ctx, const InputState&, const Source&) {
                                     dispatch_shortcuts(ctx, input_, ui_input_.focused_element(),
                                                        ui_input_.consumed_keys().keys());
                                     return false;
                                 });
    // Registered last, but priority 410 sorts it directly after the dropdowns at 400; the slot in
    // ids says nothing about running order.
    ids[9] = add_input_processor(410, true, [this](UIContext& ctx, const InputState& s, const Source& src) {
        const auto& hook = widget_hooks().list_boxes;
        if (!hook || !hook(ctx, s, src)) return false;
        consume_keys({input::Key::Up, input::Key::Down, input::Key::Return, input::Key::KeypadEnter});
        return true;
    });
}

void UISystem::register_builtin_post_layout_processors() {
    auto& ids = builtin_post_layout_ids_;
    // Wraps a hook member in a processor. It captures the pointer to member and not the hook, so
    // the current hook is fetched on each run. Tables and file dialogs take an extra argument and
    // need lambdas of their own.
    const auto plain = [](WidgetHooks::FrameBody WidgetHooks::*member) {
        return [member](UIContext& ctx, const InputState& s) {
            const auto& hook = widget_hooks().*member;
            if (hook) hook(ctx, s);
        };
    };
    // All six share priority 100, so they run in the order they are registered here.
    ids[0] = add_post_layout_processor(100, plain(&WidgetHooks::sliders));
    ids[1] = add_post_layout_processor(100, plain(&WidgetHooks::number_inputs));
    ids[2] = add_post_layout_processor(100, [](UIContext& ctx, const InputState& s) {
        const auto& hook = widget_hooks().tables;
        if (hook) hook(ctx, s, s.frame_time);
    });
    ids[3] = add_post_layout_processor(100, plain(&WidgetHooks::charts));
    ids[4] = add_post_layout_processor(100, plain(&WidgetHooks::color_pickers));
    ids[5] = add_post_layout_processor(100, [this](UIContext& ctx, const InputState& s) {
        const auto& hook = widget_hooks().file_dialogs;
        if (hook) hook(ctx, s, unconsumed_input_);
    });
}

// ---- developer tools

void UISystem::set_devtools_font(FontHandle font) {
    devtools_font_ = font;
    ensure_devtools_initialized();
}

// Called every update, and each part is built at most once, so a font that becomes valid later is
// picked up without another call. Until then no counting backend exists and render() skips the
// statistics.
void UISystem::ensure_devtools_initialized() {
    if (!devtools_font_.valid() || !font_manager_.is_valid(devtools_font_)) return;
    // Must come before the overlays, which are initialised with a reference to this backend. The
    // renderer is rebuilt so that the tree's drawing is counted as well.
    if (!stats_backend_) {
        stats_backend_ = std::make_unique<StatsRenderBackend>(backend_);
        make_renderer(*stats_backend_);
    }
    if (!inspector_overlay_ && inspector_factory_) {
        inspector_overlay_ = inspector_factory_();
        // The factory may return null; the member then stays empty and creation is tried again on
        // the next update.
        if (inspector_overlay_) inspector_overlay_->init(devtools_font_, context_, *stats_backend_, text_services());
    }
    if (!debug_overlay_) {
        debug_overlay_ = std::make_unique<DebugStatsOverlay>();
        debug_overlay_->init(devtools_font_, *stats_backend_, text_services(), [this] { return debug_stats(); });
    }
}

// The draw figures date from the last finished render(), while the atlas page and element counts
// are read at the moment of the call.
devtools::DebugStats UISystem::debug_stats() const {
    devtools::DebugStats s;
    s.submit_calls = frame_submit_calls_;
    s.gpu_draw_calls = frame_gpu_draw_calls_;
    s.draw_calls = frame_gpu_draw_calls_;
    s.sprites = frame_sprites_;
    s.glyph_atlas_pages = glyph_provider_.page_count();
    s.elements = context_.element_count();
    return s;
}

// ---- fonts

FontHandle UISystem::load_font(const std::string& path) { return font_manager_.load_font_file(path); }

FontHandle UISystem::load_named_font(const std::string& name, const std::string& path, int32_t default_size) {
    // Zero and negative sizes are both passed on as 0, so -3 becomes 0 while 14 stays 14.
    return font_manager_.register_font_file(name, path, default_size > 0 ? default_size : 0);
}

// An unknown name is logged and yields an invalid handle, so the caller should test valid().
FontHandle UISystem::font_by_name(std::string_view name) const {
    const FontHandle font = font_manager_.font_by_name(std::string(name));
    if (!font.valid()) log::write_line(log::Level::Error, "UISystem::font_by_name: unknown font \"{}\"", name);
    return font;
}

// ---- attachments and services

void UISystem::set_point_transforms(PointTransform ui_transform, PointTransform input_transform) {
    point_transform_ = or_identity(std::move(ui_transform));
    ui_input_.set_text_input_rect_mapping(or_identity(std::move(input_transform)));
}

// Created on first use and registered like an outside context, so update() flushes it without
// special handling.
ReactiveContext& UISystem::reactive_context() {
    if (!own_reactive_context_) {
        own_reactive_context_ = std::make_unique<ReactiveContext>();
        add_reactive_context(own_reactive_context_.get());
    }
    return *own_reactive_context_;
}

// Stores the pointer without taking ownership: the caller must remove the context before
// destroying it. Null is ignored, and so is a duplicate, which would otherwise be flushed twice
// per update.
void UISystem::add_reactive_context(ReactiveContext* context) {
    if (context == nullptr) return;
    if (std::find(reactive_contexts_.begin(), reactive_contexts_.end(), context) == reactive_contexts_.end()) {
        reactive_contexts_.push_back(context);
    }
}

void UISystem::remove_reactive_context(ReactiveContext* context) {
    reactive_contexts_.erase(std::remove(reactive_contexts_.begin(), reactive_contexts_.end(), context),
                             reactive_contexts_.end());
}

// Creating the executor also creates the built-in reactive context it is bound to, which is why
// the destructor tears the executor down first.
BackgroundExecutor& UISystem::background_executor() {
    if (!background_executor_) background_executor_ = make_background_executor(&reactive_context(), kBackgroundThreads);
    return *background_executor_;
}

}  // namespace ui2::runtime
