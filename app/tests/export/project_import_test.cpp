/*
 * Checks the way from a zip file to a placed project: entry names are vetted, files are unpacked
 * into a staging folder beside the target, a taken project id is replaced, and the staged files
 * are then committed through a ProjectFileStore. The ProjectImport tests run the whole path from
 * an archive. The StagedPlacement tests start from a staged folder and call the later steps
 * directly, with stores that refuse or record writes. A failed import or commit must leave the
 * target as it was before.
 */
#include "app/export/project_import.hpp"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "../project/project_fixture.hpp"
#include "app/export/project_archive.hpp"
#include "app/project/store_write_transaction.hpp"
#include "zip_fixture.hpp"

namespace fs = std::filesystem;
using namespace app::export_utils;

namespace {

// Shared by the tests that need a valid manifest; its id "shop" is the one that the taken-id tests
// collide with.
const std::string manifest = "schema_version: 1\nid: shop\nname: Shop\ndocuments:\n  - src/a.md\n";

class ProjectImport : public TempFolderTest {
protected:
    std::string archive_path() const { return path("in.zip"); }
    // Nothing in this fixture creates this folder, so when it exists after a test, the import made
    // it.
    std::string target_root() const { return path("projects/shop"); }

    // Takes entries whose declared size can differ from their real content, which the size limit
    // cases below rely on.
    ProjectImportResult import_handmade(const std::vector<TestZipEntry>& entries,
                                        const std::vector<std::string>& taken = {}) {
        write("in.zip", handmade_zip(entries));
        return import_project_archive(archive_path(), app::project::make_project_file_store(target_root()), taken);
    }
    ProjectImportResult import_libzip(const std::vector<TestZipEntry>& entries,
                                      const std::vector<std::string>& taken = {}) {
        EXPECT_TRUE(libzip_archive(archive_path(), entries));
        return import_project_archive(archive_path(), app::project::make_project_file_store(target_root()), taken);
    }
    // Staging happens in a sibling folder named after the target plus a suffix, so a refused
    // import has two places to clean up.
    void expect_nothing_left() const {
        EXPECT_FALSE(fs::exists(target_root()));
        EXPECT_FALSE(fs::exists(target_root() + ".zip_import_staging"));
    }
};

// One archive that must be refused. The label becomes part of the gtest name, so it must be unique
// and hold only letters, digits and underscores.
struct RefusedArchive {
    const char* label;
    std::vector<TestZipEntry> entries;
    std::string message;
};

constexpr std::int64_t mib = 1 << 20;

std::vector<RefusedArchive> refused_archives() {
    const TestZipEntry project{".korvane/project.yaml", manifest};
    // Each entry declares 30 MiB, under the 32 MB limit for one file, but nine make 270 and pass
    // the 256 MB total. The real content is one byte, so the declared sizes alone must trigger the
    // refusal.
    std::vector<TestZipEntry> nine_of_30;
    for (int i = 0; i < 9; ++i) nine_of_30.push_back({"f" + std::to_string(i), "x", false, 30 * mib});
    // One entry more than the limit of 10000. Each gets its own name below, so that the duplicate
    // rule cannot be what refuses the archive.
    std::vector<TestZipEntry> too_many(10001, TestZipEntry{"", ""});
    for (std::size_t i = 0; i < too_many.size(); ++i) too_many[i].name = "f" + std::to_string(i);
    // Names are judged after folding but reported as written: a/../../x folds to ../x and escapes,
    // while a/./b.txt and a//b.txt both fold to a/b.txt and clash with it. A name that is not
    // UTF-8 is never echoed. The size and count cases hold no manifest, so those limits must be
    // reported ahead of a missing one. bomb.txt declares 10 bytes but holds 1 MiB, which shows
    // that unpacking does not rely on the declared size.
    return {
        {"parent", {project, {"../x", "x"}}, "the archive contains an unsafe path: ../x"},
        {"parent_after_fold", {project, {"a/../../x", "x"}}, "the archive contains an unsafe path: a/../../x"},
        {"absolute", {project, {"/etc/x", "x"}}, "the archive contains an unsafe path: /etc/x"},
        {"backslash", {project, {"..\\x.txt", "x"}}, "the archive contains an unsafe path: ..\\x.txt"},
        {"symlink", {project, {"src/link", "/etc/passwd", true}}, "the archive contains an unsafe path: src/link"},
        {"unsafe_not_utf8",
         {project, {"../\xff", "x"}},
         "the archive contains an unsafe path: <a name that is not valid UTF-8 text>"},
        {"not_utf8", {project, {"src/\xff.md", "x"}}, "the archive contains an entry whose name is not valid UTF-8 text"},
        {"entry_too_big", {project, {"docs/big.bin", "x", false, 32 * mib + 1}}, "docs/big.bin unpacks to more than 32 MB"},
        {"total_too_big", nine_of_30, "the archive unpacks to more than 256 MB"},
        {"too_many_entries", too_many, "the archive holds more than 10000 entries"},
        {"duplicate", {project, {"a/b.txt", "1"}, {"a/./b.txt", "2"}}, "the archive contains a duplicate path: a/./b.txt"},
        {"duplicate_after_slashes", {project, {"a/b.txt", "1"}, {"a//b.txt", "2"}}, "the archive contains a duplicate path: a//b.txt"},
        {"two_projects",
         {{"shop/.korvane/project.yaml", manifest}, {"other/.korvane/project.yaml", manifest}},
         "the archive contains multiple project folders"},
        {"beside_project",
         {{"shop/.korvane/project.yaml", manifest}, {"README.md", "x"}},
         "the archive contains files outside the project folder: README.md"},
        {"inflates_past_declared", {project, {"bomb.txt", std::string(1 << 20, 'a'), false, 10}}, "cannot extract bomb.txt"},
        {"no_manifest", {{"src/a.md", "x"}}, "not an Korvane project (no .korvane/project.yaml)"},
        {"manifest_two_levels_down",
         {{"outer/inner/.korvane/project.yaml", manifest}},
         "not an Korvane project (no .korvane/project.yaml)"},
        {"newer_schema", {{".korvane/project.yaml", "schema_version: 3\nid: x\n"}}, "Project schema_version 3 is newer than supported (2)"},
        {"binary_file", {project, {"src/logo.png", std::string("\x89PNG\r\n\x1a\n\xff\xfe", 10)}}, "src/logo.png is not valid UTF-8 text"},
    };
}

// Joins the import fixture with the parameter interface, so each table row gets its own temporary
// folder and shows up as its own test.
class RefusedImport : public ProjectImport, public ::testing::WithParamInterface<RefusedArchive> {};

TEST_P(RefusedImport, FailsWithItsMessageAndLeavesNothing) {
    const ProjectImportResult result = import_handmade(GetParam().entries);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, GetParam().message);
    expect_nothing_left();
}

// The name generator uses the label, so a failure reads as the case name and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Archives, RefusedImport, ::testing::ValuesIn(refused_archives()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProjectImport, NotAZipIsRefused) {
    write("in.zip", "plain text");
    const auto result = import_project_archive(archive_path(), app::project::make_project_file_store(target_root()), {});
    EXPECT_EQ(result.message, "cannot read the archive");
    expect_nothing_left();
}

// An existing staging folder may hold someone's files, so the import must neither reuse nor clear
// it. expect_nothing_left() does not fit here because that folder has to survive.
TEST_F(ProjectImport, ExistingStagingFolderIsLeftAlone) {
    write("projects/shop.zip_import_staging/mine.txt", "keep");
    const auto result = import_libzip({{".korvane/project.yaml", manifest}});
    EXPECT_EQ(result.message, "cannot create a fresh staging directory for project import");
    EXPECT_EQ(read(path("projects/shop.zip_import_staging/mine.txt")), "keep");
    EXPECT_FALSE(fs::exists(target_root()));
}

// The prefix shop/ is removed from each path, so shop/a/../x.md folds to shop/x.md and lands as
// x.md. Both spellings of the local state file fold to the same name; they are dropped and do not
// count as a duplicate. The folder entry yields no file, while the empty file is kept.
TEST_F(ProjectImport, ProjectFolderPrefixIsRebasedAndLocalStateDropped) {
    const auto result = import_libzip({
        {"shop/", ""},
        {"shop/.korvane/project.yaml", manifest},
        {"shop/src/a.md", "# A"},
        {"shop/a/../x.md", "x"},
        {"shop/.korvane/local/state.json", "{}"},
        {"shop/./.korvane/local/state.json", "{}"},
        {"shop/src/empty.md", ""},
    });
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(files_below(target_root()),
              (std::vector<std::string>{".korvane/project.yaml", "src/a.md", "src/empty.md", "x.md"}));
    EXPECT_EQ(read(target_root() + "/src/a.md"), "# A");
    EXPECT_FALSE(fs::exists(target_root() + ".zip_import_staging"));
}

// The two_projects case above is refused because neither manifest is at the top. Here the
// top-level one settles the root, so shop/ is plain content and keeps its prefix.
TEST_F(ProjectImport, TopLevelManifestMakesNestedManifestAnOrdinaryFile) {
    const auto result = import_libzip({{".korvane/project.yaml", manifest}, {"shop/.korvane/project.yaml", manifest}});
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(fs::exists(target_root() + "/shop/.korvane/project.yaml"));
}

// "SHOP" blocks "shop", so the id becomes shop-2 while the display name stays as it was.
TEST_F(ProjectImport, TakenIdIsReplacedIgnoringCase) {
    const auto result = import_libzip({{".korvane/project.yaml", manifest}}, {"SHOP"});
    ASSERT_TRUE(result.ok) << result.message;
    const auto placed = app::project::try_parse_manifest(read(target_root() + "/.korvane/project.yaml"));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->id, "shop-2");
    EXPECT_EQ(placed->name, "Shop");
}

// The source project mixes a listed document, an unlisted file, model files, a layout, the lock
// file and a dependency, so each of these kinds must survive both export and import.
TEST_F(ProjectImport, RoundTripGivesTheSameFiles) {
    write("src-project/.korvane/project.yaml",
          "schema_version: 1\nid: shop\nname: Shop\ndocuments:\n  - src/a.md\n");
    write("src-project/src/a.md", "# A\n");
    write("src-project/src/unlisted.mmd", "flowchart TD\n");
    write("src-project/system/elements.yaml", "elements: []\n");
    write("src-project/system/views/v.yaml", "v: 1\n");
    write("src-project/.korvane/layout/v.yaml", "x: 1\n");
    write("src-project/.korvane/lock.yaml", "lock: {}\n");
    write("src-project/lib/dep/b.md", "dep\n");
    write("src-project/.korvane/local/cache.json", "{}");
    const auto archive = build_project_archive(app::project::make_project_file_store(path("src-project")));
    ASSERT_TRUE(archive.ok) << archive.error;
    write("in.zip", std::string(archive.bytes.begin(), archive.bytes.end()));

    const auto result = import_project_archive(archive_path(), app::project::make_project_file_store(target_root()), {});
    ASSERT_TRUE(result.ok) << result.message;
    std::vector<std::string> expected = files_below(path("src-project"));
    // Local state is the one thing the archive leaves out, so it is the only difference allowed
    // between the two trees.
    std::erase(expected, ".korvane/local/cache.json");
    EXPECT_EQ(files_below(target_root()), expected);
    for (const std::string& file : expected)
        EXPECT_EQ(read(target_root() + "/" + file), read(path("src-project/" + file))) << file;
}

// A store whose backend refuses its nth write.
model::ProjectFileStore failing_store(const std::string& root, int fail_at, int& writes) {
    // The closure keeps a reference to writes, so the caller's counter must outlive the returned
    // store.
    model::ProjectFileStore store = app::project::make_project_file_store(root);
    // Copied before the replacement, since a lambda that called store.write_function itself would
    // end up calling itself.
    auto base = store.write_function;
    store.write_function = [base, fail_at, &writes](const std::string& p, std::string_view bytes) {
        // The short circuit keeps the refused write away from the real backend. With fail_at 3,
        // writes one and two land, the third does not, and later ones go through again.
        return ++writes != fail_at && base(p, bytes);
    };
    return store;
}

// Stages eight files: five that go through the store, two that are written directly (the lock file
// and lib/x), and one local file that must not be placed. lib2/x and librarian.md begin with the
// letters of lib but are not inside that folder, so they belong to the store.
class StagedPlacement : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        write("stage/.korvane/project.yaml", manifest);
        write("stage/.korvane/lock.yaml", "lock: {}\n");
        write("stage/lib/x", "plain");
        write("stage/lib2/x", "store");
        write("stage/librarian.md", "store");
        write("stage/src/a.md", "a");
        write("stage/src/b.md", "b");
        write("stage/.korvane/local/x", "never");
    }
};

TEST_F(StagedPlacement, FailureMidPlacementLeavesNoTargetFolder) {
    int writes = 0;
    const auto result = commit_staged_project(path("stage"), failing_store(path("target"), 3, writes));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message.rfind("storage refused ", 0), 0u) << result.message;
    // Exactly three means that the commit stopped at the first refusal. Two writes had already
    // landed by then, so the missing target folder shows that they were undone.
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(fs::exists(path("target")));
}

// The target existed beforehand, so undoing must remove only what the commit added and must not
// delete the folder.
TEST_F(StagedPlacement, FailureMidPlacementLeavesAnExistingTargetAsItWas) {
    write("target/keep.txt", "mine");
    int writes = 0;
    const auto result = commit_staged_project(path("stage"), failing_store(path("target"), 3, writes));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(files_below(path("target")), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(read(path("target/keep.txt")), "mine");
}

TEST_F(StagedPlacement, FailureMidPlacementGivesOverwrittenFilesTheirBytesBack) {
    write("target/src/a.md", "my own a");
    // The stage causes five store writes, so each position is refused once, both before and after
    // src/a.md is overwritten. Stage and target are not rebuilt between rounds, so each round also
    // depends on the previous one having restored them. If the stage gains a store file, raise
    // this bound.
    for (int fail_at = 1; fail_at <= 5; ++fail_at) {
        int writes = 0;
        const auto result = commit_staged_project(path("stage"), failing_store(path("target"), fail_at, writes));
        EXPECT_FALSE(result.ok) << fail_at;
        EXPECT_EQ(files_below(path("target")), std::vector<std::string>{"src/a.md"}) << fail_at;
        EXPECT_EQ(read(path("target/src/a.md")), "my own a") << fail_at;
    }
}

TEST_F(StagedPlacement, DependencyFilesAreWrittenBesideTheStore) {
    std::set<std::string> through_store;
    model::ProjectFileStore store = app::project::make_project_file_store(path("target"));
    auto base = store.write_function;
    store.write_function = [&, base](const std::string& p, std::string_view bytes) {
        // Paths are kept relative to the target and with forward slashes, so the set can be
        // compared with plain names.
        through_store.insert(fs::path(p).lexically_relative(path("target")).generic_string());
        return base(p, bytes);
    };
    const auto result = commit_staged_project(path("stage"), store);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(through_store, (std::set<std::string>{".korvane/project.yaml", "lib2/x", "librarian.md", "src/a.md",
                                                     "src/b.md"}));
    EXPECT_EQ(read(path("target/lib/x")), "plain");
    EXPECT_EQ(read(path("target/.korvane/lock.yaml")), "lock: {}\n");
    EXPECT_FALSE(fs::exists(path("target/.korvane/local/x")));
}

// The empty name gives "project" and not "shop-2", because a replacement id is built from the name
// and not from the old id. Numbering starts at 2 and goes on until free, so with shop and shop-2
// taken the result is shop-3. An empty id is left alone even when the taken list holds an empty
// string.
TEST_F(StagedPlacement, ProjectIdChangesOnlyWhenTaken) {
    struct Case {
        std::string id, name;
        std::vector<std::string> taken;
        std::string expected;
    };
    const Case cases[] = {
        {"shop", "Shop", {"other"}, "shop"},
        {"shop", "Shop", {"shop"}, "shop-2"},
        {"shop", "Shop", {"Shop"}, "shop-2"},
        {"shop", "Shop", {"shop", "shop-2"}, "shop-3"},
        {"shop", "", {"shop"}, "project"},
        {"", "Shop", {""}, ""},
    };
    for (const Case& c : cases) {
        app::project::ProjectManifest staged;
        staged.id = c.id;
        staged.name = c.name;
        // The manifest goes to disk as well as into the call, because the check below reads the
        // staged file and must find a valid one even when the id does not change.
        write("stage/.korvane/project.yaml", app::project::manifest_to_yaml(staged));
        ASSERT_TRUE(reassign_project_id(path("stage"), staged, c.taken).ok);
        const auto written = app::project::try_parse_manifest(read(path("stage/.korvane/project.yaml")));
        ASSERT_TRUE(written);
        EXPECT_EQ(written->id, c.expected) << c.id << " / " << c.name;
    }
}

// Only the last extension is dropped, so shop.final.zip gives shop.final, and .zip counts as a
// name without an extension. Numbering starts at 1 here, unlike for project ids. In the third case
// /p/shop itself is free, but its staging folder exists and an import there would be refused, so
// the next name is chosen.
TEST(ChooseImportFolder, SkipsTakenNamesAndTheirStagingFolders) {
    struct Case {
        std::string archive;
        std::set<std::string> taken;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/shop.zip", {}, "/p/shop"},
        {"/tmp/shop.zip", {"/p/shop", "/p/shop-1"}, "/p/shop-2"},
        {"/tmp/shop.zip", {"/p/shop.zip_import_staging"}, "/p/shop-1"},
        {"/tmp/shop.final.zip", {}, "/p/shop.final"},
        {"/tmp/.zip", {}, "/p/.zip"},
        {"/tmp/shop", {}, "/p/shop"},
    };
    for (const Case& c : cases) {
        // Looks paths up in the case's set, so no folder has to exist on disk.
        const auto taken = [&](const std::string& p) { return c.taken.count(p) != 0; };
        EXPECT_EQ(choose_import_folder("/p", c.archive, taken), c.expected) << c.archive;
    }
}

// Folding works on the text alone and keeps letter case. A path that ends in .. keeps a trailing
// slash, so a/b/.. becomes a/, and one that folds away entirely becomes a single dot.
TEST(NormalizeEntryName, FoldsLexically) {
    EXPECT_EQ(normalize_entry_name("./a//b/../c.txt"), "a/c.txt");
    EXPECT_EQ(normalize_entry_name("a/b/.."), "a/");
    EXPECT_EQ(normalize_entry_name("a/.."), ".");
    EXPECT_EQ(normalize_entry_name("Docs/a.md"), "Docs/a.md");
}

}  // namespace
