#pragma once

// The one writer of a state model while a text is read: states, composite
// blocks and their regions, where each state stands, transitions, notes,
// statement lines and the reader's warnings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diagram/parser/line_index.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_model.hpp"

namespace diagram::statediag {

// The id of the top level, which no composite record has.
inline constexpr std::string_view kRootScopeId = "root";

// Blocks that nest inside each other, the top level not counted.
inline constexpr std::size_t kMaxNestedBlocks = 8;

// Ids of start, end and history pseudo-states: never placed, never dropped
// from a composite.
bool is_pseudo_or_history_id(std::string_view id) noexcept;

// Where a state stands.
struct StatePlacement {
    std::string parent;  // "root" at the top level
    std::int32_t block_serial = 0;  // the open block it was placed in; 0 once that block closed
    std::int32_t region = 0;
    bool explicit_ = false;  // the parent was named outright
    // Placed at the top level, whose scope id "root" a composite may share.
    bool top_level = false;

    bool operator==(const StatePlacement&) const = default;
};

// Enters line -> owner into the line-owner map when it ends, if armed and the
// line has no owner yet.
class LineOwnerGuard {
public:
    LineOwnerGuard(std::unordered_map<std::int32_t, std::string>* owners, std::string owner, std::int32_t line,
                   bool armed) noexcept;
    LineOwnerGuard(LineOwnerGuard&& other) noexcept;
    LineOwnerGuard(const LineOwnerGuard&) = delete;
    LineOwnerGuard& operator=(const LineOwnerGuard&) = delete;
    LineOwnerGuard& operator=(LineOwnerGuard&&) = delete;
    ~LineOwnerGuard();

    bool armed() const noexcept { return armed_; }
    void disarm() noexcept { armed_ = false; }

private:
    std::unordered_map<std::int32_t, std::string>* owners_;
    std::string owner_;
    std::int32_t line_;
    bool armed_;
};

struct StateBuilderOptions {
    // PlantUML: a state stays where it was first named explicitly. Mermaid:
    // a state moves into the block it was mentioned in last.
    bool explicit_placement_mode = false;
    // PlantUML: a block with no children and no regions leaves no composite.
    bool drop_empty_composites = false;
    // Separator of qualified names ("." in PlantUML); empty: none.
    std::string_view nesting_separator;
};

class StateModelBuilder {
public:
    // One open composite block.
    struct BlockScope {
        std::string id;
        std::int32_t serial = 0;
        std::vector<std::string> children;
        std::unordered_set<std::string> child_set;
        std::vector<std::vector<std::string>> regions;
        std::vector<std::string> current_region;
        std::int32_t region_index = 0;
        bool has_regions = false;
        RegionAxis region_axis = RegionAxis::None;
        Direction direction = Direction::top_bottom;
        std::int32_t opening_line = 0;
        // The ids of current_region, for the once-only test.
        std::unordered_set<std::string> current_region_set;

        void add_child(const std::string& id);
    };

    // The model and the source must outlive the builder.
    StateModelBuilder(StateDiagramModel& model, std::string_view source, StateBuilderOptions options = {});
    StateModelBuilder(const StateModelBuilder&) = delete;
    StateModelBuilder& operator=(const StateModelBuilder&) = delete;

    StateDiagramModel& model() noexcept { return *target; }
    const StateDiagramModel& model() const noexcept { return *target; }
    std::string_view source_text() const noexcept { return source; }
    // The 1-based line's text without its line end; empty outside the text.
    std::string_view line_text(std::int32_t line) const noexcept;
    // Lines of the source (a final line end opens no further line).
    std::int32_t last_line() const noexcept { return line_count_; }

    bool at_root() const noexcept { return scopes.size() == 1; }
    // Open blocks, those refused for depth included.
    bool has_open_blocks() const noexcept { return scopes.size() > 1 || refused_blocks_ > 0; }
    BlockScope& current_scope() noexcept { return scopes.back(); }
    const BlockScope& current_scope() const noexcept { return scopes.back(); }
    const std::vector<BlockScope>& open_scopes() const noexcept { return scopes; }

    // Look-ups; ids compare byte for byte.
    // Valid until the next state is added.
    StateInfo* find_state(std::string_view id) noexcept;
    bool has_composite(std::string_view name) const noexcept;
    bool has_note_alias(std::string_view name) const noexcept;
    bool is_line_accounted(std::int32_t line) const noexcept;
    const StatePlacement* placement_of(std::string_view id) const noexcept;

    // States.
    // The state of that id, created when new; a new ordinary state owns its
    // line (line - 1 in the model's line map) unless that line has an owner.
    // The reference is valid until the next state is added.
    StateInfo& state(std::string_view id, std::int32_t line);
    // The state id an endpoint stands for; "[*]" and history markers make the
    // innermost block's pseudo-states.
    std::string resolve_endpoint(const parser::statediag::Endpoint& endpoint, bool as_source, std::int32_t line);
    std::string terminal_state(bool as_source, std::int32_t line);
    std::string history_state(bool deep, std::int32_t line, std::string_view owner);

    // Blocks and regions.
    // False when the block is refused for depth; the state exists anyway.
    bool open_composite(std::string_view id, std::uint8_t block_value, std::int32_t line);
    // Closes the innermost block (or a refused one); closed_by_end_of_text
    // when the text ended inside it.
    void close_composite(bool closed_by_end_of_text);
    // The line of a block's closing brace, as a statement of its composite.
    void close_block_line(std::int32_t line);
    void add_composite(CompositeInfo composite);
    void start_region(RegionAxis kind);
    std::string current_region_key() const;
    void set_direction(Direction direction);

    // Placement.
    void place_in_current_block(std::string_view id, bool explicit_flag, std::int32_t line);
    void place_under(std::string_view parent, std::string_view child, std::int32_t line, bool override_flag);
    std::string resolve_qualified_name(std::string_view text, std::int32_t line, bool override_flag);
    void record_placement(std::string_view id, const StatePlacement& placement, std::int32_t line);
    bool is_ancestor_or_self(const StatePlacement& placement, std::string_view id) const;
    void merge_block_placements(const BlockScope& scope);

    // Transitions and notes.
    std::size_t add_transition(Transition transition, std::int32_t line);
    // Puts a note on the transition added last; false when there is none.
    bool attach_link_note(LinkNote note, std::int32_t first_line, std::int32_t last_line);
    std::pair<std::size_t, bool> last_transition_info() const noexcept { return {last_transition, after_transition}; }
    // Stamps the note with the number of states and appends it.
    std::size_t add_note(StateNote note);
    // Registers a floating note's name; a later note of that name takes over.
    void register_note_alias(std::string_view name, std::size_t index);
    void set_note_target(std::string_view name, std::string_view state_id);

    // Lines, comments and diagnostics.
    void record_statement(std::int32_t first_line, std::int32_t last_line, std::string_view key, bool closes_block);
    // A block or multi-line statement: its last line closes it.
    void record_multiline_statement(std::int32_t first_line, std::int32_t last_line, std::string_view key);
    void record_comment(const parser::statediag::Token& token, parser::statediag::StateLexMode mode);
    void note_read_line(std::int32_t line);
    // A partially-read warning at the line's first non-blank column (0 for a
    // blank or missing line).
    void add_warning(std::int32_t line, std::string message);
    // "statement not fully read" unless another diagnostic covers the line.
    void add_partially_read_warning(std::int32_t line, std::int32_t column);
    LineOwnerGuard line_owner_guard(std::int32_t line);

    // Ends the read: composites closed over the placements, ordered nested
    // first, statement lines sorted by first line.
    void finish();
    void finish_composites();
    bool belongs_to(std::string_view child, const CompositeInfo& composite) const;
    void fill_missing_regions(CompositeInfo& composite) const;
    static void order_members_by_region(CompositeInfo& composite);

private:
    void store_placement(const std::string& id, StatePlacement placement);
    // The id of a pseudo-state owned by `owner`: the stem with the region's
    // suffix unless another owner holds it already; then a free id, with a
    // warning.
    std::string claim_pseudo_id(std::string stem, std::int32_t region, std::string owner, std::int32_t line);
    // The parent a top-level composite records: "root", or nothing when a
    // composite of that name would make it ambiguous.
    std::string top_level_parent() const;
    CompositeInfo* find_composite(std::string_view name) noexcept;

    StateDiagramModel* target;
    std::string_view source;
    std::int32_t line_break_count = 0;
    bool explicit_placement_mode = false;
    bool drop_empty_composites = false;
    std::string_view nesting_separator;
    std::vector<BlockScope> scopes;
    std::unordered_map<std::string, std::size_t> state_index;
    std::unordered_map<std::string, StatePlacement> placements;
    std::int32_t block_serial = 0;
    std::unordered_map<std::string, std::size_t> note_index;
    std::size_t last_transition = 0;
    bool after_transition = false;
    std::unordered_map<std::size_t, std::pair<std::int32_t, std::int32_t>> transition_note_lines;
    std::unordered_set<std::int32_t> claimed_lines;
    bool unclosed_block_pending = false;

    parser::LineIndex lines_;
    std::int32_t line_count_ = 0;
    parser::CoveredLines covered_;
    std::unordered_set<std::int32_t> consumed_set_;
    // Composite name -> index in the model's composites while reading, with
    // the children each lists.
    std::unordered_map<std::string, std::size_t> composite_index_;
    std::vector<std::unordered_set<std::string>> composite_children_;
    // Block serial -> ids placed with it (checked again when it closes).
    std::unordered_map<std::int32_t, std::vector<std::string>> placed_in_block_;
    int refused_blocks_ = 0;
    // Generated pseudo-state ids and their owners (role, scope, region).
    std::unordered_map<std::string, std::string> pseudo_id_of_owner_;
    std::unordered_map<std::string, std::string> pseudo_owner_of_id_;
    std::size_t states_before_ = 0;  // states of a model read before
};

}  // namespace diagram::statediag
