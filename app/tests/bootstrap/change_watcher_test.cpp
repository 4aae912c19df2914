/*
 * Checks FNV-1a hashing and the watcher that notices when another program changes an open file.
 * The tests tell the watcher which text it should know, change a real temporary file, move its
 * write time by hand and then poll or tick. A poll looks at the write time first and compares
 * content hashes only when that time has moved, so the read counter shows which stage a call
 * reached. The counter and failure switch are static, and the fixture resets them before each
 * test.
 */
#include "app/bootstrap/change_watcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Fnv1a32, PublishedVectors) {
    struct Case {
        const char* bytes;
        std::uint32_t hash;
    };
    // An empty input leaves the hash at its 32-bit starting value, 2166136261, because no byte is
    // mixed in.
    const Case cases[] = {{"", 2166136261u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const Case& c : cases) EXPECT_EQ(app::fnv1a32(c.bytes), c.hash) << c.bytes;
}

// Counts reads and fails them on request, standing in for a file that
// exists but cannot be read.
struct ReaderDouble {
    static inline int reads = 0;
    static inline bool fail = false;
    static util::FileReadResult read(const std::string& path, std::uint64_t max_bytes) {
        // Counted before the failure check, so an injected failure shows up as a read too.
        ++reads;
        if (fail) return {{}, util::FileReadError::unreadable, "cannot be read: injected"};
        return util::read_whole_file(path, max_bytes);
    }
};

class ChangeWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the removal below clears what an
        // interrupted run left behind.
        dir_ = fs::temp_directory_path() / ("korvane-watch-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "doc.mmd").string();
        ReaderDouble::reads = 0;
        ReaderDouble::fail = false;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the bytes and moves the write time on by `step` seconds from
    // the last one set, so that no test waits for the clock.
    void write(const std::string& bytes) {
        // The temporary stream closes at the end of this statement, before touch() sets the time.
        // A later flush would overwrite that time.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        touch();
    }
    void touch() {
        stamp_ += std::chrono::seconds(1);
        fs::last_write_time(path_, stamp_);
    }

    fs::path dir_;
    std::string path_;
    fs::file_time_type stamp_ = fs::file_time_type::clock::now();
};

TEST_F(ChangeWatcherTest, ReportsOnlyContentChangesOfOthers) {
    write("flowchart TD\n");
    app::ExternalChangeWatcher watcher(2.0f, &ReaderDouble::read);
    watcher.watch(path_, "flowchart TD\n");
    EXPECT_FALSE(watcher.poll()) << "nothing moved";
    EXPECT_EQ(ReaderDouble::reads, 0);

    touch();
    EXPECT_FALSE(watcher.poll()) << "touched, same bytes";
    EXPECT_EQ(ReaderDouble::reads, 1);

    // The new text is announced before it reaches the disk. The next poll then sees a moved time
    // but a hash it already knows.
    watcher.note_own_write("flowchart LR\n");
    write("flowchart LR\n");
    EXPECT_FALSE(watcher.poll()) << "our own save";

    write("flowchart LR\nA-->B\n");
    EXPECT_TRUE(watcher.poll()) << "another program's change";
    EXPECT_FALSE(watcher.poll()) << "reported once";
    touch();
    EXPECT_FALSE(watcher.poll()) << "the change is the new baseline";
    EXPECT_EQ(watcher.content_hash(), app::fnv1a32("flowchart LR\nA-->B\n"));
}

TEST_F(ChangeWatcherTest, AFileThatCannotBeReadCountsAsChanged) {
    write("a");
    app::ExternalChangeWatcher watcher(2.0f, &ReaderDouble::read);
    watcher.watch(path_, "a");
    ReaderDouble::fail = true;
    touch();
    EXPECT_TRUE(watcher.poll());
    EXPECT_FALSE(watcher.poll()) << "not read again until its time moves";
    EXPECT_EQ(ReaderDouble::reads, 1);

    // A folder put in its place cannot be read either.
    ReaderDouble::fail = false;
    // With the injected failure off, this part goes through the real file reader.
    fs::remove(path_);
    fs::create_directory(path_);
    stamp_ += std::chrono::seconds(1);
    fs::last_write_time(path_, stamp_);
    EXPECT_TRUE(watcher.poll());
}

TEST_F(ChangeWatcherTest, AMissingFileIsNoChangeUntilItComesBackOtherwise) {
    app::ExternalChangeWatcher watcher(2.0f, &ReaderDouble::read);
    watcher.watch(path_, "a");  // not written yet
    EXPECT_FALSE(watcher.poll());
    write("a");
    EXPECT_FALSE(watcher.poll()) << "created with the text we know";
    // Deleting the file does not clear the known text: "b" is still compared with "a" afterwards.
    fs::remove(path_);
    EXPECT_FALSE(watcher.poll()) << "deleted";
    write("b");
    EXPECT_TRUE(watcher.poll()) << "created again with other bytes";
}

TEST_F(ChangeWatcherTest, TicksCheckOncePerInterval) {
    write("a");
    app::ExternalChangeWatcher watcher(2.0f, &ReaderDouble::read);
    EXPECT_FALSE(watcher.tick(0.0f)) << "no path";
    EXPECT_EQ(watcher.countdown(), 2.0f);
    watcher.watch(path_, "a");
    EXPECT_EQ(watcher.countdown(), 2.0f) << "watch keeps the countdown";
    EXPECT_FALSE(watcher.tick(0.0f));
    write("changed");
    // Four ticks of 0.5 use up the 2.0 interval, leaving 1.5, 1.0, 0.5 and 0. Only the fourth
    // polls and reads, and the countdown then starts again at 2.0.
    const bool expected[] = {false, false, false, true};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(watcher.tick(0.5f), expected[i]);
        EXPECT_EQ(ReaderDouble::reads, expected[i] ? 1 : 0);
    }
    EXPECT_EQ(watcher.countdown(), 2.0f);
}

}  // namespace
