/*
 * Checks how a draw.io file becomes a project folder, from the naming of its files to the
 * manifest. The name tests cover the two steps a page title goes through: a slug is cut from it,
 * then made unique among the files of the import. The fixture tests run whole imports into a
 * temporary folder and read the results back from disk. They also pin what must not happen: no
 * project after a failure and no writing into a folder that is already there.
 */
#include "app/project/drawio_import.hpp"

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "app/project/project_manifest.hpp"
#include "app/storage/file_storage_backend.hpp"
#include "project_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(DrawioFileNames, Slugs) {
    struct Case {
        std::string text, slug;
    };
    // Spaces become underscores one by one, other punctuation is dropped, and underscores at the
    // ends are trimmed. Path separators and dots vanish, so a title cannot name another folder.
    // Letters outside ASCII stay, and a title with nothing left becomes "page".
    for (const Case& c : std::vector<Case>{
             {"My Page (2)", "My_Page_2"},
             {"_notes_", "notes"},
             {"a.b", "ab"},
             {"two  spaces", "two__spaces"},
             {"tab\there", "tabhere"},
             {"../../etc/passwd", "etcpasswd"},
             {"Übersicht", "Übersicht"},
             {"!!?", "page"},
             {"", "page"},
             {" _ ", "page"},
         }) {
        EXPECT_EQ(app::file_name_slug(c.text), c.slug) << c.text;
    }
}

TEST(DrawioFileNames, LongSlugsAreCutBetweenCharacters) {
    EXPECT_EQ(app::file_name_slug(std::string(300, 'a')), std::string(app::kMaxFileNameSlugBytes, 'a'));
    // Two-byte characters from the second byte on: the cut may not split one.
    std::string text = "x";
    for (int i = 0; i < 100; ++i) text += "é";
    const std::string slug = app::file_name_slug(text);
    EXPECT_EQ(slug.size(), app::kMaxFileNameSlugBytes - 1);
    // The last byte is the second of the two UTF-8 bytes of the final character, so that character
    // is whole.
    EXPECT_EQ(slug.back(), '\xA9');
    // An underscore left at the cut goes too.
    EXPECT_EQ(app::file_name_slug(std::string(99, 'a') + " b"), std::string(99, 'a'));
}

TEST(DrawioFileNames, UniqueWithinOneImport) {
    struct Case {
        Names slugs, names;
    };
    // Names are compared without regard to case, but each keeps its own spelling. In the third
    // case the second "page" has already taken page_2, so the slug "page_2" gets a further number
    // and becomes page_2_2.
    for (const Case& c : std::vector<Case>{
             {{"Overview", "overview"}, {"Overview.mmd", "overview_2.mmd"}},
             {{"page", "page", "page"}, {"page.mmd", "page_2.mmd", "page_3.mmd"}},
             {{"page", "page", "page_2"}, {"page.mmd", "page_2.mmd", "page_2_2.mmd"}},
             {{"A", "a", "A"}, {"A.mmd", "a_2.mmd", "A_3.mmd"}},
         }) {
        // The set carries the taken names from call to call, so it must be new for each import and
        // shared within it.
        std::unordered_set<std::string> used;
        Names names;
        for (const std::string& slug : c.slugs) names.push_back(app::unique_file_name(slug, ".mmd", used));
        EXPECT_EQ(names, c.names) << c.slugs.front();
    }
}

class DrawioProjectImport : public TempFolderTest {
protected:
    std::string fixture(const std::string& name) const {
        return (fs::path(KORVANE_TEST_DATA) / "drawio" / name).string();
    }
    // Notation 0 writes Mermaid files and 1 writes PlantUML. Projects are created under the
    // temporary folder.
    app::DrawioImportResult import(const std::string& file, int notation = 0) {
        return app::import_drawio_project(file, dir_.string(), notation, random_, backend_);
    }
    static std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

    // GoogleTest builds a new fixture for each test, so the sequence starts from the same seed
    // every time, while imports within one test go on drawing from it.
    std::mt19937 random_{7};
    app::storage::FileStorageBackend backend_{"/"};
};

TEST_F(DrawioProjectImport, PagesBecomeDocumentsOfTheirLevel) {
    struct Case {
        int notation;
        Names files;
        Names headers;
        const char* manifest_notation;
    };
    for (const Case& c : std::vector<Case>{
             {0,
              {"Landscape.mmd", "My_Page_2.mmd", "landscape_2.mmd"},
              {"C4Context", "C4Container", "C4Component"},
              "mermaid"},
             {1,
              {"Landscape.puml", "My_Page_2.puml", "landscape_2.puml"},
              {"@startuml", "@startuml", "@startuml"},
              "plantuml"},
         }) {
        // Clears the result of the previous notation; otherwise the folder name would be taken and
        // the project would get a numbered one.
        fs::remove_all(dir_ / "three-levels");
        const app::DrawioImportResult r = import(fixture("three_levels.drawio"), c.notation);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_TRUE(r.message.empty());
        EXPECT_EQ(r.project_root, path("three-levels"));
        // The result lists full paths, whereas the manifest checked further down lists the same
        // files relative to the project root.
        Names expected;
        for (const std::string& name : c.files) expected.push_back(path("three-levels/src/" + name));
        EXPECT_EQ(r.documents, expected);

        std::vector<std::string> texts;
        for (std::size_t i = 0; i < r.documents.size(); ++i) {
            texts.push_back(read(r.documents[i]));
            // In Mermaid the first line tells the C4 level of the page.
            EXPECT_EQ(first_line(texts.back()), c.headers[i]) << r.documents[i];
        }
        EXPECT_NE(texts[0].find("Customer"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("Buys from"), std::string::npos) << texts[0];
        EXPECT_NE(texts[1].find("Web App"), std::string::npos) << texts[1];
        EXPECT_NE(texts[2].find("Orders API"), std::string::npos) << texts[2];
        // Each PlantUML text opens with the same @startuml line, so the level has to be recognised
        // by the name found further down.
        if (c.notation == 1) {
            EXPECT_NE(texts[1].find("C4_Container"), std::string::npos) << texts[1];
            EXPECT_NE(texts[2].find("C4_Component"), std::string::npos) << texts[2];
        }

        const app::project::ValidatedManifest manifest =
            app::project::check_manifest_schema(read(path("three-levels/.korvane/project.yaml")));
        ASSERT_TRUE(manifest.ok) << manifest.message;
        Names listed;
        for (const std::string& name : c.files) listed.push_back("src/" + name);
        EXPECT_EQ(manifest.manifest.documents, listed);
        EXPECT_EQ(manifest.manifest.default_view, listed.front());
        ASSERT_EQ(manifest.manifest.other_fields.size(), 1u);
        EXPECT_EQ(manifest.manifest.other_fields[0].first, "default_notation");
        EXPECT_EQ(manifest.manifest.other_fields[0].second, c.manifest_notation);
    }
}

TEST_F(DrawioProjectImport, FailuresLeaveNoProject) {
    write("in/empty.drawio", "");
    write("in/broken.drawio", "<mxfile><diagram>");
    write("in/no pages.drawio", "<mxfile/>");
    write("in/skipped.drawio", "<mxfile><diagram name='P'/></mxfile>");
    struct Case {
        std::string file;
        // Only the beginning is compared, as the XML cases go on with the parser's own wording.
        std::string message;  // a prefix
        Names warnings;
    };
    // A missing file and a folder fail on opening, and an empty or unclosed file on parsing.
    // Well-formed XML fails only when no page can be used; a page skipped on the way leaves its
    // warning in the result.
    for (const Case& c : std::vector<Case>{
             {path("in/missing.drawio"), "Cannot open file: " + path("in/missing.drawio"), {}},
             {path("in"), "Cannot open file: " + path("in"), {}},
             {path("in/empty.drawio"), "XML parse error: ", {}},
             {path("in/broken.drawio"), "XML parse error: ", {}},
             {path("in/no pages.drawio"), "No pages in " + path("in/no pages.drawio"), {}},
             {path("in/skipped.drawio"),
              "No pages in " + path("in/skipped.drawio"),
              {"Page 'P': no mxGraphModel found"}},
         }) {
        const app::DrawioImportResult r = import(c.file);
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_TRUE(r.message.starts_with(c.message)) << r.message;
        EXPECT_EQ(r.warnings, c.warnings) << c.file;
        EXPECT_TRUE(r.documents.empty());
        EXPECT_TRUE(r.project_root.empty());
    }
    // After all the failed imports only the input files are left, so no case leaves project files
    // behind.
    EXPECT_EQ(files_below(dir_.string()),
              (Names{"in/broken.drawio", "in/empty.drawio", "in/no pages.drawio", "in/skipped.drawio"}));
}

TEST_F(DrawioProjectImport, AnExistingFolderIsNeverWrittenInto) {
    // Both the plain name and the first numbered one are taken, so the import has to move on to
    // three-levels-2.
    write("three-levels/keep.txt", "mine");
    write("three-levels-1/src/Landscape.mmd", "mine too");
    const app::DrawioImportResult r = import(fixture("three_levels.drawio"));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.project_root, path("three-levels-2"));
    EXPECT_EQ(read(path("three-levels/keep.txt")), "mine");
    EXPECT_EQ(read(path("three-levels-1/src/Landscape.mmd")), "mine too");
    EXPECT_EQ(files_below(path("three-levels")), Names{"keep.txt"});
    EXPECT_EQ(files_below(path("three-levels-1")), Names{"src/Landscape.mmd"});

    // A link left dangling at the name counts as taken as well.
    fs::create_symlink(dir_ / "elsewhere", dir_ / "linked");
    fs::copy_file(fixture("three_levels.drawio"), path("linked.drawio"));
    const app::DrawioImportResult linked = import(path("linked.drawio"));
    ASSERT_TRUE(linked.ok) << linked.message;
    EXPECT_EQ(linked.project_root, path("linked-1"));
    // The link's target must not come into being, which would show that something was written
    // through the link.
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

TEST_F(DrawioProjectImport, PageNotesFollowTheReaderWarnings) {
    const std::string file =
        (fs::path(KORVANE_TEST_DATA) / ".." / ".." / ".." / "diagram" / "tests" / "data" / "drawio" / "c4_shapes.drawio")
            .lexically_normal()
            .string();
    const app::DrawioImportResult r = import(file, 1);
    ASSERT_TRUE(r.ok) << r.message;
    // Stops here if there are too few warnings, since the next lines index the first two.
    ASSERT_GE(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0], "Unknown c4Type: Database");
    EXPECT_EQ(r.warnings[1], "Edge references unknown element (source=db, target=legacy)");
    // Then the printing notes of the one page, under its name.
    for (std::size_t i = 2; i < r.warnings.size(); ++i) {
        EXPECT_TRUE(r.warnings[i].starts_with("Shop & Stock: ")) << r.warnings[i];
    }
    // In the title "Shop & Stock" the ampersand is dropped and both spaces around it become
    // underscores, hence the double one.
    EXPECT_EQ(r.documents, Names{path("c4-shapes/src/Shop__Stock.puml")});
}

TEST_F(DrawioProjectImport, FolderNamedAfterTheFileStem) {
    struct Case {
        std::string file, folder;
    };
    // Only the last extension is removed, so ".v2" stays in the stem and then loses its dot. The
    // name ".hidden" has no extension for std::filesystem, so all of it is the stem.
    for (const Case& c : std::vector<Case>{
             {"Shop Landscape.v2.drawio", "shop-landscapev2"},
             {"!!!.drawio", "page"},
             {".hidden", "hidden"},
         }) {
        fs::copy_file(fixture("three_levels.drawio"), path(c.file));
        const app::DrawioImportResult r = import(path(c.file));
        ASSERT_TRUE(r.ok) << c.file << ": " << r.message;
        EXPECT_EQ(r.project_root, path(c.folder)) << c.file;
    }
}

}  // namespace
