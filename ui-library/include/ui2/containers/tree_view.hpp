#pragma once

// A tree of integer node ids shown as a virtual list of rows. The view does
// not own the tree: it asks four providers, and keeps the expanded and
// selected sets and the flat list of visible rows. Rows are recycled pool
// elements that a row builder and binder fill for one node at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/build_result.hpp"
#include "ui2/core/element_builder.hpp"

namespace ui2 {

class UIContext;
namespace input {
class IUIInputSource;
class ConsumedKeys;
}  // namespace input

struct TreeDataSource {
    std::function<std::vector<int>()> roots;
    std::function<std::vector<int>(int)> children;
    std::function<bool(int)> has_children;
    std::function<std::string(int)> label;  // read by type-to-search only
};

// One selected row, or any number; values other than 2 select one.
enum class TreeSelection : int32_t { Single = 1, Multiple = 2 };

struct TreeViewConfig {
    float row_height = 0.0f;  // <= 0: the theme's tree_view.item_height
    float indent = 0.0f;      // <= 0: the theme's tree_view.indent_width
    float row_spacing = 0.0f;
    float column_spacing = 0.0f;
    int32_t overscan = 4;
    float padding_left = 0.0f;
    float padding_top = 0.0f;
    float padding_right = 0.0f;
    float padding_bottom = 0.0f;
    int32_t max_depth = 32;
    TreeSelection selection_mode = TreeSelection::Single;
    int32_t twisty_cell = 0;     // child index of the twisty in a row; negative none
    bool keyboard = true;
    bool type_to_search = true;
};

struct TreeViewCallbacks {
    std::function<void(int)> on_expand;
    std::function<void(int)> on_collapse;
    std::function<void(const std::unordered_set<int>&)> on_selection_changed;
    std::function<void(int)> on_toggle;  // replaces the built-in toggle when set
    std::function<void(int)> on_activate;
    std::function<void()> on_escape;
};

struct FlatNode {
    int32_t id = 0;
    int32_t depth = 0;
    bool has_children = false;
    bool expanded = false;
    bool selected = false;
};

class TreeView {
public:
    using RowTemplate = std::function<void(UIContext&, unsigned)>;
    using RowBuilder = std::function<ElementBuilder(const FlatNode&)>;
    using RowBinder = std::function<void(const FlatNode&, unsigned)>;

    TreeView(UIContext& ctx, unsigned container_id, TreeDataSource&& data, const TreeViewConfig& config,
             TreeViewCallbacks&& callbacks);
    ~TreeView();
    TreeView(const TreeView&) = delete;
    TreeView& operator=(const TreeView&) = delete;

    // Model.
    void refresh();
    void set_data_source(TreeDataSource&& data);
    void expand(int node);
    void collapse(int node);
    void toggle(int node);
    void expand_all();
    void collapse_all();
    void request_toggle(int node);
    bool is_expanded(int node) const { return expanded_.count(node) != 0; }

    // Selection.
    void select(int node);
    void clear_selection();
    void select_with_modifiers(int node, bool toggle, bool extend);
    void select_range(int from, int to);
    void select_all();
    void reveal_and_select(int node);
    void apply_selection_change(const std::vector<int>* changed);
    void refresh_selection(const std::vector<int>* changed);
    const std::unordered_set<int>& selected() const noexcept { return selected_; }
    int anchor() const noexcept { return anchor_; }

    void scroll_to_node(int node);

    // Rows.
    void set_row_template(RowTemplate row_template);
    void set_row_builder(RowBuilder builder);
    void set_row_binder(RowBinder binder);
    void install_vlist_adapter();
    void install_twisty(unsigned row);
    unsigned twisty_cell_of(unsigned row) const;
    void update_twisty(unsigned row, const FlatNode& node);
    void toggle_row(unsigned row);
    void set_row_hovered(unsigned row, bool hovered);
    void for_each_bound_row(const std::function<void(unsigned, int)>& f) const;
    int pool_row_count() const;
    void sync_item_count();
    // Once per frame after the context's layout pass.
    void update(float dt);

    // Keyboard and type-to-search.
    void install_keyboard();
    void handle_key(const input::IUIInputSource& source, input::ConsumedKeys& consumed);
    void on_key_focus(bool focused);
    void set_search_query(std::string&& query);
    void end_type_to_search();
    void recompute_search_matches();
    void update_search_overlay();
    void apply_search_highlight(unsigned row, int node);
    const std::string& search_query() const noexcept { return search_query_; }
    bool search_active() const noexcept { return search_active_; }
    bool has_key_focus() const noexcept { return has_key_focus_; }
    const std::vector<int>& search_matches() const noexcept { return search_matches_; }
    unsigned search_overlay() const noexcept { return search_overlay_id_; }

    const std::vector<FlatNode>& flat_list() const noexcept { return flat_list_; }
    const TreeViewConfig& config() const noexcept { return config_; }
    VirtualList* list() noexcept { return list_.get(); }

private:
    // What a pool row got from its template and from its last description.
    struct RowState {
        std::unique_ptr<BuildResult> from_template;  // traits the template left on the row
        uint32_t template_mask = 0;
        uint32_t description_mask = 0;  // traits the last description carried
        std::function<void()> base_click;  // click callback the select wrapper runs
    };

    void rebuild_flat_list();
    void flatten_node(int id, int depth);
    bool find_path(int id, int target, int depth, std::unordered_set<int>& visited, std::vector<int>& path);
    void unbind_rows();
    void bind_row(int index, Element& row);
    void apply_description(unsigned row, BuildResult& result);
    void snapshot_template(unsigned row);
    void navigate(uint16_t key);

    UIContext* ctx_;
    std::weak_ptr<char> ctx_alive_;
    unsigned container_id_;
    TreeViewConfig config_;
    TreeDataSource data_;
    TreeViewCallbacks callbacks_;
    RowBuilder row_builder_;
    RowBinder row_binder_;
    std::string search_query_;
    bool search_active_ = false;
    bool has_key_focus_ = false;
    std::vector<int> search_matches_;
    std::unordered_map<int, std::pair<int, int>> search_match_ranges_;
    unsigned search_overlay_id_ = 0;
    int pending_scroll_node_ = -1;
    std::unique_ptr<VirtualList> list_;
    std::vector<FlatNode> flat_list_;
    std::unordered_map<int, unsigned> flat_index_;
    std::unordered_set<int> expanded_;
    std::unordered_set<int> selected_;
    int anchor_ = -1;
    std::unordered_map<unsigned, RowState> rows_;
};

}  // namespace ui2
