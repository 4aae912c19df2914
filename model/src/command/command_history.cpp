/*
 * Keeps a linear undo history of commands with a cursor. Entries up to current_ are done, those
 * after it can be redone, and -1 means nothing is left to undo. push only records a command, so
 * the caller has to apply it, while attach_to_current, undo and redo change the document
 * themselves. Undo and redo set boundary_, which keeps the next edit from merging into an old
 * step. revision_ moves on with a new entry, an undo or a redo.
 */
#include "model/command/command_history.hpp"

#include <algorithm>

#include "model/canonical_document.hpp"
#include "model/fields/layout_rules.hpp"

namespace model::command {

CommandHistory::CommandHistory(const CommandHistory& other)
    : current_(other.current_), boundary_(other.boundary_), revision_(other.revision_) {
    entries_.reserve(other.entries_.size());
    for (const HistoryEntry& entry : other.entries_) {
        entries_.push_back(HistoryEntry{entry.command ? entry.command->clone() : nullptr, entry.texts});
    }
}

CommandHistory& CommandHistory::operator=(const CommandHistory& other) {
    if (this != &other) {
        // All cloning happens in the temporary, so an exception there leaves this history intact.
        // std::swap must find move operations; falling back to copy assignment would call this
        // operator again without end.
        CommandHistory copy(other);
        std::swap(*this, copy);
    }
    return *this;
}

void CommandHistory::apply_command(ICanonicalCommand& command, CanonicalDocument& document) {
    command.apply(document);
    if (command.requires_full_relayout()) document.clear_seeded_layout(kFullLayoutReset, std::nullopt);
}

namespace {

// Adds the command to the step, wrapping both in a composite when the step
// takes no children.
void join_step(std::unique_ptr<ICanonicalCommand>& step, std::unique_ptr<ICanonicalCommand>& command,
               std::string label) {
    if (step->append(command)) return;
    std::vector<std::unique_ptr<ICanonicalCommand>> children;
    children.push_back(std::move(step));
    children.push_back(std::move(command));
    // The old step goes first, so undoing the composite reverts the added command before it. An
    // empty label makes the composite show the old step's label.
    step = std::make_unique<CompositeCanonicalCommand>(std::move(children), std::move(label));
}

}  // namespace

// Returns true when the command was folded into the current step and false otherwise. A
// continuation joins the current step regardless of boundary_; with no current step, nothing is
// stored and the command stays with the caller.
bool CommandHistory::push(std::unique_ptr<ICanonicalCommand>& command, std::optional<std::uint64_t> continuation,
                          std::optional<std::pair<std::string, std::string>> texts) {
    if (continuation) {
        if (current_ < 0) return false;
        std::unique_ptr<ICanonicalCommand>& step = entries_[static_cast<std::size_t>(current_)].command;
        join_step(step, command, step->label());
        return true;
    }
    if (current_ >= 0 && !boundary_) {
        ICanonicalCommand& last = *entries_[static_cast<std::size_t>(current_)].command;
        if (last.can_merge(*command)) {
            // merge takes a reference, so the caller still owns the command object afterwards.
            last.merge(*command);
            return true;
        }
    }
    // A new edit discards the redo tail: with five entries and current_ at 2, entries 3 and 4 go
    // and the new one becomes entry 3.
    entries_.erase(entries_.begin() + (current_ + 1), entries_.end());
    entries_.push_back(HistoryEntry{std::move(command), std::move(texts)});
    boundary_ = false;
    ++revision_;
    current_ = static_cast<std::int32_t>(entries_.size()) - 1;
    if (entries_.size() > kMaxEntries) {
        entries_.erase(entries_.begin());
        // Removing the oldest entry shifts the others down by one; without this step current_
        // would point one past the end.
        --current_;
    }
    return false;
}

bool CommandHistory::attach_to_current(std::unique_ptr<ICanonicalCommand>& command, CanonicalDocument& document) {
    if (current_ < 0 || boundary_) return false;
    command->apply(document);
    join_step(entries_[static_cast<std::size_t>(current_)].command, command, {});
    return true;
}

// Merged and joined commands leave revision_ alone, so a step that has grown that way still
// matches the number noted when it was pushed.
bool CommandHistory::is_tip_at_revision(std::uint64_t revision) const noexcept {
    return current_ >= 0 && current_ + 1 == static_cast<std::int32_t>(entries_.size()) && revision_ == revision;
}

const ICanonicalCommand* CommandHistory::current_command() const noexcept {
    return current_ >= 0 ? entries_[static_cast<std::size_t>(current_)].command.get() : nullptr;
}

const ICanonicalCommand* CommandHistory::next_command() const noexcept {
    return can_redo() ? entries_[static_cast<std::size_t>(current_ + 1)].command.get() : nullptr;
}

// The pointer leads into the entry itself, so it must not be kept across a change to the history.
const std::pair<std::string, std::string>* CommandHistory::current_texts() const noexcept {
    if (current_ < 0) return nullptr;
    const auto& texts = entries_[static_cast<std::size_t>(current_)].texts;
    return texts ? &*texts : nullptr;
}

std::string CommandHistory::current_label() const {
    const ICanonicalCommand* command = current_command();
    return command != nullptr ? command->label() : std::string();
}

void CommandHistory::undo(CanonicalDocument& document) {
    if (current_ < 0) return;
    entries_[static_cast<std::size_t>(current_)].command->revert(document);
    --current_;
    ++revision_;
    boundary_ = true;
}

void CommandHistory::redo(CanonicalDocument& document) {
    if (!can_redo()) return;
    // The cursor moves first because the command to redo sits just after the current one; undo
    // does the reverse and steps back after reverting.
    ++current_;
    entries_[static_cast<std::size_t>(current_)].command->apply(document);
    ++revision_;
    boundary_ = true;
}

void CommandHistory::clear() noexcept {
    entries_.clear();
    // revision_ is not reset, so a number noted before the clear will not match a step pushed
    // after it.
    current_ = -1;
    boundary_ = false;
}

void CommandHistory::drop_entries_touching(const IdSet& ids) {
    if (ids.empty()) return;
    std::int32_t dropped_through_current = 0;
    std::vector<HistoryEntry> kept;
    kept.reserve(entries_.size());
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const IdSet affected = entries_[index].command->affected_ids();
        const bool touches = std::any_of(affected.begin(), affected.end(),
                                         [&ids](const std::string& id) { return ids.count(id) != 0; });
        if (!touches) {
            kept.push_back(std::move(entries_[index]));
        } else if (static_cast<std::int32_t>(index) <= current_) {
            ++dropped_through_current;
        }
    }
    entries_ = std::move(kept);
    // The cursor drops by the number of removed entries at or before it. With four entries,
    // current_ at 2 and entries 1 and 3 removed, one counts and current_ becomes 1, the former
    // entry 2. The lower bound of -1 covers an emptied history.
    current_ = std::max(std::min(static_cast<std::int32_t>(entries_.size()) - 1, current_ - dropped_through_current), -1);
}

IdSet CommandHistory::removed_ids_through_current() const {
    IdSet removed;
    // Steps waiting to be redone are left out, and with current_ at -1 the loop does not run.
    for (std::int32_t index = 0; index <= current_; ++index) {
        IdSet ids = entries_[static_cast<std::size_t>(index)].command->removed_ids();
        removed.insert(ids.begin(), ids.end());
    }
    return removed;
}

}  // namespace model::command
