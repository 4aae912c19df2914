#pragma once

// What one PlantUML statement says about the diagram kind: ten probes, then
// twenty rules, then the links and arrows of the statement. Statements are
// trimmed and not empty; views point into them.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "diagram/plantuml/diagram_type.hpp"

namespace diagram::parser::plantuml {

using DetectionProbe = std::optional<KindEvidence> (*)(std::string_view statement);

struct DetectionRule {
    bool (*holds)(std::string_view statement);
    KindEvidence evidence;
};

extern const std::array<DetectionProbe, 10> kDetectionProbes;
extern const std::array<DetectionRule, 20> kDetectionRules;

inline constexpr std::array<std::string_view, 21> kSequenceKeywords{
    "autonumber", "activate", "deactivate", "return", "ref",   "note",     "hnote",
    "rnote",      "box",      "create",     "destroy", "loop", "alt",      "else",
    "opt",        "par",      "critical",   "break",   "group", "and",     "end",
};

// The probes in order, then the rules, then infer_from_links.
KindEvidence classify_statement(std::string_view statement);

// The C4 level of a statement that begins with a C4 macro name and "(".
std::optional<diagram::DiagramType> c4_macro_level(std::string_view statement);
// "(*)" or "(*top)" followed by an arrow.
bool is_legacy_activity_arrow(std::string_view statement) noexcept;

// Endpoint kinds of a link.
enum class LinkEndpointKind : std::uint8_t {
    identifier = 0,
    quoted = 1,
    interface = 2,  // "()" name
    actor = 3,      // ":actor:"
    component = 4,  // "[component]"
    usecase = 5,    // "(use case)"
    pair = 6,       // "(a, b)"
};

struct LinkEndpoint {
    LinkEndpointKind kind = LinkEndpointKind::identifier;
    std::size_t end = 0;  // just after the endpoint
};

struct LinkShape {
    bool sequence_message = false;
    bool class_relation = false;
    bool usecase_link = false;
    std::string_view arrow;  // of the use-case link
};

struct LinkProfile {
    bool allows_activation_marks = false;
};

inline constexpr LinkProfile kUsecaseLinkProfile{false};
inline constexpr LinkProfile kClassRelationProfile{false};
inline constexpr LinkProfile kSequenceMessageProfile{true};

LinkShape scan_link_statement(std::string_view statement);
std::optional<LinkEndpoint> scan_link_endpoint(std::string_view statement, std::size_t position) noexcept;
// Activation marks (when the profile allows them), a colour and a
// stereotype, then the end or ":".
bool link_tail_ok(std::string_view statement, std::size_t position, const LinkProfile& profile) noexcept;

std::size_t sequence_arrow_length(std::string_view statement, std::size_t position);
std::size_t class_arrow_length(std::string_view statement, std::size_t position) noexcept;
std::size_t usecase_arrow_length(std::string_view statement, std::size_t position) noexcept;
// The first "/", "<", ">" or backslash.
std::optional<std::size_t> find_arrow_head(std::string_view text) noexcept;

// Evidence from the arrows alone.
KindEvidence infer_from_links(std::string_view statement);

}  // namespace diagram::parser::plantuml
