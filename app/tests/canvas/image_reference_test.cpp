/*
 * Covers how a picture named in a document reaches the canvas: fitting it into its box, loading
 * its reference once, and asking for repaints until it has arrived. A draw call puts a request to
 * the loader, HeldReads holds the read back, and the test answers it by hand. process_completions
 * runs between these steps to move the loader on, after which a later draw finds the texture.
 */
#include "app/canvas/image_reference.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/export/png_encode.hpp"
#include "tests/support/recording_canvas.hpp"
#include "ui2/assets/image_data.hpp"
#include "ui2/assets/async_image_loader.hpp"

namespace app {
namespace {

using diagram::render::ImageDrawResult;
using testing::expect_rect;
using testing::RecordingCanvas;

TEST(DocumentImages, APictureKeepsItsProportionsCentredInItsBox) {
    struct Case {
        ui2::Rect box;
        glm::vec2 image;
        ui2::Rect want;
    };
    // The scale is the smaller of the two side ratios: 200 by 100 in a square of 100 scales by 0.5
    // to 100 by 50, leaving 25 above and below. Small pictures are scaled up as well, as 30 by 10
    // fills 300 by 100. A picture with a zero side has no usable ratio and takes the whole box.
    for (const Case c : {Case{{0, 0, 100, 100}, {200, 100}, {0, 25, 100, 50}},
                         Case{{10, 20, 100, 100}, {100, 200}, {35, 20, 50, 100}},
                         Case{{0, 0, 300, 100}, {30, 10}, {0, 0, 300, 100}},
                         Case{{5, 5, 40, 30}, {0, 10}, {5, 5, 40, 30}}}) {
        expect_rect(fit_image_rect(c.box, c.image), c.want);
        EXPECT_EQ(fit_image_origin(c.box, c.image), glm::vec2(c.want.x, c.want.y));
    }
    RecordingCanvas canvas;
    draw_image_fitted(canvas.context, ui2::TextureHandle{3, 1}, {0, 0, 100, 100}, 6, {200, 100});
    const auto drawn = canvas.all<ui2::DrawTexturedRectCmd>();
    ASSERT_EQ(drawn.size(), 1u);
    expect_rect(drawn[0].rect, {0, 25, 100, 50});
    EXPECT_EQ(drawn[0].uv, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(drawn[0].tint, glm::vec4(1));
    EXPECT_EQ(drawn[0].z, 6);
}

class CountingTextures final : public ui2::ITextureFactory {
public:
    // Hands out handles 1, 2, 3 and so on without looking at the pixels, so no graphics device is
    // needed.
    ui2::TextureHandle create_texture(const ui2::assets::ImageData&) override { return {next_++, 1}; }
    void destroy_texture(ui2::TextureHandle) override {}

private:
    std::uint32_t next_ = 1;
};

// Keeps each read until the test answers it.
struct HeldReads {
    std::vector<std::pair<std::string, ui2::AsyncImageLoader::ReadCompletion>> reads;
    // The returned function captures this, so the HeldReads must outlive the loader that stores
    // it. The tests declare it before the app, which is therefore destroyed first.
    ui2::AsyncImageLoader::ReadFunction function() {
        return [this](std::string path, ui2::AsyncImageLoader::ReadCompletion done) {
            reads.emplace_back(std::move(path), std::move(done));
        };
    }
};

std::vector<std::uint8_t> png(int w, int h) {
    ui2::assets::ImageData image;
    image.width = w;
    image.height = h;
    // Four bytes per pixel, all 255. The cast comes first so that the product is computed in
    // size_t and not in int.
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return export_utils::encode_png(image);
}

TEST(DocumentImages, AnImageIsAskedForOnceAndDrawnOnceLoaded) {
    CountingTextures textures;  // outlives the loader
    HeldReads reads;
    AppState app;
    app.active_path = "/work/docs/flow.mmd";
    const ui2::Rect box{0, 0, 100, 100};
    RecordingCanvas canvas;
    EXPECT_EQ(draw_document_image(app, canvas.context, "logo.png", box, 2), ImageDrawResult::unavailable)
        << "no loader";

    // Reads go to the test's own function and the wake function is empty, so the test drives the
    // loader itself through process_completions.
    app.image_loader = std::make_unique<ui2::AsyncImageLoader>(textures, nullptr, 0, reads.function(),
                                                               ui2::assets::SvgRasterOptions{1.0f, 4096},
                                                               ui2::AsyncImageLoader::WakeFunction{});
    ui2::AsyncImageLoader& loader = *app.image_loader;
    EXPECT_EQ(draw_document_image(app, canvas.context, "../../outside.svg", box, 2), ImageDrawResult::unavailable);
    EXPECT_EQ(draw_document_image(app, canvas.context, "ftp://host/logo.svg", box, 2), ImageDrawResult::unavailable);
    // Runs before the count, so that a read queued by either of the two refused references would
    // show up.
    loader.process_completions();
    EXPECT_TRUE(reads.reads.empty()) << "references that leave the folder are never read";

    EXPECT_EQ(draw_document_image(app, canvas.context, "logo.png", box, 2), ImageDrawResult::loading);
    loader.process_completions();
    ASSERT_EQ(reads.reads.size(), 1u);
    EXPECT_EQ(reads.reads[0].first, "/work/docs/logo.png");
    // Only the call that starts the request answers loading. While the read is open a further call
    // answers unavailable, so that result does not mean the picture has failed for good.
    EXPECT_EQ(draw_document_image(app, canvas.context, "logo.png", box, 2), ImageDrawResult::unavailable)
        << "while it loads";
    EXPECT_TRUE(canvas.all<ui2::DrawTexturedRectCmd>().empty());

    reads.reads[0].second({ui2::assets::ReadStatus::read, png(200, 100), ""});
    loader.process_completions();
    EXPECT_EQ(draw_document_image(app, canvas.context, "logo.png", box, 2), ImageDrawResult::drawn);
    const auto drawn = canvas.all<ui2::DrawTexturedRectCmd>();
    ASSERT_EQ(drawn.size(), 1u);
    expect_rect(drawn[0].rect, {0, 25, 100, 50});
    EXPECT_EQ(reads.reads.size(), 1u) << "asked for once";
}

TEST(DocumentImages, TheCanvasDrawerAsksForAnotherFrameWhileAnImageIsOnItsWay) {
    CountingTextures textures;  // outlives the loader
    HeldReads reads;
    AppState app;
    app.active_path = "/work/docs/flow.mmd";
    app.image_loader = std::make_unique<ui2::AsyncImageLoader>(textures, nullptr, 0, reads.function(),
                                                               ui2::assets::SvgRasterOptions{1.0f, 4096},
                                                               ui2::AsyncImageLoader::WakeFunction{});
    const diagram::render::LabelImageRenderer drawer = make_document_image_drawer(app);
    RecordingCanvas canvas;
    // The second frame matters because its draw no longer starts the request and must still ask
    // for a repaint. The flag is cleared before each draw, so it reports that draw alone.
    for (int frame = 0; frame < 2; ++frame) {
        app.render_cache.repaint_wanted = false;
        drawer(canvas.context, "logo.png", {0, 0, 10, 10}, 0);
        app.image_loader->process_completions();
        EXPECT_TRUE(app.render_cache.repaint_wanted) << "frame " << frame;
    }
    reads.reads.at(0).second({ui2::assets::ReadStatus::read, png(10, 10), ""});
    app.image_loader->process_completions();
    app.render_cache.repaint_wanted = false;
    EXPECT_EQ(drawer(canvas.context, "logo.png", {0, 0, 10, 10}, 0), ImageDrawResult::drawn);
    // A drawn picture must leave the flag clear, or the canvas would go on repainting with nothing
    // new to show.
    EXPECT_FALSE(app.render_cache.repaint_wanted);
}

}  // namespace
}  // namespace app
