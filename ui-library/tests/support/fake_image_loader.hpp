#pragma once

// Test images from the data folder, a texture factory that hands out
// handles and checks their release, and an image loader without threads
// whose reads are answered at once from a table.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui2/assets/async_image_loader.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/components/image.hpp"
#include "ui2/core/context.hpp"

namespace ui2_test {

inline std::vector<uint8_t> test_image(const std::string& name) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/images/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands out handles and keeps the live ones; the calls listed fail.
class FakeTextureFactory : public ui2::ITextureFactory {
public:
    std::set<uint32_t> live;
    std::set<int> failing_calls;  // 0-based numbers of create_texture calls that fail
    std::vector<ui2::assets::ImageData> made;
    int calls = 0;

    ui2::TextureHandle create_texture(const ui2::assets::ImageData& image) override {
        if (failing_calls.count(calls++) != 0) return {};
        made.push_back(image);
        const ui2::TextureHandle t{next_++, 1};
        live.insert(t.index);
        return t;
    }
    void destroy_texture(ui2::TextureHandle t) override {
        EXPECT_EQ(live.erase(t.index), 1u) << "texture " << t.index << " destroyed twice or never made";
    }
    bool is_live(ui2::TextureHandle t) const { return live.count(t.index) != 0; }

private:
    uint32_t next_ = 100;
};

// Reads answered at once from a table; without threads the loader decodes
// while the frame hands the reads out.
struct LoaderFixture {
    std::map<std::string, ui2::assets::ReadResult> files;
    FakeTextureFactory factory;
    std::unique_ptr<ui2::AsyncImageLoader> loader;

    LoaderFixture() {
        auto read = [this](std::string path, ui2::AsyncImageLoader::ReadCompletion done) {
            const auto it = files.find(path);
            done(it != files.end() ? it->second
                                   : ui2::assets::ReadResult{ui2::assets::ReadStatus::not_found, {}, "not found"});
        };
        loader = std::make_unique<ui2::AsyncImageLoader>(factory, nullptr, 0, read, ui2::assets::SvgRasterOptions{},
                                                         ui2::AsyncImageLoader::WakeFunction{});
    }
    // A few frames of the loader, enough for a read, its decode and its upload.
    void frames(ui2::UIContext& ctx) {
        for (int i = 0; i < 3; ++i) ui2::update_image_loads(ctx, *loader);
    }
};

}  // namespace ui2_test
