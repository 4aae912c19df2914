/*
 * Runs file dialogs from opening to their result. open_file_dialog builds a state, puts it on a
 * stack kept in the context and returns the overlay id, by which the other functions find the
 * state again. update_file_dialogs feeds a frame's input to the open dialogs, and accept and
 * cancel commands pass through a queue to the handlers here, which call the user's callbacks and
 * close the dialog. The result_delivered flag keeps a dialog from reporting its end twice,
 * whichever way it closes. Callbacks may open or close dialogs, so a state must be looked up again
 * after a call that can reach one.
 */
#include "ui2/components/file_dialog.hpp"

#include <algorithm>
#include <deque>
#include <utility>

#include "ui2/components/confirm_dialog.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace internal {

// Defaulted here, in a file that includes virtual_list.hpp, because an owning pointer to a
// forward-declared type needs the full type at these points. Declaring the moves also rules out
// implicit copies, so a state is handed on by std::move.
FileDialogInternalState::FileDialogInternalState() = default;
FileDialogInternalState::~FileDialogInternalState() = default;
FileDialogInternalState::FileDialogInternalState(FileDialogInternalState&&) noexcept = default;
FileDialogInternalState& FileDialogInternalState::operator=(FileDialogInternalState&&) noexcept = default;

}  // namespace internal

namespace {

using internal::FileDialogCommand;
using internal::FileDialogCommandKind;
using internal::FileDialogCommandQueue;
using internal::FileDialogInternalState;

// Open dialogs in opening order. Removing one moves those behind it: no code
// keeps a state's address across a call that may open or close a dialog.
struct FileDialogStack {
    std::deque<FileDialogInternalState> dialogs;
};

// Context objects are kept per type; the tag gives this id buffer a type of its own, apart from
// other scratch slots of uint32_t.
struct FileDialogIdsTag {};

FileDialogStack& dialog_stack(UIContext& ctx) { return detail::context_object<FileDialogStack>(ctx); }

void remove_from_stack(UIContext& ctx, uint32_t overlay_id) {
    auto& dialogs = dialog_stack(ctx).dialogs;
    const auto it = std::find_if(dialogs.begin(), dialogs.end(),
                                 [overlay_id](const FileDialogInternalState& s) { return s.overlay_id == overlay_id; });
    if (it != dialogs.end()) dialogs.erase(it);
}

void close_prompt_of(UIContext& ctx, uint32_t confirm_modal) {
    if (confirm_modal != 0 && ctx.contains(confirm_modal)) close_confirm_dialog(ctx, confirm_modal);
}

// The overlay went away without close_file_dialog (a parent destroyed, the
// context cleared): the caller still hears that the dialog ended.
void on_overlay_destroyed(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    log::write_line(log::Level::Warn,
                    "FileDialogStack: overlay id={} was destroyed without close_file_dialog() -- cancelling it and "
                    "dropping its internal state",
                    overlay_id);
    s->file_list.reset();
    std::function<void()> on_cancel;
    // Copied out because remove_from_stack destroys the state that holds the callback. A dialog
    // whose result is already out gets no cancel.
    if (!s->result_delivered) {
        s->result_delivered = true;
        on_cancel = s->callbacks.on_cancel;
    }
    const uint32_t prompt = s->confirm_pending ? s->confirm_modal_id : 0;
    // The state goes first: the prompt's own cancel callback then finds nothing to change, and
    // is_file_dialog_open is already false when on_cancel runs.
    remove_from_stack(ctx, overlay_id);
    close_prompt_of(ctx, prompt);
    if (on_cancel) on_cancel();
}

std::string start_directory(const FileDialogConfig& config, const fs::IFileSystem& fs) {
    // The configured directory wins, then the file system's current one, then "/", so the dialog
    // does not start with an empty path.
    if (!config.start_dir.empty()) return config.start_dir;
    std::string cwd = fs.current_directory();
    return cwd.empty() ? std::string("/") : cwd;
}

FileDialogInternalState make_state(UIContext& ctx, fs::IFileSystem& fs, const FileDialogConfig& config,
                                   FileDialogCallbacks callbacks) {
    FileDialogInternalState s;
    s.callbacks = std::move(callbacks);
    s.config = config;
    FileDialogState& m = s.state;
    m.mode = config.mode;
    m.filters = config.filters;
    m.active_filter = config.active_filter;
    m.show_hidden = config.show_hidden;
    m.bookmarks = config.bookmarks;
    if (config.mode == FileDialogMode::Save) m.file_name = config.default_name;
    m.current_dir = start_directory(config, fs);
    // Must follow the directory, mode, filter and hidden settings above, which decide what the
    // entries hold. reset_history then makes this directory the sole history step, so Back has
    // nowhere to go yet.
    m.reload(fs);
    m.reset_history(m.current_dir);
    s.style = internal::resolve_dialog_style(ctx, config);
    // Just the address is kept: the file system must outlive the dialog.
    s.fs = &fs;
    s.live_size_width = config.size_column_width;
    s.live_date_width = config.date_column_width;
    return s;
}

// Delivers one result: the callbacks are copied first, since they may close,
// open or change dialogs, their own included.
void deliver(UIContext& ctx, uint32_t overlay_id, const std::vector<std::string>& paths) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    // Set before the callbacks run, so one that closes the dialog itself does not set off
    // on_cancel as well.
    s->result_delivered = true;
    const FileDialogCallbacks callbacks = s->callbacks;
    // Several paths go to on_select_multiple if it is set. Otherwise on_select gets the first: of
    // /d/a and /d/b it receives /d/a.
    if (paths.size() > 1 && callbacks.on_select_multiple) {
        callbacks.on_select_multiple(paths);
    } else if (callbacks.on_select && !paths.empty()) {
        callbacks.on_select(paths.front());
    }
    close_file_dialog(ctx, overlay_id);
}

// A file system that cannot tell counts the path as taken: the prompt shows.
bool path_taken(const fs::IFileSystem& fs, const std::string& path) {
    if (fs.file_exists(path)) return true;
    const std::string dir = parent_directory(path);
    const fs::ListDirectoryResult listing = fs.list_directory(dir);
    if (listing.status != fs::FsStatus::Ok) return true;
    // Takes the part after the last slash: "/d/a.txt" gives "a.txt". Without a slash, npos + 1
    // wraps to 0 and the whole path is the name.
    const std::string name = path.substr(std::min(path.size(), path.find_last_of('/') + 1));
    // An entry of any kind counts, so a directory of that name brings up the prompt too.
    return std::any_of(listing.entries.begin(), listing.entries.end(),
                       [&name](const fs::DirectoryEntry& e) { return e.name == name; });
}

void open_overwrite_confirm(UIContext& ctx, uint32_t overlay_id, FileDialogInternalState& s, const std::string& path) {
    // Set before the prompt is built, so handle_accept turns down further accepts while it is up.
    s.confirm_pending = true;
    ConfirmDialogConfig config;
    config.title = "Overwrite?";
    config.message = "File already exists. Overwrite?";
    config.confirm_label = "Overwrite";
    config.cancel_label = "Cancel";
    config.destructive = true;
    config.font = s.config.font;
    config.font_size = s.config.font_size;
    config.width = 320.0f;
    ConfirmDialogCallbacks callbacks;
    UIContext* context = &ctx;
    // Captures the id and a copy of the path instead of the state, which may move. What gets
    // delivered is therefore the path that was tested, even if the file name has changed since.
    // The context must outlive the prompt.
    callbacks.on_confirm = [context, overlay_id, path] {
        internal::post_file_dialog_command(*context, {overlay_id, FileDialogCommandKind::ConfirmPath, path});
    };
    // Clearing both fields lets the next accept ask again.
    callbacks.on_cancel = [context, overlay_id] {
        if (FileDialogInternalState* again = internal::find_file_dialog_state(*context, overlay_id)) {
            again->confirm_pending = false;
            again->confirm_modal_id = 0;
        }
    };
    const uint32_t modal = open_confirm_dialog(ctx, config, callbacks).modal;
    // The state may have moved while the prompt was built.
    if (FileDialogInternalState* again = internal::find_file_dialog_state(ctx, overlay_id)) {
        again->confirm_modal_id = modal;
        // With no prompt there is no callback to clear the flag, and the dialog would refuse later
        // accepts.
        if (modal == 0) again->confirm_pending = false;
    }
}

void handle_accept(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr || s->confirm_pending || s->result_delivered) return;
    const std::string path = internal::file_dialog_result_path(s->state);
    if (path.empty()) return;
    // path_taken stands last because it may list a whole directory; it runs just for a Save that
    // wants the question and has a file system to ask.
    if (s->state.mode == FileDialogMode::Save && s->config.confirm_overwrite && s->fs != nullptr &&
        path_taken(*s->fs, path)) {
        open_overwrite_confirm(ctx, overlay_id, *s, path);
        return;
    }
    const std::vector<std::string> paths = internal::file_dialog_selected_paths(s->state);
    if (paths.empty()) return;
    deliver(ctx, overlay_id, paths);
}

void handle_confirm_path(UIContext& ctx, uint32_t overlay_id, const std::string& path) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    // Cleared before delivery so that close_file_dialog does not go on to close the prompt that
    // has just answered. The path is not tested again, since the user has agreed to replace it.
    s->confirm_pending = false;
    s->confirm_modal_id = 0;
    if (s->result_delivered) return;
    deliver(ctx, overlay_id, {path});
}

void handle_cancel(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr || s->result_delivered) return;
    // Marked first: neither the close below nor one made inside on_cancel then calls on_cancel a
    // second time. The callback is copied because closing destroys the state it lives in.
    s->result_delivered = true;
    const std::function<void()> on_cancel = s->callbacks.on_cancel;
    if (on_cancel) on_cancel();
    close_file_dialog(ctx, overlay_id);
}

void set_button_enabled(UIContext& ctx, uint32_t id, bool enabled) {
    ButtonTrait* b = id != 0 ? ctx.try_trait<ButtonTrait>(id) : nullptr;
    // update_dialog calls this on each step; returning when nothing changed avoids marking the
    // button for a repaint every time.
    if (b == nullptr || b->enabled == enabled) return;
    b->enabled = enabled;
    ctx.mark_dirty(id, Dirty::Paint);
}

// One dialog's step of the frame.
void update_dialog(UIContext& ctx, uint32_t overlay_id, const InputState& input, const input::IUIInputSource& source) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    s->since_last_click += input.frame_time;
    if (s->file_list) s->file_list->update(input.frame_time);
    internal::handle_file_list_clicks(ctx, overlay_id, *s, input, source);
    // A click may lead to a callback that closes this dialog or moves the states, so the pointer
    // is fetched again, and once more after the keys.
    s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) return;
    internal::handle_file_list_keys(ctx, overlay_id, *s, input, source);
    s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr || !ctx.contains(overlay_id)) return;
    // An empty result disables the accept button: no file selected in Open mode, or no name in
    // Save mode. Folder mode falls back to the current directory, so its button stays enabled
    // without a selection.
    const std::string result = internal::file_dialog_result_path(s->state);
    if (s->selection_changed && s->state.mode != FileDialogMode::Save && s->status_label_id != 0) {
        ctx.set_label_text(s->status_label_id, result);
        s->selection_changed = false;
    }
    set_button_enabled(ctx, s->accept_button_id, !result.empty());
    if (s->breadcrumb.bar != 0) refresh_breadcrumb_chevrons(ctx, s->breadcrumb);
    // Comes last because a command may close this dialog, and s is not used after it. It drains
    // the whole queue, including commands for other dialogs.
    internal::process_file_dialog_commands(ctx);
}

}  // namespace

namespace internal {

// The pointer holds until the next call that may open or close a dialog. An id of 0 stands for no
// dialog and gives null.
FileDialogInternalState* find_file_dialog_state(UIContext& ctx, uint32_t overlay_id) {
    if (overlay_id == 0) return nullptr;
    for (FileDialogInternalState& s : dialog_stack(ctx).dialogs) {
        if (s.overlay_id == overlay_id) return &s;
    }
    return nullptr;
}

// Just appends: the command waits for the next process_file_dialog_commands, which update_dialog
// calls at the end of its step.
void enqueue_file_dialog_command(UIContext& ctx, FileDialogCommand command) {
    detail::context_object<FileDialogCommandQueue>(ctx).commands.push_back(std::move(command));
}

void post_file_dialog_command(UIContext& ctx, FileDialogCommand command) {
    enqueue_file_dialog_command(ctx, std::move(command));
    process_file_dialog_commands(ctx);
}

void process_file_dialog_commands(UIContext& ctx) {
    FileDialogCommandQueue& queue = detail::context_object<FileDialogCommandQueue>(ctx);
    // A call from inside a callback returns here. The outer loop rereads the size and reaches the
    // new command after the current one, so commands run in posting order and do not nest.
    if (queue.processing) return;
    queue.processing = true;
    std::size_t index = 0;
    while (index < queue.commands.size()) {
        // Commands stay in the vector until the end, so index counts those run so far. Callbacks
        // that keep posting are cut off at the limit, and the clear below discards what is left.
        if (index == static_cast<std::size_t>(kFileDialogCommandLimit)) {
            log::write_line(log::Level::Error,
                            "FileDialog: command queue did not settle after {} commands -- dropping the rest",
                            kFileDialogCommandLimit);
            break;
        }
        // Callbacks may append and so move the vector.
        const uint32_t id = queue.commands[index].overlay_id;
        const FileDialogCommandKind kind = queue.commands[index].kind;
        const std::string path = queue.commands[index].path;
        switch (kind) {
            case FileDialogCommandKind::Accept: handle_accept(ctx, id); break;
            case FileDialogCommandKind::ConfirmPath: handle_confirm_path(ctx, id, path); break;
            case FileDialogCommandKind::Cancel: handle_cancel(ctx, id); break;
        }
        ++index;
    }
    queue.commands.clear();
    queue.processing = false;
}

}  // namespace internal

uint32_t open_file_dialog(UIContext& ctx, fs::IFileSystem& fs, const FileDialogConfig& config,
                          FileDialogCallbacks callbacks) {
    FileDialogInternalState s = make_state(ctx, fs, config, std::move(callbacks));
    internal::open_dialog_modal(ctx, s);
    // The state never reached the stack, so on_cancel is called directly and the caller gets 0.
    if (s.overlay_id == 0) {
        log::write_line(log::Level::Warn, "open_file_dialog: the modal could not be made -- cancelling the dialog");
        const std::function<void()> on_cancel = s.callbacks.on_cancel;
        if (on_cancel) on_cancel();
        return 0;
    }
    internal::build_dialog_content(ctx, s);
    // Read before the move: from push_back on, the state is reached through the stack and s must
    // not be used.
    const uint32_t overlay_id = s.overlay_id;
    dialog_stack(ctx).dialogs.push_back(std::move(s));
    if (Element* overlay = ctx.find_element(overlay_id)) {
        UIContext* context = &ctx;
        // Holds the id, so if close_file_dialog has already removed the state,
        // on_overlay_destroyed finds nothing and stays quiet.
        overlay->destroy_callbacks.push_back([context, overlay_id] { on_overlay_destroyed(*context, overlay_id); });
    }
    internal::build_sidebar_content(ctx, overlay_id);
    ctx.update_layout();
    if (FileDialogInternalState* placed = internal::find_file_dialog_state(ctx, overlay_id)) {
        internal::create_file_vlist(ctx, *placed);
        internal::refresh_list_message(ctx, *placed);
    }
    return overlay_id;
}

void close_file_dialog(UIContext& ctx, uint32_t overlay_id) {
    FileDialogInternalState* s = internal::find_file_dialog_state(ctx, overlay_id);
    if (s == nullptr) {
        // deliver and handle_cancel end up here when their callback has already closed the dialog.
        close_modal(ctx, overlay_id);
        return;
    }
    s->file_list.reset();
    if (!s->result_delivered) {
        s->result_delivered = true;
        const std::function<void()> on_cancel = s->callbacks.on_cancel;
        if (on_cancel) on_cancel();
    }
    uint32_t prompt = 0;
    // on_cancel may have closed this dialog or others, hence the new lookup. The state is removed
    // before close_modal, so the overlay's destroy callback does not report a second end.
    if (FileDialogInternalState* again = internal::find_file_dialog_state(ctx, overlay_id)) {
        prompt = again->confirm_pending ? again->confirm_modal_id : 0;
        remove_from_stack(ctx, overlay_id);
    }
    close_prompt_of(ctx, prompt);
    close_modal(ctx, overlay_id);
}

bool is_file_dialog_open(UIContext& ctx, uint32_t overlay_id) {
    return internal::find_file_dialog_state(ctx, overlay_id) != nullptr && ctx.contains(overlay_id);
}

void update_file_dialogs(UIContext& ctx, const InputState& state, const input::IUIInputSource& source) {
    auto* stack = detail::find_context_object<FileDialogStack>(ctx);
    if (stack == nullptr || stack->dialogs.empty()) return;
    auto& slot = detail::context_object<ScratchSlot<FileDialogIdsTag, uint32_t>>(ctx);
    // The ids are a snapshot, since one dialog's step may close it or others. Moving the buffer
    // out reuses its memory from frame to frame and keeps a nested call from writing into the list
    // being walked.
    std::vector<uint32_t> ids = std::move(slot.items);
    ids.clear();
    ids.reserve(stack->dialogs.size());
    for (const auto& s : stack->dialogs) ids.push_back(s.overlay_id);
    for (uint32_t id : ids) {
        if (internal::find_file_dialog_state(ctx, id) == nullptr || !ctx.contains(id)) continue;
        update_dialog(ctx, id, state, source);
    }
    // Fetched anew instead of through slot, as callbacks run in between may have changed the
    // context's objects.
    detail::context_object<ScratchSlot<FileDialogIdsTag, uint32_t>>(ctx).items = std::move(ids);
}

void install_file_dialog_hooks() { runtime::widget_hooks().file_dialogs = update_file_dialogs; }

}  // namespace ui2
