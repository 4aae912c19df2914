#pragma once

// In-memory form of one state diagram, and the generated ids of its
// pseudo-states and notes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/plantuml/link_style.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/dialect.hpp"

namespace diagram::statediag {

enum class StateKind : std::uint8_t {
    Normal = 0,
    Start = 1,
    End = 2,
    Choice = 3,
    Fork = 4,
    Join = 5,
    History = 6,
    DeepHistory = 7,
    EntryPoint = 8,
    ExitPoint = 9,
};

struct StateInfo {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    StateInfo() = default;
    StateInfo(const StateInfo&);
    StateInfo(StateInfo&&) noexcept;
    StateInfo& operator=(const StateInfo&);
    StateInfo& operator=(StateInfo&&) noexcept;
    ~StateInfo();

    std::string id;
    std::string label;  // empty: the id is shown
    StateKind kind = StateKind::Normal;
    std::string stereotype;
    std::vector<std::string> stereotypes;
    bool initial = false;
    bool stored = false;
    bool terminal = false;
    std::string link_url;
    std::string link_tooltip;
    std::vector<std::string> css_classes;
    std::string fill;
    std::optional<StyleDefinition> style;
    std::vector<std::string> included_css_classes;
    std::optional<StyleDefinition> included_style;
    std::string description;
    bool framed = false;  // drawn as a frame
    std::string stroke;
    model::StrokePattern stroke_pattern = model::StrokePattern::Solid;
    bool border_bold = false;
    bool declared = false;

    bool operator==(const StateInfo&) const = default;
};

struct LinkNote {
    std::string text;
    NoteSide position = NoteSide::Floating;
    std::string color;

    bool operator==(const LinkNote&) const = default;
};

struct Transition {
    std::string from;
    std::string to;
    std::string label;
    std::string text2;
    std::string actor;
    EdgeDirectionHint direction_hint = EdgeDirectionHint::None;
    std::int32_t min_length = 1;
    plantuml::LinkStyle style;
    bool crossed_source = false;
    bool circled_target = false;
    std::optional<LinkNote> note;
    std::string relationship_id;  // empty when read from text

    bool operator==(const Transition&) const = default;
};

struct StateNote {
    std::string target;  // empty for a floating note
    std::optional<std::size_t> anchor;
    NoteSide position = NoteSide::Floating;
    std::string text;
    std::string alias;
    std::string color;
    std::uint64_t state_count = 0;       // states read before the note
    std::uint64_t transition_count = 0;  // transitions read before it

    bool operator==(const StateNote&) const = default;
};

// How the regions of a composite state are arranged.
enum class RegionAxis : std::uint8_t { None = 0, SideBySide = 1, Stacked = 2 };

struct CompositeInfo {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    CompositeInfo() = default;
    CompositeInfo(const CompositeInfo&);
    CompositeInfo(CompositeInfo&&) noexcept;
    CompositeInfo& operator=(const CompositeInfo&);
    CompositeInfo& operator=(CompositeInfo&&) noexcept;
    ~CompositeInfo();

    std::string id;
    std::vector<std::string> members;
    std::vector<std::vector<std::string>> regions;
    std::vector<std::string> region_ids;
    std::string parent;  // "root" at the top level
    Direction direction = Direction::top_bottom;
    RegionAxis region_axis = RegionAxis::None;
    std::int32_t line = 0;

    bool operator==(const CompositeInfo&) const = default;
};

struct ClassDef {
    std::string name;
    StyleDefinition style;
    std::int32_t line = 0;
    bool included = false;

    bool operator==(const ClassDef&) const = default;
};

// A link on a state as PlantUML text carries it in a comment line.
struct StateClick {
    std::string id;
    std::string url;
    std::string tooltip;

    bool operator==(const StateClick&) const = default;
};

// A directive kept verbatim.
struct RawDirectiveEntry {
    std::string id;
    std::string text;
    text::Dialect dialect = text::Dialect::mermaid;

    bool operator==(const RawDirectiveEntry&) const = default;
};

struct StateDiagramModel {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    StateDiagramModel() = default;
    StateDiagramModel(const StateDiagramModel&);
    StateDiagramModel(StateDiagramModel&&) noexcept;
    StateDiagramModel& operator=(const StateDiagramModel&);
    StateDiagramModel& operator=(StateDiagramModel&&) noexcept;
    ~StateDiagramModel();

    std::string front_matter;
    std::vector<RawDirectiveEntry> raw_directives;
    std::vector<StateInfo> states;
    std::vector<Transition> transitions;
    std::vector<StateNote> notes;
    Direction direction = Direction::top_bottom;
    std::vector<CompositeInfo> composites;
    std::unordered_map<std::string, ClassDef> class_defs;
    std::string title;
    std::string acc_title;
    std::string acc_description;
    DiagramChrome chrome;
    bool edge_labels_as_nodes = false;
    std::vector<std::string> directives;

    // What a reading of text adds.
    // Directives not merged into the front matter ("d1", "d2", ...).
    std::vector<parser::DirectiveRecord> config_entries;
    std::vector<parser::ParseError> diagnostics;
    // Source lines of each statement, stable-sorted by first line once a
    // read ends.
    std::vector<text::StatementSpan> statement_lines;
    // Lines read in full that need no statement line of their own
    // (direction statements, note links).
    std::vector<std::int32_t> consumed_lines;
    std::vector<text::TriviaLine> comments;
    // 0-based line -> id of the first ordinary state created on it.
    std::unordered_map<std::int32_t, std::string> state_line_ids;
    // 0-based line -> source id + "->" + target id of its first transition.
    std::unordered_map<std::int32_t, std::string> transition_line_keys;
    // Lines whose statements came from included content.
    std::vector<std::int32_t> included_lines;

    bool read_without_errors() const noexcept { return !parser::has_error_diagnostic(diagnostics); }
};

// "[*]_start_" or "[*]_end_" + scope, then "_r<index>" for a region index
// above 0.
std::string terminal_state_id(std::string_view scope, bool is_initial, std::int32_t region);
std::string history_state_id(std::string_view scope, bool deep);
std::string note_id(std::uint64_t position);

bool is_terminal_state_id(std::string_view id) noexcept;
bool is_history_state_id(std::string_view id) noexcept;
bool is_pseudo_state_id(std::string_view id) noexcept;
// A start, end or history state the reader made; a state read under a name
// that merely looks like one is not.
bool is_pseudo_state(const StateInfo& state) noexcept;
// The scope a generated id names (without a region suffix); empty for other
// ids.
std::string_view pseudo_state_scope(std::string_view id) noexcept;
// "[*]", "[H]" or "[H*]" for a generated id; any other id unchanged.
std::string_view pseudo_state_label(std::string_view id) noexcept;
// The text before its last "_r" when only digits (at least one) follow it;
// else the whole text.
std::string_view strip_region_suffix(std::string_view text) noexcept;

// "State" + the first n = 1, 2, ... that no state's id equals.
std::string next_default_state_name(const StateDiagramModel& model);
// Class definitions the writers print, by line, then by name; included ones
// left out.
std::vector<const ClassDef*> ordered_style_classes(const StateDiagramModel& model);

// The last "skinparam stateDiagramEdgeLabelStyle <value>" line (three words,
// any letter case) decides whether the value is "node".
bool edge_label_style_is_node(const std::vector<std::string>& lines);

}  // namespace diagram::statediag
