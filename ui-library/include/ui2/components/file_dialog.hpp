#pragma once

// The library's own modal file dialog: open files, save a file, select a
// folder. It reads the disk only through the file system its caller hands
// in and answers through exactly one callback per dialog, however it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/components/breadcrumb.hpp"
#include "ui2/components/file_dialog_model.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

class UIContext;
class IIconProvider;
class VirtualList;
struct InputState;

struct FileDialogConfig {
    FileDialogMode mode = FileDialogMode::Open;
    std::string title;         // empty: by mode
    std::string start_dir;     // empty: the file system's current directory, else "/"
    std::string default_name;  // first file name of a Save dialog
    std::vector<FileDialogFilter> filters;
    int32_t active_filter = 0;
    std::vector<std::pair<std::string, std::string>> bookmarks;  // (label, path)
    bool show_quick_access = true;
    bool show_hidden = false;
    bool confirm_overwrite = true;
    bool resizable = true;
    float width = 640.0f;
    float height = 480.0f;
    float min_width = 480.0f;
    float min_height = 320.0f;
    float sidebar_width = 160.0f;
    float header_height = 34.0f;
    float toolbar_height = 32.0f;
    float column_header_height = 22.0f;
    float file_name_row_height = 32.0f;
    float button_row_height = 36.0f;
    float row_height = 28.0f;  // 0: the theme's row height
    float size_column_width = 80.0f;
    float date_column_width = 120.0f;
    float button_width = 100.0f;
    float filter_width = 160.0f;
    float double_click_time = 0.3f;  // seconds
    FontHandle font{};
    IIconProvider* icon_provider = nullptr;  // not owned; null: text in place of icons
    int32_t font_size = 14;                  // 0: the theme's normal size
};

struct FileDialogCallbacks {
    std::function<void(const std::string&)> on_select;
    // An Open dialog returning more than one file; empty: on_select gets the first.
    std::function<void(const std::vector<std::string>&)> on_select_multiple;
    std::function<void()> on_cancel;
};

// Opens a dialog and returns its overlay id. The file system must outlive it.
uint32_t open_file_dialog(UIContext& ctx, fs::IFileSystem& fs, const FileDialogConfig& config,
                          FileDialogCallbacks callbacks);
// Ends the dialog; on_cancel runs first when it has not answered yet.
void close_file_dialog(UIContext& ctx, uint32_t overlay_id);
bool is_file_dialog_open(UIContext& ctx, uint32_t overlay_id);
// Once per frame, after layout: clicks and keys of the lists, footer, commands.
void update_file_dialogs(UIContext& ctx, const InputState& state, const input::IUIInputSource& source);
// Fills the runtime's file-dialog slot.
void install_file_dialog_hooks();

namespace internal {

struct FileDialogStyle {
    FontHandle font{};  // the configured font, else the theme's UI font
    int32_t font_size = 14;
    int32_t small_font_size = 12;
    float row_height = 28.0f;
    float tool_button_size = 24.0f;
    float corner_radius_sm = 3.0f;
    float corner_radius_md = 6.0f;
    glm::vec4 text_color{1.0f};
    glm::vec4 secondary_text_color{1.0f};
    glm::vec4 button_color{1.0f};
    glm::vec4 accent_color{1.0f};
    glm::vec4 surface_color{1.0f};
    glm::vec4 bar_color{1.0f};
    glm::vec4 sidebar_color{1.0f};
    glm::vec4 dialog_color{1.0f};
    glm::vec4 border_color{1.0f};
    glm::vec4 selection_color{1.0f};
    glm::vec4 even_row_color{1.0f};
    glm::vec4 odd_row_color{1.0f};
    glm::vec4 error_text_color{1.0f};
};

struct FileDialogInternalState {
    FileDialogInternalState();
    ~FileDialogInternalState();
    FileDialogInternalState(FileDialogInternalState&&) noexcept;
    FileDialogInternalState& operator=(FileDialogInternalState&&) noexcept;

    FileDialogState state;
    FileDialogConfig config;
    FileDialogCallbacks callbacks;
    FileDialogStyle style;
    fs::IFileSystem* fs = nullptr;
    uint32_t overlay_id = 0;
    uint32_t content_id = 0;
    BreadcrumbResult breadcrumb;
    uint32_t sidebar_id = 0;
    uint32_t file_list_id = 0;
    uint32_t list_message_id = 0;  // the text over the list that says why a listing failed
    uint32_t file_name_field_id = 0;
    uint32_t filter_dropdown_id = 0;
    uint32_t accept_button_id = 0;
    uint32_t status_label_id = 0;
    uint32_t back_button_id = 0;
    uint32_t forward_button_id = 0;
    uint32_t hidden_toggle_id = 0;
    uint32_t size_header_id = 0;
    uint32_t date_header_id = 0;
    float live_size_width = 80.0f;
    float live_date_width = 120.0f;
    std::unique_ptr<VirtualList> file_list;
    float since_last_click = 9999.0f;
    int32_t last_click_index = -1;
    std::string last_click_name;
    bool confirm_pending = false;
    uint32_t confirm_modal_id = 0;
    bool result_delivered = false;
    bool quick_access_expanded = true;
    bool bookmarks_expanded = true;
    bool selection_changed = true;
};

FileDialogInternalState* find_file_dialog_state(UIContext& ctx, uint32_t overlay_id);

enum class FileDialogCommandKind : int32_t { Accept = 0, ConfirmPath = 1, Cancel = 2 };

struct FileDialogCommand {
    uint32_t overlay_id = 0;
    FileDialogCommandKind kind = FileDialogCommandKind::Accept;
    std::string path;  // ConfirmPath only
};

struct FileDialogCommandQueue {
    std::vector<FileDialogCommand> commands;
    bool processing = false;
};

inline constexpr int32_t kFileDialogCommandLimit = 64;

// Appends and processes at once (element callbacks).
void post_file_dialog_command(UIContext& ctx, FileDialogCommand command);
// Appends only (inside the per-frame update, which processes at its end).
void enqueue_file_dialog_command(UIContext& ctx, FileDialogCommand command);
void process_file_dialog_commands(UIContext& ctx);

// The view. The builders run once while the dialog opens.
std::pair<uint32_t, uint32_t> open_dialog_modal(UIContext& ctx, FileDialogInternalState& s);
void build_dialog_content(UIContext& ctx, FileDialogInternalState& s);
FileDialogStyle resolve_dialog_style(UIContext& ctx, const FileDialogConfig& config);
// Fills the sidebar's sections; again after a section is folded or unfolded.
void build_sidebar_content(UIContext& ctx, uint32_t overlay_id);
// After a navigation: the list, the breadcrumb and the history buttons.
void refresh_view(UIContext& ctx, uint32_t overlay_id);
// Shows or hides the text that says why the listing failed.
void refresh_list_message(UIContext& ctx, FileDialogInternalState& s);
// Shows the Save dialog's file_name in its name field.
void show_file_name(UIContext& ctx, FileDialogInternalState& s);

// The file list.
void create_file_vlist(UIContext& ctx, FileDialogInternalState& s);
void refresh_file_list(FileDialogInternalState& s);
// Rebuilds the entries after a sort, filter or hidden-name change and
// brings the list up to date.
void apply_entry_change(UIContext& ctx, FileDialogInternalState& s);
void handle_file_list_clicks(UIContext& ctx, uint32_t overlay_id, FileDialogInternalState& s,
                             const InputState& state, const input::IUIInputSource& source);
void handle_file_list_keys(UIContext& ctx, uint32_t overlay_id, FileDialogInternalState& s,
                           const InputState& state, const input::IUIInputSource& source);

}  // namespace internal

}  // namespace ui2
