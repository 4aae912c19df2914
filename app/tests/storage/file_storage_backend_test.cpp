/*
 * Checks the file storage backend against real files in a temporary folder: writing, creating,
 * renaming, removing, listing and reading, and choosing the root from the environment. A test
 * seeds the folder, calls the backend with full paths built by at(), then looks at the disk as
 * well as at the returned value, so a refused call is also shown to have changed nothing. Disk
 * errors are produced by handing FailingCalls to a separate backend. Write records build up inside
 * a backend until they are taken, which is why the order of writes and takes matters.
 */
#include "app/storage/file_storage_backend.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/scoped_env.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace app::storage {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and a backend. The folder name holds the process id, so test
// processes running side by side do not share it, while tests within one process reuse the same
// path and depend on TearDown to empty it.
class FileStorageBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-storage-" + std::to_string(::getpid()));
        // Clears what a run that ended before TearDown may have left under the same process id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text can be read back at once. Missing folders are not made: a test writing
        // "sub/inner.mmd" must create "sub" first.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string text_of(const std::string& name) const { return util::read_whole_file(at(name)).bytes; }
    std::vector<std::string> names_in_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted to be comparable with a
        // literal list. Only direct entries are seen.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    FileStorageBackend backend_{""};
};

// Writes of the temporary file, or the rename that puts it in place, fail.
class FailingCalls final : public util::FileSystemCalls {
public:
    // One flag picks the failing step: true makes write fail and lets rename through, false lets
    // the bytes be written and then fails the rename, which is the later point where a temporary
    // file already exists.
    explicit FailingCalls(bool fail_write) : fail_write_(fail_write) {}
    ssize_t write(int fd, const void* data, std::size_t size) const override {
        if (!fail_write_) return util::FileSystemCalls::write(fd, data, size);
        // The failure has the shape of a real system call: errno is set and -1 returned.
        errno = ENOSPC;
        return -1;
    }
    int rename(const char* from, const char* to) const override {
        if (fail_write_) return util::FileSystemCalls::rename(from, to);
        errno = EIO;
        return -1;
    }

private:
    bool fail_write_;
};

TEST_F(FileStorageBackendTest, WritesRecordEachSaveAndAnswerCommitted) {
    ASSERT_TRUE(backend_.write_file(at("a.mmd"), "flowchart LR\n"));
    ASSERT_TRUE(backend_.write_file(at("a.mmd"), ""));
    EXPECT_EQ(text_of("a.mmd"), "");
    EXPECT_EQ(backend_.commit_state(at("a.mmd")), CommitState::committed);

    const std::vector<StorageWriteRecord> records = backend_.take_write_records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].path, at("a.mmd"));
    EXPECT_EQ(records[0].content, "flowchart LR\n");
    EXPECT_TRUE(records[0].previous_identity.empty()) << "nothing was replaced";
    EXPECT_FALSE(records[0].identity.empty());
    EXPECT_EQ(records[1].content, "") << "an empty write is recorded too";
    // The identities form a chain: the first record has no previous one, and the second names the
    // first record's identity as the one it replaced.
    EXPECT_EQ(records[1].previous_identity, records[0].identity) << "the second write replaced the first";
    EXPECT_TRUE(backend_.take_write_records().empty()) << "taken once";
    EXPECT_FALSE(backend_.has_pending_work());
}

TEST_F(FileStorageBackendTest, AFailedWriteKeepsTheOldFileAndRecordsNothing) {
    write("a.mmd", "old");
    // Both passes share the seeded "a.mmd", so the second pass also relies on the first having
    // left "old" in place. Each pass has its own backend, so no record can carry over.
    for (const bool fail_write : {true, false}) {
        SCOPED_TRACE(fail_write ? "the write fails" : "the rename fails");
        const FailingCalls calls(fail_write);
        FileStorageBackend backend("", calls);
        EXPECT_FALSE(backend.write_file(at("a.mmd"), "new"));
        EXPECT_EQ(text_of("a.mmd"), "old");
        EXPECT_TRUE(backend.take_write_records().empty());
        // Compares the whole folder rather than one expected temporary name, so a leftover under
        // any name fails the test.
        EXPECT_EQ(names_in_folder(), std::vector<std::string>{"a.mmd"}) << "no temporary file left";
        EXPECT_EQ(backend.commit_state(at("a.mmd")), CommitState::committed) << "the file backend waits for nothing";
    }
    // This backend uses the real calls; here the failure comes from the folder that does not
    // exist.
    EXPECT_FALSE(backend_.write_file(at("missing/a.mmd"), "x")) << "no folder is made";
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(FileStorageBackendTest, CreatesOnlyWhereNothingIs) {
    EXPECT_TRUE(backend_.create_file(at("new.mmd"), "graph TD\n"));
    EXPECT_EQ(text_of("new.mmd"), "graph TD\n");
    EXPECT_FALSE(backend_.create_file(at("new.mmd"), "other")) << "an existing file";
    EXPECT_EQ(text_of("new.mmd"), "graph TD\n");
    EXPECT_FALSE(backend_.create_file(at("gone/x.mmd"), "x")) << "a missing folder";
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
    EXPECT_TRUE(backend_.take_write_records().empty()) << "creations are not write records";

    // Creation goes through the same replaceable calls, so a failing write must leave neither
    // "half.mmd" nor a partial file under another name.
    const FailingCalls calls(true);
    FileStorageBackend failing("", calls);
    EXPECT_FALSE(failing.create_file(at("half.mmd"), "content"));
    EXPECT_EQ(names_in_folder(), std::vector<std::string>{"new.mmd"}) << "nothing left of a failed creation";
}

TEST_F(FileStorageBackendTest, RenamesOnlyOntoAFreePath) {
    write("a.mmd", "A");
    write("b.mmd", "B");
    EXPECT_FALSE(backend_.rename_diagram(at("a.mmd"), at("b.mmd"))) << "onto an existing file";
    EXPECT_EQ(text_of("a.mmd"), "A");
    EXPECT_EQ(text_of("b.mmd"), "B");
    // fs::exists follows links and would report this path as absent, so the backend has to look at
    // the link itself to refuse the rename.
    fs::create_symlink(dir_ / "nowhere", dir_ / "link.mmd");
    EXPECT_FALSE(backend_.rename_diagram(at("a.mmd"), at("link.mmd"))) << "a dangling link is something";
    EXPECT_FALSE(backend_.rename_diagram(at("none.mmd"), at("c.mmd"))) << "from a missing path";
    EXPECT_FALSE(fs::exists(dir_ / "c.mmd"));

    // Unlike write_file and create_file, a rename makes the missing parent folders of its target,
    // here both "sub" and "sub/deeper".
    EXPECT_TRUE(backend_.rename_diagram(at("a.mmd"), at("sub/deeper/a.mmd"))) << "the folder is made";
    EXPECT_EQ(text_of("sub/deeper/a.mmd"), "A");
    EXPECT_FALSE(fs::exists(dir_ / "a.mmd"));
    EXPECT_TRUE(backend_.rename_diagram(at("sub"), at("moved"))) << "folders move too";
    EXPECT_EQ(text_of("moved/deeper/a.mmd"), "A");
}

TEST_F(FileStorageBackendTest, RemovesWhatExists) {
    write("a.mmd", "A");
    write("c.mmd", "C");
    fs::create_directories(dir_ / "full" / "inner");
    EXPECT_FALSE(backend_.remove_file(at("none.mmd")));
    // Removal is not recursive: "full" still holds "inner" and is refused, while "inner" itself is
    // empty and can go.
    EXPECT_FALSE(backend_.remove_file(at("full"))) << "a folder that is not empty";
    EXPECT_TRUE(fs::exists(dir_ / "full" / "inner"));
    EXPECT_TRUE(backend_.remove_file(at("full/inner"))) << "an empty folder";

    // The result is false if one path fails, yet the paths after it are still tried: "b.mmd" does
    // not exist, and "c.mmd" is gone all the same. An empty list counts as success.
    EXPECT_FALSE(backend_.remove_files({at("a.mmd"), at("b.mmd"), at("c.mmd")})) << "the second is missing";
    EXPECT_FALSE(fs::exists(dir_ / "a.mmd"));
    EXPECT_FALSE(fs::exists(dir_ / "c.mmd")) << "removal goes on after a failure";
    EXPECT_TRUE(backend_.remove_files({}));
}

TEST_F(FileStorageBackendTest, TellsWhetherAPathIsFree) {
    write("a.mmd", "A");
    fs::create_directory(dir_ / "folder");
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
    // Free means that nothing has this name, not that a file could be written there: a path in a
    // missing folder, or one below a regular file such as "a.mmd/inside", is free too. A dangling
    // link takes up its name.
    const std::pair<const char*, bool> cases[] = {
        {"a.mmd", false}, {"folder", false}, {"dangling", false},
        {"none.mmd", true}, {"gone/inside.mmd", true}, {"a.mmd/inside", true},
    };
    for (const auto& [name, free] : cases) EXPECT_EQ(backend_.is_path_free(at(name)), free) << name;
}

TEST_F(FileStorageBackendTest, ListsTheFolderDiagramFilesAndNothingElse) {
    write("a.mmd", "A");
    write("b.MMD", "B");
    write("c.md", "C");
    write("target.txt", "T");
    write("mmd", "no extension");
    fs::create_directory(dir_ / "d.mmd");
    fs::create_directories(dir_ / "sub");
    write("sub/inner.mmd", "not listed: not directly inside");
    // The link's own name supplies the extension and its target must be a regular file, so "e.mmd"
    // is listed although it points to a .txt file. "f.mmd" points to nothing and "d.mmd" is a
    // folder, so both are left out, as is "b.MMD" because the extension is compared with its case.
    fs::create_symlink(dir_ / "target.txt", dir_ / "e.mmd");
    fs::create_symlink(dir_ / "nowhere", dir_ / "f.mmd");
    std::vector<std::string> files = backend_.list_diagram_files(dir_.string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{at("a.mmd"), at("e.mmd")}));
    EXPECT_TRUE(backend_.list_diagram_files(at("missing")).empty());
    EXPECT_TRUE(backend_.list_diagram_files("").empty());
}

TEST_F(FileStorageBackendTest, ReadsWholeFilesOnly) {
    // The length is given explicitly because a string built from the bare literal would stop at
    // the zero byte and hold only "a".
    write("a.mmd", std::string("a\0b", 3));
    EXPECT_EQ(backend_.read_file(at("a.mmd")), std::string("a\0b", 3));
    write("empty.mmd", "");
    // An empty file reads as an empty string, which callers can tell from nullopt for a missing
    // file or a folder.
    EXPECT_EQ(backend_.read_file(at("empty.mmd")), "");
    EXPECT_EQ(backend_.read_file(at("none.mmd")), std::nullopt);
    EXPECT_EQ(backend_.read_file(dir_.string()), std::nullopt) << "a folder";
}

TEST_F(FileStorageBackendTest, TheRootComesFromTheEnvironment) {
    const std::string home = at("home");
    const std::string chosen = at("chosen");
    struct Case {
        const char* name;
        const char* history_dir;
        const char* home;
        std::string root;
        bool created;
    };
    // A null pointer removes the variable, while "" sets it to an empty value; the root lookup
    // treats both as not given. The last column tells whether the folder must exist after the
    // lookup.
    const Case cases[] = {
        {"CHAT_HISTORY_DIR as it is, not made", chosen.c_str(), home.c_str(), chosen, false},
        {"an empty CHAT_HISTORY_DIR falls back to HOME", "", home.c_str(), home + "/.korvane-ide/diagrams", true},
        {"HOME only", nullptr, home.c_str(), home + "/.korvane-ide/diagrams", true},
        {"neither", nullptr, nullptr, "", false},
        {"an empty HOME", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a folder made by one case would still be there for the next and hide a
        // lookup that fails to create it.
        fs::remove_all(home);
        // Lives for one pass, so the real variables are back before the next case sets its own.
        app::testing::ScopedEnv env;
        env.set("CHAT_HISTORY_DIR", c.history_dir);
        env.set("HOME", c.home);
        EXPECT_EQ(storage_root_directory(), c.root);
        if (!c.root.empty()) {
            EXPECT_EQ(fs::is_directory(c.root), c.created);
        }
        const std::unique_ptr<IStorageBackend> made = make_storage_backend();
        ASSERT_TRUE(made) << "a backend even without a root";
        const auto* file = dynamic_cast<const FileStorageBackend*>(made.get());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->root(), c.root);
    }
}

}  // namespace
}  // namespace app::storage
