// Icon images resolved through a provider, and the context's theme record.

#include <gtest/gtest.h>

#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"

namespace {

// Notes each request and answers with a grey tint that no test passes in, so a result that kept
// the provider's tint would show.
class RecordingIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view) override { return 7; }
    ui2::IconImage icon_image(uint32_t id, int pixel_size) override {
        requests.push_back({id, pixel_size});
        ui2::IconImage image;
        image.state = ui2::IconState::Image;
        image.size = static_cast<float>(pixel_size);
        image.tint = {0.5f, 0.5f, 0.5f, 0.5f};
        return image;
    }
    std::vector<std::pair<uint32_t, int>> requests;
};

// With a null provider the fallback comes back as it is, with its own tint and not the red one
// passed in.
TEST(ResolveIconImage, WithoutProviderTheFallbackIsKept) {
    ui2::IconImage fallback;
    fallback.state = ui2::IconState::AtlasRegion;
    fallback.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    const ui2::IconImage got = ui2::resolve_icon_image(nullptr, 3, {16, 16}, {1, 0, 0, 1}, fallback);
    EXPECT_EQ(got.state, ui2::IconState::AtlasRegion);
    EXPECT_EQ(got.tint, fallback.tint);
}

TEST(ResolveIconImage, AsksAtTheSmallerSideAndReplacesTheTint) {
    struct Case {
        glm::vec2 size;
        int pixels;
    } cases[] = {{{16, 16}, 16}, {{24.5f, 30}, 25}, {{30, 12.4f}, 12}, {{0, 24}, 0}, {{-3, 24}, 0}};
    // The smaller side is rounded to the nearest pixel: 24.5 by 30 asks for 25 and 30 by 12.4 asks
    // for 12. A side of -3 becomes 0, and the provider is still asked. A new provider per case
    // keeps the request count at one.
    for (const Case& c : cases) {
        RecordingIcons icons;
        const glm::vec4 tint{1, 0, 0, 1};
        const ui2::IconImage got = ui2::resolve_icon_image(&icons, 9, c.size, tint, {});
        ASSERT_EQ(icons.requests.size(), 1u);
        EXPECT_EQ(icons.requests[0].first, 9u);
        EXPECT_EQ(icons.requests[0].second, c.pixels) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(got.tint, tint);
        EXPECT_EQ(got.state, ui2::IconState::Image);
    }
}

// Reading the theme gives a copy here. One colour is changed and the whole copy is set, so the
// other fields keep the values they had.
TEST(ContextTheme, SetThemeReplacesTheWholeRecord) {
    ui2::UIContext ctx;
    ui2::UITheme theme = ui2::context_theme(ctx);
    theme.color_separator = {0.25f, 0.5f, 0.75f, 1.0f};
    ctx.set_theme(theme);
    EXPECT_EQ(ui2::context_theme(ctx).color_separator, theme.color_separator);
}

}  // namespace
