/*
 * Builds archives from a small project on disk and checks the entries, their order and the refusal
 * messages. The fixture writes a manifest and the one document it lists, each test then changes
 * that folder, and store() is made anew for each build. archived() expects success and reads the
 * entry names back through libzip, while error() expects failure and returns the message. The last
 * two tests call the path helpers on plain strings.
 */
#include "app/export/project_archive.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "../project/project_fixture.hpp"
#include "app/project/store_write_transaction.hpp"
#include "zip_fixture.hpp"

namespace fs = std::filesystem;
using namespace app::export_utils;

namespace {

class ProjectArchive : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The manifest lists src/a.md, so that file must exist too before a build can succeed.
        write(".korvane/project.yaml", "schema_version: 1\nid: shop\nname: Shop\ndocuments:\n  - src/a.md\n");
        write("src/a.md", "# A\n");
    }
    model::ProjectFileStore store() const { return app::project::make_project_file_store(dir_.string()); }

    // Entry names of an archive, in archive order.
    static std::vector<std::string> entry_names(const std::vector<std::uint8_t>& bytes) {
        std::vector<std::string> names;
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the buffer with the caller, so bytes must outlive the open archive.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (archive == nullptr) {
            // A successful open takes over the source; after a failed one it still belongs to the
            // caller and must be freed here.
            zip_source_free(source);
            return names;
        }
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
            names.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
        zip_discard(archive);
        return names;
    }
    std::vector<std::string> archived() const {
        const auto result = build_project_archive(store());
        EXPECT_TRUE(result.ok) << result.error;
        return entry_names(result.bytes);
    }
    std::string error() const {
        const auto result = build_project_archive(store());
        EXPECT_FALSE(result.ok);
        return result.error;
    }
};

// Byte order puts 'B' (0x42) before 'a' (0x61), so src/B.md precedes src/a.md. The manifest would
// sort between layout and share, yet it leads. system/a.md is both walked and listed but appears
// once, and the local state file stays out even though the manifest lists it.
TEST_F(ProjectArchive, ManifestFirstThenFilesInByteOrderOnce) {
    write("src/B.md", "b");
    write("system/elements.yaml", "e");
    write("system/a.md", "listed by walk and by name");
    write(".korvane/layout/v.yaml", "v");
    write(".korvane/local/state.json", "{}");
    write(".korvane/share.yaml", "s");
    write(".korvane/project.yaml",
          "id: shop\ndocuments:\n  - src/a.md\n  - system/a.md\n  - .korvane/local/state.json\n");
    EXPECT_EQ(archived(), (std::vector<std::string>{".korvane/project.yaml", ".korvane/layout/v.yaml",
                                                    ".korvane/share.yaml", "src/B.md", "src/a.md", "system/a.md",
                                                    "system/elements.yaml"}));
}

TEST_F(ProjectArchive, TwoExportsGiveTheSameBytes) {
    const auto first = build_project_archive(store());
    const auto second = build_project_archive(store());
    // Two failed builds could also compare equal, so success is required first.
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.bytes, second.bytes);
}

TEST_F(ProjectArchive, FileWriterWritesTheArchiveBytes) {
    const auto written = write_project_archive_file(store(), path("out.zip"));
    ASSERT_TRUE(written.ok) << written.error;
    const auto built = build_project_archive(store());
    EXPECT_EQ(read(path("out.zip")), std::string(built.bytes.begin(), built.bytes.end()));
    // The writer does not create missing parent folders; it fails and names the full path.
    EXPECT_EQ(write_project_archive_file(store(), path("missing/dir/out.zip")).error,
              "cannot write " + path("missing/dir/out.zip"));
}

TEST_F(ProjectArchive, RefusalsComeBackAsMessages) {
    fs::remove(path("src/a.md"));
    EXPECT_EQ(error(), "the project is not fully available on this device: src/a.md");

    write(".korvane/project.yaml", "documents: [a, b, c, d]\n");
    // Three names are shown and the rest counted, so four missing documents end in "+1 more".
    EXPECT_EQ(error(), "the project is not fully available on this device: a, b, c (+1 more)");

    write(".korvane/project.yaml", "documents: [\n");
    EXPECT_EQ(error(), "the project manifest is not valid YAML");

    fs::remove(path(".korvane/project.yaml"));
    EXPECT_EQ(error(), "not an Korvane project (cannot read .korvane/project.yaml)");
}

TEST_F(ProjectArchive, InvalidDeclaredLayoutFailsWithoutThrowing) {
    model::ProjectFileStore bad = store();
    bad.layout.model = "../elsewhere";
    ProjectArchiveResult result;
    ASSERT_NO_THROW(result = build_project_archive(bad));
    EXPECT_FALSE(result.ok);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(result.error.rfind("the project's declared layout is invalid: ", 0), 0u) << result.error;
}

TEST_F(ProjectArchive, LinksAreCheckedWhereTheyLead) {
    write("system/real/x.yaml", "x");
    // The target is inside the project, yet a link to a folder is refused all the same.
    fs::create_directory_symlink(path("system/real"), path("system/folder-link"));
    EXPECT_EQ(error(), "the project contains directory links the archive cannot carry: system/folder-link");
    fs::remove(path("system/folder-link"));

    // This file lands beside the project folder, under a name built from that folder's own so that
    // runs in different folders do not collide.
    write("../outside-" + dir_.filename().string(), "secret");
    fs::create_symlink(dir_.parent_path() / ("outside-" + dir_.filename().string()), path("system/out-link"));
    EXPECT_EQ(error(), "the project links to files outside it, which the archive must not carry: system/out-link");
    fs::remove(path("system/out-link"));
    fs::remove(dir_.parent_path() / ("outside-" + dir_.filename().string()));

    // A link to a file inside the project is carried, under the link's own name.
    fs::create_symlink(path("src/a.md"), path("system/in-link"));
    const auto names = archived();
    EXPECT_NE(std::find(names.begin(), names.end(), "system/in-link"), names.end());
}

// The match needs the folder name with its slash and something after it: libx/a.txt only shares
// letters with lib/, and a bare folder name does not count.
TEST(ProjectArchivePaths, DependencyFilesAreReadFromDisk) {
    const model::DeclaredLayout layout;
    EXPECT_TRUE(reads_from_disk("lib/x/a.txt", layout));
    EXPECT_TRUE(reads_from_disk(".korvane/lock.yaml", layout));
    EXPECT_FALSE(reads_from_disk("libx/a.txt", layout));
    EXPECT_FALSE(reads_from_disk("lib", layout));
    EXPECT_TRUE(is_local_state_path(".korvane/local/x"));
    EXPECT_FALSE(is_local_state_path(".korvane/local"));
}

// A trailing slash is ignored, and a path without a last component falls back to project.zip.
TEST(ProjectArchivePaths, SuggestedNameAndSummaries) {
    EXPECT_EQ(default_project_archive_name("/home/u/shop"), "shop.zip");
    EXPECT_EQ(default_project_archive_name("/home/u/shop/"), "shop.zip");
    EXPECT_EQ(default_project_archive_name("/"), "project.zip");
    EXPECT_EQ(default_project_archive_name(""), "project.zip");
    EXPECT_EQ(summarize_paths({}), "");
    EXPECT_EQ(summarize_paths({"a", "b", "c"}), "a, b, c");
}

}  // namespace
