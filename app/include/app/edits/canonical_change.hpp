#pragma once

// The road of one undoable edit of the active diagram: checked, applied to
// the model, printed back into the document's text, read back, rebuilt and
// recorded; rolled back whenever a later step fails.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/active_view_rebuild.hpp"
#include "app/printing/canonical_print.hpp"
#include "model/command/canonical_command.hpp"
#include "model/view_layout.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

enum class EditResult : std::int32_t {
    Applied = 0,
    NoActiveView = 1,
    ReadOnly = 2,
    RebuildFailed = 3,  // rolled back
    NothingToStep = 4,
    Blocked = 5,         // a notice says why, or a document operation is running
    HistoryChanged = 6,  // the entry to fold into is no longer current
    Rejected = 7,
};

// How the printed text of a change is compared with that of the unchanged
// model.
enum class ReadBackRule : std::uint8_t { Default = 0, Strict = 1 };

inline constexpr std::string_view kReadsBackAnotherDiagram = "the text would read back another diagram";
inline constexpr std::string_view kReadsBackAnotherFlow = "the activity text would read back another flow";

// One view's stored layout before a change.
struct SavedViewLayout {
    std::string view_id;
    model::ViewLayout layout;
};

// Consumes the command whatever the outcome. A merge revision folds the
// change into the history's current entry while the history still stands
// at it. A null command is rejected.
EditResult apply_canonical_change(AppState& app, ui2::UIContext* ui,
                                  std::unique_ptr<model::command::ICanonicalCommand> command,
                                  ReadBackRule rule = ReadBackRule::Default,
                                  std::optional<std::uint64_t> merge_revision = std::nullopt);

// Rebuilds, then writes the model back into the document's text unless the
// rebuild failed (then the request's on_failure has rolled the change back).
RebuildOutcome rebuild_and_write_back(AppState& app, ui2::UIContext* ui, const RebuildRequest& request,
                                      std::optional<CanonicalPrint>& printed,
                                      const std::optional<std::string>& yaml_before);

// None for a canonical YAML document, or when the printer writes nothing.
std::optional<CanonicalPrint> print_active_document(const AppState& app);
bool active_document_is_plantuml(const AppState& app);
// The YAML of the model of a canonical YAML document; none for text documents.
std::optional<std::string> active_canonical_yaml(const AppState& app);
// The printed text becomes the document's, with the diagnostics of reading it back.
void apply_printed_text(AppState& app, ui2::UIContext* ui, CanonicalPrint&& printed);
// The model written back into the text, without a rebuild.
void write_back_active_document(AppState& app, ui2::UIContext* ui);

std::vector<SavedViewLayout> save_view_layouts(const model::CanonicalDocument& document);
// Views that are gone are skipped.
void restore_view_layouts(model::CanonicalDocument& document, std::vector<SavedViewLayout>&& saved);

// After a drag or layout commit on the canvas: NoActiveView when there is
// no model or the rebuild did nothing, RebuildFailed, else Applied.
EditResult rebuild_after_canvas_commit(AppState& app);
// The next command starts a new history entry.
void mark_history_boundary(AppState& app);

}  // namespace app
