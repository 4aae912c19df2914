/*
 * Puts still, asynchronously loaded and animated images on elements and keeps their textures and
 * load state current from frame to frame. Each create function registers an ImageConfig under the
 * element's id, and the later steps look it up by that id. update_image_loads writes finished
 * loads to the waiting elements, runs their callbacks and then tells the loader which textures are
 * still in use. tick_image_animations advances the ids held in ActiveImageAnimations, which a fade
 * or animated image joins at its start and leaves at its end. install_image_hooks hands both
 * functions to the runtime.
 */
#include "ui2/components/image.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ui2/assets/image_decode.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/element_renderer/visual.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

using ActiveSet = std::unordered_set<uint32_t> ActiveImageAnimations::*;
using RetainedIds = ScratchSlot<ComponentRegistry<ImageConfig>, uint32_t>;

constexpr assets::SvgRasterOptions kAssetRaster{2.0f, 4096};

// Width and height always share one rule: a fit that fills the parent takes the parent's space,
// any other fit sizes to the content.
ElementBuilder image_builder(const ImageConfig& config) {
    const Size size = image_fills_parent(config.fit) ? Size::fill(1.0f) : Size::fit();
    Visual fill;
    fill.kind = VisualKind::Image;
    fill.color = config.tint;
    fill.texture = config.texture;
    ElementBuilder b;
    b.width(size).height(size).panel(fill);
    return b;
}

// The element for the config, with the config registered; 0 when the parent
// is gone.
ElementId build_image_element(UIContext& ctx, const ImageConfig& config, ElementId parent) {
    const ElementId id = ctx.create(image_builder(config), parent);
    if (id != 0) register_component<ImageConfig>(ctx, id, config);
    return id;
}

// Invalid handles are skipped because a list of animation frames may hold some whose upload
// failed.
void release_textures(ITextureFactory& factory, const std::vector<TextureHandle>& textures) {
    for (TextureHandle t : textures) {
        if (t.valid()) factory.destroy_texture(t);
    }
}

// Textures a constructor made go with its element.
void release_with_element(UIContext& ctx, ElementId id, ITextureFactory& factory, std::vector<TextureHandle> textures) {
    Element* element = ctx.find_element(id);
    if (element == nullptr) return;
    // The destroy callback keeps a plain pointer, so the factory has to outlive the element.
    ITextureFactory* owner = &factory;
    element->destroy_callbacks.push_back(
        [owner, textures = std::move(textures)] { release_textures(*owner, textures); });
}

// Waking goes by index, which is looked up from the id on each call; an id without an index is
// ignored.
void wake_animation(UIContext& ctx, ElementId id) {
    const size_t index = ctx.index_of(id);
    if (index != kNoIndex) ctx.wake(index, Wake::Animation);
}

void sleep_animation(UIContext& ctx, ElementId id) {
    const size_t index = ctx.index_of(id);
    if (index != kNoIndex) ctx.sleep(index, Wake::Animation);
}

// The member pointer picks the fading or the animating set, so both share this code. The destroy
// callback captures the id and not the element.
void track_active_image_animation(UIContext& ctx, Element& element, ActiveSet set) {
    ActiveImageAnimations& active = detail::context_object<ActiveImageAnimations>(ctx);
    const uint32_t id = element.id;
    // An id still in the set already has its destroy callback. One that left and comes back gets
    // another, which does no harm since erasing an absent id does nothing.
    if (!(active.*set).insert(id).second) return;
    UIContext* context = &ctx;
    element.destroy_callbacks.push_back(
        [context, id, set] { (detail::context_object<ActiveImageAnimations>(*context).*set).erase(id); });
}

// Changes the fill without marking the element dirty; the callers do that.
void set_shown_texture(UIContext& ctx, ElementId id, TextureHandle texture) {
    if (Element* e = ctx.find_element(id)) e->fill_texture = texture;
}

// One waiting element takes a finished load; false when it is gone, is no
// image or shows another source.
bool apply_to_element(UIContext& ctx, ElementId id, const AsyncImageLoader::LoadEvent& event) {
    ImageConfig* config = find_component<ImageConfig>(ctx, id);
    if (!ctx.contains(id) || config == nullptr) return false;
    // An element that waited for a.png and was since switched to b.png must not be overwritten by
    // the late result for a.png. An empty source accepts any event.
    if (!config->source.empty() && config->source != event.path) return false;
    // Done for failures too, so a failed load shows whatever texture its event carries.
    set_shown_texture(ctx, id, event.texture);
    config->texture = event.texture;
    config->status = event.ok ? ImageLoadStatus::Ready : ImageLoadStatus::Failed;
    config->error = event.error;
    // A failure leaves the natural size as it was and starts no fade, so a repaint is enough.
    if (!event.ok) {
        ctx.mark_dirty(id, Dirty::Paint);
        return true;
    }
    config->natural_width = event.width;
    config->natural_height = event.height;
    const ImageFit fit = config->fit;
    if (config->fade_in_seconds > 0.0f) {
        // Starts at zero opacity, which image_draw_lookup passes on as the fade alpha, so the
        // image is invisible until the first step.
        register_component(ctx, id, ImageFadeState{0.0f, 0.0f});
        track_active_image_animation(ctx, *ctx.find_element(id), &ActiveImageAnimations::fading);
        wake_animation(ctx, id);
    }
    // These four fits take their size from the image, so a new natural size needs a new layout;
    // for the others only the paint changes.
    const bool sized_by_image = fit == ImageFit::Constrained || fit == ImageFit::Natural ||
                                fit == ImageFit::FitWidth || fit == ImageFit::FitHeight;
    ctx.mark_dirty(id, sized_by_image ? static_cast<DirtyFlags>(Dirty::Layout | Dirty::Paint) : Dirty::Paint);
    return true;
}

// One step of a fade; false when the id leaves the fading set.
bool step_fade(UIContext& ctx, uint32_t id, float dt) {
    ImageFadeState* fade = find_component<ImageFadeState>(ctx, id);
    const ImageConfig* config = find_component<ImageConfig>(ctx, id);
    if (fade == nullptr || config == nullptr || fade->opacity >= 1.0f) return false;
    // The fade time can be set to zero while a fade runs; stopping here also keeps it out of the
    // division below.
    if (config->fade_in_seconds <= 0.0f) {
        sleep_animation(ctx, id);
        return false;
    }
    fade->elapsed += dt;
    // With a fade of 0.25 s and steps of 0.1 s this gives 0.4, 0.8 and then 1.2, which is capped
    // at 1 and ends the fade.
    const float p = fade->elapsed / config->fade_in_seconds;
    // Only a negative elapsed time gets here; the opacity is held at 0 and the fade goes on.
    if (p < 0.0f) {
        fade->opacity = 0.0f;
        wake_animation(ctx, id);
        return true;
    }
    fade->opacity = std::min(p, 1.0f);
    if (p < 1.0f) {
        wake_animation(ctx, id);
        return true;
    }
    sleep_animation(ctx, id);
    return false;
}

// One step of an animated image; false when the id leaves the animating set.
bool step_animation(UIContext& ctx, uint32_t id, float dt) {
    AnimatedImageState* state = find_component<AnimatedImageState>(ctx, id);
    if (state == nullptr || !state->playing) return false;
    // advance keeps frame within delays_ms, not within frames, so the index is tested against
    // frames too before it is used.
    if (state->advance(dt) && ctx.contains(id) && state->frame >= 0 &&
        static_cast<std::size_t>(state->frame) < state->frames.size()) {
        // A frame that could not be uploaded is skipped: the one before stays.
        const TextureHandle texture = state->frames[static_cast<std::size_t>(state->frame)];
        if (texture.valid()) {
            set_shown_texture(ctx, id, texture);
            ctx.mark_dirty(id, Dirty::Paint);
        }
    }
    // A run without loop stops inside advance on its last frame. That frame has been shown above
    // by the time the element goes to sleep.
    if (state->playing) return true;
    sleep_animation(ctx, id);
    return false;
}

// erase returns the following iterator, so ids can drop out during the walk. The step itself must
// not insert into or erase from the same set, as that could invalidate the iterator.
template <class Step>
void step_set(std::unordered_set<uint32_t>& set, Step&& step) {
    for (auto it = set.begin(); it != set.end();) {
        it = step(*it) ? std::next(it) : set.erase(it);
    }
}

}  // namespace

// Adds the time in milliseconds, then uses up whole frame delays. With delays of 100, 50 and 100
// and dt of 0.17 from frame 0, 170 falls to 70 and then 20, which leaves frame 2 with 20 ms
// carried over.
bool AnimatedImageState::advance(float dt) {
    if (!playing || delays_ms.empty()) return false;
    elapsed_ms += dt * 1000.0f;
    const int32_t steps = static_cast<int32_t>(delays_ms.size());
    if (frame < 0 || frame >= steps) return false;
    const int32_t start = frame;
    for (int comparisons = 1;; ++comparisons) {
        // Limits the work of one call: after a long stall with short delays the time still left is
        // thrown away.
        if (comparisons > kMaxDelayComparisons) {
            elapsed_ms = 0.0f;
            break;
        }
        // A delay of zero or less counts as 1 ms, so each frame passed uses up some time.
        const float delay = std::max(static_cast<float>(delays_ms[static_cast<std::size_t>(frame)]), 1.0f);
        if (delay > elapsed_ms) break;
        elapsed_ms -= delay;
        if (++frame < steps) continue;
        if (loop) {
            frame = 0;
            continue;
        }
        // frame is one past the end here, such as 3 of 3, and goes back to the last frame, 2.
        playing = false;
        frame = steps - 1;
        elapsed_ms = 0.0f;
        break;
    }
    // A loop that comes round to its starting frame within one call reports no change, so nothing
    // is redrawn.
    return frame != start;
}

// The texture stays the caller's to destroy; no release callback is added, unlike for the asset
// and animated images.
ElementId create_image(UIContext& ctx, const ImageConfig& config, ElementId parent) {
    return build_image_element(ctx, config, parent);
}

ElementId create_image_asset(UIContext& ctx, ITextureFactory& factory, const assets::IAssetProvider& provider,
                             std::string_view asset_id, ImageFit fit, const glm::vec4& tint, ElementId parent) {
    const assets::DecodeResult decoded = assets::load_image_asset(provider, asset_id, kAssetRaster);
    if (!decoded.ok) {
        log::write_line(log::Level::Error, "create_image_asset: failed to decode '{}': {}", asset_id, decoded.error);
        return 0;
    }
    const TextureHandle texture = factory.create_texture(decoded.image);
    if (!texture.valid()) {
        log::write_line(log::Level::Error, "create_image_asset: texture upload failed for '{}'", asset_id);
        return 0;
    }
    ImageConfig config;
    config.texture = texture;
    config.natural_width = decoded.image.display_width();
    config.natural_height = decoded.image.display_height();
    config.fit = fit;
    config.tint = tint;
    const ElementId id = create_image(ctx, config, parent);
    // No element has taken over the texture yet, so it has to be destroyed here or it would leak.
    if (id == 0) {
        factory.destroy_texture(texture);
        return 0;
    }
    release_with_element(ctx, id, factory, {texture});
    return id;
}

ElementId create_image_async(UIContext& ctx, AsyncImageLoader& loader, std::string_view path,
                             AsyncImageParams params, ElementId parent) {
    const std::optional<AsyncImageLoader::TextureInfo> cached = loader.lookup(path);
    const bool failed = loader.has_failed(path);
    ImageConfig config;
    // A cached texture is shown at once. Otherwise the element starts with the loader's failed or
    // loading texture, depending on whether the path has already failed.
    if (cached) {
        config.texture = cached->texture;
        config.natural_width = cached->width;
        config.natural_height = cached->height;
        config.status = ImageLoadStatus::Ready;
    } else {
        config.texture = failed ? loader.failed_texture() : loader.loading_texture();
        config.status = failed ? ImageLoadStatus::Failed : ImageLoadStatus::Loading;
    }
    config.fit = params.fit;
    config.tint = params.tint;
    config.loading_texture = loader.loading_texture();
    config.error_texture = loader.failed_texture();
    // apply_to_element compares this with the event's path to tell whether a result is still
    // wanted.
    config.source = std::string(path);
    config.error = loader.error_message(path);
    // Zero for a cached image, because apply_to_element still runs for it later and would
    // otherwise fade in a picture that is already visible.
    config.fade_in_seconds = cached ? 0.0f : params.fade_in_seconds;
    config.pulse_while_loading = params.pulse_while_loading;
    const ElementId id = build_image_element(ctx, config, parent);
    // The request needs the element's id, so it comes after the build; without an element nothing
    // is requested and on_loaded is not called.
    if (id == 0) return 0;
    // Also for a settled path: its completion comes with the next frame.
    loader.request_for_element(path, id, std::move(params.on_loaded));
    return id;
}

ElementId create_animated_image(UIContext& ctx, ITextureFactory& factory, AnimatedImageData& data, bool loop,
                                ElementId parent) {
    if (!data.valid || data.frames.empty()) {
        log::write_line(log::Level::Error, "create_animated_image: invalid AnimatedImageData");
        return 0;
    }
    // The delays are taken out of the caller's data, even if an upload fails below. clear() is
    // needed because a moved-from vector has unspecified contents.
    std::vector<int32_t> delays = std::move(data.delays_ms);
    data.delays_ms.clear();
    std::vector<TextureHandle> frames;
    frames.reserve(data.frames.size());
    // The first frame is uploaded and tested on its own, since it is what the element shows until
    // the first change.
    frames.push_back(factory.create_texture(data.frames.front()));
    if (!frames.front().valid()) {
        log::write_line(log::Level::Error, "create_animated_image: failed to upload frame textures");
        return 0;
    }
    // A failed later upload keeps its place as an invalid handle, so frames and delays_ms stay
    // matched by index.
    for (std::size_t i = 1; i < data.frames.size(); ++i) frames.push_back(factory.create_texture(data.frames[i]));

    ImageConfig config;
    config.texture = frames.front();
    config.natural_width = data.frames.front().width;
    config.natural_height = data.frames.front().height;
    const ElementId id = build_image_element(ctx, config, parent);
    if (id == 0) {
        release_textures(factory, frames);
        return 0;
    }
    // Passes a copy of the handles, as the originals move into the animation state below.
    release_with_element(ctx, id, factory, frames);

    AnimatedImageState state;
    state.frames = std::move(frames);
    state.delays_ms = std::move(delays);
    state.loop = loop;
    register_component(ctx, id, std::move(state));
    track_active_image_animation(ctx, *ctx.find_element(id), &ActiveImageAnimations::animating);
    wake_animation(ctx, id);
    return id;
}

void apply_image_load_results(UIContext& ctx, std::vector<AsyncImageLoader::LoadEvent>& events) {
    for (AsyncImageLoader::LoadEvent& event : events) {
        bool applied = false;
        // The call stands before the || so that it runs for every waiting element, even after one
        // has been updated.
        for (const uint32_t id : event.element_ids) applied = apply_to_element(ctx, id, event) || applied;
        // If elements waited and none took the result, the callbacks are skipped; an event without
        // elements still runs them.
        if (!event.element_ids.empty() && !applied) continue;
        // Copies: a callback may destroy the element it was made for.
        const std::vector<AsyncImageLoader::RequestCallback> callbacks = event.callbacks;
        for (const auto& callback : callbacks) {
            if (callback) callback(event.texture, event.ok);
        }
    }
}

void retain_image_textures(UIContext& ctx, AsyncImageLoader& loader) {
    std::vector<TextureHandle> shown;
    if (auto* registry = detail::find_context_object<ComponentRegistry<ImageConfig>>(ctx);
        registry != nullptr && registry->size() != 0) {
        // The id list lives in the context, so its memory is reused from one call to the next.
        std::vector<uint32_t>& ids = detail::context_object<RetainedIds>(ctx).items;
        ids.clear();
        ids.reserve(registry->size());
        for (const auto& entry : registry->entries()) ids.push_back(entry.first);
        shown.reserve(ids.size());
        for (const uint32_t id : ids) {
            if (const ImageConfig* config = registry->find(id)) shown.push_back(config->texture);
        }
    }
    // Runs even with an empty list, so the loader also hears when no image is left.
    loader.collect_garbage(shown);
}

void update_image_loads(UIContext& ctx, AsyncImageLoader& loader) {
    // The order matters: results are applied before the shown textures are collected, so a texture
    // that was put on an element just now counts as in use.
    std::vector<AsyncImageLoader::LoadEvent> events = loader.process_completions();
    apply_image_load_results(ctx, events);
    retain_image_textures(ctx, loader);
}

void tick_image_animations(UIContext& ctx, float dt) {
    ActiveImageAnimations* active = detail::find_context_object<ActiveImageAnimations>(ctx);
    if (active == nullptr) return;
    if (!active->fading.empty()) {
        // A fade step needs both the config and the fade state, so without either registry no id
        // could go on and the whole set is dropped.
        if (detail::find_context_object<ComponentRegistry<ImageConfig>>(ctx) == nullptr ||
            detail::find_context_object<ComponentRegistry<ImageFadeState>>(ctx) == nullptr) {
            active->fading.clear();
        } else {
            step_set(active->fading, [&](uint32_t id) { return step_fade(ctx, id, dt); });
        }
    }
    if (active->animating.empty()) return;
    if (detail::find_context_object<ComponentRegistry<AnimatedImageState>>(ctx) == nullptr) {
        active->animating.clear();
        return;
    }
    step_set(active->animating, [&](uint32_t id) { return step_animation(ctx, id, dt); });
}

bool has_active_image_animations(const UIContext& ctx) {
    const ActiveImageAnimations* active = detail::find_context_object<ActiveImageAnimations>(ctx);
    // A context without the tracking object has had no image animation, which counts as none
    // active.
    return active != nullptr && (!active->fading.empty() || !active->animating.empty());
}

std::function<const ImageDrawState*(ElementId)> image_draw_lookup(UIContext& ctx) {
    // One state is shared by all calls and by copies of the returned function. A returned pointer
    // therefore shows its element only until the next lookup, so the caller must use or copy the
    // values first. The context has to outlive the function.
    auto state = std::make_shared<ImageDrawState>();
    UIContext* context = &ctx;
    return [context, state](ElementId id) -> const ImageDrawState* {
        const ImageConfig* config = find_component<ImageConfig>(*context, id);
        if (config == nullptr) return nullptr;
        ImageDrawState& s = *state;
        s.image_width = config->natural_width;
        s.image_height = config->natural_height;
        s.fit_mode = config->fit;
        s.tint = config->tint;
        s.load_state = config->status;
        s.loading_texture = config->loading_texture;
        s.failed_texture = config->error_texture;
        s.shimmer = config->pulse_while_loading;
        const ImageFadeState* fade = find_component<ImageFadeState>(*context, id);
        // An image without a fade state is drawn at full opacity.
        s.fade_alpha = fade != nullptr ? fade->opacity : 1.0f;
        return &s;
    };
}

// Assigns the two hooks in the runtime's shared table, replacing what was there, so calling it
// again changes nothing.
void install_image_hooks() {
    runtime::WidgetHooks& hooks = runtime::widget_hooks();
    hooks.apply_image_loads = update_image_loads;
    hooks.tick_image_animations = tick_image_animations;
}

}  // namespace ui2
