/*
 * Shows the workspace's files as a tree and passes on the file the user picks. The provider's flat
 * paths become a tree of nodes, which is flattened into rows; a row's index is the id by which the
 * tree view refers to it. The view's callbacks look that id up in the panel state, so the nodes,
 * rows and child lists have to be replaced together. Picking a file leaves its path in the modal
 * state, and requests such as collapsing wait in the panel state for the next update.
 */
#include "app/explorer/explorer_panel.hpp"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/shell/icon_button.hpp"
#include "app/shell/shell_colour.hpp"
#include "ui2/containers/tree_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kLabel = rgb(193, 199, 208);
constexpr glm::vec4 kDetail = rgb(111, 120, 135);
constexpr glm::vec4 kRowHovered = rgb(42, 47, 57);
constexpr glm::vec4 kRowPressed = rgb(36, 40, 50);
constexpr float kRowHeight = 24.0f;
constexpr float kIndent = 14.0f;

// The result points into the parent's own list and may not survive an addition to that list.
ExplorerNode* child_named(ExplorerNode& parent, std::string_view name) {
    // Listings come sorted, so the match is nearly always the last child.
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

// Root "/w" or "/w/" with "a/b.txt" gives "/w/a/b.txt"; an empty root leaves the path relative.
std::string join(const std::string& root, std::string_view relative) {
    if (root.empty()) return std::string(relative);
    std::string path = root;
    if (path.back() != '/') path += '/';
    path += relative;
    return path;
}

// Node ids are row indices; the children lists are built once per listing.
void index_rows(ExplorerPanelState& state) {
    // The rows point at nodes inside state.root, so replacing or changing that tree calls for a
    // new run of this function.
    state.rows = flatten_explorer_tree(state.root);
    // Maps a node's address to its row. With rows src, a.cpp and README, where a.cpp lies in src,
    // roots becomes 0 and 2 and children[0] holds 1.
    std::unordered_map<const ExplorerNode*, std::int32_t> ids;
    ids.reserve(state.rows.size());
    for (std::size_t i = 0; i < state.rows.size(); ++i) ids.emplace(state.rows[i], static_cast<std::int32_t>(i));
    state.roots.clear();
    // at() throws for a node without a row, so the flattened list must contain every node of the
    // tree, whether or not its folder is open.
    for (const ExplorerNode& child : state.root.children) state.roots.push_back(ids.at(&child));
    state.children.assign(state.rows.size(), {});
    for (std::size_t i = 0; i < state.rows.size(); ++i) {
        for (const ExplorerNode& child : state.rows[i]->children) state.children[i].push_back(ids.at(&child));
    }
}

void list_files(AppState& app) {
    ExplorerPanelState& state = app.explorer_panel;
    std::vector<std::string> paths;
    std::vector<bool> folders;
    // Without a provider the tree is a bare root and the panel shows no rows. The two lists are
    // filled in step, since an entry of one describes the same index in the other.
    if (app.file_provider) {
        for (const FileRecord& record : app.file_provider->scan()) {
            paths.push_back(record.path);
            folders.push_back(record.is_directory);
        }
    }
    // From here until index_rows has run, state.rows still points at nodes of the tree just
    // replaced; nothing may look up a row in between.
    state.root = build_explorer_tree(app.workspace_root, paths, folders);
    index_rows(state);
}

// Null for an id outside the present rows. An id kept from before a reload can name a different
// file afterwards.
const ExplorerNode* node_at(const ExplorerPanelState& state, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < state.rows.size() ? state.rows[static_cast<std::size_t>(id)]
                                                                        : nullptr;
}

void open_row(AppState& app, int id) {
    const ExplorerNode* node = node_at(app.explorer_panel, id);
    // Folders and broken links are ignored here, so both a click and the tree's activate callback
    // can call this for any row.
    if (node == nullptr || node->is_folder || node->is_broken_link) return;
    app.modals.open_document = node->path;
}

ui2::Visual fill(glm::vec4 colour) { return ui2::Visual{ui2::VisualKind::Fill, {}, {1.0f, 1.0f}, colour}; }

ui2::ElementBuilder explorer_row(AppState& app, const ui2::FlatNode& node) {
    // The id is copied into the handler because node is only a reference; the file is looked up
    // when the click comes.
    ui2::ButtonTrait button([&app, id = node.id] { open_row(app, id); });
    button.normal = fill({0.0f, 0.0f, 0.0f, 0.0f});
    button.hovered = fill(kRowHovered);
    button.pressed = fill(kRowPressed);
    ui2::ElementBuilder row;
    row.button(std::move(button));
    return row;
}

void bind_label(ui2::UIContext& ui, unsigned row, std::string text) {
    // A row without its label cell gives 0 and is left alone.
    if (const ui2::ElementId label = nav_row_label(ui, row); label != 0) ui.set_label_text(label, std::move(text));
}

}  // namespace

// Walks each path folder by folder and makes the folders that are missing, so a listing of files
// alone still gives a full tree. With root "/w", "src/ui/a.cpp" makes src, then ui with path
// "/w/src/ui", then the file. Where is_folder is shorter than the paths, the entries beyond its
// end count as files.
ExplorerNode build_explorer_tree(const std::string& root, const std::vector<std::string>& relative_paths,
                                 const std::vector<bool>& is_folder) {
    ExplorerNode tree;
    tree.path = root;
    tree.is_folder = true;
    for (std::size_t i = 0; i < relative_paths.size(); ++i) {
        const std::string_view relative = relative_paths[i];
        ExplorerNode* parent = &tree;
        std::size_t start = 0;
        while (true) {
            const std::size_t slash = relative.find('/', start);
            if (slash == std::string_view::npos) break;
            const std::string_view folder = relative.substr(start, slash - start);
            start = slash + 1;
            // A leading or doubled slash gives an empty name; start has already moved past it, so
            // the walk goes on in the same parent.
            if (folder.empty()) continue;
            ExplorerNode* next = child_named(*parent, folder);
            if (next == nullptr) {
                ExplorerNode made;
                made.name = std::string(folder);
                // Takes the path from its beginning up to this slash: in "src/ui/a.cpp" the second
                // slash is at 6, which gives "src/ui".
                made.path = join(root, relative.substr(0, slash));
                made.is_folder = true;
                parent->children.push_back(std::move(made));
                // Fetched after the addition, because adding a child may move its siblings in
                // memory.
                next = &parent->children.back();
            }
            parent = next;
        }
        const std::string_view name = relative.substr(start);
        // A path ending in a slash, such as "src/", has had its folders made by the loop and has
        // no last name left.
        if (name.empty()) continue;
        if (ExplorerNode* existing = child_named(*parent, name)) {
            // A node can turn from file to folder here but not back: after "src/a.cpp" has made
            // src a folder, a later entry "src" marked as a file leaves it one.
            existing->is_folder = existing->is_folder || (i < is_folder.size() && is_folder[i]);
            continue;
        }
        ExplorerNode node;
        node.name = std::string(name);
        node.path = join(root, relative);
        node.is_folder = i < is_folder.size() && is_folder[i];
        parent->children.push_back(std::move(node));
    }
    return tree;
}

// The order of the create calls is fixed by others: the twisty must be cell 0, as the tree's
// config says, and the label must sit at kNavLabelCell, where nav_row_label looks. The icon goes
// between them and two detail texts follow. Texts start empty and are filled when a row is bound
// to a node.
void build_nav_row_template(ui2::UIContext& ui, unsigned row, AppState& app) {
    const FontResources& fonts = app.font_resources;
    // Rows are many: their cells go unnamed and are found by position.
    const auto text = [&](int px, glm::vec4 colour, ui2::Size width) {
        ui2::ElementBuilder b;
        b.width(width)
            .height(ui2::Size::fill())
            .text("")
            .text_style({ui2::style_family(fonts.regular), ui2::TextFace::Regular, fonts.scaled_px(px), colour})
            .text_align(ui2::TextAlign::Start, ui2::TextAlign::Centre)
            .interactable(false);
        // Only the label gives way when the row is narrow.
        if (width.mode != ui2::Size::Mode::Fit) b.ellipsis(ui2::TextOverflow::Ellipsis);
        ui.create(std::move(b), row);
    };
    ui2::ElementBuilder twisty;
    twisty.size(ui2::Size::fixed(16.0f), ui2::Size::fixed(16.0f)).anchor(ui2::Anchor::MiddleLeft);
    ui.create(std::move(twisty), row);
    ui2::ElementBuilder icon;
    icon.size(ui2::Size::fixed(16.0f), ui2::Size::fixed(16.0f)).interactable(false);
    ui.create(std::move(icon), row);
    text(13, kLabel, ui2::Size::flex(1.0f));
    text(10, kDetail, ui2::Size::fit());
    text(10, kDetail, ui2::Size::fit());
}

// The row's list gives the cell's position among the elements, which is then turned into the id
// that set_label_text takes. Returns 0 when the row has too few cells or the element is gone.
ui2::ElementId nav_row_label(const ui2::UIContext& ui, unsigned row) {
    const std::vector<std::uint32_t>& cells = ui.children_of(row);
    if (cells.size() <= kNavLabelCell) return 0;
    const ui2::Element* label = ui.element_at(cells[kNavLabelCell]);
    return label != nullptr ? label->id : 0;
}

void build_explorer_panel(ui2::UIContext& ui, AppState& app, std::uint32_t container) {
    ExplorerPanelState& state = app.explorer_panel;
    ui2::ElementBuilder list;
    list.name("explorer_tree").width(ui2::Size::fill()).height(ui2::Size::flex(1.0f)).scroll(1);
    apply_thin_scrollbar(list);
    state.container = ui.create(std::move(list), container);
    // Listed before the tree view is made, so its callbacks find rows from the start.
    list_files(app);

    ui2::TreeDataSource data;
    // These callbacks hold a reference to the panel state and read it on each call, so a reload
    // needs no new wiring; the state has to outlive the tree view. An id out of range counts as a
    // node without children or name.
    data.roots = [&state] { return state.roots; };
    data.children = [&state](int id) {
        return id >= 0 && static_cast<std::size_t>(id) < state.children.size()
                   ? state.children[static_cast<std::size_t>(id)]
                   : std::vector<std::int32_t>{};
    };
    data.has_children = [&state](int id) {
        return id >= 0 && static_cast<std::size_t>(id) < state.children.size() &&
               !state.children[static_cast<std::size_t>(id)].empty();
    };
    data.label = [&state](int id) {
        const ExplorerNode* node = node_at(state, id);
        return node != nullptr ? node->name : std::string();
    };
    ui2::TreeViewCallbacks callbacks;
    callbacks.on_activate = [&app](int id) { open_row(app, id); };
    callbacks.on_escape = [&state] { state.escape_requested = true; };
    ui2::TreeViewConfig config;
    config.row_height = kRowHeight;
    config.indent = kIndent;
    config.twisty_cell = 0;
    state.tree = std::make_unique<ui2::TreeView>(ui, state.container, std::move(data), config, std::move(callbacks));
    // The three hooks share the work: the template makes a row's cells, the builder gives the row
    // its colours and click handler, and the binder writes the node's name into the label.
    state.tree->set_row_template([&app](ui2::UIContext& context, unsigned row) {
        build_nav_row_template(context, row, app);
    });
    state.tree->set_row_builder([&app](const ui2::FlatNode& node) { return explorer_row(app, node); });
    state.tree->set_row_binder([&ui, &state](const ui2::FlatNode& node, unsigned row) {
        const ExplorerNode* entry = node_at(state, node.id);
        bind_label(ui, row, entry != nullptr ? entry->name : std::string());
    });
}

// The new listing is in place before the refresh, which reads it through the callbacks. Before the
// panel is built, only the listing is renewed.
void reload_explorer_panel(AppState& app) {
    list_files(app);
    if (app.explorer_panel.tree) app.explorer_panel.tree->refresh();
}

void update_explorer_panel(AppState& app, float dt) {
    ExplorerPanelState& state = app.explorer_panel;
    if (!state.tree) return;
    // Reading and clearing in one step makes a request fold the tree once. A request made before
    // the tree exists is kept, since the return above leaves the flag set.
    if (std::exchange(state.collapse_all_requested, false)) state.tree->collapse_all();
    state.tree->update(dt);
}

void reveal_active_document_in_explorer(AppState& app) {
    ExplorerPanelState& state = app.explorer_panel;
    if (state.revealed_path == app.active_path) return;
    // Remembered even if no row is found, so a document outside the listing is searched for once,
    // and the user's own scrolling and selection are left alone until the active path changes.
    state.revealed_path = app.active_path;
    if (!state.tree || app.active_path.empty()) return;
    if (const std::optional<std::int32_t> row = find_explorer_row(state.rows, app.active_path)) {
        state.tree->scroll_to_node(*row);  // opens the folders above it
        state.tree->select(*row);
    }
}

}  // namespace app
