/*
 * Checks that a font file is read whole, that a second read of the same path returns the same
 * memory, and that paths without usable content give an empty span. The inputs are a bundled font,
 * temporary files, a named pipe, a folder and a missing path.
 */
#include "ui2/text/font_file.hpp"

#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ui2/assets/asset_path.hpp"

namespace {

TEST(ReadFontFile, CachesTheBytesForTheProcess) {
    const std::string path = ui2::assets::asset_path("fonts/dejavu/DejaVuSansMono.ttf");
    const auto first = ui2::text::read_font_file(path);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first.size(), std::filesystem::file_size(path));
    EXPECT_EQ(first[0], 0x00);
    EXPECT_EQ(first[1], 0x01);
    const auto second = ui2::text::read_font_file(path);
    // Equal pointers, not just equal bytes, show that the second call did not load the file again.
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first.size(), second.size());
}

TEST(ReadFontFile, GivesTheBytesOfAFileOrAPipe) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane-font-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The length is given because the literal starts with a zero byte; without it the string would
    // be empty.
    std::string content("\0\1\0\0font", 8);
    // The cast keeps the low byte of each product, and as 7 is odd, every byte value turns up
    // among the 5000.
    for (int i = 0; i < 5000; ++i) content += static_cast<char>(i * 7);
    {
        // The unnamed streams close at the end of their statements, so both files are complete
        // before they are read.
        std::ofstream(folder / "face.ttf", std::ios::binary) << content;
        std::ofstream(folder / "empty.ttf", std::ios::binary);
    }
    const std::string pipe = (folder / "pipe.ttf").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs its own
    // thread while this one reads.
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << content; });

    const auto as_text = [](std::span<const std::uint8_t> bytes) {
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    EXPECT_EQ(as_text(ui2::text::read_font_file((folder / "face.ttf").string())), content);
    EXPECT_EQ(as_text(ui2::text::read_font_file(pipe)), content);
    writer.join();
    EXPECT_TRUE(ui2::text::read_font_file((folder / "empty.ttf").string()).empty());
    EXPECT_TRUE(ui2::text::read_font_file(folder.string()).empty());
    std::filesystem::remove_all(folder);
}

TEST(ReadFontFile, MissingFileGivesNoBytes) {
    EXPECT_TRUE(ui2::text::read_font_file("/nonexistent/korvane/font.ttf").empty());
    // Asked twice, so that a repeated request for a failed path is covered too.
    EXPECT_TRUE(ui2::text::read_font_file("/nonexistent/korvane/font.ttf").empty());
}

}  // namespace
