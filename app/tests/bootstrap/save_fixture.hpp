#pragma once

// A storage backend the saving tests steer, and an open document whose
// editor is bound to its path.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/storage/storage_backend.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app::testing {

// Accepts or refuses each write and reports the commit state it is told.
class SteeredStorage final : public storage::IStorageBackend {
public:
    bool write_file(std::string_view path, std::string_view content) override {
        if (!accept) return false;
        writes.emplace_back(std::string(path), std::string(content));
        records.push_back({std::string(path), std::string(content), {}, {}});
        return true;
    }
    storage::CommitState commit_state(std::string_view) const override { return state; }
    std::vector<storage::StorageWriteRecord> take_write_records() override { return std::exchange(records, {}); }
    std::optional<std::string> read_file(std::string_view) const override { return std::nullopt; }
    std::vector<std::string> list_diagram_files(const std::string&) const override { return {}; }
    bool rename_diagram(std::string_view, std::string_view) override { return false; }
    bool remove_file(std::string_view) override { return false; }
    bool has_pending_work() const override { return pending_work; }
    std::string last_error() const override { return error; }
    bool is_local_only(std::string_view) const override { return local_only; }

    bool accept = true;
    storage::CommitState state = storage::CommitState::committed;
    std::string error;
    bool local_only = false;
    bool pending_work = false;
    std::vector<std::pair<std::string, std::string>> writes;
    std::vector<storage::StorageWriteRecord> records;
};

struct SavedDocument {
    OpenDocument open;
    SteeredStorage* storage = nullptr;  // null: the document is saved without a backend

    AppState& app() { return *open.app; }
};

// The document at path, its text known as written, the editor bound to it.
inline SavedDocument open_saved_document(std::string_view text, std::string path, bool with_storage = true) {
    SavedDocument saved{open_document(text, path)};
    AppState& app = *saved.open.app;
    app.editor_document.path = path;
    app.autosave.remember_saved(app.document_text.text);
    if (with_storage) {
        auto storage = std::make_unique<SteeredStorage>();
        saved.storage = storage.get();
        app.storage_backend = std::move(storage);
    }
    return saved;
}

// The flowchart fixture as a canonical YAML document.
inline std::string canonical_flowchart_yaml() {
    OpenDocument flowchart = open_document(kCommentedFlowchart);
    return model::write_canonical_yaml(*flowchart.app->canonical.document).text;
}

}  // namespace app::testing
