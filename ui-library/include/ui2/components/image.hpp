#pragma once

// Image elements: still images from a known texture or an asset, images the
// background loader serves (a placeholder until the load finishes, then an
// optional fade-in) and animated images stepping through frame textures.
// An element is an image when it has an ImageConfig; its fade and frames are
// kept beside it and go with it.

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/assets/async_image_loader.hpp"
#include "ui2/assets/image_data.hpp"
#include "ui2/core/element.hpp"
#include "ui2/layout/image_config.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;
class ITextureFactory;
struct ImageDrawState;

namespace assets {
class IAssetProvider;
}

// Fade-in progress of an image whose load finished.
struct ImageFadeState {
    float opacity = 1.0f;
    float elapsed = 0.0f;  // seconds
};

// Frames and timing of an animated image.
struct AnimatedImageState {
    std::vector<TextureHandle> frames;  // one per frame; an invalid one is never shown
    std::vector<int32_t> delays_ms;     // one per step; a delay below 1 lasts 1 ms
    int32_t frame = 0;
    float elapsed_ms = 0.0f;  // towards leaving the current frame
    bool loop = true;
    bool playing = true;

    // Moves on by dt seconds; true when the frame index changed. At most
    // kMaxDelayComparisons delays are weighed in one call.
    bool advance(float dt);
};

inline constexpr int kMaxDelayComparisons = 100000;

// The elements whose fade or animation runs; while either set is non-empty
// the window keeps producing frames.
struct ActiveImageAnimations {
    std::unordered_set<uint32_t> fading;
    std::unordered_set<uint32_t> animating;
};

struct AsyncImageParams {
    ImageFit fit = ImageFit::Constrained;
    glm::vec4 tint{1.0f};
    AsyncImageLoader::RequestCallback on_loaded;  // called when the load's result is applied
    float fade_in_seconds = 0.0f;                 // used only when the image is not loaded yet
    bool pulse_while_loading = false;
};

struct AnimatedImageData {
    bool valid = false;
    std::vector<assets::ImageData> frames;  // in display order
    std::vector<int32_t> delays_ms;         // moved out by create_animated_image
};

// An image element for a texture the caller owns.
ElementId create_image(UIContext& ctx, const ImageConfig& config, ElementId parent);

// Decodes the asset (SVG at twice its size, at most 4096 pixels wide) and
// shows it; 0 with an error logged when it cannot be read, decoded or
// uploaded. The texture is released with the element: the factory must
// outlive it.
ElementId create_image_asset(UIContext& ctx, ITextureFactory& factory, const assets::IAssetProvider& provider,
                             std::string_view asset_id, ImageFit fit, const glm::vec4& tint, ElementId parent);

// An image the loader serves, shown at once when cached, else with the
// loader's placeholder until the completion for the path is applied. The
// textures stay the loader's.
ElementId create_image_async(UIContext& ctx, AsyncImageLoader& loader, std::string_view path,
                             AsyncImageParams params, ElementId parent);

// Uploads the frames and starts playing them (the delays are moved out of
// the data); 0 with an error logged when the data is invalid or the first
// frame cannot be uploaded, in which case nothing stays uploaded. A later
// frame that could not be uploaded is skipped: the frame before stays on
// screen. The frame textures are released with the element: the factory
// must outlive it.
ElementId create_animated_image(UIContext& ctx, ITextureFactory& factory, AnimatedImageData& data, bool loop,
                                ElementId parent);

// Applies finished loads to the image elements waiting for them, then calls
// the loads' callbacks when at least one element took the result (or none
// was waiting).
void apply_image_load_results(UIContext& ctx, std::vector<AsyncImageLoader::LoadEvent>& events);
// Tells the loader which textures image elements show, so it keeps them.
void retain_image_textures(UIContext& ctx, AsyncImageLoader& loader);
// One frame of the loader: its completions applied, then the textures kept.
void update_image_loads(UIContext& ctx, AsyncImageLoader& loader);
// Steps fades and animated images by dt seconds.
void tick_image_animations(UIContext& ctx, float dt);
bool has_active_image_animations(const UIContext& ctx);

// What the renderer asks of an element whose fill shows a texture: its
// image record with its fade, or null for an element that is not an image.
// The record returned stays valid until the next call.
std::function<const ImageDrawState*(ElementId)> image_draw_lookup(UIContext& ctx);

// Hands update_image_loads and tick_image_animations to the runtime's
// per-frame hooks.
void install_image_hooks();

}  // namespace ui2
