/*
 * Models the comments, gaps and verbatim text kept with a view, along with statement placements
 * and raw directives, and converts them to and from YAML nodes. A TriviaAnchor names a place by
 * target, owner and part, and both ViewTrivia and StatementPlacement carry one. The anchor and
 * enum parsers return an optional and take a warnings list, so the result and its messages travel
 * separately.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/yaml_fwd.hpp"

#include "diagram/text/dialect.hpp"

namespace model {

enum class TriviaTarget : std::uint8_t {
    prologue, header, direction, title, acc, config, directive, class_def, class_of,
    relation_class_of, style_of, link_style_of, css_class, click_of, element, relation,
    box, control_branch, lane, region, member, attribute, setting, legend, stream,
    epilogue, end,
};
// Kept by hand, not derived from the enum: prologue is 0 and end is 26, hence 27. Adding a target
// means raising it too.
inline constexpr int kTriviaTargetCount = 27;

// The YAML name of a target; empty for a value outside the table.
std::string trivia_target_name(TriviaTarget target);
std::optional<TriviaTarget> parse_trivia_target(std::string_view name);

struct TriviaAnchor {
    TriviaTarget target = TriviaTarget::prologue;
    std::string owner;
    std::string part;

    bool operator==(const TriviaAnchor&) const = default;
};

enum class TriviaSlot : std::uint8_t { before = 0, after = 1, body_end = 2 };
enum class TriviaKind : std::uint8_t { comment = 0, gap = 1, verbatim = 2 };

struct ViewTrivia {
    TriviaAnchor anchor;
    TriviaSlot slot = TriviaSlot::before;
    TriviaKind kind = TriviaKind::comment;
    std::string text;
    // Empty by default, unlike RawDirective::dialect, which always holds a value and starts as
    // mermaid.
    std::optional<diagram::text::Dialect> verbatim;
    std::string read_scope;

    bool operator==(const ViewTrivia&) const = default;
};

enum class ObjectKind : std::uint8_t { element = 0, relation = 1, stream = 2, none = 3 };

struct ObjectRef {
    // The initializer matters because none is 3, not 0: a zeroed kind would read as element
    // instead of as no object.
    ObjectKind kind = ObjectKind::none;
    std::string id;

    bool operator==(const ObjectRef&) const = default;
};

struct StatementPlacement {
    TriviaAnchor statement;
    ObjectRef scope;
    ObjectRef next;

    bool operator==(const StatementPlacement&) const = default;
};

struct RawDirective {
    std::string id;
    std::string text;
    diagram::text::Dialect dialect = diagram::text::Dialect::mermaid;

    bool operator==(const RawDirective&) const = default;
};

// Adds target, owner and part (the latter two only when not empty).
void trivia_anchor_to_yaml(YAML::Node& map, const TriviaAnchor& anchor);
YAML::Node object_ref_to_yaml(const ObjectRef& ref);
YAML::Node trivia_to_yaml(const ViewTrivia& trivia);
YAML::Node placement_to_yaml(const StatementPlacement& placement);
YAML::Node raw_directive_to_yaml(const RawDirective& directive);

std::optional<TriviaAnchor> trivia_anchor_from_yaml(const YAML::Node& node,
                                                    std::vector<std::string>& warnings);
std::optional<ObjectKind> parse_object_kind(const YAML::Node& node, std::string_view label,
                                            std::vector<std::string>& warnings);
std::optional<diagram::text::Dialect> parse_dialect(const YAML::Node& node,
                                                    std::vector<std::string>& warnings);

// The value of key as text ("null" for a null value), or empty when absent.
std::string optional_string_field(const YAML::Node& node, const char* key);

}  // namespace model
