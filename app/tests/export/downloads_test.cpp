/*
 * Checks what is offered for download from a project folder. A single file becomes a payload with
 * name, MIME type and bytes; a folder is first collected into entries with relative paths and then
 * zipped in memory. Anything that cannot be read, or holds no files, gives no payload.
 */
#include "app/export/downloads.hpp"

#include <gtest/gtest.h>

#include "../project/project_fixture.hpp"
#include "app/project/directory_file_provider.hpp"
#include "zip_fixture.hpp"

using namespace app::export_utils;

namespace {

class Downloads : public TempFolderTest {
protected:
    void SetUp() override {
        // The base set-up runs first, as the files below are written into its temporary folder.
        TempFolderTest::SetUp();
        write("notes/readme.md", "# hi");
        write("docs/a.md", "a");
        write("docs/sub/b.md", "b");
        // Shares the prefix docs without lying inside it, so a plain prefix match would wrongly
        // collect it.
        write("docsx/c.md", "c");
        std::filesystem::create_directories(path("empty"));
        files = std::make_unique<app::project::DirectoryFileProvider>(dir_.string());
    }
    std::unique_ptr<app::project::DirectoryFileProvider> files;
};

TEST_F(Downloads, FileGetsItsNameAndType) {
    struct Case {
        const char* file;
        const char* mime;
    };
    // Only the last extension counts, so a.b.svg is an SVG image; names without a known one fall
    // back to a plain byte stream.
    const Case cases[] = {
        {"readme.md", "text/markdown"}, {"model.yml", "application/octet-stream"},
        {"flow.drawio", "application/xml"}, {"LOGO.PNG", "application/octet-stream"},
        {".gitignore", "application/octet-stream"}, {"Makefile", "application/octet-stream"},
        {"a.b.svg", "image/svg+xml"},
    };
    for (const Case& c : cases) {
        write(std::string("files/") + c.file, "x");
        const auto payload = make_file_download(*files, std::string("files/") + c.file);
        ASSERT_TRUE(payload) << c.file;
        EXPECT_EQ(payload->suggested_name, c.file);
        EXPECT_EQ(payload->mime_type, c.mime) << c.file;
        EXPECT_EQ(payload->bytes, std::vector<std::uint8_t>{'x'});
    }
    EXPECT_FALSE(make_file_download(*files, "files/missing.md"));
    EXPECT_FALSE(make_file_download(*files, "../outside.md"));
}

TEST_F(Downloads, FolderHoldsItsFilesRelativeToIt) {
    const auto entries = collect_folder_files(*files, "docs");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "a.md");
    EXPECT_EQ(entries[1].path, "sub/b.md");
    EXPECT_EQ(entries[1].bytes, "b");

    const auto payload = make_folder_download(*files, "docs/");
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->suggested_name, ".zip");
    EXPECT_EQ(payload->mime_type, "application/zip");
    const auto named = make_folder_download(*files, "docs");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->suggested_name, "docs.zip");

    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer owned by named, which therefore has to outlive the archive.
    zip_source_t* source = zip_source_buffer_create(named->bytes.data(), named->bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 2);
    EXPECT_STREQ(zip_get_name(archive, 1, 0), "sub/b.md");
    // Closes the archive without writing and releases the source it took over when opened.
    zip_discard(archive);
}

TEST_F(Downloads, NothingToOfferGivesNoPayload) {
    EXPECT_FALSE(make_folder_download(*files, ""));
    EXPECT_FALSE(make_folder_download(*files, "empty"));
    EXPECT_FALSE(make_folder_download(*files, "missing"));
    // No entries give no bytes at all, rather than a valid but empty archive.
    EXPECT_TRUE(zip_files_in_memory({}).empty());
}

}  // namespace
