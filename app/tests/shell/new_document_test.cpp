/*
 * Checks the path from a "New" menu entry to a queued request for a new file or project. An entry
 * is found by category and index, resolved to a template and turned into a request with a folder,
 * a suggested name and content. The request goes into one of three slots: a file, a project, or a
 * project around a single diagram when no project is open. Nothing is written to disk here, so the
 * tests read the slots and parse the canonical text back. The folder rules get tests of their own:
 * reserved project folders, invalid layouts and nested projects.
 */
#include "app/shell/new_document.hpp"

#include <gtest/gtest.h>

#include "../project/project_fixture.hpp"
#include "app/app_state.hpp"
#include "app/project/project_defaults.hpp"
#include "app/rebuild/new_document.hpp"
#include "app/shell/new_file_menu.hpp"
#include "model/canonical_yaml.hpp"

namespace app {
namespace {

model::CanonicalDocument read_back(const std::string& yaml) {
    model::CanonicalReadResult read = model::read_canonical_yaml(yaml);
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
    // read the test goes on with whatever document came back, and the message shows the error and
    // the YAML.
    EXPECT_TRUE(read.ok) << read.error << "\n" << yaml;
    return std::move(read.document);
}

TEST(SuggestedFileName, KeepsLettersAndDigitsJoinedByDashes) {
    // Letters become lower case, and a run of spaces, underscores or dashes becomes one dash, with
    // none at the ends: "  Sequence__Diagram " gives "sequence-diagram". Other characters vanish
    // without a dash, so "Ünïcode-x" gives "ncode-x" and not "n-code-x". If nothing is left, the
    // name is "diagram".
    const std::pair<const char*, const char*> cases[] = {
        {"C4 Context", "c4-context.yaml"},  {"All Diagram Types", "all-diagram-types.yaml"},
        {"  Sequence__Diagram ", "sequence-diagram.yaml"}, {"?!.,", "diagram.yaml"},
        {"", "diagram.yaml"},               {"Blank (Mermaid)", "blank-mermaid.yaml"},
        {"Ünïcode-x", "ncode-x.yaml"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(suggested_file_name(name, ".yaml"), expected) << name;
    EXPECT_EQ(suggested_file_name("Sequence Diagram", ".mmd"), "sequence-diagram.mmd");
}

TEST(NewDocumentFolder, ReservedProjectFoldersGiveTheDocumentsFolder) {
    // The default layout, whose documents folder is src.
    const model::DeclaredLayout layout;
    const std::optional<std::string> root = "/p";
    struct Case {
        // For InFolder the path is a folder, for BesideFile a file whose parent is used, and for
        // Default it is ignored.
        NewDocumentAnchor anchor;
        const char* path;
        // Empty when no project is open. The reserved folders then have no meaning and the path is
        // not redirected.
        std::optional<std::string> root;
        const char* workspace;
        const char* expected;
    };
    // Inside the project, a reserved folder is swapped for /p/src. The match is by whole path
    // parts, so /p/lib is redirected and /p/library is kept. Folders outside the root and relative
    // ones stay as they are. Default prefers the project's documents folder, then the workspace,
    // then nothing. An anchor value outside the enum gives an empty folder even when a root and a
    // workspace are known.
    const Case cases[] = {
        {NewDocumentAnchor::InFolder, "/p/.korvane/layout", root, "", "/p/src"},
        {NewDocumentAnchor::InFolder, "/p/system/x", root, "", "/p/src"},
        {NewDocumentAnchor::InFolder, "/p/lib", root, "", "/p/src"},
        {NewDocumentAnchor::InFolder, "/p/library", root, "", "/p/library"},
        {NewDocumentAnchor::InFolder, "/p/docs", root, "", "/p/docs"},
        {NewDocumentAnchor::InFolder, "/p", root, "", "/p"},
        {NewDocumentAnchor::InFolder, "/q/x", root, "", "/q/x"},
        {NewDocumentAnchor::InFolder, "rel/x", root, "", "rel/x"},
        {NewDocumentAnchor::BesideFile, "/p/system/a.yaml", root, "", "/p/src"},
        {NewDocumentAnchor::BesideFile, "docs/a.md", std::nullopt, "", "docs"},
        {NewDocumentAnchor::BesideFile, "a.md", std::nullopt, "", ""},
        {NewDocumentAnchor::Default, "", std::nullopt, "", ""},
        {NewDocumentAnchor::Default, "", std::nullopt, "/w", "/w"},
        {NewDocumentAnchor::Default, "/ignored", root, "/w", "/p/src"},
        {static_cast<NewDocumentAnchor>(5), "/p/x", std::nullopt, "/w", ""},
        {static_cast<NewDocumentAnchor>(5), "/p/x", root, "/w", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compute_new_document_folder(c.anchor, c.path, c.workspace, c.root, layout), c.expected)
            << static_cast<int>(c.anchor) << " " << c.path;
    }
}

TEST(NewDocumentFolder, AnInvalidProjectLayoutRaises) {
    std::unique_ptr<AppState> app = make_app_state();
    app->project_root = "/p";
    // A documents folder that climbs out of the project makes the layout invalid. The resolver
    // throws then and does not return a folder outside the root.
    app->project_layout.documents = "../out";
    EXPECT_THROW(resolve_new_document_path(*app, NewDocumentAnchor::Default, {}), std::runtime_error);
    app->project_layout = {};
    EXPECT_EQ(resolve_new_document_path(*app, NewDocumentAnchor::Default, {}), "/p/src");
}

class NewDocumentRequestTest : public ::testing::Test {
protected:
    std::unique_ptr<AppState> app = make_app_state();
    std::vector<NewFileCategory> categories = new_file_categories();

    // The category and entry are positions in the catalogue, so inserting an entry there shifts
    // the numbers used below. With no_project set, a diagram goes into the single-diagram project
    // slot and not the file slot.
    void choose(int category, int entry, bool no_project, std::string_view folder = "/w") {
        request_new_document(*app, resolve_new_file_template(categories, category, entry), folder, "menu_bar",
                             no_project);
    }
};

TEST_F(NewDocumentRequestTest, DiagramTextIsKeptByteForByte) {
    choose(4, 0, false);
    ASSERT_TRUE(app->new_document_requests.file);
    const NewFileRequest& request = *app->new_document_requests.file;
    EXPECT_EQ(request.extension, ".md");
    // The text is compared with the template itself, so any reformatting on the way would fail the
    // test.
    EXPECT_EQ(request.content, std::get<FileTemplate>(*resolve_new_file_template(categories, 4, 0)).text);
    EXPECT_EQ(request.folder, "/w");
    EXPECT_EQ(request.suggested_name, "all-diagram-types.md");
    EXPECT_EQ(request.source, "menu_bar");
    EXPECT_FALSE(app->new_document_requests.project || app->new_document_requests.single_diagram_project);

    choose(4, 0, true);
    ASSERT_TRUE(app->new_document_requests.single_diagram_project);
    EXPECT_EQ(app->new_document_requests.single_diagram_project->extension, ".md");
    EXPECT_EQ(app->new_document_requests.single_diagram_project->notation, 0);
    // The project takes the entry's title as it is, while the file name above is the reduced form
    // "all-diagram-types".
    EXPECT_EQ(app->new_document_requests.single_diagram_project->project_name, "All Diagram Types");
}

TEST_F(NewDocumentRequestTest, CanonicalEntriesBecomeCanonicalDocuments) {
    // The entry becomes a document with a single view of the matching type, and the file name
    // comes from the entry's title.
    choose(1, 7, false);  // Mixed
    ASSERT_TRUE(app->new_document_requests.file);
    EXPECT_EQ(app->new_document_requests.file->suggested_name, "mixed.yaml");
    const model::CanonicalDocument mixed = read_back(app->new_document_requests.file->content);
    ASSERT_EQ(mixed.views().size(), 1u);
    EXPECT_EQ(mixed.views().front().type, model::ViewType::Mixed);

    choose(1, 0, false);  // Flowchart, converted from its Mermaid text
    const model::CanonicalDocument flowchart = read_back(app->new_document_requests.file->content);
    // The Mermaid text was converted into real elements; a conversion that kept none would still
    // parse but give 0 here.
    EXPECT_EQ(flowchart.elements().size(), 4u);

    choose(0, 0, true);  // Blank canonical, no project open
    ASSERT_TRUE(app->new_document_requests.single_diagram_project);
    const NewSingleDiagramProjectRequest& blank = *app->new_document_requests.single_diagram_project;
    // A blank entry gives the neutral name "Untitled" to the project, not its own menu title.
    EXPECT_EQ(blank.project_name, "Untitled");
    EXPECT_EQ(blank.notation, 0);
    const model::CanonicalDocument generic = read_back(blank.content);
    ASSERT_EQ(generic.views().size(), 1u);
    EXPECT_EQ(generic.views().front().type, model::ViewType::Generic);
    EXPECT_TRUE(generic.elements().empty());
}

TEST_F(NewDocumentRequestTest, TheActivityEntryHoldsTheStarterFlow) {
    choose(1, 8, false);
    ASSERT_TRUE(app->new_document_requests.file);
    // The request carries a flag for the activity entry in addition to its content.
    EXPECT_TRUE(app->new_document_requests.file->activity);
    const model::CanonicalDocument document = read_back(app->new_document_requests.file->content);
    ASSERT_EQ(document.views().size(), 1u);
    EXPECT_EQ(document.views().front().name, "Activity");
    EXPECT_EQ(document.elements().size(), 3u);
    EXPECT_EQ(document.relationships().size(), 2u);
    // The menu entry and the starter function must give identical text, so ids or other values in
    // it may not change from call to call.
    EXPECT_EQ(starter_activity_document_yaml(), app->new_document_requests.file->content);
}

TEST_F(NewDocumentRequestTest, ProjectTemplatesAndTheirNames) {
    choose(5, 1, false);
    ASSERT_TRUE(app->new_document_requests.project);
    // This template has the neutral name "Untitled Project", whereas entry 3 below passes on its
    // own title.
    EXPECT_EQ(app->new_document_requests.project->project_name, "Untitled Project");
    EXPECT_EQ(app->new_document_requests.project->notation, 1);
    EXPECT_EQ(app->new_document_requests.project->parent_folder, "/w");
    // Project templates go into the project slot whether or not a project is open, and this
    // request replaces the one before it.
    choose(5, 3, true);
    EXPECT_EQ(app->new_document_requests.project->project_name, "C4 starter");
    EXPECT_FALSE(app->new_document_requests.file);
}

TEST_F(NewDocumentRequestTest, TheSecondRequestOfAKindReplacesTheFirst) {
    choose(2, 0, false);
    // Both entries are diagram files and share one slot, so the extension and the folder must both
    // come from the second request.
    choose(3, 1, false, "/other");
    ASSERT_TRUE(app->new_document_requests.file);
    EXPECT_EQ(app->new_document_requests.file->extension, ".puml");
    EXPECT_EQ(app->new_document_requests.file->folder, "/other");
    choose(2, 11, false);  // disabled: nothing queued, nothing cleared
    EXPECT_EQ(app->new_document_requests.file->extension, ".puml");
}

TEST_F(NewDocumentRequestTest, DefaultDiagramFollowsTheProjectNotation) {
    // Notation 1 gives Mermaid and 2 gives PlantUML. Both 0 and a value with no notation of its
    // own, here 7, give YAML.
    const std::pair<int, const char*> cases[] = {{1, ".mmd"}, {2, ".puml"}, {0, ".yaml"}, {7, ".yaml"}};
    for (const auto& [notation, extension] : cases) {
        app->project_default_notation = notation;
        request_default_diagram_file(*app, "/d", "navigator");
        ASSERT_TRUE(app->new_document_requests.file);
        EXPECT_EQ(app->new_document_requests.file->extension, extension);
        // The name is fixed as "diagram" and only the extension follows the notation.
        EXPECT_EQ(app->new_document_requests.file->suggested_name, std::string("diagram") + extension);
        EXPECT_EQ(app->new_document_requests.file->content, project::default_document_for_notation(notation).text);
    }
    EXPECT_EQ(project::default_document_for_notation(1).text, "graph TD\n");
    EXPECT_EQ(project::default_document_for_notation(2).text, "@startuml\n@enduml\n");
}

TEST_F(NewDocumentRequestTest, TheMenuReadsTheProjectStateAtEachChoice) {
    // A menu path: category 0, then entry 1 within it.
    const int blank_mermaid[] = {0, 1};
    app->workspace_root = "/w";
    choose_new_file_menu_entry(*app, categories, blank_mermaid);
    ASSERT_TRUE(app->new_document_requests.single_diagram_project);
    EXPECT_EQ(app->new_document_requests.single_diagram_project->project_name, "Untitled");
    EXPECT_FALSE(app->new_document_requests.file);

    // The same call with the same path now gives a file request, because the open project is
    // looked up when an entry is chosen and not when the menu is built.
    app->project_root = "/p";
    choose_new_file_menu_entry(*app, categories, blank_mermaid);
    ASSERT_TRUE(app->new_document_requests.file);
    EXPECT_EQ(app->new_document_requests.file->content, "flowchart TD");
    // With a project open the documents folder wins over the workspace root /w set above.
    EXPECT_EQ(app->new_document_requests.file->folder, "/p/src");
    EXPECT_EQ(app->new_document_requests.file->suggested_name, "mermaid.mmd");

    // A category row, or a broken project layout, queues nothing.
    app->new_document_requests = {};
    // One index stops at the category row and names no entry.
    const int category_only[] = {2};
    choose_new_file_menu_entry(*app, categories, category_only);
    // Two roles pointing at the same folder make the layout invalid. The choice must return
    // normally, so the error from resolving the folder may not escape from the menu.
    app->project_layout.model = app->project_layout.documents;
    choose_new_file_menu_entry(*app, categories, blank_mermaid);
    EXPECT_FALSE(app->new_document_requests.file || app->new_document_requests.single_diagram_project);
}

TEST(NewFileMenu, RowsFollowTheCatalogue) {
    const std::vector<ui2::ContextMenuItem> rows = build_new_file_menu_items(new_file_categories());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].label, "Mermaid");
    // The disabled Pie Chart at index 11 keeps its row, so the rows and the catalogue have the
    // same indexes and a clicked position finds the right entry.
    ASSERT_EQ(rows[2].children.size(), 16u);
    EXPECT_EQ(rows[2].children[10].label, "C4 Deployment");
    EXPECT_TRUE(rows[2].children[10].enabled);
    EXPECT_EQ(rows[2].children[11].label, "Pie Chart");
    EXPECT_FALSE(rows[2].children[11].enabled);
    EXPECT_EQ(rows[5].children[4].label, "Service spec");
    for (const ui2::ContextMenuItem& row : rows) {
        EXPECT_EQ(row.id, -1);
        // The menu is two levels deep, which is why a path of category and entry is enough to name
        // a choice.
        for (const ui2::ContextMenuItem& child : row.children) EXPECT_TRUE(child.children.empty());
    }
}

class FolderOutsideProjects : public TempFolderTest {};

TEST_F(FolderOutsideProjects, ClimbsAboveTheOutermostProject) {
    // One project lies inside another. Stopping at the inner one would return "outer", which is
    // still within a project, so the search must go on to the folder above the outermost.
    write("outer/.korvane/project.yaml", "name: outer\n");
    write("outer/inner/.korvane/project.yaml", "name: inner\n");
    std::filesystem::create_directories(path("outer/inner/docs"));
    std::filesystem::create_directories(path("free"));
    EXPECT_EQ(project::folder_outside_projects(path("outer/inner/docs")), dir_.string());
    // A project's own root counts as inside it, so the result is its parent. A folder with no
    // project above it, such as "free", is returned unchanged.
    EXPECT_EQ(project::folder_outside_projects(path("outer")), dir_.string());
    EXPECT_EQ(project::folder_outside_projects(path("free")), path("free"));
    // A folder that does not exist is looked up from its parent.
    EXPECT_EQ(project::folder_outside_projects(path("outer/inner/new")), dir_.string());
    // An empty path stays empty and does not turn into the current directory.
    EXPECT_EQ(project::folder_outside_projects(""), "");
}

TEST(HiddenProjectPaths, ReservedFoldersAndWhatLiesBelowThem) {
    const model::DeclaredLayout layout;
    // The paths are relative to the project root. A reserved name counts as a whole first part:
    // "lib/a/b" is hidden, while "systems" merely starts like one and "src/lib" has it further
    // down. The root itself, written as "" or ".", is not hidden.
    const std::pair<const char*, bool> cases[] = {
        {".korvane", true},  {".korvane/layout", true}, {".korvanex", false}, {"system", true},
        {"system/x", true},  {"systems", false},        {"lib", true},        {"lib/a/b", true},
        {"src", false},      {"src/lib", false},        {"", false},          {".", false},
    };
    for (const auto& [path, hidden] : cases) EXPECT_EQ(project::is_hidden_project_path(path, layout), hidden) << path;
    EXPECT_EQ(project::notation_for_extension(".MMD"), 0);
    EXPECT_EQ(project::notation_for_extension(".puml"), 2);
    // A notation outside the range falls back to YAML, as in the default diagram test above.
    EXPECT_EQ(project::extension_for_notation(-1), ".yaml");
}

}  // namespace
}  // namespace app
