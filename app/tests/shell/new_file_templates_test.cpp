/*
 * Checks how a category index and an entry index are turned into a template. The tests pass a
 * category list to resolve_new_file_template and read the result, which is empty or holds either a
 * FileTemplate or a ProjectTemplateChoice. Since the list is an argument, the last test can pass a
 * reordered one and show that a category's kind picks the entries. Expected counts, names and
 * indices are written out by hand, so a change to the template tables needs a matching change
 * here.
 */
#include "app/shell/new_file_templates.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

// Needs a non-empty choice that holds a FileTemplate: dereferencing an empty one is undefined, and
// std::get throws for a project choice. The reference points into the choice, so with a temporary
// argument it is good only until the end of the full expression.
const FileTemplate& file_of(const NewFileChoice& choice) { return std::get<FileTemplate>(*choice); }

TEST(NewFileTemplates, CategoriesAndTheirEntryCounts) {
    const std::vector<NewFileCategory> categories = new_file_categories();
    // The loop below indexes six elements, so a wrong size has to end the test here.
    ASSERT_EQ(categories.size(), 6u);
    const char* labels[] = {"Blank", "Diagram", "Mermaid", "PlantUML", "Markdown", "Project"};
    const std::size_t counts[] = {4, 9, 16, 7, 2, 5};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(categories[i].label, labels[i]);
        EXPECT_EQ(static_cast<std::size_t>(categories[i].kind), i);
        EXPECT_EQ(new_file_entries(categories[i].kind).size(), counts[i]) << labels[i];
    }
    int enabled = 0;
    for (const NewFileEntry& entry : new_file_entries(NewFileCategoryKind::Mermaid)) enabled += entry.enabled;
    EXPECT_EQ(enabled, 11);
    // The kinds run from 0 to 5, so 6 is the first value outside them and has to give an empty
    // list.
    EXPECT_TRUE(new_file_entries(static_cast<NewFileCategoryKind>(6)).empty());
}

TEST(NewFileTemplates, ResolvesEntriesIntoChoices) {
    const std::vector<NewFileCategory> categories = new_file_categories();
    struct Case {
        int category;
        int entry;
        const char* extension;  // null: an empty choice
        const char* name;
        bool blank, mixed, activity;
    };
    // Blank has entries 0 to 3 and Diagram 0 to 8, so 0/4 and 1/9 are one past the end. Mermaid
    // 2/15 is in range and still gives an empty choice.
    const Case cases[] = {
        {0, 0, ".yaml", "Canonical", true, false, false},
        {0, 1, ".mmd", "Mermaid", true, false, false},
        {0, 4, nullptr, "", false, false, false},
        {1, 7, ".yaml", "Mixed", false, true, false},
        {1, 8, ".yaml", "Activity", false, false, true},
        {1, 9, nullptr, "", false, false, false},
        {2, 10, ".mmd", "C4 Deployment", false, false, false},
        {2, 11, nullptr, "", false, false, false},  // "Pie Chart" is disabled
        {2, 15, nullptr, "", false, false, false},
        {3, 6, ".puml", "C4", false, false, false},
        {4, 0, ".md", "All Diagram Types", false, false, false},
        {-1, 0, nullptr, "", false, false, false},
        {6, 0, nullptr, "", false, false, false},
        {0, -1, nullptr, "", false, false, false},
    };
    for (const Case& c : cases) {
        const NewFileChoice choice = resolve_new_file_template(categories, c.category, c.entry);
        SCOPED_TRACE(testing::Message() << c.category << "/" << c.entry);
        if (!c.extension) {
            EXPECT_FALSE(choice.has_value());
            continue;
        }
        // file_of dereferences the choice, so an empty one must stop the test first.
        ASSERT_TRUE(choice.has_value());
        const FileTemplate& file = file_of(choice);
        EXPECT_EQ(file.extension, c.extension);
        EXPECT_EQ(file.name, c.name);
        EXPECT_EQ(file.blank, c.blank);
        EXPECT_EQ(file.mixed, c.mixed);
        EXPECT_EQ(file.activity, c.activity);
    }
}

TEST(NewFileTemplates, TextsOfSomeEntries) {
    const std::vector<NewFileCategory> categories = new_file_categories();
    EXPECT_EQ(file_of(resolve_new_file_template(categories, 0, 0)).text, "");
    EXPECT_EQ(file_of(resolve_new_file_template(categories, 2, 10)).text,
              "C4Deployment\n    Deployment_Node(server, \"Server\") {\n        Container(app, \"App\")\n    }");
    // A canonical entry takes the text of its Mermaid entry.
    EXPECT_EQ(file_of(resolve_new_file_template(categories, 1, 1)).text,
              file_of(resolve_new_file_template(categories, 2, 2)).text);
    EXPECT_TRUE(file_of(resolve_new_file_template(categories, 1, 7)).text.empty());
    const std::string_view c4 = file_of(resolve_new_file_template(categories, 3, 6)).text;
    EXPECT_NE(c4.find("!include https://"), std::string_view::npos);
    EXPECT_NE(c4.find("/plantuml-stdlib/C4-PlantUML/master/C4_Context.puml\n\nPerson(customer"), std::string_view::npos);
    EXPECT_TRUE(c4.ends_with("$lineColor=\"blue\")\n@enduml"));
    const std::string_view reference = file_of(resolve_new_file_template(categories, 4, 1)).text;
    EXPECT_TRUE(reference.starts_with("# Mermaid Flowchart Examples\nSource: https://"));
    EXPECT_NE(reference.find("/syntax/flowchart.html\n\n## A node with text\n"), std::string_view::npos);
}

TEST(NewFileTemplates, TheKindNotThePlaceSelectsTheTable) {
    // Blank stands at place 1 here, where the default list has Diagram.
    const std::vector<NewFileCategory> reordered = {{NewFileCategoryKind::Project, "Project"},
                                                    {NewFileCategoryKind::Blank, "Blank"}};
    const NewFileChoice project = resolve_new_file_template(reordered, 0, 2);
    ASSERT_TRUE(project.has_value());
    const auto& choice = std::get<ProjectTemplateChoice>(*project);
    EXPECT_EQ(choice.project_template.name, "Blank");
    EXPECT_EQ(choice.notation, 2);
    EXPECT_TRUE(choice.project_template.flag);
    EXPECT_FALSE(resolve_new_file_template(reordered, 0, 5).has_value());
    EXPECT_EQ(std::get<ProjectTemplateChoice>(*resolve_new_file_template(reordered, 0, 3)).project_template.diagram_text
                  .substr(0, 10),
              "C4Context\n");
    EXPECT_EQ(file_of(resolve_new_file_template(reordered, 1, 3)).extension, ".md");
}

}  // namespace
}  // namespace app
