/*
 * Checks the creation of a project folder with its source files and manifest. A storage backend
 * that writes to disk but can refuse one chosen path lets the tests provoke a failure at a given
 * file. Successful runs are checked both in the returned manifest and on disk, failed ones by the
 * folder being gone.
 */
#include "app/project/project_creation.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/storage/file_storage_backend.hpp"
#include "project_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using app::project::NewProjectFile;

// Files on disk, except that writes whose path ends in `refused` fail.
class RefusingBackend final : public app::storage::IStorageBackend {
public:
    explicit RefusingBackend(std::string refused) : refused_(std::move(refused)) {}
    bool write_file(std::string_view path, std::string_view content) override {
        // Every path ends with an empty string, so without the first test an empty setting would
        // refuse all writes instead of none.
        if (!refused_.empty() && path.ends_with(refused_)) return false;
        return disk_.write_file(path, content);
    }
    std::optional<std::string> read_file(std::string_view path) const override { return disk_.read_file(path); }
    std::vector<std::string> list_diagram_files(const std::string& folder) const override {
        return disk_.list_diagram_files(folder);
    }
    bool rename_diagram(std::string_view from, std::string_view to) override { return disk_.rename_diagram(from, to); }
    bool remove_file(std::string_view path) override { return disk_.remove_file(path); }

private:
    std::string refused_;
    app::storage::FileStorageBackend disk_{"/"};
};

TEST(ProjectFolderName, FromDisplayName) {
    struct Case {
        std::string name, folder;
    };
    // Letters become lower case, and a run of other characters turns into a single hyphen that is
    // trimmed at the ends. Non-ASCII letters count as such characters, so "Ünïcode" gives
    // "n-code". When nothing is left the name is "project".
    for (const Case& c : std::vector<Case>{
             {"My Project!", "my-project"},
             {"Ünïcode", "n-code"},
             {"--a  b--", "a-b"},
             {"../..", "project"},
             {"", "project"},
             {"Arch_2", "arch-2"},
         }) {
        EXPECT_EQ(app::project::project_folder_name(c.name), c.folder) << c.name;
    }
}

class ProjectCreation : public TempFolderTest {};

TEST_F(ProjectCreation, WritesFilesAndManifestInAFreeFolder) {
    write("my-project/old.txt", "x");
    // A plain file blocks a folder name just as a folder does, so the next number, 2, is used.
    write("my-project-1", "a file takes the name too");
    RefusingBackend backend("");
    const auto r = app::project::create_project_with_files(
        dir_.string(), "My Project", {{"a.mmd", "graph TD\n"}, {"b.mmd", "graph LR\n"}}, 1, backend);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.root, path("my-project-2"));
    EXPECT_EQ(r.manifest.name, "My Project");
    // The id comes from the display name and does not take over the number that the folder needed.
    EXPECT_EQ(r.manifest.id, "my-project");
    EXPECT_EQ(r.manifest.documents, (Names{"src/a.mmd", "src/b.mmd"}));
    EXPECT_EQ(r.manifest.default_view, "src/a.mmd");
    EXPECT_EQ(read(path("my-project-2/src/b.mmd")), "graph LR\n");
    EXPECT_EQ(files_below(path("my-project-2")),
              (Names{".korvane/local/.gitignore", ".korvane/project.yaml", "src/a.mmd", "src/b.mmd"}));
    EXPECT_EQ(files_below(path("my-project")), Names{"old.txt"});

    // An empty name and an empty file list are accepted: the folder gets the fallback name and the
    // manifest has no default view.
    const auto empty = app::project::create_project_with_files(dir_.string(), "", {}, 0, backend);
    ASSERT_TRUE(empty.ok) << empty.message;
    EXPECT_EQ(empty.root, path("project"));
    EXPECT_TRUE(empty.manifest.documents.empty());
    EXPECT_TRUE(empty.manifest.default_view.empty());
}

TEST_F(ProjectCreation, AFailedWriteRemovesTheNewFolder) {
    struct Case {
        std::string refused, message;
    };
    // The source file is named relative to the project, the manifest by its full path.
    for (const Case& c : std::vector<Case>{
             {"src/b.mmd", "Cannot write src/b.mmd"},
             {"project.yaml", "Cannot write " + path("p/.korvane/project.yaml")},
         }) {
        RefusingBackend backend(c.refused);
        const auto r = app::project::create_project_with_files(dir_.string(), "P",
                                                               {{"a.mmd", "graph TD\n"}, {"b.mmd", ""}}, 1, backend);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        // The root still tells which folder was tried although it has been removed. The second
        // case expects the same path, which holds only if the first case left the name free.
        EXPECT_EQ(r.root, path("p"));
        EXPECT_FALSE(fs::exists(path("p"))) << c.refused;
    }
}

}  // namespace
