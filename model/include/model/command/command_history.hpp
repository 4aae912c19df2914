#pragma once

// The undo history of one canonical document.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/command/canonical_command.hpp"

namespace model::command {

struct HistoryEntry {
    std::unique_ptr<ICanonicalCommand> command;
    std::optional<std::pair<std::string, std::string>> texts;  // the caller's, handed back unread
};

class CommandHistory {
public:
    static constexpr std::size_t kMaxEntries = 100;

    CommandHistory() = default;
    // Clones every command.
    CommandHistory(const CommandHistory& other);
    CommandHistory& operator=(const CommandHistory& other);
    CommandHistory(CommandHistory&&) noexcept = default;
    CommandHistory& operator=(CommandHistory&&) noexcept = default;

    // Applies the command; a structural one drops the computed and transient
    // layout entries of every view.
    static void apply_command(ICanonicalCommand& command, CanonicalDocument& document);

    // With a continuation, adds the command to the current step (true; a
    // composite when the step takes no children) or, without a current step,
    // does nothing and leaves the command with the caller (false). Without
    // one, folds the command into the current step when it can merge and no
    // boundary stands between them (true; the command stays with the
    // caller), else records it as a new step after dropping the redo steps
    // (false). The oldest step goes beyond kMaxEntries.
    bool push(std::unique_ptr<ICanonicalCommand>& command, std::optional<std::uint64_t> continuation = std::nullopt,
              std::optional<std::pair<std::string, std::string>> texts = std::nullopt);
    // Applies the command and adds it to the current step; false, and nothing
    // applied, without a current step or behind a boundary.
    bool attach_to_current(std::unique_ptr<ICanonicalCommand>& command, CanonicalDocument& document);
    void mark_boundary() noexcept { boundary_ = true; }

    // Each moves one step, when there is one, and sets the boundary.
    void undo(CanonicalDocument& document);
    void redo(CanonicalDocument& document);

    // Keeps the revision, so that nobody sees a change.
    void clear() noexcept;
    // Drops the steps whose commands touch one of the ids.
    void drop_entries_touching(const IdSet& ids);
    // What the steps up to the current one removed.
    IdSet removed_ids_through_current() const;

    bool can_undo() const noexcept { return current_ >= 0; }
    bool can_redo() const noexcept { return current_ + 1 < static_cast<std::int32_t>(entries_.size()); }
    bool empty() const noexcept { return entries_.empty(); }
    std::size_t size() const noexcept { return entries_.size(); }
    std::int32_t current() const noexcept { return current_; }
    std::uint64_t revision() const noexcept { return revision_; }
    // The current step is the newest one and nothing moved since revision.
    bool is_tip_at_revision(std::uint64_t revision) const noexcept;
    const ICanonicalCommand* current_command() const noexcept;
    const ICanonicalCommand* next_command() const noexcept;
    const std::pair<std::string, std::string>* current_texts() const noexcept;
    std::string current_label() const;
    const std::vector<HistoryEntry>& entries() const noexcept { return entries_; }

private:
    std::vector<HistoryEntry> entries_;
    std::int32_t current_ = -1;  // the last applied step; -1: none
    bool boundary_ = false;
    std::uint64_t revision_ = 0;
};

}  // namespace model::command
