#include "app/bootstrap/icon_registry.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/log_message.hpp"

namespace {

namespace icons = app::icons;

// Counts what it is asked for; the registry must not upload on its own.
class CountingFactory final : public ui2::ITextureFactory {
public:
    // The count is what matters here, not the empty handle: tests compare created with 0 after
    // finding and rasterizing icons, since neither step may upload a texture.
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
    // The process id keeps test programs that run side by side apart. Two of these objects in one
    // process would share the folder, and the first destructor would delete the files of the
    // other, so a test holds one at a time.
    IconFolder() : root_(std::filesystem::temp_directory_path() / ("korvane-icons-" + std::to_string(::getpid()))) {
        // Makes the root and the icons folder along the way, which the writes below rely on: a
        // file stream does not create missing folders.
        std::filesystem::create_directories(root_ / "icons" / "folder.svg");
        // The square spans 4 to 20 of 24 units. Drawn 48 pixels wide it covers 8 to 40, so pixel
        // (24, 24) lies inside and pixel (0, 0) outside, which the raster test reads.
        write("icons/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
              R"(<rect x="4" y="4" width="16" height="16" fill="currentColor"/></svg>)");
        // Twice as wide as high and without a viewBox, so the raster's height has to come from the
        // width and height attributes.
        write("icons/wide_1.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="24"><rect width="48" height="24" fill="red"/></svg>)");
        // This file really exists one level above the icons folder. A lookup of "../outside" that
        // gives 0 is therefore refused for its name, not because nothing is there.
        write("outside.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"/>)");
    }
    ~IconFolder() { std::filesystem::remove_all(root_); }
    // Ends in a slash on purpose, so that the registry has a trailing separator to drop.
    std::string icons() const { return (root_ / "icons").string() + "/"; }

private:
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete before anything reads it.
    void write(const char* name, const char* text) { std::ofstream(root_ / name) << text; }
    std::filesystem::path root_;
};

TEST(IconSizes, SnappedUpToTheNextBucket) {
    // A size goes to the smallest bucket that is not below it: 12 stays 12, 13 becomes 16 and 41
    // becomes 48. Zero and negative sizes give 0, and sizes past the largest bucket stay at 96.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0},   {1, 12},  {12, 12}, {13, 16},  {24, 24},
                                         {25, 32}, {41, 48}, {64, 64}, {65, 96}, {96, 96}, {500, 96}};
    for (const auto& [px, bucket] : cases) EXPECT_EQ(icons::snap_icon_size(px), bucket) << px;
}

// Ids count from 1 in the order in which names are first found, so wide_1 gets 1 although dot was
// written first. Asking again returns the same id, and 0 means no icon.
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
    // The index is row 24, column 24 of a 48-pixel row at four bytes each: (24 * 48 + 24) * 4 =
    // 4704. The extra parentheses around the expected vector keep the macro from taking its commas
    // as argument separators.
    EXPECT_EQ(std::vector<std::uint8_t>(raster.image.pixels.begin() + centre, raster.image.pixels.begin() + centre + 4),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(raster.image.pixels[3], 0) << "the corner is outside the square";

    // The width sets the scale; the height follows the document.
    const ui2::assets::DecodeResult wide = registry.rasterize_icon(registry.find_icon("wide_1"), 24);
    ASSERT_TRUE(wide.ok) << wide.error;
    // A 48 x 24 drawing at a width of 24 is scaled by one half, which makes it 12 high.
    EXPECT_EQ(wide.image.width, 24);
    EXPECT_EQ(wide.image.height, 12);

    // Id 0 is the "no icon" value and 99 was never handed out; both come back as a failed result
    // instead of an empty image.
    EXPECT_FALSE(registry.rasterize_icon(0, 24).ok);
    EXPECT_FALSE(registry.rasterize_icon(99, 24).ok);
    // Here 6 is the length of the text and 0 the pixel size, so this is the size check and not a
    // parse error.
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
    // Asked a second time because a failed read must not be remembered as a usable icon.
    EXPECT_FALSE(registry.rasterize_icon(id, 24).ok);
}

// A drawing that covers its whole box is shrunk inside a margin until its
// border is clear; the output keeps the asked size.
TEST(IconRaster, DrawingOnTheBorderIsShrunkInsideAMargin) {
    // The rectangle runs from 1 to 23 and its stroke of 2 is centred on that edge, so the paint
    // reaches from 0 to 24, the whole box.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
                            R"(<rect x="1" y="1" width="22" height="22" fill="currentColor" stroke="currentColor" )"
                            R"(stroke-width="2"/></svg>)";
    // Gives the highest alpha in the top and bottom rows. The drawing is a centred square, so
    // these rows speak for the side columns too. The explicit int lets std::max compare an int
    // with a byte.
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
        // 191 of 255 is about three quarters covered, the most a border pixel may keep here. The
        // 6-pixel raster below is held against the same number from the other side.
        EXPECT_LE(border_alpha(raster.image), 191);
        // For 16 pixels this is row 8, column 8: (8 * 16 + 8) * 4 = 544. The middle has to stay
        // opaque, so a raster that merely faded to clear its border would fail.
        const std::size_t centre = (static_cast<std::size_t>(px / 2) * px + px / 2) * 4;
        EXPECT_EQ(raster.image.pixels[centre + 3], 255);
    }
    // Below 8 pixels there is one attempt: the border stays covered.
    const ui2::assets::DecodeResult tiny = icons::rasterize_icon_svg(svg.data(), svg.size(), 6);
    ASSERT_TRUE(tiny.ok) << tiny.error;
    EXPECT_GT(border_alpha(tiny.image), 191);
}


// Hands out numbered textures and keeps the last page it was given.
class PageFactory final : public ui2::ITextureFactory {
public:
    // The handle's index is the number of uploads so far. The first page is texture 1, so a
    // destroyed list of {1} shows that exactly the first page was released. The copy of the image
    // lets a test compare pixels after the upload.
    ui2::TextureHandle create_texture(const ui2::assets::ImageData& image) override {
        last_page = image;
        ++created;
        return ui2::TextureHandle{static_cast<std::uint32_t>(created), 1};
    }
    void destroy_texture(ui2::TextureHandle handle) override { destroyed.push_back(handle.index); }
    int created = 0;
    std::vector<std::uint32_t> destroyed;
    ui2::assets::ImageData last_page;
};

// Collects the warnings written while it lives.
class LogLines {
public:
    // The sink writes through this, so the object has to stay where it is. A copy would have its
    // own lines, while the sink kept filling the first object's, and the copy's destructor would
    // remove the sink early. Hence the deleted copy operations.
    LogLines() {
        app::set_log_sink([this](int level, const std::string& text) {
            if (level == app::kLogWarn) lines_.push_back(text);
        });
    }
    // Replaces the sink before lines_ is destroyed; otherwise the next message would be written
    // into a dead object.
    ~LogLines() { app::set_log_sink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    // Counts lines that contain the text, not occurrences, so a line with two matches counts once.
    // A short part such as "IconRegistry" matches warnings about different icons.
    int count(std::string_view part) const {
        return static_cast<int>(
            std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

private:
    std::vector<std::string> lines_;
};

// Square icons i0 … i9 and a few the warm-up asks for; "tall" is twice as
// high as wide, "broken" is no SVG.
class SquareIcons {
public:
    SquareIcons()
        : root_(std::filesystem::temp_directory_path() / ("korvane-square-icons-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        // The ring has radius 8 and a stroke of 2, so it reaches from 3 to 21 of 24 units and
        // stays clear of the border. Its open middle and outer corners give the pixel comparison
        // something to tell apart.
        constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" )"
                                        R"(viewBox="0 0 24 24"><circle cx="12" cy="12" r="8" fill="none" )"
                                        R"(stroke="currentColor" stroke-width="2"/></svg>)";
        for (int i = 0; i < 10; ++i) write("i" + std::to_string(i), kSquare);
        for (const char* name : {"plus", "folder"}) write(name, kSquare);
        write("tall", R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="48"><rect x="4" y="4" )"
                      R"(width="16" height="40" fill="currentColor"/></svg>)");
        write("broken", "this is no drawing");
    }
    ~SquareIcons() { std::filesystem::remove_all(root_); }
    std::string folder() const { return root_.string(); }

private:
    void write(const std::string& name, const char* text) { std::ofstream(root_ / (name + ".svg")) << text; }
    std::filesystem::path root_;
};

// The icons, and a factory that keeps the pages built.
class IconPage : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so files, upload count and released textures
    // start fresh. A registry made in a test body is destroyed before this factory, which it goes
    // on using after its construction.
    const SquareIcons folder;
    PageFactory factory;
};

// This is more than a look: icon_image counts as a draw, so a cached image becomes the most
// recently used and a missing one is queued. Checks that must not disturb that order ask the atlas
// for the region instead.
bool packed(icons::IconRegistry& registry, std::uint32_t id, int size) {
    return registry.icon_image(id, size).state == ui2::IconState::AtlasRegion;
}

TEST_F(IconPage, AMissingImageIsQueuedOnceAndPackedIntoTheRegionOfItsName) {
    icons::IconRegistry registry(factory, folder.folder(), 512);
    const std::uint32_t id = registry.find_icon("i0");
    ASSERT_EQ(id, 1u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(registry.icon_image(id, 16).state, ui2::IconState::None);
    EXPECT_EQ(registry.pending_count(), 1u) << "asked three times before a frame, queued once";
    EXPECT_EQ(factory.created, 0) << "drawing never builds the page";

    ASSERT_TRUE(registry.pack_pending(4));
    EXPECT_EQ(factory.created, 1);
    const ui2::IconImage image = registry.icon_image(id, 16);
    EXPECT_EQ(image.state, ui2::IconState::AtlasRegion);
    EXPECT_EQ(image.texture.index, 1u);
    EXPECT_EQ(image.tint, glm::vec4(1.0f));
    const ui2::AtlasRegion* region = registry.atlas().find_region("1@16");
    ASSERT_NE(region, nullptr);
    // The uv value holds the left, top, right and bottom edges as fractions of the page, while the
    // region stores a corner and an extent.
    EXPECT_EQ(image.uv, glm::vec4(region->u, region->v, region->u + region->width, region->v + region->height));
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(image.uv[i], 0.0f);
        EXPECT_LE(image.uv[i], 1.0f);
    }
    // The used area counts the pixels of the image itself, 256 here, with no margin added.
    EXPECT_EQ(registry.used_area(), 16 * 16);
    EXPECT_FALSE(registry.pack_pending(4)) << "nothing is left to pack";

    // The page holds the icon's raster where its region says.
    const ui2::assets::DecodeResult raster = registry.rasterize_icon(id, 16);
    ASSERT_TRUE(raster.ok);
    const ui2::assets::ImageData& page = factory.last_page;
    // The region's corner is a fraction of the page. Multiplying by the page size gives the pixel,
    // and rounding removes the floating-point error that plain truncation could turn into a shift
    // by one.
    const int left = static_cast<int>(std::lround(region->u * page.width));
    const int top = static_cast<int>(std::lround(region->v * page.height));
    int worst = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::size_t at = (static_cast<std::size_t>(top + y) * page.width + left + x) * 4 + 3;
            const std::size_t own = (static_cast<std::size_t>(y) * 16 + x) * 4 + 3;
            worst = std::max(worst, std::abs(page.pixels[at] - raster.image.pixels[own]));
        }
    }
    // Up to 8 levels of difference per pixel are accepted. An image placed a few pixels off would
    // compare ring with background and miss by far more.
    EXPECT_LE(worst, 8);
}

TEST_F(IconPage, SizesTimesTheDisplayScaleSnapToBuckets) {
    struct Case {
        float scale;
        int size;
        const char* name;  // "<id>@<bucket>"
    };
    // The size is multiplied by the scale before it is snapped: 14 x 1.5 = 21 gives 24, 10 x 1.25
    // = 12.5 gives 16, and 48 x 2 = 96 stays 96. Sizes of 97 and 200 are held at 96.
    const Case cases[] = {{1.0f, 1, "1@12"},  {1.0f, 12, "1@12"}, {1.0f, 13, "1@16"}, {1.0f, 16, "1@16"},
                          {1.0f, 65, "1@96"}, {1.0f, 97, "1@96"}, {1.0f, 200, "1@96"}, {1.5f, 14, "1@24"},
                          {1.25f, 10, "1@16"}, {2.0f, 48, "1@96"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at scale " << c.scale);
        // Each case gets its own registry, so the icon's id is 1 every time and an image packed by
        // an earlier case cannot satisfy the lookup.
        PageFactory case_factory;
        icons::IconRegistry registry(case_factory, folder.folder(), 512);
        registry.set_scale(c.scale);
        const std::uint32_t id = registry.find_icon("i0");
        registry.icon_image(id, c.size);
        ASSERT_TRUE(registry.pack_pending(4));
        EXPECT_NE(registry.atlas().find_region(c.name), nullptr);
        EXPECT_TRUE(packed(registry, id, c.size));
    }
    icons::IconRegistry registry(factory, folder.folder(), 512);
    const std::uint32_t id = registry.find_icon("i0");
    // These requests must be refused before the queue, not just answered with None: the pending
    // count after all four of them is still 0.
    for (const int size : {0, -4}) EXPECT_EQ(registry.icon_image(id, size).state, ui2::IconState::None);
    EXPECT_EQ(registry.icon_image(0, 16).state, ui2::IconState::None);
    EXPECT_EQ(registry.icon_image(7, 16).state, ui2::IconState::None) << "an id never handed out";
    EXPECT_EQ(registry.pending_count(), 0u);
}

TEST_F(IconPage, PackingTakesUpToTheLimitAndFailuresDoNotCount) {
    icons::IconRegistry registry(factory, folder.folder(), 512);
    for (int i = 0; i < 10; ++i) registry.icon_image(registry.find_icon("i" + std::to_string(i)), 16);
    EXPECT_FALSE(registry.pack_pending(0));
    EXPECT_EQ(registry.pending_count(), 10u);
    EXPECT_TRUE(registry.pack_pending(4));
    EXPECT_EQ(registry.pending_count(), 6u);
    EXPECT_EQ(factory.created, 1) << "one page build per batch";

    const LogLines log;
    const std::uint32_t broken = registry.find_icon("broken");
    registry.icon_image(broken, 16);
    registry.pack_pending(6);  // the six before it
    EXPECT_FALSE(registry.pack_pending(4)) << "only a failure was left";
    EXPECT_EQ(log.count("IconRegistry: cannot rasterize 'broken' at 16px: "), 1);
    // The failed image has left the queue and was not marked as bad, so this request queues it
    // again and the next pack tries and warns again.
    registry.icon_image(broken, 16);
    EXPECT_FALSE(registry.pack_pending(4));
    EXPECT_EQ(log.count("cannot rasterize 'broken'"), 2) << "written on every attempt";
    EXPECT_FALSE(packed(registry, broken, 16));
}

TEST_F(IconPage, NamesAndSourcesAreReportedOnce) {
    icons::IconRegistry registry(factory, folder.folder(), 512);
    const LogLines log;
    EXPECT_EQ(registry.find_icon(""), 0u);
    EXPECT_EQ(log.count("IconRegistry"), 0) << "the empty name is no icon";
    // The warning belongs to the first lookup of a name; later lookups still return 0 but write
    // nothing. The same holds for a name that is refused for its form.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(registry.find_icon("missing"), 0u);
    EXPECT_EQ(log.count("IconRegistry: unknown icon id 'missing' (no " + folder.folder() + "/missing.svg)"), 1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(registry.find_icon("../i0"), 0u);
    EXPECT_EQ(log.count("'../i0'"), 1);

    // Known when asked for, gone before it is read: one report of the source.
    std::filesystem::copy_file(folder.folder() + "/i0.svg", folder.folder() + "/fleeting.svg");
    // The lookup needs the file to exist but does not keep its text, which is read when the image
    // is packed. Removing the file in between reaches the read failure.
    const std::uint32_t fleeting = registry.find_icon("fleeting");
    std::filesystem::remove(folder.folder() + "/fleeting.svg");
    for (int i = 0; i < 2; ++i) {
        registry.icon_image(fleeting, 16);
        EXPECT_FALSE(registry.pack_pending(4));
    }
    // Two attempts give one line about the source but two about the raster, because the read
    // failure is reported once per icon and the raster failure per attempt.
    EXPECT_EQ(log.count("IconRegistry: cannot read '" + folder.folder() + "/fleeting.svg'"), 1);
    EXPECT_EQ(log.count("cannot rasterize 'fleeting' at 16px"), 2);
}

TEST_F(IconPage, DisplayScaleSizesThePageAndDropsEveryImage) {
    struct Case {
        int base;
        float scale;
        int side, budget;
    };
    // The budget is 60 percent of the page's pixels, cut to a whole number: 512 x 512 = 262144
    // gives 157286, and 64 x 64 = 4096 gives 2457. The page therefore fills up by budget before
    // its area is used up.
    const Case cases[] = {{512, 0.5f, 512, 157286},   {512, 1.0f, 512, 157286},    {512, 2.0f, 1024, 629145},
                          {512, 2.5f, 1536, 1415577}, {512, 3.5f, 2048, 2516582},  {512, 40.0f, 2048, 2516582},
                          {1536, 2.0f, 1536, 1415577}, {4096, 3.0f, 4096, 10066330}, {64, 1.0f, 64, 2457}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " at scale " << c.scale);
        PageFactory case_factory;
        icons::IconRegistry registry(case_factory, folder.folder(), c.base);
        registry.set_scale(c.scale);
        EXPECT_EQ(registry.atlas_size(), c.side);
        EXPECT_EQ(registry.capacity(), c.budget);
    }

    icons::IconRegistry registry(factory, folder.folder(), 512);
    const std::uint32_t a = registry.find_icon("i0");
    const std::uint32_t b = registry.find_icon("i1");
    registry.icon_image(a, 16);
    registry.pack_pending(4);
    registry.icon_image(b, 16);  // still queued when the scale changes
    // The current scale, zero, a negative, NaN and infinity are all ignored. Treating one of them
    // as a change would empty the page.
    for (const float same : {1.0f, 0.0f, -2.0f, std::nanf(""), INFINITY}) {
        registry.set_scale(same);
        EXPECT_TRUE(packed(registry, a, 16)) << same << " changes nothing";
    }
    // The one left is b: an ignored scale leaves the queue alone as well as the page.
    EXPECT_EQ(registry.pending_count(), 1u);

    registry.set_scale(2.0f);
    EXPECT_EQ(registry.scale(), 2.0f);
    EXPECT_EQ(registry.pending_count(), 0u);
    EXPECT_EQ(registry.used_area(), 0);
    EXPECT_EQ(registry.atlas().page_size(), 1024);
    EXPECT_EQ(factory.destroyed, (std::vector<std::uint32_t>{1})) << "the old page is released";
    EXPECT_FALSE(packed(registry, a, 16)) << "the next draw queues it again";
    ASSERT_TRUE(registry.pack_pending(4));
    // The draw size is still 16, but 16 x 2 = 32 puts it in another bucket and so under another
    // region name.
    EXPECT_NE(registry.atlas().find_region("1@32"), nullptr);
    EXPECT_TRUE(packed(registry, a, 16));
}

// A 64-pixel page keeps a budget of 2457 pixels: four images of 24 x 24.
TEST_F(IconPage, TheLeastRecentlyDrawnImagesMakeRoom) {
    icons::IconRegistry registry(factory, folder.folder(), 64);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(registry.find_icon("i" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) registry.icon_image(ids[i], 24);
    ASSERT_TRUE(registry.pack_pending(4));
    // Four images take 4 x 576 = 2304 of the 2457 pixels; a fifth would need 2880, so the next one
    // has to push something out.
    EXPECT_EQ(registry.used_area(), 4 * 576);
    EXPECT_TRUE(packed(registry, ids[0], 24));  // drawn again: the most recent now

    registry.icon_image(ids[4], 24);
    ASSERT_TRUE(registry.pack_pending(4));
    EXPECT_EQ(registry.used_area(), 4 * 576);
    // Image 0 was drawn again, which left 1 as the oldest, so 1 made way for 4. The atlas is asked
    // directly because packed() would itself reorder the images and queue the missing one.
    const bool expected[] = {true, false, true, true, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(registry.atlas().find_region(std::to_string(ids[i]) + "@24") != nullptr, expected[i]) << i;
    }

    // A batch never evicts its own images: the fifth of a batch has no room,
    // is dropped and reported once, and is packed when asked for again.
    const LogLines log;
    // The first round packs 5 to 8 and drops 9 with a warning. The second packs 0 to 3 in their
    // place and drops 9 again, this time without a line, so the count below is 1.
    for (const int first : {5, 0}) {
        SCOPED_TRACE(first);
        for (int i = first; i < first + 4; ++i) registry.icon_image(ids[i], 24);
        registry.icon_image(ids[9], 24);
        ASSERT_TRUE(registry.pack_pending(5));
        for (int i = first; i < first + 4; ++i) EXPECT_TRUE(packed(registry, ids[i], 24)) << i;
        EXPECT_EQ(registry.used_area(), 4 * 576);
        EXPECT_EQ(registry.atlas().find_region(std::to_string(ids[9]) + "@24"), nullptr);
    }
    EXPECT_EQ(log.count("IconRegistry: no room for 'i9' at 24px beside its batch; it is packed on a later request"), 1);
    EXPECT_EQ(registry.pending_count(), 0u);
    // This check is also the new request: it queues image 9, which is alone in its batch and may
    // now evict one of the others.
    EXPECT_FALSE(packed(registry, ids[9], 24));
    ASSERT_TRUE(registry.pack_pending(1));
    EXPECT_TRUE(packed(registry, ids[9], 24));
    EXPECT_EQ(registry.used_area(), 4 * 576);
}

// 40 + 24 pixels do not sit side by side on a 64-pixel page, nor one above
// the other, though their area fits the budget.
TEST(IconCacheKeys, BucketsKeysNamesAndPageSides) {
    const IconFolder folder;
    CountingFactory factory;
    icons::IconRegistry registry(factory, folder.icons(), 512);
    struct Bucket {
        float scale;
        int size, bucket;
    };
    // One registry serves all rows because the bucket depends on the scale and size alone. 20 x
    // 1.5 = 30 gives 32, 40 x 3 = 120 is held at 96, and 1 x 0.5 still gives the smallest bucket,
    // not 0.
    const Bucket buckets[] = {{1.5f, 20, 32}, {1.0f, 100, 96}, {1.0f, 7, 12}, {1.0f, 0, 0},  {1.0f, -5, 0},
                              {1.5f, 8, 12},  {1.25f, 15, 20}, {1.25f, 2, 12}, {3.0f, 40, 96}, {0.5f, 1, 12}};
    for (const Bucket& b : buckets) {
        registry.set_scale(b.scale);
        EXPECT_EQ(registry.size_bucket(b.size), b.bucket) << b.size << " at " << b.scale;
    }
    // The id fills the upper 32 bits and the bucket the lower 32, so id 3 at 32 pixels is
    // 0x300000020. The largest id below shows that the id is widened before it is shifted.
    EXPECT_EQ(icons::IconRegistry::icon_key(3, 32), (std::uint64_t{3} << 32) | 32u);
    EXPECT_EQ(icons::IconRegistry::icon_key(0xFFFFFFFFu, 96) >> 32, 0xFFFFFFFFu);

    const std::uint32_t dot = registry.find_icon("dot");
    EXPECT_EQ(registry.icon_name(dot), "dot");
    EXPECT_EQ(registry.icon_name(0), "");
    EXPECT_EQ(registry.icon_name(dot + 1), "") << "an id never handed out";

    struct Side {
        int base;
        float scale;
        int side;
    };
    // The side is the base times a whole factor: the scale rounded up, reduced while the product
    // passes 2048, but at least 1. 512 at 2.5 takes 3 and gives 1536; 700 at 3.0 would be 2100, so
    // it takes 2 and gives 1400; 4096 keeps its own size. A base of 0 counts as 1.
    const Side sides[] = {{512, 1.0f, 512},    {512, 1.25f, 1024}, {512, 1.5f, 1024},  {512, 2.5f, 1536},
                          {512, 4.0f, 2048},   {512, 9.0f, 2048},  {512, 0.25f, 512},  {512, std::nanf(""), 512},
                          {700, 2.0f, 1400},   {700, 3.0f, 1400},  {4096, 3.0f, 4096}, {0, 2.0f, 2}};
    for (const Side& c : sides) {
        EXPECT_EQ(icons::IconRegistry::atlas_size_for(c.base, c.scale), c.side) << c.base << " at " << c.scale;
    }
}

// Four 24-pixel images fill a 64-pixel page's capacity of 2457. Drawn in
// the order 0 1 2 3 and then 0 again, 1 is the coldest.
TEST_F(IconPage, MakingRoomEvictsFromTheColdEndButNeverAKeptKey) {
    using Registry = icons::IconRegistry;
    // Packs images 0 to 3, which get ids 1 to 4 in a new registry, and then draws id 1, that is
    // image 0, once more. From cold to recent the order is then 1, 2, 3, 0.
    const auto fill = [&](Registry& registry, std::vector<std::uint64_t>& keys) {
        keys.clear();
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t id = registry.find_icon("i" + std::to_string(i));
            registry.icon_image(id, 24);
            keys.push_back(Registry::icon_key(id, 24));
        }
        ASSERT_TRUE(registry.pack_pending(4));
        ASSERT_TRUE(packed(registry, 1, 24));
    };
    // Takes the id back out of the key's upper half and asks the atlas, so that looking does not
    // change the order being tested. The size is fixed at 24, as in fill.
    const auto cached = [](const Registry& registry, std::uint64_t key) {
        return registry.atlas().find_region(std::to_string(key >> 32) + "@24") != nullptr;
    };
    struct Case {
        const char* name;
        int area;
        std::vector<int> keep;  // image numbers
        bool room;
        std::vector<int> left;
    };
    // 2304 of 2457 pixels are taken, so 153 are free: 150 fits at once and 576 costs one image.
    // With 1 and 2 kept, 3 is the coldest one allowed to go. A request that cannot be met still
    // evicts what is not kept before the answer is false.
    const Case cases[] = {
        {"fits already", 150, {}, true, {0, 1, 2, 3}},
        {"coldest first", 576, {}, true, {0, 2, 3}},
        {"kept ones are passed over", 576, {1, 2}, true, {0, 1, 2}},
        {"down to the kept ones", 2457, {0}, false, {0}},
        {"all kept", 600, {0, 1, 2, 3}, false, {0, 1, 2, 3}},
        {"more than the page", 5000, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFactory case_factory;
        Registry registry(case_factory, folder.folder(), 64);
        std::vector<std::uint64_t> keys;
        fill(registry, keys);
        std::vector<std::uint64_t> keep;
        for (const int i : c.keep) keep.push_back(keys[i]);
        EXPECT_EQ(registry.make_room(c.area, keep.data(), keep.size()), c.room);
        std::vector<int> left;
        for (int i = 0; i < 4; ++i) {
            if (cached(registry, keys[i])) left.push_back(i);
        }
        EXPECT_EQ(left, c.left);
        // Area and entry count are checked beside the regions, because an eviction has to update
        // all three together.
        EXPECT_EQ(registry.used_area(), static_cast<int>(c.left.size()) * 576);
        EXPECT_EQ(registry.entry_count(), c.left.size());
    }

    // Keys that are not cached change nothing.
    Registry registry(factory, folder.folder(), 64);
    std::vector<std::uint64_t> keys;
    fill(registry, keys);
    // Id 1 exists but not at 16 pixels, id 9 was never handed out, and key 0 is id 0 at size 0.
    registry.evict(Registry::icon_key(1, 16));
    registry.touch(Registry::icon_key(9, 24));
    registry.evict(0);
    EXPECT_EQ(registry.entry_count(), 4u);
    EXPECT_EQ(registry.used_area(), 4 * 576);
    // A touch makes 1 the most recent: 2 is evicted in its place.
    registry.touch(keys[1]);
    // After the touch the order is 2, 3, 0, 1. Nothing is to be kept, so the key list is null with
    // a count of 0.
    EXPECT_TRUE(registry.make_room(576, nullptr, 0));
    EXPECT_FALSE(cached(registry, keys[2]));
    EXPECT_TRUE(cached(registry, keys[1]));
}

// An image evicted behind the page's back is no longer handed out once the
// images are refreshed; the next draw queues it again.
TEST_F(IconPage, RefreshedImagesFollowThePage) {
    icons::IconRegistry registry(factory, folder.folder(), 512);
    const std::uint32_t id = registry.find_icon("i0");
    registry.icon_image(id, 16);
    ASSERT_TRUE(registry.pack_pending(4));
    registry.rebuild_atlas();
    EXPECT_EQ(factory.destroyed, (std::vector<std::uint32_t>{1})) << "the old page is released";
    EXPECT_TRUE(packed(registry, id, 16)) << "until the images are refreshed";
    registry.refresh_images();
    EXPECT_FALSE(packed(registry, id, 16));
    // The failed check just above was the draw that queued it.
    EXPECT_EQ(registry.pending_count(), 1u);
    ASSERT_TRUE(registry.pack_pending(4));
    EXPECT_TRUE(packed(registry, id, 16));
}

TEST_F(IconPage, ABatchThePageCannotHoldIsDroppedAndPackedLater) {
    icons::IconRegistry registry(factory, folder.folder(), 64);
    const std::uint32_t big = registry.find_icon("i0");
    const std::uint32_t small = registry.find_icon("i1");
    const LogLines log;
    registry.icon_image(big, 40);
    // Their area, 1600 + 576 = 2176, is within the budget of 2457, so the budget lets both into
    // one batch. Side by side they need 40 + 24 = 64 pixels, the whole side of the page with
    // nothing left over, and placing them fails.
    registry.icon_image(small, 24);
    // True does not mean that the asked images are on the page: here the whole batch was dropped
    // and the used area is 0.
    EXPECT_TRUE(registry.pack_pending(4));
    EXPECT_EQ(log.count("IconRegistry: atlas 64x64 overflowed, evicting to recover"), 1);
    EXPECT_FALSE(packed(registry, small, 24));
    EXPECT_EQ(registry.used_area(), 0);
    // The one pending image is the small one, queued by the check two lines up; the big one was
    // not asked for again.
    EXPECT_EQ(registry.pending_count(), 1u) << "asked for again: queued";
    ASSERT_TRUE(registry.pack_pending(4));
    EXPECT_TRUE(packed(registry, small, 24));

    // Larger than the page: dropped without a word.
    const std::uint32_t tall = registry.find_icon("tall");
    // The drawing is 24 x 48, so at a width of 48 it is 96 high and cannot fit a 64-pixel page,
    // however much is evicted.
    registry.icon_image(tall, 48);
    EXPECT_FALSE(registry.pack_pending(4));
    EXPECT_TRUE(packed(registry, small, 24)) << "nothing was evicted for it";
    EXPECT_EQ(log.count("'tall'"), 0);
}

TEST_F(IconPage, WarmUpPacksEachGroupOnceAtTheScale) {
    icons::IconRegistry registry(factory, folder.folder(), 512);
    const LogLines log;
    registry.warm_up();
    // Only "plus" and "folder" exist here: one page build per group.
    EXPECT_EQ(factory.created, 3);
    const std::uint32_t plus = registry.find_icon("plus");
    const std::uint32_t folder_icon = registry.find_icon("folder");
    // The warm-up found "plus" first and "folder" second, so they are ids 1 and 2, and the lookups
    // above return those ids again.
    for (const char* name : {"1@16", "1@24", "1@20", "2@20", "1@12", "2@12", "2@16"}) {
        EXPECT_NE(registry.atlas().find_region(name), nullptr) << name;
    }
    EXPECT_EQ(registry.pending_count(), 0u);
    // Remembered so that the second warm-up can be shown to add no warning for the names already
    // reported.
    const int unknown = log.count("unknown icon id");
    EXPECT_EQ(log.count("unknown icon id 'maximize'"), 1) << "named twice in its group, reported once";

    registry.warm_up();
    EXPECT_EQ(factory.created, 3) << "nothing new to pack";
    EXPECT_EQ(log.count("unknown icon id"), unknown);

    registry.set_scale(2.0f);
    registry.warm_up();
    // The scale change dropped the images, so the three groups are built once more: 3 + 3 uploads.
    EXPECT_EQ(factory.created, 6);
    EXPECT_TRUE(packed(registry, plus, 22)) << "22 x 2 is bucket 48";
    EXPECT_NE(registry.atlas().find_region("1@48"), nullptr);
    EXPECT_TRUE(packed(registry, folder_icon, 10));
}

}  // namespace
