/*
 * Runs the file system class against real files in a scratch directory that is made anew for each
 * test. It covers reading, writing through a temporary file, creating and listing directories, and
 * the paths taken from the process. Failures are expected as statuses and messages, and an error
 * string passed in must stay untouched on success. One test swaps in a failing rename to reach a
 * path that ordinary files would not trigger.
 */
#include "ui2/infra/sdl2/file_system.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace stdfs = std::filesystem;
using ui2::fs::FsStatus;
using ui2::infra::sdl2::SDL2FileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and tests apart.
        root_ = stdfs::temp_directory_path() / ("korvane-fs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run with the same process id would upset the tests that compare
        // whole directory listings.
        stdfs::remove_all(root_);
        stdfs::create_directories(root_);
    }
    void TearDown() override { stdfs::remove_all(root_); }

    std::string path(const std::string& name) const { return (root_ / name).string(); }
    // Creates or overwrites a file and returns its full path, so a call can stand directly in an
    // argument. The stream is a temporary and is closed before the path is returned.
    std::string put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
        return path(name);
    }
    static std::string text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    // The iteration order is unspecified, so comparing this with a fixed list works only while at
    // most one entry is expected.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : stdfs::directory_iterator(root_)) out.push_back(e.path().filename().string());
        return out;
    }

    stdfs::path root_;
    SDL2FileSystem fs_;
};

TEST_F(FileSystemTest, ReadsWholeFilesAndClassifiesFailures) {
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // end after x. A reader that treated the data as C text would fail here.
    const ui2::fs::ReadFileResult full = fs_.read_file(put("a.bin", std::string("x\0y", 3)));
    EXPECT_EQ(full.status, FsStatus::Ok);
    EXPECT_EQ(text(full.bytes), std::string("x\0y", 3));
    EXPECT_TRUE(full.message.empty());

    const ui2::fs::ReadFileResult empty = fs_.read_file(put("empty", ""));
    // An empty file is a success, so callers must look at the status and not at the size to detect
    // failure.
    EXPECT_EQ(empty.status, FsStatus::Ok);
    EXPECT_TRUE(empty.bytes.empty());

    const ui2::fs::ReadFileResult missing = fs_.read_file(path("missing"));
    EXPECT_EQ(missing.status, FsStatus::NotFound);
    EXPECT_FALSE(missing.message.empty());
    EXPECT_TRUE(missing.bytes.empty());

    // A directory opens for reading and reports a huge size; it must not be allocated.
    stdfs::create_directory(path("dir"));
    const ui2::fs::ReadFileResult dir = fs_.read_file(path("dir"));
    EXPECT_EQ(dir.status, FsStatus::IoError);
    EXPECT_EQ(dir.message, "Is a directory: " + path("dir"));
    EXPECT_TRUE(dir.bytes.empty());

    EXPECT_TRUE(fs_.file_exists(path("a.bin")));
    EXPECT_FALSE(fs_.file_exists(path("missing")));
}

TEST_F(FileSystemTest, WritesThroughATemporaryFile) {
    std::string error = "untouched";
    ASSERT_TRUE(fs_.write_file(path("out"), {'a', 'b'}, &error));
    EXPECT_EQ(text(fs_.read_file(path("out")).bytes), "ab");
    // Replacing two bytes with none must leave an empty file, not the old contents.
    ASSERT_TRUE(fs_.write_file(path("out"), {}, &error));
    EXPECT_TRUE(fs_.read_file(path("out")).bytes.empty());
    EXPECT_EQ(error, "untouched");
    // Only the target is left after two writes, so no temporary file remains beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"out"});

    EXPECT_FALSE(fs_.write_file(path("no/such/out"), {'a'}, &error));
    EXPECT_EQ(error, "Failed to open file for write: " + path("no/such/out"));
    // A write does not create missing parent directories; that is left to create_directories.
    EXPECT_FALSE(stdfs::exists(path("no")));
    EXPECT_FALSE(fs_.write_file(path("no/such/out"), {'a'}, nullptr));
}

TEST_F(FileSystemTest, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile) {
    // Only rename is replaced. The temporary file is still really written, and the failure comes
    // at the last step, with the error a move between file systems would give.
    struct FailingRename : util::FileSystemCalls {
        int rename(const char*, const char*) const override {
            errno = EXDEV;
            return -1;
        }
    } calls;
    const SDL2FileSystem failing(calls);
    put("keep", "old");
    std::string error;
    EXPECT_FALSE(failing.write_file(path("keep"), {'n', 'e', 'w'}, &error));
    EXPECT_TRUE(error.starts_with("Failed to write file: " + path("keep"))) << error;
    EXPECT_EQ(text(fs_.read_file(path("keep")).bytes), "old");
    // A single entry shows that the temporary file was cleaned up after the failure.
    EXPECT_EQ(names(), std::vector<std::string>{"keep"});
}

TEST_F(FileSystemTest, CreatesDirectoryChains) {
    std::string error = "untouched";
    EXPECT_TRUE(fs_.create_directories(path("a/b/c"), &error));
    EXPECT_TRUE(fs_.is_directory(path("a/b/c")));
    // A directory that already exists counts as success.
    EXPECT_TRUE(fs_.create_directories(path("a/b"), &error));
    EXPECT_EQ(error, "untouched");

    put("file", "x");
    // One path is empty, the other runs through a regular file and so cannot become a directory.
    for (const std::string& bad : {std::string(), path("file/sub")}) {
        error.clear();
        EXPECT_FALSE(fs_.create_directories(bad, &error)) << bad;
        EXPECT_TRUE(error.starts_with("Failed to create directories: ")) << error;
        // Some reason must follow the fixed prefix; its wording is left open because it may depend
        // on the system.
        EXPECT_GT(error.size(), std::string("Failed to create directories: ").size());
    }
}

TEST_F(FileSystemTest, ListsDirectoriesFirstInByteOrder) {
    put("b.txt", "12345");
    put("A", "");
    put(".hidden", "");
    stdfs::create_directory(path("a"));
    stdfs::create_directory(path("B"));
    stdfs::create_directory_symlink(path("a"), path("link-to-a"));
    stdfs::create_symlink(path("nowhere"), path("dangling"));

    const ui2::fs::ListDirectoryResult r = fs_.list_directory(root_.string());
    ASSERT_EQ(r.status, FsStatus::Ok) << r.message;
    struct Expected {
        std::string name;
        bool is_directory;
        uint64_t size;
    };
    // Directories come first, then the rest, each part in byte order: B (0x42) before a (0x61),
    // and the dot (0x2E) before A (0x41). A link to a directory is listed as a directory, while a
    // dangling link falls among the files.
    const std::vector<Expected> expected = {
        {"B", true, 0},      {"a", true, 0},  {"link-to-a", true, 0}, {".hidden", false, 0},
        {"A", false, 0},     {"b.txt", false, 5}, {"dangling", false, 0},
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(r.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.entries[i].name, expected[i].name) << i;
        EXPECT_EQ(r.entries[i].is_directory, expected[i].is_directory) << expected[i].name;
        EXPECT_EQ(r.entries[i].size, expected[i].size) << expected[i].name;
        // A dangling link has no target to take a time from, so it reports 0 instead of failing
        // the whole listing.
        if (expected[i].name == "dangling")
            EXPECT_EQ(r.entries[i].modified, 0);
        else
            EXPECT_GT(r.entries[i].modified, 1'600'000'000) << expected[i].name;
    }
    EXPECT_TRUE(fs_.is_directory(path("link-to-a")));
    EXPECT_FALSE(fs_.is_directory(path("dangling")));
}

TEST_F(FileSystemTest, ListingFailuresComeBackAsResults) {
    stdfs::create_directory(path("empty"));
    const ui2::fs::ListDirectoryResult empty = fs_.list_directory(path("empty"));
    EXPECT_EQ(empty.status, FsStatus::Ok);
    EXPECT_TRUE(empty.entries.empty());

    struct Case {
        std::string path;
        FsStatus status;
        std::string message;
    };
    // The file is created while this table is being built, before the loop lists it. An empty path
    // is treated as not found, which leaves nothing after the colon in its message.
    const Case cases[] = {
        {put("file", "x"), FsStatus::OtherError, "Not a directory: " + path("file")},
        {path("missing"), FsStatus::NotFound, "Directory not found: " + path("missing")},
        {"", FsStatus::NotFound, "Directory not found: "},
    };
    for (const Case& c : cases) {
        const ui2::fs::ListDirectoryResult r = fs_.list_directory(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.entries.empty());
    }
}

TEST_F(FileSystemTest, WellKnownDirectories) {
    std::string error = "untouched";
    const std::string base = fs_.base_path(&error);
    // On Linux this link points to the running executable, so the base path must be its directory.
    // The trailing slash matters to callers that append names directly.
    EXPECT_EQ(base, stdfs::read_symlink("/proc/self/exe").parent_path().string() + "/");
    EXPECT_EQ(error, "untouched");

    const char* saved = std::getenv("HOME");
    // Copied because the setenv call below may invalidate the pointer; the value is needed to
    // restore HOME afterwards.
    const std::string home = saved != nullptr ? saved : "";
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(fs_.home_directory(), "/home/someone");
    ::unsetenv("HOME");
    // With HOME unset the result is empty; there is no fallback to another source.
    EXPECT_EQ(fs_.home_directory(), "");
    if (saved != nullptr) ::setenv("HOME", home.c_str(), 1);

    EXPECT_EQ(fs_.current_directory(), stdfs::current_path().string());
}

}  // namespace
