/*
 * Checks a capped list of recent paths, newest first, and the text file that keeps it between
 * runs. The list tests plug in a storage held in memory, so order and capacity are tested apart
 * from the disk; the file tests work in a new temporary folder per test. Control runs the same way
 * in both: reload replaces the list by what the storage holds, add changes it in memory, and save
 * hands it back to the storage. The last tests look at the save itself, with a second link to the
 * old file and with a write that fails half way.
 */
#include "app/desktop/recent_files.hpp"

#include "util/write_file_atomic.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using app::project::FileRecentStorage;
using app::project::IRecentStorage;
using app::project::RecentFilesList;
using Paths = std::vector<std::string>;

// Gives back the constructor's list on each load, whatever was saved since. What save receives
// goes to the caller's variable, which must outlive the storage; with a null pointer it is
// dropped.
class MemoryStorage final : public IRecentStorage {
public:
    explicit MemoryStorage(Paths stored, Paths* saved = nullptr) : stored_(std::move(stored)), saved_(saved) {}
    Paths load() const override { return stored_; }
    void save(const Paths& paths) override {
        if (saved_) *saved_ = paths;
    }

private:
    Paths stored_;
    Paths* saved_;
};

// numbered(3, 2) gives "/docs/f3.md" and "/docs/f4.md".
Paths numbered(int first, int count) {
    Paths out;
    for (int i = first; i < first + count; ++i) out.push_back("/docs/f" + std::to_string(i) + ".md");
    return out;
}

struct AddCase {
    // Becomes the suffix of the test name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    Paths stored;
    // Added one after the other, so the last one ends up in front.
    Paths added;
    Paths expected;
};

class RecentAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(RecentAdd, MovesOrInsertsAtTheFront) {
    const AddCase& c = GetParam();
    RecentFilesList list(10, std::make_unique<MemoryStorage>(c.stored));
    list.reload();
    for (const std::string& path : c.added) list.add(path);
    EXPECT_EQ(list.entries(), c.expected);
}

// Does not look for a second copy of the front in the rest; the caller passes a rest without it.
Paths with_front(std::string front, Paths rest) {
    rest.insert(rest.begin(), std::move(front));
    return rest;
}

// With ten stored paths, f0 to f9, a new one makes eleven and f9 falls off the end. Adding f9
// itself drops nothing, because its old entry goes before the new one comes in and the count stays
// ten. In the last case the p at index 0 is taken out and put back in front, so the list looks
// untouched and the second p stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentAdd,
    ::testing::Values(
        AddCase{"ThirdMovesToFront", {"a", "b", "c", "d"}, {"c"}, {"c", "a", "b", "d"}},
        AddCase{"FirstStaysPut", {"a", "b"}, {"a"}, {"a", "b"}},
        AddCase{"SameTwiceKeepsOne", {}, {"x", "x"}, {"x"}},
        AddCase{"EleventhDropsOldest", numbered(0, 10), {"new"}, with_front("new", numbered(0, 9))},
        AddCase{"TenthOfFullListDropsNothing", numbered(0, 10), {"/docs/f9.md"},
                with_front("/docs/f9.md", numbered(0, 9))},
        AddCase{"CaseAndDotSlashAreOtherPaths", {"Notes.md", "notes.md"}, {"./notes.md", "NOTES.md"},
                {"NOTES.md", "./notes.md", "Notes.md", "notes.md"}},
        AddCase{"LongStoredListIsCutAtTheNextAdd", numbered(0, 15), {"new"}, with_front("new", numbered(0, 9))},
        AddCase{"OnlyTheFirstCopyIsRemoved", {"p", "q", "p"}, {"p"}, {"p", "q", "p"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentFilesList, ReloadKeepsAStoredListWholeAndSaveHandsItOver) {
    // Declared before the list, so that it outlives the storage that points to it.
    Paths saved;
    // Twelve stored entries exceed the capacity of ten: neither reload nor save cuts them, add
    // does.
    RecentFilesList list(10, std::make_unique<MemoryStorage>(numbered(0, 12), &saved));
    list.add("dropped by the reload");
    list.reload();
    EXPECT_EQ(list.entries(), numbered(0, 12));
    list.save();
    EXPECT_EQ(saved, numbered(0, 12));
}

// The argument of add may refer to an element that add itself moves. The first path is too long
// for the small string buffer, so its text lives on the heap, where a stale reference would show.
// Adding index 0 leaves the order alone; adding index 2 then brings "c" to the front.
TEST(RecentFilesList, AddingOneOfItsOwnEntries) {
    RecentFilesList list(3, std::make_unique<MemoryStorage>(Paths{"a long enough path to leave the small buffer", "b",
                                                                  "c"}));
    list.reload();
    list.add(list.entries()[0]);
    list.add(list.entries()[2]);
    EXPECT_EQ(list.entries(), (Paths{"c", "a long enough path to leave the small buffer", "b"}));
}

// A null storage is allowed: save does nothing that fails, and reload still drops the "a" added
// before it.
TEST(RecentFilesList, WithoutStorageStartsAndStaysEmptyOnReload) {
    RecentFilesList list(10, nullptr);
    list.add("a");
    list.save();
    list.reload();
    EXPECT_TRUE(list.entries().empty());
}

class RecentFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the six X in place.
        char templ[] = "/tmp/korvane-recent-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string file(const std::string& name = "recent.txt") const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a storage opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string too.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
};

// Lines end at "\n" alone, so a "\r" stays part of the path. Empty lines are skipped, a last line
// without a newline counts, and spaces and duplicates are kept.
TEST_F(RecentFile, LoadsLinesAsTheyAre) {
    struct Case {
        const char* bytes;
        Paths expected;
    } cases[] = {
        {"", {}},
        {"/a\n\n/c\n", {"/a", "/c"}},
        {"/a\r\n/b\r\n", {"/a\r", "/b\r"}},
        {"/a\n/b", {"/a", "/b"}},
        {"\n\n", {}},
        {" padded \n/a\n/a\n", {" padded ", "/a", "/a"}},
    };
    for (const Case& c : cases) {
        write(file(), c.bytes);
        EXPECT_EQ(FileRecentStorage(file()).load(), c.expected) << c.bytes;
    }
}

TEST_F(RecentFile, WhatIsNotAReadableFileLoadsEmpty) {
    EXPECT_TRUE(FileRecentStorage(file("missing.txt")).load().empty());
    std::filesystem::create_directory(file("folder.txt"));
    EXPECT_TRUE(FileRecentStorage(file("folder.txt")).load().empty());
    // A FIFO with no writer would block a plain open forever.
    ASSERT_EQ(::mkfifo(file("fifo.txt").c_str(), 0600), 0);
    EXPECT_TRUE(FileRecentStorage(file("fifo.txt")).load().empty());
}

// Nothing is escaped: a path with a newline inside is written as it is and comes back as two
// paths.
TEST_F(RecentFile, SavesOneLinePerEntryAndReadsItBack) {
    struct Case {
        Paths saved;
        const char* bytes;
        Paths loaded;
    } cases[] = {
        {{}, "", {}},
        {{"/b", "/a"}, "/b\n/a\n", {"/b", "/a"}},
        {{"/x\n/y"}, "/x\n/y\n", {"/x", "/y"}},
    };
    for (const Case& c : cases) {
        FileRecentStorage storage(file());
        storage.save(c.saved);
        EXPECT_EQ(read(file()), c.bytes);
        EXPECT_EQ(storage.load(), c.loaded);
    }
}

TEST_F(RecentFile, FirstSaveCreatesTheSettingsFolder) {
    // Two folder levels are missing here, and the save has to create both.
    const std::string path = file("settings/korvane/recent.txt");
    RecentFilesList list(10, std::make_unique<FileRecentStorage>(path));
    list.reload();
    EXPECT_TRUE(list.entries().empty());
    list.add("/home/u/one.md");
    list.add("/home/u/two.md");
    list.save();

    // A second list over the same path sees just what the first one saved, in the same order.
    RecentFilesList next_run(10, std::make_unique<FileRecentStorage>(path));
    next_run.reload();
    EXPECT_EQ(next_run.entries(), (Paths{"/home/u/two.md", "/home/u/one.md"}));
}

// Saving replaces the file by a new one instead of writing into it: another
// link to the old file keeps the old list.
TEST_F(RecentFile, SaveReplacesTheFileWhole) {
    write(file(), "/old\n");
    // A hard link shares the file's content, so writing in place would change backup.txt as well.
    ASSERT_EQ(::link(file().c_str(), file("backup.txt").c_str()), 0);
    FileRecentStorage(file()).save({"/new"});
    EXPECT_EQ(read(file()), "/new\n");
    EXPECT_EQ(read(file("backup.txt")), "/old\n");
}

// Lets the first write through for half its size, which the caller sees as a short count and
// answers by writing the rest; that next call fails. For the nine bytes "/c\n/a\n/b\n" in one
// call, four go out.
class FailingWrite final : public util::FileSystemCalls {
public:
    ssize_t write(int fd, const void* data, std::size_t size) const override {
        // Half of the text goes out, then the disk is full.
        if (!wrote_) {
            wrote_ = true;
            return util::FileSystemCalls::write(fd, data, size / 2);
        }
        errno = ENOSPC;
        return -1;
    }

private:
    // Mutable because the overridden write is const.
    mutable bool wrote_ = false;
};

TEST_F(RecentFile, FailedSaveLeavesTheEarlierFile) {
    write(file(), "/a\n/b\n");
    const FailingWrite calls;
    RecentFilesList list(10, std::make_unique<FileRecentStorage>(file(), calls));
    list.reload();
    list.add("/c");
    list.save();
    EXPECT_EQ(read(file()), "/a\n/b\n");
    // The failed save does not undo the add: the list in memory keeps "/c" although the file lacks
    // it.
    EXPECT_EQ(list.entries(), (Paths{"/c", "/a", "/b"}));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
    // One file means that the half-written text was not left behind under another name.
    EXPECT_EQ(files, 1u);
}

}  // namespace
