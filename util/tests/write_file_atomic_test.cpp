#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/write_file_atomic.hpp"

namespace {

namespace fs = std::filesystem;

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("atomic-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(::getpid()));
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
    static unsigned mode_of(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    std::size_t entries() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    fs::path dir_;
};

TEST_F(AtomicWrite, PermissionsByPolicy) {
    struct Case {
        int policy;
        bool existing;
        unsigned expected;
    };
    const Case cases[] = {{util::keep, false, 0600}, {util::owner_only, false, 0600}, {util::keep, true, 0640},
                          {util::keep_or_umask, true, 0640}, {util::owner_only, true, 0600}};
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
        EXPECT_EQ(mode_of(target), c.expected) << c.policy << " " << c.existing;
        EXPECT_EQ(out.previous_version.empty(), !c.existing);
        EXPECT_EQ(out.version.rfind(fs::canonical(dir_).string() + "/", 0), 0u) << out.version;
    }
    EXPECT_EQ(entries(), std::size(cases));  // no temporary file left
}

TEST_F(AtomicWrite, InvalidPathsAreRefusedBeforeAnythingIsCreated) {
    for (const std::string& p : {std::string(), path("x") + "/", path("."), path(".."), std::string("a\0b", 3)}) {
        const util::FileWriteOutcome out = util::write_file_atomic(p, "x", util::keep);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.error, "Invalid target file path") << p;
    }
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicWrite, CommitCheckCanCancel) {
    const std::string target = path("t");
    std::ofstream(target) << "old";
    const util::FileWriteOutcome out = util::write_file_atomic(target, "new", util::keep, [] { return false; });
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
    const util::FileWriteOutcome out = util::write_file_atomic(link, "", util::keep);
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "kept");
    EXPECT_EQ(read(link), "");
    EXPECT_TRUE(out.previous_version.empty());
    EXPECT_EQ(mode_of(link), 0600u);
}

}  // namespace
