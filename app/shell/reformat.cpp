/*
 * Rewrites the diagram source of the active document into a standard form, as an action that is
 * asked for at one point and carried out at another. reformat_action_label decides whether the
 * action applies, run_reformat_action stores the document's path, and run_pending_reformat later
 * does the work if that document is still active. The editor's buffer is both source and target,
 * and whether it can be edited is checked both times.
 */
#include "app/shell/reformat.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "app/editor/editor_sync.hpp"
#include "app/editor/source_editor.hpp"
#include "app/printing/canonicalize.hpp"
#include "app/reading/include_reader.hpp"
#include "app/pipeline/status_line.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "model/markdown_fences.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "util/text.hpp"
#include "diagram/plantuml/diagram_type.hpp"

namespace app {

namespace {

constexpr std::uint16_t kKeyL = 15;
constexpr std::uint8_t kCtrlAlt = 1 | 4;
constexpr std::uint8_t kShift = 2;

// The extension from the last dot of the last path component, lower-cased.
std::string lower_extension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // Cutting off the directories first keeps a dot in a folder name from counting: a.b/notes has
    // no extension, while docs/Plan.MMD gives .mmd.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    std::string extension(name.substr(dot));
    for (char& c : extension) c = util::ascii_lower(c);
    return extension;
}

bool is_yaml_extension(std::string_view extension) { return extension == ".yaml" || extension == ".yml"; }

bool is_diagram_source_path(std::string_view path) {
    const std::string extension = lower_extension(path);
    return is_yaml_extension(extension) || extension == ".mmd" || diagram::parser::plantuml::has_plantuml_extension(path);
}

bool has_diagram_fence(std::string_view text) {
    for (const model::MarkdownFence& fence : model::scan_markdown_fences(text)) {
        if (fence.info == "mermaid" || fence.info == "plantuml") return true;
    }
    return false;
}

// The guards a reformat checks again when it runs: a document, editable now,
// with an editor that takes the edit. The editor's text, or null.
const std::string* editable_editor_text(AppState& app, ui2::UIContext& ui) {
    if (app.active_path.empty() || !editor_accepts_edits(app)) return nullptr;
    ui2::TextInputTrait* input = editor_text_input(app, ui);
    if (input == nullptr || !ui2::detail::text_input_editable(*input)) return nullptr;
    // Points into the editor's buffer, so copy the text before anything edits it.
    return &input->buffer.text();
}

}  // namespace

// A null label means the action isn't available, and run_reformat_action relies on that as its
// test. YAML has to be a native document, Markdown has to contain a diagram fence, and blank text
// never qualifies.
const char* reformat_action_label(AppState& app, ui2::UIContext& ui) {
    const std::string extension = lower_extension(app.active_path);
    const bool markdown = extension == ".md";
    if (!markdown && !is_diagram_source_path(app.active_path)) return nullptr;
    const std::string* text = editable_editor_text(app, ui);
    if (text == nullptr || util::trim_ascii(*text).empty()) return nullptr;
    if (is_yaml_extension(extension)) return is_native_document_text(*text) ? "Reformat diagram YAML" : nullptr;
    if (!markdown) {
        return diagram::parser::plantuml::has_plantuml_extension(app.active_path) ? "Reformat PlantUML source" : "Reformat Mermaid source";
    }
    return has_diagram_fence(*text) ? "Reformat diagram blocks" : nullptr;
}

void run_reformat_action(AppState& app, ui2::UIContext& ui) {
    if (reformat_action_label(app, ui) != nullptr) app.pending_reformat_path = app.active_path;
}

bool reformat_shortcut_pressed(const ui2::input::IUIInputSource& input) {
    if (!input.key_pressed(kKeyL)) return false;
    const std::uint8_t held = input.key_event_modifiers(kKeyL);
    // Both bits of kCtrlAlt must be held and shift must not be: 5 passes, 1 and 7 fail. The key
    // must also have typed nothing, since on some layouts AltGr counts as Ctrl+Alt and enters a
    // character.
    return (held & kCtrlAlt) == kCtrlAlt && (held & kShift) == 0 && input.text_input().empty();
}

ReformatOutcome reformat_active_document(AppState& app, ui2::UIContext& ui) {
    const std::string* editor_text = editable_editor_text(app, ui);
    if (editor_text == nullptr) {
        set_status_text(app, "Document is read-only");
        return ReformatOutcome::read_only;
    }
    // A copy, so that the conversion and the comparison don't depend on a buffer the editor owns.
    const std::string before = *editor_text;
    CanonicalizeResult result = [&] {
        const diagram::parser::IncludeResolver reader = make_include_reader(app.reading_host);
        return canonicalize_document_text(before, app.active_path, reader);
    }();
    // Refusals don't stop a rewrite: changed text is still applied, and only the status text
    // mentions the rest. When the text is unchanged, they separate unchanged from
    // already_standard.
    const bool failures = !result.refusals.empty();
    if (result.text == before) {
        set_status_text(app, failures ? "Diagram source unchanged" : "Diagram source already in standard form");
        return failures ? ReformatOutcome::unchanged : ReformatOutcome::already_standard;
    }
    if (!apply_editor_text_change(app, ui, result.text)) {
        set_status_text(app, "Document is read-only");
        return ReformatOutcome::read_only;
    }
    set_status_text(app, failures ? "Some diagram blocks were rewritten" : "Diagram source rewritten");
    return ReformatOutcome::rewritten;
}

void run_pending_reformat(AppState& app, ui2::UIContext& ui) {
    // Clears the request before testing it, so a request runs at most once and is dropped if
    // another document has become active.
    std::optional<std::string> path = std::exchange(app.pending_reformat_path, std::nullopt);
    if (path && *path == app.active_path) reformat_active_document(app, ui);
}

}  // namespace app
