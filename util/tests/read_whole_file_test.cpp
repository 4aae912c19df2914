#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/read_whole_file.hpp"

namespace {

namespace fs = std::filesystem;
using util::FileReadError;

class ReadWholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("read-whole-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
        write("text.mmd", std::string("flowchart TD\n\0A\r\n", 17));
        write("empty.mmd", "");
        fs::create_symlink("folder", dir_ / "folder-link");
        fs::create_symlink("text.mmd", dir_ / "text-link");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(ReadWholeFile, ReadsBytesOrNamesWhyNot) {
    const struct {
        const char* name;
        FileReadError error;
        const char* message;
    } cases[] = {
        {"text.mmd", FileReadError::none, ""},
        {"text-link", FileReadError::none, ""},
        {"empty.mmd", FileReadError::none, ""},
        {"missing.mmd", FileReadError::not_found, "cannot be read: No such file or directory"},
        {"text.mmd/inner", FileReadError::not_found, "cannot be read: Not a directory"},
        {"folder", FileReadError::is_directory, "is a directory"},
        {"folder-link", FileReadError::is_directory, "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const util::FileReadResult read = util::read_whole_file(path(c.name));
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.ok(), c.error == FileReadError::none);
        EXPECT_EQ(read.message, c.message);
        if (!read.ok()) {
            EXPECT_EQ(read.bytes, "");
        }
    }
    EXPECT_EQ(util::read_whole_file(path("text.mmd")).bytes, std::string("flowchart TD\n\0A\r\n", 17));
    EXPECT_EQ(util::read_whole_file("").error, FileReadError::not_found);
}

TEST_F(ReadWholeFile, HoldsFilesAndStreamsToTheLimit) {
    EXPECT_TRUE(util::read_whole_file(path("text.mmd"), 17).ok());
    const util::FileReadResult over = util::read_whole_file(path("text.mmd"), 16);
    EXPECT_EQ(over.error, FileReadError::too_large);
    EXPECT_EQ(over.message, "is larger than 16 bytes");
    EXPECT_EQ(over.bytes, "");
    EXPECT_EQ(util::read_whole_file(path("text.mmd"), 1).message, "is larger than 1 byte");
    EXPECT_EQ(util::kMaxReadFileBytes, 33554432u);

    // A pipe has no size to look at first: the bytes read are counted.
    const auto through_pipe = [](const std::string& bytes, std::uint64_t limit) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(ends[1]);
        util::FileReadResult read = util::read_whole_file("/proc/self/fd/" + std::to_string(ends[0]), limit);
        ::close(ends[0]);
        return read;
    };
    const util::FileReadResult piped = through_pipe("gantt\n", 6);
    EXPECT_TRUE(piped.ok()) << piped.message;
    EXPECT_EQ(piped.bytes, "gantt\n");
    // Within the pipe's buffer, so the writer never waits for the reader.
    const util::FileReadResult flood = through_pipe(std::string(40000, 'x'), 32768);
    EXPECT_EQ(flood.error, FileReadError::too_large);
    EXPECT_EQ(flood.message, "is larger than 32768 bytes");

    write("big.mmd", std::string((1u << 20) + 1, 'x'));
    EXPECT_EQ(util::read_whole_file(path("big.mmd"), 1u << 20).message, "is larger than 1 MB");
}

}  // namespace
