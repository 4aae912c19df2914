/*
 * Checks image elements from creation to drawing, using fake assets, fake texture factories and
 * hand-made load events instead of a real graphics device. An image starts from a plain config, a
 * decoded asset, a set of animation frames or a path given to the async loader. Load results then
 * change its config and fill texture, and ticks move its frames and fades on until it drops out of
 * the context's active sets. Later tests follow the same state into the renderer's quad arguments
 * and through the frames of a running UI system. Two kinds of texture ownership are kept apart:
 * asset and animation textures die with their element, while loader textures outlive it.
 */
#include "ui2/components/image.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../element_renderer/draw_test_support.hpp"
#include "../runtime/system_fixture.hpp"
#include "../support/fake_image_loader.hpp"
#include "../support/log_capture.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/element_renderer/visual.hpp"

namespace {

using ui2::ElementId;
using ui2::ImageConfig;
using ui2::ImageFit;
using ui2::ImageLoadStatus;
using ui2::TextureHandle;
using Bytes = std::vector<uint8_t>;
using Event = ui2::AsyncImageLoader::LoadEvent;
using ui2_test::FakeTextureFactory;
using ui2_test::LoaderFixture;
using ui2_test::test_image;

// Gives a solid buffer of four bytes per pixel, so 3 by 2 makes 24 bytes. The cast comes first so
// that the whole product is computed as size_t and not as int.
ui2::assets::ImageData pixels(int w, int h) {
    ui2::assets::ImageData image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    return image;
}

// Asset provider backed by a map, so a test decides the status, bytes and error text of each read.
// Text reads and local paths answer with empty results, so image bytes have to come through
// read_binary.
class FakeAssets : public ui2::assets::IAssetProvider {
public:
    std::map<std::string, ui2::assets::ReadResult> reads;

    bool exists(std::string_view id) const override { return reads.count(std::string(id)) != 0; }
    // Returns a copy of the stored result, so the same id can be read again, as the test that asks
    // for "ok.png" twice relies on.
    ui2::assets::ReadResult read_binary(std::string_view id) const override {
        const auto it = reads.find(std::string(id));
        // An id that was never registered is reported as not_found without an error text, which
        // differs from an entry stored as failed.
        if (it == reads.end()) return {ui2::assets::ReadStatus::not_found, {}, ""};
        return it->second;
    }
    ui2::assets::TextReadResult read_text(std::string_view) const override { return {}; }
    std::string local_path(std::string_view, std::string*) const override { return {}; }
};

// Builds a load completion by hand. The texture is set even when ok is false, because a failed
// load also carries a texture to show. Callbacks start out empty and are pushed by the tests that
// need them.
Event event(const std::string& path, std::vector<uint32_t> ids, TextureHandle texture, bool ok, int w = 0, int h = 0) {
    Event e;
    e.path = path;
    e.element_ids = std::move(ids);
    e.texture = texture;
    e.width = w;
    e.height = h;
    e.ok = ok;
    e.error = ok ? "" : "decode failed";
    return e;
}

// GoogleTest builds a new fixture object for each test, so context, upload counter and captured
// log start fresh and the exact counts below hold.
class ImageTest : public ::testing::Test {
protected:
    // Creates the shared parent on first use, with 0 meaning not created yet. The id is not reset
    // when the root is destroyed, so a test that destroys it must not ask for root() as a parent
    // afterwards.
    ElementId root() {
        if (root_ == 0) root_ = ctx.create("root", 0);
        return root_;
    }
    ElementId image(ImageConfig config) { return ui2::create_image(ctx, config, root()); }
    // Dereferences the lookup without a check, so the id must belong to an element that still has
    // its ImageConfig. Tests for a missing component call find_component themselves.
    const ImageConfig& config_of(ElementId id) { return *ui2::find_component<ImageConfig>(ctx, id); }
    // Asks the context's set of running fades. The set object may not exist yet, and that counts
    // as not fading.
    bool fading(ElementId id) {
        const auto* active = ui2::detail::find_context_object<ui2::ActiveImageAnimations>(ctx);
        return active != nullptr && active->fading.count(id) != 0;
    }
    bool animating(ElementId id) {
        const auto* active = ui2::detail::find_context_object<ui2::ActiveImageAnimations>(ctx);
        return active != nullptr && active->animating.count(id) != 0;
    }
    // Builds valid animation data with 3 by 2 frames. The number of delays is independent of the
    // frame count, so a test can pass delays with no frames at all.
    ui2::AnimatedImageData frames(int count, std::vector<int32_t> delays) {
        ui2::AnimatedImageData data;
        data.valid = true;
        for (int i = 0; i < count; ++i) data.frames.push_back(pixels(3, 2));
        data.delays_ms = std::move(delays);
        return data;
    }

    ui2::UIContext ctx;
    FakeTextureFactory factory;
    ui2_test::LogCapture log;
    ElementId root_ = 0;
};

TEST_F(ImageTest, AnImageElementShowsItsTextureSizedByItsFit) {
    struct Case {
        ImageFit fit;
        ui2::Size size;
    };
    // Four fits fill the space on both axes, while Constrained and Natural take the size of their
    // content. The last row casts a number beyond the six named fits and pins the fallback, which
    // is the content size.
    const Case cases[] = {
        {ImageFit::Stretch, ui2::Size::fill(1.0f)},   {ImageFit::Constrained, ui2::Size::fit()},
        {ImageFit::Cover, ui2::Size::fill(1.0f)},     {ImageFit::Natural, ui2::Size::fit()},
        {ImageFit::FitWidth, ui2::Size::fill(1.0f)},  {ImageFit::FitHeight, ui2::Size::fill(1.0f)},
        {static_cast<ImageFit>(9), ui2::Size::fit()},
    };
    for (const Case& c : cases) {
        ImageConfig config;
        config.texture = TextureHandle{7, 1};
        config.fit = c.fit;
        config.tint = {1, 0.5f, 0.5f, 0.8f};
        config.natural_width = 40;
        const ElementId id = image(config);
        const ui2::Element& e = *ctx.find_element(id);
        // The fit is streamed as an integer so that a failing row can be told apart, the
        // out-of-range one included.
        const int fit = static_cast<int>(c.fit);
        EXPECT_EQ(e.width, c.size) << fit;
        EXPECT_EQ(e.height, c.size) << fit;
        EXPECT_EQ(e.fill_kind, ui2::VisualKind::Image) << fit;
        EXPECT_EQ(e.fill_texture, config.texture) << fit;
        EXPECT_EQ(e.panel_color, config.tint) << fit;
        EXPECT_EQ(config_of(id).natural_width, 40) << fit;
        EXPECT_EQ(config_of(id).fit, c.fit) << fit;
    }
    const ElementId id = image({});
    // Destroying the element must take its ImageConfig along, or a later lookup would find data
    // for a dead id.
    ctx.destroy(id);
    EXPECT_EQ(ui2::find_component<ImageConfig>(ctx, id), nullptr);
    EXPECT_EQ(ui2::create_image(ctx, {}, 4242), 0u) << "no element under a parent that is gone";
}

// ---- constructors that make their own textures

TEST_F(ImageTest, AnAssetImageKeepsItsDisplaySizeAndReleasesItsTextureWithTheElement) {
    FakeAssets assets;
    assets.reads["pics/grey.png"] = {ui2::assets::ReadStatus::read, test_image("grey_2x1.png"), ""};
    // The SVG has no shapes, just a size. That is enough to tell the display size, 30 by 20, from
    // the uploaded raster, 60 by 40.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"/>)";
    assets.reads["icons/box.svg"] = {ui2::assets::ReadStatus::read, Bytes(svg.begin(), svg.end()), ""};

    const ElementId grey = ui2::create_image_asset(ctx, factory, assets, "pics/grey.png", ImageFit::Cover,
                                                   {1, 1, 1, 0.5f}, root());
    ASSERT_NE(grey, 0u);
    const ImageConfig& config = config_of(grey);
    EXPECT_EQ(config.natural_width, 2);
    EXPECT_EQ(config.natural_height, 1);
    EXPECT_EQ(config.status, ImageLoadStatus::Ready);
    // No loader path stands behind an asset image, so its source stays empty.
    EXPECT_TRUE(config.source.empty());
    EXPECT_EQ(config.fit, ImageFit::Cover);
    EXPECT_EQ(config.tint, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_TRUE(factory.is_live(config.texture));

    const ElementId box = ui2::create_image_asset(ctx, factory, assets, "icons/box.svg", ImageFit::Natural,
                                                  glm::vec4(1), root());
    ASSERT_NE(box, 0u);
    EXPECT_EQ(config_of(box).natural_width, 30);
    EXPECT_EQ(config_of(box).natural_height, 20);
    // made.back() is the latest upload, which belongs to the SVG because it was created second.
    EXPECT_EQ(factory.made.back().width, 60) << "SVG is drawn at twice its size";
    EXPECT_EQ(factory.made.back().height, 40);

    EXPECT_EQ(factory.live.size(), 2u);
    // Destroying the parent also destroys both images, so the release has to work for children
    // that go down with their root and not just for a direct destroy.
    ctx.destroy(root());
    EXPECT_TRUE(factory.live.empty()) << "the textures went with their elements";
}

TEST_F(ImageTest, AnAssetThatCannotBeShownIsLoggedAndMakesNothing) {
    FakeAssets assets;
    assets.reads["locked.png"] = {ui2::assets::ReadStatus::failed, {}, "Permission denied"};
    // A failed read without an error text must still give a useful log line, so a default wording
    // is expected in place of the empty reason.
    assets.reads["silent.png"] = {ui2::assets::ReadStatus::failed, {}, ""};
    assets.reads["junk.png"] = {ui2::assets::ReadStatus::read, Bytes{1, 2, 3, 4, 5}, ""};
    assets.reads["ok.png"] = {ui2::assets::ReadStatus::read, test_image("rgba_1x1.png"), ""};
    struct Case {
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        {"locked.png", "create_image_asset: failed to decode 'locked.png': Permission denied"},
        {"silent.png", "create_image_asset: failed to decode 'silent.png': Image could not be read"},
        {"junk.png", "create_image_asset: failed to decode 'junk.png': "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui2::create_image_asset(ctx, factory, assets, c.id, ImageFit::Natural, glm::vec4(1), root()), 0u);
        EXPECT_EQ(log.count(ui2::log::Level::Error, c.message), 1u) << c.message;
    }
    // Uploads are numbered from 0. The three cases above fail before they reach the factory, so
    // the first upload of "ok.png" is call 0 and is the one that fails.
    factory.failing_calls = {0};
    EXPECT_EQ(ui2::create_image_asset(ctx, factory, assets, "ok.png", ImageFit::Natural, glm::vec4(1), root()), 0u);
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "create_image_asset: texture upload failed for 'ok.png'"));

    // Uploaded, but the parent is gone: the texture is not left behind.
    EXPECT_EQ(ui2::create_image_asset(ctx, factory, assets, "ok.png", ImageFit::Natural, glm::vec4(1), 999), 0u);
    // Two calls are the refused upload and the one made for the missing parent. The second did
    // create a texture, so an empty live set proves that it was released again.
    EXPECT_EQ(factory.calls, 2);
    EXPECT_TRUE(factory.live.empty());
    EXPECT_EQ(ui2::component_count<ImageConfig>(ctx), 0u);
}

TEST_F(ImageTest, AnAnimatedImageStartsPlayingAndReleasesEveryFrameWithItsElement) {
    ui2::AnimatedImageData data = frames(3, {100, 100, 100});
    // The data is taken by reference and partly consumed: the delays move into the element's
    // state, while the pixel frames stay with the caller.
    const ElementId id = ui2::create_animated_image(ctx, factory, data, true, root());
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(data.delays_ms.empty());
    EXPECT_EQ(data.frames.size(), 3u);
    EXPECT_EQ(config_of(id).natural_width, 3);
    EXPECT_EQ(config_of(id).fit, ImageFit::Constrained);
    const auto& state = *ui2::find_component<ui2::AnimatedImageState>(ctx, id);
    EXPECT_EQ(state.frames.size(), 3u);
    EXPECT_EQ(state.delays_ms, (std::vector<int32_t>{100, 100, 100}));
    EXPECT_TRUE(state.loop && state.playing);
    EXPECT_TRUE(animating(id));
    EXPECT_TRUE(ctx.has_animation_awake());
    EXPECT_TRUE(ui2::has_active_image_animations(ctx));

    // 0.1 s is the full 100 ms of frame 0, so one tick lands on frame 1. Playback changes the
    // element's fill texture and leaves the texture in the config alone.
    ui2::tick_image_animations(ctx, 0.1f);
    EXPECT_EQ(ctx.find_element(id)->fill_texture, state.frames[1]);
    EXPECT_EQ(config_of(id).texture, state.frames[0]) << "the config keeps the first frame";

    EXPECT_EQ(factory.live.size(), 3u);
    ctx.destroy(id);
    EXPECT_TRUE(factory.live.empty());
    EXPECT_FALSE(ui2::has_active_image_animations(ctx));
    // Ticking after the last animation has gone must do nothing, in particular not reach for the
    // destroyed element.
    ui2::tick_image_animations(ctx, 0.1f);
}

TEST_F(ImageTest, AFrameThatWasNotUploadedIsSkipped) {
    // Call 1 is the second frame's upload. A gap after the first frame is tolerated and leaves an
    // invalid handle in its slot, so the indexes of frames and delays still match.
    factory.failing_calls = {1};
    ui2::AnimatedImageData data = frames(3, {100, 100, 100});
    const ElementId id = ui2::create_animated_image(ctx, factory, data, true, root());
    ASSERT_NE(id, 0u);
    const auto& state = *ui2::find_component<ui2::AnimatedImageState>(ctx, id);
    ASSERT_FALSE(state.frames[1].valid());
    ui2::tick_image_animations(ctx, 0.1f);
    // The frame counter moves on to the missing frame and keeps its timing, although the picture
    // does not change. The next 100 ms lead to frame 2, which has a texture again.
    EXPECT_EQ(state.frame, 1);
    EXPECT_EQ(ctx.find_element(id)->fill_texture, state.frames[0]) << "the frame before stays";
    ui2::tick_image_animations(ctx, 0.1f);
    EXPECT_EQ(ctx.find_element(id)->fill_texture, state.frames[2]);
    ctx.destroy(id);
    EXPECT_TRUE(factory.live.empty());
}

TEST_F(ImageTest, AnAnimationThatCannotStartLeavesNothingUploaded) {
    ui2::AnimatedImageData invalid;
    // The delays are filled but valid is left at its default, so the refusal comes from the flag.
    invalid.delays_ms = {10};
    EXPECT_EQ(ui2::create_animated_image(ctx, factory, invalid, true, root()), 0u);
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "create_animated_image: invalid AnimatedImageData"));
    ui2::AnimatedImageData no_frames = frames(0, {10});
    no_frames.valid = true;
    EXPECT_EQ(ui2::create_animated_image(ctx, factory, no_frames, true, root()), 0u);

    // Without its first frame an animation cannot start, unlike a gap further on. The delays are
    // consumed even on this failure, while the frames remain with the caller.
    factory.failing_calls = {0};
    ui2::AnimatedImageData first_fails = frames(3, {10, 10, 10});
    EXPECT_EQ(ui2::create_animated_image(ctx, factory, first_fails, true, root()), 0u);
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "create_animated_image: failed to upload frame textures"));
    EXPECT_TRUE(first_fails.delays_ms.empty());
    EXPECT_EQ(first_fails.frames.size(), 3u);

    // Uploads succeed again, so the orphan fails through its unknown parent id alone. The empty
    // live set below covers the failed first frame as well as this case.
    factory.failing_calls.clear();
    ui2::AnimatedImageData orphan = frames(2, {10, 10});
    EXPECT_EQ(ui2::create_animated_image(ctx, factory, orphan, true, 31337), 0u);
    EXPECT_TRUE(factory.live.empty());
    EXPECT_FALSE(ui2::has_active_image_animations(ctx));
}

TEST_F(ImageTest, AOneFrameAnimationWithoutLoopStopsAfterItsDelay) {
    ui2::AnimatedImageData data = frames(1, {100});
    const ElementId id = ui2::create_animated_image(ctx, factory, data, false, root());
    // 50 ms is short of the 100 ms delay. The next tick brings the total to 110 ms, which ends
    // playback, drops the element from the active set and lets the context sleep with frame 0
    // still showing.
    ui2::tick_image_animations(ctx, 0.05f);
    EXPECT_TRUE(animating(id));
    ui2::tick_image_animations(ctx, 0.06f);
    EXPECT_FALSE(animating(id));
    EXPECT_FALSE(ctx.has_animation_awake());
    const auto& state = *ui2::find_component<ui2::AnimatedImageState>(ctx, id);
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(state.frame, 0);
    EXPECT_EQ(ctx.find_element(id)->fill_texture, state.frames[0]);
}

TEST(AnimatedImageState, AdvanceStepsByTheDelays) {
    struct Case {
        const char* label;
        std::vector<int32_t> delays;
        bool loop;
        int32_t start;
        float dt;
        // True when the call ends on another frame than it started on, not when steps were taken.
        // A full loop back to the start gives false.
        bool changed;
        int32_t frame;
        float elapsed_ms;
        bool playing;
    };
    // Worked rows: 250 ms over two 100 ms frames goes 0, 1, 0 and keeps 50 ms. 2.5 ms over delays
    // 0 and -5 uses 1 ms each, reaching frame 2 with 0.5 ms left. Without a loop, 500 ms stops on
    // the last frame and clears the elapsed time. A frame index beyond the delays never steps and
    // just gathers time. The final row would need a million 1 ms steps, and must end with no time
    // carried over.
    const Case cases[] = {
        {"looping wraps back to its start", {100, 100}, true, 0, 0.25f, false, 0, 50.0f, true},
        {"one step", {100, 100}, true, 0, 0.15f, true, 1, 50.0f, true},
        {"not yet", {100, 100}, true, 0, 0.05f, false, 0, 50.0f, true},
        {"zero and negative delays last 1 ms", {0, -5, 100}, false, 0, 0.0025f, true, 2, 0.5f, true},
        {"past the last frame without loop", {100, 100}, false, 0, 0.5f, true, 1, 0.0f, false},
        {"a frame past the delays", {100}, true, 3, 1.0f, false, 3, 1000.0f, true},
        {"bounded work for a huge step", {1}, true, 0, 1000.0f, false, 0, 0.0f, true},
    };
    for (const Case& c : cases) {
        ui2::AnimatedImageState s;
        s.delays_ms = c.delays;
        s.loop = c.loop;
        s.frame = c.start;
        EXPECT_EQ(s.advance(c.dt), c.changed) << c.label;
        EXPECT_EQ(s.frame, c.frame) << c.label;
        // The step is given in float seconds and kept in milliseconds, so the comparison allows
        // for rounding.
        EXPECT_NEAR(s.elapsed_ms, c.elapsed_ms, 1e-3f) << c.label;
        EXPECT_EQ(s.playing, c.playing) << c.label;
    }
    // A stopped animation gathers no time either, so it would not jump ahead if it were started
    // again.
    ui2::AnimatedImageState stopped;
    stopped.delays_ms = {10};
    stopped.playing = false;
    EXPECT_FALSE(stopped.advance(1.0f));
    EXPECT_EQ(stopped.elapsed_ms, 0.0f);
}

// ---- loads and fades

TEST_F(ImageTest, ACompletionIsAppliedOnlyToElementsOfItsSource) {
    ImageConfig waiting;
    waiting.source = "a.png";
    waiting.status = ImageLoadStatus::Loading;
    const ElementId a = image(waiting);
    waiting.source = "b.png";
    const ElementId b = image(waiting);
    // An empty source matches a completion for any path, which is why this element takes the
    // "a.png" result below.
    waiting.source.clear();
    const ElementId any = image(waiting);
    std::vector<std::pair<uint32_t, bool>> calls;

    // The event names b, but b waits for another path. An event that names elements and finds no
    // taker must not run its callbacks, whereas one that names nobody does.
    std::vector<Event> events{event("a.png", {b}, TextureHandle{5, 1}, true, 64, 32)};
    events[0].callbacks.push_back([&](TextureHandle t, bool ok) { calls.emplace_back(t.index, ok); });
    ui2::apply_image_load_results(ctx, events);
    EXPECT_EQ(config_of(b).status, ImageLoadStatus::Loading) << "another source's completion is ignored";
    EXPECT_TRUE(calls.empty()) << "no waiting element took it";

    // 9999 was never created and must be skipped without spoiling the result for the other two.
    // The callback is expected once for the event, not once per element.
    events[0].element_ids = {a, any, 9999};
    ui2::apply_image_load_results(ctx, events);
    for (ElementId id : {a, any}) {
        EXPECT_EQ(config_of(id).status, ImageLoadStatus::Ready);
        EXPECT_EQ(config_of(id).texture, (TextureHandle{5, 1}));
        EXPECT_EQ(config_of(id).natural_width, 64);
        EXPECT_EQ(ctx.find_element(id)->fill_texture, (TextureHandle{5, 1}));
        EXPECT_NE(ctx.find_element(id)->dirty & ui2::Dirty::Layout, 0) << "a constrained image is laid out again";
    }
    EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, bool>>{{5, true}}));

    // Nobody waiting: the callbacks still hear of it.
    std::vector<Event> unowned{event("c.png", {}, TextureHandle{6, 1}, true, 1, 1)};
    unowned[0].callbacks.push_back([&](TextureHandle t, bool ok) { calls.emplace_back(t.index, ok); });
    // An empty callback in the list has to be passed over, so the count below rises by one, from 1
    // to 2.
    unowned[0].callbacks.push_back({});
    ui2::apply_image_load_results(ctx, unowned);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ImageTest, AFailedLoadShowsTheErrorAndKeepsTheSize) {
    ImageConfig config;
    config.source = "gone.png";
    config.fit = ImageFit::Stretch;
    config.natural_width = 10;
    config.natural_height = 10;
    config.status = ImageLoadStatus::Loading;
    config.fade_in_seconds = 1.0f;
    const ElementId id = image(config);
    // Clears the flags set by creation, so the check below sees just what the load result adds.
    ctx.find_element(id)->dirty = 0;
    std::vector<Event> events{event("gone.png", {id}, TextureHandle{9, 1}, false)};
    ui2::apply_image_load_results(ctx, events);
    EXPECT_EQ(config_of(id).status, ImageLoadStatus::Failed);
    EXPECT_EQ(config_of(id).error, "decode failed");
    // The failed event carries a size of 0 by 0, which must not overwrite the known size, or the
    // layout would jump. With the size unchanged, a repaint is enough.
    EXPECT_EQ(config_of(id).natural_width, 10);
    EXPECT_EQ(config_of(id).texture, (TextureHandle{9, 1}));
    EXPECT_EQ(ctx.find_element(id)->dirty, ui2::Dirty::Paint);
    // A fade time is configured, but the error picture appears at once.
    EXPECT_FALSE(fading(id));
}

TEST_F(ImageTest, AFadeRunsFromTheLoadToFullOpacity) {
    ImageConfig config;
    config.fit = ImageFit::Stretch;
    config.fade_in_seconds = 0.5f;
    const ElementId id = image(config);
    ctx.find_element(id)->dirty = 0;
    std::vector<Event> events{event("p.png", {id}, TextureHandle{3, 1}, true, 8, 8)};
    ui2::apply_image_load_results(ctx, events);
    EXPECT_EQ(ctx.find_element(id)->dirty, ui2::Dirty::Paint) << "a stretched image needs no layout";
    const auto& fade = *ui2::find_component<ui2::ImageFadeState>(ctx, id);
    EXPECT_EQ(fade.opacity, 0.0f);
    EXPECT_TRUE(fading(id));
    EXPECT_TRUE(ctx.has_animation_awake());
    // Each tick adds 0.2 / 0.5 = 0.4 of opacity. The third would reach 1.2, so it is held at 1 and
    // the fade ends.
    for (const float want : {0.4f, 0.8f}) {
        ui2::tick_image_animations(ctx, 0.2f);
        EXPECT_NEAR(fade.opacity, want, 1e-6f);
        EXPECT_TRUE(fading(id));
    }
    ui2::tick_image_animations(ctx, 0.2f);
    EXPECT_EQ(fade.opacity, 1.0f);
    EXPECT_FALSE(fading(id));
    EXPECT_FALSE(ctx.has_animation_awake());
    EXPECT_FALSE(ui2::has_active_image_animations(ctx));

    // A step longer than the whole fade ends it at once.
    ui2::apply_image_load_results(ctx, events);
    ui2::tick_image_animations(ctx, 3.0f);
    EXPECT_EQ(ui2::find_component<ui2::ImageFadeState>(ctx, id)->opacity, 1.0f);
    EXPECT_FALSE(fading(id));

    // Without a fade time nothing fades.
    const ElementId plain = image({});
    // The config of this element has no fade time, so the load must not even register a fade
    // state.
    std::vector<Event> plain_events{event("q.png", {plain}, TextureHandle{4, 1}, true, 8, 8)};
    ui2::apply_image_load_results(ctx, plain_events);
    EXPECT_EQ(ui2::find_component<ui2::ImageFadeState>(ctx, plain), nullptr);
    EXPECT_FALSE(fading(plain));
}

TEST_F(ImageTest, AnElementDestroyedMidFadeLeavesTheSet) {
    // Asked before anything was animated, when the context may hold no active set at all.
    EXPECT_FALSE(ui2::has_active_image_animations(ctx));
    ImageConfig config;
    config.fade_in_seconds = 1.0f;
    const ElementId id = image(config);
    std::vector<Event> events{event("p.png", {id}, TextureHandle{3, 1}, true, 8, 8)};
    ui2::apply_image_load_results(ctx, events);
    ui2::tick_image_animations(ctx, 0.1f);
    // The fade is only a tenth done here. Destruction must clear both the active set and the fade
    // component, or the tick below would work on a dead id.
    ctx.destroy(id);
    EXPECT_FALSE(fading(id));
    EXPECT_FALSE(ui2::has_active_image_animations(ctx));
    EXPECT_EQ(ui2::find_component<ui2::ImageFadeState>(ctx, id), nullptr);
    ui2::tick_image_animations(ctx, 0.1f);
}

TEST_F(ImageTest, ACallbackMayDestroyTheElementItWasMadeFor) {
    ImageConfig config;
    config.source = "p.png";
    const ElementId first = image(config);
    const ElementId second = image(config);
    int calls = 0;
    std::vector<Event> events{event("p.png", {first, second}, TextureHandle{3, 1}, true, 8, 8)};
    // The first callback removes both elements the event was applied to. Applying results must
    // therefore not use element data after callbacks start, and must still run the second
    // callback.
    events[0].callbacks.push_back([&](TextureHandle, bool) {
        ++calls;
        ctx.destroy(first);
        ctx.destroy(second);
    });
    events[0].callbacks.push_back([&](TextureHandle, bool) { ++calls; });
    ui2::apply_image_load_results(ctx, events);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ui2::component_count<ImageConfig>(ctx), 0u);
}

// ---- through the loader

TEST_F(ImageTest, AnAsyncImageShowsThePlaceholderUntilItsLoadArrivesThenFadesIn) {
    LoaderFixture f;
    f.files["pic.png"] = {ui2::assets::ReadStatus::read, test_image("grey_2x1.png"), ""};
    std::vector<std::string> calls;
    ui2::AsyncImageParams params;
    params.fit = ImageFit::Cover;
    params.tint = {1, 1, 1, 0.9f};
    params.fade_in_seconds = 0.3f;
    params.pulse_while_loading = true;
    params.on_loaded = [&](TextureHandle, bool ok) { calls.push_back(ok ? "first ok" : "first failed"); };
    const ElementId first = ui2::create_image_async(ctx, *f.loader, "pic.png", std::move(params), root());
    ui2::AsyncImageParams plain;
    plain.on_loaded = [&](TextureHandle, bool ok) { calls.push_back(ok ? "second ok" : "second failed"); };
    // The second request goes out before a frame has run, so both elements wait on the same path.
    // Fit, fade and callback remain separate for each element.
    const ElementId second = ui2::create_image_async(ctx, *f.loader, "pic.png", std::move(plain), root());

    const ImageConfig& c = config_of(first);
    EXPECT_EQ(c.status, ImageLoadStatus::Loading);
    EXPECT_EQ(c.texture, f.loader->loading_texture());
    EXPECT_EQ(c.loading_texture, f.loader->loading_texture());
    EXPECT_EQ(c.error_texture, f.loader->failed_texture());
    EXPECT_EQ(c.source, "pic.png");
    EXPECT_EQ(c.fade_in_seconds, 0.3f);
    EXPECT_TRUE(c.pulse_while_loading);
    EXPECT_EQ(ctx.find_element(first)->panel_color, glm::vec4(1, 1, 1, 0.9f));

    // Running frames lets the load finish and applies it to this context. The texture comes from
    // the loader fixture's own factory, not from the one in ImageTest.
    f.frames(ctx);
    for (ElementId id : {first, second}) {
        EXPECT_EQ(config_of(id).status, ImageLoadStatus::Ready);
        EXPECT_EQ(config_of(id).natural_width, 2);
        EXPECT_TRUE(f.factory.is_live(config_of(id).texture));
        EXPECT_EQ(ctx.find_element(id)->fill_texture, config_of(id).texture);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second ok"})) << "one completion serves both";
    EXPECT_TRUE(fading(first));
    EXPECT_FALSE(fading(second));

    // Now cached: ready at once, no fade, and the callback still runs.
    ui2::AsyncImageParams again;
    // A long fade is requested on purpose: the stored fade time must still be 0, since there is no
    // placeholder to fade from.
    again.fade_in_seconds = 5.0f;
    again.on_loaded = [&](TextureHandle, bool ok) { calls.push_back(ok ? "cached ok" : "cached failed"); };
    const ElementId cached = ui2::create_image_async(ctx, *f.loader, "pic.png", std::move(again), root());
    EXPECT_EQ(config_of(cached).status, ImageLoadStatus::Ready);
    EXPECT_EQ(config_of(cached).fade_in_seconds, 0.0f);
    EXPECT_EQ(config_of(cached).natural_height, 1);
    f.frames(ctx);
    EXPECT_EQ(calls.back(), "cached ok");
    EXPECT_EQ(ui2::find_component<ui2::ImageFadeState>(ctx, cached), nullptr);

    // The loader's textures stay the loader's.
    const TextureHandle shown = config_of(first).texture;
    // Unlike an asset image, destroying this one must not release the texture, because the loader
    // can hand it to other elements. The handle is copied first, as the config dies with its
    // element.
    ctx.destroy(root());
    EXPECT_TRUE(f.factory.is_live(shown));
}

TEST_F(ImageTest, AnAsyncImageOfAFailedPathShowsTheErrorPlaceholder) {
    LoaderFixture f;
    std::vector<bool> results;
    ui2::AsyncImageParams params;
    params.on_loaded = [&](TextureHandle, bool ok) { results.push_back(ok); };
    // The path was never added to the fixture's files, so the load fails.
    const ElementId first = ui2::create_image_async(ctx, *f.loader, "missing.png", std::move(params), root());
    f.frames(ctx);
    EXPECT_EQ(config_of(first).status, ImageLoadStatus::Failed);
    EXPECT_EQ(config_of(first).texture, f.loader->failed_texture());
    EXPECT_FALSE(config_of(first).error.empty());
    EXPECT_EQ(results, std::vector<bool>{false});

    ui2::AsyncImageParams later;
    later.on_loaded = [&](TextureHandle, bool ok) { results.push_back(ok); };
    // The failure is remembered: with no frame in between, the new element already has the error
    // texture and the same error text. Its callback still reports false.
    const ElementId second = ui2::create_image_async(ctx, *f.loader, "missing.png", std::move(later), root());
    EXPECT_EQ(config_of(second).status, ImageLoadStatus::Failed);
    EXPECT_EQ(config_of(second).texture, f.loader->failed_texture());
    EXPECT_EQ(config_of(second).error, config_of(first).error);
    f.frames(ctx);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(ui2::create_image_async(ctx, *f.loader, "missing.png", {}, 5150), 0u);
}

TEST_F(ImageTest, TheLoaderKeepsTheTexturesImagesShow) {
    LoaderFixture f;
    f.files["a.png"] = {ui2::assets::ReadStatus::read, test_image("grey_2x1.png"), ""};
    const ElementId id = ui2::create_image_async(ctx, *f.loader, "a.png", {}, root());
    f.frames(ctx);
    const TextureHandle texture = config_of(id).texture;
    ASSERT_TRUE(f.factory.is_live(texture));
    f.loader->invalidate("a.png");  // retired, but still on screen
    // Tells the loader which textures image elements are showing. The retired texture survives
    // this call because the element still uses it.
    ui2::retain_image_textures(ctx, *f.loader);
    EXPECT_TRUE(f.factory.is_live(texture));
    ctx.destroy(id);
    // With no image left to claim it, the retired texture is released now. The call matters even
    // without images, because it is what lets the loader drop the texture.
    ui2::retain_image_textures(ctx, *f.loader);  // no image elements left
    EXPECT_FALSE(f.factory.is_live(texture));
}

// ---- drawing

TEST_F(ImageTest, TheRendererDrawsThePlaceholderTheCropAndTheFade) {
    draw_test::DrawBackend backend;
    ui2::install_render_command_collection(ctx);
    ui2::UIRenderer renderer(backend, nullptr, ui2::TextServices{});
    renderer.set_image_lookup(ui2::image_draw_lookup(ctx));
    ImageConfig config;
    config.texture = TextureHandle{1, 1};
    config.loading_texture = TextureHandle{2, 1};
    config.fit = ImageFit::Cover;
    // A 200 by 100 image covering a 100 by 100 box shows 100 of its 200 units of width. The crop
    // is centred, so u runs from 0.25 to 0.75 while v keeps the full 0 to 1.
    config.natural_width = 200;
    config.natural_height = 100;
    const ElementId id = ui2::create_image(ctx, config, 0);
    ui2::Element& e = *ctx.find_element(id);
    // No layout pass runs in this test, so the size is set by hand.
    e.computed_size = {100, 100};
    // Renders afresh and returns the arguments of the first textured quad, or an empty list if
    // none was drawn. The test edits components directly, so the render list is invalidated by
    // hand each time.
    const auto quad = [&] {
        backend.calls.clear();
        ctx.invalidate_render_list();
        renderer.render(ctx, {800, 600}, nullptr);
        const auto* q = backend.first("draw_textured_quad");
        return q != nullptr ? q->args : std::vector<float>{};
    };
    // texture, centre, size, uv (left, top, right, bottom), tint
    EXPECT_EQ(quad(), (std::vector<float>{1, 50, 50, 100, 100, 0.25f, 0, 0.75f, 1, 1, 1, 1, 1}));
    // While loading, the loading texture with index 2 is drawn, although the config's own texture
    // is already set.
    ui2::find_component<ImageConfig>(ctx, id)->status = ImageLoadStatus::Loading;
    EXPECT_EQ(quad()[0], 2.0f);
    ui2::find_component<ImageConfig>(ctx, id)->status = ImageLoadStatus::Ready;
    // The fade's opacity scales the tint's alpha, the last quad argument: 1 times 0.25.
    ui2::register_component(ctx, id, ui2::ImageFadeState{0.25f, 0.1f});
    EXPECT_EQ(quad().back(), 0.25f);
}

// ---- in a running UI system

class ImageSystemTest : public system_test::SystemTest {};

TEST_F(ImageSystemTest, TheFrameAppliesLoadsStepsFadesAndKeepsDrawingWhileTheyRun) {
    // Nothing below calls apply_image_load_results or tick_image_animations. With the hooks
    // installed and the loader set, the system's own frames have to do both.
    ui2::install_image_hooks();
    LoaderFixture f;
    f.files["pic.png"] = {ui2::assets::ReadStatus::read, test_image("grey_2x1.png"), ""};
    ui.set_image_loader(f.loader.get());
    ui2::AsyncImageParams params;
    params.fit = ImageFit::Stretch;
    params.fade_in_seconds = 1.0f;
    const ElementId id = ui2::create_image_async(ui.context(), *f.loader, "pic.png", std::move(params), 0);
    // Three frames must be enough for the load to arrive and the fade to begin, but not to finish,
    // as the two opacity assertions require.
    for (int i = 0; i < 3; ++i) frame();
    const ImageConfig& config = *ui2::find_component<ImageConfig>(ui.context(), id);
    ASSERT_EQ(config.status, ImageLoadStatus::Ready);
    EXPECT_TRUE(ui.has_pending_work()) << "a running fade wants frames";
    ui.render(system_test::kViewport);
    // Drawn with the loaded texture, at the fade's opacity.
    const float opacity = ui2::find_component<ui2::ImageFadeState>(ui.context(), id)->opacity;
    ASSERT_GT(opacity, 0.0f);
    ASSERT_LT(opacity, 1.0f);
    std::vector<float> alphas;
    for (const auto& c : backend.calls) {
        // The operation is tested first, so args[0] is read as a texture index just for textured
        // quads. Exactly one quad with the loaded texture is expected.
        if (c.op == "draw_textured_quad" && c.args[0] == static_cast<float>(config.texture.index)) {
            alphas.push_back(c.args.back());
        }
    }
    EXPECT_EQ(alphas, std::vector<float>{opacity});
    // Ten more frames carry the one-second fade to its end. The system must then report no pending
    // work, or it would keep drawing an unchanged picture.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(ui2::find_component<ui2::ImageFadeState>(ui.context(), id)->opacity, 1.0f);
    EXPECT_FALSE(ui.has_pending_work());
    // The loader belongs to the local fixture, which is destroyed before the test's UI system, so
    // the pointer is taken back first.
    ui.set_image_loader(nullptr);
}

}  // namespace
