/*
 * Tests what the app decides about the active document from its path and the roots kept in
 * AppState: whether it lies in a project's lib folder or in the read-only area, and whether it may
 * be edited. The lib cases depend on real folders and links, so a fixture builds them in a
 * temporary directory, while the area cases get by with made-up paths. Since the functions read
 * the state they are given, a test sets the path and the roots first and asks afterwards. The last
 * test covers the label of a view type and needs no state.
 */
#include "app/edits/active_document.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

// A project folder with a lib folder, a sibling whose name begins with lib,
// a link to lib, and a second folder with a lib of its own outside the
// project.
class ProjectFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the finished name into this buffer, so it has to be a writable array and
        // not a pointer to a literal.
        char templ[] = "/tmp/korvane-lib-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        base_ = templ;
        project_ = base_ / "project";
        for (const fs::path& folder : {project_ / "lib" / "deep", project_ / "libs", project_ / "docs",
                                       base_ / "outside" / "lib"}) {
            fs::create_directories(folder);
        }
        // The only file that is created. Every other file name in these tests is judged without
        // the file being there.
        std::ofstream(project_ / "lib" / "a.mmd") << "flowchart TD\n";
        fs::create_directory_symlink(project_ / "lib", project_ / "docs" / "to_lib");
        // This link lies in lib but leads out of the project, so a check of the spelling alone
        // would take what is behind it for lib content.
        fs::create_directory_symlink(base_ / "outside", project_ / "lib" / "to_outside");
    }
    void TearDown() override {
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    std::string in_project(const std::string& relative) const { return (project_ / relative).string(); }

    fs::path base_;
    fs::path project_;
};

TEST_F(ProjectFolders, TheLibFolderIsJudgedAfterResolution) {
    struct Case {
        std::string path;
        bool inside;
    };
    // Links and dots are resolved before the comparison. docs/to_lib/a.mmd becomes lib/a.mmd and
    // is inside, while lib/to_outside/lib/a.mmd ends in the outside folder and is not, although
    // that folder is called lib too. The libs case shows that a common prefix is not enough.
    const Case cases[] = {
        {in_project("lib/a.mmd"), true},
        {in_project("lib/not_there_yet.mmd"), true},
        {in_project("lib/deep/x.puml"), true},
        {in_project("lib"), true},
        {in_project("docs/../lib/a.mmd"), true},
        {in_project("docs/to_lib/a.mmd"), true},
        {in_project("lib/../docs/a.mmd"), false},
        {in_project("lib/to_outside/lib/a.mmd"), false},
        {in_project("libs/a.mmd"), false},
        {in_project("a.mmd"), false},
        {(base_ / "outside" / "lib" / "a.mmd").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(is_inside_project_lib_folder(c.path, project_.string()), c.inside);
    }
}

TEST_F(ProjectFolders, LibDocumentsAreReadOnlyAndOnlyCanonicalFilesPreviewOnly) {
    struct Case {
        const char* file;
        bool lib_source;
    };
    // Everything here is read-only, but .mmd and .yml count as lib sources and stay unlocked,
    // while .yaml is locked. Not even the .yml file is editable YAML.
    const Case cases[] = {{"lib/a.mmd", true}, {"lib/a.yml", true}, {"lib/a.yaml", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AppState app;
        app.project_root = project_.string();
        app.active_path = in_project(c.file);
        EXPECT_TRUE(active_document_in_read_only_area(app));
        EXPECT_TRUE(is_active_document_read_only(app));
        EXPECT_EQ(active_document_is_lib_source(app), c.lib_source);
        EXPECT_EQ(active_document_is_locked(app), !c.lib_source);
        EXPECT_FALSE(active_document_is_editable_yaml(app));
    }
}

TEST_F(ProjectFolders, WithoutAProjectSessionTheLibRuleNeverApplies) {
    // One AppState serves all steps, so an answer remembered from an earlier root or path would
    // show up as a wrong result.
    AppState app;
    app.active_path = in_project("lib/a.mmd");
    EXPECT_FALSE(active_document_in_read_only_area(app));
    EXPECT_FALSE(active_document_is_lib_source(app));
    app.project_root = project_.string();
    EXPECT_TRUE(active_document_in_read_only_area(app));
    // The kept answer belongs to one path under one root.
    app.project_root = (base_ / "outside").string();
    EXPECT_FALSE(active_document_in_read_only_area(app));
    app.project_root = project_.string();
    // The root is again the one that gave true, so only the new path can turn the answer to false.
    app.active_path = in_project("docs/a.mmd");
    EXPECT_FALSE(active_document_in_read_only_area(app));
}

TEST(ReadOnlyArea, TheFileAndWhatLiesStrictlyUnderTheWorkspaceRoot) {
    struct Case {
        const char* path;
        bool in_area;
    };
    // The file must match as a whole, and the root needs a separator after it: /ws/a.mmd is in the
    // area, /wsx/a.mmd merely shares the letters, and /ws is out while /ws/ is in.
    const Case cases[] = {
        {"/shown/one.mmd", true},     {"/shown/other.mmd", false}, {"/ws", false},
        {"/ws/", true},               {"/ws/a.mmd", true},         {"/ws/sub/b.yaml", true},
        {"/wsx/a.mmd", false},        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AppState app;
        app.read_only_area.file = "/shown/one.mmd";
        app.read_only_area.root = "/ws";
        app.active_path = c.path;
        EXPECT_EQ(active_document_in_read_only_area(app), c.in_area);
        EXPECT_EQ(is_active_document_read_only(app), c.in_area);
        // The single file is in the area but not in the workspace, so /shown/one.mmd gives false
        // here. The plain prefix test suffices because in_area is already false for /ws and
        // /wsx/a.mmd.
        EXPECT_EQ(active_path_in_read_only_workspace(app), c.in_area && app.active_path.starts_with("/ws"));
    }
}

TEST(ReadOnlyArea, YamlIsEditableOnlyOutsideTheArea) {
    AppState app;
    app.read_only_area.root = "/ws";
    app.active_path = "/ws/model.yaml";
    EXPECT_TRUE(active_document_is_yaml(app));
    EXPECT_FALSE(active_document_is_editable_yaml(app));
    // The extension counts in either case, so .YML is YAML as well.
    app.active_path = "/home/model.YML";
    EXPECT_TRUE(active_document_is_yaml(app));
    EXPECT_TRUE(active_document_is_editable_yaml(app));
    app.active_path = "/home/flow.mmd";
    EXPECT_FALSE(active_document_is_editable_yaml(app));
}

TEST(ReadOnlyArea, APreviewedPastVersionIsReadOnlyOutsideTheArea) {
    AppState app;
    app.active_path = "/home/flow.mmd";
    // The preview flag makes a document read-only by itself, so asking about the area alone is not
    // enough to know whether it may be edited.
    app.previewing_local_history = true;
    EXPECT_FALSE(active_document_in_read_only_area(app));
    EXPECT_TRUE(is_active_document_read_only(app));
}

TEST(ViewTypeFamilyLabel, NamesTheFamilyOrAQuestionMark) {
    using model::ViewType;
    struct Case {
        int type;
        const char* label;
    };
    // Numbers without a family, such as 5, 11 or 200, give the question mark, so the function has
    // to cope with values outside its known types.
    const Case cases[] = {{0, "Flowchart"}, {1, "C4"}, {2, "C4"}, {3, "C4"}, {4, "C4"}, {5, "?"}, {6, "?"},
                          {7, "Class"},     {8, "ER"}, {9, "State"}, {10, "C4"}, {11, "?"}, {12, "?"}, {200, "?"}};
    for (const Case& c : cases) {
        EXPECT_EQ(view_type_family_label(static_cast<ViewType>(c.type)), c.label) << c.type;
    }
}

}  // namespace
}  // namespace app
