#pragma once

// The Structure section: the active diagram's elements and relationships
// under two headings. Its tree's callbacks only leave requests that the
// frame carries out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui2 {
class UIContext;
class TreeView;
}  // namespace ui2

namespace app {

struct AppState;

enum class StructureRowKind : std::uint8_t { element = 0, relationship = 1, heading = 9 };

struct StructureRow {
    std::int32_t id = 0;  // its index in the rows
    std::string label;
    std::uint8_t kind = 0;  // a StructureRowKind
    std::string element_id;       // empty unless an element row
    std::string relationship_id;  // empty unless a relationship row
    std::vector<std::int32_t> children;  // row ids in display order
};

struct StructureTreeState {
    std::uint32_t container = 0;  // 0 until built
    std::vector<StructureRow> rows;
    std::vector<std::int32_t> roots;
    // One slot each; a later request before the frame takes it wins.
    std::int32_t toggle_row = 0;
    bool toggle_requested = false;
    std::int32_t select_row = 0;
    bool select_requested = false;
    std::int32_t open_row = 0;
    bool open_requested = false;
    bool open_from_keyboard = false;
    bool escape_requested = false;
    bool rebuild_requested = false;
    std::unique_ptr<ui2::TreeView> tree;  // absent until the first rebuild
    std::set<std::string> collapsed_keys;
    std::string document_path;  // the active document the tree was built for
    std::uint64_t built_history_revision = 0;  // of the edit history, at the build
    std::size_t built_elements = 0;
    std::size_t built_relationships = 0;
};

inline constexpr std::uint8_t kStructureHeadingKind = static_cast<std::uint8_t>(StructureRowKind::heading);
// Where the properties form was asked from.
inline constexpr std::int32_t kOpenedFromDoubleClick = 0;
inline constexpr std::int32_t kOpenedFromKeyboard = 3;

// The rows of the active diagram: "Elements" and "Relationships" headings,
// each only when it has rows.
void fill_structure_rows(const AppState& app, StructureTreeState& state);
// Stable across rebuilds: the heading's label, or the object's id.
std::string structure_row_key(const StructureRow& row);

void build_structure_panel(ui2::UIContext& ui, AppState& app, std::uint32_t container);
void rebuild_structure_tree(ui2::UIContext& ui, AppState& app);
void request_structure_rebuild(AppState& app);
// Built for another document, or the document changed since.
bool structure_tree_is_stale(const AppState& app);
// Once per frame: the toggle, select and open requests the callbacks left.
void apply_structure_tree_requests(AppState& app);
// Selects the canvas selection's row.
void reveal_canvas_selection_in_structure(AppState& app);
// Once per frame after layout: the tree's rows.
void update_structure_tree(AppState& app, float dt);

}  // namespace app
