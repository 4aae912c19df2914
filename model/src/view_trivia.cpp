/*
 * Converts the records that tie comments, gaps and raw directives to places in a diagram text into
 * YAML, and reads back their anchors, object kinds and dialects. Enums are stored by name through
 * tables indexed by the enum value, and the parsers search the same tables. Writers leave out some
 * empty or default fields, and optional_string_field turns a missing one back into an empty
 * string. Unknown names give a warning and an empty optional.
 */
#include "model/view_trivia.hpp"

#include <array>

#include <yaml-cpp/yaml.h>

namespace model {
namespace {

// The position of a name is its enum value, so the order must match TriviaTarget. A count raised
// without a new name here would leave a null pointer at the end.
constexpr std::array<const char*, kTriviaTargetCount> kTargetNames = {
    "prologue", "header", "direction", "title", "acc", "config", "directive",
    "class_def", "class_of", "relation_class_of", "style_of", "link_style_of", "css_class",
    "click_of", "element", "relation", "box", "control_branch", "lane", "region", "member",
    "attribute", "setting", "legend", "stream", "epilogue", "end",
};

// Same rule as above: the order must follow ObjectKind.
constexpr std::array<const char*, 4> kObjectKindNames = {"element", "relation", "stream", "none"};

std::string object_kind_name(ObjectKind kind) {
    const auto v = static_cast<std::size_t>(kind);
    // A value outside the table gives an empty name; a negative one turns into a huge index and is
    // caught by the same test.
    return v < kObjectKindNames.size() ? kObjectKindNames[v] : "";
}

std::string dialect_name(diagram::text::Dialect dialect) {
    switch (dialect) {
        case diagram::text::Dialect::mermaid: return "mermaid";
        case diagram::text::Dialect::plantuml: return "plantuml";
    }
    return "";
}

}  // namespace

std::string trivia_target_name(TriviaTarget target) {
    const auto v = static_cast<std::size_t>(target);
    return v < kTargetNames.size() ? kTargetNames[v] : "";
}

// The match is exact and case-sensitive. The index found is cast back to the enum, the reverse of
// trivia_target_name.
std::optional<TriviaTarget> parse_trivia_target(std::string_view name) {
    for (std::size_t i = 0; i < kTargetNames.size(); ++i) {
        if (name == kTargetNames[i]) return static_cast<TriviaTarget>(i);
    }
    return std::nullopt;
}

// Writes into the caller's map, so trivia_to_yaml can keep the anchor fields beside its own while
// placement_to_yaml nests them under "statement".
void trivia_anchor_to_yaml(YAML::Node& map, const TriviaAnchor& anchor) {
    map["target"] = trivia_target_name(anchor.target);
    if (!anchor.owner.empty()) map["owner"] = anchor.owner;
    if (!anchor.part.empty()) map["part"] = anchor.part;
}

YAML::Node object_ref_to_yaml(const ObjectRef& ref) {
    YAML::Node map(YAML::NodeType::Map);
    map["kind"] = object_kind_name(ref.kind);
    if (!ref.id.empty()) map["id"] = ref.id;
    return map;
}

YAML::Node trivia_to_yaml(const ViewTrivia& trivia) {
    YAML::Node map(YAML::NodeType::Map);
    trivia_anchor_to_yaml(map, trivia.anchor);
    // Other slots and kinds write no key, so a reader has to treat a missing key as one of those.
    if (trivia.slot == TriviaSlot::after) map["slot"] = "after";
    if (trivia.slot == TriviaSlot::body_end) map["slot"] = "body_end";
    if (trivia.kind == TriviaKind::gap) map["kind"] = "gap";
    if (trivia.kind == TriviaKind::verbatim) map["kind"] = "verbatim";
    if (!trivia.text.empty()) map["text"] = trivia.text;
    // This is the optional dialect, tested apart from the verbatim kind above; either can be
    // written without the other.
    if (trivia.verbatim) map["verbatim"] = dialect_name(*trivia.verbatim);
    if (!trivia.read_scope.empty()) map["read_scope"] = trivia.read_scope;
    return map;
}

YAML::Node placement_to_yaml(const StatementPlacement& placement) {
    YAML::Node map(YAML::NodeType::Map);
    YAML::Node statement(YAML::NodeType::Map);
    trivia_anchor_to_yaml(statement, placement.statement);
    map["statement"] = statement;
    if (placement.scope.kind != ObjectKind::none) map["scope"] = object_ref_to_yaml(placement.scope);
    // Written even when its kind is none, giving {kind: none}, whereas such a scope is left out.
    map["next"] = object_ref_to_yaml(placement.next);
    return map;
}

YAML::Node raw_directive_to_yaml(const RawDirective& directive) {
    YAML::Node map(YAML::NodeType::Map);
    map["id"] = directive.id;
    map["text"] = directive.text;
    map["dialect"] = dialect_name(directive.dialect);
    return map;
}

// A key that is present but holds a map or sequence throws from as().
std::string optional_string_field(const YAML::Node& node, const char* key) {
    const YAML::Node value = node[key];
    if (!value.IsDefined()) return {};
    return value.as<std::string>();
}

// Each failure adds one warning. A node that is no map and a map without a target end in the same
// message.
std::optional<TriviaAnchor> trivia_anchor_from_yaml(const YAML::Node& node,
                                                    std::vector<std::string>& warnings) {
    if (node.IsDefined() && node.IsMap()) {
        if (const YAML::Node target = node["target"]; target.IsDefined()) {
            const std::string text = target.as<std::string>();
            if (const auto value = parse_trivia_target(text)) {
                return TriviaAnchor{*value, optional_string_field(node, "owner"),
                                    optional_string_field(node, "part")};
            }
            warnings.push_back("unknown trivia target: " + text);
            return std::nullopt;
        }
    }
    warnings.push_back("trivia anchor without a target");
    return std::nullopt;
}

// The text "none" is a known kind and yields ObjectKind::none; the empty optional is kept for
// unknown names.
std::optional<ObjectKind> parse_object_kind(const YAML::Node& node, std::string_view label,
                                            std::vector<std::string>& warnings) {
    const std::string text = node.as<std::string>();
    for (std::size_t i = 0; i < kObjectKindNames.size(); ++i) {
        if (text == kObjectKindNames[i]) return static_cast<ObjectKind>(i);
    }
    warnings.push_back("unknown " + std::string(label) + ": " + text);
    return std::nullopt;
}

// The names must stay equal to those that dialect_name writes.
std::optional<diagram::text::Dialect> parse_dialect(const YAML::Node& node,
                                                    std::vector<std::string>& warnings) {
    const std::string text = node.as<std::string>();
    if (text == "mermaid") return diagram::text::Dialect::mermaid;
    if (text == "plantuml") return diagram::text::Dialect::plantuml;
    warnings.push_back("unknown dialect: " + text);
    return std::nullopt;
}

}  // namespace model
