#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ui2/text/glyph_atlas.hpp"

namespace text_test {

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        // The object's address keeps folders of objects alive at the same time apart, and the seed
        // helps to separate test runs.
        path_ = std::filesystem::temp_directory_path() /
                ("korvane-text-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // Returns the full path of the new file, which is valid only while this object lives.
    std::string write(const std::string& name, const std::string& bytes) const {
        const auto p = path_ / name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the path is returned. Binary mode keeps line ends unchanged.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // Only builds the name; nothing is created.
    std::string path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// In-memory page textures that record every call.
class RecordingBackend : public ui2::text::IGlyphAtlasBackend {
public:
    struct Upload {
        ui2::TextureHandle texture;
        int x, y, width, height;
        std::vector<uint8_t> pixels;
    };

    ui2::TextureHandle create_page_texture(int width, int height) override {
        // Counts failed attempts too.
        ++create_calls;
        if (fail_create || width <= 0 || height <= 0) return {};
        // Indices start at 1 and are not reused, so a destroyed handle cannot match a later
        // texture.
        const ui2::TextureHandle h{next_index++, 1};
        live[h.index] = {width, height};
        return h;
    }
    void destroy_texture(ui2::TextureHandle texture) override {
        // Recorded even if the texture is not live, which lets a test notice a double destroy.
        destroyed.push_back(texture);
        live.erase(texture.index);
    }
    bool has_texture(ui2::TextureHandle texture) const override {
        return texture.generation == 1 && live.count(texture.index) != 0;
    }
    bool upload_region(ui2::TextureHandle texture, int x, int y, int width, int height, const void* rgba) override {
        auto it = live.find(texture.index);
        // The lookup result is tested before the size is read from it. A region may touch the page
        // edge: on a page 8 wide, x = 4 with width 4 passes and x = 5 does not.
        if (fail_upload || it == live.end() || texture.generation != 1 || width <= 0 || height <= 0 ||
            rgba == nullptr || x < 0 || y < 0 || x + width > it->second.first || y + height > it->second.second) {
            ++failed_uploads;
            return false;
        }
        const auto* p = static_cast<const uint8_t*>(rgba);
        // Copies the pixels, so the caller may reuse its buffer. Rows are taken as tightly packed
        // at 4 bytes per pixel: a 4x6 region is 96 bytes.
        uploads.push_back({texture, x, y, width, height,
                           std::vector<uint8_t>(p, p + static_cast<std::size_t>(width) * height * 4)});
        return true;
    }

    bool fail_create = false;
    bool fail_upload = false;
    int create_calls = 0;
    int failed_uploads = 0;
    uint32_t next_index = 1;
    std::map<uint32_t, std::pair<int, int>> live;
    std::vector<ui2::TextureHandle> destroyed;
    std::vector<Upload> uploads;
};

}  // namespace text_test
