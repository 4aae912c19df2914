#pragma once

// The fixed catalogue of what the New menus create: six categories of file
// templates and project templates.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

enum class NewFileCategoryKind : std::int32_t {
    Blank = 0,
    Diagram = 1,
    Mermaid = 2,
    Plantuml = 3,
    Markdown = 4,
    Project = 5,
};

struct NewFileCategory {
    NewFileCategoryKind kind = NewFileCategoryKind::Blank;
    std::string label;
};

// The views refer to static text.
struct FileTemplate {
    std::string_view extension;
    std::string_view text;  // may be empty
    std::string_view name;  // the entry's label
    bool blank = false;
    bool mixed = false;
    bool activity = false;
};

struct ProjectTemplate {
    std::string_view name;
    std::string_view readme;  // Markdown
    bool flag = true;
    std::string_view diagram_text;  // may be empty
};

// 0 canonical YAML, 1 Mermaid, 2 PlantUML.
struct ProjectTemplateChoice {
    ProjectTemplate project_template;
    int notation = 0;
};

// Empty: nothing to create.
using NewFileChoice = std::optional<std::variant<FileTemplate, ProjectTemplateChoice>>;

// The entries of a category as a menu shows them.
struct NewFileEntry {
    std::string_view label;
    bool enabled = true;
};

std::vector<NewFileCategory> new_file_categories();
// In catalogue order; empty for a kind outside the catalogue.
std::vector<NewFileEntry> new_file_entries(NewFileCategoryKind kind);
// The category's kind selects the table, not its place in the list.
NewFileChoice resolve_new_file_template(const std::vector<NewFileCategory>& categories, int category_index,
                                        int entry_index);

}  // namespace app
