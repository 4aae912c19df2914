/*
 * Decides which diagram fences are supported and derives a hash key for their code. The info
 * string gives the language, the language picks the detector that reads the body, and the
 * resulting pair is looked up in one constant table. The text-measure query goes through the same
 * lookup, so support and measuring are answered by the same row. The key and error-message helpers
 * depend on their arguments alone.
 */
#include "diagram/markdown/fence_rules.hpp"

#include <array>

#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "util/fnv1a.hpp"

namespace diagram::markdown {
namespace {

using diagram::DiagramType;

constexpr SupportedFenceKind entry(FenceLanguage language, DiagramType kind, bool measure) {
    return SupportedFenceKind{language, kind, measure};
}

constexpr FenceLanguage M = FenceLanguage::mermaid;
constexpr FenceLanguage P = FenceLanguage::plantuml;

// The last field is true just for the C4 rows. A pair missing here counts as unsupported even if a
// detector returns it, and a further row also needs the size 22 raised, or the initializer no
// longer compiles.
constexpr std::array<SupportedFenceKind, 22> kSupportedKinds{
    entry(M, DiagramType::Flowchart, false),          entry(M, DiagramType::Sequence, false),
    entry(M, DiagramType::Class, false),              entry(M, DiagramType::State, false),
    entry(M, DiagramType::Er, false),                 entry(M, DiagramType::Gantt, false),
    entry(M, DiagramType::C4Context, true),           entry(M, DiagramType::C4Container, true),
    entry(M, DiagramType::C4Component, true),         entry(M, DiagramType::C4Dynamic, true),
    entry(M, DiagramType::C4Deployment, true),        entry(P, DiagramType::PlantumlActivity, false),
    entry(P, DiagramType::PlantumlComponent, false),  entry(P, DiagramType::PlantumlSequence, false),
    entry(P, DiagramType::PlantumlClass, false),      entry(P, DiagramType::PlantumlState, false),
    entry(P, DiagramType::PlantumlGantt, false),      entry(P, DiagramType::PlantumlC4Context, true),
    entry(P, DiagramType::PlantumlC4Container, true), entry(P, DiagramType::PlantumlC4Component, true),
    entry(P, DiagramType::PlantumlC4Dynamic, true),   entry(P, DiagramType::PlantumlC4Deployment, true),
};

}  // namespace

// Compares the whole string byte for byte, so "Mermaid" or "mermaid x" yields other.
FenceLanguage fence_language_kind(std::string_view info) noexcept {
    if (info == "mermaid") return FenceLanguage::mermaid;
    if (info == "plantuml") return FenceLanguage::plantuml;
    return FenceLanguage::other;
}

std::span<const SupportedFenceKind> supported_fence_kinds() { return kSupportedKinds; }

// Returns null for other languages and for unlisted kinds. A non-null result points into the
// constant table, so it stays valid and the caller must not free it.
const SupportedFenceKind* find_supported_fence_kind(std::string_view info, std::string_view body) {
    const FenceLanguage language = fence_language_kind(info);
    if (language == FenceLanguage::other) return nullptr;
    const DiagramType kind = language == FenceLanguage::mermaid ? app::detect_diagram_kind(body)
                                                                : diagram::parser::plantuml::detect_diagram_type(body);
    for (const SupportedFenceKind& e : kSupportedKinds) {
        if (e.language == language && e.kind == kind) return &e;
    }
    return nullptr;
}

bool fence_needs_text_measure(std::string_view info, std::string_view body) {
    if (body.empty()) return false;
    const SupportedFenceKind* found = find_supported_fence_kind(info, body);
    return found != nullptr && found->needs_text_measure;
}

// The 0x1f byte marks where info ends: without it ("ab", "c") and ("a", "bc") would both hash
// "abc".
std::uint64_t code_key(std::string_view info, std::string_view code) {
    std::string bytes;
    bytes.reserve(info.size() + 1 + code.size());
    bytes.append(info);
    bytes.push_back('\x1f');
    bytes.append(code);
    return util::fnv1a_64(bytes);
}

std::string first_error_message(const std::vector<diagram::parser::ParseError>& diagnostics) {
    for (const auto& d : diagnostics) {
        if (d.severity == diagram::parser::Severity::Error) return d.message;
    }
    // No entry has Error severity here, so the first diagnostic stands in; an empty list gets the
    // fixed text.
    if (!diagnostics.empty()) return diagnostics.front().message;
    return "Parse error";
}

}  // namespace diagram::markdown
