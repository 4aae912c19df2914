#include "app/project/directory_file_provider.hpp"

#include "project_fixture.hpp"

namespace {

using DirectoryFiles = TempFolderTest;

// A path that names nothing is no file; one that names what cannot be read
// is a record that says why.
TEST_F(DirectoryFiles, ReadsFilesAndNamesWhatCannotBeRead) {
    write("docs/a.mmd", "flowchart TD\n");
    std::filesystem::create_directories(dir_ / "docs/sub");
    app::project::DirectoryFileProvider provider(dir_.string());

    const std::optional<app::FileRecord> file = provider.read_file("docs/a.mmd");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->content, "flowchart TD\n");
    EXPECT_EQ(file->name, "a.mmd");
    EXPECT_EQ(file->read_error, "");

    const std::optional<app::FileRecord> folder = provider.read_file("docs/sub");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_directory);
    EXPECT_EQ(folder->read_error, "is a directory");
    EXPECT_EQ(folder->content, "");

    EXPECT_FALSE(provider.read_file("docs/missing.mmd"));
    EXPECT_FALSE(provider.read_file("../outside.mmd"));
}

}  // namespace
