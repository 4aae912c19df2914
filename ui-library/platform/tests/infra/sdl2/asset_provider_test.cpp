/*
 * Checks how asset ids become file paths and how reads fall through from one path to the next. An
 * id is normalised, joined to each configured root in order, and the first candidate that can be
 * read wins. Most tests use an in-memory file system that logs its reads, so both the result and
 * the paths tried can be compared; the last one reads a real file. The search also depends on an
 * environment variable, so the tests pin its value for their own scope.
 */
#include "ui2/infra/sdl2/asset_provider.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui2/infra/sdl2/file_system.hpp"

namespace {

using ui2::fs::FsStatus;
using ui2::infra::sdl2::AssetProviderConfig;
using ui2::infra::sdl2::SDL2AssetProvider;

// Files by path, each with the status its read gives; every read is logged.
class FakeFileSystem final : public ui2::fs::IFileSystem {
public:
    struct File {
        FsStatus status = FsStatus::Ok;
        std::string bytes;
        std::string message;
    };

    // A file whose read is set to fail counts as absent here; its error message can be had from
    // read_file alone.
    bool file_exists(std::string_view path) const override {
        const auto it = files.find(std::string(path));
        return it != files.end() && it->second.status == FsStatus::Ok;
    }
    ui2::fs::ReadFileResult read_file(std::string_view path) const override {
        // Logged before the lookup, so failed attempts appear in the list too, in the order they
        // were made.
        reads.emplace_back(path);
        const auto it = files.find(std::string(path));
        if (it == files.end()) return {FsStatus::NotFound, {}, "No such file"};
        if (it->second.status != FsStatus::Ok) return {it->second.status, {}, it->second.message};
        return {FsStatus::Ok, {it->second.bytes.begin(), it->second.bytes.end()}, {}};
    }
    std::string base_path(std::string* error) const override {
        if (base.empty() && error != nullptr) *error = "no base";
        return base;
    }
    // From here to current_directory the overrides return fixed empty results and log nothing, so
    // reads holds the read_file calls only.
    std::string pref_path(std::string_view, std::string_view, std::string*) const override { return {}; }
    bool create_directories(std::string_view, std::string*) const override { return false; }
    bool write_file(std::string_view, const std::vector<uint8_t>&, std::string*) const override { return false; }
    ui2::fs::ListDirectoryResult list_directory(std::string_view) const override { return {}; }
    bool is_directory(std::string_view) const override { return false; }
    std::string home_directory() const override { return {}; }
    std::string current_directory() const override { return {}; }

    std::string base = "/opt/app/";
    std::map<std::string, File> files;
    // Mutable because read_file is const in the interface but still has to log.
    mutable std::vector<std::string> reads;
};

// Sets a variable, or unsets it when value is null, and puts the former state back at the end of
// the scope, even if a failed assertion leaves the test early.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer from getenv. had_
        // tells a variable that was empty from one that was not set.
        if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_.c_str(), saved_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::string saved_;
    bool had_ = false;
};

constexpr const char* kVar = "KORVANE_TEST_ASSETS_DIR";

// The working-directory root keeps its default, and the expected paths and messages below rely on
// it being on.
AssetProviderConfig test_config() {
    AssetProviderConfig c;
    c.env_var = kVar;
    return c;
}

TEST(SDL2AssetProvider, CandidatesFollowTheRootsInOrder) {
    FakeFileSystem fs;
    struct Case {
        std::string base;
        bool working_directory;
        const char* env;
        std::string env_var;
        std::vector<std::string> candidates;
    };
    // The base and the working directory get an assets folder appended, while the variable names a
    // root used as it is. The value "assets" therefore repeats the working-directory path and is
    // listed once. An empty value acts like an unset one, and an empty env_var turns the lookup
    // off although the variable is set.
    const Case cases[] = {
        {"/opt/app/", true, "assets", kVar, {"/opt/app/assets/a.png", "assets/a.png"}},
        {"/opt/app/", true, "/srv/ui", kVar, {"/opt/app/assets/a.png", "assets/a.png", "/srv/ui/a.png"}},
        {"/opt/app/", true, "", kVar, {"/opt/app/assets/a.png", "assets/a.png"}},
        {"/opt/app/", true, nullptr, kVar, {"/opt/app/assets/a.png", "assets/a.png"}},
        {"/opt/app/", false, "/srv/ui", "", {"/opt/app/assets/a.png"}},
        {"", false, nullptr, kVar, {}},
    };
    for (const Case& c : cases) {
        fs.base = c.base;
        const ScopedEnv env(kVar, c.env);
        AssetProviderConfig config;
        config.search_working_directory = c.working_directory;
        config.env_var = c.env_var;
        EXPECT_EQ(SDL2AssetProvider::resolve_path(fs, config, "a.png"), c.candidates) << c.base << " " << (c.env ? c.env : "-");
    }
}

TEST(SDL2AssetProvider, ReadsTheFirstReadableCandidate) {
    const ScopedEnv env(kVar, "/srv/ui");
    FakeFileSystem fs;
    // A read error under the first root does not end the search; the good copy under the second
    // still wins.
    fs.files["/opt/app/assets/icons/a.svg"] = {FsStatus::IoError, "", "denied"};
    fs.files["assets/icons/a.svg"] = {FsStatus::Ok, "<svg/>", ""};
    const SDL2AssetProvider provider(fs, test_config());

    // Normalising drops the "./", the leading assets folder and the doubled slash, leaving
    // icons/a.svg. The roots already supply the assets folder.
    const ui2::assets::ReadResult r = provider.read_binary("./assets/icons//a.svg");
    EXPECT_EQ(r.status, ui2::assets::ReadStatus::read);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "<svg/>");
    EXPECT_TRUE(r.error.empty());
    // The path under /srv/ui is missing from the log because the search stopped at the second
    // candidate. Compare before making further calls, which add to the same log.
    EXPECT_EQ(fs.reads, (std::vector<std::string>{"/opt/app/assets/icons/a.svg", "assets/icons/a.svg"}));

    const ui2::assets::TextReadResult t = provider.read_text("icons/a.svg");
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.text, "<svg/>");

    std::string error = "untouched";
    // The first root holds an unreadable file of that name, so the path returned is the second. On
    // success the error string is left as it was.
    EXPECT_EQ(provider.local_path("icons/a.svg", &error), "assets/icons/a.svg");
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(provider.exists("icons/a.svg"));
    EXPECT_FALSE(provider.exists("icons/b.svg"));
    EXPECT_FALSE(provider.exists("../a.svg"));
}

TEST(SDL2AssetProvider, FailuresNameTheNormalisedIdAndTheCandidates) {
    const ScopedEnv env(kVar, nullptr);
    FakeFileSystem fs;
    // Here the first candidate is missing and the second fails to read; for quiet.png it is the
    // other way round. In both cases the read failure is reported rather than not found.
    fs.files["assets/broken.png"] = {FsStatus::IoError, "", "Incomplete read: 1 of 4"};
    fs.files["/opt/app/assets/quiet.png"] = {FsStatus::IoError, "", ""};
    const SDL2AssetProvider provider(fs, test_config());
    struct Case {
        std::string id;
        int32_t status;
        std::string error;
    };
    // Status 1 means missing under both roots; 2 covers a failed read and an id that is refused. A
    // read failure without a message leaves just the path, with no trailing colon.
    const Case cases[] = {
        {"/a.png", 1, "Asset not found: a.png (tried: /opt/app/assets/a.png; assets/a.png)"},
        {"broken.png", 2, "Failed to read asset 'assets/broken.png': Incomplete read: 1 of 4"},
        {"quiet.png", 2, "Failed to read asset: /opt/app/assets/quiet.png"},
        {"icons/../x", 2, "Asset id contains forbidden '..' path segment"},
        {"", 2, "Asset id is empty"},
    };
    for (const Case& c : cases) {
        const ui2::assets::ReadResult r = provider.read_binary(c.id);
        EXPECT_EQ(static_cast<int>(r.status), c.status) << c.id;
        EXPECT_EQ(r.error, c.error) << c.id;
        EXPECT_TRUE(r.bytes.empty());
        const ui2::assets::TextReadResult t = provider.read_text(c.id);
        EXPECT_EQ(t.status, c.status);
        EXPECT_EQ(t.error, c.error);
        std::string error;
        EXPECT_EQ(provider.local_path(c.id, &error), "") << c.id;
        EXPECT_EQ(error, c.error);
    }
    // The error pointer is optional, also on failure.
    EXPECT_EQ(provider.local_path("a.png", nullptr), "");

    // No root at all: the reads and local_path word it differently.
    fs.base.clear();
    AssetProviderConfig none = test_config();
    none.search_working_directory = false;
    // The base is empty, the working directory is off and the variable is unset, so there is no
    // candidate at all. A read then reports failed, not missing.
    const SDL2AssetProvider rootless(fs, none);
    EXPECT_EQ(rootless.read_binary("a.png").error, "No asset lookup roots configured for: a.png");
    EXPECT_EQ(rootless.read_binary("a.png").status, ui2::assets::ReadStatus::failed);
    std::string error;
    EXPECT_EQ(rootless.local_path("a.png", &error), "");
    EXPECT_EQ(error, "Asset not found: a.png");
    EXPECT_FALSE(rootless.exists("a.png"));
}

TEST(SDL2AssetProvider, FindsAFileUnderTheWorkingDirectory) {
    // The process id keeps test runs that go on at the same time in separate directories.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvane-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets" / "fonts");
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the provider reads them.
    std::ofstream(dir / "assets" / "fonts" / "x.ttf", std::ios::binary) << "font";
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const ScopedEnv env(kVar, nullptr);

    const SDL2AssetProvider provider(test_config());
    const ui2::assets::ReadResult r = provider.read_binary("fonts/x.ttf");
    // The working directory must stay changed until the read is done, because the candidate path
    // is relative. It is restored before the directory is removed, so the process is not left
    // inside a deleted one.
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, ui2::assets::ReadStatus::read) << r.error;
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "font");
}

}  // namespace
