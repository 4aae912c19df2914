#include "app/bootstrap/startup.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/reading/include_reader.hpp"
#include "tests/support/scoped_env.hpp"

namespace {

namespace fs = std::filesystem;
namespace boot = app::bootstrap;

TEST(DisplaySwitches, OnOnlyForTheTextOne) {
    struct Case {
        const char* value;  // nullptr: unset
        bool on;
    };
    const Case cases[] = {{"1", true}, {nullptr, false}, {"", false}, {"0", false},
                          {"true", false}, {"yes", false}, {" 1", false}, {"1 ", false}, {"11", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        app::testing::ScopedEnv env;
        env.set("KORVANE_ON_DEMAND", c.value);
        env.set("VSYNC", c.value);
        const boot::DisplaySwitches switches = boot::read_display_env();
        EXPECT_EQ(switches.on_demand, c.on);
        EXPECT_EQ(switches.vsync, c.on);
    }
    app::testing::ScopedEnv env;
    env.set("KORVANE_ON_DEMAND", "1");
    env.set("VSYNC", "0");
    EXPECT_TRUE(boot::read_display_env().on_demand);
    EXPECT_FALSE(boot::read_display_env().vsync) << "the two switches are read apart";
}

TEST(FontSizes, BaseSizeFollowsTheScalesAndTheEnvironment) {
    struct Case {
        const char* font_scale;  // UI_FONT_SCALE; nullptr: unset
        float display_scale;
        int px;
    };
    const Case cases[] = {
        {nullptr, 1.0f, 18}, {nullptr, 1.5f, 27}, {nullptr, 2.0f, 36}, {"0.5", 1.0f, 8},
        {"0", 1.0f, 18},     {"-2", 1.0f, 18},    {"abc", 1.0f, 18},   {"1.5x", 1.0f, 24},
        {"", 1.0f, 18},      {"nan", 1.0f, 18},   {"1", 1.0f, 16},     {"0.001", 1.0f, 8},
        {"inf", 1.0f, 18},   {"1e9", 1.0f, 64},   {"4.5", 2.0f, 128},  {"-inf", 1.0f, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font_scale == nullptr ? "(unset)" : c.font_scale);
        SCOPED_TRACE(c.display_scale);
        app::testing::ScopedEnv env;
        env.set("UI_FONT_SCALE", c.font_scale);
        EXPECT_EQ(app::font_load_px(app::read_ui_font_scale(), c.display_scale), c.px);
    }
}

TEST(Ui2Alignment, KeepsTheTwoKnownCodes) {
    EXPECT_EQ(app::to_ui2_alignment(1), ui2::TextAlign::Centre);
    EXPECT_EQ(app::to_ui2_alignment(2), ui2::TextAlign::End);
    for (int other : {0, 3, -1}) EXPECT_EQ(app::to_ui2_alignment(other), ui2::TextAlign::Start) << other;
}

TEST(UrlForDisplay, MasksUserInfoAndQuery) {
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7777", "http://127.0.0.1:7777"},
        {"https://user:secret@layout.example:8443/elk", "https://***@layout.example:8443/elk"},
        {"https://token@layout.example", "https://***@layout.example"},
        {"https://layout.example/api?key=abc&x=1", "https://layout.example/api?***"},
        {"https://u:p@layout.example/a?key=abc#part", "https://***@layout.example/a?***#part"},
        {"https://layout.example/a#frag?notquery", "https://layout.example/a#frag?***"},
        {"layout.example:1", "layout.example:1"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(boot::url_for_display(c.url), c.shown) << c.url;
}

// Files by path relative to the workspace; a folder or an unreadable entry
// as a record with its flag or error.
class FakeProvider final : public app::IFileProvider {
public:
    std::map<std::string, app::FileRecord> files;

    std::optional<app::FileRecord> read_file(const std::string& path) override {
        ++reads;
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void add(const std::string& path, bool folder = false, std::string error = {}) {
        app::FileRecord record;
        record.path = path;
        record.is_directory = folder;
        record.read_error = std::move(error);
        files[path] = record;
    }
    int reads = 0;
};

class StartupDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("korvane-startup-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "work" / "docs");
        fs::create_directories(root_ / "other");
        std::ofstream(root_ / "work" / "docs" / "a.mmd") << "flowchart TD\n";
    }
    void TearDown() override { fs::remove_all(root_); }

    boot::StartupWorkspace run_with(const std::string& argument) {
        const char* argv[] = {"korvane-ide", argument.c_str(), "ignored-second"};
        return boot::resolve_startup_workspace(3, argv);
    }
    std::string work() const { return (root_ / "work").string(); }

    fs::path root_;
};

TEST_F(StartupDocumentTest, ThePathArgumentChoosesTheWorkspaceAndTheDocument) {
    const std::string file = (root_ / "work" / "docs" / "a.mmd").string();
    const boot::StartupWorkspace from_file = run_with(file);
    EXPECT_TRUE(from_file.names_path);
    EXPECT_FALSE(from_file.path_is_folder);
    EXPECT_EQ(from_file.root, (root_ / "work" / "docs").string());
    FakeProvider provider;
    EXPECT_EQ(boot::startup_document(from_file, {work() + "/x.mmd"}, &provider), file)
        << "the command line's file wins over the recent files";

    const boot::StartupWorkspace missing = run_with((root_ / "work" / "nothing.mmd").string());
    EXPECT_FALSE(missing.path_is_folder);
    EXPECT_EQ(missing.root, work()) << "a missing file's folder is the workspace";
    EXPECT_EQ(boot::startup_document(missing, {}, nullptr), (root_ / "work" / "nothing.mmd").string())
        << "a missing file is still opened, so that the failure is reported";

    const boot::StartupWorkspace folder = run_with(work() + "/docs/..");
    EXPECT_TRUE(folder.path_is_folder);
    EXPECT_EQ(folder.root, work()) << "the folder is made canonical";
    EXPECT_EQ(boot::startup_document(folder, {work() + "/docs/a.mmd"}, &provider), std::nullopt)
        << "a folder opens no document";
}

TEST_F(StartupDocumentTest, WithoutArgumentTheFirstRecentFileOfTheWorkspaceReopens) {
    boot::StartupWorkspace workspace;
    workspace.root = work();
    FakeProvider provider;
    provider.add("docs/a.mmd");
    provider.add("docs/b.mmd");
    provider.add("docs/folder.mmd", true);
    provider.add("docs/unreadable.mmd", false, "permission denied");
    struct Case {
        const char* name;
        std::vector<std::string> recent;
        std::optional<std::string> opened;
    };
    const std::string a = work() + "/docs/a.mmd";
    const std::string b = work() + "/docs/b.mmd";
    const Case cases[] = {
        {"first inside wins", {a, b}, a},
        {"another folder is skipped even when it exists", {(root_ / "other" / "a.mmd").string(), b}, b},
        {"the folder holding the workspace is outside", {(root_ / "a.mmd").string(), b}, b},
        {"a path climbing out through '..' is outside", {work() + "/../other/a.mmd", b}, b},
        {"a file the provider does not list is skipped", {work() + "/docs/gone.mmd", b}, b},
        {"a folder or unreadable entry is skipped",
         {work() + "/docs/folder.mmd", work() + "/docs/unreadable.mmd", a},
         a},
        {"the workspace root itself is no file", {work(), a}, a},
        {"nothing qualifies", {(root_ / "other" / "a.mmd").string()}, std::nullopt},
        {"no recent files", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boot::startup_document(workspace, c.recent, &provider), c.opened);
    }
    EXPECT_EQ(boot::startup_document(workspace, {a}, nullptr), std::nullopt) << "no provider, nothing to check with";
}

TEST_F(StartupDocumentTest, WithoutArgumentTheWorkspaceIsTheNearestBuildRoot) {
    const fs::path previous = fs::current_path();
    std::ofstream(root_ / "work" / "CMakeLists.txt") << "";
    fs::path deep = root_ / "work";
    for (int i = 0; i < 11; ++i) deep /= "d" + std::to_string(i);
    fs::create_directories(deep);
    const char* argv[] = {"korvane-ide"};
    struct Case {
        fs::path cwd;
        fs::path root;
    };
    const Case cases[] = {
        {root_ / "work" / "d0" / "d1" / "d2", root_ / "work"},  // three folders below
        {deep, deep},                                             // eleven below: too far
        {root_ / "other", root_ / "other"},                      // none above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cwd.string());
        fs::current_path(c.cwd);
        const boot::StartupWorkspace workspace = boot::resolve_startup_workspace(1, argv);
        EXPECT_FALSE(workspace.names_path);
        EXPECT_EQ(fs::path(workspace.root), fs::canonical(c.root));
    }
    fs::current_path(previous);
}

// The start folder and nine of its parents are searched; an entry of any
// type counts.
TEST_F(StartupDocumentTest, FindFileUpwardSearchesTenFolders) {
    fs::path deep = root_ / "up";
    for (int i = 1; i <= 10; ++i) deep /= "d" + std::to_string(i);
    fs::create_directories(deep);
    std::ofstream(root_ / "up" / "d1" / "marker") << "";   // ninth parent of d10
    std::ofstream(root_ / "up" / "far") << "";             // tenth parent
    fs::create_directory(root_ / "up" / "d1" / "d2" / "d3" / "folder-marker");
    struct Case {
        const char* name;
        fs::path start;
        std::string found;
    };
    const Case cases[] = {
        {"marker", deep, (root_ / "up" / "d1" / "marker").string()},
        {"far", deep, ""},
        {"far", deep.parent_path(), (root_ / "up" / "far").string()},
        {"folder-marker", deep, (root_ / "up" / "d1" / "d2" / "d3" / "folder-marker").string()},
        {"nowhere", deep, ""},
        {"nowhere", fs::path("/"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + c.start.string());
        EXPECT_EQ(app::find_file_upward(c.name, c.start), c.found);
    }
}

}  // namespace
