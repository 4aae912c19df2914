#include "app/bootstrap/icon_registry.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace icons = app::icons;

// Counts what it is asked for; the registry must not upload on its own.
class CountingFactory final : public ui2::ITextureFactory {
public:
    ui2::TextureHandle create_texture(const ui2::assets::ImageData&) override {
        ++created;
        return {};
    }
    void destroy_texture(ui2::TextureHandle) override {}
    int created = 0;
};

// An icon folder with a square and a wide icon, a folder posing as an icon,
// and an icon beside the folder that names must not reach.
class IconFolder {
public:
    IconFolder() : root_(std::filesystem::temp_directory_path() / ("korvane-icons-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "icons" / "folder.svg");
        write("icons/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
              R"(<rect x="4" y="4" width="16" height="16" fill="currentColor"/></svg>)");
        write("icons/wide_1.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="24"><rect width="48" height="24" fill="red"/></svg>)");
        write("outside.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"/>)");
    }
    ~IconFolder() { std::filesystem::remove_all(root_); }
    std::string icons() const { return (root_ / "icons").string() + "/"; }

private:
    void write(const char* name, const char* text) { std::ofstream(root_ / name) << text; }
    std::filesystem::path root_;
};

TEST(IconSizes, SnappedUpToTheNextBucket) {
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0},   {1, 12},  {12, 12}, {13, 16},  {24, 24},
                                         {25, 32}, {41, 48}, {64, 64}, {65, 96}, {96, 96}, {500, 96}};
    for (const auto& [px, bucket] : cases) EXPECT_EQ(icons::snap_icon_size(px), bucket) << px;
}

TEST(IconRegistry, PlainKnownNamesGetIdsInTheOrderAsked) {
    const IconFolder folder;
    CountingFactory factory;
    icons::IconRegistry registry(factory, folder.icons(), 512);
    EXPECT_EQ(registry.asset_root().back(), 's') << "the trailing separator is dropped";
    EXPECT_EQ(registry.find_icon("wide_1"), 1u);
    EXPECT_EQ(registry.find_icon("dot"), 2u);
    EXPECT_EQ(registry.find_icon("wide_1"), 1u);
    // Unknown, empty, and names that would leave the folder or add a suffix.
    for (const char* name : {"missing", "", "../outside", "dot.svg", "a/dot", "dot ", "%2e%2e/outside"}) {
        EXPECT_EQ(registry.find_icon(name), 0u) << name;
    }
    EXPECT_EQ(registry.find_icon("dot"), 2u);
    EXPECT_EQ(registry.icon_image(2, 16).state, ui2::IconState::None) << "the window's icon page is not built";
    EXPECT_EQ(factory.created, 0);
}

TEST(IconRegistry, RastersAreWhiteAtTheAskedWidth) {
    const IconFolder folder;
    CountingFactory factory;
    icons::IconRegistry registry(factory, folder.icons(), 512);
    const std::uint32_t dot = registry.find_icon("dot");
    const ui2::assets::DecodeResult raster = registry.rasterize_icon(dot, 48);
    ASSERT_TRUE(raster.ok) << raster.error;
    ASSERT_EQ(raster.image.width, 48);
    ASSERT_EQ(raster.image.height, 48);
    // The centre is filled with the current colour, drawn white for tinting.
    const std::size_t centre = (24u * 48u + 24u) * 4u;
    EXPECT_EQ(std::vector<std::uint8_t>(raster.image.pixels.begin() + centre, raster.image.pixels.begin() + centre + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(raster.image.pixels[3], 0) << "the corner is outside the square";

    // The width sets the scale; the height follows the document.
    const ui2::assets::DecodeResult wide = registry.rasterize_icon(registry.find_icon("wide_1"), 24);
    ASSERT_TRUE(wide.ok) << wide.error;
    EXPECT_EQ(wide.image.width, 24);
    EXPECT_EQ(wide.image.height, 12);

    EXPECT_FALSE(registry.rasterize_icon(0, 24).ok);
    EXPECT_FALSE(registry.rasterize_icon(99, 24).ok);
    EXPECT_EQ(icons::rasterize_icon_svg("<svg/>", 6, 0).error, "non-positive icon size");
    EXPECT_EQ(factory.created, 0);
}

TEST(IconRegistry, UnreadableIconGivesNoRaster) {
    const IconFolder folder;
    CountingFactory factory;
    icons::IconRegistry registry(factory, folder.icons(), 512);
    // The name exists, as a folder: known, but it has no text.
    const std::uint32_t id = registry.find_icon("folder");
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(registry.rasterize_icon(id, 24).ok);
    EXPECT_FALSE(registry.rasterize_icon(id, 24).ok);
}

// A drawing that covers its whole box is shrunk inside a margin until its
// border is clear; the output keeps the asked size.
TEST(IconRaster, DrawingOnTheBorderIsShrunkInsideAMargin) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
                            R"(<rect x="1" y="1" width="22" height="22" fill="currentColor" stroke="currentColor" )"
                            R"(stroke-width="2"/></svg>)";
    const auto border_alpha = [](const ui2::assets::ImageData& image) {
        int most = 0;
        for (int x = 0; x < image.width; ++x) {
            for (const int y : {0, image.height - 1}) {
                most = std::max<int>(most, image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3]);
            }
        }
        return most;
    };
    for (const int px : {16, 32}) {
        SCOPED_TRACE(px);
        const ui2::assets::DecodeResult raster = icons::rasterize_icon_svg(svg.data(), svg.size(), px);
        ASSERT_TRUE(raster.ok) << raster.error;
        EXPECT_EQ(raster.image.width, px);
        EXPECT_EQ(raster.image.height, px);
        EXPECT_LE(border_alpha(raster.image), 191);
        const std::size_t centre = (static_cast<std::size_t>(px / 2) * px + px / 2) * 4;
        EXPECT_EQ(raster.image.pixels[centre + 3], 255);
    }
    // Below 8 pixels there is one attempt: the border stays covered.
    const ui2::assets::DecodeResult tiny = icons::rasterize_icon_svg(svg.data(), svg.size(), 6);
    ASSERT_TRUE(tiny.ok) << tiny.error;
    EXPECT_GT(border_alpha(tiny.image), 191);
}

}  // namespace
