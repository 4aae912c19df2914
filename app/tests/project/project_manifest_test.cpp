/*
 * Checks how a project manifest goes from YAML to a ProjectManifest and back, and what is refused
 * on the way. Texts are parsed, changed in memory, written and parsed again, so a loss in either
 * direction shows up. The remaining tests cover renaming a document, the layout rules and the
 * comparison of the listed documents with the files on disk.
 */
#include "app/project/project_manifest.hpp"

#include <yaml-cpp/yaml.h>

#include <gtest/gtest.h>

#include "project_fixture.hpp"

using namespace app::project;

namespace {

TEST(ProjectManifest, SchemaChecks) {
    struct Case {
        const char* yaml;
        const char* message;
    };
    // An absent schema_version is accepted, as is 2; 3 and 0 get messages of their own, and a
    // version that is not a number falls under the general one. A layout folder may not climb out,
    // be absolute, lie inside .korvane or be src.
    const Case cases[] = {
        {"schema_version: 2\nid: a\n", ""},
        {"id: a\n", ""},
        {"schema_version: 3\n", "Project schema_version 3 is newer than supported (2)"},
        {"schema_version: 0\n", "Project schema_version is not supported"},
        {"schema_version: many\n", "Project manifest or its declared layout is invalid"},
        {"- a\n- b\n", "Project manifest or its declared layout is invalid"},
        {"documents: {a: 1}\n", "Project manifest or its declared layout is invalid"},
        {"[unclosed\n", "Project manifest or its declared layout is invalid"},
        {"layout:\n  model: ../up\n", "Project manifest or its declared layout is invalid"},
        {"layout:\n  model: /abs\n", "Project manifest or its declared layout is invalid"},
        {"layout:\n  model: .korvane/m\n", "Project manifest or its declared layout is invalid"},
        {"layout:\n  model: src\n", "Project manifest or its declared layout is invalid"},
    };
    for (const Case& c : cases) {
        const ValidatedManifest checked = check_manifest_schema(c.yaml);
        EXPECT_EQ(checked.message, c.message) << c.yaml;
        EXPECT_EQ(checked.ok, std::string(c.message).empty()) << c.yaml;
    }
}

TEST(ProjectManifest, WritingKeepsUnknownFields) {
    const auto parsed = try_parse_manifest(
        "schema_version: 2\nid: shop\nname: Shop\ndocuments: [src/a.md]\n"
        "layout: {model: m, documents: d, dependencies: deps}\nowner: {team: web}\n");
    ASSERT_TRUE(parsed);
    ProjectManifest changed = *parsed;
    changed.id = "shop-2";
    const auto again = try_parse_manifest(manifest_to_yaml(changed));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, "shop-2");
    EXPECT_EQ(again->name, "Shop");
    EXPECT_EQ(again->documents, std::vector<std::string>{"src/a.md"});
    EXPECT_EQ(again->layout.dependencies, "deps");
    // owner is no field of the manifest itself, so it travels as a pair of key and YAML text and
    // must come back exactly once.
    ASSERT_EQ(again->other_fields.size(), 1u);
    EXPECT_EQ(again->other_fields[0].first, "owner");
    EXPECT_EQ(manifest_to_yaml(*again), manifest_to_yaml(changed));
}

// Text a plain scalar or a simple key cannot carry: the name and kept keys
// read back as written, and a second write gives the same text.
TEST(ProjectManifest, WritingKeepsTextThatPlainScalarsCannotCarry) {
    struct Case {
        std::string name;
        std::string read_back;
    };
    // A carriage return is a line break in YAML, C4 followed by C5 is not valid UTF-8, and 400
    // escape characters written as \x1B would take 1600 characters, above the 1024 that YAML
    // allows a simple key.
    const Case cases[] = {
        {"a\rb\r", "a\rb\r"},
        {"tab\tend\r\r", "tab\tend\r\r"},
        {"bad \xC4\xC5 bytes", "bad \xC4\xC5 bytes"},
        {"back\\slash", "back\\slash"},
        {std::string(400, '\x1b'), std::string(400, '\x1b')},
    };
    for (const Case& c : cases) {
        ProjectManifest manifest;
        manifest.name = c.name;
        // The value of a kept field is YAML source: the raw string holds a quoted scalar with a
        // backslash and an r, so it is loaded below before it is compared with a real carriage
        // return.
        manifest.other_fields.emplace_back(c.name, R"("v\r")");
        const std::string written = manifest_to_yaml(manifest);
        const auto again = try_parse_manifest(written);
        ASSERT_TRUE(again) << written;
        EXPECT_EQ(again->name, c.read_back);
        ASSERT_EQ(again->other_fields.size(), 1u);
        EXPECT_EQ(again->other_fields[0].first, c.read_back);
        EXPECT_EQ(YAML::Load(again->other_fields[0].second).Scalar(), "v\r");
        EXPECT_EQ(manifest_to_yaml(*again), written);
    }
}

TEST(ProjectManifest, RenameMovesTheFirstEntryAndTheDefaultView) {
    const auto parsed = try_parse_manifest("documents: [a.md, b.md, a.md]\ndefault_view: a.md\n");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->default_view, "a.md");
    ProjectManifest manifest = *parsed;
    // The second a.md stays as it is, so one call moves one entry even when a path is listed
    // twice.
    EXPECT_TRUE(manifest.rename_document("a.md", "docs/a.md"));
    EXPECT_EQ(manifest.documents, (std::vector<std::string>{"docs/a.md", "b.md", "a.md"}));
    EXPECT_EQ(manifest.default_view, "docs/a.md");
    EXPECT_EQ(try_parse_manifest(manifest_to_yaml(manifest))->default_view, "docs/a.md");

    // A default view the list does not hold still follows the move.
    manifest.default_view = "gone.md";
    EXPECT_TRUE(manifest.rename_document("gone.md", "kept.md"));
    EXPECT_EQ(manifest.default_view, "kept.md");
    // Neither the list nor the default view holds this path, so the result is false and the list
    // is unchanged.
    EXPECT_FALSE(manifest.rename_document("missing.md", "x.md"));
    EXPECT_EQ(manifest.documents, (std::vector<std::string>{"docs/a.md", "b.md", "a.md"}));
}

TEST(ProjectManifest, InvalidLayoutThrowsOnlyFromRequire) {
    model::ProjectFileStore store;
    store.layout.dependencies = "..";
    EXPECT_THROW(require_valid_layout(store), std::runtime_error);
    store.layout = {};
    EXPECT_EQ(require_valid_layout(store).model, "system");
}

class UnlistedDocumentsTest : public TempFolderTest {};

TEST_F(UnlistedDocumentsTest, SkipsHiddenModelDependencyAndNestedProjects) {
    write(".korvane/project.yaml", "");
    write("src/a.md", "");
    write("src/b.puml", "");
    write("src/notes.txt", "");
    write("system/c.md", "");
    write("lib/d.md", "");
    write("nested/.korvane/project.yaml", "");
    write("nested/e.md", "");
    write(".korvane/f.md", "");
    // The listed src/a.md exists and is in neither result. Of the other files on disk only
    // src/b.puml is reported: notes.txt has another extension, system and lib are the model and
    // dependency folders, and nested has a manifest of its own.
    const auto found = find_unlisted_documents({"src/a.md", "src/gone.md"}, dir_.string(), {});
    EXPECT_EQ(found.unlisted, std::vector<std::string>{"src/b.puml"});
    EXPECT_EQ(found.missing, std::vector<std::string>{"src/gone.md"});
}

}  // namespace
