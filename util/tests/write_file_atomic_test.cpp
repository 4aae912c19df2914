/*
 * Tests two ways of putting text into a file: replacing a target through util::write_file_atomic
 * and creating a new one through util::create_file_exclusive. Each fixture test works in its own
 * scratch folder and judges a call by three things: the returned outcome, the content and mode
 * found on disk, and the names left in the folder, which would reveal a forgotten temporary file.
 * Failures are produced by passing in a FileSystemCalls subclass that breaks one step and forwards
 * the rest to the real calls. The last test needs no files and checks how file states are turned
 * into tokens and compared.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "util/write_file_atomic.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and helpers that look at the disk directly, so results are not
// taken from the outcome alone.
class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep test processes running at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               (std::string("atomic-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(::getpid()));
        // A folder left by an earlier run that ended before TearDown would spoil the entry counts,
        // so it is removed first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The mask 07777 keeps the set-id and sticky bits as well as the nine permission bits, so a
    // leftover 04000 shows up in a comparison.
    static unsigned mode_of(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    // The iterator skips "." and ".." but does list hidden names, so a temporary file with a
    // leading dot is counted too. The order is unspecified.
    std::vector<std::string> entry_names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }
    std::size_t entries() const { return entry_names().size(); }
    fs::path dir_;
};

TEST_F(AtomicWrite, PermissionsByPolicy) {
    struct Case {
        util::FileModePolicy policy;
        bool existing;
        unsigned expected;
    };
    using util::FileModePolicy;
    // Read as policy, whether a target exists, expected mode. An existing target starts as 04640:
    // keep and keep_or_umask give 0640, so the set-user-id bit is dropped, while owner_only
    // narrows it to 0600. A new file gets 0600 under keep.
    const Case cases[] = {{FileModePolicy::keep, false, 0600},
                          {FileModePolicy::owner_only, false, 0600},
                          {FileModePolicy::keep, true, 0640},
                          {FileModePolicy::keep_or_umask, true, 0640},
                          {FileModePolicy::owner_only, true, 0600}};
    int i = 0;
    for (const Case& c : cases) {
        const std::string target = path(("f" + std::to_string(i++)).c_str());
        if (c.existing) {
            std::ofstream(target) << "old";
            ::chmod(target.c_str(), 04640);
        }
        const util::FileWriteOutcome out = util::write_file_atomic(target, "new", c.policy);
        ASSERT_TRUE(out.ok) << out.error;
        EXPECT_EQ(read(target), "new");
        EXPECT_EQ(mode_of(target), c.expected) << static_cast<int>(c.policy) << " " << c.existing;
        // The previous version is filled in exactly when a regular file was there to be replaced.
        EXPECT_EQ(out.previous_version.empty(), !c.existing);
        // rfind with position 0 can match only at the start, so this is a prefix test. The folder
        // is made canonical because the temporary directory may itself be reached through a link.
        EXPECT_EQ(out.version.rfind(fs::canonical(dir_).string() + "/", 0), 0u) << out.version;
    }
    EXPECT_EQ(entries(), std::size(cases));  // no temporary file left
}

TEST_F(AtomicWrite, InvalidPathsAreRefusedBeforeAnythingIsCreated) {
    // The explicit length 3 keeps the embedded null; built from a plain C string, the path would
    // end at "a" and be valid.
    for (const std::string& p : {std::string(), path("x") + "/", path("."), path(".."), std::string("a\0b", 3)}) {
        const util::FileWriteOutcome out = util::write_file_atomic(p, "x", util::FileModePolicy::keep);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, "Invalid target file path") << p;
    }
    EXPECT_EQ(entries(), 0u);
}

// A check that returns false stops the replacement. The old content must survive, and the single
// remaining entry shows that the staged data was removed.
TEST_F(AtomicWrite, CommitCheckCanCancel) {
    const std::string target = path("t");
    std::ofstream(target) << "old";
    const util::FileWriteOutcome out =
        util::write_file_atomic(target, "new", util::FileModePolicy::keep, [] { return false; });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "The file changed before replacement or the operation was cancelled");
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicWrite, SymbolicLinkIsReplacedNotFollowed) {
    const std::string real = path("real");
    const std::string link = path("link");
    std::ofstream(real) << "kept";
    fs::create_symlink(real, link);
    // Empty content is a valid write, so the link name must end up as an empty regular file.
    const util::FileWriteOutcome out = util::write_file_atomic(link, "", util::FileModePolicy::keep);
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "kept");
    EXPECT_EQ(read(link), "");
    // The link counts as no previous file: there is no earlier version, and the mode is the 0600
    // of a new file instead of one copied from the link's destination.
    EXPECT_TRUE(out.previous_version.empty());
    EXPECT_EQ(mode_of(link), 0600u);
}


// The step to break. write reports an error through errno, whereas short_write returns 0 bytes
// without setting one.
enum class Failing { write, short_write, sync, close, rename };

// Real calls, except the one chosen, which fails with `error`.
class FailingCalls : public util::FileSystemCalls {
public:
    FailingCalls(Failing failing, int error) : failing_(failing), error_(error) {}

    ssize_t write(int fd, const void* data, std::size_t size) const override {
        // The caller has to treat 0 as a failure, since retrying would make no progress, and has
        // to supply a reason itself.
        if (failing_ == Failing::short_write) return 0;  // leaves errno 0
        if (failing_ == Failing::write) return fail();
        return util::FileSystemCalls::write(fd, data, size);
    }
    int sync(int fd) const override { return failing_ == Failing::sync ? fail() : util::FileSystemCalls::sync(fd); }
    int close(int fd) const override {
        const int result = util::FileSystemCalls::close(fd);  // the descriptor is released either way
        return failing_ == Failing::close ? fail() : result;
    }
    int rename(const char* from, const char* to) const override {
        return failing_ == Failing::rename ? fail() : util::FileSystemCalls::rename(from, to);
    }

private:
    // Mimics a failed system call: the reason goes into errno and the result is -1, so the error
    // text under test is built from error_.
    int fail() const {
        errno = error_;
        return -1;
    }
    Failing failing_;
    int error_;
};


// Runs 3 policies, with and without an old file, against 5 failures, which makes 30 rounds.
TEST_F(AtomicWrite, FailedStepLeavesTargetUntouchedAndNoTemporaryFile) {
    struct Case {
        Failing failing;
        int error;
        const char* message;
    };
    // The "$" stands for the target path, known only at run time. short_write carries error 0 yet
    // expects "Input/output error", the text used when errno gives no reason.
    const Case cases[] = {
        {Failing::write, ENOSPC, "Cannot write temporary file for: $: No space left on device"},
        {Failing::short_write, 0, "Cannot write temporary file for: $: Input/output error"},
        {Failing::sync, EIO, "Cannot write temporary file for: $: Input/output error"},
        {Failing::close, EDQUOT, "Cannot close temporary file for: $: Disk quota exceeded"},
        {Failing::rename, EACCES, "Cannot replace target file: $: Permission denied"},
    };
    using util::FileModePolicy;
    for (const FileModePolicy policy :
         {FileModePolicy::keep, FileModePolicy::owner_only, FileModePolicy::keep_or_umask}) {
        for (const bool existing : {true, false}) {
            for (const Case& c : cases) {
                // Starting each round from an empty folder keeps one round's leftovers from being
                // blamed on the next.
                fs::remove_all(dir_);
                fs::create_directories(dir_);
                const std::string target = path("doc.yaml");
                if (existing) std::ofstream(target) << "old";
                const util::FileWriteOutcome out =
                    util::write_file_atomic(target, "new content", policy, {}, FailingCalls(c.failing, c.error));
                std::string expected = c.message;
                expected.replace(expected.find('$'), 1, target);
                const std::string where = std::to_string(static_cast<int>(policy)) + (existing ? " existing" : " new");
                EXPECT_FALSE(out.ok) << where;
                EXPECT_EQ(out.error, expected) << where;
                EXPECT_TRUE(out.version.empty() && out.previous_version.empty()) << where;
                // Only the old file is left: no temporary file, no private folder.
                EXPECT_EQ(entry_names(), existing ? std::vector<std::string>{"doc.yaml"} : std::vector<std::string>{})
                    << where << " " << expected;
                if (existing) {
                    EXPECT_EQ(read(target), "old") << where;
                }
            }
        }
    }
}

// "several bytes" has 13 bytes, so the text is complete only if the writer repeats the interrupted
// call and then advances by the count returned, through 13 one-byte writes.
TEST_F(AtomicWrite, InterruptedWriteIsRetried) {
    // Fails once with EINTR, then writes a byte at a time.
    class Interrupted : public util::FileSystemCalls {
    public:
        ssize_t write(int fd, const void* data, std::size_t size) const override {
            if (!interrupted_) {
                interrupted_ = true;
                errno = EINTR;
                return -1;
            }
            // A request for 0 bytes stays 0, so the call does not read past the caller's data.
            return util::FileSystemCalls::write(fd, data, size > 0 ? 1 : 0);
        }
        // Mutable because the overridden write is const but must remember that it has already
        // failed once.
        mutable bool interrupted_ = false;
    };
    const std::string target = path("t");
    const util::FileWriteOutcome out =
        util::write_file_atomic(target, "several bytes", util::FileModePolicy::keep, {}, Interrupted());
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(read(target), "several bytes");
}

TEST_F(AtomicWrite, UnknownPolicyValueBehavesAsKeep) {
    const std::string target = path("t");
    std::ofstream(target) << "old";
    ::chmod(target.c_str(), 0640);
    // The value 7 matches no named policy. Keeping 0640 shows it is not handled as owner_only,
    // which would give 0600.
    const util::FileWriteOutcome out = util::write_file_atomic(target, "new", static_cast<util::FileModePolicy>(7));
    ASSERT_TRUE(out.ok) << out.error;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(read(target), "new");
}

// The parent folder is not created on demand, and the message quotes the caller's path, not the
// name of a temporary file.
TEST_F(AtomicWrite, MissingFolderIsReportedWithThePathAsGiven) {
    const std::string target = path("absent/doc.yaml");
    const util::FileWriteOutcome out = util::write_file_atomic(target, "x", util::FileModePolicy::keep);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "Cannot create temporary file for: " + target + ": No such file or directory");
    EXPECT_TRUE(entry_names().empty());
}

using CreateExclusive = AtomicWrite;

TEST_F(CreateExclusive, CreatesWithTheGivenBitsAndConfirmsTheVersion) {
    for (unsigned bits : {0640u, 0u}) {
        const std::string target = path(bits == 0 ? "none.txt" : "new.txt");
        const util::FileWriteOutcome out = util::create_file_exclusive(target, "abc", {}, bits);
        ASSERT_TRUE(out.ok) << out.error;
        EXPECT_EQ(read(target), "abc");
        EXPECT_EQ(mode_of(target), bits);
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        // If a staged name were still linked to the same file, the count would be 2.
        EXPECT_EQ(st.st_nlink, 1u);
        // The version is the canonical folder, the file name, a colon and the state token. It must
        // match the state found after the call, so a token taken before a later change to the
        // file's size or times would fail here.
        EXPECT_EQ(out.version, fs::canonical(dir_).string() + "/" + fs::path(target).filename().string() + ":" +
                                   util::file_state_token(st));
        EXPECT_TRUE(out.previous_version.empty());
    }
    EXPECT_EQ(entries(), 2u);  // no staged file left
}

TEST_F(CreateExclusive, TakenNameIsRefusedAndLeftAlone) {
    const std::string file = path("taken.txt");
    std::ofstream(file) << "old";
    const std::string dangling = path("dangling");
    // A dangling link looks absent to a check that follows links, but its name is taken. Creation
    // must neither replace it nor create the missing destination through it.
    fs::create_symlink(path("missing"), dangling);
    for (const std::string& target : {file, dangling}) {
        const util::FileWriteOutcome out = util::create_file_exclusive(target, "new", {}, 0600);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, "Cannot exclusively create file: " + target + ": File exists");
        EXPECT_TRUE(out.version.empty());
    }
    EXPECT_EQ(read(file), "old");
    EXPECT_FALSE(fs::exists(path("missing")));
    EXPECT_EQ(entries(), 2u);
}

TEST_F(CreateExclusive, RefusalsBeforeAnythingIsStaged) {
    struct Case {
        std::string target;
        unsigned bits;
        std::function<bool()> check;
        std::string error;
    };
    // An empty check means no condition. 01000 and 04755 each have a bit outside 0777. In the last
    // case the folder is missing, so staging itself fails and the system's reason is appended.
    const Case cases[] = {
        {path("a"), 01000, {}, "Invalid new file permissions"},
        {path("a"), 04755, {}, "Invalid new file permissions"},
        {"", 0600, {}, "Invalid create path"},
        {(dir_ / "sub/").string(), 0600, {}, "Invalid create path"},
        {std::string("a\0b", 3), 0600, {}, "Invalid create path"},
        {path("a"), 0600, [] { return false; }, "Creation cancelled or its dependencies changed"},
        {(dir_ / "no/such/a").string(), 0600, {},
         "Cannot stage new file: " + (dir_ / "no/such/a").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const util::FileWriteOutcome out = util::create_file_exclusive(c.target, "x", c.check, c.bits);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, c.error);
    }
    EXPECT_EQ(entries(), 0u);
}

TEST_F(CreateExclusive, FailedWriteLeavesNothing) {
    // The same name is used in each round, which works because a failed round must leave nothing
    // behind. All four failures share one message prefix, including close.
    for (Failing failing : {Failing::write, Failing::short_write, Failing::sync, Failing::close}) {
        const std::string target = path("f.txt");
        const util::FileWriteOutcome out =
            util::create_file_exclusive(target, "data", {}, 0644, FailingCalls(failing, ENOSPC));
        EXPECT_FALSE(out.ok);
        const std::string reason = failing == Failing::short_write ? "Input/output error" : "No space left on device";
        EXPECT_EQ(out.error, "Cannot write new file: " + target + ": " + reason);
        EXPECT_EQ(entries(), 0u);
    }
}

TEST(FileState, TokenAndSameStateRule) {
    // Zeroing the struct first makes the fields not set below equal in all copies.
    struct stat a {};
    a.st_dev = 64;
    a.st_ino = 7;
    a.st_size = 12;
    a.st_mtim = {5, 0};
    a.st_ctim = {5, 0};
    a.st_mode = S_IFREG | 0644;
    // The token holds device, inode, size, then seconds and nanoseconds of the modification time
    // and of the status change time.
    EXPECT_EQ(util::file_state_token(a), "64:7:12:5:0:5:0");
    struct stat before = a;
    // One nanosecond before the epoch: seconds are printed with their sign and nanoseconds as a
    // separate positive number.
    before.st_mtim = {-1, 999999999};
    EXPECT_EQ(util::file_state_token(before), "64:7:12:-1:999999999:5:0");

    // Each entry alters one of the seven token fields, so a comparison that skipped a field would
    // fail for that entry.
    const std::function<void(struct stat&)> changes[] = {
        [](struct stat& s) { s.st_dev = 65; },           [](struct stat& s) { s.st_ino = 8; },
        [](struct stat& s) { s.st_size = 13; },          [](struct stat& s) { s.st_mtim.tv_sec = 6; },
        [](struct stat& s) { s.st_mtim.tv_nsec = 1; },   [](struct stat& s) { s.st_ctim.tv_sec = 6; },
        [](struct stat& s) { s.st_ctim.tv_nsec = 1; },
    };
    for (const auto& change : changes) {
        struct stat b = a;
        change(b);
        EXPECT_FALSE(util::same_file_state(a, b));
    }
    // Mode, link count and owner are not part of the compared state, so differences there alone
    // still count as the same state.
    struct stat c = a;
    c.st_mode = S_IFREG | 0600;
    c.st_nlink = 3;
    c.st_uid = 1000;
    EXPECT_TRUE(util::same_file_state(a, c));
}

}  // namespace
